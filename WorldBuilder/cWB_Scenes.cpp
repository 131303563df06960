/** @file cWB_Scenes.cpp scenes.toml read, the shared scene helpers and the checks against the game's limits. */
#include "cWB_Scenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "cWB_Description.h"
#include "cWB_UiContentCommon.h"

namespace {

// These limits are checked before a file is built, so a scene past one stops the build with the
// place in scenes.toml.
constexpr size_t MAX_NODES = 1499;
// Counts the indices of all groups of one part together, not of each group.
constexpr size_t MAX_INDICES = 65004;
constexpr size_t SCENES_MAX_NAME = 63;  // the record holds 64 bytes with the terminator
// Applies only to scenes whose rules set `window`.
constexpr size_t LOOKUP_WINDOW = 100;
constexpr size_t MAX_ANIMATED = 99;

// Gives the common end of the limit messages, such as "nodes 1500, more than 1499".
std::string Counted(const std::string& what, size_t n, size_t limit) {
    return what + " " + std::to_string(n) + ", more than " + std::to_string(limit);
}

// Tests one part before its bytes are built; the vertex count comes from the positions, and every
// other component is measured against it.
void CheckPart(const WB_SceneSubMesh& part, const std::string& where_in, const WB_Where& where) {
    const size_t count = part.positions.size() / 3;
    if (count == 0 || part.positions.size() % 3 != 0)
        WB_FailAt(where, where_in + ": positions are not whole vertices");
    // Indices are 16 bits wide, so 65535 is the last vertex one can name.
    if (count > 65536) WB_FailAt(where, where_in + ": " + Counted("vertices", count, 65536));
    // Normals, uvs and second positions are optional, but one that is present must cover every
    // vertex: 4 vertices need 12 normal values or none, and 8 uv values or none.
    if ((!part.normals.empty() && part.normals.size() != count * 3) ||
        (!part.uvs.empty() && part.uvs.size() != count * 2) || (!part.second.empty() && part.second.size() != count * 3))
        WB_FailAt(where, where_in + ": a vertex component does not give every vertex one entry");
    if (part.groups.empty()) WB_FailAt(where, where_in + ": no index group");
    size_t indices = 0;
    for (const WB_SceneGroup& g : part.groups) {
        indices += g.indices.size();
        for (uint16_t i : g.indices)
            if (i >= count) WB_FailAt(where, where_in + ": index " + std::to_string(i) + " past the vertices");
    }
    if (indices > MAX_INDICES) WB_FailAt(where, where_in + ": " + Counted("indices", indices, MAX_INDICES));
}

}  // namespace

// Writes only the place, the fourth row of the matrix; rotation and scale stay as they were.
void WB_SceneTranslate(float* matrix, float x, float y, float z) {
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
}

// Adds the node at the end of the list. Its parent must already be there, or WB_CheckScene refuses
// the scene. The returned reference may dangle after the next node is added, so finish with one
// node before adding another.
WB_SceneNode& WB_SceneAddNode(WB_Scene& scene, const std::string& name, uint32_t parent, float x, float y, float z) {
    WB_SceneNode node;
    node.name = name;
    // The key comes from the node's 1-based position, so keys stay distinct as long as nodes are
    // only appended.
    node.key = WB_SceneNodeKey(static_cast<uint16_t>(scene.nodes.size() + 1));
    node.parent = parent;
    WB_SceneTranslate(node.matrix, x, y, z);
    scene.nodes.push_back(node);
    return scene.nodes.back();
}

// Works on its own copy, so the caller's part stays as it was and can be placed several times.
// Normals need no change, since a shift does not turn them.
WB_SceneSubMesh WB_SceneMoved(WB_SceneSubMesh part, float x, float y, float z) {
    for (size_t i = 0; i + 2 < part.positions.size(); i += 3) {
        part.positions[i] += x;
        part.positions[i + 1] += y;
        part.positions[i + 2] += z;
    }
    return part;
}

// Joins b to a as one part with one index group, so both are drawn with a single material. Both
// must carry the same components: normals in only one of them would leave the joined list too
// short, and CheckPart refuses that.
void WB_SceneAppend(WB_SceneSubMesh& a, const WB_SceneSubMesh& b) {
    // Must be taken before b's positions are added. With 4 vertices in a, b's index 2 becomes 6.
    const auto base = static_cast<uint16_t>(a.VertexCount());
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    a.normals.insert(a.normals.end(), b.normals.begin(), b.normals.end());
    a.uvs.insert(a.uvs.end(), b.uvs.begin(), b.uvs.end());
    // A part that starts out empty has no group to receive the indices yet.
    if (a.groups.empty()) a.groups.push_back({});
    for (const WB_SceneGroup& g : b.groups)
        for (uint16_t i : g.indices) a.groups[0].indices.push_back(static_cast<uint16_t>(base + i));
}

// Makes the part a mesh of its own and hangs it on the node with one material. Only the mesh list
// grows, so a node reference into the scene stays valid through the call.
void WB_SceneGive(WB_Scene& scene, WB_SceneNode& node, WB_SceneSubMesh part, uint32_t material) {
    WB_SceneMesh mesh;
    // Mesh keys count from 1 in the order added, and the node refers to the mesh by this key.
    mesh.key = static_cast<uint32_t>(scene.meshes.size() + 1);
    mesh.number = mesh.key;
    mesh.parts.push_back(std::move(part));
    scene.meshes.push_back(std::move(mesh));
    node.meshes.push_back({scene.meshes.back().key, {material}});
}

// Needs a scene that already has its root and an eye apart from the target, or the first division
// is by zero; the reader refuses a match camera that sits on its target.
void WB_SceneAddCamera(WB_Scene& scene, const float* eye, const float* at, float fov) {
    // Rows: x, y and z axes, then the place; the camera looks down -z, so z points from the target to the eye.
    float z[3] = {eye[0] - at[0], eye[1] - at[1], eye[2] - at[2]};
    const float zl = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    for (float& v : z) v /= zl;
    float x[3] = {z[2], 0.0f, -z[0]};  // up x z
    // Zero when the camera looks straight up or down, as the up direction then gives no sideways
    // axis.
    const float xl = std::sqrt(x[0] * x[0] + x[2] * x[2]);
    for (float& v : x) v = xl > 0 ? v / xl : v;
    // Picks the world's x axis for that case: an eye straight above its target has z = (0, 1, 0),
    // x = (1, 0, 0) and so y = (0, 0, -1).
    if (xl == 0) x[0] = 1;
    // This is z cross x; both are unit length and at right angles, so y needs no scaling. An eye
    // at (0, 0, 5) looking at the origin gives the plain axes.
    const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    WB_SceneCamera camera;
    camera.key = static_cast<uint32_t>(scene.cameras.size() + 1);
    camera.fov = fov;
    scene.cameras.push_back(camera);
    WB_SceneNode& node = WB_SceneAddNode(scene, "Camera", scene.nodes.front().key);
    const float m[16] = {x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, eye[0], eye[1], eye[2], 1};
    // Replaces the whole matrix, the place included, so adding the node without a position is
    // enough.
    std::copy(m, m + 16, node.matrix);
    node.cameras.push_back(camera.key);
}

// Both lights hang on the root, which must exist before the call.
void WB_SceneAddLights(WB_Scene& scene, const float* direction) {
    WB_SceneLight ambient;
    ambient.key = 1;
    ambient.type = 0;
    // Alpha comes first, then red, green and blue.
    const uint8_t grey[4] = {255, 96, 96, 96};
    std::copy(grey, grey + 4, ambient.argb);
    WB_SceneLight sun;
    sun.key = 2;
    sun.type = 2;  // directional
    sun.on = 0;    // no falloff
    const uint8_t white[4] = {255, 235, 235, 225};
    std::copy(white, white + 4, sun.argb);
    // Stored so that (x, z, -y) is the direction the light goes.
    sun.vector[0] = direction[0];
    // A light going straight down, (0, -1, 0), is thus stored as (0, 0, -1).
    sun.vector[1] = -direction[2];
    sun.vector[2] = direction[1];
    // Replaces the scene's whole light list, which is what lets the keys 1 and 2 be fixed.
    scene.lights = {ambient, sun};
    // Copied out as a value, because adding nodes can move the list the root lives in.
    const uint32_t root = scene.nodes.front().key;
    WB_SceneAddNode(scene, "Ambient", root).lights.push_back(ambient.key);
    WB_SceneAddNode(scene, "Sun", root).lights.push_back(sun.key);
}

// Stops at the first fault, reported at the place of the scene's resource name in scenes.toml.
void WB_CheckScene(const WB_Scene& scene, const WB_SceneRules& rules, const WB_Where& where) {
    if (scene.nodes.size() > MAX_NODES) WB_FailAt(where, Counted("nodes", scene.nodes.size(), MAX_NODES));
    if (scene.nodes.empty() || scene.nodes.front().parent != 0) WB_FailAt(where, "the first node is not the root");
    std::set<uint32_t> keys;
    for (const WB_SceneNode& n : scene.nodes) {
        if (n.name.size() > SCENES_MAX_NAME)
            WB_FailAt(where, "node name \"" + n.name + "\" is " + std::to_string(n.name.size()) + " bytes, more than " +
                                 std::to_string(SCENES_MAX_NAME));
        // The set holds only the nodes passed so far, so a later parent, a missing one and the
        // node itself all fail here; inserting the key before this test would let a node be its
        // own parent.
        if (n.parent != 0 && !keys.count(n.parent)) WB_FailAt(where, "node \"" + n.name + "\" comes before its parent");
        if (!keys.insert(n.key).second) WB_FailAt(where, "node \"" + n.name + "\" repeats a key");
    }
    // Sums every mesh once, however many nodes show it; a rule of 0 or less sets no total limit.
    size_t vertices = 0;
    for (const WB_SceneMesh& mesh : scene.meshes)
        for (const WB_SceneSubMesh& part : mesh.parts) {
            CheckPart(part, "mesh " + std::to_string(mesh.key), where);
            vertices += part.positions.size() / 3;
        }
    if (rules.max_vertices > 0 && vertices > static_cast<size_t>(rules.max_vertices))
        WB_FailAt(where, Counted("vertices", vertices, static_cast<size_t>(rules.max_vertices)));
    // Material 0 stands for none, so a single 0 among a mesh's materials is refused as well as an
    // empty list.
    for (const WB_SceneNode& n : scene.nodes)
        for (const WB_SceneMeshInstance& m : n.meshes)
            if (m.materials.empty() || std::count(m.materials.begin(), m.materials.end(), 0u) != 0)
                WB_FailAt(where, "node \"" + n.name + "\" has a sub-mesh without a material");
    // Lookups are substring searches over the nodes in order: each name must find its own node first and
    // no other node may hold it.
    for (const std::string& name : rules.looked_up) {
        // The node count serves as "not found", since no valid index equals it.
        size_t found = scene.nodes.size();
        for (size_t i = 0; i < scene.nodes.size(); ++i) {
            if (scene.nodes[i].name.find(name) == std::string::npos) continue;
            // A longer name that contains the wanted one fails wherever it stands: with "Ball"
            // looked up, a node "Ball_Shadow" is refused even after "Ball".
            if (scene.nodes[i].name != name)
                WB_FailAt(where, "node \"" + scene.nodes[i].name + "\" holds the looked-up name \"" + name + "\"");
            found = i;
        }
        if (found == scene.nodes.size()) WB_FailAt(where, "no node \"" + name + "\"");
        // Index 99 is the hundredth node and still passes; index 100 is reported as node 101.
        if (rules.window && found >= LOOKUP_WINDOW)
            WB_FailAt(where, "node \"" + name + "\" is node " + std::to_string(found + 1) + ", past the first " +
                                 std::to_string(LOOKUP_WINDOW));
    }
}

// Checks the animation against the very scene it will play on, so that scene has to be made first.
void WB_CheckAnimation(const WB_Animation& animation, const WB_Scene& scene, const WB_SceneRules& rules,
                       const WB_Where& where) {
    std::set<std::string> nodes;
    // Runs for each channel of each kind; the set keeps a node with both a position and a rotation
    // channel as one animated node.
    auto take = [&](const std::string& node) {
        if (node.size() > SCENES_MAX_NAME) WB_FailAt(where, "animated node name \"" + node + "\" is too long");
        // Compares whole names, unlike the test for driven nodes below, which also catches names
        // that merely contain a driven one.
        if (std::none_of(scene.nodes.begin(), scene.nodes.end(), [&](const WB_SceneNode& n) { return n.name == node; }))
            WB_FailAt(where, "animated node \"" + node + "\" is not in the scene");
        for (const std::string& d : rules.driven)
            if (node.find(d) != std::string::npos) WB_FailAt(where, "animated node \"" + node + "\" is moved by its widget");
        nodes.insert(node);
    };
    for (const auto& c : animation.positions) take(c.node);
    for (const auto& c : animation.scales) take(c.node);
    for (const auto& c : animation.rotations) take(c.node);
    for (const auto& c : animation.matrices) take(c.node);
    if (nodes.size() > MAX_ANIMATED) WB_FailAt(where, Counted("animated nodes", nodes.size(), MAX_ANIMATED));
}

namespace {

// Turns a resource name into the paths to write. It keeps the place in the description too,
// because the scene is made and checked only later, in Add, and its faults must still point at
// this line.
WB_SceneOutput OutputOf(const WB_Value& v, const char* key, const WB_UiResources& resources, int32_t kind) {
    if (!v.is_string()) WB_Fail(v, std::string("\"") + key + "\" must be a resource's name");
    const bool scene = kind == WB_KIND_SCENE;
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, v.as_string().str, WB_WhereOf(v),
                                                          scene ? "a scene" : "an animation", {kind});
    WB_SceneOutput out;
    out.where = WB_WhereOf(v);
    out.built = cWB_UiContentResources::BuiltPaths(resources, e);
    // Without a path the made scene would be dropped silently, so this is a fault.
    if (out.built.empty()) WB_Fail(v, "resource \"" + e.name + "\" has no file in the data folder");
    return out;
}

WB_SceneOutput Output(const cWB_Table& t, const char* key, const WB_UiResources& resources, int32_t kind) {
    return OutputOf(t.At(key), key, resources, kind);
}

// One resource per home icon kind, in the screen's order.
std::vector<WB_SceneOutput> Outputs(const cWB_Table& t, const char* key, const WB_UiResources& resources, int32_t kind) {
    const auto& names = t.Array(key);
    // The position in the array is the icon kind that Add passes to the scene maker, so a missing
    // entry would shift all later icons.
    if (names.size() != static_cast<size_t>(WB_HOME_ICON_KINDS))
        WB_Fail(t.At(key), std::string("\"") + key + "\" names one resource for each of the " +
                               std::to_string(WB_HOME_ICON_KINDS) + " icon kinds");
    std::vector<WB_SceneOutput> out;
    for (const WB_Value& v : names) out.push_back(OutputOf(v, key, resources, kind));
    return out;
}

// Fills three floats, holding each component separately to the same bounds.
void Vector3(const cWB_Table& t, const char* key, float* out, double lo, double hi) {
    const auto& a = t.Array(key);
    if (a.size() != 3) WB_Fail(t.At(key), std::string("\"") + key + "\" is [x, y, z]");
    for (size_t i = 0; i < 3; ++i) out[i] = static_cast<float>(WB_Number(a[i], key, lo, hi));
}

}  // namespace

// Gathers names and numbers only; the geometry is made in Add. The world's resources, material
// library, competitions and clubs must be filled in before this call. Without a UI folder or
// scenes.toml the result keeps `present` false.
WB_UiScenes cWB_Scenes::Read(const WB_World& world) {
    WB_UiScenes out;
    if (world.ui_folder.empty()) return out;
    const std::filesystem::path file = world.ui_folder / "scenes.toml";
    if (!std::filesystem::exists(file)) return out;
    out.present = true;
    const WB_UiResources& resources = world.ui.resources;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "scenes.toml", {"materials", "match", "charts", "widgets", "club_selection", "home_icons", "badges"});
    // The order here decides each material's slot in the parameters, so it must follow the
    // WB_SMAT_ indices; a new material needs its key in this list and in the table's allowed keys
    // below.
    const char* const material_keys[WB_SMAT_COUNT] = {"ground", "pitch",    "body",  "shadow", "number",
                                                      "ball",   "backdrop", "chart", "accent"};
    const cWB_Table materials(top.At("materials"), "[materials]",
                              {"ground", "pitch", "body", "shadow", "number", "ball", "backdrop", "chart", "accent"});
    for (int32_t i = 0; i < WB_SMAT_COUNT; ++i) {
        const WB_Value& v = materials.At(material_keys[i]);
        if (!v.is_string()) WB_Fail(v, std::string("\"") + material_keys[i] + "\" must be a material's name");
        const WB_UiResource& e = cWB_UiContentResources::Find(resources, v.as_string().str, WB_WhereOf(v),
                                                              "a material", {WB_KIND_MATERIAL});
        // The number forms the low half of the material id, and a mesh's material of 0 would count
        // as none.
        if (e.number < 1) WB_Fail(v, "material \"" + e.name + "\" needs a number for scenes to name it");
        const auto& library = world.ui.materials;
        // Compared by the low 16 bits of the record's id alone; a world without a library skips
        // this test.
        if (library.present && std::none_of(library.records.begin(), library.records.end(), [&](const WB_Material& m) {
                return (m.id & 0xFFFFu) == static_cast<uint32_t>(e.number);
            }))
            WB_Fail(v, "material \"" + e.name + "\" has no record in the library");
        // The kind fills the upper 16 bits and the number the lower: number 7 gives the kind times
        // 65536, plus 7.
        out.params.materials[i] = (static_cast<uint32_t>(WB_KIND_MATERIAL) << 16) | static_cast<uint32_t>(e.number);
    }
    WB_SceneParams& p = out.params;
    const cWB_Table match(top.At("match"), "[match]",
                          {"scene", "body", "ball_radius", "ball_slices", "camera", "target", "fov"});
    out.match = Output(match, "scene", resources, WB_KIND_SCENE);
    Vector3(match, "body", p.body, 0.001, 0.5);
    p.ball_radius = static_cast<float>(WB_Number(match.At("ball_radius"), "ball_radius", 0.001, 0.1));
    p.ball_slices = static_cast<int32_t>(match.Int("ball_slices", 4, 1000));
    Vector3(match, "camera", p.camera, -50, 50);
    Vector3(match, "target", p.target, -50, 50);
    // Compares the stored floats, not the text, so two places that round to the same float are
    // caught too; the camera's axes come from dividing by their distance.
    if (p.camera[0] == p.target[0] && p.camera[1] == p.target[1] && p.camera[2] == p.target[2])
        WB_Fail(match.At("target"), "the camera sits on its target");
    p.fov = static_cast<float>(WB_Number(match.At("fov"), "fov", 5, 120));
    // The widgets loop their clocks at 33.33 s (charts) and 16.67 s (icon): shorter loops would jump.
    const cWB_Table charts(top.At("charts"), "[charts]",
                           {"pentagram", "pentagram_animation", "pie", "pie_animation", "period"});
    out.pentagram = Output(charts, "pentagram", resources, WB_KIND_SCENE);
    out.pentagram_animation = Output(charts, "pentagram_animation", resources, WB_KIND_ANIMATION);
    out.pie = Output(charts, "pie", resources, WB_KIND_SCENE);
    out.pie_animation = Output(charts, "pie_animation", resources, WB_KIND_ANIMATION);
    // The lower bound lies just above the chart clock's 33.33 s.
    p.chart_period = static_cast<float>(WB_Number(charts.At("period"), "period", 33.3334, 600));
    const cWB_Table widgets(top.At("widgets"), "[widgets]",
                            {"graph", "icon", "icon_animation", "spinner", "icon_period", "fov"});
    out.graph = Output(widgets, "graph", resources, WB_KIND_SCENE);
    out.icon = Output(widgets, "icon", resources, WB_KIND_SCENE);
    out.icon_animation = Output(widgets, "icon_animation", resources, WB_KIND_ANIMATION);
    out.spinner = Output(widgets, "spinner", resources, WB_KIND_SCENE);
    p.icon_period = static_cast<float>(WB_Number(widgets.At("icon_period"), "icon_period", 16.6667, 600));
    p.widget_fov = static_cast<float>(WB_Number(widgets.At("fov"), "fov", 5, 120));
    // The sections from here on are optional; their flag or list tells Add whether to make the
    // scenes.
    if (top.Has("club_selection")) {
        const cWB_Table club(top.At("club_selection"), "[club_selection]",
                             {"countries", "countries_animation", "flag", "flag_animation"});
        out.club_selection = true;
        out.countries = Output(club, "countries", resources, WB_KIND_SCENE);
        out.countries_animation = Output(club, "countries_animation", resources, WB_KIND_ANIMATION);
        out.flag = Output(club, "flag", resources, WB_KIND_SCENE);
        out.flag_animation = Output(club, "flag_animation", resources, WB_KIND_ANIMATION);
        // Holds the definitions that are not cups, so a club gets true on the map only when its
        // competition is one of these leagues.
        std::set<uint32_t> leagues;
        for (const kt_comps::DefinitionDef& d : world.competitions.definitions)
            if (!d.cup) leagues.insert(d.index);
        // Keeps the order of the world's clubs, so the list is empty if the clubs have not been
        // made yet.
        for (const WB_Club& c : world.clubs) out.map_clubs.push_back({c.index, c.country, leagues.count(c.league) != 0});
    }
    if (top.Has("badges")) {
        const cWB_Table badges(top.At("badges"), "[badges]", {"no_club", "animation", "crest_file", "kit_materials"});
        out.badges = true;
        out.badge_none = Output(badges, "no_club", resources, WB_KIND_SCENE);
        out.badge_animation = Output(badges, "animation", resources, WB_KIND_ANIMATION);
        WB_ReadCrestBadges(badges, world, out);
    }
    if (top.Has("home_icons")) {
        const cWB_Table icons(top.At("home_icons"), "[home_icons]", {"scenes", "animations"});
        out.home_icons = Outputs(icons, "scenes", resources, WB_KIND_SCENE);
        out.home_icon_animations = Outputs(icons, "animations", resources, WB_KIND_ANIMATION);
    }
    return out;
}

// Makes, checks and stores each scene in turn. A fault throws partway, which leaves the files
// stored so far in the map.
void cWB_Scenes::Add(std::map<std::string, std::string>& files, const WB_UiScenes& scenes) {
    if (!scenes.present) return;
    const WB_SceneParams& p = scenes.params;
    // Checks before building, so nothing is stored for a scene that breaks a rule; the same bytes
    // go under every path of its resource.
    auto scene = [&](const WB_SceneOutput& out, const WB_Scene& made, const WB_SceneRules& rules) {
        WB_CheckScene(made, rules, out.where);
        const std::vector<uint8_t> bytes = WB_BuildScene(made);
        for (const std::string& path : out.built) files[path] = std::string(bytes.begin(), bytes.end());
    };
    // Needs the scene the animation moves, as its channels are matched by node name.
    auto animation = [&](const WB_SceneOutput& out, const WB_Animation& made, const WB_Scene& of,
                         const WB_SceneRules& rules) {
        WB_CheckAnimation(made, of, rules, out.where);
        const std::vector<uint8_t> bytes = WB_BuildAnimation(made);
        for (const std::string& path : out.built) files[path] = std::string(bytes.begin(), bytes.end());
    };
    scene(scenes.match, WB_MatchScene(p), WB_MatchRules());
    // Kept in a variable because the animation's check below needs the same scene; scenes without
    // an animation are passed on directly.
    const WB_Scene pentagram = WB_PentagramScene(p);
    scene(scenes.pentagram, pentagram, WB_PentagramRules());
    animation(scenes.pentagram_animation, WB_PentagramAnimation(p), pentagram, WB_PentagramRules());
    const WB_Scene pie = WB_PieScene(p);
    scene(scenes.pie, pie, WB_PieRules());
    animation(scenes.pie_animation, WB_PieAnimation(p), pie, WB_PieRules());
    scene(scenes.graph, WB_GraphScene(p), WB_GraphRules());
    const WB_Scene icon = WB_IconScene(p);
    scene(scenes.icon, icon, WB_IconRules());
    animation(scenes.icon_animation, WB_IconAnimation(p), icon, WB_IconRules());
    scene(scenes.spinner, WB_SpinnerScene(p), WB_SpinnerRules());
    if (scenes.club_selection) {
        const WB_Scene countries = WB_CountriesScene(p, scenes.map_clubs);
        // A check of this scene's names on top of the general one, reported at the same place.
        WB_CheckCountriesNames(countries, scenes.countries.where);
        scene(scenes.countries, countries, WB_CountriesRules());
        animation(scenes.countries_animation, WB_CountriesAnimation(p), countries, WB_CountriesRules());
        const WB_Scene flag = WB_FlagScene(p);
        scene(scenes.flag, flag, WB_FlagRules());
        animation(scenes.flag_animation, WB_FlagAnimation(p), flag, WB_FlagRules());
    }
    if (scenes.badges) {
        // The badge of no club takes the chart and accent materials where a crest has its own
        // shield and band.
        const WB_Scene badge = WB_BadgeScene(p, p.materials[WB_SMAT_CHART], p.materials[WB_SMAT_ACCENT]);
        scene(scenes.badge_none, badge, WB_IconRules());
        animation(scenes.badge_animation, WB_IconAnimation(p), badge, WB_IconRules());
        // The loop drives the nodes every badge shares, so the no-club badge's check covers the crests' too.
        for (const WB_CrestBadge& crest : scenes.crests)
            scene(crest.out, WB_BadgeScene(p, crest.shield_material, crest.band_material), WB_IconRules());
    }
    // The index is the icon kind. Without the [home_icons] section both lists are empty and the
    // loop does nothing.
    for (size_t k = 0; k < scenes.home_icons.size() && k < scenes.home_icon_animations.size(); ++k) {
        const WB_Scene home_icon = WB_HomeIconScene(p, static_cast<int32_t>(k));
        scene(scenes.home_icons[k], home_icon, WB_IconRules());
        // Home icons share the icon widget's animation and rules, so each home icon scene must
        // hold the nodes that animation moves.
        animation(scenes.home_icon_animations[k], WB_IconAnimation(p), home_icon, WB_IconRules());
    }
}

/** @file cWB_Scenes_test.cpp The sample world's scenes and animations read back by the engine, and the builder's refusals. */
#include "cWB_Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_Kit_Palette.h"
#include "RM_AnimationLoader.h"
#include "RM_SceneLoaders.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_BuiltWorldTest.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cRM_System.h"
#include "cWB_Builder.h"
#include "cWB_Description.h"
#include "cWB_Fault.h"
#include "cZE_AniDriver.h"
#include "cZE_Animation.h"
#include "cZE_GL.h"
#include "cZE_MatLib.h"
#include "cZE_Material.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_SubMesh.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Both ends are included and nothing is padded with zeros: Numbered("Chart0", 1, 5, "-node") gives
// "Chart01-node" to "Chart05-node", and a last of 10 there would give "Chart010-node". A last
// below first gives an empty list.
std::vector<std::string> Numbered(const std::string& head, int first, int last, const std::string& tail) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(head + std::to_string(i) + tail);
    return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The names each screen or widget looks up, how, and which of them the widget moves itself.
struct Lookups {
    int32_t scene;
    std::vector<std::string> names;
    bool exact;   // FindNode; otherwise the first node (by ID) whose name holds the text
    bool window;  // only the first 100 node IDs are searched
    // Texts, not whole names: after an animation is bound, a node whose name holds one of them may
    // have no driver. An empty list lets the animation move any node the scene has.
    std::vector<std::string> driven;
};

// One row for each scene with the names looked up in it, shared by three tests. A name added here
// must be in the built scene, and for a row that isn't exact no node with a lower ID may hold it
// as part of a longer name. A scene that the animation test uses needs a row here as well.
std::vector<Lookups> Table() {
    // Two sides of 18 players with three nodes each, 108 names. The "-node" tail keeps the numbers
    // apart in a lookup by text: "PLY_H_1-node" isn't part of "PLY_H_11-node".
    std::vector<std::string> players;
    for (const char* side : {"H", "A"})
        for (int n = 1; n <= 18; ++n)
            for (const char* tail : {"-node", "_Number-node", "_Shad-node"})
                players.push_back(std::string("PLY_") + side + "_" + std::to_string(n) + tail);
    const std::vector<std::string> flowers = {"Flower_1a-node", "Flower_1b-node", "Flower_1c-node", "Flower_1d-node",
                                              "Flower_1e-node", "Flower_2a-node", "Flower_2b-node", "Flower_2c-node",
                                              "Flower_2d-node", "Flower_2e-node"};
    const std::vector<std::string> charts = Numbered("Chart0", 1, 5, "-node");
    const std::vector<std::string> stars = Numbered("Star_", 1, 8, "-node");
    std::vector<Lookups> table = {
        {9801, Join({players, {"ball-node", "ball_shad-node", "GroundPlane-node"}}), false, false, {}},
        {9804, Join({{"Bg_Cylinders-node", "Pentagram_1-node", "Pentagram_2-node"}, flowers}), false, true,
         Join({flowers, {"Pentagram_1-node", "Pentagram_2-node"}})},
        {9814, Join({{"ChartBase-node"}, charts}), true, false, charts},
        {9860,
         Join({Numbered("Box_", 1, 70, "-node"),
               {"X_Axis-node", "Y_Axis-node", "Master-node", "Focus_Node-node", "X_Scaler-node", "X_Max_Node-node",
                "X_Min_Node-node", "Y_Max_Node-node", "Y_Min_Node-node", "Promotion_Zone-node",
                "Relegation_Zone-node"}}),
         false, true, {}},
        {9830, {"INACTIVE-node", "Icon-node", "Area_Max-node"}, false, true, {"INACTIVE-node", "Icon-node", "Area_Max-node"}},
        {9840, Join({{"Housing-node", "Icon-node", "Spinner-node"}, stars}), false, true,
         Join({{"Housing-node", "Icon-node", "Spinner-node"}, stars})},
        {9850,
         {"Eng_Camera_Node", "Fra_Camera_Node", "Ger_Camera_Node", "Ita_Camera_Node", "Scot_Camera_Node",
          "Spa_Camera_Node", "Camera01-node"},
         false, false, {}},
        {9851, {"Cloth"}, false, false, {}},
    };
    // The home screen's message icons look up what the icon widget's scene holds.
    const std::vector<std::string> icon = {"INACTIVE-node", "Icon-node", "Area_Max-node"};
    for (int32_t scene = 9819; scene <= 9826; ++scene) table.push_back({scene, icon, false, true, icon});
    // So does the badge the home screen shows for no club.
    table.push_back({2384, icon, false, true, icon});
    return table;
}

// Loads set 1 of the built world through the resource manager for each test, against a recorded
// GL, so the tests see scenes as the loaders make them. They get plain pointers and free nothing;
// the manager's reset in TearDown ends the use of those pointers.
class BuiltScenes : public WB_BuiltWorldTest<> {
protected:
    // The order matters. GL has to answer before a scene is loaded, since loading uploads its
    // vertices and Positions() reads them back from gl. The loaders have to be registered and the
    // resource list parsed before LoadResources can find and load anything. The shared objects are
    // reset first because other tests in the same process may have used them.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        PointPaths();
        rm = cRM_System::Get();
        rm->ResetForTests();
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        rm->SetCallbacks(RESOURCE_ZSCENE, ZScene_Load, ZScene_Unload, nullptr, 0);
        rm->SetCallbacks(RESOURCE_ZANIMATION, RM_LoadAnimation, RM_UnloadAnimation, nullptr, 0);
        ASSERT_EQ(rm->ParseResourceList("resource_list_medium.txt", 1), BPC_ERR_OK);
        ASSERT_EQ(rm->LoadResources(1, RESOURCE_ZSCENE), BPC_ERR_OK);
        ASSERT_EQ(rm->LoadResources(1, RESOURCE_ZANIMATION), BPC_ERR_OK);
        ASSERT_FALSE(BPC_ISFATAL());
    }
    // The resource manager, the GL wrapper, the paths and the error object are shared by the whole
    // process, so each is cleared for the next test. The manager goes first, while gl, a member of
    // the fixture, still exists: members are destroyed only after TearDown.
    void TearDown() override {
        rm->ResetForTests();
        ZE_GL().ResetCache();
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    // Gives null for a number that set 1 doesn't list, so callers assert before use. The cast
    // isn't checked: it holds because the ID asks for RESOURCE_ZSCENE, which ZScene_Load loads.
    // Numbers have to fit 16 bits, as a larger one would wrap to another scene's.
    cZE_Scene* Scene(int32_t number) const {
        const cRM_Resource* r = rm->FindResourceInSet(cID(RESOURCE_ZSCENE, static_cast<uint16_t>(number)), 1);
        return r != nullptr ? static_cast<cZE_Scene*>(r->GetLoaded()) : nullptr;
    }
    // The world's description, read once for the suite: the tests only read it, and a read took five seconds
    // under the sanitizers.
    static const WB_World& Described() {
        static const WB_World world = cWB_Description::Load(KT_WORLD_FILE);
        return world;
    }
    cZE_Animation* Animation(int32_t number) const {
        const cRM_Resource* r = rm->FindResourceInSet(cID(RESOURCE_ZANIMATION, static_cast<uint16_t>(number)), 1);
        return r != nullptr ? static_cast<cZE_Animation*>(r->GetLoaded()) : nullptr;
    }
    // The nodes in the order GetNodeIDs lists them, which is the order the lookups by text search
    // in. A null from GetNode is kept, so that a position in this list is still a position among
    // the IDs; the callers that read names test for null.
    static std::vector<cZE_Node*> NodesById(const cZE_Scene& scene) {
        std::vector<cID> ids;
        scene.GetNodeIDs(ids);
        std::vector<cZE_Node*> out;
        for (cID id : ids) out.push_back(scene.GetNode(id));
        return out;
    }
    // Positions of a sub-mesh from the buffer it was uploaded into: the first three floats of each vertex.
    std::vector<float> Positions(const cZE_SubMesh& part) {
        const cZE_Vertexes& v = part.GetVertexes();
        const std::vector<uint8_t>& bytes = gl.buffers[v.GetVertexBuffer()];
        std::vector<float> out;
        for (int32_t i = 0; i < v.GetVertexCount(); ++i)
            for (int32_t k = 0; k < 3; ++k) {
                // Positions stand first in each vertex, so coordinate k of vertex i is at i *
                // vertex size + 4k: with 32-byte vertices, the y of vertex 2 is at 2 * 32 + 4 =
                // 68.
                const size_t at = static_cast<size_t>(i) * static_cast<size_t>(v.GetVertexSize()) + static_cast<size_t>(k) * 4;
                if (at + 4 > bytes.size()) return {};
                out.push_back(BPC_GetF32(bytes.data() + at));
            }
        return out;
    }

    RecordingGL gl;
    cRM_System* rm = nullptr;
};

TEST_F(BuiltScenes, EveryLookedUpNodeIsFoundByTheLookupItsScreenUses) {
    for (const Lookups& t : Table()) {
        cZE_Scene* scene = Scene(t.scene);
        ASSERT_NE(scene, nullptr) << t.scene;
        const std::vector<cZE_Node*> nodes = NodesById(*scene);
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes.front(), scene->GetRoot()) << t.scene;
        for (const std::string& name : t.names) {
            // FindNode is what the screen itself calls for this row, so finding the node is the
            // whole test; the checks below on order, window and parent are for the lookups by
            // text.
            if (t.exact) {
                const cZE_Node* found = scene->FindNode(name.c_str());
                ASSERT_NE(found, nullptr) << t.scene << " " << name;
                continue;
            }
            // Does what those screens do: takes the first node in ID order whose name holds the
            // text. If "Old_Icon-node" had a lower ID than "Icon-node", it would be taken instead,
            // and the comparison of whole names below would fail.
            const auto at = std::find_if(nodes.begin(), nodes.end(), [&](const cZE_Node* n) {
                return n != nullptr && std::strstr(n->GetName().c_str(), name.c_str()) != nullptr;
            });
            ASSERT_NE(at, nodes.end()) << t.scene << " " << name;
            EXPECT_STREQ((*at)->GetName().c_str(), name.c_str()) << t.scene << ": another node holds the name";
            if (t.window) {
                EXPECT_LT(at - nodes.begin(), 100) << t.scene << " " << name;
            }
            // Only nodes linked under the root are drawn.
            const cZE_Node* up = *at;
            while (up->GetParent() != nullptr) up = up->GetParent();
            EXPECT_EQ(up, scene->GetRoot()) << t.scene << " " << name;
        }
        EXPECT_EQ(scene->GetCameras().size(), 1u) << t.scene;
    }
}

TEST_F(BuiltScenes, MeshesKeepTheLoadersLimitsAndThePitchHasItsSize) {
    for (const Lookups& t : Table()) {
        const cZE_Scene* scene = Scene(t.scene);
        ASSERT_NE(scene, nullptr);
        int64_t vertices = 0;
        for (const cZE_Mesh* mesh : scene->GetMeshes())
            for (const cZE_SubMesh* part : mesh->GetSubMeshes()) {
                const cZE_Vertexes& v = part->GetVertexes();
                EXPECT_GT(v.GetVertexCount(), 0);
                EXPECT_TRUE(v.GetFlags() & cZE_Vertexes::FLAG_NORMAL) << t.scene << ": lit meshes need normals";
                uint32_t indices = 0;
                // All groups of a sub-mesh count together towards the limit of 65004 indices,
                // which is 21668 triangles. The highest index has to stay below the vertex count,
                // or a draw would read past the vertex buffer.
                for (const cZE_IndexGroup& g : v.GetGroups()) {
                    indices += g.count;
                    EXPECT_LT(g.highest, v.GetVertexCount());
                }
                EXPECT_GT(indices, 0u);
                EXPECT_LE(indices, 65004u);
                vertices += v.GetVertexCount();
            }
        if (t.scene == 9801) {
            EXPECT_LE(vertices, 60000);
        }
    }
    // The ground's two parts: one covering the +-50 grid, then the pitch 1.49 x 2.34 about the origin, above it.
    cZE_Scene* match = Scene(9801);
    const cZE_Node* ground = match->FindNode("GroundPlane-node");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(match->GetMeshes().size() >= 1, true);
    std::vector<std::vector<float>> extents;
    for (const cZE_Mesh* mesh : match->GetMeshes()) {
        // The ground is known by its two parts, not by its node: the FindNode above only proves
        // that the node exists. A second mesh with two parts would bring extents to four entries
        // and fail the count below.
        if (mesh->GetSubMeshes().size() != 2) continue;
        for (const cZE_SubMesh* part : mesh->GetSubMeshes()) {
            const std::vector<float> p = Positions(*part);
            ASSERT_FALSE(p.empty());
            // Holds min x, max x, min y, max y, min z, max z. Each minimum starts high and each
            // maximum low, so the first vertex replaces them all.
            std::vector<float> e = {1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
            for (size_t i = 0; i < p.size(); i += 3)
                for (size_t k = 0; k < 3; ++k) {
                    e[2 * k] = std::min(e[2 * k], p[i + k]);
                    e[2 * k + 1] = std::max(e[2 * k + 1], p[i + k]);
                }
            extents.push_back(e);
        }
    }
    ASSERT_EQ(extents.size(), 2u) << "one two-part mesh: the ground";
    // The parts keep their order in the mesh, so extents[0] is the ground and extents[1] the
    // pitch. Index 0 and 1 are x, 4 and 5 are z, and 2 and 3 are the height y.
    EXPECT_LE(extents[0][0], -50.0f);
    EXPECT_GE(extents[0][1], 50.0f);
    EXPECT_LE(extents[0][4], -50.0f);
    EXPECT_GE(extents[0][5], 50.0f);
    EXPECT_GT(extents[0][2], 0.0f) << "above the grid at y = 0";
    // Half of the pitch's size to each side of the origin: 1.49 / 2 = 0.745 in x and 2.34 / 2 =
    // 1.17 in z.
    EXPECT_NEAR(extents[1][0], -0.745f, 1e-4f);
    EXPECT_NEAR(extents[1][1], 0.745f, 1e-4f);
    EXPECT_NEAR(extents[1][4], -1.17f, 1e-4f);
    EXPECT_NEAR(extents[1][5], 1.17f, 1e-4f);
    EXPECT_GT(extents[1][2], extents[0][3]) << "the pitch lies on the ground";
}

TEST_F(BuiltScenes, AnimationsLoopLongEnoughAndDriveOnlyTheirOwnNodes) {
    const struct {
        int32_t animation, scene;
        double loop;
    } cases[] = {{9904, 9804, 33.333}, {9914, 9814, 33.333}, {9930, 9830, 16.666}, {9950, 9850, 2.0}, {9951, 9851, 2.0}};
    const std::vector<Lookups> table = Table();
    for (const auto& c : cases) {
        const cZE_Animation* animation = Animation(c.animation);
        cZE_Scene* scene = Scene(c.scene);
        ASSERT_NE(animation, nullptr) << c.animation;
        ASSERT_NE(scene, nullptr) << c.scene;
        EXPECT_GE(animation->GetLength(), c.loop) << c.animation;
        ASSERT_GT(animation->GetDriverCount(), 0);
        // Binding sets the driver on the nodes of this scene, which the checks below read back
        // through GetDriver. Without it no node would have a driver, and the test of the widget's
        // own nodes would prove nothing.
        animation->BindNodes(scene->GetRoot());
        const std::vector<cZE_Node*> nodes = NodesById(*scene);
        for (int32_t i = 1; i < cZE_Animation::DRIVER_SLOTS; ++i) {
            const cZE_AniDriver* driver = animation->GetDriver(i);
            if (driver == nullptr) continue;
            const cZE_Node* node = scene->FindNode(driver->GetName().c_str());
            ASSERT_NE(node, nullptr) << c.animation << " drives a node the scene lacks: " << driver->GetName().c_str();
            // A node has room for one driver, so two drivers of the same name would fail here for
            // at least one of them.
            EXPECT_EQ(node->GetDriver(), driver) << driver->GetName().c_str();
        }
        // The result is used without a test for end(), so each scene in the cases above has to
        // have a row in Table(). Its rows 9850 and 9851 have no driven names, and the loop below
        // then checks nothing for them.
        const auto lookups = std::find_if(table.begin(), table.end(), [&](const Lookups& t) { return t.scene == c.scene; });
        for (const cZE_Node* node : nodes)
            for (const std::string& driven : lookups->driven)
                if (node != nullptr && std::strstr(node->GetName().c_str(), driven.c_str()) != nullptr) {
                    EXPECT_EQ(node->GetDriver(), nullptr) << c.animation << " drives " << driven;
                }
        cZE_Node::ClearBindingRecursive(scene->GetRoot());
    }
}

// Scenes that break one limit each, and what the builder says.
TEST(SceneChecks, ScenesBreakingALimitAreRefusedAtTheirLine) {
    const WB_SceneParams params = [] {
        WB_SceneParams p;
        // Every material slot gets the same value, and not 0, which the last case uses for a
        // sub-mesh without a material.
        for (uint32_t& m : p.materials) m = (8u << 16) | 40u;
        return p;
    }();
    const struct {
        const char* name;
        // Breaks one thing in the scene or in the rules. Each case works on a fresh copy of both,
        // so damage doesn't carry over, and only the part of the message in says is compared.
        std::function<void(WB_Scene&, WB_SceneRules&)> breaks;
        const char* says;
    } cases[] = {
        {"too many nodes",
         [](WB_Scene& s, WB_SceneRules&) {
             while (s.nodes.size() < 1500) WB_SceneAddNode(s, "Extra", s.nodes.front().key);
         },
         "nodes 1500, more than 1499"},
        {"too many indices",
         [](WB_Scene& s, WB_SceneRules&) { s.meshes.front().parts.front().groups.front().indices.resize(65006, 0); },
         "more than 65004"},
        {"a part of 65537 vertices, past 16-bit indices",
         [](WB_Scene& s, WB_SceneRules&) {
             // 16-bit indices reach 0 to 65535, so 65536 vertices are the most one part can use.
             // Positions are three floats to a vertex, hence 65537 * 3. The other lists are
             // emptied, as lists left at their old length would be a mismatch of their own.
             WB_SceneSubMesh& part = s.meshes.front().parts.front();
             part.positions.resize(65537 * 3, 0.0f);
             part.normals.clear();
             part.uvs.clear();
             part.second.clear();
         },
         "vertices 65537, more than 65536"},
        {"an index past the vertices",
         [](WB_Scene& s, WB_SceneRules&) { s.meshes.front().parts.front().groups.front().indices[0] = 60000; },
         "past the vertices"},
        {"normals short of the vertices",
         [](WB_Scene& s, WB_SceneRules&) { s.meshes.front().parts.front().normals.pop_back(); },
         "every vertex one entry"},
        {"a long name",
         [](WB_Scene& s, WB_SceneRules&) { s.nodes.back().name = std::string(64, 'n'); }, "64 bytes, more than 63"},
        {"a name holding a looked-up one",
         [](WB_Scene& s, WB_SceneRules&) { s.nodes.back().name = "Old_Icon-node"; }, "holds the looked-up name"},
        {"a looked-up node past the window",
         [](WB_Scene& s, WB_SceneRules&) {
             // The name is copied before the node loses it, then given to the last of 120 nodes,
             // at place 119. The scene still has a node of that name, so it isn't refused as
             // missing but as lying outside the first 100.
             const std::string name = s.nodes[3].name;
             s.nodes[3].name = "Moved";
             while (s.nodes.size() < 120) WB_SceneAddNode(s, "Extra", s.nodes.front().key);
             s.nodes.back().name = name;
         },
         "past the first 100"},
        {"a missing node", [](WB_Scene&, WB_SceneRules& r) { r.looked_up.push_back("Lost-node"); }, "no node \"Lost-node\""},
        {"a sub-mesh without a material",
         [](WB_Scene& s, WB_SceneRules&) { s.nodes[3].meshes.front().materials = {0}; }, "without a material"},
    };
    const WB_Where where{"scenes.toml", 17};
    // The scene passes as made, so each refusal below comes from what its case broke.
    EXPECT_NO_THROW(WB_CheckScene(WB_IconScene(params), WB_IconRules(), where));
    for (const auto& c : cases) {
        WB_Scene scene = WB_IconScene(params);
        WB_SceneRules rules = WB_IconRules();
        c.breaks(scene, rules);
        try {
            WB_CheckScene(scene, rules, where);
            ADD_FAILURE() << c.name << " passed";
        } catch (const cWB_Fault& fault) {
            const std::string text = fault.what();
            EXPECT_EQ(text.rfind("scenes.toml:17: ", 0), 0u) << c.name << ": " << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
        }
    }
    // Animations: a node the scene lacks, a node the widget moves.
    const WB_Scene icon = WB_IconScene(params);
    EXPECT_NO_THROW(WB_CheckAnimation(WB_IconAnimation(params), icon, WB_IconRules(), where));
    for (const char* node : {"Nowhere", "Icon-node"}) {
        WB_Animation a;
        a.rotations.push_back(WB_LoopingRotation(node, {0, 0, 1}, {0, 90}, 16.67f));
        EXPECT_THROW(WB_CheckAnimation(a, icon, WB_IconRules(), where), cWB_Fault) << node;
    }
}

// Every home icon passes the icon's checks with its loop, and no two kinds share a face: each has its own shape
// and material.
TEST(HomeIconScenes, EachKindHasAFaceOfItsOwnShapeAndMaterial) {
    WB_SceneParams params;
    // Each slot gets a number of its own, 100 + i under 0x10000, so that two kinds using different
    // slots show as two different values in the set. With one value for all slots the count of
    // materials would come out as 1.
    for (int32_t i = 0; i < WB_SMAT_COUNT; ++i) params.materials[i] = 0x10000u | static_cast<uint32_t>(100 + i);
    const WB_Where where{"scenes.toml", 40};
    std::set<std::vector<float>> shapes;
    std::set<uint32_t> materials;
    for (int32_t kind = 0; kind < WB_HOME_ICON_KINDS; ++kind) {
        const WB_Scene scene = WB_HomeIconScene(params, kind);
        EXPECT_NO_THROW(WB_CheckScene(scene, WB_IconRules(), where)) << kind;
        EXPECT_NO_THROW(WB_CheckAnimation(WB_IconAnimation(params), scene, WB_IconRules(), where)) << kind;
        const auto face = std::find_if(scene.nodes.begin(), scene.nodes.end(),
                                       [](const WB_SceneNode& n) { return n.name == "Icon_Face"; });
        ASSERT_NE(face, scene.nodes.end()) << kind;
        ASSERT_EQ(face->meshes.size(), 1u);
        // A node refers to its mesh by key, not by place in scene.meshes, so the mesh has to be
        // searched for.
        const uint32_t mesh_key = face->meshes.front().mesh_key;
        const auto mesh = std::find_if(scene.meshes.begin(), scene.meshes.end(),
                                       [&](const WB_SceneMesh& m) { return m.key == mesh_key; });
        ASSERT_NE(mesh, scene.meshes.end());
        shapes.insert(mesh->parts.front().positions);
        materials.insert(face->meshes.front().materials.front());
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(WB_HOME_ICON_KINDS)) << "a shape of its own for each kind";
    EXPECT_EQ(materials.size(), static_cast<size_t>(WB_HOME_ICON_KINDS)) << "a material of its own for each kind";
}

// The sample world copied, so its scenes.toml can be damaged; the data folder it names (paths, shaders) comes along.
class SceneDescription : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(KT_WORLD_FILE).parent_path();
        fs::copy(source, folder.Path("World"), fs::copy_options::recursive);
        fs::copy(source / ".." / "Data", folder.Path("Data"), fs::copy_options::recursive);
        original = TestFolder::Read(folder.Path("World/ui/scenes.toml"));
        // Only scenes.toml changes: the resources it names are read once.
        world.ui_folder = folder.Path("World/ui");
        world.ui.resources = cWB_UiContentResources::Read(folder.Path("World/ui/resources.toml"),
                                                          {"data/", "system/", "sound/"}, {"english"});
        world.ui.materials = cWB_UiContentMaterials::Read(folder.Path("World/ui"), world.ui.resources);
    }
    // Writes the given text over the copy's scenes.toml and reads it back; a refusal leaves as a
    // cWB_Fault. The read is given world, so clubs or materials that a test has changed there take
    // effect, while the new scenes go into a copy and don't carry over to the next call.
    WB_World Load(const std::string& scenes) {
        folder.Write("World/ui/scenes.toml", scenes);
        WB_World out = world;
        out.scenes = cWB_Scenes::Read(world);
        return out;
    }
    WB_World world;
    TestFolder folder;
    std::string original;
};

TEST_F(SceneDescription, BadValuesAreRefusedAtTheirLine) {
    // Each from has to occur in the sample's scenes.toml word for word, and the first place found
    // is replaced. A change to the sample that rewrites one of these lines fails the ASSERT below
    // instead of testing nothing.
    const struct {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"scene = \"match_scene\"", "scene = \"pie_animation\"", "not a scene"},
        {"scene = \"match_scene\"", "scene = \"nothing\"", "nothing"},
        {"ground = \"s_ground\"", "ground = \"match_scene\"", "not a material"},
        {"period = 33.34", "period = 30", "\"period\" is 30, outside"},
        {"icon_period = 16.67", "icon_period = 16.6", "outside"},
        {"ball_slices = 12", "ball_slices = 2", "outside"},
        {"body = [0.02, 0.045, 0.014]", "body = [0.02, 0.045]", "\"body\" is [x, y, z]"},
        {"target = [0.0, 0.0, 0.25]", "target = [0.0, 1.9, 2.2]", "the camera sits on its target"},
        {"fov = 30", "fov = 30\nzoom = 2", "unknown key \"zoom\""},
        {"scenes = [\"home_icon_scene_1\", ", "scenes = [", "for each of the 8 icon kinds"},
        {"\"home_icon_animation_8\"]", "\"home_icon_scene_8\"]", "not an animation"},
        {"animation = \"badge_animation\"", "animation = \"badge_scene_none\"", "not an animation"},
        {"no_club = \"badge_scene_none\"", "no_club = \"badge_animation\"", "not a scene"},
        {"no_club = \"badge_scene_none\"", "no_club = \"badge_scene_none\"\ncrest = 3", "unknown key \"crest\""},
    };
    EXPECT_NO_THROW(Load(original));
    // A material resource the library has no record for.
    auto& records = world.ui.materials.records;
    // records is a reference into the fixture's world, so the full list is kept and put back
    // afterwards; without that the cases below could be refused for the absent material instead of
    // their own damage.
    const auto kept = records;
    records.erase(std::remove_if(records.begin(), records.end(), [](const WB_Material& m) { return (m.id & 0xFFFFu) == 3u; }),
                  records.end());
    EXPECT_THROW(Load(original), cWB_Fault);
    records = kept;
    for (const auto& c : cases) {
        std::string text = original;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        const int64_t line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        try {
            Load(text);
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const cWB_Fault& fault) {
            EXPECT_NE(std::string(fault.what()).find("scenes.toml:"), std::string::npos) << fault.what();
            EXPECT_NE(fault.Message().find(c.says), std::string::npos) << c.to << ": " << fault.what();
            // A replacement with a line end in it adds the bad key on the line below, so line
            // would be one short: for "fov = 30\nzoom = 2" it is the line of fov, not of zoom.
            if (std::string(c.to).find('\n') == std::string::npos) {
                EXPECT_EQ(fault.Line(), line) << c.to;
            }
        }
    }
}

// Damaged at random, the description is made or refused with a fault; ball slices too many for one sub-mesh
// are refused when the scene is made.
TEST_F(SceneDescription, DamagedDescriptionsLoadOrAreRefused) {
    // The fixed seed repeats the same run of random numbers each time, so a failing round can be
    // run again. Each round starts from the whole original and takes three changes, and each
    // change works on the result of the one before.
    std::mt19937 random(83);
    for (int round = 0; round < 40; ++round) {
        std::string text = original;
        for (int cut = 0; cut < 3; ++cut) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text.erase(at, 1 + random() % 12); break;
                case 1: text[at] = "0123456789.-[]\"=\n"[random() % 17]; break;
                default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 20)); break;
            }
        }
        try {
            std::map<std::string, std::string> files;
            // Making the files is part of the test, because a text can pass the reading and still
            // ask for a scene over a limit. A cWB_Fault is a proper answer; any other
            // std::exception fails the round.
            cWB_Scenes::Add(files, Load(text).scenes);
        } catch (const cWB_Fault&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
    }
    std::string text = original;
    // 16 is the length of "ball_slices = 12". 250 slices is a value the reader accepts, so Load
    // stands outside the try and the refusal has to come from Add, unlike the 2 slices refused on
    // reading.
    text.replace(text.find("ball_slices = 12"), 16, "ball_slices = 250");
    const WB_World world = Load(text);
    std::map<std::string, std::string> files;
    try {
        cWB_Scenes::Add(files, world.scenes);
        ADD_FAILURE() << "a ball of 250 slices was made";
    } catch (const cWB_Fault& fault) {
        EXPECT_NE(fault.Message().find("more than 65004"), std::string::npos) << fault.what();
    }
}


// A club of the given crest and kit colours (home shirt, home shorts, away shirt, away shorts).
WB_Club CrestClub(uint32_t index, uint32_t crest, std::array<uint32_t, 4> colours) {
    WB_Club club;
    club.index = index;
    club.badge = crest;
    std::copy(colours.begin(), colours.end(), club.colours);
    return club;
}

// Each crest the clubs wear gets a badge in its club's colours; crests that would collide with the badge of no
// club, crests worn in two colourings and made resources that take a described one's number or file are refused.
TEST_F(SceneDescription, CrestBadgesTakeTheirClubsColoursAndCollideWithNothing) {
    // Club 3 has crest 0, which means none. Club 2 has home shirt and home shorts in the same
    // colour, 10, so its band has to come from the away shirt, 7; club 1's band is its home
    // shorts, 8.
    world.clubs = {CrestClub(1, 1, {4, 8, 2, 8}), CrestClub(2, 384, {10, 10, 7, 9}), CrestClub(3, 0, {2, 8, 4, 8})};
    const WB_World built = Load(original);
    const std::vector<WB_CrestBadge>& crests = built.scenes.crests;
    ASSERT_EQ(crests.size(), 2u) << "a club without a crest has no badge";
    // A material ID has the resource kind in the upper 16 bits and the number in the lower 16. The
    // number is 100 + the palette colour, so colour 4 is material 104.
    const uint32_t material = static_cast<uint32_t>(WB_KIND_MATERIAL) << 16;
    EXPECT_EQ(crests[0].crest, 1u);
    EXPECT_EQ(crests[0].shield_material, material | 104u) << "the home shirt";
    EXPECT_EQ(crests[0].band_material, material | 108u) << "the shorts";
    EXPECT_EQ(crests[1].crest, 384u);
    EXPECT_EQ(crests[1].shield_material, material | 110u);
    EXPECT_EQ(crests[1].band_material, material | 107u) << "the away shirt, the shorts matching the shirt";
    ASSERT_EQ(crests[1].out.built.size(), 1u);
    EXPECT_EQ(crests[1].out.built[0], "data/scenes/badge_384.zxp");
    // One material for each colour drawn, numbered 100 + palette id, in the palette's colour.
    ASSERT_EQ(built.scenes.kit_materials.size(), 4u);
    for (const WB_Material& m : built.scenes.kit_materials) {
        // Goes back from the ID to the palette: number 107 - 100 is entry 7. Red, green and blue
        // start at index 1 of colour_a.
        const KT_Kit_Palette_Colour& c = KT_KIT_PALETTE[(m.id & 0xFFFFu) - 100u];
        EXPECT_EQ(m.colour_a[1], c.red);
        EXPECT_EQ(m.colour_a[2], c.green);
        EXPECT_EQ(m.colour_a[3], c.blue);
    }
    // built is const and Register writes into the content it is given, so it gets a copy. It lists
    // crest n as scene 1999 + n, crest 1 as 2000 and crest 384 as 2383, just below the 2384 of the
    // badge for no club.
    WB_UiContent ui = built.ui;
    cWB_Scenes::Register(built.scenes, ui);
    const auto listed = [&](const std::string& name, int32_t number) {
        return std::any_of(ui.resources.entries.begin(), ui.resources.entries.end(),
                           [&](const WB_UiResource& e) { return e.name == name && e.number == number; });
    };
    EXPECT_TRUE(listed("badge_scene_1", 2000));
    EXPECT_TRUE(listed("badge_scene_384", 2383));
    EXPECT_TRUE(listed("kit_colour_7", 107));
    EXPECT_EQ(ui.materials.records.size(), world.ui.materials.records.size() + 4);

    // An empty from leaves the description as it is, so the clubs alone are at fault. In the last
    // three cases the numbers follow from base + colour: 11086 + 4 = 11090 and 11083 + 8 = 11091
    // are numbers the game draws, and with a base of 11090 colour 4 lands on 11094.
    const struct {
        std::vector<WB_Club> clubs;
        const char* from;
        std::string to;
        const char* says;
    } cases[] = {
        {{CrestClub(9, 385, {4, 8, 2, 8})}, "", "", "crests stop at 384, scene 2383 (scene 2384 is the badge of no club)"},
        {{CrestClub(9, 1600, {4, 8, 2, 8})}, "", "", "club 9 wears crest 1600"},
        {{CrestClub(1, 5, {4, 8, 2, 8}), CrestClub(2, 5, {4, 9, 2, 8})}, "", "", "clubs 1 and 2 wear crest 5 in different colours"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "badge_{crest}.zxp", "badge.zxp", "holding \"{crest}\""},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "kit_materials = 100", "kit_materials = 0", "outside"},
        // Made resources meet the described ones: material 3 + 1 is "s_shadow", scene file 8 a message icon's.
        {{CrestClub(1, 5, {3, 8, 2, 8})}, "kit_materials = 100", "kit_materials = 1", "material 4 twice"},
        {{CrestClub(1, 8, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/home_icon_{crest}.zxp", "twice among the scenes"},
        // Badge files are named as the list's own are, and never reach a file the builder makes elsewhere.
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/{crest}/../../paths.txt", "in its last part"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/{crest}/badge.zxp", "in its last part"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "../system/badge_{crest}.zxp", "leaves the data folder"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/../badge_{crest}.zxp", "plain form"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/./badge_{crest}.zxp", "plain form"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes//badge_{crest}.zxp", "plain form"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/badge_{crest}.txt", "not a scene"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/badge {crest}.zxp", "holds a space"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/badge#{crest}.zxp", "holds a space"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes\\\\badge_{crest}.zxp", "holds a space"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "scenes/badge_{crest}.zxp", "scenes/" + std::string(1010, 'b') + "_{crest}.zxp",
         "longer than 1017"},
        // Kit colours 4 and 8 drawn: none may take a number the game draws as a flag or a pin.
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "kit_materials = 100", "kit_materials = 11086", "material 11090, which the game draws as a flag"},
        {{CrestClub(1, 5, {4, 8, 2, 8})}, "kit_materials = 100", "kit_materials = 11083", "material 11091, which the game draws as a pin"},
        {{CrestClub(1, 5, {8, 4, 2, 4})}, "kit_materials = 100", "kit_materials = 11090", "kit colour 4 would be material 11094"},
    };
    for (const auto& c : cases) {
        world.clubs = c.clubs;
        std::string text = original;
        int64_t line = 0;
        if (*c.from != 0) {
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, std::strlen(c.from), c.to);
            line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        }
        try {
            const WB_World refused = Load(text);
            WB_UiContent content = refused.ui;
            cWB_Scenes::Register(refused.scenes, content);
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const cWB_Fault& fault) {
            EXPECT_NE(std::string(fault.what()).find("scenes.toml:"), std::string::npos) << fault.what();
            EXPECT_NE(fault.Message().find(c.says), std::string::npos) << fault.what();
            if (line != 0) {
                EXPECT_EQ(fault.Line(), line) << c.to;
            }
        }
    }
}

}  // namespace

// The club-selection map: one marker for each club of the world, named exactly, and the camera's intro pose at
// time 0 on the camera's own place.
TEST_F(BuiltScenes, TheCountriesMapMarksEveryClubOfTheWorld) {
    const WB_World& world = Described();
    cZE_Scene* map = Scene(9850);
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(world.clubs.empty());
    for (const WB_Club& c : world.clubs) {
        const std::string name = "cp_" + std::to_string(c.index) + "-node";
        const cZE_Node* marker = map->FindNode(name.c_str());
        ASSERT_NE(marker, nullptr) << name;
        EXPECT_STREQ(marker->GetName().c_str(), name.c_str());
        EXPECT_FALSE(marker->GetInstances().empty()) << name << " has its pin";
    }
    size_t markers = 0;
    // Counts every node named as a marker. Since each club has been found above, an equal total
    // leaves no room for a marker without a club or a second one of the same club, as long as the
    // clubs' indices differ.
    for (const cZE_Node* n : NodesById(*map)) markers += n != nullptr && std::strncmp(n->GetName().c_str(), "cp_", 3) == 0;
    EXPECT_EQ(markers, world.clubs.size());
    const cZE_Animation* intro = Animation(9950);
    ASSERT_NE(intro, nullptr);
    cZE_Node* eye = map->FindNode("Camera01-node");
    ASSERT_NE(eye, nullptr);
    // Copied before binding and applying, so the driver's result is compared with the pose the
    // scene was built with.
    const Zmat4f rest = eye->GetBindMatrix();
    intro->BindNodes(map->GetRoot());
    ASSERT_NE(eye->GetDriver(), nullptr);
    eye->GetDriver()->Apply(*eye, 0.0f);
    // Elements 12 to 14 of the matrix are its translation, so this compares where the camera
    // stands, not which way it looks.
    for (int32_t i = 12; i < 15; ++i) EXPECT_NEAR(eye->GetLocalMatrix().m[i], rest.m[i], 1e-5f) << i;
    cZE_Node::ClearBindingRecursive(map->GetRoot());
}

// The badge shown for no club is a shield on the icon's stage, unlike any message icon, and the badges' loop
// moves its icon.
TEST_F(BuiltScenes, TheNoClubBadgeIsAShieldTheBadgesLoopMoves) {
    cZE_Scene* badge = Scene(2384);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->FindNode("Badge_Band"), nullptr);
    for (int32_t icon = 9819; icon <= 9826; ++icon) {
        ASSERT_NE(Scene(icon), nullptr) << icon;
        EXPECT_EQ(Scene(icon)->FindNode("Badge_Band"), nullptr) << icon;
    }
    const cZE_Animation* loop = Animation(1500);
    ASSERT_NE(loop, nullptr);
    cZE_Node* face = badge->FindNode("Icon_Face");
    ASSERT_NE(face, nullptr);
    loop->BindNodes(badge->GetRoot());
    EXPECT_NE(face->GetDriver(), nullptr) << "the loop turns the shield";
    cZE_Node::ClearBindingRecursive(badge->GetRoot());
}

namespace {
// The callback below is a plain function whose parameters carry nothing of the test's, so it
// leaves the colours here, by the low 16 bits of the material's ID. The test clears the map before
// and after use, so nothing from an earlier run is taken for a found material.
std::map<uint32_t, std::array<uint8_t, 4>> g_scenes_test_library;

// Runs while ReadBytes goes through the library. It copies the four bytes instead of keeping the
// pointer, so the map doesn't depend on the material outliving the call, and it leaves the last
// parameter alone.
bool ScenesTestKeepColour(uint32_t resource_id, cZE_Material* material, int32_t&) {
    const uint8_t* a = material->GetColour(0);
    g_scenes_test_library[resource_id & 0xFFFFu] = {a[0], a[1], a[2], a[3]};
    return false;
}
}  // namespace

// Every crest the sample world's clubs wear has its shield on the icon's stage, and the kit colours it is drawn in
// are materials of the library in the palette's colours.
TEST_F(BuiltScenes, EveryCrestTheClubsWearHasAShieldInItsKitColours) {
    const WB_World& world = Described();
    const std::string library = TestFolder::Read(Out() + "/system/matlib.mtl");
    g_scenes_test_library.clear();
    ZE_MaterialResources keep;
    keep.adopt = ScenesTestKeepColour;
    cZE_MatLib::ReadBytes(reinterpret_cast<const uint8_t*>(library.data()), library.size(), keep);
    std::map<uint32_t, const WB_CrestBadge*> crests;
    for (const WB_CrestBadge& c : world.scenes.crests) crests[c.crest] = &c;
    ASSERT_FALSE(world.clubs.empty());
    for (const WB_Club& club : world.clubs) {
        ASSERT_GE(club.badge, 1u) << club.index;
        cZE_Scene* badge = Scene(1999 + static_cast<int32_t>(club.badge));
        ASSERT_NE(badge, nullptr) << club.index;
        for (const char* node : {"Icon-node", "INACTIVE-node", "Area_Max-node", "Icon_Face", "Badge_Band"})
            EXPECT_NE(badge->FindNode(node), nullptr) << club.index << " " << node;
        // Asked with count first, because operator[] on an absent crest would add a null pointer
        // that the next line follows.
        ASSERT_EQ(crests.count(club.badge), 1u) << club.index;
        const WB_CrestBadge& crest = *crests[club.badge];
        EXPECT_EQ(crest.shield, club.colours[0]) << club.index;
        EXPECT_NE(crest.band, crest.shield) << club.index;
        for (const uint32_t material : {crest.shield_material, crest.band_material}) {
            const uint32_t colour = material == crest.shield_material ? crest.shield : crest.band;
            ASSERT_EQ(g_scenes_test_library.count(material & 0xFFFFu), 1u) << club.index << " " << colour;
            const std::array<uint8_t, 4>& a = g_scenes_test_library[material & 0xFFFFu];
            const KT_Kit_Palette_Colour& c = KT_KIT_PALETTE[colour];
            // The bytes are in the order alpha, red, green, blue, with alpha at 255. The
            // parentheses around the array keep the commas in its braces from splitting the
            // macro's arguments.
            EXPECT_EQ(a, (std::array<uint8_t, 4>{255, c.red, c.green, c.blue})) << club.index << " " << colour;
        }
    }
    g_scenes_test_library.clear();
}

TEST(SceneChecks, TheCountriesMapKeepsItsNamesAndTheNodeLimit) {
    WB_SceneParams params;
    for (uint32_t& m : params.materials) m = (8u << 16) | 40u;
    const WB_Where where{"scenes.toml", 9};
    // More clubs than the scene may hold nodes: the clubs of the world's leagues (every third here) get markers,
    // no other club does, and the scene stays within the limit.
    std::vector<WB_MapClub> clubs;
    // 1600 clubs, of which every third, 533 in all, is in a league. Markers for all of them would
    // pass the 1499 nodes, but the 533 leave room, so the map can be made by dropping only clubs
    // outside the leagues.
    for (uint32_t i = 1; i <= 1600; ++i) clubs.push_back({i, i % 3 == 0 ? 29u : 101u + i % 40, i % 3 == 0});
    const WB_Scene big = WB_CountriesScene(params, clubs);
    EXPECT_LE(big.nodes.size(), 1499u);
    const auto named = [](const WB_Scene& scene, const std::string& name) {
        return std::any_of(scene.nodes.begin(), scene.nodes.end(), [&](const WB_SceneNode& n) { return n.name == name; });
    };
    for (const WB_MapClub& c : clubs)
        EXPECT_EQ(named(big, "cp_" + std::to_string(c.index) + "-node"), c.in_league) << c.index;
    EXPECT_NO_THROW(WB_CheckScene(big, WB_CountriesRules(), where));
    EXPECT_NO_THROW(WB_CheckCountriesNames(big, where));
    // Clubs that fit all get markers, in a league or not.
    const WB_Scene small = WB_CountriesScene(params, {{1, 29, true}, {2, 34, false}});
    EXPECT_TRUE(named(small, "cp_1-node"));
    EXPECT_TRUE(named(small, "cp_2-node"));
    // When the clubs of the leagues alone are past the limit, no marker is dropped: the map is refused, saying why.
    for (WB_MapClub& c : clubs) c.in_league = true;
    // WB_CountriesScene itself doesn't refuse: it returns the oversized scene with the last club
    // still marked, and WB_CheckCountriesNames is what refuses it.
    const WB_Scene too_big = WB_CountriesScene(params, clubs);
    EXPECT_TRUE(named(too_big, "cp_1600-node"));
    try {
        WB_CheckCountriesNames(too_big, where);
        ADD_FAILURE() << "a map of " << too_big.nodes.size() << " nodes passed";
    } catch (const cWB_Fault& fault) {
        EXPECT_EQ(fault.Line(), 9);
        EXPECT_NE(fault.Message().find("needs 1600 club markers"), std::string::npos) << fault.what();
        EXPECT_NE(fault.Message().find("more than a scene's 1499"), std::string::npos) << fault.what();
    }
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"Wal_Camera_Node", "holds \"_Camera_Node\""},
        {"Camera01-node_Old", "holds the camera's name"},
        {"cp_1-node", "a second marker \"cp_1-node\""},
    };
    for (const auto& c : cases) {
        // The third member is left out here, so in_league has its default; two clubs fit in either
        // case and both get markers. That makes an added "cp_1-node" the second of its name.
        WB_Scene scene = WB_CountriesScene(params, {{1, 29}, {2, 34}});
        WB_SceneAddNode(scene, c.name, scene.nodes.front().key);
        try {
            WB_CheckCountriesNames(scene, where);
            ADD_FAILURE() << c.name << " passed";
        } catch (const cWB_Fault& fault) {
            EXPECT_NE(std::string(fault.what()).find(c.says), std::string::npos) << c.name << ": " << fault.what();
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

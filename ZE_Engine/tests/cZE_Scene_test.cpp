/** @file cZE_Scene_test.cpp Scene files from the writer: reading, node trees, cameras, copies, drawing, bad files. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "BPC_Debug.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_SceneWriter.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_Camera.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Material.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_SubMesh.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Plain opaque materials, only passed around here.
cZE_Material material_slots[4];
cZE_Material* FakeMaterial(int32_t i) { return &material_slots[i]; }
// IDs 101 to 104 give slots 0 to 3, and any other ID gives null. The sample scene names 999 on
// purpose, so one mesh part ends up with no material.
cZE_Material* LookUp(uint32_t id) { return id >= 101 && id <= 104 ? FakeMaterial(static_cast<int32_t>(id - 101)) : nullptr; }

constexpr uint32_t ROOT = WB_SceneNodeKey(1), BODY = WB_SceneNodeKey(2), WHEEL = WB_SceneNodeKey(3),
                   LAMP = WB_SceneNodeKey(4);

// A parent of 0 makes a top-level node. The other fields keep the writer's defaults until the
// caller sets them.
WB_SceneNode Node(const char* name, uint32_t key, uint32_t parent) {
    WB_SceneNode node;
    node.name = name;
    node.key = key;
    node.parent = parent;
    return node;
}

// Ambient and spot lights, one camera, a box of two sub-meshes (the second with three index groups),
// a grid, and a tree root > body > wheel plus root > lamp.
WB_Scene SampleScene() {
    WB_Scene scene;
    WB_SceneLight ambient;
    ambient.key = 1;
    ambient.argb[0] = 255, ambient.argb[1] = 10, ambient.argb[2] = 20, ambient.argb[3] = 30;
    // The vector is neither of unit length nor along the axis it ends up on, so a read that skips
    // the axis swap or the normalising shows: (0, 2, 0) becomes (0, 0, -2) and then (0, 0, -1).
    WB_SceneLight spot;
    spot.key = 2;
    spot.type = 2;
    spot.vector[0] = 0, spot.vector[1] = 2, spot.vector[2] = 0;
    scene.lights = {ambient, spot};
    // These records take up room in the file between the lights and the camera. The vertex size
    // test counts them in its byte offset.
    scene.material_records = 2;
    WB_SceneCamera camera;
    camera.key = 7;
    scene.cameras = {camera};

    // The number and the key differ, so a reader that mixes them up is caught. Nodes name the mesh
    // by its key, 10, while GetKey() gives back the number, 5, and GetSecondKey() the key.
    WB_SceneMesh box;
    box.number = 5;
    box.key = 10;
    box.parts.push_back(WB_MeshBox(1, 2, 3));
    WB_SceneSubMesh part;  // normals and the second set, no texture coordinates
    // Components are worked out from the vertex number, so a float read back from the buffer shows
    // which vertex and component it came from. Vertex 5 has position (5, 5.25, 5.5) and second set
    // (10, 15, 20).
    for (int v = 0; v < 12; ++v) {
        const float f = static_cast<float>(v);
        part.positions.insert(part.positions.end(), {f, f + 0.25f, f + 0.5f});
        part.normals.insert(part.normals.end(), {0, 1, 0});
        part.second.insert(part.second.end(), {f * 2, f * 3, f * 4});
    }
    // Each group is a primitive kind and its indices: 0 draws as triangles, 1 as a fan, 2 as a
    // strip. The lengths 6, 4 and 10 differ, and the last group goes back to vertex 2, so first
    // index and lowest vertex cannot be confused.
    part.groups = {{0, {0, 1, 2, 3, 4, 5}}, {1, {6, 7, 8, 9}}, {2, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    part.depth_bias = 0.5f;
    box.parts.push_back(part);
    WB_SceneMesh grid;
    grid.number = 6;
    grid.key = 20;
    grid.parts.push_back(WB_MeshGrid(4, 4, 2));
    scene.meshes = {box, grid};

    WB_SceneNode root = Node("root", ROOT, 0);
    root.cameras = {7};
    root.lights = {1};
    WB_SceneNode body = Node("body", BODY, ROOT);
    // Two materials for the two parts of the box. The lookup does not know 999, so the second slot
    // stays null and that part is not submitted for drawing.
    body.meshes = {{10, {101, 999}}};
    WB_SceneNode wheel = Node("wheel", WHEEL, BODY);
    // Elements 12 to 14 hold the translation, as vectors are rows. Three different values show up
    // any swapped axis.
    wheel.matrix[12] = 3, wheel.matrix[13] = 4, wheel.matrix[14] = 5;
    wheel.meshes = {{20, {102}}};
    WB_SceneNode lamp = Node("lamp", LAMP, ROOT);
    lamp.lights = {2};
    // The tests that damage a scene pick nodes by place in this list: 2 is the wheel and 3 the
    // lamp. A change of order changes what those cases test.
    scene.nodes = {root, body, wheel, lamp};
    return scene;
}

// Gives each test a clean error state, a GL that records its calls, and the material lookup. The
// scenes themselves are made by the tests, as many of them need one that fails to load.
class SceneTest : public ::testing::Test {
protected:
    // The GL answers have to be in place before Initialise() asks for them. The last Take() drops
    // the calls made while starting up, so a test sees those of its own work.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        cZE_Scene::SetMaterialLookup(LookUp);
        gl.Take();
    }
    // The lookup, the time source and the GL cache are global and outlive the fixture. Left set,
    // they would carry over into the next test.
    void TearDown() override {
        cZE_Scene::SetMaterialLookup(nullptr);
        ZE_SetTimeSource(nullptr);
        ZE_GL().ResetCache();
    }
    // As the scene kind's loader does: default camera first, then the file.
    static int32_t Load(cZE_Scene& scene, const std::vector<uint8_t>& bytes) {
        // A failed camera ends the load here with the current error, so the file is not read into
        // a half-made scene.
        if (scene.CreateDefaultCamera() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        return scene.LoadZEIOBytes(bytes.data(), bytes.size());
    }
    // Gives the first mesh instance in the node's list, or null if it has none. Cameras and lights
    // are in the same list, which is why the kind is checked before the cast.
    static const cZE_InstanceMesh* MeshInstance(const cZE_Node* node) {
        for (const cZE_Instance* i : node->GetInstances())
            if (i->IsMesh()) return static_cast<const cZE_InstanceMesh*>(i);
        return nullptr;
    }
    // Copies the bytes out with memcpy, since a byte array may not be read through a float
    // pointer. The size is rounded down to whole floats.
    std::vector<float> BufferFloats(GLuint name) {
        const std::vector<uint8_t>& bytes = gl.buffers[name];
        std::vector<float> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }
    RecordingGL gl;
};

TEST_F(SceneTest, WrittenSceneReadsBackWithItsTreeInstancesAndBuffers) {
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_OK);

    cZE_Node* root = scene.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName().c_str(), "root");
    cZE_Node* body = scene.FindNode("body");
    cZE_Node* wheel = scene.FindNode("wheel");
    cZE_Node* lamp = scene.FindNode("lamp");
    ASSERT_TRUE(body && wheel && lamp);
    EXPECT_EQ(body->GetParent(), root);
    EXPECT_EQ(wheel->GetParent(), body);
    EXPECT_EQ(lamp->GetParent(), root);
    EXPECT_EQ(root->GetFirstChild(), body);
    EXPECT_EQ(root->GetLastChild(), lamp);
    // The default camera was made before the load, yet the count comes to the file's four nodes.
    EXPECT_EQ(scene.GetNodeCount(), 4);
    EXPECT_EQ(scene.GetNode(wheel->GetID()), wheel);
    EXPECT_EQ(wheel->GetLocalMatrix().m[12], 3.0f);
    EXPECT_EQ(wheel->GetBindMatrix().m[14], 5.0f);

    // Ambient colour from the type-0 light; lights and the camera become instances.
    const uint8_t ambient[4] = {255, 10, 20, 30};
    EXPECT_EQ(std::memcmp(scene.GetEnvironment().ambient, ambient, 4), 0);
    EXPECT_EQ(scene.GetEnvironment().lights.size(), 2u);
    ASSERT_EQ(scene.GetCameraInstances().size(), 1u);
    EXPECT_EQ(scene.GetActiveCamera(), scene.GetCameraInstances()[0]);
    EXPECT_FALSE(scene.GetDefaultCamera()->GetCamera()->IsActive());
    EXPECT_EQ(scene.GetCameraInstances()[0]->GetCamera()->GetNear(), 0.01f);
    EXPECT_EQ(scene.GetCameraInstances()[0]->GetCamera()->GetFar(), 1000.0f);
    const float* direction = scene.GetLights()[1]->GetDirection();
    EXPECT_FLOAT_EQ(direction[2], -1.0f);  // (x, z, -y) of (0, 2, 0), normalised

    // Materials by ID; an unknown one leaves an empty slot.
    const cZE_InstanceMesh* body_mesh = MeshInstance(body);
    ASSERT_NE(body_mesh, nullptr);
    EXPECT_EQ(body_mesh->GetMesh(), scene.GetMeshes()[0]);
    EXPECT_EQ(body_mesh->GetMaterials(), (std::vector<cZE_Material*>{FakeMaterial(0), nullptr}));
    EXPECT_EQ(MeshInstance(wheel)->GetMaterials(), (std::vector<cZE_Material*>{FakeMaterial(1)}));
    EXPECT_EQ(scene.GetMeshes()[0]->GetKey(), 5);
    EXPECT_EQ(scene.GetMeshes()[0]->GetSecondKey(), 10);

    // Running first indices per group; the second set sits at byte 24 without texture coordinates.
    const cZE_SubMesh* part = scene.GetMeshes()[0]->GetSubMeshes()[1];
    const cZE_Vertexes& vertexes = part->GetVertexes();
    EXPECT_EQ(part->GetDepthBias(), 0.5f);
    // Three floats each for position, normal and second set make 9 * 4 = 36 bytes. With texture
    // coordinates absent, the second set follows the normal at 6 * 4 = 24.
    EXPECT_EQ(vertexes.GetVertexSize(), 36);
    EXPECT_EQ(vertexes.GetFlags(), cZE_Vertexes::FLAG_POSITION | cZE_Vertexes::FLAG_NORMAL | cZE_Vertexes::FLAG_SECOND);
    ASSERT_EQ(vertexes.GetGroups().size(), 3u);
    // A group starts where the one before it ends: 0, then 0 + 6 = 6, then 6 + 4 = 10. The lowest
    // and highest values are vertex numbers found in the group's own indices, so the third group
    // has 2 and 11 although it starts at index 10.
    const uint16_t firsts[3] = {0, 6, 10};
    const uint16_t lows[3] = {0, 6, 2}, highs[3] = {5, 9, 11};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(vertexes.GetGroups()[g].first, firsts[g]);
        EXPECT_EQ(vertexes.GetGroups()[g].lowest, lows[g]);
        EXPECT_EQ(vertexes.GetGroups()[g].highest, highs[g]);
    }
    const std::vector<float> floats = BufferFloats(vertexes.GetVertexBuffer());
    // 12 vertices of 9 floats. Float 9 * 5 is where vertex 5 starts: x is 5, and the second set at
    // + 6 to + 8 is (10, 15, 20).
    ASSERT_EQ(floats.size(), 12u * 9u);
    EXPECT_EQ(floats[9 * 5 + 0], 5.0f);
    EXPECT_EQ(floats[9 * 5 + 6], 10.0f);
    EXPECT_EQ(floats[9 * 5 + 8], 20.0f);
    const std::vector<uint8_t>& indices = gl.buffers[vertexes.GetIndexBuffer()];
    // 6 + 4 + 10 indices of two bytes each. Counting from zero, index 10 is the first of the third
    // group, whose value is 2. A zero-filled or shifted copy would give something else.
    ASSERT_EQ(indices.size(), 40u);
    uint16_t tenth = 0;
    std::memcpy(&tenth, indices.data() + 2 * 10, 2);
    EXPECT_EQ(tenth, 2);

    // Room in the render list for the sub-meshes of the linked nodes: box 2 + grid 1.
    EXPECT_EQ(scene.GetRenderList().GetOpaqueCapacity(), 3);
}

TEST_F(SceneTest, DrawBindsBothBuffersAndDrawsEachGroupFromItsOffset) {
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_OK);
    cZE_Vertexes& vertexes = scene.GetMeshes()[0]->GetSubMeshes()[1]->GetVertexes();
    // Loading fills buffers and so makes GL calls of its own. They are dropped here, leaving those
    // of Draw().
    gl.Take();
    ASSERT_EQ(vertexes.Draw(), BPC_ERR_OK);
    std::vector<GLCall> draws, pointers;
    for (const GLCall& call : gl.Take()) {
        if (call.name == "glDrawRangeElements") draws.push_back(call);
        if (call.name.find("Pointer") != std::string::npos) pointers.push_back(call);
    }
    // The arguments are mode, lowest vertex, highest vertex, count, index type and offset. With an
    // index buffer bound the offset is in bytes, so first indices 6 and 10 become 12 and 20.
    EXPECT_TRUE(SameCalls(draws, {C_("glDrawRangeElements", {GL_TRIANGLES, 0, 5, 6, GL_UNSIGNED_SHORT, 0}),
                                  C_("glDrawRangeElements", {GL_TRIANGLE_FAN, 6, 9, 4, GL_UNSIGNED_SHORT, 12}),
                                  C_("glDrawRangeElements", {GL_TRIANGLE_STRIP, 2, 11, 10, GL_UNSIGNED_SHORT, 20})}));
    // The stride is the whole 36-byte vertex. The second set goes in as a three-component texture
    // coordinate from byte 24.
    EXPECT_TRUE(SameCalls(pointers, {C_("glNormalPointer", {GL_FLOAT, 36, 12}), C_("glTexCoordPointer", {3, GL_FLOAT, 36, 24}),
                                     C_("glVertexPointer", {3, GL_FLOAT, 36, 0})}));
    cZE_Vertexes empty;
    EXPECT_EQ(empty.Draw(), BPC_ERR_BAD_PARAMS);
}

// Bad files: each is refused with the error given and the scene left to be deleted safely.
TEST_F(SceneTest, BadFilesAreRefused) {
    // Each damage runs on the scene before it is written and on the bytes after (the bytes are empty the first time).
    struct Case {
        const char* what;
        std::function<void(WB_Scene&, std::vector<uint8_t>&)> damage;
        int32_t error;
        bool before_nodes;  // refused before any node of the file is made
    };
    // A damage meant for the bytes has to test for empty first: on the first run b[3] would write
    // outside the vector and b.size() - 10 would wrap round. A damage to the scene runs a second
    // time after the bytes are built, which no longer changes what is loaded.
    const std::vector<Case> cases = {
        {"not ZEIO", [](WB_Scene&, std::vector<uint8_t>& b) { if (!b.empty()) b[3] = 'X'; }, BPC_ERR_FILE_LOAD, true},
        {"short header", [](WB_Scene&, std::vector<uint8_t>& b) { if (!b.empty()) b.resize(20); }, BPC_ERR_FILE_LOAD, true},
        {"cut in the nodes", [](WB_Scene&, std::vector<uint8_t>& b) { if (!b.empty()) b.resize(b.size() - 10); }, BPC_ERR_FILE_LOAD,
         false},
        {"light count past the file", [](WB_Scene&, std::vector<uint8_t>& b) { if (!b.empty()) b[24] = 0xFF; }, BPC_ERR_FILE_LOAD,
         true},
        {"material count past the file", [](WB_Scene&, std::vector<uint8_t>& b) { if (!b.empty()) b[10] = 0x7F; },
         BPC_ERR_FILE_LOAD, true},
        {"only top-level nodes", [](WB_Scene& s, std::vector<uint8_t>&) { for (auto& n : s.nodes) n.parent = 0; },
         BPC_ERR_BAD_PARAMS, false},
        {"too many nodes", [](WB_Scene& s, std::vector<uint8_t>&) {
             // Numbers from 100 up stay clear of the sample's own 1 to 4, so the node count is
             // what is wrong, not a key used twice.
             for (uint16_t i = 0; i < 1500; ++i) s.nodes.push_back(Node("extra", WB_SceneNodeKey(100 + i), ROOT));
         }, BPC_ERR_FILE_LOAD, true},
        {"one node more than a scene holds", [](WB_Scene& s, std::vector<uint8_t>&) {
             // The loop stops with exactly MAX_NODES nodes in the file, and that is already
             // refused. This pins the limit itself, where the case above goes well past it.
             for (uint16_t i = 0; s.nodes.size() < static_cast<size_t>(cZE_Scene::MAX_NODES); ++i)
                 s.nodes.push_back(Node("extra", WB_SceneNodeKey(100 + i), ROOT));
         }, BPC_ERR_FILE_LOAD, true},
        {"index past the vertices", [](WB_Scene& s, std::vector<uint8_t>&) { s.meshes[1].parts[0].groups[0].indices[0] = 500; },
         BPC_ERR_FILE_LOAD, true},
        {"more than 65004 indices", [](WB_Scene& s, std::vector<uint8_t>&) {
             // 65000 is below the limit by itself. It is the grid's own indices, counted in the
             // same sub-mesh, that take the total over. All the added ones name vertex 0, which
             // exists, so the range check has nothing to object to.
             s.meshes[1].parts[0].groups.push_back({0, std::vector<uint16_t>(65000, 0)});
         }, BPC_ERR_FILE_LOAD, true},
        {"NaN vertex position", [](WB_Scene& s, std::vector<uint8_t>&) {
             // Float 4 is the y of the second vertex, so a check of the first vertex alone would
             // miss it. The next case uses the very last normal component for the same reason at
             // the other end.
             s.meshes[1].parts[0].positions[4] = std::numeric_limits<float>::quiet_NaN();
         }, BPC_ERR_FILE_LOAD, true},
        {"infinite vertex normal", [](WB_Scene& s, std::vector<uint8_t>&) {
             s.meshes[1].parts[0].normals.back() = std::numeric_limits<float>::infinity();
         }, BPC_ERR_FILE_LOAD, true},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        WB_Scene source = SampleScene();
        std::vector<uint8_t> unused;
        c.damage(source, unused);
        std::vector<uint8_t> bytes = WB_BuildScene(source);
        c.damage(source, bytes);
        auto* scene = new cZE_Scene();
        ASSERT_EQ(scene->CreateDefaultCamera(), BPC_ERR_OK) << c.what;
        // Taken after the default camera is made, so a later difference can come from the file
        // alone.
        const int32_t own_nodes = scene->GetNodeCount();
        EXPECT_NE(scene->LoadZEIOBytes(bytes.data(), bytes.size()), BPC_ERR_OK) << c.what;
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error) << c.what;
        EXPECT_FALSE(scene->IsFileRead()) << c.what;
        if (c.before_nodes) {
            EXPECT_EQ(scene->GetNodeCount(), own_nodes) << c.what;
        }
        // Deleting after a refusal is part of the test: whatever the load had built by then has to
        // be in a state the destructor can take apart.
        delete scene;
    }
}

TEST_F(SceneTest, VertexSizeThatDiffersFromTheComponentsIsRefused) {
    std::vector<uint8_t> bytes = WB_BuildScene(SampleScene());
    // The first sub-mesh's vertex size follows the header, two lights, two material records and the camera.
    const size_t at = 32 + 2 * 56 + 2 * 340 + 48 + 16 + 12;
    // Stops the test if the layout has moved, as the patch below would otherwise damage some other
    // field and the load could be refused for the wrong reason.
    ASSERT_EQ(BPC_GetU32(bytes.data() + at), 32u);
    // 28 is still a whole number of floats, so it is the mismatch with the vertex components that
    // has to be noticed.
    BPC_PutU32(bytes.data() + at, 28);
    cZE_Scene scene;
    EXPECT_EQ(Load(scene, bytes), BPC_ERR_FILE_LOAD);
}

TEST_F(SceneTest, ABufferThatCannotBeMappedIsRefusedAndNothingIsLeftBound) {
    gl.refuse_map = true;
    cZE_Scene scene;
    EXPECT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_FILE_LOAD);
    EXPECT_FALSE(scene.IsFileRead());
    // While an array buffer is bound, GL takes vertex pointers as offsets into it. One left bound
    // by a failed load would upset later drawing that has nothing to do with this scene.
    EXPECT_EQ(gl.bound_array_buffer, 0u);
}

namespace {
std::string g_printed;
// Null counts as empty text, since a std::string may not be made from a null pointer. The text
// goes to a global because the function has no object of its own to keep it in.
void CapturePrint(const char* text) { g_printed += std::string(text ? text : "") + "\n"; }
}  // namespace

// A light or camera belongs to the instance that shows it: a second key naming it would have it owned twice, and a
// copy for each key would let a small file of keys grow without bound. The file is refused, with the key named.
TEST_F(SceneTest, ALightOrCameraNamedByASecondKeyIsRefused) {
    const struct {
        const char* what;
        std::function<void(WB_Scene&)> damage;
        const char* field;
    } cases[] = {
        {"one camera on two nodes", [](WB_Scene& s) { s.nodes[3].cameras = {7}; }, "\"node camera key\""},
        {"one light twice on a node", [](WB_Scene& s) { s.nodes[3].lights = {2, 2}; }, "\"node light key\""},
        {"thousands of keys naming one light", [](WB_Scene& s) { s.nodes[2].lights.assign(5000, 1); },
         "\"node light key\""},
    };
    // The output hook is global and is put back after the loop. The checks inside are EXPECTs,
    // because an ASSERT would return early and leave the capture in place for later tests.
    const BPC_OutputFunction saved = BPC_DebugOutput;
    BPC_DebugOutput = CapturePrint;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        g_printed.clear();
        WB_Scene source = SampleScene();
        c.damage(source);
        auto* scene = new cZE_Scene();
        EXPECT_EQ(Load(*scene, WB_BuildScene(source)), BPC_ERR_FILE_LOAD);
        EXPECT_FALSE(scene->IsFileRead());
        EXPECT_NE(g_printed.find(std::string("refused: ") + c.field), std::string::npos) << g_printed;
        EXPECT_NE(g_printed.find("names a record that an earlier key already took"), std::string::npos) << g_printed;
        delete scene;  // each light and camera freed once (the sanitizer build checks)
    }
    BPC_DebugOutput = saved;
    BPC_Error().ResetForTests();

    // Two records with one key: the first in the file answers, the other is left to the scene to free.
    WB_Scene twins = SampleScene();
    // The file now has three light records, two of them with key 2. The lamp's one key takes the
    // earlier record, so there are two light instances and not three.
    twins.lights.push_back(twins.lights[1]);
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(twins)), BPC_ERR_OK);
    const auto& lights = scene.GetEnvironment().lights;
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1]->GetLight(), scene.GetLights()[1]);
}

// Keys are matched through indexes: the comparisons made grow with the file, not with its square, whether the file
// holds few records and many keys or many of each.
TEST_F(SceneTest, KeysAreMatchedInLinearTime) {
    // n lights, cameras and meshes, each named once: the lights and cameras by the root, the meshes by a child.
    const auto build = [](uint32_t n) {
        WB_Scene scene;
        WB_SceneNode root = Node("root", ROOT, 0);
        WB_SceneNode child = Node("child", BODY, ROOT);
        for (uint32_t key = 1; key <= n; ++key) {
            WB_SceneLight light;
            light.key = key;
            light.type = 1;
            scene.lights.push_back(light);
            WB_SceneCamera camera;
            camera.key = key;
            scene.cameras.push_back(camera);
            WB_SceneMesh mesh;
            mesh.key = key;
            if (key == 1) mesh.parts.push_back(WB_MeshGrid(1, 1, 1));  // the render list needs one part
            scene.meshes.push_back(mesh);
            root.lights.push_back(key);
            root.cameras.push_back(key);
            child.meshes.push_back({key, {}});
        }
        scene.nodes = {root, child};
        return WB_BuildScene(scene);
    };
    uint64_t comparisons[2] = {};
    for (int i = 0; i < 2; ++i) {
        BPC_Error().ResetForTests();
        // 400 and then 800 of each kind, large enough for a quadratic search to stand out from the
        // fixed costs.
        const uint32_t n = 400u << i;
        cZE_Scene scene;
        ASSERT_EQ(Load(scene, build(n)), BPC_ERR_OK);
        ASSERT_EQ(scene.GetEnvironment().lights.size(), n);
        ASSERT_EQ(scene.GetCameraInstances().size(), n);
        ASSERT_EQ(scene.FindNode("child")->GetInstances().size(), n);
        comparisons[i] = scene.GetKeyComparisons();
        // Three kinds of n keys, so at least 1200 and then 2400. A count near zero would mean that
        // the counter is not wired up and the ratio below proves nothing.
        EXPECT_GE(comparisons[i], 3u * n) << "every key is compared at least once";
    }
    // A search through the lists makes four times the comparisons for twice the keys.
    EXPECT_LE(comparisons[1], comparisons[0] * 5 / 2) << comparisons[0] << " then " << comparisons[1];
}

// Keys a file spaces by the index's bucket count (all in one chain under the identity hash) spread out: the
// longest chain stays short at n and at 2n keys.
TEST(SceneKeyHash, KeysSpacedByTheBucketCountDoNotShareAChain) {
    for (const size_t n : {2000u, 4000u}) {
        uint64_t comparisons = 0;
        // The equality object holds a pointer to the counter, so copies made inside the container
        // still count into the same variable.
        cZE_SceneKeyIndex index(0, cZE_SceneKeyHash(), cZE_SceneKeyEqual{&comparisons});
        // Room is made first because the keys are worked out from the bucket count. A rehash while
        // inserting would change that count, and the keys would no longer be its multiples; the
        // check after the loop makes sure of it.
        index.reserve(n);
        const size_t buckets = index.bucket_count();
        // Each key is a multiple of the bucket count. A hash that returned the key unchanged would
        // leave remainder 0 for them all and put them in one bucket.
        for (size_t k = 1; k <= n; ++k) index.emplace(static_cast<uint32_t>(k * buckets), k);
        ASSERT_EQ(index.bucket_count(), buckets);
        size_t longest = 0;
        for (size_t b = 0; b < buckets; ++b) longest = std::max(longest, index.bucket_size(b));
        EXPECT_LE(longest, 12u) << n << " keys in " << buckets << " buckets";
        // Inserting also compares keys, so the count starts again to measure the lookups alone.
        comparisons = 0;
        for (size_t k = 1; k <= n; ++k) EXPECT_EQ(index.count(static_cast<uint32_t>(k * buckets)), 1u);
        // A key that is found costs at least one comparison. The bound allows four per lookup on
        // average, where a single shared chain would need about n / 2.
        EXPECT_LE(comparisons, 4 * n) << n;
    }
}

TEST_F(SceneTest, SetActiveCameraPicksByIDAndFallsBackToTheDefault) {
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_OK);
    cZE_Camera* file_camera = scene.GetCameraInstances()[0]->GetCamera();
    cZE_Camera* fallback = scene.GetDefaultCamera()->GetCamera();

    // No camera has this ID. The call returns false but still changes the state: the file's camera
    // is switched off and the default one becomes active.
    EXPECT_FALSE(scene.SetActiveCamera(cID(cZE_Camera::TYPE_INDEX, 99)));
    EXPECT_TRUE(fallback->IsActive());
    EXPECT_FALSE(file_camera->IsActive());
    EXPECT_EQ(scene.GetActiveCamera(), scene.GetDefaultCamera());

    EXPECT_TRUE(scene.SetActiveCamera(file_camera->GetID()));
    // The scene's choice and the cameras' own active flags have to move together, so both are
    // checked after each change.
    EXPECT_FALSE(fallback->IsActive());
    EXPECT_EQ(scene.GetActiveCamera(), scene.GetCameraInstances()[0]);
}

TEST_F(SceneTest, AnInstanceCopiesNodesAndSharesMeshesThatOutliveIt) {
    cZE_Scene source;
    ASSERT_EQ(Load(source, WB_BuildScene(SampleScene())), BPC_ERR_OK);
    source.SetName("scenes/car.zeio");
    std::vector<cID> source_ids;
    source.GetNodeIDs(source_ids);

    auto* copy = new cZE_Scene();
    ASSERT_EQ(copy->CreateDefaultCamera(), BPC_ERR_OK);
    ASSERT_EQ(copy->CopyFrom(&source), BPC_ERR_OK);
    EXPECT_STREQ(copy->GetName().c_str(), "scenes/car.zeio-INSTANCE");
    std::vector<cID> copy_ids;
    copy->GetNodeIDs(copy_ids);
    // The copy's nodes have the same IDs as the source's, so an ID taken from one scene also finds
    // the matching node in the other.
    EXPECT_EQ(copy_ids, source_ids);
    cZE_Node* wheel = copy->FindNode("wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(wheel, source.FindNode("wheel"));
    EXPECT_EQ(wheel->GetParent(), copy->FindNode("body"));
    // The mesh pointer is the source's own. The source therefore has to outlive the copy for as
    // long as the copy is drawn.
    EXPECT_EQ(MeshInstance(wheel)->GetMesh(), source.GetMeshes()[1]);
    EXPECT_EQ(MeshInstance(wheel)->GetMaterials(), (std::vector<cZE_Material*>{FakeMaterial(1)}));
    ASSERT_EQ(copy->GetCameraInstances().size(), 1u);
    // Cameras are copied rather than shared, unlike meshes, so moving one in the copy leaves the
    // source's where it was.
    EXPECT_NE(copy->GetCameraInstances()[0]->GetCamera(), source.GetCameraInstances()[0]->GetCamera());
    EXPECT_EQ(copy->GetEnvironment().lights.size(), 2u);
    EXPECT_EQ(copy->GetEnvironment().ambient[1], 10);
    EXPECT_EQ(copy->GetRenderList().GetOpaqueCapacity(), 3);

    // Drops the calls made so far, so what is recorded next comes from the delete.
    gl.Take();
    delete copy;
    for (const GLCall& call : gl.Take()) EXPECT_NE(call.name, "glDeleteBuffersARB") << "the source's meshes stay";
    EXPECT_NE(source.GetMeshes()[1]->GetSubMeshes()[0]->GetVertexes().GetVertexBuffer(), 0u);
    EXPECT_EQ(copy == nullptr, false);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // Comes after the check of the current error, as a refusal sets one.
    EXPECT_EQ(source.CopyFrom(nullptr), BPC_ERR_BAD_PARAMS);
}

TEST_F(SceneTest, DeletingANodeTakesItsSubtreeOutOfTheTables) {
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_OK);
    // The IDs are copied out first, since the node pointers are no good once the delete has run.
    const cID body = scene.FindNode("body")->GetID();
    const cID wheel = scene.FindNode("wheel")->GetID();
    EXPECT_TRUE(scene.DeleteNode(body));
    EXPECT_FALSE(scene.IsNodeID(body));
    EXPECT_FALSE(scene.IsNodeID(wheel));
    EXPECT_EQ(scene.FindNode("wheel"), nullptr);
    EXPECT_EQ(scene.GetRoot()->GetFirstChild(), scene.FindNode("lamp"));
    // Four nodes less the body and the wheel below it.
    EXPECT_EQ(scene.GetNodeCount(), 2);
    EXPECT_FALSE(scene.DeleteNode(body));
    // An ID whose type part is not that of a node is turned down, even if its index part is in
    // use.
    EXPECT_FALSE(scene.DeleteNode(cID(0x1234, 1)));
    // The freed index is given to the next node.
    cZE_Node* fresh = scene.CreateNode();
    ASSERT_NE(fresh, nullptr);
    // The low 16 bits of an ID are its index. An index can come back with a different node behind
    // it, so an index kept after a delete may name the wrong one.
    EXPECT_EQ(fresh->GetIndex(), body.GetValue() & 0xFFFF);
}

TEST_F(SceneTest, AnimationTimeGoesBackToZeroPastTheLength) {
    struct Length2 : cZE_SceneAnimation {
        double GetLength() const override { return 2.0; }
    } animation;
    // Static, so that the time source can read it through a lambda without a capture.
    static double clock = 0.0;
    ZE_SetTimeSource([] { return clock; });
    cZE_Scene scene;
    scene.SetAnimation(&animation);
    // Sets where the next elapsed time is measured from. The first update then adds 1.5 - 0 = 1.5.
    scene.SetLastClock(0.0);
    clock = 1.5;
    scene.UpdateAnimation();
    EXPECT_DOUBLE_EQ(scene.GetAnimationTime(), 1.5);
    // 1.5 + (2.5 - 1.5) = 2.5 is past the length of 2. The time starts again at 0, and the 0.5
    // left over is not carried on.
    clock = 2.5;
    scene.UpdateAnimation();
    EXPECT_DOUBLE_EQ(scene.GetAnimationTime(), 0.0);
    scene.SetAnimation(nullptr);
    // Set to something other than 0 first, so the check shows that an update without an animation
    // resets the time.
    scene.SetAnimationTime(1.0);
    scene.UpdateAnimation();
    EXPECT_DOUBLE_EQ(scene.GetAnimationTime(), 0.0);
}

TEST_F(SceneTest, AChildThatDoesNotInheritKeepsItsOwnOrientation) {
    cZE_Scene scene;
    ASSERT_EQ(scene.CreateDefaultCamera(), BPC_ERR_OK);
    cZE_Node parent, child;
    // 90 degrees about Y (row vectors: x goes to -z), then moved by (10, 0, 0).
    Zmat4f& p = parent.GetLocalMatrix();
    p.m[0] = 0, p.m[2] = -1, p.m[8] = 1, p.m[10] = 0, p.m[12] = 10;
    child.GetLocalMatrix().m[12] = 1;
    child.SetFlag(cZE_Node::FLAG_INHERIT, false);
    cZE_Node::AddChild(&child, &parent);
    // The parent goes first, because the child's world matrix is worked out from the parent's.
    ASSERT_TRUE(parent.UpdateTransform(0, false));
    ASSERT_TRUE(child.UpdateTransform(0, false));
    // The child's position still follows the parent: (1, 0, 0) turns to (0, 0, -1) and moves to
    // (10, 0, -1). Its axes stay as they were, so m[0] is 1, where inheriting the turn would give
    // 0.
    const Zmat4f& w = child.GetWorldMatrix();
    EXPECT_FLOAT_EQ(w.m[0], 1);
    EXPECT_FLOAT_EQ(w.m[2], 0);
    EXPECT_FLOAT_EQ(w.m[12], 10);
    EXPECT_FLOAT_EQ(w.m[14], -1);
    EXPECT_FLOAT_EQ(child.GetInverseWorld().m[12], -10);
    EXPECT_FALSE(child.UpdateTransform(0, false)) << "clean nodes are not recomputed";
    // Both nodes are on the stack, so the link is undone before either destructor runs.
    parent.RemoveChild(&child);
}

TEST_F(SceneTest, ColourKeyPacksTheColourWithItsFlagAndFade) {
    cZE_Node node;
    node.SetColour(1, 0, 0, 1);
    node.SetFlag(cZE_Node::FLAG_COLOUR_KEY, true);
    // The flag adds 13771 and the full fade 171717. The sum passes 32 bits and wraps, here and in
    // the expected value alike, so the key is a number to compare and not a colour to read back.
    EXPECT_EQ(node.GetColourKey(), 0xFFFF0000u + 13771u + 171717u);
    node.SetFlag(cZE_Node::FLAG_COLOUR_KEY, false);
    node.SetFade(0.5f);
    // The fade term is scaled and cut to a whole number: 171717 * 0.5 = 85858.5 gives 85858. With
    // the flag off, the 13771 is gone.
    EXPECT_EQ(node.GetColourKey(), 0xFFFF0000u + 85858u);
    // A script may set anything: a number no integer holds packs as 0, the way black does.
    node.SetColour(std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, 1);
    node.SetFade(std::numeric_limits<float>::infinity());
    // Alpha is the one component left. 1e30 packs as 0 and not as 255, so values out of range are
    // not clamped, and the infinite fade adds nothing.
    EXPECT_EQ(node.GetColourKey(), 0xFF000000u);
}

TEST_F(SceneTest, RenderListRoomAndOverflow) {
    cZE_ZMatSort list;
    // Zero room is an error, not an empty list. 5001 is refused too, while 5000 is accepted
    // further down, which fixes the upper limit.
    EXPECT_EQ(list.Reserve(0, 10), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    EXPECT_EQ(list.Reserve(10, 5001), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    EXPECT_EQ(list.GetOpaqueCapacity(), 0);
    ASSERT_EQ(list.Reserve(5000, 5000), BPC_ERR_OK);
    ASSERT_EQ(list.Reserve(2, 2), BPC_ERR_OK);
    cZE_Node node;
    // A list reserved for two takes three entries, and the fourth Add() returns null and leaves
    // the count alone. Callers have to check the result before writing to the entry.
    for (int i = 0; i < 3; ++i) EXPECT_NE(list.Add(FakeMaterial(0), nullptr, &node, 1.0f), nullptr);
    EXPECT_EQ(list.Add(FakeMaterial(0), nullptr, &node, 1.0f), nullptr);
    EXPECT_EQ(list.GetOpaqueCount(), 3);
    list.Clear();
    EXPECT_EQ(list.GetOpaqueCount(), 0);
    // NaN compares false with everything, so as a sort key it would break the ordering that
    // sorting relies on. It is stored as 0 instead. This also shows that the room is still there
    // after Clear().
    EXPECT_EQ(list.Add(FakeMaterial(0), nullptr, &node, std::nanf(""))->key, 0.0f);
}

TEST_F(SceneTest, PassFourSubmitsEachSubMeshThatHasAMaterial) {
    cZE_Scene scene;
    ASSERT_EQ(Load(scene, WB_BuildScene(SampleScene())), BPC_ERR_OK);
    scene.GetRenderList().Clear();
    // Works out the matrices that the check of the wheel's world-view-projection further down
    // depends on.
    scene.UpdateAnimation();
    cZE_Node* body = scene.FindNode("body");
    // Passes 1 and 2 succeed without adding to the list, as the count after them shows.
    for (int pass : {1, 2}) EXPECT_EQ(body->GetInstances()[0]->Render(pass, &scene), BPC_ERR_OK);
    EXPECT_EQ(scene.GetRenderList().GetOpaqueCount(), 0);
    scene.SubmitNodes(scene.GetRoot());
    // body's box has two parts but one material; the wheel's grid has one.
    ASSERT_EQ(scene.GetRenderList().GetOpaqueCount(), 2);
    EXPECT_EQ(scene.GetRenderList().GetOpaque()[0].node, body);
    EXPECT_EQ(scene.GetRenderList().GetOpaque()[1].material, FakeMaterial(1));
    // The wheel's own y of 4 comes through unchanged, since neither the body nor the root moves
    // it.
    EXPECT_FLOAT_EQ(scene.FindNode("wheel")->GetWorldViewProjection().m[13], 4.0f);
    // A hidden parent hides its children.
    scene.GetRenderList().Clear();
    body->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    scene.SubmitNodes(scene.GetRoot());
    EXPECT_EQ(scene.GetRenderList().GetOpaqueCount(), 0);
    EXPECT_EQ(cZE_Mesh().Render(body, 4, nullptr, {}), BPC_ERR_BAD_PARAMS);
}

TEST_F(SceneTest, LoadFromAFileAndMissingFiles) {
    TestFolder folder;
    ASSERT_TRUE(WB_WriteScene(folder.Path("car.zeio").c_str(), SampleScene()));
    cZE_Scene scene;
    ASSERT_EQ(scene.CreateDefaultCamera(), BPC_ERR_OK);
    ASSERT_EQ(scene.LoadZEIO(folder.Path("car.zeio").c_str()), BPC_ERR_OK);
    EXPECT_NE(scene.FindNode("wheel"), nullptr);
    cZE_Scene missing;
    // A path that cannot be opened and an empty path give different errors. The error state is
    // reset in between, so the second is not hidden by the first.
    EXPECT_EQ(missing.LoadZEIO(folder.Path("none.zeio").c_str()), BPC_ERR_FILE_NOT_OPEN);
    BPC_Error().ResetForTests();
    EXPECT_EQ(missing.LoadZEIO(""), BPC_ERR_BAD_PARAMS);
}

// Seeded damage to a written scene: every load refuses or gives a scene that updates, submits and deletes safely.
TEST_F(SceneTest, SeededMutationsNeverCrashOrReadOutsideTheFile) {
    const std::vector<uint8_t> good = WB_BuildScene(SampleScene());
    // A fixed seed, and the standard defines this generator's sequence, so a failing round can be
    // run again.
    std::mt19937 random(20261213u);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = good;
        switch (round % 3) {
            // The remainder is at most size - 1, so the file is always cut by at least one byte
            // and may come out empty.
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                // One to four flips, each in a random byte. Small damage like this often leaves
                // the structure readable, which gets rounds past the early checks.
                for (unsigned flips = 1 + random() % 4; flips > 0; --flips) {
                    const size_t at = random() % bytes.size();
                    bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1 << (random() % 8)));
                }
                break;
            default: {
                // Either one of the 64 highest values, which overflow when added to or multiplied,
                // or one from 0x100 to 0x1000FF, which looks plausible but may be more than the
                // file holds.
                const uint32_t big = random() % 2 ? 0xFFFFFFFFu - random() % 64 : 0x100u + random() % 0x100000u;
                // Rounded to a multiple of four that is at most size - 4, so the four bytes
                // written stay inside the vector.
                const size_t at = (random() % (bytes.size() / 4)) * 4;
                BPC_PutU32(bytes.data() + at, big);
                break;
            }
        }
        BPC_Error().ResetForTests();
        // Exactly the bytes: a read past them is caught by the sanitizer build.
        std::vector<uint8_t> exact(bytes);
        // Cutting a vector keeps its old capacity, and a read past the end would land in memory it
        // still owns. The fresh copy has no such slack.
        exact.shrink_to_fit();
        auto* scene = new cZE_Scene();
        Load(*scene, exact);
        // The result of Load() is not used. Whether the file counts as read decides if the scene
        // is put through an update, a submit and a copy.
        if (scene->IsFileRead()) {
            ++loaded;
            scene->UpdateAnimation();
            scene->GetRenderList().Clear();
            scene->SubmitNodes(scene->GetRoot());
            auto* copy = new cZE_Scene();
            copy->CreateDefaultCamera();
            copy->CopyFrom(scene);
            // The copy goes before the scene it came from, because it uses that scene's meshes.
            delete copy;
        } else {
            ++refused;
        }
        delete scene;
        // Drops the round's recorded calls, so the record does not grow through 1500 rounds.
        gl.Take();
    }
    // Both outcomes have to occur often enough. Without these floors the test would still pass if
    // the loader refused everything or accepted everything.
    EXPECT_GT(refused, 100);
    EXPECT_GT(loaded, 10);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

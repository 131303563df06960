/** @file cZE_RenderList_test.cpp Render lists: opaque and blended entries, depth order, two-pass drawing and material binds. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "ShaderPaths.h"
#include "TestFolder.h"
#include "WB_MaterialWriter.h"
#include "WB_SceneWriter.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Interface.h"
#include "cZE_Material.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_RenderListRenderer.h"
#include "cZE_Scene.h"
#include "cZE_SubMesh.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The resource id has type 8 in the high half and the index in the low half, and that index is
// what the sort orders by. Flags are set outright, so a material made here is blended because of
// its flag and not because of its alpha.
std::unique_ptr<cZE_Material> MakeMaterial(uint32_t index, int32_t flags, int32_t technique = 2) {
    auto m = std::make_unique<cZE_Material>();
    m->SetResourceID((8u << 16) | index);
    m->SetFlags(flags);
    m->SetTechnique(technique);
    return m;
}

// A plain-colour material read from its record: diffuse (200, 100, 50) with `alpha`, ambient (40, 80, 120).
std::unique_ptr<cZE_Material> ColouredMaterial(uint8_t alpha) {
    WB_Material in;
    in.id = (0x4D41u << 16) | 1u;
    // Records store alpha first, unlike SetColour and Rgba, which take it last.
    const uint8_t diffuse[4] = {alpha, 200, 100, 50}, ambient[4] = {255, 40, 80, 120};
    std::copy(diffuse, diffuse + 4, in.colour_a);
    std::copy(ambient, ambient + 4, in.colour_d);
    const std::vector<uint8_t> record = WB_BuildMaterialRecord(in);
    auto m = std::make_unique<cZE_Material>();
    // Reading the record derives the blended flag from the alpha, so 128 gives a blended material
    // and 255 an opaque one without any call to SetFlags.
    m->ReadRecord(record.data(), record.size());
    m->SetResourceID((8u << 16) | 1u);
    m->SetTechnique(2);
    return m;
}

// A node of the scene at distance `z` in front of the default camera (which sits at the origin until set up).
cZE_Node* NodeAt(cZE_Scene& scene, float z) {
    // The scene makes the node and the test only borrows the pointer. Element 14 is the z part of
    // the matrix's translation, and x and y are left alone, so z is also the distance from the
    // origin.
    cZE_Node* node = scene.CreateNode();
    node->GetWorldViewProjection().m[14] = z;
    return node;
}

uint32_t IndexOf(const cZE_ZMatEntry& e) { return e.material->GetIndex(); }

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // Sort keys are distances to the active camera, so the scene needs one before SortByDepth.
        ASSERT_EQ(scene.CreateDefaultCamera(), BPC_ERR_OK);
    }
    cZE_Scene scene;
    // Only its address and its bias matter here, as these tests never draw; it has no geometry.
    cZE_SubMesh part;
};

TEST_F(RenderListTest, BlendedMaterialsGoToTheSecondListAndBadBiasesBecomeZero) {
    auto opaque = MakeMaterial(1, 0), blended = MakeMaterial(2, cZE_Material::FLAG_BLENDED | cZE_Material::FLAG_TWO_SIDED);
    cZE_ZMatSort& list = scene.GetRenderList();
    // A reserve of 2 still takes three entries, and the fourth Add returns null. Callers must
    // expect null from a full list.
    ASSERT_EQ(list.Reserve(2, 2), BPC_ERR_OK);
    cZE_Node* node = NodeAt(scene, 1);
    // Not-a-number compares false with everything, and an infinite bias would swamp any distance,
    // so neither may reach the sort as a key.
    const float biases[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 2.5f};
    for (float bias : biases) ASSERT_NE(list.Add(opaque.get(), &part, node, bias), nullptr);
    EXPECT_EQ(list.Add(opaque.get(), &part, node, 0), nullptr) << "the fourth opaque entry is dropped";
    // The two lists fill up separately: a full opaque list does not keep a blended entry out.
    ASSERT_NE(list.Add(blended.get(), &part, node, 0), nullptr);
    EXPECT_EQ(list.GetOpaqueCount(), 3);
    EXPECT_EQ(list.GetBlendedCount(), 1);
    // Until SortByDepth runs, the key holds just the bias; the sort then works the distance into
    // it.
    EXPECT_EQ(list.GetOpaque()[0].key, 0.0f);
    EXPECT_EQ(list.GetOpaque()[1].key, 0.0f);
    EXPECT_EQ(list.GetOpaque()[2].key, 2.5f);
}

TEST_F(RenderListTest, OpaqueEntriesGroupByMaterialNearestFirstAndBlendedByIndexAlone) {
    std::vector<std::unique_ptr<cZE_Material>> materials;
    // Positions 0 to 2 hold the opaque materials and 3 to 5 the blended ones, both in the index
    // order 3, 7, 5. The first number in each row of adds is such a position, not a material
    // index.
    for (uint32_t index : {3u, 7u, 5u}) materials.push_back(MakeMaterial(index, 0));
    for (uint32_t index : {3u, 7u, 5u}) materials.push_back(MakeMaterial(index, cZE_Material::FLAG_BLENDED));
    cZE_ZMatSort& list = scene.GetRenderList();
    ASSERT_EQ(list.Reserve(10, 10), BPC_ERR_OK);
    // Material 3 far and near, 7 in the middle, 5 farthest; blended ones in the order 3, 7, 5.
    const struct {
        int material;
        float z;
    } adds[] = {{0, 9}, {1, 4}, {2, 12}, {0, 2}, {3, 1}, {4, 8}, {5, 3}};
    for (const auto& a : adds) list.Add(materials[static_cast<size_t>(a.material)].get(), &part, NodeAt(scene, a.z), 0);
    list.SortByDepth();

    std::vector<std::pair<uint32_t, float>> opaque;
    for (int32_t i = 0; i < list.GetOpaqueCount(); ++i)
        opaque.emplace_back(IndexOf(list.GetOpaque()[i]), list.GetOpaque()[i].key);
    // Higher material indices come first whatever their depth: 5 at distance 12 stands before 3 at
    // distance 2. Depth decides only within one material, so the two entries of material 3 come
    // out as 2 and then 9.
    EXPECT_EQ(opaque, (std::vector<std::pair<uint32_t, float>>{{7, 4.0f}, {5, 12.0f}, {3, 2.0f}, {3, 9.0f}}));
    std::vector<uint32_t> blended;
    for (int32_t i = 0; i < list.GetBlendedCount(); ++i) blended.push_back(IndexOf(list.GetBlended()[i]));
    // Added in the order 3, 7, 5, the blended entries come out by falling index.
    EXPECT_EQ(blended, (std::vector<uint32_t>{7, 5, 3}));
}

TEST_F(RenderListTest, KeysAreTheDistanceToTheActiveCameraLessTheSubMeshBias) {
    auto material = MakeMaterial(1, 0);
    cZE_ZMatSort& list = scene.GetRenderList();
    ASSERT_EQ(list.Reserve(4, 0), BPC_ERR_OK);
    // With the camera at (3, 4, 0), the origin is sqrt(9 + 16) = 5 away. A camera left at the
    // origin could not show whether its position is used at all.
    Zmat4f placement;
    placement.m[12] = 3, placement.m[13] = 4, placement.m[14] = 0;
    scene.GetDefaultCamera()->GetCamera()->SetPlacement(placement);
    cZE_Node* at_camera = scene.CreateNode();
    at_camera->GetWorldViewProjection().m[12] = 3, at_camera->GetWorldViewProjection().m[13] = 4;
    list.Add(material.get(), &part, NodeAt(scene, 0), 0);  // (0, 0, 0): 5 from the camera
    // Added second but nearer, so the sort has to move it to the front. Its distance of 0 is
    // turned into 1.
    list.Add(material.get(), &part, at_camera, 0);          // the camera's own place counts as 1
    list.SortByDepth();
    EXPECT_EQ(list.GetOpaque()[0].key, 1.0f);
    EXPECT_EQ(list.GetOpaque()[1].key, 5.0f);
}

// Equal depths, not-a-number depths (a degenerate camera) and many materials: the sort keeps every entry
// and never puts a nearer entry of a higher material behind a farther one of a lower material.
TEST_F(RenderListTest, SortKeepsEveryEntryWhateverTheDepths) {
    std::vector<std::unique_ptr<cZE_Material>> materials;
    for (uint32_t index = 1; index <= 6; ++index) materials.push_back(MakeMaterial(index, 0));
    cZE_ZMatSort& list = scene.GetRenderList();
    // All 400 entries must fit, since Add drops what does not and the count check below would then
    // fail.
    ASSERT_EQ(list.Reserve(cZE_ZMatSort::MAX_ENTRIES, 0), BPC_ERR_OK);
    std::mt19937 random(80);
    // The value 1 is listed twice, so about a third of the entries share one depth and ties are
    // frequent.
    const float depths[] = {1.0f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 7.0f, 1e30f};
    std::vector<std::pair<const cZE_Node*, const cZE_Material*>> added;
    for (int i = 0; i < 400; ++i) {
        cZE_Material* m = materials[random() % materials.size()].get();
        cZE_Node* node = NodeAt(scene, depths[random() % 6]);
        list.Add(m, &part, node, 0);
        // Each entry has a node of its own, so the pair of node and material identifies it even
        // when depths and materials repeat.
        added.emplace_back(node, m);
    }
    list.SortByDepth();
    ASSERT_EQ(list.GetOpaqueCount(), 400);
    std::vector<std::pair<const cZE_Node*, const cZE_Material*>> sorted;
    for (int32_t i = 0; i < 400; ++i) sorted.emplace_back(list.GetOpaque()[i].node, list.GetOpaque()[i].material);
    // Both lists are ordered by address only to compare them as sets; a lost, doubled or mixed-up
    // entry makes them differ.
    std::sort(added.begin(), added.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, added);
    for (int32_t i = 1; i < 400; ++i) {
        const cZE_ZMatEntry &x = list.GetOpaque()[i - 1], &y = list.GetOpaque()[i];
        // Looks at neighbours only: material 2 at 7 followed by material 5 at 2 would fail.
        // Comparisons with a not-a-number key are false, so such entries never trip this check.
        EXPECT_FALSE(y.key < x.key && IndexOf(y) > IndexOf(x)) << "entry " << i;
    }
}

// Drawing on the recording GL with the shipped programs compiled by the stand-in runtime.
class RenderListDrawTest : public ::testing::Test {
protected:
    // The order matters: GL has to be initialised and the shader folder filled before the shader
    // manager starts, and the scene is loaded once these are ready.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        ASSERT_EQ(shaders.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
        ASSERT_EQ(scene.CreateDefaultCamera(), BPC_ERR_OK);
        WB_Scene file;
        WB_SceneMesh box;
        // The node below refers to the mesh by this key, 10, so the two have to stay equal.
        box.key = 10;
        box.parts.push_back(WB_MeshBox(1, 1, 1));
        file.meshes = {box};
        WB_SceneNode root, node;
        root.name = "root", root.key = WB_SceneNodeKey(1);
        node.name = "box", node.key = WB_SceneNodeKey(2), node.parent = root.key;
        node.meshes = {{10, {101}}};
        file.nodes = {root, node};
        const std::vector<uint8_t> bytes = WB_BuildScene(file);
        scene.LoadZEIOBytes(bytes.data(), bytes.size());
        ASSERT_FALSE(BPC_ISFATAL()) << BPC_Error().GetCurrent() << " " << BPC_Error().GetFile().c_str() << ":" << BPC_Error().GetLine();
        // Guards the [0] on the next line, which would be undefined on an empty list.
        ASSERT_FALSE(scene.GetMeshes().empty());
        // Borrowed from the scene and valid as long as it lives. The tests pair this one box with
        // materials of their own.
        part = scene.GetMeshes()[0]->GetSubMeshes()[0];
        ASSERT_EQ(scene.GetRenderList().Reserve(10, 10), BPC_ERR_OK);
    }
    void TearDown() override {
        // ZE_GL() and the error state are shared by all tests, while the recorder dies with this
        // fixture, so neither may keep anything from it.
        ZE_GL().ResetCache();
        BPC_Error().ResetForTests();
    }
    // Draws may go through the core call or its EXT twin, so both names count.
    int Draws() const {
        return static_cast<int>(std::count_if(gl.calls.begin(), gl.calls.end(),
                                              [](const GLCall& c) { return c.name == "glDrawRangeElements" || c.name == "glDrawRangeElementsEXT"; }));
    }
    std::vector<double> CullFaces() const {
        std::vector<double> modes;
        for (const GLCall& c : gl.calls)
            if (c.name == "glCullFace") modes.push_back(c.args[0]);
        return modes;
    }

    // Members are destroyed in reverse order, so the scene and the shader manager go while the
    // runtime, the folder and the recorder still exist. Declaring gl further down would let them
    // outlive it.
    RecordingGL gl;
    TestFolder folder;
    FakeShaderBackend runtime;
    cZESH_Manager shaders;
    cZE_Scene scene;
    cZE_SubMesh* part = nullptr;
};

TEST_F(RenderListDrawTest, MaterialsAreBoundAgainOnlyWhenTheMaterialOrTheNodeColourChanges) {
    auto red = MakeMaterial(1, 0), blue = MakeMaterial(2, 0);
    // Nodes of one material share a bind as long as their colour stays equal. A changed red
    // component costs a second bind although the material is the same.
    const struct Case {
        const char* what;
        std::vector<cZE_Material*> materials;
        std::vector<float> node_red;  // each node's red component
        int binds;
    } cases[] = {
        {"one material, equal colours", {red.get(), red.get(), red.get()}, {1, 1, 1}, 1},
        {"one material, a colour changes", {red.get(), red.get()}, {1, 0.5f}, 2},
        {"two materials", {red.get(), blue.get()}, {1, 1}, 2},
    };
    for (const Case& c : cases) {
        cZE_ZMatSort& list = scene.GetRenderList();
        // The list keeps its entries after Draw, so each case has to empty it before adding its
        // own.
        list.Clear();
        for (size_t i = 0; i < c.materials.size(); ++i) {
            cZE_Node* node = scene.CreateNode();
            node->SetColour(c.node_red[i], 1, 1, 1);
            list.Add(c.materials[i], part, node, 0);
        }
        gl.calls.clear();
        ASSERT_EQ(list.Draw(), BPC_ERR_OK) << c.what;
        // The count belongs to the latest Draw, so it can be compared case by case without a
        // reset.
        EXPECT_EQ(list.GetMaterialSwitches(), c.binds) << c.what;
        EXPECT_EQ(Draws(), static_cast<int>(c.materials.size())) << c.what << ": one pass each, front faces only";
    }
}

// Every colour the lit programs were sent under `name`, in order (a value is sent again only when it changes).
std::vector<std::vector<double>> Sent(const FakeShaderBackend& runtime, const char* name) {
    std::vector<std::vector<double>> sent;
    // Uploads are matched by name alone, whichever program they went to, so callers clear
    // runtime.uploads first to leave out older ones.
    for (const FakeShaderBackend::Upload& u : runtime.uploads)
        if (u.name == name) sent.push_back(u.values);
    return sent;
}

// Turns byte values into the 0 to 1 range the programs receive, so 64 becomes about 0.251.
// Fractions such as 53.5 are allowed and are not rounded.
std::vector<double> Rgba(double r, double g, double b, double a) { return {r / 255, g / 255, b / 255, a / 255}; }

TEST_F(RenderListDrawTest, EachNodeOfOneMaterialIsDrawnWithItsOwnColourTimesTheMaterials) {
    auto material = ColouredMaterial(255);
    cZE_ZMatSort& list = scene.GetRenderList();
    // One material, nearest first: white, red, a light blue, white again.
    const float colours[][4] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 1, 1}, {1, 1, 1, 1}};
    float z = 1;
    for (const auto& c : colours) {
        // Distances run 1, 2, 3, 4 and the material is the same throughout, so the sort keeps the
        // order of the table and the uploads can be compared by position.
        cZE_Node* node = NodeAt(scene, z++);
        node->SetColour(c[0], c[1], c[2], c[3]);
        list.Add(material.get(), part, node, 0);
    }
    list.SortByDepth();
    runtime.uploads.clear();
    ASSERT_EQ(list.Draw(), BPC_ERR_OK);
    EXPECT_EQ(Draws(), 4);
    // Neighbouring colours all differ, so each node needs its own bind, and the last white one
    // must be sent again after the light blue.
    EXPECT_EQ(list.GetMaterialSwitches(), 4);
    // Each component is multiplied by the node's. For the light blue (0.5, 0.5, 1), diffuse (200,
    // 100, 50) becomes (100, 50, 50), and ambient (40, 80, 120) becomes (20, 40, 120).
    const std::vector<std::vector<double>> diffuse = {Rgba(200, 100, 50, 255), Rgba(200, 0, 0, 255),
                                                      Rgba(100, 50, 50, 255), Rgba(200, 100, 50, 255)};
    const std::vector<std::vector<double>> ambient = {Rgba(40, 80, 120, 255), Rgba(40, 0, 0, 255),
                                                      Rgba(20, 40, 120, 255), Rgba(40, 80, 120, 255)};
    const auto near = [](const std::vector<std::vector<double>>& actual, const std::vector<std::vector<double>>& want) {
        // The lengths must agree too, so a missing or an additional upload fails as well as a
        // wrong colour.
        if (actual.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            for (size_t c = 0; c < 4; ++c)
                if (actual[i].size() != 4 || std::fabs(actual[i][c] - want[i][c]) > 1e-6) return false;
        return true;
    };
    EXPECT_TRUE(near(Sent(runtime, "ZESH_Material_Kd"), diffuse)) << "white leaves the material's diffuse colour";
    EXPECT_TRUE(near(Sent(runtime, "ZESH_Material_Ka"), ambient)) << "the tint holds in shade, alpha stays";
    EXPECT_TRUE(near({runtime.Last("main", "ZESH_Material_Ks")}, {Rgba(255, 255, 255, 255)})) << "specular untinted";
}

TEST_F(RenderListDrawTest, ANodesAlphaScalesTheOpacityAndColoursOutsideZeroToOneAreClamped) {
    // On a blended material the alphas multiply: 128 times 0.5 is 64. An opaque one ignores the
    // node's alpha and stays at 255. Components are first brought into 0 to 1, so 2 acts as 1,
    // while -1 and not-a-number act as 0.
    const struct Case {
        const char* what;
        uint8_t material_alpha;
        float colour[4];
        std::vector<double> diffuse;
    } cases[] = {
        {"half alpha on a blended material", 128, {1, 1, 1, 0.5f}, Rgba(200, 100, 50, 64)},
        {"half alpha on an opaque material stays opaque", 255, {1, 1, 1, 0.5f}, Rgba(200, 100, 50, 255)},
        {"above one, below zero, not a number", 255, {2, -1, std::numeric_limits<float>::quiet_NaN(), 1},
         Rgba(200, 0, 0, 255)},
        {"white", 128, {1, 1, 1, 1}, Rgba(200, 100, 50, 128)},
    };
    for (const Case& c : cases) {
        auto material = ColouredMaterial(c.material_alpha);
        cZE_ZMatSort& list = scene.GetRenderList();
        // The entries still point at the previous case's material, which its unique_ptr has
        // already destroyed, so they must go before the next Draw.
        list.Clear();
        cZE_Node* node = scene.CreateNode();
        node->SetColour(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        list.Add(material.get(), part, node, 0);
        ASSERT_EQ(list.Draw(), BPC_ERR_OK) << c.what;
        const std::vector<double> sent = runtime.Last("main", "ZESH_Material_Kd");
        ASSERT_EQ(sent.size(), 4u) << c.what;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(sent[i], c.diffuse[i], 1e-6) << c.what << " component " << i;
        // An opaque material stays in the opaque list even under a node with half alpha.
        EXPECT_EQ(list.GetBlendedCount(), c.material_alpha != 255 ? 1 : 0) << c.what << ": the material picks the list";
    }
}

TEST_F(RenderListDrawTest, TwoSidedMaterialsDrawBackFacesFirstAndBlendedEntriesLast) {
    auto plain = MakeMaterial(1, 0);
    auto glass = MakeMaterial(2, cZE_Material::FLAG_BLENDED | cZE_Material::FLAG_TWO_SIDED);
    cZE_ZMatSort& list = scene.GetRenderList();
    // The glass is added first on purpose: drawing it last must come from the split into two
    // lists, not from the order of adding.
    list.Add(glass.get(), part, scene.CreateNode(), 0);
    list.Add(plain.get(), part, scene.CreateNode(), 0);
    gl.calls.clear();
    ASSERT_EQ(list.Draw(), BPC_ERR_OK);
    // A two-sided entry takes two draws, back faces and then front faces, and a one-sided entry
    // takes one, so 1 + 2 = 3.
    EXPECT_EQ(Draws(), 3) << "the plain box once, the two-sided glass twice";
    // Back faces of the opaque list are culled by GL_FRONT first; then GL_BACK; the blended list repeats it.
    const std::vector<double> culls = CullFaces();
    ASSERT_FALSE(culls.empty());
    // GL_BACK at the end means that front faces were drawn last, on top of the back faces.
    EXPECT_EQ(culls.back(), GL_BACK);
    EXPECT_TRUE(std::find(culls.begin(), culls.end(), static_cast<double>(GL_FRONT)) != culls.end());
    // The last draw is the blended glass with blending on.
    EXPECT_TRUE(ZE_GL().IsEnabled(GL_BLEND));
}

TEST_F(RenderListDrawTest, ANodesMatricesReachTheProgramsThatDrawIt) {
    auto material = MakeMaterial(1, 0);
    cZE_Node* node = scene.CreateNode();
    Zmat4f& local = node->GetLocalMatrix();
    // A scale of 2 and a shift of (5, -3, 0) make the world matrix differ from its inverse, so
    // sending one in place of the other would be noticed.
    local.m[0] = local.m[5] = local.m[10] = 2, local.m[12] = 5, local.m[13] = -3;
    // Brings the world matrix and its inverse up to date from the local matrix; both are compared
    // below.
    node->UpdateTransform(0, true);
    // Written by hand after the update, so this exact value is what must arrive, and it differs
    // from the world matrix.
    node->GetWorldViewProjection().m[14] = 9;
    scene.GetRenderList().Add(material.get(), part, node, 0);
    ASSERT_EQ(scene.GetRenderList().Draw(), BPC_ERR_OK);
    // Widening a float to a double is exact, so the matrices can be compared without a tolerance.
    const auto matrix = [](const Zmat4f& m) { return std::vector<double>(m.m, m.m + 16); };
    EXPECT_EQ(runtime.Last("main", "ZESH_Matrix_Model"), matrix(node->GetWorldMatrix()));
    EXPECT_EQ(runtime.Last("main", "ZESH_Matrix_WorldViewProj"), matrix(node->GetWorldViewProjection()));
    EXPECT_EQ(runtime.Last("main", "ZESH_Matrix_InvModel"), matrix(node->GetInverseWorld()));
}

TEST_F(RenderListDrawTest, BackFacesAreDrawnWithTheFaceSignTurned) {
    // The hub programs turn their normals by the face sign; a two-sided hub material draws both faces.
    auto hub = MakeMaterial(1, cZE_Material::FLAG_TWO_SIDED, 12);
    scene.GetRenderList().Add(hub.get(), part, scene.CreateNode(), 0);
    // Uploads from setting up the fixture would otherwise mix with the signs collected below.
    runtime.uploads.clear();
    ASSERT_EQ(scene.GetRenderList().Draw(), BPC_ERR_OK);
    std::vector<double> signs;
    for (const FakeShaderBackend::Upload& u : runtime.uploads)
        if (u.name == "ZESH_BackFace") signs.push_back(u.values.at(0));
    // Back faces go first with -1 and front faces follow with 1. Without the second upload the
    // front faces would keep turned normals.
    EXPECT_EQ(signs, (std::vector<double>{-1, 1}));
    EXPECT_EQ(Draws(), 2);
}

// With the interface's override flag every sub-mesh is drawn as lines by the wireframe programs, and no
// material is bound.
TEST_F(RenderListDrawTest, TheOverridePassDrawsEveryEntryAsWireframe) {
    // The object is handed to nothing: creating it and setting its flag is enough for Draw to
    // notice. Its two methods exist only so that the type can be created.
    struct Interface : cZE_Interface {
        cZE_Display* GetDisplay() override { return nullptr; }
        int32_t OpenDisplay() override { return BPC_ERR_OK; }
    } ui;
    ui.SetOverride(true);
    // Two different techniques, so the test shows that the override replaces whichever one a
    // material asks for.
    auto red = MakeMaterial(1, 0), textured = MakeMaterial(2, 0, 3);
    cZE_ZMatSort& list = scene.GetRenderList();
    list.Add(red.get(), part, scene.CreateNode(), 0);
    list.Add(textured.get(), part, scene.CreateNode(), 0);
    gl.calls.clear();
    runtime.bound.clear();
    runtime.uploads.clear();
    ASSERT_EQ(list.Draw(), BPC_ERR_OK);
    EXPECT_EQ(Draws(), 2);
    for (const GLCall& c : gl.calls) {
        if (c.name == "glDrawRangeElements" || c.name == "glDrawRangeElementsEXT") {
            // Front and back faces look alike as lines, and each entry is drawn once, as the count
            // of 2 above shows.
            EXPECT_EQ(c.args[0], GL_LINES);
        }
    }
    const ZESH_ProgramHandle wire[] = {shaders.FindProgram("VP_WireFrame")->GetHandle(),
                                       shaders.FindProgram("FP_WireFrame")->GetHandle()};
    // Without this check the loop below would pass when no program was bound at all.
    ASSERT_FALSE(runtime.bound.empty());
    for (ZESH_ProgramHandle h : runtime.bound) EXPECT_TRUE(h == wire[0] || h == wire[1]) << h;
    EXPECT_EQ(shaders.GetOverrideTechnique(), shaders.GetShader(1)->GetCurrentTechnique());
    // The shininess stands for the whole material here: uploads were cleared before Draw, so an
    // empty answer means it was not sent.
    EXPECT_TRUE(runtime.Last("main", "ZESH_Material_Shininess").empty()) << "no material is bound";

    // The same list is drawn again without being refilled, so neither drawing nor the override may
    // change its entries. The first program bound is now that of the red material, technique 2.
    ui.SetOverride(false);
    runtime.bound.clear();
    ASSERT_EQ(list.Draw(), BPC_ERR_OK);
    EXPECT_EQ(runtime.bound.front(), shaders.FindProgram("VP_Phong_Col")->GetHandle());
}

TEST_F(RenderListDrawTest, AnEmptyListDrawsNothingAndTouchesNoState) {
    // Setting up the fixture has already recorded calls, so they are dropped before looking for
    // new ones.
    gl.calls.clear();
    EXPECT_EQ(scene.GetRenderList().Draw(), BPC_ERR_OK);
    // Not even culling or blending may be set, so Draw has to find out that both lists are empty
    // before it changes any state.
    EXPECT_TRUE(gl.calls.empty());
}

TEST_F(RenderListDrawTest, TheEngineRendererSortsThenDraws) {
    auto near_material = MakeMaterial(1, 0), far_material = MakeMaterial(9, 0);
    cZE_ZMatSort& list = scene.GetRenderList();
    list.Add(near_material.get(), part, NodeAt(scene, 1), 0);
    // Added second and farther away, yet expected first, because index 9 goes before index 1.
    // Finding it at the front proves that the list was sorted.
    list.Add(far_material.get(), part, NodeAt(scene, 8), 0);
    cZE_RenderListRenderer renderer;
    ASSERT_EQ(renderer.DrawRenderList(scene), BPC_ERR_OK);
    EXPECT_EQ(IndexOf(list.GetOpaque()[0]), 9u);
    // Only Draw binds materials, so two switches show that the renderer also drew after sorting.
    EXPECT_EQ(list.GetMaterialSwitches(), 2);
}

// Nodes whose colour keys coincide although their colours differ (the key adds the flag and the fade into the packed
// bytes, and wraps each component at 256) must still each be drawn in their own colour.
TEST_F(RenderListDrawTest, NodesWithEqualColourKeysButDifferentColoursEachGetTheirOwnTint) {
    // The second colour uses 53.5 and 203.5 so that cutting to whole bytes gives 53 and 203 even
    // after float rounding; exact values could fall to 52 or 202. The tint itself uses the uncut
    // fractions, as the expected diffuse values show.
    const struct Case {
        const char* what;
        float first[4];
        bool first_flag;
        float second[4];
        std::vector<double> second_diffuse;
    } cases[] = {
        // 0xFF000000 + 13771 == 0xFF0035CB: green 53, blue 203.
        {"black with the key flag, then blue-green", {0, 0, 0, 1}, true, {0, 53.5f / 255, 203.5f / 255, 1},
         Rgba(0, 100 * 53.5 / 255, 50 * 203.5 / 255, 255)},
        // A component of 256/255 packs as 0, as black does, and tints as 1.
        {"black, then a white just above one", {0, 0, 0, 1}, false, {256.0f / 255, 256.0f / 255, 256.0f / 255, 1},
         Rgba(200, 100, 50, 255)},
    };
    for (const Case& c : cases) {
        auto material = ColouredMaterial(255);
        cZE_ZMatSort& list = scene.GetRenderList();
        list.Clear();
        // Distances 1 and 2 with a single material put the first node before the second, so the
        // last colour sent belongs to the second.
        cZE_Node* first = NodeAt(scene, 1);
        first->SetColour(c.first[0], c.first[1], c.first[2], c.first[3]);
        first->SetFlag(cZE_Node::FLAG_COLOUR_KEY, c.first_flag);
        cZE_Node* second = NodeAt(scene, 2);
        second->SetColour(c.second[0], c.second[1], c.second[2], c.second[3]);
        // If the key were computed differently, the two keys might no longer match and the test
        // would prove nothing, so it stops here instead of passing.
        ASSERT_EQ(first->GetColourKey(), second->GetColourKey()) << c.what << ": the probe needs equal keys";
        list.Add(material.get(), part, first, 0);
        list.Add(material.get(), part, second, 0);
        list.SortByDepth();
        runtime.uploads.clear();
        ASSERT_EQ(list.Draw(), BPC_ERR_OK) << c.what;
        // The last diffuse colour sent is the one the second node is drawn with.
        const std::vector<double> last = runtime.Last("main", "ZESH_Material_Kd");
        EXPECT_EQ(last.size(), 4u) << c.what << ": no colour was sent for the second node";
        // Leaves only this case, so that the component loop does not index past the end and the
        // other case still runs. If the second node were taken for unchanged, the last colour
        // would be the first node's black and the loop would fail.
        if (last.size() != 4) continue;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(last[i], c.second_diffuse[i], 1e-6) << c.what << " component " << i;
    }
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file RM_SceneLoaders_test.cpp The scene kind's callbacks over written scene files. */
#include <gtest/gtest.h>

#include "RMTestSupport.h"
#include "RM_SceneLoaders.h"
#include "RecordingGL.h"
#include "WB_SceneWriter.h"
#include "cZE_Camera.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Writes a one-mesh scene, registers the file as a resource and calls the load, instance and
// unload callbacks by hand instead of through a load pass. Because of that the test itself stores
// the loaded scene with SetLoaded; until then there is nothing to make an instance of. The fixture
// puts a recording GL under the engine before a scene is loaded.
WB_Scene SmallScene() {
    WB_Scene scene;
    WB_SceneMesh ball;
    ball.key = 3;
    ball.parts.push_back(WB_MeshSphere(1.0f, 8, 4));
    scene.meshes = {ball};
    WB_SceneNode root;
    root.name = "root";
    root.key = WB_SceneNodeKey(1);
    WB_SceneNode child;
    child.name = "ball";
    child.key = WB_SceneNodeKey(2);
    child.parent = root.key;
    // Meshes are referred to by key, so the 3 has to match ball.key above.
    child.meshes = {{3, {}}};
    scene.nodes = {root, child};
    return scene;
}

class SceneLoaderTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    }
    void TearDown() override {
        // Runs while gl still exists, as the fixture's members are destroyed only after TearDown.
        ZE_GL().ResetCache();
        ResourceTest::TearDown();
    }
    RecordingGL gl;
};

TEST_F(SceneLoaderTest, LoadMakesInstancesAndUnloadFreesTheScene) {
    // WB_WriteScene then replaces this empty file at the same path.
    folder.Write("Data/ball.zeio", "");
    ASSERT_TRUE(WB_WriteScene((Data() + "ball.zeio").c_str(), SmallScene()));
    cRM_Resource* resource = rm->CreateResource(1, 4, RESOURCE_ZSCENE, (Data() + "ball.zeio").c_str());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(ZScene_CreateInstance(resource), nullptr) << "nothing loaded yet";

    auto* scene = static_cast<cZE_Scene*>(ZScene_Load(resource));
    ASSERT_NE(scene, nullptr);
    resource->SetLoaded(scene);
    EXPECT_STREQ(scene->GetName().c_str(), (Data() + "ball.zeio").c_str());
    // The scene and its mesh both carry the resource's ID as their handle: 1 << 16 | 4 = 65540.
    EXPECT_EQ(scene->GetHandle(), static_cast<int32_t>(resource->GetID().GetValue()));
    EXPECT_TRUE(scene->GetFlags() & cZE_Scene::FLAG_EXTRA_STEP);
    EXPECT_EQ(scene->GetDefaultCamera()->GetCamera()->GetColour()[1], 50);
    EXPECT_EQ(scene->GetMeshes()[0]->GetHandle(), scene->GetHandle());

    auto* instance = static_cast<cZE_Scene*>(ZScene_CreateInstance(resource));
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance->FindNode("ball"), nullptr);
    // The instance belongs to the caller and is deleted separately; the loaded scene stays with
    // the resource until ZScene_Unload.
    delete instance;

    ZScene_Unload(resource);
    EXPECT_EQ(resource->GetLoaded(), nullptr);
}

TEST_F(SceneLoaderTest, ARefusedFileGivesNoScene) {
    folder.Write("Data/bad.zeio", "ZEIO but nothing after");
    cRM_Resource* bad = rm->CreateResource(1, 5, RESOURCE_ZSCENE, (Data() + "bad.zeio").c_str());
    EXPECT_EQ(ZScene_Load(bad), nullptr);
    // Clears what the damaged file left, so that the missing file is judged alone.
    BPC_Error().ResetForTests();
    cRM_Resource* missing = rm->CreateResource(1, 6, RESOURCE_ZSCENE, (Data() + "none.zeio").c_str());
    EXPECT_EQ(ZScene_Load(missing), nullptr);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

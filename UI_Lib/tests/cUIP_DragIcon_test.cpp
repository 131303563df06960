/*
 * Tests the icon drawn while an element is dragged: its reset state, the conditions for drawing it
 * and its place in a scene's layers. The fixture loads a menu holding one element and a top layer
 * with a batch under the icon's plane key. Draw reaches that batch through the dragged element's
 * scene and also needs the icon's texture page in the resource system. The page is registered
 * separately, so a test can draw without it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "ZPlaneFixtures.h"
#include "cRM_System.h"
#include "cUIP_DragIcon.h"
#include "cUI_EngineLink.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

class DragIcon : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        WB_Menu file;
        WB_MenuLayer top;
        top.layer = cUIP_DragIcon::LAYER;
        top.dynamic_capacity = 8;
        top.static_capacity = 8;
        // The batch must carry PLANE_KEY, since the icon's batch is looked up by that key.
        top.batches = {{cUIP_DragIcon::PLANE_KEY, 4, 4}};
        file.layers.push_back(top);
        WB_MenuNode row;
        row.id = cID(K::Poly, 1).GetValue();
        row.flags = (1u << 1) | (1u << 2);
        row.width = 40;
        row.height = 10;
        file.nodes.push_back(row);
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "rows.mnb"), 1);
        element = scene.FindElementByID(cID(K::Poly, 1));
        ASSERT_NE(element, nullptr);
    }
    void TearDown() override {
        // The icon points at an element of the scene, so it lets go before the scene is reset.
        icon.Reset();
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        zplane::RecordingTest::TearDown();
    }
    // Registers the fixture's texture as an already loaded resource, so Draw finds it without
    // reading a file.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_DragIcon::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* element = nullptr;
    cZE_Texture page;
    cUIP_DragIcon icon;
};

// Changes the state first, so the defaults seen afterwards come from Reset. The shared icon must
// have the same ones.
TEST_F(DragIcon, ResetLeavesItHiddenOnTheTopLayer) {
    icon.Show(element);
    icon.SetLayer(3);
    icon.Reset();
    EXPECT_EQ(icon.IsShown(), 0);
    EXPECT_EQ(icon.GetDragged(), nullptr);
    EXPECT_EQ(icon.GetLayer(), 20);
    EXPECT_EQ(icon.GetPlaneKey(), 21000u);
    cID id;
    icon.GetID(id);
    EXPECT_EQ(id, cID(K::Texture, 9999));
    EXPECT_EQ(UI_DragIcon().GetLayer(), 20);
    EXPECT_EQ(UI_DragIcon().IsShown(), 0);
}

TEST_F(DragIcon, DrawsOnlyWhenShownWithAPageAndABatch) {
    EXPECT_EQ(icon.Draw(), 0);  // hidden
    icon.Show(element);
    EXPECT_EQ(icon.Draw(), 0);  // no page
    // A draw that fails for lack of a page leaves the vertices marked dirty, so they are still
    // built once the page is there.
    EXPECT_NE(icon.GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);
    Page();
    EXPECT_EQ(icon.Draw(), 1);
    cZE_ZPlane_Texture* batch = icon.GetBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetTexture(), &page);
    EXPECT_EQ(icon.GetTexture(), &page);
    icon.Hide();
    EXPECT_EQ(icon.Draw(), 0);
    // Dragging nothing of a scene: no batch to draw into.
    icon.Show(nullptr);
    EXPECT_EQ(icon.Draw(), 0);
}

TEST_F(DragIcon, EachScenesLayersTakeTheIconAmongTheirDynamicMembers) {
    // PrepareLayers adds the shared icon from UI_DragIcon, not the fixture's own `icon`.
    cUI_EngineLink::Get().PrepareLayers(scene);
    cZE_ZPlane_Texture* batch = scene.GetLayerSystem().FindBatchByKey(cUIP_DragIcon::PLANE_KEY);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->GetDynamicCount(), 1u);
    EXPECT_EQ(batch->GetDynamicMember(0), &UI_DragIcon());
    EXPECT_EQ(UI_DragIcon().IsDynamic(), 1);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/*
 * Follows a menu node from opening to clearing, together with the scene it shows. Opening clones
 * the template node, finds the scene among the loaded resources by file name and ties scene and
 * node to each other; the first Process then enters the scene, and later calls report whether the
 * menu runs, is inactive or has finished. The scene belongs to the resource, so it stays when a
 * menu is cleared, and a menu opened later has to find it in a usable state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DebugCapture.h"
#include "FR_MenuResources.h"
#include "TestFolder.h"
#include "UI_LanguageFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;

// The UI clock takes a plain function, which can't carry state of its own, so the time the tests
// set lives here.
uint32_t g_now = 0;
uint32_t Ticks() { return g_now; }

// A menu resource whose scene is the test's, named as the resource list names it: the data folder as the path tokens
// give it, the platform, quality and language folders in lower case.
class FlowMenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        FR_UseMenuFolder(folder, rm);
        if (HasFatalFailure()) return;
        cRM_Resource* r = FR_AddMenuResource(folder, rm, 101, "frontend_title");
        ASSERT_NE(r, nullptr);
        scene = new cUI_Scene();
        // From here the scene is reached through the resource; the fixture only keeps a pointer to
        // compare with and never deletes it.
        r->SetLoaded(scene);
        element = new cUI_Base();
        element->SetScene(scene);
        scene->GetElements().push_back(element);
        ui.GetClock().SetSources(Ticks, nullptr);
        // Starts outside the menu state, so that the change made by opening a menu can be seen.
        ui.SetState(0);
        flow.Install(ui);
        template_node.Set_ID(cID(kMenu, 6));
        // Folder, capitals and extension all differ from the resource's "frontend_title"; the
        // lookup has to get past each of them.
        template_node.Set_File_Name("Menus\\FrontEnd_Title.MNU");
    }
    void TearDown() override {
        rm.Reset();
        BPC_Paths().Clear();
        // Looked at before the reset below, so an error code left by any of these tests fails that
        // test.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        BPC_Error().ResetForTests();
    }

    TestFolder folder;
    cRM_System rm;
    cUI_System ui;
    cFR_Flow flow;
    cUI_Scene* scene = nullptr;  // the resource's
    cUI_Base* element = nullptr;
    cFR_Menu template_node;
    DebugCapture console;
};

TEST_F(FlowMenuScene, OpeningLoadsTheSceneAndTheFirstStepEntersIt) {
    // A key press left over from before the menu opened; opening has to drop it, or the new menu
    // would receive it.
    ui.SetPendingInputCode(11);
    auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(&template_node, nullptr, cID()));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetScene(), scene) << "found whatever the case of its name";
    EXPECT_EQ(scene->GetFlowNode(), menu);
    EXPECT_TRUE(menu->Is_Entry_Pending());
    EXPECT_NE(menu->Get_Menu_Flags() & cFR_Menu::MF_CAPTURE, 0u);
    EXPECT_EQ(ui.GetState(), cUI_System::STATE_MENUS);
    EXPECT_EQ(ui.GetPendingInputCode(), 0);
    EXPECT_EQ(template_node.GetScene(), nullptr) << "the template keeps none";
    EXPECT_EQ(menu->Load_Menu(), 1) << "already loaded";
    EXPECT_EQ(menu->GetScene(), scene);

    ui.SetTimeStep(0.5f);
    scene->SetInputLock(1);
    // The first step starts the transition timer at the current tick: start 1000, length 50, end
    // 1050.
    g_now = 1000;
    cFR_Base* out = nullptr;
    EXPECT_EQ(menu->Process(out), 1);
    EXPECT_EQ(ui.GetCurrentScene(), scene);
    EXPECT_FALSE(menu->Is_Entry_Pending());
    EXPECT_EQ(menu->Get_Menu_Flags() & cFR_Menu::MF_RESTART, 0u);
    EXPECT_EQ(scene->GetInputLock(), 0u);
    EXPECT_EQ(ui.GetTransitionTimer().start, 1000u);
    EXPECT_EQ(ui.GetTransitionTimer().end, 1050u);
    EXPECT_EQ(ui.GetTransitionTimer().length, 50.0f);
    EXPECT_EQ(ui.GetTimeStep(), 0.0f) << "a menu to capture moves the step aside";
    EXPECT_EQ(ui.GetPreviousTimeStep(), 0.5f);
    EXPECT_NE(element->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u) << "entered: marked for update";

    // Running: the scene comes back when none is current.
    ui.SetCurrentScene(nullptr);
    // One Process call does both: it makes the scene current again and takes back the restart
    // request.
    menu->Set_Needs_Restart(1);
    EXPECT_EQ(menu->Process(out), 1);
    EXPECT_EQ(ui.GetCurrentScene(), scene);
    EXPECT_FALSE(menu->Needs_Restart());

    menu->Set_Active(0);
    menu->Get_Overlay().flip_state = 2;
    // 6 is the answer of an inactive node.
    EXPECT_EQ(menu->Process(out), 6);
    EXPECT_EQ(menu->Get_Overlay().flip_state, 0) << "the overlay is reset";

    // The node is still inactive from the step above, yet it no longer answers 6: finished is
    // looked at before active. It answers 1 while flip_state is not 0, then 2.
    menu->Set_Finished(1);
    menu->Get_Overlay().flip_state = 3;
    EXPECT_EQ(menu->Process(out), 1) << "a finished menu waits for its flip";
    menu->Get_Overlay().flip_state = 0;
    EXPECT_EQ(menu->Process(out), 2);
}

// The menu's scene is the resource's and outlives the menu: the exit that closed the menu last stopped its dispatch,
// and the menu opened anew (a second live match) runs its event blocks again.
TEST_F(FlowMenuScene, AMenuOpenedAnewDispatchesTheSceneItsLastExitStopped) {
    scene->SetDispatchStopped(true);  // as the exit of the menu that showed it last left it
    // This clone is not opened through the flow system, so the test owns it.
    const std::unique_ptr<cFR_Base> fresh(template_node.Clone());
    auto* menu = dynamic_cast<cFR_Menu*>(fresh.get());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Load_Menu(), 1);
    EXPECT_EQ(menu->GetScene(), scene);
    EXPECT_FALSE(scene->IsDispatchStopped());
    // The menu is deleted at the end of this body, while the scene lives until TearDown; it must
    // not keep a pointer to the deleted node.
    scene->SetFlowNode(nullptr);
}

TEST_F(FlowMenuScene, ATransitionBringsTheCurrentSceneBack) {
    auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(&template_node, nullptr, cID()));
    ASSERT_NE(menu, nullptr);
    cUI_Scene other;
    ui.SetCurrentScene(&other);
    // The scene that is current stays current, but the menu's own elements are still marked for a
    // refresh.
    EXPECT_EQ(menu->Transition(1), 1);
    EXPECT_EQ(ui.GetCurrentScene(), &other);
    EXPECT_NE(element->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    // The other scene is a local and goes before the UI system does.
    ui.SetCurrentScene(nullptr);
}

TEST_F(FlowMenuScene, ClearingForgetsTheFocusInItsSceneAndKeepsTheScene) {
    auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(&template_node, nullptr, cID()));
    ASSERT_NE(menu, nullptr);
    menu->Set_Menu_Flags(cFR_Menu::MF_BOOKMARK | (4001u << cFR_Menu::MF_TITLE_SHIFT));
    cUI_Base outside;
    cUI_Scene other;
    outside.SetScene(&other);
    ui.SetFocusedElement(&outside);
    menu->Clear();
    EXPECT_EQ(ui.GetFocusedElement(), &outside) << "focus elsewhere stays";

    // The same resource is loaded by a second node after the first let go of the scene, this time
    // with the focus inside it.
    cFR_Menu again;
    again.Set_File_Name("frontend_title");
    again.Set_Menu_Flags(cFR_Menu::MF_BOOKMARK);
    ASSERT_EQ(again.Load_Menu(), 1);
    ui.SetFocusedElement(element);
    again.Clear();
    EXPECT_EQ(ui.GetFocusedElement(), nullptr);
    EXPECT_EQ(again.GetScene(), nullptr);
    EXPECT_EQ(scene->GetFlowNode(), nullptr);
    // Bookmark and title bits are gone; restart and capture are what a cleared menu starts from.
    EXPECT_EQ(again.Get_Menu_Flags(), cFR_Menu::MF_RESTART | cFR_Menu::MF_CAPTURE);
    EXPECT_EQ(again.Get_File_Name(), "");
    EXPECT_EQ(menu->Get_Menu_Flags(), cFR_Menu::MF_RESTART | cFR_Menu::MF_CAPTURE);
}

}  // namespace KT_UNITY_FILE
}  // namespace

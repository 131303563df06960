/** @file cFR_Menu_Options_display_test.cpp The world's options screen opened through the flow in a real window, a
 * setting changed by the keys, and the screen left by its back button: the preferences are stored. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FR_Screens.h"
#include "KT_Prefs.h"
#include "NDS_Primers.h"
#include "NDS_System_Primers.h"
#include "TestFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cNDS_System.h"
#include "cUIP_TickBox.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// A key pressed and released on the focused element, as the view hands it to the UI.
void OptionsPress(cUI_System& ui, cUI_Base* element, int32_t code) {
    ui.SetFocusedElement(element);
    ui.ProcessInput(1, code, 1.0f);
    ui.ProcessInput(0, code, 1.0f);
}

TEST(OptionsDisplay, ASettingChangedByTheKeysIsStoredWhenTheScreenIsLeft) {
    BPC_Error().ResetForTests();
    const TestFolder folder;  // the user folder, where the preferences go
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    const int32_t instant_before = KT_Option_Instant_Result;
    KT_Option_Instant_Result = 0;
    KT_Preferences().Reset();
    const std::string prefs_file = KT_Prefs::Path();
    ASSERT_EQ(prefs_file.rfind(folder.Path(), 0), 0u) << prefs_file;
    {
        // The world's data stores with the system context's primers: the tick boxes show and flip the options.
        cNDS_System* nds = ui.GetNDS();
        ASSERT_NE(nds, nullptr);
        ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
        NDS_Register_Core_State_Primers(*nds);
        cUI_DataStoreLink* fake_stores = ui.GetDataStores();
        ui.SetDataStores(nds);
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_Base* node = flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, 2229));
        ASSERT_NE(node, nullptr) << "the options screen's node";
        auto* options = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(node, nullptr, cID()));
        ASSERT_NE(options, nullptr);
        options->Set_Active(1);
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, *nds, 60)) << "the options settle";
        ASSERT_EQ(FR_DisplayActiveFile(flow), "options");
        cUI_Scene* scene = options->GetScene();
        ASSERT_NE(scene, nullptr);
        auto* instant = dynamic_cast<cUIP_TickBox*>(scene->FindElementByName("InstantResult"));
        cUI_Base* back = scene->FindElementByName("Back");
        ASSERT_NE(instant, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(instant->GetTicked(), 0) << "the box shows the option";
        const MenuDescription description(KT_WORLD_FILE);
        const Rect box = description.Of("options", "InstantResult");
        ASSERT_GT(box.w, 0);
        const Picture clear;

        // Accept on the box: it ticks and the option follows; the preferences wait for the screen to be left.
        OptionsPress(ui, instant, UI_INPUT_ACCEPT);
        FR_DisplayFrames(ui, flow, *nds, 5);
        EXPECT_EQ(instant->GetTicked(), 1);
        EXPECT_EQ(KT_Option_Instant_Result, 1);
        EXPECT_EQ(KT_Preferences().instant_result, 0);
        const Picture ticked;
        EXPECT_GT(ticked.Differences(clear, box, 40), 20) << "the tick drawn in the box";

        // The back button closes the screen over the title menu: the screen stores the preferences in the user's file.
        OptionsPress(ui, back, UI_INPUT_ACCEPT);
        for (int32_t i = 0; i < 20 && FR_DisplayActiveFile(flow) == "options"; ++i) FR_DisplayFrames(ui, flow, *nds, 1);
        EXPECT_EQ(FR_DisplayActiveFile(flow), "frontend_title") << "the menu below shows again";
        EXPECT_EQ(flow.Get_System().Count(), 1);
        EXPECT_EQ(KT_Preferences().instant_result, 1);
        KT_Prefs stored;
        ASSERT_EQ(stored.Load(), BPC_ERR_OK) << "the file " << prefs_file;
        EXPECT_EQ(stored.instant_result, 1);

        ui.SetDataStores(fake_stores);
        ui.SetFocusedElement(nullptr);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    UI_ClearScreenCallbacks();
    KT_Option_Instant_Result = instant_before;
    KT_Preferences().Reset();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace

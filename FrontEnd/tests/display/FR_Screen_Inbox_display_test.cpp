/** @file FR_Screen_Inbox_display_test.cpp The built inbox menu run by its screen over a running game, its fields
 * primed by the inbox's own data stores: the sheet of two messages and the selected message's text drawn, the key
 * moving the sheet's cursor choosing the other message, then a conversation's lines entering one after the
 * other. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Screen_Inbox.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "NDS_Inbox_Primers.h"
#include "cBPC_Error.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_InputState.h"
#include "cUI_Text.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
#include "ScreenSheets.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsGlyph(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// The element's box in window pixels.
Rect Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2 + 2, static_cast<int>(p.y) - h / 2 + 2, w - 4, h - 4};
}

TEST(InboxDisplay, TheListTheSelectedTextAndAConversationsLinesInOrder) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    cNDS_System nds;
    NDS_Register_Inbox_Hub_Primers(nds);
    NDS_Register_Inbox_Own_Primers(nds);
    NDS_Inbox().Reset();
    ui.SetDataStores(&nds);
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        ASSERT_TRUE(FR_DisplayPostMessages(
            templates,
            {{KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Coach, 1), "Training went well this morning", nullptr,
              "Training report"},
             {KT_MESSAGE_ALERT, Get_User_Club_ID(nullptr), "The board wants a word with you", nullptr,
              "The board asks"}}));

        ASSERT_TRUE(harness.Enter("inbox"));
        cUI_Scene* scene = harness.Scene();
        // The menu node shows this scene, as the menu stack's node does: the screen acts while it is active.
        scene->SetFlowNode(harness.flow.active);
        harness.Frames(3);
        ASSERT_EQ(Inbox_State().scene, scene) << "the handler set the screen up on the first frame";
        const cNDS_Store* list = scene->FindElementByName("SEL_Messages")->GetStore();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2) << "both messages listed";
        EXPECT_TRUE(scene->FindElementByName("Messages_Dialog")->IsActive());
        auto* text = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Message"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), "The board wants a word with you") << "the alert comes first and is selected";
        // The list is a sheet: each row names its message by its title, the alert's first.
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("SEL_Messages"));
        ASSERT_NE(sheet, nullptr) << "the messages listed in a spreadsheet";
        constexpr int32_t kTitleColumn = 2;
        const char* const titles[] = {"The board asks", "Training report"};
        for (int32_t row = 0; row < 2; ++row) {
            auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(kTitleColumn, row));
            ASSERT_NE(cell, nullptr) << "row " << row;
            EXPECT_EQ(cell->GetText(), titles[row]) << "row " << row;
        }
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(text), IsGlyph), 30) << "the message's glyphs";
            const Rect second = SheetCellBox(*sheet, kTitleColumn, 1);
            EXPECT_GT(picture.Count(second, IsGlyph), 20) << "the second row's title glyphs";
            // The first row's title reads under the see-through cursor bar: glyphs, not a bar of their colour.
            const Rect first = SheetCellBox(*sheet, kTitleColumn, 0);
            EXPECT_GT(picture.Count(first, IsGlyph), 20) << "the cursor row's title glyphs";
            EXPECT_LT(picture.Count(first, IsGlyph) * 3, first.w * first.h) << "a bar the glyphs' colour";
            // The headers read on the dark panel: sender, message and date.
            for (int32_t column = 1; column < sheet->GetColumnCount(); ++column)
                EXPECT_GT(SheetHeaderReadablePixels(picture, *sheet, column), 25) << "the header of column " << column;
        }

        // The down key moves the sheet's cursor to the coach's message: its text is shown instead.
        ui.SetFocusedElement(sheet);
        ui.ProcessInput(1, UI_INPUT_DOWN, 1.0f);
        ui.ProcessInput(0, UI_INPUT_DOWN, 1.0f);
        harness.Frames(3);
        EXPECT_EQ(sheet->GetSelectedRow(), 1) << "the cursor on the second row";
        EXPECT_EQ(text->GetText(), "Training went well this morning") << "the cursor's message shown";
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(text), IsGlyph), 30) << "the chosen message's glyphs";
        }

        // A conversation: the other party's line enters first, the user's answers a while after.
        cKT_Communicator& talk = KT_Current_User()->communicator;
        talk.Current = 1;
        talk.Request.Set_Line(0, "Are you settling in?");
        talk.Request.Set_Line(1, "Yes");
        talk.Request.Line_Count = 1;
        cUI_Base* theirs = scene->FindElementByName("Conversation(TheirText)");
        cUI_Base* yours = scene->FindElementByName("Conversation(YourText)");
        int32_t their_frame = -1, your_frame = -1;
        for (int32_t frame = 0; frame < 60 && your_frame < 0; ++frame) {
            // The game's frame step, in the units the screen's answer timer counts.
            ui.SetTimeStep(10.0f);
            harness.Frame();
            if (their_frame < 0 && theirs->IsActive()) their_frame = frame;
            if (your_frame < 0 && yours->IsActive()) your_frame = frame;
        }
        EXPECT_EQ(their_frame, 0);
        EXPECT_GT(your_frame, their_frame) << "the answers follow the line";
        EXPECT_TRUE(scene->FindElementByName("Conversations")->IsActive());
        EXPECT_FALSE(scene->FindElementByName("Messages_Dialog")->IsActive());
        auto* their_text = dynamic_cast<cUI_Text*>(theirs);
        ASSERT_NE(their_text, nullptr);
        EXPECT_EQ(their_text->GetText(), "Are you settling in?");
        // Both lines faded in.
        for (int32_t frame = 0; frame < 40; ++frame) {
            ui.SetTimeStep(10.0f);
            harness.Frame();
        }
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(theirs), IsGlyph), 30) << "the other party's glyphs";
            EXPECT_GT(picture.Count(Box(yours), IsGlyph), 30) << "the user's glyphs";
        }
        talk.Clear();
        talk.Current = 0;
        inbox.Remove_All_Messages();
    }
    ui.SetDataStores(nullptr);
    FR_Frame_Input_Code = nullptr;
    Inbox_Screen(nullptr, 2);
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace

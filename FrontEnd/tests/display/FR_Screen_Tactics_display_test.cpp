/** @file FR_Screen_Tactics_display_test.cpp The world's tactics screen over a running game, driven by keys as the window
 * hands them to the UI: the formation panel's picker steps the user's formation to the next shape, and the line-up
 * panel's edit key picks a starter up and puts him down in another's place. The user's tactic and the window's
 * picture are checked after each. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "FR_Screen_Tactics.h"
#include "FR_Screens.h"
#include "KT_Formations.h"
#include "KT_Positions.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cFE_GameLink.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cUIP_Column.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
// After MenuPictures.h, as it takes the pixel regions from it.
#include "CaptionInk.h"
#include "ScreenSheets.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// The texts' white glyphs' cores: their smoothed edges take the tone of the panel's pieces under each row.
bool TacticsDisplay_Ink(const Rgb& p) { return p.r > 250 && p.g > 250 && p.b > 250; }

// The element's box in window pixels.
Rect TacticsDisplay_Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

// Pixels whose glyph ink differs between the rectangle `a` of one picture and `b` (of the same size) of another.
int TacticsDisplay_InkDifferences(const Picture& one, const Rect& a, const Picture& other, const Rect& b) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            n += TacticsDisplay_Ink(one.At(a.x + x, a.y + y)) != TacticsDisplay_Ink(other.At(b.x + x, b.y + y)) ? 1 : 0;
    return n;
}

// A key pressed and released on the focused element, as the window hands it to the UI.
void TacticsDisplay_Key(cUI_System& ui, int32_t code) {
    ui.ProcessInput(1, code, 1.0f);
    ui.ProcessInput(0, code, 1.0f);
}

std::string TacticsDisplay_Text(cUIP_SpreadSheet& sheet, int32_t column, int32_t row) {
    auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet.GetCell(column, row));
    return cell != nullptr ? cell->GetText() : std::string("(no cell)");
}

// The user at the sample world's home club, the world's primers and flow, the game link the line-up's swaps go
// through; the tactics screen opened by its flow node and its entrance played out.
class TacticsDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        harness.UI().GetClock().SetAveraging(false);
        UI_ClearScreenCallbacks();
        ASSERT_TRUE(FR_Register_Screen_Callbacks());
        FR_Frame_Input_Code = &input;
        game.steps = KTME_Game_Steps();
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        ASSERT_NE(KT_Current_User(), nullptr);
        ASSERT_NE(KT_Current_User()->Get_Tactic(), nullptr);
        primers = std::make_unique<FR_DisplayGamePrimers>(harness.UI());
        ASSERT_TRUE(primers->ready);
        UI_SetGameLink(&game_link);
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_Menu* node = nullptr;
        for (cFR_Base* n : flow.Get_Nodes())
            if (auto* menu = dynamic_cast<cFR_Menu*>(n); menu != nullptr && menu->Get_File_Name() == "tactics") node = menu;
        ASSERT_NE(node, nullptr);
        auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(node, nullptr, cID()));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(harness.UI(), flow, true); }, 60))
            << "the screen settles";
        scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        formation = dynamic_cast<cUIP_SelectBox*>(scene->FindElementByName("Formation"));
        line_up = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("SS_LineUp_Drag"));
        ASSERT_NE(formation, nullptr);
        ASSERT_NE(line_up, nullptr);
        ASSERT_TRUE(line_up->IsTeamLineUp()) << "the line-up panel swaps through the game link";
    }
    void TearDown() override {
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
        harness.UI().SetFocusedElement(nullptr);
        UI_SetGameLink(nullptr);
        primers.reset();
        FR_Frame_Input_Code = nullptr;
        UI_ClearScreenCallbacks();
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) FR_DisplayFrame(harness.UI(), flow, true);
    }
    // The cell of the line-up's column in its visible row, in window pixels.
    Rect Cell(int32_t column, int32_t row) {
        const Rect box = TacticsDisplay_Box(line_up);
        int32_t left = box.x;
        for (int32_t c = 0; c < column; ++c) left += line_up->GetColumnAt(c)->GetWidth() + line_up->GetColumnAt(c)->GetGap();
        return Rect{left, box.y + line_up->GetHeaderHeightPixels() + row * line_up->GetRowHeightPixels(),
                    line_up->GetColumnAt(column)->GetWidth(), line_up->GetRowHeightPixels()};
    }
    void SaveOnFailure(const Picture& picture, const std::string& name) {
        if (HasFailure() || std::getenv("KT_MENU_PICTURES") != nullptr) picture.Save("tactics_" + name + ".ppm");
    }

    Harness harness;
    cKTME_Game_Engine engine;
    season_test::Game game;
    std::unique_ptr<FR_DisplayGamePrimers> primers;
    cFE_GameLink game_link;
    cFR_Flow flow;
    int32_t input = 0;
    cUI_Scene* scene = nullptr;
    cUIP_SelectBox* formation = nullptr;
    cUIP_SpreadSheet* line_up = nullptr;
};

// The line-up panel lists the starters in their slots' order, each with his slot's position, then the bench.
TEST_F(TacticsDisplay, TheLineUpPanelShowsTheUsersStartersInTheirPlacesThenTheBench) {
    const cKT_Tactic& tactic = *KT_Current_User()->Get_Tactic();
    ASSERT_GE(line_up->GetStore()->GetCount(), cKT_Tactic::SLOT_COUNT);
    for (int32_t slot = 0; slot < cKT_Tactic::SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(cID::FromValue(line_up->GetStore()->GetAt(slot)), tactic.slots[slot].player);
        EXPECT_EQ(TacticsDisplay_Text(*line_up, 1, slot), Get_Position_Short_Name(tactic.slots[slot].position));
    }
    EXPECT_EQ(formation->GetText(), Get_Formation_Name(tactic.id.GetItemIndex()));
    const Picture picture;
    // Below the cursor's bar, each row's name and position glyphs in their cells.
    for (int32_t row = 1; row < 6; ++row)
        for (int32_t column = 0; column < 2; ++column)
            EXPECT_GT(picture.Count(Cell(column, row), TacticsDisplay_Ink), 15) << "row " << row << " column " << column;
    // Under the see-through cursor bar the first starter's name reads: white glyphs, not a white cell.
    const Rect cursor_cell = Cell(line_up->GetCursorColumn(), line_up->GetCursorRow());
    EXPECT_GT(picture.Count(cursor_cell, TacticsDisplay_Ink), 15) << "the cursor row's glyphs";
    EXPECT_LT(picture.Count(cursor_cell, TacticsDisplay_Ink) * 3, cursor_cell.w * cursor_cell.h) << "a bar the glyphs' white";
    // The headers read on the box's darker top strip they lie on.
    for (int32_t column = 0; column < line_up->GetColumnCount(); ++column)
        EXPECT_GT(SheetHeaderReadablePixels(picture, *line_up, column), 25) << "the header of column " << column;
    SaveOnFailure(picture, "line_up");
}

// The panels' captions, each in the colour its line was given, inside the panel's box: the picker's formation and
// the two buttons' captions over their bars.
TEST_F(TacticsDisplay, ThePickerAndTheButtonsShowTheirCaptionsInTheirBoxes) {
    struct Caption {
        const char* element;
        std::string expected;
    };
    const cKT_Tactic& tactic = *KT_Current_User()->Get_Tactic();
    const Caption cases[] = {
        {"Formation", Get_Formation_Name(tactic.id.GetItemIndex())},
        {"Go_To_Match", "Go to the match"},
        {"Back_To_Match", "Back to the match"},
    };
    const Picture picture;
    for (const Caption& c : cases) {
        SCOPED_TRACE(c.element);
        cUI_Base* element = scene->FindElementByName(c.element);
        ASSERT_NE(element, nullptr);
        const cUIP_TextLine* line = caption_ink::LineOf(element);
        ASSERT_NE(line, nullptr) << "a panel with a caption line";
        EXPECT_EQ(line->GetText(), c.expected);
        EXPECT_GE(caption_ink::Count(picture, element, *line), caption_ink::Expected(c.expected))
            << "the caption's glyphs in " << caption_ink::InkOf(*line).Text();
    }
    SaveOnFailure(picture, "captions");
}

// The picker's right key takes the user's own tactic of the next shape: his tactic, the picker's text and the
// positions the line-up shows all follow.
TEST_F(TacticsDisplay, TheFormationPickerTakesTheNextShapeAndTheLineUpShowsItsPositions) {
    const cKT_Tactic& tactic = *KT_Current_User()->Get_Tactic();
    const int32_t before = tactic.id.GetItemIndex();
    const int32_t shape = Get_Formation_Shape(before);
    const int32_t wanted = Get_Formation_ID(0, shape % KT_FORMATION_SHAPES);
    ASSERT_GT(wanted, 0);
    ASSERT_NE(Get_Formation_Shape(wanted), shape);
    uint8_t old_positions[cKT_Tactic::SLOT_COUNT] = {};
    for (int32_t slot = 0; slot < cKT_Tactic::SLOT_COUNT; ++slot) old_positions[slot] = tactic.slots[slot].position;
    const Picture first;
    harness.UI().SetFocusedElement(formation);
    TacticsDisplay_Key(harness.UI(), UI_INPUT_RIGHT);
    harness.UI().SetFocusedElement(nullptr);
    Frames(20);
    const cKT_Tactic& now = *KT_Current_User()->Get_Tactic();
    EXPECT_EQ(now.id.GetItemIndex(), wanted) << "the user's own tactic of the next shape";
    EXPECT_EQ(formation->GetText(), Get_Formation_Name(wanted));
    const Picture second;
    // Every slot whose position the new shape changes shows its new label, and the window shows it changed.
    int32_t changed = 0;
    for (int32_t slot = 1; slot < cKT_Tactic::SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(TacticsDisplay_Text(*line_up, 1, slot), Get_Position_Short_Name(now.slots[slot].position));
        if (std::string(Get_Position_Short_Name(old_positions[slot])) == Get_Position_Short_Name(now.slots[slot].position))
            continue;
        ++changed;
        EXPECT_GT(TacticsDisplay_InkDifferences(first, Cell(1, slot), second, Cell(1, slot)), 10) << "the label redrawn";
    }
    EXPECT_GT(changed, 0) << "the next shape puts players elsewhere";
    SaveOnFailure(second, "formation");
}

// The edit key picks the second starter up and puts him down on the third: the two change places in the user's
// tactic and on the panel, whose name glyphs change rows while the positions stay with the slots.
TEST_F(TacticsDisplay, TheEditKeyMovesAStarterIntoAnothersPlaceInTheLineUp) {
    cKT_Tactic& tactic = *KT_Current_User()->Get_Tactic();
    const cID second = tactic.slots[1].player, third = tactic.slots[2].player;
    ASSERT_NE(second, third);
    const Picture first;
    cUI_System& ui = harness.UI();
    ui.SetFocusedElement(line_up);
    TacticsDisplay_Key(ui, UI_INPUT_DOWN);
    TacticsDisplay_Key(ui, UI_INPUT_EDIT);
    Frames(2);
    EXPECT_EQ(line_up->GetHeldRow(), 1) << "the second starter held";
    TacticsDisplay_Key(ui, UI_INPUT_DOWN);
    TacticsDisplay_Key(ui, UI_INPUT_EDIT);
    Frames(2);
    EXPECT_EQ(line_up->GetHeldRow(), -1);
    EXPECT_EQ(tactic.slots[1].player, third);
    EXPECT_EQ(tactic.slots[2].player, second);
    EXPECT_EQ(cID::FromValue(line_up->GetStore()->GetAt(1)), third);
    EXPECT_EQ(cID::FromValue(line_up->GetStore()->GetAt(2)), second);
    // The cursor back on the first row, where the first picture had it.
    TacticsDisplay_Key(ui, UI_INPUT_UP);
    TacticsDisplay_Key(ui, UI_INPUT_UP);
    ui.SetFocusedElement(nullptr);
    Frames(10);
    const Picture moved;
    const Rect name1 = Cell(0, 1), name2 = Cell(0, 2);
    // A name drawn on another row may land a pixel's edge differently, so a moved name is told by being far nearer
    // its old picture than two different names are to each other.
    const int distinct = TacticsDisplay_InkDifferences(first, name1, first, name2);
    ASSERT_GT(distinct, 20) << "two different names to tell apart";
    EXPECT_LT(4 * TacticsDisplay_InkDifferences(moved, name1, first, name2), distinct)
        << "the third's name now on the second row";
    EXPECT_LT(4 * TacticsDisplay_InkDifferences(moved, name2, first, name1), distinct)
        << "the second's name now on the third row";
    for (const Rect& position : {Cell(1, 1), Cell(1, 2)})
        EXPECT_LT(TacticsDisplay_InkDifferences(moved, position, first, position), 5) << "the slots' positions stay";
    SaveOnFailure(moved, "moved");
}

}  // namespace KT_UNITY_FILE
}  // namespace

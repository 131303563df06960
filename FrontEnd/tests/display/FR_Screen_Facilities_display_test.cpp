/** @file FR_Screen_Facilities_display_test.cpp The club's facilities screen reached from the hub by the mouse as the
 * window hands it on, a game under way: the training centres the club may buy listed as a sheet with readable
 * headers, its cursor moved by the keys, and the build button ordering the change of the user's training centre to
 * the entry under the cursor. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Column.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"
#include "kt_strings.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
// After both: the game whose desk the test leaves.
#include "DeskRun.h"
#include "ScreenSheets.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr int32_t kTrainingKind = 1;

// What a player weighs: the entries of the training-centre kind in catalogue order, the one the club holds left
// out.
std::vector<int32_t> BuyableTrainingCentres(int32_t own) {
    std::vector<int32_t> indexes;
    for (int32_t index = 1; index <= KT_Fac_Sys->GetHighest(); ++index) {
        const cKT_NG_Cat_Facility* entry = KT_Fac_Sys->Get(index);
        if (entry != nullptr && entry->kind == kTrainingKind && index != own) indexes.push_back(index);
    }
    return indexes;
}

bool IsWhite(const Rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; }

TEST(FacilitiesDisplay, TheCatalogueSheetChosenByKeysOrdersTheTrainingCentresChange) {
    FR_Run_On_The_Desk([](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene* hub_scene,
                          cFR_Base*, cUI_Scene*) {
        cKT_NG_Training_Centre* centre = Get_User_Training_Centre();
        ASSERT_NE(centre, nullptr);
        ASSERT_FALSE(centre->Is_Change_Pending());
        ASSERT_NE(KT_Fac_Sys, nullptr);
        const std::vector<int32_t> buyable = BuyableTrainingCentres(centre->catalogue_index);
        ASSERT_GT(buyable.size(), 3u) << "training centres to choose from";

        // The middle button raises the hub; its club column, then the facilities entry.
        view.Middle_Up();
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the hub settles";
        ASSERT_EQ(FR_Display_Hub_Word, 1);
        cUI_Base* column = hub_scene->FindElementByName("mnu_tb_club");
        cUI_Base* entry = hub_scene->FindElementByName("nclub6_2");
        ASSERT_NE(column, nullptr);
        ASSERT_NE(entry, nullptr);
        FR_DisplayClick(view, ui, flow, nds, column);
        FR_DisplayClick(view, ui, flow, nds, entry);
        ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "club_facilities"));
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the screen settles";
        cUI_Scene* screen = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu())->GetScene();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(ui.GetCurrentScene(), screen);
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(screen->FindElementByName("Catalogue"));
        ASSERT_NE(sheet, nullptr) << "the catalogue is a spreadsheet";
        auto* state = dynamic_cast<cUI_Text*>(screen->FindElementByName("TrainingState"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetText(), KT_Get_Core_String(339)) << "the centre ready before the order";
        EXPECT_FALSE(screen->FindElementByName("CatalogueEmpty")->IsActive()) << "no empty notice over rows";

        // The rows: the club's buyable training centres, each by name, level and cost.
        const cNDS_Store* rows = sheet->GetStore();
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->GetCount(), static_cast<int32_t>(buyable.size()));
        const int32_t shown = std::min<int32_t>(sheet->GetRows(), rows->GetCount());
        ASSERT_GT(shown, 3);
        for (int32_t row = 0; row < shown; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const int32_t index = buyable[static_cast<size_t>(row)];
            const cKT_NG_Cat_Facility* item = KT_Fac_Sys->Get(index);
            EXPECT_EQ(cID::FromValue(rows->GetAt(row)).GetItemIndex(), index);
            const auto text = [&](int32_t c) {
                auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(c, row));
                return cell != nullptr ? cell->GetText() : std::string("(no cell)");
            };
            EXPECT_EQ(text(0), KT_Fac_Sys->Get_Facility_Name(index));
            EXPECT_EQ(text(1), std::to_string(item->level));
            EXPECT_NE(text(2).find_first_of("0123456789"), std::string::npos) << "a cost: " << text(2);
            // Every entry takes days to build, shown in the last column.
            EXPECT_GT(item->value_a, 0u);
            EXPECT_EQ(text(3), std::to_string(item->value_a));
        }
        const Picture opened;
        // The names' glyphs in their cells, the headers readable on the panel.
        for (int32_t row = 1; row < 4; ++row)
            EXPECT_GT(opened.Count(SheetCellBox(*sheet, 0, row), IsWhite), 20) << "the glyphs of row " << row;
        for (int32_t column = 0; column < sheet->GetColumnCount(); ++column)
            EXPECT_GT(SheetHeaderReadablePixels(opened, *sheet, column), 25) << "the header of column " << column;

        // The screen opens on the catalogue: two presses of the down key take its cursor to the third row.
        EXPECT_EQ(ui.GetFocusedElement(), sheet) << "the catalogue has the focus";
        FR_DisplayKey(view, ui, flow, nds, APP_KEY_DOWN);
        FR_DisplayKey(view, ui, flow, nds, APP_KEY_DOWN);
        EXPECT_EQ(sheet->GetSelectedRow(), 2) << "the cursor on the third row";
        const Picture moved;
        // The see-through bar left the first row for the third.
        EXPECT_GT(moved.Differences(opened, SheetCellBox(*sheet, 0, 0), 12), 200) << "the bar off the first row";
        EXPECT_GT(moved.Differences(opened, SheetCellBox(*sheet, 0, 2), 12), 200) << "the bar on the third row";
        EXPECT_GT(moved.Count(SheetCellBox(*sheet, 0, 2), IsWhite), 20) << "the third name reads under the bar";

        // The build button orders the user's training centre changed to the third row's entry; the screen shows it
        // being changed.
        cUI_Base* build = screen->FindElementByName("Build");
        ASSERT_NE(build, nullptr);
        const Rect state_box{static_cast<int>(state->GetLeft()), static_cast<int>(state->GetTop()),
                             static_cast<int>(state->GetRight() - state->GetLeft()),
                             static_cast<int>(state->GetBottom() - state->GetTop())};
        FR_DisplayClick(view, ui, flow, nds, build);
        EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 30)) << "the screen settles";
        EXPECT_TRUE(centre->Is_Change_Pending()) << "the change ordered";
        EXPECT_EQ(centre->target.GetItemIndex(), buyable[2]) << "to the entry under the cursor";
        EXPECT_FALSE(Get_User_Medical_Centre()->Is_Change_Pending()) << "the other centres left alone";
        EXPECT_FALSE(Get_User_Business_Centre()->Is_Change_Pending());
        EXPECT_FALSE(Get_User_Stadium()->Is_Change_Pending());
        EXPECT_EQ(state->GetText(), KT_Get_Core_String(375)) << "the centre shown being changed";
        const Picture ordered;
        EXPECT_GT(ordered.Differences(moved, state_box, 40), 30) << "the new state drawn";
        if (HasFailure() || std::getenv("KT_MENU_PICTURES") != nullptr) {
            opened.Save("club_facilities_opened.ppm");
            ordered.Save("club_facilities_ordered.ppm");
        }
    });
}

}  // namespace KT_UNITY_FILE
}  // namespace

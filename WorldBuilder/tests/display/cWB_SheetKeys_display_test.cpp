/** @file cWB_SheetKeys_display_test.cpp The panel screen's spreadsheet driven by key and pointer input in a real
 * window: the cursor bar, the rows in view and the scroll bar's thumb read back from the pixels. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Field_Text.h"
#include "cUIP_Focus_System.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_System.h"

// Last: it brings in X11's headers.
#include "MenuDisplaySuite.h"
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace menu_harness;

// The panel screen's sheet fields (system context): the rows' list, then each row's name, fitness, kit and level.
constexpr int32_t kSystem = 19;
constexpr int32_t kRows = 1064, kName = 1065, kFitness = 1066, kKit = 1067, kLevel = 1068;
constexpr int32_t kRowCount = 25;
// The sheet's layout: the header's height, the rows' height and the rows in view, the name column's width.
constexpr int kHeader = 28, kRowHeight = 20, kInView = 5, kNameWidth = 160;

int32_t KeysRows(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    auto* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    list->Resize(kRowCount);
    for (int32_t i = 1; i <= kRowCount; ++i) list->Add(cID(7003, static_cast<uint16_t>(i)));
    return 1;
}
// A row's name is its item's: a swap of two rows swaps their names.
std::string KeysItemName(uint16_t item) { return "Row " + std::to_string(item); }
std::string KeysRowName(int32_t row) { return KeysItemName(static_cast<uint16_t>(row + 1)); }
int32_t KeysName(cNDS_Prime* p) {
    if (p->store == nullptr) return 0;
    p->text = KeysItemName(cID::FromValue(p->store->GetAt(p->selection_index)).GetItemIndex());
    return 1;
}
int32_t KeysValue(cNDS_Prime* p) {
    p->sort_value = 3;
    return 1;
}

bool IsLight(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The see-through cursor bar over the band: the band's magenta lightened, so the row's white names still read.
bool IsBar(const Rgb& p) { return p.r > 200 && p.b > 200 && p.g >= 60 && p.g <= 140; }
bool IsThumb(const Rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; }
// The held-row marker's red.
bool IsMarker(const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

// How many pixels two glyph masks disagree on: the same name drawn a row higher or lower differs by a few
// pixels of its glyphs' edges, another name by whole strokes.
constexpr int kSameGlyphs = 8;
int Mismatches(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

// A row's name cell on screen: the pixels light enough to be the white glyphs of a row without the bar.
std::vector<bool> Glyphs(const Picture& picture, const Rect& sheet, int row) {
    std::vector<bool> mask;
    for (int y = 0; y < kRowHeight; ++y)
        for (int x = 4; x < kNameWidth - 4; ++x)
            mask.push_back(IsLight(picture.At(sheet.x + x, sheet.y + kHeader + row * kRowHeight + y)));
    return mask;
}

// One step of input: a key pressed and released, or a click on a row in view.
struct Step {
    const char* what;
    int32_t key;        // a UI input code; 0 for a click
    int click_row;      // the row in view clicked
    int cursor;         // the row in view the bar is on afterwards
    int32_t first_row;  // the list row shown at the top afterwards
    bool focused;       // the sheet holds the focus afterwards
};

class SheetKeysDisplay : public MenuDisplaySuite {
protected:
    void SetUp() override {
        ASSERT_EQ(harness->failed, "");
        ASSERT_NE(description, nullptr);
        BPC_Error().ResetForTests();
        nds = harness->UI().GetNDS();
        ASSERT_NE(nds, nullptr);
        ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
        const struct {
            int32_t field;
            NDS_PrimerFunction primer;
        } primers[] = {{kRows, KeysRows}, {kName, KeysName}, {kFitness, KeysValue}, {kKit, KeysValue},
                       {kLevel, KeysValue}};
        for (const auto& p : primers) ASSERT_EQ(nds->Register_Primer(kSystem, p.field, p.primer), 1);
        harness->UI().SetDataStores(nds);
    }
    void TearDown() override {
        harness->UI().SetFocusedElement(nullptr);
        if (harness->Scene() != nullptr) harness->Scene()->SetFlowNode(nullptr);
        harness->UI().SetDataStores(&harness->stores);
        if (nds != nullptr) nds->Clear();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A key as the view hands it on: pressed, then released, a frame between; the view's key-up opens the
    // latches the press set.
    void Key(int32_t code) {
        harness->UI().ProcessInput(1, code, 1.0f);
        harness->Frames(1);
        harness->UI().ProcessInput(0, code, 1.0f);
        UI_Input.ClearLatches();
    }
    // A left click as the view routes it: the element under the point by the scene's pointer list (one that takes
    // the focus wins over plain ones), pressed, focused and released.
    cUI_Base* Click(float x, float y) {
        cUI_Base* plain = nullptr;
        cUI_Base* hit = nullptr;
        for (cUI_Base* e : harness->Scene()->GetPointerList()) {
            if (!Shown(e) || x < e->GetLeft() || x > e->GetRight() || y < e->GetTop() || y > e->GetBottom()) continue;
            if (e->IsFocusable()) {
                hit = e;
                break;
            }
            if (plain == nullptr) plain = e;
        }
        if (hit == nullptr) hit = plain;
        if (hit == nullptr) return nullptr;
        hit->OnClick(1, x, y);
        harness->Frames(1);
        hit->GetScene()->GetFocusSystem().SetFocus(hit);
        hit->OnClick(0, x, y);
        return hit;
    }
    static bool Shown(const cUI_Base* e) {
        for (; e != nullptr; e = e->GetParent())
            if (!e->IsActive() || !e->IsVisible()) return false;
        return true;
    }

    cNDS_System* nds = nullptr;
};

// The top of the scroll bar's thumb in its track right of the sheet; -1 when no thumb is seen.
int ThumbTop(const Picture& picture, const Rect& sheet) {
    const int bar_x = sheet.x + sheet.w + 12;
    for (int y = sheet.y + kHeader; y < sheet.y + sheet.h + 40; ++y)
        if (IsThumb(picture.At(bar_x, y))) return y;
    return -1;
}

}  // namespace

// 25 rows, 5 in view: a click on the third row, the down key to the last row in view and once past it, page down,
// end, home, down, right, a click on the last row and left. After each the white bar is on the expected row alone,
// the rows show the names of the list rows in view (read from their glyphs: a row shown again draws the same
// glyphs, a new one others), and the scroll bar's thumb stands lower the further down the window is.
TEST_F(SheetKeysDisplay, KeysAndAClickMoveTheCursorBarTheRowsAndTheThumb) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    // The flow's open menu takes input: its scene's focus list is built as the game's flow builds it.
    harness->Scene()->SetFlowNode(harness->flow.active);
    harness->Frames(60);
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(harness->Scene()->FindElementByName("PanelSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetStore()->GetCount(), kRowCount);
    const Rect r = description->Of("panels", "PanelSheet");
    ASSERT_GT(r.w, 0);

    const Step steps[] = {
        {"a click on the third row", 0, 2, 2, 0, true},
        {"down", UI_INPUT_DOWN, 0, 3, 0, true},
        {"down to the last row in view", UI_INPUT_DOWN, 0, 4, 0, true},
        {"down past the page", UI_INPUT_DOWN, 0, 4, 1, true},
        {"page down", UI_INPUT_PAGE_DOWN, 0, 4, 1 + kInView, true},
        {"end", UI_INPUT_END, 0, 4, kRowCount - kInView, true},
        {"home", UI_INPUT_HOME, 0, 0, 0, true},
        {"down", UI_INPUT_DOWN, 0, 1, 0, true},
        // One selectable column: right leaves the sheet for the element beside it, its cursor bar staying put; a
        // click takes the focus back.
        {"right, past the last selectable column", UI_INPUT_RIGHT, 0, 1, 0, false},
        {"a click on the fifth row", 0, 4, 4, 0, true},
        {"left, with nothing left of the sheet to take the focus", UI_INPUT_LEFT, 0, 4, 0, true},
    };
    // The glyphs each list row drew when last seen without the bar, and the thumb's top at each window offset.
    std::vector<std::vector<bool>> seen(kRowCount);
    std::vector<int> thumb_at(kRowCount, -1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key == 0) {
            const float x = static_cast<float>(r.x + 40);
            const float y = static_cast<float>(r.y + kHeader + step.click_row * kRowHeight + kRowHeight / 2);
            ASSERT_EQ(Click(x, y), sheet) << "the click hits the sheet";
        } else {
            Key(step.key);
        }
        EXPECT_EQ(harness->UI().GetFocusedElement() == sheet, step.focused) << "the sheet holds the focus";
        harness->Frames(4);
        const Picture picture;
        if (const char* folder = std::getenv("KT_MENU_PICTURES"))
            picture.Save(std::string(folder) + "/panel_sheet_keys_" + std::to_string(&step - steps) + ".ppm");
        EXPECT_EQ(sheet->GetCursorRow(), step.cursor);
        EXPECT_EQ(sheet->GetDataIndex(), step.first_row);
        for (int row = 0; row < kInView; ++row) {
            const Rect cell{r.x + 4, r.y + kHeader + row * kRowHeight, kNameWidth - 8, kRowHeight};
            const int light = picture.Count(cell, IsLight);
            if (row == step.cursor) {
                EXPECT_GT(picture.Count(cell, IsBar), cell.w * cell.h / 2) << "the bar on row " << row;
                continue;
            }
            EXPECT_LT(picture.Count(cell, IsBar), cell.w * cell.h / 3) << "no bar on row " << row;
            EXPECT_GT(light, 10) << "row " << row << "'s name";
            const auto shown = static_cast<size_t>(step.first_row + row);
            auto* text = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(0, row));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), KeysRowName(static_cast<int32_t>(shown)));
            const std::vector<bool> glyphs = Glyphs(picture, r, row);
            // The same name draws the same glyphs wherever it stands; another name others.
            if (!seen[shown].empty()) {
                EXPECT_LE(Mismatches(glyphs, seen[shown]), kSameGlyphs) << "list row " << shown << " in row " << row;
            }
            for (size_t other = 0; other < seen.size(); ++other) {
                if (other != shown && !seen[other].empty()) {
                    EXPECT_GT(Mismatches(glyphs, seen[other]), 2 * kSameGlyphs)
                        << "row " << row << " shows list row " << other << ", not " << shown;
                }
            }
            seen[shown] = glyphs;
        }
        const int thumb = ThumbTop(picture, r);
        ASSERT_GE(thumb, r.y + kHeader) << "a thumb in the track";
        int& known = thumb_at[static_cast<size_t>(step.first_row)];
        if (known != -1) {
            EXPECT_EQ(thumb, known) << "the same window, the same thumb";
        }
        known = thumb;
        // Lower for a window further down, higher for one further up.
        for (size_t at = 0; at < thumb_at.size(); ++at) {
            if (thumb_at[at] == -1) continue;
            const auto offset = static_cast<int32_t>(at);
            if (offset < step.first_row) {
                EXPECT_GT(thumb, thumb_at[at]) << "below the thumb at " << at;
            }
            if (offset > step.first_row) {
                EXPECT_LT(thumb, thumb_at[at]) << "above the thumb at " << at;
            }
        }
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// One step of picking and swapping rows: a key, or a click on a row in view.
struct PickStep {
    const char* what;
    int32_t key;        // a UI input code; 0 for a click
    int click_row;      // the row in view clicked
    int cursor;         // the row in view the bar is on afterwards
    int32_t first_row;  // the list row shown at the top afterwards
    int32_t held;       // the list row held afterwards; -1 for none
    int32_t swap_a;     // the list rows the step swaps; -1 for none
    int32_t swap_b;
};

// The demo sheet with picking and swapping turned on: down past the page and page down, the edit key picks a
// row up (the red marker on it), the window moves on with the marker following its row, a click and the accept
// key swap the held row with the clicked one (names and glyphs of both rows change places, the marker goes), and
// the edit key twice on one row picks it up and puts it down without a swap.
TEST_F(SheetKeysDisplay, APickedRowIsMarkedWhileHeldAndSwapsWithTheRowItIsDroppedOn) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    harness->Scene()->SetFlowNode(harness->flow.active);
    harness->Frames(60);
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(harness->Scene()->FindElementByName("PanelSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetStore()->GetCount(), kRowCount);
    const Rect r = description->Of("panels", "PanelSheet");
    ASSERT_GT(r.w, 0);
    // The built sheet neither picks nor swaps rows: both are turned on for this test alone.
    const struct Flags {
        cUIP_SpreadSheet* sheet;
        uint32_t built;
        ~Flags() { sheet->SetSheetFlags(built); }
    } flags{sheet, sheet->GetSheetFlags()};
    sheet->SetSheetFlags(flags.built | cUIP_SpreadSheet::SHEET_PICK_ROWS | cUIP_SpreadSheet::SHEET_SWAP_ROWS);
    const float click_x = static_cast<float>(r.x + 40);
    const auto ClickY = [&](int row) { return static_cast<float>(r.y + kHeader + row * kRowHeight + kRowHeight / 2); };
    ASSERT_EQ(Click(click_x, ClickY(0)), sheet);
    Key(UI_INPUT_HOME);
    ASSERT_EQ(sheet->GetDataIndex(), 0);
    ASSERT_EQ(sheet->GetCursorRow(), 0);

    const PickStep steps[] = {
        {"down", UI_INPUT_DOWN, 0, 1, 0, -1, -1, -1},
        {"down", UI_INPUT_DOWN, 0, 2, 0, -1, -1, -1},
        {"down", UI_INPUT_DOWN, 0, 3, 0, -1, -1, -1},
        {"down to the last row in view", UI_INPUT_DOWN, 0, 4, 0, -1, -1, -1},
        {"down past the page", UI_INPUT_DOWN, 0, 4, 1, -1, -1, -1},
        {"page down", UI_INPUT_PAGE_DOWN, 0, 4, 6, -1, -1, -1},
        {"up", UI_INPUT_UP, 0, 3, 6, -1, -1, -1},
        {"up", UI_INPUT_UP, 0, 2, 6, -1, -1, -1},
        {"the edit key picks list row 8 up", UI_INPUT_EDIT, 0, 2, 6, 8, -1, -1},
        {"down, the row held", UI_INPUT_DOWN, 0, 3, 6, 8, -1, -1},
        {"down, the row held", UI_INPUT_DOWN, 0, 4, 6, 8, -1, -1},
        {"down past the page: the marker follows its row up", UI_INPUT_DOWN, 0, 4, 7, 8, -1, -1},
        {"a click on list row 10", 0, 3, 3, 7, 8, -1, -1},
        {"accept swaps list rows 8 and 10", UI_INPUT_ACCEPT, 0, 3, 7, -1, 8, 10},
        {"the edit key picks list row 10 up", UI_INPUT_EDIT, 0, 3, 7, 10, -1, -1},
        {"up, the row held", UI_INPUT_UP, 0, 2, 7, 10, -1, -1},
        {"down, back on the held row", UI_INPUT_DOWN, 0, 3, 7, 10, -1, -1},
        {"the edit key on the held row puts it down", UI_INPUT_EDIT, 0, 3, 7, -1, -1, -1},
    };
    // The items in list order as the steps leave them, and the glyphs each item's name drew when last seen plain.
    std::vector<uint16_t> order;
    for (int32_t i = 1; i <= kRowCount; ++i) order.push_back(static_cast<uint16_t>(i));
    std::vector<std::vector<bool>> seen(kRowCount + 1);
    for (const PickStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key == 0) {
            ASSERT_EQ(Click(click_x, ClickY(step.click_row)), sheet) << "the click hits the sheet";
        } else {
            Key(step.key);
        }
        if (step.swap_a != -1) std::swap(order[static_cast<size_t>(step.swap_a)], order[static_cast<size_t>(step.swap_b)]);
        EXPECT_EQ(harness->UI().GetFocusedElement(), sheet) << "the sheet holds the focus";
        harness->Frames(4);
        const Picture picture;
        if (const char* folder = std::getenv("KT_MENU_PICTURES"))
            picture.Save(std::string(folder) + "/panel_sheet_pick_" + std::to_string(&step - steps) + ".ppm");
        EXPECT_EQ(sheet->GetCursorRow(), step.cursor);
        EXPECT_EQ(sheet->GetDataIndex(), step.first_row);
        EXPECT_EQ(sheet->GetHeldRow(), step.held);
        for (int32_t row = 0; row < kRowCount; ++row) {
            EXPECT_EQ(cID::FromValue(sheet->GetStore()->GetAt(row)).GetItemIndex(), order[static_cast<size_t>(row)])
                << "list row " << row;
        }
        for (int row = 0; row < kInView; ++row) {
            const int32_t list_row = step.first_row + row;
            const uint16_t item = order[static_cast<size_t>(list_row)];
            const int top = r.y + kHeader + row * kRowHeight;
            // The marker spans the row; right of the name column the cursor bar never covers it.
            const Rect beside{r.x + kNameWidth + 8, top + 2, r.w - kNameWidth - 16, kRowHeight - 4};
            const int red = picture.Count(beside, IsMarker);
            if (list_row == step.held) {
                EXPECT_GT(red, beside.w * beside.h / 2) << "the marker on row " << row;
            } else {
                EXPECT_LT(red, beside.w * beside.h / 20) << "no marker on row " << row;
            }
            const Rect cell{r.x + 4, top, kNameWidth - 8, kRowHeight};
            // On the held row the marker, drawn after the bar, covers it.
            if (row == step.cursor && list_row == step.held) continue;
            if (row == step.cursor) {
                EXPECT_GT(picture.Count(cell, IsBar), cell.w * cell.h / 2) << "the bar on row " << row;
                continue;
            }
            EXPECT_LT(picture.Count(cell, IsBar), cell.w * cell.h / 3) << "no bar on row " << row;
            auto* text = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(0, row));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), KeysItemName(item)) << "row " << row;
            // The item's name draws its own glyphs wherever its row stands, marked or not.
            const std::vector<bool> glyphs = Glyphs(picture, r, row);
            if (!seen[item].empty()) {
                EXPECT_LE(Mismatches(glyphs, seen[item]), kSameGlyphs) << "item " << item << " in row " << row;
            }
            for (size_t other = 1; other < seen.size(); ++other) {
                if (other != item && !seen[other].empty()) {
                    EXPECT_GT(Mismatches(glyphs, seen[other]), 2 * kSameGlyphs)
                        << "row " << row << " shows item " << other << ", not " << item;
                }
            }
            seen[item] = glyphs;
        }
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace

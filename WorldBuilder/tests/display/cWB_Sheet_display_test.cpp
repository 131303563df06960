/** @file cWB_Sheet_display_test.cpp The panel screen's spreadsheet filled through the data stores, drawn in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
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

int32_t g_row_count = 25;

// The rows the list primer gives: IDs 1 ... g_row_count of a kind of their own.
int32_t SheetRows(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    auto* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    list->Resize(g_row_count);
    for (int32_t i = 1; i <= g_row_count; ++i) list->Add(cID(7003, static_cast<uint16_t>(i)));
    return 1;
}
std::string RowName(int32_t row) { return "Row " + std::to_string(row + 1); }
int32_t SheetName(cNDS_Prime* p) {
    p->text = RowName(p->selection_index);
    return 1;
}
int32_t SheetFitness(cNDS_Prime* p) {
    p->sort_value = 80;
    return 1;
}
// The gold icon of the panels' page.
int32_t SheetKit(cNDS_Prime* p) {
    p->picture.SetViewMode(2);
    const float icon[4] = {204, 119, 218, 132};
    for (int i = 0; i < 4; ++i) p->picture.uv[i] = icon[i] / 512;
    return 1;
}
int32_t SheetLevel(cNDS_Prime* p) {
    p->sort_value = 3;
    return 1;
}

class SheetDisplay : public MenuDisplaySuite {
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
        } primers[] = {{kRows, SheetRows}, {kName, SheetName}, {kFitness, SheetFitness}, {kKit, SheetKit},
                       {kLevel, SheetLevel}};
        for (const auto& p : primers) ASSERT_EQ(nds->Register_Primer(kSystem, p.field, p.primer), 1);
        harness->UI().SetDataStores(nds);
    }
    void TearDown() override {
        harness->UI().SetDataStores(&harness->stores);
        if (nds != nullptr) nds->Clear();
        g_row_count = 25;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    cUIP_SpreadSheet* Enter() {
        if (!harness->Enter("panels")) return nullptr;
        harness->Frames(60);
        return dynamic_cast<cUIP_SpreadSheet*>(harness->Scene()->FindElementByName("PanelSheet"));
    }

    cNDS_System* nds = nullptr;
};

bool IsLight(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The see-through cursor bar over the band: the band's magenta lightened, so the row's white names still read.
bool IsBar(const Rgb& p) { return p.r > 200 && p.b > 200 && p.g >= 60 && p.g <= 140; }

}  // namespace

// 25 rows through the real data-store system: the first page's header captions over its band, five rows of cells
// with the names the primer gives, the white cursor bar on the first row's name, and the scroll bar's thumb at the
// top of its track right of the sheet.
TEST_F(SheetDisplay, ThePanelScreensSheetShowsItsHeaderRowsCursorAndScrollBar) {
    cUIP_SpreadSheet* sheet = Enter();
    ASSERT_NE(sheet, nullptr) << harness->failed;
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_sheet.ppm");
    ASSERT_EQ(sheet->GetStore()->GetCount(), 25);
    ASSERT_EQ(sheet->GetColumnCount(), 4);
    for (int32_t row = 0; row < 5; ++row) {
        auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(0, row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetText(), RowName(row));
    }
    const cUI_Base* notice = harness->Scene()->FindElementByName("SheetEmpty");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->IsActive(), 0) << "no notice over a list with rows";

    const Rect r = description->Of("panels", "PanelSheet");
    ASSERT_GT(r.w, 0);
    // The name column: 160 wide from the sheet's left; the header 28 high with its captions in the header's grey,
    // the band behind the rows below it, 20 high each.
    const Rect header{r.x, r.y, 160, 28};
    const auto is_band = [](const Rgb& p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    const auto is_ink = [](const Rgb& p) { return p.r < 120 && p.g < 120 && p.b < 120 && p.r + p.g + p.b > 60; };
    EXPECT_GT(picture.Count(header, is_ink), 10) << "the header's caption";
    EXPECT_EQ(picture.Count(header, is_band), 0) << "no band over the header";
    // Right of the level column nothing is drawn over the band.
    const Rect band_rows{r.x + 360, r.y + 28 + 2, 32, 5 * 20 - 4};
    EXPECT_EQ(picture.Count(band_rows, is_band), band_rows.w * band_rows.h)
        << "the band behind the rows: " << picture.At(r.x + 370, r.y + 118).Text();
    const Rect cursor_row{r.x + 4, r.y + 28, 152, 20};
    EXPECT_GT(picture.Count(cursor_row, IsBar), 152 * 20 / 2) << "the cursor bar: " << picture.At(r.x + 150, r.y + 38).Text();
    // The sheet's height holds five whole rows below the header: the last one, flush with its foot, is drawn too.
    for (int row = 1; row < 5; ++row) {
        const Rect cell{r.x + 4, r.y + 28 + 20 * row, 152, 20};
        EXPECT_GT(picture.Count(cell, IsLight), 10) << "row " << row << "'s name";
        EXPECT_LT(picture.Count(cell, IsBar), 152 * 20 / 3) << "row " << row << " has no bar";
    }
    // The bar's track runs down from below the header: its thumb (5 of 25 rows in view) white at the top.
    const int bar_x = r.x + r.w + 12;
    const auto is_thumb = [](const Rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    EXPECT_GT(picture.Count(Rect{bar_x - 3, r.y + 28 + 14, 6, 10}, is_thumb), 10)
        << "the thumb: " << picture.At(bar_x, r.y + 48).Text();
    EXPECT_EQ(picture.Count(Rect{bar_x - 3, r.y + r.h - 12, 6, 8}, is_thumb), 0) << "the track's foot has no thumb";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// An empty list: the notice menu shows its text where the rows would be, and no cursor bar is drawn.
TEST_F(SheetDisplay, AnEmptyListShowsTheNoticeInsteadOfACursor) {
    g_row_count = 0;
    cUIP_SpreadSheet* sheet = Enter();
    ASSERT_NE(sheet, nullptr) << harness->failed;
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_sheet_empty.ppm");
    EXPECT_EQ(sheet->GetStore()->GetCount(), 0);
    const cUI_Base* notice = harness->Scene()->FindElementByName("SheetEmpty");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->IsActive(), 0);
    const Rect text = description->Of("panels", "SheetEmptyText");
    ASSERT_GT(text.w, 0);
    EXPECT_GT(picture.Count(text, IsLight), 20) << "the notice's text";
    const Rect r = description->Of("panels", "PanelSheet");
    EXPECT_LT(picture.Count(Rect{r.x + 4, r.y + 28, 152, 20}, IsLight), 152 * 20 / 3) << "no cursor bar";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace

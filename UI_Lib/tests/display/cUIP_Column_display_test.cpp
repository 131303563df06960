/** @file cUIP_Column_display_test.cpp A list column's header and text cells drawn in a real window, then scrolled a row. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Store.h"
#include "cUIP_Column.h"
#include "cUIP_Field_Text.h"
#include "cUIP_Frame.h"
// Before X11's macros: files compiled after this one in a batch take the text element's header as it is.
#include "cUI_Text.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Texture.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// A sheet 200 x 120 with its top left at (200, 200), drawing its cells into the font's batch.
class ColumnSheet : public cUIP_Frame {
public:
    int32_t IsDynamic() override { return 1; }
    cNDS_Store* GetStore() override { return &store; }
    cZE_ZPlane_Texture* GetBatch() override { return batch; }
    cNDS_Store store;
    cZE_ZPlane_Texture* batch = nullptr;
};

class ColumnDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        font->fonts.SetDefaultFont(font->fonts.GetFont(font->number));
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.batches = {{11001, 0, 64}};
        LoadNodes(scene, {}, {layer});
        sheet.SetScene(&scene);
        sheet.SetLayer(10);
        sheet.SetWidth(200);
        sheet.SetHeight(120);
        Zmat4f at;
        at.m[12] = 300;
        at.m[13] = 260;
        sheet.SetMatrix(at);
        sheet.store.Create_Store(cNDS_Base_Store::ID);
        sheet.store.Get_ID_List()->Resize(8);
        for (uint16_t i = 1; i <= 8; ++i) sheet.store.Get_ID_List()->Add(cID(7003, i));
        cZE_Font* f = font->fonts.GetFont(font->number);
        sheet.batch = scene.GetLayerSystem().GetBatchForTexture(10, f->GetTexture());
        ASSERT_NE(sheet.batch, nullptr);
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        font.reset();
        cBPC_CharMap::Free();
    }
    void Show() {
        // The header and every cell draw through the sheet's batch, which they join once.
        if (!joined) {
            sheet.batch->JoinDynamic(&column.GetHeader().GetPrimitive());
            for (int32_t i = 0; i < column.GetCellCount(); ++i) sheet.batch->JoinDynamic(&column.GetCell(i)->GetPrimitive());
            joined = true;
        }
        int32_t row = 0;
        ASSERT_EQ(column.DrawColumn(10, 0, row), 1);
        rows_drawn = row;
        ClearView();
        scene.GetLayerSystem().Draw();
        glFinish();
    }
    // Light pixels in the band of a row's cell (its 20 pixels from `top` within the sheet).
    int LightIn(int top) {
        int n = 0;
        for (int y = 200 + top; y < 200 + top + 20; ++y)
            for (int x = 209; x < 209 + 100; ++x) {
                const std::vector<int> p = Pixel(x, y);
                n += p[0] > 150 && p[1] > 150 && p[2] > 150 ? 1 : 0;
            }
        return n;
    }

    cBPC_TypeID_System types;
    std::unique_ptr<UI_TestFont> font;
    ColumnSheet sheet;
    cUIP_Column column;
    int32_t rows_drawn = 0;
    bool joined = false;
};

}  // namespace

// A 28-pixel header, then 20-pixel rows: (120 - 28) / 20 = 4 cells. The header's glyphs in its grey, each cell's in
// white; scrolling one row forward keeps three cells' texts and leaves the incoming cell to be primed.
TEST_F(ColumnDisplay, TheHeaderAndTheRowsCellsShowTheirTextsAndScrollByARow) {
    column.SetOwner(&sheet);
    column.GetHeader().SetText("ab");
    column.GetHeader().SetSize(100, 28);
    column.EnsureTextTemplate();
    ASSERT_EQ(column.GetCellCount(), 4);
    const char* texts[] = {"a", "", "ab", ""};
    for (int32_t i = 0; i < 4; ++i) {
        auto* cell = static_cast<cUIP_Field_Text*>(column.GetCell(i));
        cell->SetText(texts[i][0] != '\0' ? texts[i] : " ");
        cell->SetNeedsPriming(false);
    }
    Show();
    EXPECT_EQ(rows_drawn, 4);
    // The header's "ab" centred in 100 from (209, 200): grey, not white.
    int grey = 0, white = 0;
    for (int y = 200; y < 228; ++y)
        for (int x = 209; x < 309; ++x) {
            const std::vector<int> p = Pixel(x, y);
            grey += p[0] == 44 && p[1] == 48 && p[2] == 53 ? 1 : 0;
            white += p[0] > 150 ? 1 : 0;
        }
    EXPECT_GT(grey, 20) << "the header's glyphs";
    EXPECT_EQ(white, 0) << "no white in the header";
    const int row0 = LightIn(28), row1 = LightIn(48), row2 = LightIn(68);
    EXPECT_GT(row0, 10) << "row 0's 'a'";
    EXPECT_EQ(row1, 0) << "row 1 is blank";
    EXPECT_GT(row2, row0) << "row 2's 'ab' against 'a'";
    EXPECT_EQ(Pixel(209 + 150, 200 + 40), kBlack) << "nothing right of the column";

    // One row forward: the cells of rows 1-3 move up with their texts; the first becomes the last, to be primed.
    column.ScrollCells(1);
    EXPECT_TRUE(column.GetCell(3)->NeedsPriming());
    column.GetCell(3)->SetNeedsPriming(false);
    Show();
    EXPECT_EQ(LightIn(28), 0) << "blank row 1 now at the top";
    EXPECT_EQ(LightIn(48), row2) << "'ab' one row up";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace

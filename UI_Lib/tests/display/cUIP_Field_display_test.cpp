/** @file cUIP_Field_display_test.cpp A column of the five cell kinds drawn by a small list in a real window. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "WB_ImageWriters.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Store.h"
#include "cRM_System.h"
#include "cUIP_Field_FreqBonus.h"
#include "cUIP_Field_Icon.h"
#include "cUIP_Field_Level.h"
#include "cUIP_Field_Progress.h"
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

// A list drawing dynamically: each cell draws into the batch of its texture, which the list hands it while the
// cell draws, and the cell's drawables join that batch.
class ColumnList : public cUIP_Frame {
public:
    int32_t IsDynamic() override { return 1; }
    cNDS_Store* GetStore() override { return &store; }
    cZE_ZPlane_Texture* GetBatch() override { return current; }
    void DrawCell(cUIP_Field& cell, cZE_Texture* texture, float x, float y) {
        current = scene->GetLayerSystem().GetBatchForTexture(layer, texture);
        ASSERT_NE(current, nullptr);
        current->JoinDynamic(&cell.GetPrimitive());
        ASSERT_EQ(cell.Draw(0, x, y), 1);
    }
    cNDS_Store store;
    cZE_ZPlane_Texture* current = nullptr;
};

class FieldDisplay : public UI_DisplayTest {
protected:
    // Textured quads take the page times their colour, solid ones their colour.
    const char* Fragment() const override {
        return "#version 120\nuniform sampler2D page;\n"
               "void main() { gl_FragColor = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : "
               "gl_Color; }\n";
    }
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        font->fonts.SetDefaultFont(font->fonts.GetFont(font->number));
        // Texture page 2 opaque white; the default cell icon blue.
        Texture(page, "page2.png", 512, {255, 255, 255, 255});
        Texture(icon, "icon.png", 16, {0, 0, 255, 255});
        Resource(RESOURCE_TEXPAGE, 2, &page);
        Resource(RESOURCE_ZTEXTURE, 10424, &icon);
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.batches = {{11001, 0, 8}, {11002, 0, 8}, {11003, 0, 8}};
        LoadNodes(scene, {}, {layer});
        list.SetScene(&scene);
        list.SetLayer(10);
        list.SetWidth(400);
        list.SetHeight(200);
        Zmat4f at;
        at.m[12] = 400;
        at.m[13] = 300;
        list.SetMatrix(at);
        list.store.Create_Store(cNDS_Base_Store::ID);
        list.store.Get_ID_List()->Resize(1);
        list.store.Get_ID_List()->Add(cID(7003, 1));
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        font.reset();
        rm.Reset();
        cBPC_CharMap::Free();
    }
    void Texture(cZE_Texture& into, const char* name, int size, const std::vector<uint8_t>& rgba) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < size * size; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        const std::string path = folder.Path() + "/" + name;
        ASSERT_TRUE(WB_WritePNG(path.c_str(), pixels.data(), size, size, 4));
        ASSERT_EQ(into.LoadFromFile(path.c_str(), 0), BPC_ERR_OK);
    }
    void Resource(int32_t kind, int32_t number, cZE_Texture* texture) {
        cRM_Resource* r = rm.CreateResource(1, number, kind, "cell.png");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(texture);
    }
    template <class Kind>
    void Place(Kind& cell, float w, float h) {
        cell.SetOwner(&list);
        cell.SetSize(w, h);
        cell.SetBinding(3, 40);
    }

    cBPC_TypeID_System types;
    QualitySettings settings;
    cRM_System rm;
    TestFolder folder;
    std::unique_ptr<UI_TestFont> font;
    cZE_Texture page, icon;
    ColumnList list;
    cUIP_Field_Text text;
    cUIP_Field_Progress bar;
    cUIP_Field_Icon picture;
    cUIP_Field_FreqBonus bonus;
    cUIP_Field_Level level;
};

}  // namespace

// The list's top left is (200, 200); each cell sits one pixel left of its place in the list.
TEST_F(FieldDisplay, AColumnOfTheFiveKindsShowsItsGlyphBarIconAndLevelIcons) {
    Place(text, 100, 20);
    text.SetText("ab");
    Place(bar, 100, 20);
    bar.SetValue(50);
    bar.ApplyColours(cZE_QuadColours());
    Place(picture, 100, 40);
    picture.SetNeedsPriming(true);
    ASSERT_EQ(picture.Update(1, 0), 1);  // a row past the list: the default icon
    Place(bonus, 100, 20);
    bonus.SetValue(5);
    Place(level, 100, 20);
    level.SetValue(3);
    cZE_Font* f = font->fonts.GetFont(font->number);
    list.DrawCell(text, f->GetTexture(), 10, 0);
    list.DrawCell(bar, &page, 10, 30);
    list.DrawCell(picture, &icon, 10, 60);
    list.DrawCell(bonus, f->GetTexture(), 10, 110);
    list.DrawCell(level, &page, 10, 140);
    ClearView();
    scene.GetLayerSystem().Draw();
    glFinish();

    // "ab" centred in 100: 'a' from x 40 to 48, on the baseline 14 and 12 high.
    EXPECT_EQ(Pixel(209 + 43, 200 + 8), (std::vector<int>{255, 255, 255})) << "inside 'a'";
    EXPECT_EQ(Pixel(209 + 49, 200 + 8), kBlack) << "between the glyphs";
    EXPECT_EQ(Pixel(209 + 30, 200 + 8), kBlack) << "before the text";
    // The bar from x 3, 44 wide at 50 %, 10 high from y 5, in the first band's near white; its shadow beyond it.
    EXPECT_EQ(Pixel(209 + 20, 230 + 10), (std::vector<int>{254, 252, 250}));
    EXPECT_EQ(Pixel(209 + 60, 230 + 10), kBlack);
    // The 16-pixel icon centred in the 100 x 40 cell.
    EXPECT_EQ(Pixel(209 + 50, 260 + 20), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Pixel(209 + 30, 260 + 20), kBlack);
    // Three level icons 14 wide centred from x 1: the third's centre at 29, nothing at the fourth's.
    EXPECT_EQ(Pixel(209 + 29, 340 + 10), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Pixel(209 + 43, 340 + 10), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace

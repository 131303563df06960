/** @file cUI_TextDraw_test.cpp The text element in its font: the ticker, measuring, dynamic drawing and its glyph quads. */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "TextFixtures.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUIP_Title.h"
#include "cUI_Text.h"
#include "cUI_TextList.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Gives each test a text element's full surroundings: the western character map, the type system,
// a recording GL, a test font and a scene. Tests make elements directly with Make or load them
// from a menu image built in memory, draw them, and then read the element's state or the font's
// quad log.
class TextDrawing : public ::testing::Test {
protected:
    // The recorder gets its answers before ZE_GL is initialised, and the font is made only once GL
    // is up. A failed step is fatal, so the test body does not run on half a set-up.
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        UI_SetSceneLink(&link);
    }
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        // A test may have set a flow that was its own local. That object is gone by now, so the
        // pointer is cleared before the system itself is destroyed.
        ui.SetFlow(nullptr);
        font.reset();
        cBPC_CharMap::Free();
        ZE_GL().ResetCache();
        BPC_Error().ResetForTests();
    }
    // Makes an element, enters it in the scene's list and returns it for the test to use; the
    // tests do not delete it. The text is set last, when font, mode and width are already in
    // place.
    cUI_Text* Make(uint16_t item, const char* t, int32_t mode, float width) {
        auto* e = new cUI_Text();
        e->SetElementID(cID(UILIB_TYPEID::Text, item));
        e->SetScene(&scene);
        scene.GetElements().push_back(e);
        e->SetFontID(font->ID());
        e->SetTextMode(mode);
        e->SetWidth(width);
        e->SetText(t);
        return e;
    }

    cBPC_TypeID_System types;
    RecordingGL gl;
    std::unique_ptr<UI_TestFont> font;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

TEST_F(TextDrawing, ATickerMovesOnlyWhenWiderThanItsBox) {
    // The offset starts at the box width, 50, and falls by one a draw. Five draws give 45, where
    // 50 - 10 - 45 leaves no room for a letter. Sixty give -10, where 50 - 10 + 10 leaves room for
    // five. The 61st would give -11, so the first letter is dropped, its width of 10 is added back
    // for -1, and 41 pixels hold four letters.
    struct Case {
        const char* what;
        const char* text;
        bool forced;  // the option that moves any ticker
        int draws;
        float offset;
        size_t start;
        const char* shown;
    };
    // Letters are 10 wide; the box is 50, so a character fits while 50 - 10 - offset leaves room for it.
    const Case cases[] = {
        {"narrower: stays", "ab", false, 100, 0, 0, "ab"},
        {"narrower but forced: enters from the right", "ab", true, 5, 45, 0, ""},
        {"wider: one pixel a frame", "abcdefghij", false, 60, -10, 0, "abcde"},
        {"its first letter gone: the next one leads", "abcdefghij", false, 61, -1, 1, "bcde"},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUI_Text* e = Make(item++, c.text, cUI_Text::MODE_TICKER, 50);
        if (c.forced) e->SetTextOptions(e->GetTextOptions() | cUI_Text::TXO_BIT23);
        float before = 0;
        for (int i = 0; i < c.draws; ++i) {
            // Taken anew before each draw, so after the loop the difference covers the last draw
            // alone.
            before = e->GetTransform()[12];
            EXPECT_EQ(e->Draw(), 1);
        }
        EXPECT_FLOAT_EQ(e->GetScrollOffset(), c.offset);
        EXPECT_EQ(e->GetScrollStart(), c.start);
        EXPECT_EQ(e->GetTickerText(), c.shown);
        // The text is drawn where the ticker has moved it.
        const float moved = e->GetTransform()[12] - before;
        // The fourth case is left out on purpose: its last draw takes the offset from -10 to -1 as
        // the leading letter changes, so the plain step of one pixel does not hold there.
        if (c.offset == 0) {
            EXPECT_FLOAT_EQ(moved, 0);
        } else if (c.start == 0) {
            EXPECT_FLOAT_EQ(moved, -1);
        }
    }
}

TEST_F(TextDrawing, ATickerWaitsForTheFlowsTransitionAndWrapsAround) {
    FakeFlow flow;
    ui.SetFlow(&flow);
    cUI_Text* e = Make(1, "abcdefghij", cUI_Text::MODE_TICKER, 50);
    flow.transition = true;
    for (int i = 0; i < 5; ++i) e->Draw();
    // Five draws during the transition leave the text where it enters, at the full box width.
    EXPECT_FLOAT_EQ(e->GetScrollOffset(), 50);
    flow.transition = false;
    // Ten letters of ten pixels: after the last one the text comes in again from the right.
    bool wrapped = false;
    // The limit is only a stop for a ticker that never wraps. Losing the first letter takes 61
    // draws and each of the other nine takes 10 more, so the wrap is due at draw 151.
    for (int i = 0; i < 200 && !wrapped; ++i) {
        const size_t start = e->GetScrollStart();
        e->Draw();
        // Only the step from the last letter straight back to the first counts as a wrap.
        wrapped = start == 9 && e->GetScrollStart() == 0;
        ASSERT_LT(e->GetScrollStart(), 10u);
    }
    EXPECT_TRUE(wrapped);
    // The new round does not begin at 50: the last letter's 10 pixels and the one pixel that
    // tipped it out are carried over, giving 39.
    EXPECT_FLOAT_EQ(e->GetScrollOffset(), 50 - 10 - 1);
    // Another mode shows the text in place.
    e->SetTextMode(cUI_Text::MODE_NORMAL);
    EXPECT_EQ(e->IsDynamic(), 0);
}

TEST_F(TextDrawing, DynamicForTickersFocusBindingsAndUpdateModes) {
    struct Case {
        const char* what;
        // Each row changes one property of an otherwise plain text, so the answer can be put down
        // to that property alone.
        std::function<void(cUI_Text&)> setup;
        int32_t dynamic;
    };
    const Case cases[] = {
        {"plain, however large", [](cUI_Text& e) { e.SetWidth(600); }, 0},
        {"ticker", [](cUI_Text& e) { e.SetTextMode(cUI_Text::MODE_TICKER); }, 1},
        {"focusable", [](cUI_Text& e) { e.SetFocusable(1); }, 1},
        {"bound to a field", [](cUI_Text& e) { e.GetNDSID().SetKeyBit(5u << 6, true); }, 1},
        {"update mode 1", [](cUI_Text& e) { e.SetUpdateMode(1); }, 0},
        {"update mode 2", [](cUI_Text& e) { e.SetUpdateMode(2); }, 1},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUI_Text* e = Make(item++, "ab", cUI_Text::MODE_NORMAL, 100);
        c.setup(*e);
        EXPECT_EQ(e->IsDynamic(), c.dynamic);
        // The two queries must agree for every row here.
        EXPECT_EQ(e->IsDynamicNow(), c.dynamic);
    }
}

TEST_F(TextDrawing, OneCornersColour) {
    cUI_Text* e = Make(1, "ab", cUI_Text::MODE_NORMAL, 100);
    // Clears the flags that making the element raised, so those read below come from the colour
    // call alone.
    e->SetChangeFlags(0);
    e->SetCornerColour(2, 0x11223344u);
    // The lowest byte of the value is stored first. The comparison is made on bytes, so it checks
    // the layout in memory and not just the number.
    const uint8_t expected[4] = {0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(e->GetColourBlock().corner[2], expected, 4), 0);
    // Corner 1 keeps its 255: setting one corner does not spill into its neighbour.
    EXPECT_EQ(e->GetColourBlock().corner[1][0], 255);
    EXPECT_EQ(e->GetChangeFlags(), cUI_Base::CH_COLOUR | cUI_Base::CH_REDRAW);
    // Without the full-redraw flag a colour is only a colour change.
    e->SetTextFlags(e->GetTextFlags() & ~cUI_Text::TXF_COLOUR_REDRAWS);
    e->SetChangeFlags(0);
    e->SetCornerColour(0, 0);
    EXPECT_EQ(e->GetChangeFlags(), cUI_Base::CH_COLOUR);
}

TEST_F(TextDrawing, HeightsAndWhetherATextFits) {
    cUI_Text* line = Make(1, "abc", cUI_Text::MODE_NORMAL, 40);
    EXPECT_FLOAT_EQ(line->GetTextHeight(), 12);
    EXPECT_FLOAT_EQ(line->MeasureText(), 12);
    // Two letters take 20 of the 25 pixels, so each pair stands on a line of its own and the text
    // needs three lines.
    cUI_Text* wrapped = Make(2, "aa bb cc", cUI_Text::MODE_WRAP, 25);
    const float three = wrapped->GetTextHeight();
    cUI_Text* one = Make(3, "aa", cUI_Text::MODE_WRAP, 25);
    // Only more than twice one line is asked for, which leaves the spacing between lines open.
    EXPECT_GT(three, 2 * one->GetTextHeight());
    EXPECT_FLOAT_EQ(wrapped->MeasureText(), three);
    // The measured height is kept until the text changes.
    wrapped->SetWidth(200);
    EXPECT_FLOAT_EQ(wrapped->GetTextHeight(), three);
    wrapped->SetText("aa bb cc dd");
    EXPECT_FLOAT_EQ(wrapped->GetTextHeight(), one->GetTextHeight());

    // Widths at the edge of the 40 pixel box: four small letters make exactly 40 and fit, five
    // make 50 and do not. With the upper option "abc" is measured as capitals, 60 wide, while "AB"
    // is 40 without it. A null text fits.
    struct Case {
        const char* text;
        bool upper;
        int32_t fits;
    };
    // The box is 40 wide; capitals are 20.
    const Case cases[] = {
        {"abcd", false, 1}, {"abcde", false, 0}, {"abc", true, 0}, {"AB", false, 1}, {nullptr, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "null");
        // The same element serves all rows, so the option has to be cleared as well as set.
        line->SetTextOptions(c.upper ? (line->GetTextOptions() | cUI_Text::TXO_UPPER) : (line->GetTextOptions() & ~cUI_Text::TXO_UPPER));
        EXPECT_EQ(line->FitsWidth(c.text), c.fits);
    }
    // Without a font everything fits and nothing has a height.
    cUI_Text bare;
    bare.SetWidth(1);
    EXPECT_EQ(bare.FitsWidth("abcdef"), 1);
    EXPECT_FLOAT_EQ(bare.GetTextHeight(), 0);
}

TEST_F(TextDrawing, StaticTextFillsItsSlotsAndDynamicTextFlushesItsBatch) {
    WB_Menu menu;
    // String 0 is left empty, so the index 1 used by both blocks means "abc".
    menu.strings = {"", "abc"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.batches.push_back({11001, 64, 64});
    menu.layers.push_back(layer);
    for (uint16_t item = 1; item <= 2; ++item) {
        WB_MenuNode n;
        n.id = cID(UILIB_TYPEID::Text, item).GetValue();
        n.flags = (1u << 1) | (1u << 2);  // active, visible
        n.width = 100;
        n.height = 20;
        WB_MenuTextBlock block;
        block.string_index = 1;
        block.font_id = font->ID().GetValue();
        if (item == 2) block.flags = 2u << 10;  // ticker
        n.body = WB_BuildMenuTextBlock(block);
        menu.nodes.push_back(n);
    }
    const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "texts.mnb"), 1);
    auto* still = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 1)));
    auto* moving = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 2)));
    ASSERT_NE(still, nullptr);
    ASSERT_NE(moving, nullptr);
    // The static layers are built before the elements are given their batches, and both steps come
    // before the first draw, which needs the batch to write into.
    scene.GetLayerSystem().RebuildStatic();
    scene.GetLayerSystem().AssignBatch(still);
    scene.GetLayerSystem().AssignBatch(moving);
    ASSERT_NE(still->GetBatch(), nullptr);
    TextQuadLog& log = font->log;
    EXPECT_EQ(still->Draw(), 1);
    ASSERT_EQ(log.begun.size(), 1u);
    EXPECT_EQ(log.begun[0], still);
    EXPECT_EQ(log.ended, 1);
    // One quad for each letter of "abc"; none may be dropped for want of a slot.
    EXPECT_EQ(log.static_quads.size(), 3u);
    EXPECT_EQ(log.GetStaticWritten(), 3u);
    EXPECT_EQ(log.GetStaticDropped(), 0u);
    EXPECT_EQ(moving->Draw(), 1);
    // The count stays at one, so drawing the ticker opened no static run. At 30 wide in a box of
    // 100 the ticker does not scroll, which is why all three letters appear on the first draw.
    EXPECT_EQ(log.begun.size(), 1u);
    EXPECT_EQ(log.dynamic_quads.size(), 3u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(TextDrawing, TheTitleComesFromTheBlockAndFollowsTheElement) {
    WB_Menu menu;
    menu.strings = {"", "Score", "League table"};
    for (uint16_t item = 1; item <= 2; ++item) {
        WB_MenuNode n;
        n.id = cID(UILIB_TYPEID::Text, item).GetValue();
        n.flags = (1u << 1) | (1u << 2);
        n.layer = 12;
        n.width = 100;
        n.height = 20;
        WB_MenuTextBlock block;
        block.string_index = 1;
        block.font_id = font->ID().GetValue();
        // Only three strings exist, so index 7 makes the second element show the fallback text for
        // its title.
        block.title_string = item == 1 ? 2 : 7;  // 7: not in the file
        const uint8_t colour[4] = {10, 20, 30, 40};
        std::memcpy(block.title_colour, colour, 4);
        const float layout[4] = {-50, 8, 2, 3};
        std::memcpy(block.title_layout, layout, sizeof layout);
        block.title_options[1] = 6;
        block.title_plane_key = 13001;
        block.title_flags = 5;  // options 1, option bit 4
        n.body = WB_BuildMenuTextBlock(block);
        menu.nodes.push_back(n);
    }
    const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "titles.mnb"), 1);
    auto* e = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 1)));
    ASSERT_NE(e, nullptr);
    auto* title = dynamic_cast<cUIP_Title*>(e->GetTextPrimitive());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "League table");
    EXPECT_EQ(title->GetColour()[0], 10);
    EXPECT_EQ(title->GetColour()[3], 40);
    EXPECT_FLOAT_EQ(title->GetLayout()[0], -50);
    EXPECT_FLOAT_EQ(title->GetLayout()[3], 3);
    // The test sets no value for this first option, so 255 comes from a default, while the second
    // one is the 6 written to the block.
    EXPECT_EQ(title->GetOptions()[0], 255);
    EXPECT_EQ(title->GetOptions()[1], 6);
    EXPECT_EQ(title->GetPlaneKey(), 13001u);
    EXPECT_EQ(title->GetLayer(), 12);
    // The file's 5 is 1 + 4. The 1 keeps its place and the 4 turns up as 0x10, which together give
    // 0x11; the mask leaves the remaining flags unchecked.
    EXPECT_EQ(title->GetTitleFlags() & 0x13u, 0x11u);
    cID owner;
    title->GetID(owner);
    EXPECT_EQ(owner, e->GetElementID());
    auto* missing = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 2)));
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->GetTextPrimitive(), nullptr);
    EXPECT_EQ(dynamic_cast<cUIP_Title*>(missing->GetTextPrimitive())->GetText(), "Not Localised");

    // Both texts are collected; a copy has a title of its own.
    cUI_TextList list(8);
    // Two texts are added: the element's own "Score" and its title.
    EXPECT_EQ(e->CollectTexts(list), 2);
    EXPECT_TRUE(list.Contains("League table"));
    // The clone belongs to the caller, so it is held in a unique pointer.
    std::unique_ptr<cUI_Base> copy(e->Clone());
    auto* copied = dynamic_cast<cUIP_Title*>(copy->GetTextPrimitive());
    ASSERT_NE(copied, nullptr);
    // The copy needs its own title object, since a shared one would have to follow two elements at
    // once.
    EXPECT_NE(copied, title);
    EXPECT_EQ(copied->GetText(), "League table");
    EXPECT_EQ(copied->GetColour()[1], 20);

    // Drawn: the title stands at the element's position in corner 0's alpha and is laid out again.
    e->SetColour(0x00FF00C0u);  // alpha 0xC0
    e->SetPositionEx(ZVec3f{400, 300, 0}, false);
    // Brings the position up to date before the draw reads it.
    e->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    // Cleared so that a dirty flag seen after the draw was raised by the draw.
    title->SetFlags(0);
    ASSERT_EQ(e->Draw(), 1);
    const ZVec3f at = e->GetPosition();
    EXPECT_FLOAT_EQ(title->GetTransform()[12], at.x);
    EXPECT_FLOAT_EQ(title->GetTransform()[13], at.y);
    // Only the first byte, the alpha, is taken over from the element; the next one is still the 20
    // from the file.
    EXPECT_EQ(title->GetColour()[0], 0xC0);
    EXPECT_EQ(title->GetColour()[1], 20);
    EXPECT_NE(title->GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);
    EXPECT_NE(title->GetTitleFlags() & cUIP_Title::TF_COLOURS, 0u);

    e->DeleteTitle();
    // This has to be checked before GetTitle, which makes a new title when there is none.
    EXPECT_EQ(e->GetTextPrimitive(), nullptr);
    EXPECT_TRUE(scene.AreStaticLayersDirty());
    EXPECT_NE(e->GetTitle(), nullptr);  // made again on demand
}

}  // namespace KT_UNITY_FILE
}  // namespace

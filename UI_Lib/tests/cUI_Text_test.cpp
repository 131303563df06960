/** @file cUI_Text_test.cpp The text element: its text, typing, the on-screen keyboard, loading and copy. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_CharMap.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_TextList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Tests the text element as a holder of characters: setting, typing, loading, copying and
// clipping. No font and no GL are set up, so a draw has nothing to show and the tests read the
// stored text, the flags and what the fake scene link recorded.
class Text : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(UI_LoadWesternMap());
        UI_SetSceneLink(&link);
    }
    // Undoes the global state tests may have changed: the scene link, the game string finder, the
    // character maps, including a second one a test loaded, and the error.
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        UI_SetGameStringFinder(nullptr);
        cBPC_CharMap::Free();
        BPC_Error().ResetForTests();
    }
    // Without a text argument SetText is not called at all, so a test can begin with an element
    // that has never had a text. The parent is given by item number, where 0 means none.
    cUI_Text* Make(uint16_t item, const char* t = nullptr, uint16_t parent = 0) {
        auto* e = new cUI_Text();
        e->SetElementID(cID(UILIB_TYPEID::Text, item));
        e->SetScene(&scene);
        if (t != nullptr) e->SetText(t);
        if (parent != 0) e->SetParentID(cID(UILIB_TYPEID::Text, parent));
        scene.GetElements().push_back(e);
        return e;
    }
    // A key of the on-screen keyboard typing into text `target`.
    cUI_Text* Key(uint16_t item, const char* caption, uint16_t target) {
        // Loads a hand-made node: a header of 176 bytes with the element's id at 52, then the text
        // block with the linked text's id at 48. That link is what turns an ordinary text into a
        // key for the target.
        cUI_Text* k = Make(item, caption);
        uint8_t node[176 + cUI_Text::EXTRA_SIZE] = {};
        BPC_PutU32(node + 52, cID(UILIB_TYPEID::Text, item).GetValue());
        BPC_PutU32(node + 176 + 48, cID(UILIB_TYPEID::Text, target).GetValue());
        cBPC_Reader none(nullptr, 0);
        cUI_Text::Load(k, &scene, node, none);
        // The caption is set again because the node is all zeros apart from the two ids, so
        // loading brings no caption with it.
        k->SetText(caption);
        return k;
    }

    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

TEST_F(Text, SetTextShowsABlankForNothing) {
    cUI_Text* e = Make(1);
    // Null is refused with 0, while an empty string is accepted and shown as one blank.
    EXPECT_EQ(e->SetText(nullptr), 0);
    EXPECT_EQ(e->SetText(""), 1);
    EXPECT_EQ(e->GetText(), " ");
    // Clears the flags so that setting the same blank again can be seen to raise none.
    e->SetChangeFlags(0);
    EXPECT_EQ(e->SetText(" "), 1);
    EXPECT_EQ(e->GetChangeFlags(), 0u);  // the same text changes nothing
    e->SetText("Home Park");
    EXPECT_NE(e->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);
    // Nine characters but eight quads: the space needs none.
    EXPECT_EQ(e->GetQuadCount(), 8);
    // The option is on before the text is set, and the stored text itself becomes capitals, not
    // just its drawing.
    e->SetTextOptions(e->GetTextOptions() | cUI_Text::TXO_UPPER);
    e->SetText("away");
    EXPECT_EQ(e->GetText(), "AWAY");
}

TEST_F(Text, TypedCharacters) {
    // Static, so that the lambda below can use it without a capture. The field holds the same
    // words in capitals, so the placeholder is recognised whatever the case.
    static const char* placeholder = "enter name";
    UI_SetGameStringFinder([](int32_t n) -> const char* { return n == 328 ? placeholder : nullptr; });
    struct Case {
        const char* what;
        std::string before;
        std::vector<int32_t> keys;
        std::string after;
    };
    // The limit is tried from both sides: a text of 19 characters refuses one more, and a text of
    // 18 takes the first of two keys and refuses the second. Backspace on a lone blank leaves it,
    // so a field never becomes empty that way.
    const Case cases[] = {
        {"letters", "Ab", {'c', 'd'}, "Abcd"},
        {"backspace", "Abc", {8}, "Ab"},
        {"backspace on a blank", " ", {8, 8}, " "},
        {"a field of nineteen characters takes no more", "abcdefghijklmnopqrs", {'t'}, "abcdefghijklmnopqrs"},
        {"a field of nineteen holding eighteen takes one", "abcdefghijklmnopqr", {'s', 't'}, "abcdefghijklmnopqrs"},
        {"the placeholder goes", "ENTER NAME", {'J'}, "J"},
        {"a question mark is ignored", "Ab", {'?'}, "Ab"},
        {"return leaves the text", "Ab", {13}, "Ab"},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUI_Text* e = Make(item++, c.before.c_str());
        e->SetTextFlags(e->GetTextFlags() | cUI_Text::TXF_EDITABLE);
        // The field's menu allows nineteen characters.
        e->SetTextOptions((e->GetTextOptions() & ~cUI_Text::TXO_MAX_MASK) | (19u << cUI_Text::TXO_MAX_SHIFT));
        for (int32_t k : c.keys) e->OnChar(k);
        EXPECT_EQ(e->GetText(), c.after);
    }
    // Return sends the element 537 then 302.
    ASSERT_EQ(link.sent_to.size(), 2u);
    EXPECT_EQ(link.sent_to[0].second, 537);
    EXPECT_EQ(link.sent_to[1].second, 302);
    // A text that is not editable takes nothing.
    cUI_Text* fixed = Make(50, "Ab");
    EXPECT_EQ(fixed->OnChar('c'), 0);
    EXPECT_EQ(fixed->GetText(), "Ab");
}

TEST_F(Text, TypedNamesKeepWhatTheLanguagesCodePageHoldsAndRefuseTheRest) {
    const std::string cyrillic = fixtures::CyrillicMap();
    // Loaded beside the western map of the set-up, so the language set for each case decides which
    // page the typed bytes belong to.
    ASSERT_TRUE(cBPC_CharMap::LoadFromMemory(1251, reinterpret_cast<const uint8_t*>(cyrillic.data()), cyrillic.size()));
    struct Case {
        const char* what;
        int32_t language;  // 1 English, 6 Russian
        std::string typed;  // UTF-8, as the desktop sends it
        std::string kept;   // UTF-8, as the field shows it
        std::vector<int32_t> notices;  // after each typed character
    };
    const std::string seventy(70, 'a');
    // The first 63 of the seventy letters are taken, and the last seven, from index 63 on, must
    // each report a full field.
    std::vector<int32_t> full(70, cUI_Text::TYPED_TAKEN);
    for (size_t i = 63; i < 70; ++i) full[i] = cUI_Text::TYPED_FULL;
    constexpr int32_t T = cUI_Text::TYPED_TAKEN, U = cUI_Text::TYPED_UNHELD;
    // Expected notices go by character, not by byte. In Russian the fourth and seventh characters
    // of the name are refused, and the letters after them are still taken, so a refusal does not
    // end the typing.
    const Case cases[] = {
        {"accents in English", 1, "Jos\u00e9 M\u00fcller", "Jos\u00e9 M\u00fcller", std::vector<int32_t>(11, T)},
        {"a slashed O in English", 1, "\u00d8resund", "\u00d8resund", std::vector<int32_t>(7, T)},
        {"sharp s and the euro in English", 1, "\u00df\u20ac", "\u00df\u20ac", {T, T}},
        {"Cyrillic in English", 1, "\u0416", "", {U}},
        {"accents in Russian", 6, "Jos\u00e9 M\u00fcller", "Jos M" "ller", {T, T, T, U, T, T, U, T, T, T, T}},
        {"a slashed O in Russian", 6, "\u00d8resund", "resund", {U, T, T, T, T, T, T}},
        {"Cyrillic in Russian", 6, "\u0416", "\u0416", {T}},
        {"seventy letters into a field of 63", 1, seventy, seventy.substr(0, 63), full},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_System().SetLanguage(c.language);
        cUI_Text* e = Make(item++);
        e->SetTextFlags(e->GetTextFlags() | cUI_Text::TXF_EDITABLE);
        e->SetTextOptions((e->GetTextOptions() & ~cUI_Text::TXO_MAX_MASK) | (63u << cUI_Text::TXO_MAX_SHIFT));
        // Makes sure that 63 is the limit in force, since the last case counts on it.
        ASSERT_EQ(e->GetTypedLimit(), 63u);
        // Each character as the window hands it on: the page's byte, or none for one the page lacks.
        std::vector<int32_t> notices;
        for (size_t at = 0; at < c.typed.size();) {
            const auto lead = static_cast<unsigned char>(c.typed[at]);
            // The lead byte tells the length of the UTF-8 character: below 0x80 one byte, from
            // 0xE0 three, such as the euro sign, otherwise two. Four-byte characters do not occur
            // in the cases.
            const size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
            const auto byte = static_cast<uint8_t>(cBPC_CharMap::FromUTF8(c.typed.substr(at, length).c_str()).c_str()[0]);
            // The conversion answers a question mark for a character the page lacks, which is
            // passed on as 0. This works because no case types a real question mark.
            e->OnChar(byte == '?' ? 0 : byte);
            // Read after each character, because the notice tells only about the last one.
            notices.push_back(e->GetTypedNotice());
            at += length;
        }
        // The field stores bytes of the language's page, so the text is turned back to UTF-8
        // before it is compared.
        EXPECT_EQ(cBPC_CharMap::ToUTF8(e->GetText().c_str()).c_str(), c.kept);
        EXPECT_EQ(notices, c.notices);
    }
    // The language is global and is put back to English for the tests that follow.
    BPC_System().SetLanguage(1);
}

TEST_F(Text, OnScreenKeyboard) {
    struct Case {
        const char* what;
        int32_t max_length;
        std::vector<const char*> keys;
        std::string after;
    };
    // Every target starts as "old" and the first key replaces it, so "J", "o", "e" gives "Joe" and
    // not "oldJoe". The caption "_" types a space and "<<" deletes. With a limit of 4, "ab" and
    // "cd" fill the field and "ef" adds nothing.
    const Case cases[] = {
        {"space first gives a blank", 255, {"_"}, " "},
        {"a letter replaces the blank", 255, {"_", "a"}, "a"},
        {"backspace then empties it", 255, {"_", "a", "<<"}, " "},
        {"letters follow", 255, {"J", "o", "e"}, "Joe"},
        {"space after letters", 255, {"J", "_", "x"}, "J x"},
        {"backspace first empties", 255, {"<<"}, " "},
        {"the limit holds", 3, {"a", "b", "c", "d"}, "abc"},
        {"captions of several letters are cut", 4, {"ab", "cd", "ef"}, "abcd"},
        {"keys in any case", 255, {"A", "_", "B"}, "A B"},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept apart, because each key takes a further item number while all of them must still
        // point at this target.
        const uint16_t target_item = item++;
        cUI_Text* target = Make(target_item, "old");
        target->SetTextOptions((target->GetTextOptions() & ~cUI_Text::TXO_MAX_MASK) |
                               (static_cast<uint32_t>(c.max_length) << cUI_Text::TXO_MAX_SHIFT));
        for (const char* k : c.keys) {
            cUI_Text* key = Key(item++, k, target_item);
            // The call with 1 answers 0 and the one with 0 answers 1. The second is the one that
            // types, so the pair enters the character once.
            EXPECT_EQ(key->OnAccept(1, 1), 0);
            EXPECT_EQ(key->OnAccept(0, 1), 1);
        }
        EXPECT_EQ(target->GetText(), c.after);
    }
}

TEST_F(Text, KeyboardHandsTheTextToTheFieldAbove) {
    cUI_Text* field = Make(1, "name");
    // The target is a child of the field. What is typed into it is passed up to the parent, which
    // is also left with a pending selection.
    cUI_Text* target = Make(2, "", 1);
    cUI_Text* key = Key(3, "Z", 2);
    field->SetElementFlags(field->GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    // A single call with 0 is enough to type the letter.
    key->OnAccept(0, 0);
    EXPECT_EQ(target->GetText(), "Z");
    EXPECT_EQ(field->GetText(), "Z");
    EXPECT_EQ(field->GetPendingSelect(), 1);
}

TEST_F(Text, LoadsItsBlockFromAMenuFile) {
    WB_Menu menu;
    menu.strings = {"", "Kick Off"};
    WB_MenuNode n;
    n.id = cID(UILIB_TYPEID::Text, 4).GetValue();
    n.body.assign(cUI_Text::EXTRA_SIZE, 0);
    BPC_PutF32(n.body.data() + 56, 19.0f);                            // line height
    // One word holds two values: the string index in the low 16 bits and the length limit in the
    // high 16, read back below as 12.
    BPC_PutU32(n.body.data() + 60, 1u | (12u << 16));                   // string 1, at most 12 characters
    // Alignment sits in bits 8 and 9, where 2 is right. The mode starts at bit 10, where 0 is
    // wrapped. Bits 15 and 16 are the editable and upper switches.
    BPC_PutU32(n.body.data() + 64, (2u << 8) | (0u << 10) | (1u << 15) | (1u << 16));  // right, wrapped, editable, upper
    menu.nodes.push_back(n);
    WB_MenuNode missing = n;
    missing.id = cID(UILIB_TYPEID::Text, 5).GetValue();
    // The file holds two strings, so index 9 finds none. Writing the whole word also sets this
    // node's length limit to 0.
    BPC_PutU32(missing.body.data() + 60, 9u);  // a string the file does not hold
    menu.nodes.push_back(missing);
    const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "texts.mnb"), 1);
    auto* e = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 4)));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetText(), "KICK OFF");
    EXPECT_EQ(e->GetAlignmentMode(), 2);
    EXPECT_EQ(e->GetTextMode(), cUI_Text::MODE_WRAP);
    EXPECT_NE(e->GetTextFlags() & cUI_Text::TXF_EDITABLE, 0u);
    EXPECT_EQ(e->GetMaxLength(), 12);
    EXPECT_EQ(e->GetLineHeight(), 19.0f);
    // No font: nothing is drawn and the text stays.
    EXPECT_EQ(e->Draw(), 0);
    EXPECT_EQ(e->GetText(), "KICK OFF");
    auto* f = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 5)));
    ASSERT_NE(f, nullptr);
    // The fallback text goes through the upper option as well, hence the capitals.
    EXPECT_EQ(f->GetText(), "NOT LOCALISED");
}

TEST_F(Text, CopiesAndCollectedTexts) {
    cUI_Text* e = Make(1, "Derby");
    e->SetTextMode(cUI_Text::MODE_TICKER);
    // The 2 in the low bits is the alignment, read back from the copy as mode 2.
    e->SetTextFlags(e->GetTextFlags() | 2u | cUI_Text::TXF_EDITABLE);
    cUI_Base* copy = e->Clone();
    auto* t = dynamic_cast<cUI_Text*>(copy);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetText(), "Derby");
    EXPECT_EQ(t->GetTextMode(), cUI_Text::MODE_TICKER);
    EXPECT_EQ(t->GetAlignmentMode(), 2);
    EXPECT_NE(t->GetTextFlags() & cUI_Text::TXF_EDITABLE, 0u);
    // The clone was never put into the scene, so the test deletes it.
    delete copy;
    cUI_TextList list(4);
    EXPECT_EQ(e->CollectTexts(list), 1);
    // The second call adds nothing, because the list already holds this text; the result counts
    // new entries only.
    EXPECT_EQ(e->CollectTexts(list), 0);
    EXPECT_TRUE(list.Contains("Derby"));
}

TEST_F(Text, ClipRectangles) {
    FakeFlow flow;
    FakeReadyCheck ready;
    // Links, current scene and window size are set here because the fixture leaves them out. A
    // window of 1280 by 720 gives a scale of 1, so the numbers below are plain pixels.
    ui.SetFlow(&flow);
    ui.SetReadyCheck(&ready);
    ui.SetCurrentScene(&scene);
    ui.SetWindowSize(1280, 720);
    cUI_Text* outer = Make(1, "outer");
    outer->SetWidth(200);
    outer->SetHeight(100);
    outer->SetClipping(1);
    outer->SetPositionEx(ZVec3f{500, 300, 0}, false);
    cUI_Text* inner = Make(2, "inner");
    // Make entered the inner text at the top level. It is taken out again, because it is to hang
    // below the outer one and must not stand in both places.
    scene.GetElements().pop_back();
    outer->AddChild(inner, &scene);
    inner->SetWidth(399);
    inner->SetHeight(40);
    outer->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    const ZVec3f c = outer->GetPosition();
    // Keeps the box, which reaches 100 to each side and 50 up and down, well inside the window, so
    // the expected values need no cut at the screen's edge.
    ASSERT_GT(c.x, 150.0f);
    ASSERT_LT(c.x, 1100.0f);
    ASSERT_GT(c.y, 100.0f);
    ASSERT_LT(c.y, 600.0f);
    const float line = outer->GetLineHeight();
    // Not clipping itself: its parent's box, with room below the line, y counted from the bottom.
    EXPECT_EQ(inner->ApplyClip(), 1);
    ASSERT_EQ(link.scissor.size(), 4u);
    // Half the parent's width of 200 plus half a pixel. The height gets a fifth of a line at both
    // ends, and 720 minus y turns the top-down position into the bottom-up one of the scissor.
    EXPECT_FLOAT_EQ(link.scissor[0], c.x - 100.5f);
    EXPECT_FLOAT_EQ(link.scissor[1], 720 - (c.y + 50 + 0.2f * line));
    EXPECT_FLOAT_EQ(link.scissor[2], c.x + 100.5f);
    EXPECT_FLOAT_EQ(link.scissor[3], 720 - (c.y - 50 - 0.2f * line));
    // Clipping inside a clipping parent: narrowed to the parent's box.
    inner->SetClipping(1);
    inner->SetInherit(4, 1);
    EXPECT_EQ(inner->ApplyClip(), 1);
    const ZVec3f at = inner->GetPosition();
    // The inner text is 399 wide and would reach 199.5 to each side, so the parent's 100 wins and
    // no half pixel is added. The top edge still comes from the inner text's own height plus 0.4
    // of a line.
    EXPECT_FLOAT_EQ(link.scissor[0], c.x - 100);
    EXPECT_FLOAT_EQ(link.scissor[2], c.x + 100);
    EXPECT_FLOAT_EQ(link.scissor[3], 720 - (at.y - (40 + 0.4f * line) / 2));
    // Off screen: nothing to draw; at the top without clipping: the scissor goes off.
    outer->SetPositionEx(ZVec3f{-900, 300, 0}, false);
    outer->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    inner->SetClipping(0);
    // The three results are told apart here: 1 means a scissor was set, 2 that there is nothing to
    // draw, 0 that there is no clipping.
    EXPECT_EQ(inner->ApplyClip(), 2);
    outer->SetClipping(0);
    EXPECT_EQ(inner->ApplyClip(), 0);
    EXPECT_EQ(link.scissor_offs, 1);
    // The flow and the ready check are locals of this test and the fixture's TearDown does not
    // detach them, so it is done here before they go out of scope.
    ui.SetCurrentScene(nullptr);
    ui.SetFlow(nullptr);
    ui.SetReadyCheck(nullptr);
}

TEST_F(Text, SeededMutationsOfATextFile) {
    WB_Menu menu;
    menu.strings = {"", "Manager", "Q"};
    // The three texts depend on one another, so that damaged ids matter: the second names the
    // first as its parent and the third is a key that types into the first. All are editable, so
    // typing gets past that check.
    for (uint16_t item = 1; item <= 3; ++item) {
        WB_MenuNode n;
        n.id = cID(UILIB_TYPEID::Text, item).GetValue();
        WB_MenuTextBlock block;
        block.string_index = static_cast<uint16_t>(item == 3 ? 2 : 1);
        block.flags = (item << 8) | (1u << 15);
        if (item == 3) block.linked_text_id = cID(UILIB_TYPEID::Text, 1).GetValue();
        n.body = WB_BuildMenuTextBlock(block);
        if (item == 2) n.parent_id = cID(UILIB_TYPEID::Text, 1).GetValue();
        menu.nodes.push_back(n);
    }
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The unchanged file must load first, or refusals of the damaged ones would prove nothing.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "texts.mnb"), 1);
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 8605, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* t = dynamic_cast<cUI_Text*>(e);
            ASSERT_NE(t, nullptr);
            // The file has 16 bits for the limit and damage can put up to 65535 there; the element
            // must not report more than 1023.
            EXPECT_LE(t->GetMaxLength(), 1023);
            // Accepting, typing and drawing are run for what they do with damaged values; their
            // results are not checked.
            t->OnAccept(0, 0);
            t->OnChar('x');
            t->Draw();
        }
    }, refused, loaded);
    // Both counts must be above zero: with no refusals the checks in the loader were not reached,
    // and with no loads the elements above were never tried.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

// The output hook is a plain function with no place for a test's own data, so the printed text is
// gathered in a global. A line break keeps the messages apart.
std::string g_text_printed;
void TextCapturePrint(const char* text) { g_text_printed += std::string(text ? text : "") + "\n"; }

// A shared menu file is read as an attacker wrote it: a float of an element's block that is not a number refuses
// the file with the field named, whichever kind holds it.
TEST_F(Text, BlockFloatsThatAreNotNumbersRefuseTheMenuFile) {
    using K = UILIB_TYPEID;
    WB_MenuTextBlock text;
    text.title_string = 1;  // the title's layout is read too
    const float uv[4] = {0, 0, 1, 1};
    // One sound block for each kind. Every file built below holds all four, so a damaged float is
    // met among elements that are in order.
    const struct {
        uint16_t kind;
        std::vector<uint8_t> body;
    } kinds[] = {
        {K::Menu, WB_BuildMenuMenuBlock({})},
        {K::Text, WB_BuildMenuTextBlock(text)},
        {K::Texture, WB_BuildMenuTextureBlock(uv, 0)},
        {K::PCViewPort, WB_BuildMenuViewportBlock({})},
    };
    // Both kinds of value are used, also with a minus sign, because a check for one of them would
    // miss the other.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        uint16_t kind;
        size_t at;  // in the block behind the node header
        float value;
        const char* named;
    } cases[] = {
        {K::Menu, 8, nan, "\"menu left inset\""},
        {K::Menu, 20, -inf, "\"menu bottom inset\""},
        {K::Text, 32, inf, "\"text scroll speed\""},
        {K::Text, 40, nan, "\"text second factor\""},
        {K::Text, 56, -nan, "\"text line height\""},
        {K::Text, 8, inf, "\"title layout\""},
        {K::Texture, 0, nan, "\"texture uv\""},
        {K::Texture, 12, inf, "\"texture uv\""},
        {K::PCViewPort, 4, inf, "\"viewport spare value\""},
        {K::PCViewPort, 12, nan, "\"viewport field of view\""},
    };
    // Builds the four-element file and overwrites one float in the block of the damaged kind. Kind
    // 0 stands for no damage and gives the good file.
    const auto file = [&](uint16_t damaged, size_t at, float value) {
        WB_Menu menu;
        menu.strings = {"", "Title"};
        uint16_t item = 1;
        for (const auto& k : kinds) {
            WB_MenuNode n;
            n.id = cID(k.kind, item++).GetValue();
            n.body = k.body;
            if (k.kind == damaged) BPC_PutF32(n.body.data() + at, value);
            menu.nodes.push_back(n);
        }
        return WB_BuildMenuFile(menu);
    };
    const std::vector<uint8_t> good = file(0, 0, 0);
    // Shows that the blocks are accepted as they are, so each refusal below is due to the one
    // changed float.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "kinds.mnb"), 1);
    EXPECT_EQ(scene.GetElements().size(), std::size(kinds));
    // The hook is global; it is saved here and put back after the loop, so later tests print as
    // before.
    const BPC_OutputFunction saved = BPC_DebugOutput;
    BPC_DebugOutput = TextCapturePrint;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // Error and captured text are cleared for each row, otherwise the last row's failure could
        // satisfy this one's checks.
        BPC_Error().ResetForTests();
        g_text_printed.clear();
        const std::vector<uint8_t> bad = file(c.kind, c.at, c.value);
        EXPECT_EQ(scene.LoadMenuImage(bad.data(), bad.size(), "kinds.mnb"), 0);
        // The scene is empty after a refusal, so neither the elements loaded before nor a part of
        // the bad file remain.
        EXPECT_TRUE(scene.GetElements().empty());
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
        EXPECT_NE(g_text_printed.find(c.named), std::string::npos) << g_text_printed;
        // The message must also tell the two kinds of value apart, so the expected words depend on
        // the value that was put in.
        EXPECT_NE(g_text_printed.find(std::isnan(c.value) ? "NaN is not a number" : "an infinite value is not a number"),
                  std::string::npos)
            << g_text_printed;
    }
    BPC_DebugOutput = saved;
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cUIP_Button_test.cpp The button: its record, widths and looks, the accept key's submission, its pop-up. */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_PanelFixture.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cRM_System.h"
#include "cUIP_Button.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// ButtonMenu packs these two into one binding key, the context in the low six bits and the field
// above them: 3 | (40 << 6) = 2563.
constexpr uint32_t kContext = 3;
constexpr uint32_t kField = 40;
// The page is 512 texels wide, so half a texel is 0.5 / 512 = 1 / 1024. The expected texture
// coordinates are a texel number over 512 plus this offset.
constexpr float kHalfTexel = 1.0f / 1024;

// Counts the pop-ups alive: the constructor adds one and the destructor takes one away. TearDown
// expects 0, so a pop-up that is leaked or deleted twice fails the test.
int g_button_tips = 0;

// A pop-up 80 x 40 whose answer to every key the test sets.
class ButtonTip : public cUI_Base {
public:
    ButtonTip() {
        ++g_button_tips;
        // The placement test works its expected positions out from this size, so the two have to
        // change together.
        SetWidth(80);
        SetHeight(40);
    }
    ~ButtonTip() override { --g_button_tips; }
    int32_t OnLeft(int32_t, float) override { return answer; }
    int32_t OnRight(int32_t, float) override { return answer; }
    int32_t OnAccept(int32_t, float) override { return answer; }
    // With 0 the button keeps the pop-up open. With another value, as the accept test sets, the
    // button closes it and returns that value from the release.
    int32_t answer = 0;
};

// Stands in for the game's tool-tip link: it notes which item was asked for and hands out a
// ButtonTip. The caller takes over the new pop-up, since nothing here keeps a pointer to it or
// deletes it.
class ButtonTips : public cUI_ToolTipLink {
public:
    bool UserHasClub() override { return true; }
    cUI_Base* ShowForElement(cID item, cUI_Base& element) override {
        shown.push_back(item);
        auto* tip = new ButtonTip();
        // The tip joins the scene of the button that asked for it, as a new element has none from
        // its constructor here.
        tip->SetScene(element.GetScene());
        return tip;
    }
    // Counts the call and moves nothing, so the positions checked in
    // PopupsArePlacedByAnchorAndHeight are the button's own work.
    void Place(cUI_Base&) override { ++placed; }
    std::vector<cID> shown;
    int placed = 0;
};

// Buttons on layer 10 at (400, 300), 124 wide: item 1 "Go" (bound, press slot 5), item 2 silent, item 3 an icon
// (style 2), item 4 info style with caption index 9 (none such).
WB_Menu ButtonMenu(int32_t min_width) {
    WB_Menu menu = UI_PanelMenu();
    menu.strings = {"", "Go"};
    for (uint16_t item : {1, 2, 3, 4}) {
        WB_MenuButtonBlock block;
        // Index 1 is "Go". Index 9 lies past the two strings and exercises the fallback text. The
        // icon, item 3, is given "Go" as well, so the icon test can tell that its caption is left
        // undrawn.
        block.caption = item == 4 ? 9 : 1;
        block.min_width = min_width;
        block.style = item == 3 ? 2u : item == 4 ? 1u : 0u;
        // Anchor 2 and alignment 0 both differ from the defaults, which are anchor 1 and centred,
        // so a value that was not loaded or not copied shows up in the tests.
        block.anchor = 2;
        block.alignment = 0;
        WB_MenuNode n;
        n.id = cID(K::PCButton, item).GetValue();
        n.x = 400;
        n.y = 300;
        n.width = 124;
        n.height = 40;
        // One byte of corner 0 is set apart from the rest. The alignment test looks for it as the
        // 100 in the second byte of the caption's colour.
        n.colours[0][1] = 100;
        if (item == 1) {
            // Item 1 is the one button with a binding. The others have nothing to take their
            // submission, so a release leaves it pending on the button.
            n.binding.key = kContext | (kField << 6);
            n.binding.context_slot = 5;
        }
        if (item == 2) n.flags |= 1u << 29;  // silent
        n.body = WB_BuildMenuButtonBlock(WB_MenuFrameBlock{}, block);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Sets up the panel fixture with the fake tool-tip link and ready check installed. The texture
// page is left to each test, because two tests need a menu load to fail without it.
class Button : public UI_PanelTest {
protected:
    void SetUp() override {
        UI_PanelTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, not this one, so the
        // failure has to be asked for before its results are used.
        if (HasFatalFailure()) return;
        UI_SetToolTipLink(&tips);
        ui.SetReadyCheck(&ready);
        // Starts each test from 0, so pop-ups leaked by one test are not counted against the next.
        g_button_tips = 0;
    }
    void TearDown() override {
        // Resetting the scene deletes the menu's buttons and with them their pop-ups. It has to
        // come before the count is checked, and while the tool-tip link is still installed.
        scene.Reset();
        EXPECT_EQ(g_button_tips, 0) << "every pop-up is deleted with its button";
        // The link, ready check, flow and scene are registered by address and belong to this
        // fixture, so they are withdrawn before it is destroyed.
        UI_SetToolTipLink(nullptr);
        ui.SetReadyCheck(nullptr);
        ui.SetCurrentScene(nullptr);
        ui.SetFlow(nullptr);
        UI_PanelTest::TearDown();
    }
    // Registers the page as number 2, the texture index a button has by default. The base function
    // has the same name and is hidden by this one, hence the qualified call.
    void Page() { UI_PanelTest::Page(2, page, 512); }
    // Gives null both when no element has the ID and when the element found is not a button, so
    // callers check the result before using it.
    cUIP_Button* Find(uint16_t item) { return dynamic_cast<cUIP_Button*>(scene.FindElementByID(cID(K::PCButton, item))); }
    cUIP_Button* Placed(uint16_t item) { return UI_PanelTest::Placed(Find(item)); }

    ButtonTips tips;
    FakeReadyCheck ready;
    FakeFlow flow;
    cZE_Texture page;
};
}  // namespace

TEST_F(Button, LoadsItsRecordAndResetsToTheDefaults) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(-1)), 1);
    cUIP_Button* b = Find(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCaption(), "Go");
    EXPECT_FLOAT_EQ(b->GetCaptionWidth(), 30);  // "G" 20, "o" 10
    EXPECT_EQ(b->GetAnchorCode(), 2);
    EXPECT_EQ(b->GetStyle(), 0);
    EXPECT_EQ(b->GetCaptionAlign(), 0);
    // -1 means no minimum: the bar then follows the caption alone.
    EXPECT_EQ(b->GetMinWidth(), -1);
    EXPECT_EQ(b->GetTexture(), &page);
    EXPECT_EQ(b->GetState(), 1);
    EXPECT_EQ(Find(3)->GetStyle(), 2);
    EXPECT_EQ(Find(4)->GetStyle(), 1);
    EXPECT_EQ(Find(4)->GetCaption(), "Not Localised") << "a caption index past the menu's strings";
    cUI_TextList texts(4);
    EXPECT_EQ(b->CollectTexts(texts), 1);
    EXPECT_TRUE(texts.Contains("Go"));

    // The loaded values differ from the defaults checked below: minimum -1 becomes 100, height 40
    // becomes 22, anchor 2 becomes 1. The page and the font are still there afterwards, so a
    // released button can be used again.
    b->ReleaseMembers();
    EXPECT_EQ(b->GetButtonFlags(), (1u << 2) | (1u << 7)) << "anchor 1, centred, nothing pressed or activated";
    EXPECT_EQ(b->GetMinWidth(), 100);
    EXPECT_EQ(b->GetTextureIndex(), 2);
    EXPECT_FLOAT_EQ(b->GetHeight(), 22);
    EXPECT_FLOAT_EQ(b->GetCaptionWidth(), 0);
    EXPECT_EQ(b->GetTexture(), &page);
    EXPECT_EQ(b->GetFont(), font->fonts.GetDefaultFont());
}

TEST_F(Button, WithoutItsTexturePageTheMenuIsRefused) {
    // Page() is not called here. The load returns 0 and must leave no elements behind, not a
    // half-built menu.
    EXPECT_EQ(LoadMenu(ButtonMenu(100)), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

TEST_F(Button, CaptionAndBarWidths) {
    // A caption whose whole part is odd grows by one: 37.3 becomes 38.3, while 38.3 stays. An
    // empty caption counts as 2, but a measured 0 that is not empty stays 0. The bar takes the
    // larger of caption and minimum as an even whole number: 35 becomes 36, and the minimum of 101
    // gives 100.
    struct Case {
        float measured;
        bool empty;
        int32_t min_width;
        float caption_width;
        int32_t button_width;
    } const cases[] = {
        {0, true, -1, 2, 2},          {37.3f, false, 100, 38.3f, 100}, {37.3f, false, -1, 38.3f, 38},
        {38.3f, false, -1, 38.3f, 38}, {35, false, 101, 36, 100},     {151, false, 100, 152, 152},
        {153.5f, false, 100, 154.5f, 154}, {0, false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.measured) + " with minimum " + std::to_string(c.min_width));
        // Both functions are static and are chained as a button would use them: the evened caption
        // width goes in with the minimum. For 153.5 and 100 that is 154.5, then 154.
        const float w = cUIP_Button::EvenCaptionWidth(c.measured, c.empty);
        EXPECT_FLOAT_EQ(w, c.caption_width);
        EXPECT_EQ(cUIP_Button::ButtonWidth(w, c.min_width), c.button_width);
    }
    // Measured in the default font: "a " is 15 wide and becomes 16; "ab" stays 20.
    cUIP_Button b;
    b.SetCaption("a ");
    EXPECT_FLOAT_EQ(b.GetCaptionWidth(), 16);
    b.SetCaption("ab");
    EXPECT_FLOAT_EQ(b.GetCaptionWidth(), 20);
    b.SetCaption("");
    EXPECT_FLOAT_EQ(b.GetCaptionWidth(), 2);
}

TEST_F(Button, BeforeTheResourceManagerTheCaptionIsIgnored) {
    // The newest manager gone, none is current.
    { cRM_System gone; }
    ASSERT_EQ(cRM_System::GetCurrent(), nullptr);
    cUIP_Button b;
    b.SetCaption("Go");
    EXPECT_EQ(b.GetCaption(), "");
    // The 0 shows that the call did nothing at all. Setting an empty caption normally gives a
    // width of 2, as the widths test checks.
    EXPECT_FLOAT_EQ(b.GetCaptionWidth(), 0);
}

TEST_F(Button, TheBarsPiecesByLookAndItsPlace) {
    Page();
    // No minimum: an empty caption gives a middle of 2 + 4; with 100 the middle is 104.
    struct Case {
        int32_t min_width;
        const char* caption;
        int look;  // 0 normal, 1 pressed, 2 focused
        float middle, right, u0;
    } const cases[] = {
        {-1, "", 0, 6, 10, 178},    {-1, "", 2, 6, 12, 230},      {100, "Go", 0, 104, 10, 178},
        {100, "Go", 1, 104, 10, 204}, {100, "Go", 2, 104, 12, 230}, {-1, "Go", 0, 34, 10, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min_width) + " '" + c.caption + "' look " + std::to_string(c.look));
        // Each case loads the menu afresh, because Draw sets the button's width to that of its
        // pieces. A second case on the same button would be placed from that width and not from
        // 124.
        scene.Reset();
        ASSERT_EQ(LoadMenu(ButtonMenu(c.min_width)), 1);
        cUIP_Button* b = Placed(1);
        ASSERT_NE(b, nullptr);
        b->SetCaption(c.caption);
        b->SetFocused(c.look == 2 ? 1 : 0);
        if (c.look == 1) b->OnAccept(1, 0);
        ASSERT_EQ(b->Draw(), 1);
        // Placed from the width it had (124): its top-left corner, 20 above its centre, in front.
        EXPECT_FLOAT_EQ(b->GetTransform()[12], 338);
        // The node is centred on (400, 300) and is 124 x 40, so its corner is 400 - 62 = 338 and
        // 300 - 20 = 280.
        EXPECT_FLOAT_EQ(b->GetTransform()[13], 280);
        EXPECT_FLOAT_EQ(b->GetTransform()[14], 1);
        const std::vector<UI_PanelQuad> quads = Quads(*b);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].x0, 0);
        EXPECT_FLOAT_EQ(quads[0].width, 10);
        EXPECT_FLOAT_EQ(quads[1].x0, 10);
        EXPECT_FLOAT_EQ(quads[1].width, c.middle);
        // The pieces join without gaps: each starts where the one before it ends. With a minimum
        // of 100 and no focus they make 10 + 104 + 10 = 124.
        EXPECT_FLOAT_EQ(quads[2].x0, 10 + c.middle);
        EXPECT_FLOAT_EQ(quads[2].width, c.right);
        for (const UI_PanelQuad& q : quads) EXPECT_FLOAT_EQ(q.height, 23);
        EXPECT_FLOAT_EQ(quads[0].u0, c.u0 / 512 + kHalfTexel);
        EXPECT_FLOAT_EQ(b->GetWidth(), 10 + c.middle + c.right) << "as wide as its pieces";
        EXPECT_EQ(b->Draw(), 0) << "drawn once";
    }
}

TEST_F(Button, AChangeOfFocusRedrawsAndAMissingPageIsTriedAgain) {
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 0);
    // Loaded without the menu: the page comes later.
    cUIP_Button b;
    b.SetScene(&scene);
    // Asks for a redraw, so that the 0 from Draw comes from the missing page and not from there
    // being nothing to do.
    b.SetChangeFlags(cUI_Base::CH_REDRAW);
    EXPECT_EQ(b.Draw(), 0);
    EXPECT_EQ(b.GetTexture(), nullptr);
    Page();
    scene.Reset();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    cUIP_Button* placed = Placed(1);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->Draw(), 1);
    EXPECT_EQ(placed->Draw(), 0);
    // SetFocused is followed by no explicit redraw request. Draw has to notice by itself that the
    // focus differs from the one it last drew, which BF_FOCUS_DRAWN records.
    placed->SetFocused(1);
    ASSERT_EQ(placed->Draw(), 1) << "focus gained since the last draw";
    EXPECT_NE(placed->GetButtonFlags() & cUIP_Button::BF_FOCUS_DRAWN, 0u);
    EXPECT_EQ(placed->Draw(), 0);
    placed->SetFocused(0);
    ASSERT_EQ(placed->Draw(), 1) << "focus lost since the last draw";
    EXPECT_FLOAT_EQ(Quads(*placed)[0].u0, 178.0f / 512 + kHalfTexel);
}

TEST_F(Button, CaptionPlacesByAlignment) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    // The bar is 124 wide, "Go" 30.
    const float xs[] = {12, 47, 68};
    for (int32_t align = 0; align < 3; ++align) {
        SCOPED_TRACE(align);
        cUIP_Button* b = Placed(1);
        ASSERT_NE(b, nullptr);
        b->SetCaptionAlign(align);
        // The same button is drawn on each pass, and Draw returns 0 when nothing has changed, so
        // the new alignment needs a refresh first.
        b->RefreshLook();
        ASSERT_EQ(b->Draw(), 1);
        const cUIP_TextLine& line = b->GetCaptionLine();
        EXPECT_EQ(line.GetText(), "Go");
        EXPECT_FLOAT_EQ(line.GetX(), xs[align]);
        EXPECT_FLOAT_EQ(line.GetY(), 18);
        EXPECT_EQ(line.GetColour(), 255u | (100u << 8) | (255u << 16) | (255u << 24)) << "corner colour 0";
    }
    cUIP_Button* b = Placed(1);
    // The button hands out its caption line as const, but drawing changes the line. The line
    // belongs to a button that is not const, so the cast is allowed.
    auto& line = const_cast<cUIP_TextLine&>(b->GetCaptionLine());
    ASSERT_EQ(line.Draw(), 1);
    const std::vector<UI_PanelQuad> glyphs = Quads(line);
    ASSERT_EQ(glyphs.size(), 2u);
    // This is the width of the quad drawn for "G", which is less than the 20 the letter adds to
    // the caption's measured width.
    EXPECT_FLOAT_EQ(glyphs[0].width, 16);
}

TEST_F(Button, IconStylesDrawOneQuadOfTheirColumnAndLook) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    // The style picks the column, 40 texels apart from style 2 on: 99, 139, 179. The look picks
    // the row: 319 normal, 359 focused, 399 pressed. Style 4 with focus therefore starts at (179,
    // 359).
    struct Case {
        int32_t style;
        int look;
        float u0, v0;
    } const cases[] = {{2, 0, 99, 319}, {2, 2, 99, 359}, {2, 1, 99, 399}, {3, 0, 139, 319}, {4, 2, 179, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " look " + std::to_string(c.look));
        cUIP_Button* b = Placed(3);
        ASSERT_NE(b, nullptr);
        b->SetStyle(c.style);
        b->SetFocused(c.look == 2 ? 1 : 0);
        b->RefreshLook();
        if (c.look == 1) b->OnAccept(1, 0);
        ASSERT_EQ(b->Draw(), 1);
        const std::vector<UI_PanelQuad> quads = Quads(*b);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].width, 124);
        EXPECT_FLOAT_EQ(quads[0].height, 40);
        EXPECT_FLOAT_EQ(quads[0].u0, c.u0 / 512 + kHalfTexel);
        EXPECT_FLOAT_EQ(quads[0].v0, c.v0 / 512 + kHalfTexel);
        EXPECT_EQ(b->GetCaptionLine().GetText(), "") << "an icon has no caption";
        // Releases the key, so that a pressed case does not leave the same button pressed for the
        // next one.
        b->OnAccept(0, 0);
    }
}

TEST_F(Button, AcceptTogglesTheStateAndEachReleaseSubmitsIt) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    cUIP_Button* b = Find(1);
    ASSERT_NE(b, nullptr);
    std::vector<std::pair<uint32_t, int32_t>> seen;  // the submission flag and the state the primer was given
    stores.primer = [&](cNDS_Prime& p) {
        seen.emplace_back(p.flags, p.previous_value);
        p.sort_value = p.previous_value;
        return 1;
    };
    // The press flips the state at once, from 1 to 0. Submission, sound and press slot wait for
    // the release, so the primer sees the state that the press has already changed.
    EXPECT_EQ(b->OnAccept(1, 0), 1);
    EXPECT_EQ(b->GetState(), 0);
    EXPECT_NE(b->GetButtonFlags() & cUIP_Button::BF_PRESSED, 0u);
    EXPECT_TRUE(seen.empty()) << "nothing submitted while the key is down";
    EXPECT_TRUE(link.sounds.empty());
    b->OnAccept(0, 0);
    EXPECT_EQ(b->GetButtonFlags() & cUIP_Button::BF_PRESSED, 0u);
    // A bound button hands the submission to its binding and keeps nothing pending. The unbound
    // item 2 further down keeps it until ClearPendingSelect.
    EXPECT_EQ(b->GetPendingSelect(), 0) << "the binding took the submission";
    EXPECT_EQ(scene.GetContextElement(5), b) << "the press slot";
    EXPECT_TRUE(b->IsRefreshUnbudgeted());
    EXPECT_NE(b->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
    b->OnAccept(1, 0);
    b->OnAccept(0, 0);
    EXPECT_EQ(b->GetState(), 1) << "back where it started";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(1u, 0));
    EXPECT_EQ(seen[1], std::make_pair(1u, 1));
    EXPECT_EQ(link.sounds, (std::vector<uint16_t>{cUIP_Button::CLICK_SOUND, cUIP_Button::CLICK_SOUND}));

    // A primer sets the state; a silent, unbound button keeps its activated bit for the binding.
    b->SetDataValue(7);
    EXPECT_EQ(b->GetState(), 7);
    // The toggle gives 0 for a state that is not 0, not the old value back: 7 becomes 0. The
    // number a primer set is lost with the first press.
    b->OnAccept(1, 0);
    EXPECT_EQ(b->GetState(), 0) << "anything but 0 becomes 0";
    cUIP_Button* silent = Find(2);
    silent->OnAccept(1, 0);
    silent->OnAccept(0, 0);
    EXPECT_EQ(silent->GetPendingSelect(), 1);
    // Still the two clicks of the bound button: its third press was not released, and the silent
    // button makes no sound on release.
    EXPECT_EQ(link.sounds.size(), 2u);
    silent->ClearPendingSelect();
    EXPECT_EQ(silent->GetPendingSelect(), 0);
}

TEST_F(Button, DirectionKeysAndBackWithoutAPopup) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    cUIP_Button* b = Find(1);
    ASSERT_NE(b, nullptr);
    // For the direction keys 1 means the key was used up and 0 lets it go on to move the focus.
    // Without a pop-up the button uses up releases and passes presses on.
    EXPECT_EQ(b->OnLeft(0, 0), 1) << "a release is swallowed";
    EXPECT_EQ(b->OnDown(0, 0), 1);
    EXPECT_EQ(b->OnLeft(1, 0), 0) << "a press moves the focus";
    EXPECT_EQ(b->OnRight(1, 0), 0);
    EXPECT_EQ(b->OnUp(1, 0), 0);
    // Back works the other way round: the press is used up and the release passes on when there is
    // no pop-up to close.
    EXPECT_EQ(b->OnBack(1), 1);
    EXPECT_EQ(b->OnBack(0), 0);
    EXPECT_EQ(b->OnInfo(0, 0), 1) << "not an info button";
    EXPECT_TRUE(tips.shown.empty());
}

TEST_F(Button, TheInfoStyleOpensItsPopupAndTheKeysCloseIt) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    cUIP_Button* b = Find(4);
    ASSERT_NE(b, nullptr);
    // The linked field is what the button asks the tool-tip link to show, so the ID recorded in
    // tips.shown has to match it.
    b->SetLinkedField(cID(8, 3));
    // Info and back close the pop-up on their release, left on its press. Each returns 1, so the
    // key that closed it does nothing further.
    struct Closer {
        const char* name;
        std::function<int32_t(cUIP_Button&)> key;
    } const closers[] = {
        {"info", [](cUIP_Button& e) { return e.OnInfo(0, 0); }},
        {"back", [](cUIP_Button& e) { return e.OnBack(0); }},
        {"left", [](cUIP_Button& e) { return e.OnLeft(1, 0); }},
    };
    for (const Closer& c : closers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b->OnAccept(1, 0), 1);
        // The press only marks the button, and the pop-up opens on the release. A second release
        // then goes to the pop-up, whose answer of 0 is what the button returns.
        EXPECT_EQ(b->OnAccept(0, 0), 1);
        ASSERT_NE(b->GetPopup(), nullptr);
        EXPECT_EQ(tips.shown.back(), cID(8, 3));
        EXPECT_TRUE(b->GetPopup()->IsFocused());
        // The pop-up answers 0: the accept stays with it and it stays open.
        EXPECT_EQ(b->OnAccept(0, 0), 0);
        ASSERT_NE(b->GetPopup(), nullptr);
        EXPECT_EQ(b->GetPendingSelect(), 0) << "no submission";
        EXPECT_EQ(c.key(*b), 1);
        EXPECT_EQ(b->GetPopup(), nullptr);
        EXPECT_EQ(g_button_tips, 0);
    }
    // An accept the pop-up takes closes it; its key neither toggles nor leaves the button pressed.
    EXPECT_EQ(b->GetButtonFlags() & cUIP_Button::BF_PRESSED, 0u) << "the accept that opened it released";
    b->OnInfo(0, 0);
    ASSERT_NE(b->GetPopup(), nullptr);
    // The cast holds because ButtonTips creates no other kind of pop-up.
    static_cast<ButtonTip*>(b->GetPopup())->answer = 3;
    const int32_t state = b->GetState();
    // With the pop-up open the press returns 1 and changes no state. The release returns the
    // pop-up's answer, 3, and closes it.
    EXPECT_EQ(b->OnAccept(1, 0), 1);
    EXPECT_EQ(b->OnAccept(0, 0), 3);
    EXPECT_EQ(b->GetPopup(), nullptr);
    EXPECT_EQ(b->GetState(), state);
    EXPECT_EQ(b->GetButtonFlags() & cUIP_Button::BF_PRESSED, 0u);
    // Three openings in the loop and one by the info key, each placed once.
    EXPECT_EQ(tips.placed, 4);
}

TEST_F(Button, PopupsArePlacedByAnchorAndHeight) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(100)), 1);
    cUIP_Button* b = Find(4);
    ASSERT_NE(b, nullptr);
    b->SetLinkedField(cID(8, 3));
    // Elements move only while the UI runs a menu.
    flow.open_menus = 1;
    ui.SetFlow(&flow);
    ui.SetCurrentScene(&scene);
    // The pop-up is 80 x 40, the button 124 wide.
    struct Case {
        int32_t anchor;
        float y;
        float tip_x, tip_y;
    } const cases[] = {{2, 300, 320, 240}, {1, 300, 440, 240}, {0, 300, 382, 240}, {3, 300, 382, 240},
                       {2, 256, 320, 281}, {2, 100, 320, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor) + " at " + std::to_string(c.y));
        b->SetAnchorCode(c.anchor);
        b->SetPositionEx(ZVec3f{400, c.y, 0}, false);
        // The update has to run between the move and the info key, so that the pop-up is placed
        // from the button's new position.
        b->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(b->OnInfo(0, 0), 1);
        ASSERT_NE(b->GetPopup(), nullptr);
        const ZVec3f at = b->GetPopup()->GetPositionEx(false);
        EXPECT_FLOAT_EQ(at.x, c.tip_x);
        EXPECT_FLOAT_EQ(at.y, c.tip_y);
        // The info key closes a pop-up that is open, so without this the next case would close the
        // old one and not open its own.
        b->ClosePopup();
    }
}

TEST_F(Button, CopiesLeaveThePopupAndTheActivatedBitBehind) {
    Page();
    ASSERT_EQ(LoadMenu(ButtonMenu(-1)), 1);
    cUIP_Button* info = Find(4);
    info->SetLinkedField(cID(8, 3));
    info->OnInfo(0, 0);
    ASSERT_NE(info->GetPopup(), nullptr);
    cUIP_Button* silent = Find(2);
    silent->OnAccept(1, 0);
    silent->OnAccept(0, 0);
    ASSERT_EQ(silent->GetPendingSelect(), 1);
    // The two sources cover one thing each: info has an open pop-up, silent has a pending
    // submission. A copied pop-up pointer would give one pop-up two owners, and a copied
    // submission would be sent twice.
    for (cUIP_Button* source : {info, silent}) {
        // Clone returns a new element that belongs to the caller and is in no scene's element
        // table, so it has to be deleted here.
        std::unique_ptr<cUI_Base> clone(source->Clone());
        auto* copy = dynamic_cast<cUIP_Button*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetPopup(), nullptr);
        EXPECT_EQ(copy->GetPendingSelect(), 0);
        EXPECT_EQ(copy->GetState(), source->GetState());
        EXPECT_EQ(copy->GetCaption(), source->GetCaption());
        EXPECT_FLOAT_EQ(copy->GetCaptionWidth(), source->GetCaptionWidth());
        EXPECT_EQ(copy->GetStyle(), source->GetStyle());
        EXPECT_EQ(copy->GetAnchorCode(), 2);
        EXPECT_EQ(copy->GetCaptionAlign(), 0);
        EXPECT_EQ(copy->GetMinWidth(), -1);
    }
    // Assignment is checked apart from Clone, as it has to leave the same things behind.
    cUIP_Button assigned;
    assigned = *silent;
    EXPECT_EQ(assigned.GetPendingSelect(), 0);
    EXPECT_EQ(assigned.GetCaption(), "Go");
    info->ReleaseMembers();
    EXPECT_EQ(info->GetPopup(), nullptr) << "closed with the defaults";
}

TEST_F(Button, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    const std::vector<uint8_t> good = WB_BuildMenuFile(ButtonMenu(100));
    // The seed is fixed, so the generator yields the same sequence on each run and a failing round
    // can be repeated.
    std::mt19937 random(129);
    int loaded = 0;
    for (int round = 0; round < 1200; ++round) {
        const std::vector<uint8_t> bad = UI_MutatedFile(good, random);
        // Clears what the previous round reported, so each damaged file starts with a fresh error
        // state.
        BPC_Error().ResetForTests();
        scene.Reset();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "buttons.mnb") == 0) {
            // A refused file has to leave the scene empty, even when the damage lies behind
            // elements that were already read.
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            // Damage can change an element's kind or leave a gap in the table. The cast gives null
            // for both, and those entries are passed over.
            auto* b = dynamic_cast<cUIP_Button*>(e);
            if (b == nullptr) continue;
            EXPECT_LE(b->GetStyle(), 7);
            b->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(b);
            b->Draw();
            // A bar has three pieces and an icon one, so damaged values must not lead to more
            // quads than that.
            EXPECT_LE(Quads(*b).size(), 3u);
            const_cast<cUIP_TextLine&>(b->GetCaptionLine()).Draw();
        }
    }
    // If all files were refused, the checks on loaded buttons would not have run and the test
    // would pass without testing them.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace

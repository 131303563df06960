/** @file cWB_Popup_display_test.cpp An information pop-up opened on the panel screen's info button in a real window. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cUIP_Button.h"
#include "cUIP_GameLink.h"
#include "cUIP_ToolTip.h"
#include "cUIP_Tree.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_LocaleLink.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace menu_harness;

// Three entries about the player: an action, a disabled action and a link.
int32_t PopupFiller(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    tree.AllocItems(3);
    const char* texts[] = {"Shortlist him", "Make an offer", "Show his details"};
    for (int32_t i = 0; i < 3; ++i) {
        UIP_InfoItem& e = *tree.GetItem(i);
        e.SetText(texts[i]);
        e.linked_id = item.linked_id;
        e.type = i < 2 ? UIP_InfoItem::TYPE_ACTION : UIP_InfoItem::TYPE_FLOW_LINK;
        e.action = i + 1;
    }
    tree.GetItem(1)->enabled = 0;
    return 1;
}

std::vector<std::pair<int32_t, cID>> g_popup_actions;
int32_t PopupActions(int32_t action, UIP_InfoItem& item) {
    g_popup_actions.emplace_back(action, item.linked_id);
    return 1;
}

class PopupStrings : public cUI_LocaleLink {
public:
    int32_t Language() const override { return 1; }
    int32_t Currency_Kind() const override { return 1; }
    float Exchange_Rate() const override { return 1.0f; }
    const char* Core_String(int32_t index) const override {
        return index == cUIP_Tree::TITLE_STRING ? "Information" : index == cUIP_Tree::FOOTER_STRING ? "Close" : "***NOT LOCALISED***";
    }
    void Format_Duration(int32_t, char* buffer, size_t size) const override {
        if (size > 0) buffer[0] = '\0';
    }
    void Format_Date(int32_t, int32_t, char* buffer, size_t size) const override {
        if (size > 0) buffer[0] = '\0';
    }
};

class ManagerGame : public cUIP_GameLink {
public:
    bool IsUserSidePlaying() const override { return false; }
    UIP_SquadPlayerFacts FindSquadPlayer(cID) const override { return {}; }
    int32_t CountUserSubstitutions() const override { return 0; }
    bool UserHasClub() const override { return true; }
};

bool IsWhite(const Rgb& p) { return p.r > 230 && p.g > 230 && p.b > 230; }
bool IsGreen(const Rgb& p) { return p.g > p.r + 60 && p.g > p.b + 60; }

class PopupDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        BPC_Error().ResetForTests();
        harness = new Harness();
        if (!harness->Start(KT_DATA_FOLDER, false)) return;
        harness->UI().GetClock().SetAveraging(false);
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(harness->failed, "");
        BPC_Error().ResetForTests();
        cZE_FontManager& fonts = cZE_System::Get()->GetFontManager();
        before_font = fonts.GetDefaultFont();
        fonts.SetDefaultFont(fonts.GetFont(fonts.FindFont("KT_ARIAL_18.MET", 18, ZE_TYPEID_Font_Bitmap)));
        ASSERT_NE(fonts.GetDefaultFont(), nullptr);
        UI_SetLocaleLink(&strings);
        UI_SetGameLink(&game);
        UI_SetToolTipLink(&popups);
        cUIP_Tree::SetFiller(1, PopupFiller);
        cUIP_Tree::SetItemActions(PopupActions);
        g_popup_actions.clear();
    }
    void TearDown() override {
        UI_CloseOpenToolTip();
        cUIP_Tree::SetFiller(1, nullptr);
        cUIP_Tree::SetItemActions(nullptr);
        UI_SetToolTipLink(nullptr);
        UI_SetGameLink(nullptr);
        UI_SetLocaleLink(nullptr);
        cZE_System::Get()->GetFontManager().SetDefaultFont(before_font);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // A key going down and up on the focused element.
    static void Key(int32_t code) {
        UI_Input.ClearLatches();
        harness->UI().ProcessInput(1, code, 0);
        UI_Input.ClearLatches();
        harness->UI().ProcessInput(0, code, 0);
        harness->Frames(3);
    }

    static inline Harness* harness = nullptr;
    cZE_Font* before_font = nullptr;
    PopupStrings strings;
    ManagerGame game;
    cUIP_ToolTipPopups popups;
};

// The info key on the screen's info button opens the pop-up over the screen: its box, the green highlight on the
// first entry, the entries' white glyphs, the disabled one faded, and the key image at its foot; down moves the
// highlight, accept runs the selected action, and the info key closes it again.
TEST_F(PopupDisplay, TheInfoKeyOpensAPopupWhoseKeysMoveAndAcceptItsEntries) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* details = dynamic_cast<cUIP_Button*>(harness->Scene()->FindElementByName("DetailsButton"));
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->GetStyle(), cUIP_Button::STYLE_INFO);
    details->SetLinkedField(cID(KTCORE_TYPEID_Player, 3));
    details->SetFocused(1);
    harness->UI().SetFocusedElement(details);
    harness->Frames(60);
    const Picture closed;

    Key(UI_INPUT_INFO);
    auto* tree = dynamic_cast<cUIP_Tree*>(UI_OpenToolTip);
    ASSERT_NE(tree, nullptr) << "the info key opened no pop-up";
    EXPECT_EQ(tree->GetTreeKind(), 1);
    const Picture open;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) open.Save(std::string(folder) + "/popup_open.ppm");
    const int left = static_cast<int>(tree->GetTransform()[12]), top = static_cast<int>(tree->GetTransform()[13]);
    const int w = static_cast<int>(tree->GetScaledWidth()), h = static_cast<int>(tree->GetScaledHeight());
    ASSERT_EQ(h, 170) << "three rows";
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    ASSERT_LE(left + w, menu_harness::kWidth);
    ASSERT_LE(top + h, menu_harness::kHeight);
    const int text_end = left + 10 + tree->GetTextWidth();

    // The box: its foot below the rows, left of the key image.
    const Rect margin{left + 8, top + 150, w - 48, 8};
    ASSERT_GT(margin.w, 10);
    const auto is_box = [](const Rgb& p) { return p.b > p.r && p.r + p.g + p.b > 30 && p.r + p.g + p.b < 250; };
    EXPECT_GE(open.Count(margin, is_box), margin.w * margin.h * 3 / 4)
        << "the box at " << open.At(margin.CentreX(), margin.CentreY()).Text();
    EXPECT_GE(open.Differences(closed, Rect{left, top + 70, w, h - 70}, 24), w * (h - 70) / 2) << "drawn over the screen";
    // The highlight behind the first row, right of its text.
    const Rect first_bar{text_end + 4, top + 48, left + w - 4 - (text_end + 4), 10};
    EXPECT_GE(open.Count(first_bar, IsGreen), first_bar.w * first_bar.h * 3 / 4)
        << "the highlight at " << open.At(first_bar.CentreX(), first_bar.CentreY()).Text();
    // The entries' glyphs: white on the first row, faded on the disabled second, white again on the third.
    const auto row = [&](int r) { return Rect{left + 10, top + 41 + 30 * r, tree->GetItem(r)->text_width, 13}; };
    EXPECT_GE(open.Count(row(0), IsWhite), 20) << "the first entry's glyphs";
    EXPECT_EQ(open.Count(row(1), IsWhite), 0) << "the disabled entry is faded";
    EXPECT_GE(open.Count(row(1), [](const Rgb& p) { return p.r > 70 && p.g > 70 && p.b > 70; }), 20)
        << "yet drawn";
    EXPECT_GE(open.Count(row(2), IsWhite), 20) << "the third entry's glyphs";
    // The key image at the foot's right end: its light cap round the dark blue face.
    const Rect key{left + w - 32, top + 30 + 90 + 2, 32, 24};
    EXPECT_GE(open.Count(key, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 40) << "the cap";
    EXPECT_GE(open.Count(key, [](const Rgb& p) { return p.b > p.r + 40 && p.b > 80; }), 40) << "the face";
    // The title's glyphs above the rows.
    EXPECT_GE(open.Count(Rect{left + 10, top + 8, 80, 17}, IsWhite), 20) << "the title";

    // Down twice: the highlight on the third row; the disabled second refuses the accept key.
    Key(UI_INPUT_DOWN);
    EXPECT_EQ(tree->GetSelected(), 1);
    Key(UI_INPUT_ACCEPT);
    EXPECT_TRUE(g_popup_actions.empty()) << "a disabled entry";
    ASSERT_EQ(UI_OpenToolTip, tree) << "the pop-up stays open";
    Key(UI_INPUT_UP);
    const Picture moved;
    EXPECT_GE(moved.Count(first_bar, IsGreen), first_bar.w * first_bar.h * 3 / 4) << "back on the first row";
    Key(UI_INPUT_DOWN);
    Key(UI_INPUT_DOWN);
    const Picture third;
    const Rect third_bar{first_bar.x, first_bar.y + 60, first_bar.w, first_bar.h};
    EXPECT_GE(third.Count(third_bar, IsGreen), third_bar.w * third_bar.h * 3 / 4) << "the highlight moved down";
    EXPECT_EQ(third.Count(first_bar, IsGreen), 0) << "and left the first row";
    Key(UI_INPUT_UP);
    Key(UI_INPUT_UP);
    Key(UI_INPUT_ACCEPT);
    ASSERT_EQ(g_popup_actions.size(), 1u);
    EXPECT_EQ(g_popup_actions[0], std::make_pair(1, cID(KTCORE_TYPEID_Player, 3)));
    EXPECT_EQ(UI_OpenToolTip, nullptr) << "an accepted entry closes the pop-up";
    const Picture gone;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) {
        closed.Save(std::string(folder) + "/popup_closed.ppm");
        gone.Save(std::string(folder) + "/popup_gone.ppm");
    }
    EXPECT_EQ(gone.Differences(closed, Rect{left, top + 70, w, h - 70}, 24), 0) << "the screen as it was";

    // Opened again and closed by the info key.
    Key(UI_INPUT_INFO);
    ASSERT_NE(UI_OpenToolTip, nullptr);
    Key(UI_INPUT_INFO);
    EXPECT_EQ(UI_OpenToolTip, nullptr);
    details->SetFocused(0);
    harness->UI().SetFocusedElement(nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace
}  // namespace KT_UNITY_FILE
}  // namespace

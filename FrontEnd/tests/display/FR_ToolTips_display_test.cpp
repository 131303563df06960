/** @file FR_ToolTips_display_test.cpp Another club's player's pop-up over a running game in a real window: the info
 * key opens it with the game's items, and its shortlist item puts him on the user's shortlist. The screen a pop-up's
 * link opens from the desk goes back to the desk. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BPC_TypeIDs.h"
#include "FE_ToolTips.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cFE_GameLink.h"
#include "cFE_LocaleLink.h"
#include "cKT_Club.h"
#include "cKT_User.h"
#include "cAPP_View.h"
#include "cFR_Menu.h"
#include "cUIP_Button.h"
#include "cUIP_ToolTip.h"
#include "cUIP_Tree.h"
#include "cUI_InputState.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Font.h"
#include "kt_core.h"
#include "kt_strings.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"
// After both: the game whose desk the tests leave.
#include "DeskRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsWhite(const Rgb& p) { return p.r > 230 && p.g > 230 && p.b > 230; }
bool IsGreen(const Rgb& p) { return p.g > p.r + 60 && p.g > p.b + 60; }

// A key going down and up on the focused element, as the window's code sends it.
void PressKey(Harness& harness, int32_t code) {
    UI_Input.ClearLatches();
    harness.UI().ProcessInput(1, code, 0);
    UI_Input.ClearLatches();
    harness.UI().ProcessInput(0, code, 0);
    harness.Frames(3);
}

// The first squad player of a club other than `user_club`.
cID OtherClubsPlayer(cID user_club) {
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest(); ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Get(line);
        if (club != nullptr && club->id != user_club && !club->staff.squad.empty()) return club->staff.squad.front();
    }
    return cID();
}

// The links, the default font and the filler table as the front end sets them, taken down again however the test ends.
class TipsInstalled {
public:
    TipsInstalled() {
        cZE_FontManager& fonts = cZE_System::Get()->GetFontManager();
        before_font = fonts.GetDefaultFont();
        fonts.SetDefaultFont(fonts.GetFont(fonts.FindFont("KT_ARIAL_18.MET", 18, ZE_TYPEID_Font_Bitmap)));
        UI_SetGameLink(&game_link);
        UI_SetLocaleLink(&locale_link);
        UI_SetToolTipLink(&popups);
        Install_Tool_Tip_Fillers();
    }
    ~TipsInstalled() {
        UI_CloseOpenToolTip();
        for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
        cUIP_Tree::SetItemActions(nullptr);
        UI_SetToolTipLink(nullptr);
        UI_SetLocaleLink(nullptr);
        UI_SetGameLink(nullptr);
        cZE_System::Get()->GetFontManager().SetDefaultFont(before_font);
    }
    TipsInstalled(const TipsInstalled&) = delete;
    TipsInstalled& operator=(const TipsInstalled&) = delete;

private:
    cFE_GameLink game_link;
    cFE_LocaleLink locale_link;
    cUIP_ToolTipPopups popups;
    cZE_Font* before_font = nullptr;
};

// The info key on an element linked to another club's player opens his pop-up: the box, the highlight on its first
// item and the items' glyphs drawn over the screen. Accepting the first item shortlists him in the core and closes
// the pop-up, leaving the screen as it was.
TEST(ToolTipDisplay, AnotherClubsPlayersPopUpShortlistsHim) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    {
        const TipsInstalled installed;
        ASSERT_NE(cZE_System::Get()->GetFontManager().GetDefaultFont(), nullptr);
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_User* user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        const cID player = OtherClubsPlayer(user->Get_Club_ID(nullptr));
        ASSERT_NE(player.GetItemIndex(), 0);
        ASSERT_FALSE(user->Shortlist_Has(player));
        const int32_t listed = user->Get_Shortlist_Count();

        ASSERT_TRUE(harness.Enter("panels")) << harness.failed;
        auto* details = dynamic_cast<cUIP_Button*>(harness.Scene()->FindElementByName("DetailsButton"));
        ASSERT_NE(details, nullptr);
        details->SetLinkedField(player);
        details->SetFocused(1);
        harness.UI().SetFocusedElement(details);
        harness.Frames(60);
        const Picture closed;

        PressKey(harness, UI_INPUT_INFO);
        auto* tree = dynamic_cast<cUIP_Tree*>(UI_OpenToolTip);
        ASSERT_NE(tree, nullptr) << "the info key opened no pop-up";
        EXPECT_EQ(tree->GetTreeKind(), 1) << "a player's";
        const int32_t n = tree->GetItemCount();
        ASSERT_GE(n, 4) << "shortlist, offer, loan and his link at least";
        EXPECT_EQ(tree->GetItem(0)->action, 1);
        EXPECT_STREQ(tree->GetItem(0)->text, "Add to shortlist");
        EXPECT_EQ(tree->GetItem(n - 1)->type, UIP_InfoItem::TYPE_FLOW_LINK);
        const Picture open;
        if (const char* folder = std::getenv("KT_MENU_PICTURES")) open.Save(std::string(folder) + "/tooltip_open.ppm");
        const int left = static_cast<int>(tree->GetTransform()[12]), top = static_cast<int>(tree->GetTransform()[13]);
        const int w = static_cast<int>(tree->GetScaledWidth()), h = static_cast<int>(tree->GetScaledHeight());
        ASSERT_GE(left, 0);
        ASSERT_GE(top, 0);
        ASSERT_LE(left + w, menu_harness::kWidth);
        ASSERT_LE(top + h, menu_harness::kHeight);
        const int text_end = left + 10 + tree->GetTextWidth();

        // The box's foot below the rows, left of the key image; the box drawn over the screen.
        const Rect margin{left + 8, top + h - 20, w - 48, 8};
        ASSERT_GT(margin.w, 10);
        const auto is_box = [](const Rgb& p) { return p.b > p.r && p.r + p.g + p.b > 30 && p.r + p.g + p.b < 250; };
        EXPECT_GE(open.Count(margin, is_box), margin.w * margin.h * 3 / 4)
            << "the box at " << open.At(margin.CentreX(), margin.CentreY()).Text();
        EXPECT_GE(open.Differences(closed, Rect{left, top + 70, w, h - 70}, 24), w * (h - 70) / 2)
            << "drawn over the screen";
        // The highlight behind the first row, right of its text, and on no other row.
        const Rect first_bar{text_end + 4, top + 48, left + w - 4 - (text_end + 4), 10};
        ASSERT_GT(first_bar.w, 4);
        EXPECT_GE(open.Count(first_bar, IsGreen), first_bar.w * first_bar.h * 3 / 4)
            << "the highlight at " << open.At(first_bar.CentreX(), first_bar.CentreY()).Text();
        EXPECT_EQ(open.Count(Rect{first_bar.x, first_bar.y + 30, first_bar.w, first_bar.h}, IsGreen), 0)
            << "the second row is not highlighted";
        // The title is the core's word, in white left of the header's end; no longer text runs on past it.
        const char* title = KT_Get_Core_String(cUIP_Tree::TITLE_STRING);
        ASSERT_STREQ(title, "Information");
        const int title_w = static_cast<int>(cZE_System::Get()->GetFontManager().GetDefaultFont()->GetTextWidth(title, -1.0f, 0));
        ASSERT_GT(title_w, 20);
        const Rect title_band{left + 10, top + 8, title_w, 18};
        EXPECT_GE(open.Count(title_band, IsWhite), 20) << "the title's glyphs";
        const Rect past_title{title_band.x + title_w + 3, title_band.y, w - 20 - title_w - 3, title_band.h};
        ASSERT_GT(past_title.w, 20);
        EXPECT_EQ(open.Count(past_title, IsWhite), 0) << "nothing past \"" << title << "\"";
        // Every enabled item's glyphs white on its row.
        for (int32_t r = 0; r < n; ++r) {
            if (tree->GetItem(r)->enabled == 0) continue;
            const Rect row{left + 10, top + 41 + 30 * r, tree->GetItem(r)->text_width, 13};
            EXPECT_GE(open.Count(row, IsWhite), 20) << "the glyphs of \"" << tree->GetItem(r)->text << "\"";
        }

        // Accept on the highlighted shortlist item: he is on the user's list, and the pop-up has gone.
        PressKey(harness, UI_INPUT_ACCEPT);
        EXPECT_TRUE(user->Shortlist_Has(player)) << "the core's shortlist";
        EXPECT_EQ(user->Get_Shortlist_Count(), listed + 1);
        EXPECT_EQ(UI_OpenToolTip, nullptr) << "an accepted item closes the pop-up";
        const Picture gone;
        if (const char* folder = std::getenv("KT_MENU_PICTURES")) {
            closed.Save(std::string(folder) + "/tooltip_closed.ppm");
            gone.Save(std::string(folder) + "/tooltip_gone.ppm");
        }
        EXPECT_EQ(gone.Differences(closed, Rect{left, top, w, h}, 24), 0) << "the screen as it was, its button neither pressed nor unfocused";

        // Opened again, the first item offers his removal.
        PressKey(harness, UI_INPUT_INFO);
        auto* again = dynamic_cast<cUIP_Tree*>(UI_OpenToolTip);
        ASSERT_NE(again, nullptr);
        EXPECT_STREQ(again->GetItem(0)->text, "Remove from shortlist");
        PressKey(harness, UI_INPUT_INFO);
        EXPECT_EQ(UI_OpenToolTip, nullptr) << "the info key closes it";
        user->Remove_From_Shortlist(player);
        details->SetFocused(0);
        harness.UI().SetFocusedElement(nullptr);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The user's pop-up opened by a right click on the desk, its link followed with the arrows and Enter, or with a
// left click on its row: every menu closes as the link asks, the desk is opened again beneath the screen, and
// Backspace or a right click on the screen leads back to the desk, drawn again. The desk answers the hub
// afterwards, the screens it opens lying over it.
TEST(ToolTipLinkDisplay, TheScreenATipsLinkOpensGoesBackToTheDesk) {
    FR_Run_On_The_Desk([](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene* hub_scene,
                       cFR_Base* desk, cUI_Scene* desk_scene) {
        const TipsInstalled installed;
        const Rect frame = MenuDescription(KT_WORLD_FILE).Of("manager_profile", "Frame").Inset(40);
        ASSERT_GT(frame.w, 0);
        cUI_Base* opener = desk_scene->FindElementByName("PCB_Next_Day");
        ASSERT_NE(opener, nullptr);
        const float x = (opener->GetLeft() + opener->GetRight()) / 2, y = (opener->GetTop() + opener->GetBottom()) / 2;
        const auto day = KT_Game_Core->clock.now;

        for (const bool by_key : {true, false}) {
            SCOPED_TRACE(by_key ? "keys, then Backspace" : "clicks");
            // The keys reach a pop-up through the element that holds it.
            ui.SetFocusedElement(opener);
            view.Right_Up(x, y);
            FR_DisplayFrames(ui, flow, nds, 6);
            auto* tree = dynamic_cast<cUIP_Tree*>(UI_OpenToolTip);
            ASSERT_NE(tree, nullptr) << "the right click opened no pop-up";
            EXPECT_EQ(tree->GetTreeKind(), 11) << "the desk's user";
            int32_t link = -1;
            for (int32_t r = 0; r < tree->GetItemCount(); ++r)
                if (tree->GetItem(r)->type == UIP_InfoItem::TYPE_FLOW_LINK) link = r;
            ASSERT_GE(link, 0) << "the user's pop-up links to his profile";
            if (by_key) {
                for (int32_t r = 0; r < link; ++r) FR_DisplayKey(view, ui, flow, nds, APP_KEY_DOWN);
                FR_DisplayKey(view, ui, flow, nds, APP_KEY_ENTER);
            } else {
                // The link's row, 32 pixels a row from 20 below the pop-up's top; the pointer passes over the
                // rows above it on the way.
                const float row_x = (tree->GetLeft() + tree->GetRight()) / 2;
                const auto row_y = [&](int32_t row) { return tree->GetTop() + 20.0f + 32.0f * static_cast<float>(row) + 16.0f; };
                for (int32_t r = 0; r <= link; ++r) view.Mouse_Move(row_x, row_y(r), false);
                EXPECT_EQ(tree->GetSelected(), link) << "the row under the pointer is the one selected";
                view.Left_Down(row_x, row_y(link));
                view.Left_Up(row_x, row_y(link));
                FR_DisplayFrames(ui, flow, nds, 6);
            }
            EXPECT_EQ(UI_OpenToolTip, nullptr) << "the followed link closed the pop-up";
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "manager_profile")) << "at " << FR_DisplayActiveFile(flow);
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the screen settles";
            ASSERT_EQ(flow.Get_System().Count(), 2);
            EXPECT_EQ(flow.Get_System().Get(0), desk) << "the desk opened again beneath the screen";
            EXPECT_EQ(flow.Get_Active_Menu()->Get_Context_ID(), desk->Get_Context_ID()) << "the screen is the desk's user's";
            auto* screen = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(ui.GetCurrentScene(), screen->GetScene());
            const Picture shown;

            if (by_key) {
                FR_DisplayKey(view, ui, flow, nds, APP_KEY_BACK);
            } else {
                view.Right_Up(60.0f, 60.0f);  // outside the screen's frame
                FR_DisplayFrames(ui, flow, nds, 6);
            }
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "home")) << "at " << FR_DisplayActiveFile(flow);
            EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40, [&] { return flow.Get_System().Count() == 1; }))
                << "the desk settles";
            EXPECT_EQ(flow.Get_System().Count(), 1) << "the screen closed";
            EXPECT_EQ(flow.Get_System().Get(0), desk);
            EXPECT_EQ(ui.GetCurrentScene(), desk_scene);
            const Picture back;
            EXPECT_GT(back.Differences(shown, frame, 40), frame.w * frame.h / 4) << "the desk drawn over the frame";
        }
        EXPECT_EQ(KT_Game_Core->clock.now, day) << "the Enter that followed the link pressed no day button";

        // The desk is live: the hub rises over it, and the screen its entry opens lies over the desk.
        view.Middle_Up();
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 60)) << "the hub settles";
        ASSERT_EQ(FR_Display_Hub_Word, 1);
        FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName("mnu_tb_manager"));
        FR_DisplayClick(view, ui, flow, nds, hub_scene->FindElementByName("nmanager2_1"));
        ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "manager_contract")) << "at " << FR_DisplayActiveFile(flow);
        ASSERT_EQ(flow.Get_System().Count(), 2);
        EXPECT_EQ(flow.Get_System().Get(0), desk) << "the same desk beneath";
    });
}

}  // namespace KT_UNITY_FILE
}  // namespace

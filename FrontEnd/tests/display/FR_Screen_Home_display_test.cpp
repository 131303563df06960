/** @file FR_Screen_Home_display_test.cpp The built home menu run by its screen over a running game: the modules of
 * three messages, the detail panel and the balance drawn, and the next day's button leaving through its block. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screens.h"
#include "KT_Kit_Colours.h"
#include "KT_SeasonRun.h"
#include "NDS_Primers.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cNDS_System.h"
#include "cUI_EVB.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_Text.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// The news module's colour word 0x440044FF drawn: purple, red and blue alike, no green.
bool IsNewsPurple(const Rgb& p) { return p.r > 50 && p.b > 50 && p.g < 30 && p.r - p.b < 30 && p.b - p.r < 30; }
// The scout's colour word 0x8D410EFF (bytes alpha, red, green, blue from the lowest): a deep blue, green above red.
bool IsScoutBlue(const Rgb& p) { return p.b > 100 && p.b > p.g + 40 && p.g > p.r; }

// The element's box in window pixels.
Rect Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2 + 2, static_cast<int>(p.y) - h / 2 + 2, w - 4, h - 4};
}

// The window and the built world's front end with the game's screens, the home screen's globals fresh.
void HomeDisplayStart(Harness& harness) {
    BPC_Error().ResetForTests();
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
}

TEST(HomeDisplay, ThreeMessagesDrawTheirModulesTheDetailAndTheBalance) {
    Harness harness;
    HomeDisplayStart(harness);
    if (HasFatalFailure()) return;
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        const cID user_club = Get_User_Club_ID(nullptr);
        const char* const more = "More in the report";
        const std::vector<FR_DisplayMessage> posted = {
            {KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1), "Rain stops play at the cup tie", more},
            {KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Scout, 1), "The scout is back from his trip", more},
            {KT_MESSAGE_ALERT, cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), "The board meets", more}};
        ASSERT_TRUE(FR_DisplayPostMessages(templates, posted));

        ASSERT_TRUE(harness.Enter("home"));
        cUI_Scene* scene = harness.Scene();
        // The menu node shows this scene, as the menu stack's node does: the screen acts while it is active.
        scene->SetFlowNode(harness.flow.active);
        harness.Frames(3);
        ASSERT_EQ(Home_State().scene, scene) << "the handler set the screen up on the first frame";

        // Alert first, then the news, then the scout's text; the alert is selected.
        for (const char* m : {"menu_Module_1", "menu_Module_2", "menu_Module_3"})
            EXPECT_TRUE(scene->FindElementByName(m)->IsActive()) << m;
        auto* detail = dynamic_cast<cUI_Text*>(scene->FindElementByName("txt_info"));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetText(), "The board meets");
        auto* finances = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Finances"));
        ASSERT_NE(finances, nullptr);
        EXPECT_FALSE(finances->GetText().empty());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("tex_Module2_Col")), IsNewsPurple), 200)
                << "the news module's colour";
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("tex_Module3_Col")), IsScoutBlue), 200)
                << "the scout module's colour";
            EXPECT_GT(picture.Count(Box(detail), IsLight), 30) << "the detail's glyphs";
            EXPECT_GT(picture.Count(Box(finances), IsLight), 30) << "the balance's glyphs";
        }

        // Each module's title is drawn; also once the modules were switched off by an empty inbox (a day gone by)
        // and on again by the next day's messages.
        const auto titles_drawn = [&](const char* when) {
            const Picture picture;
            for (const char* t : {"txt_Module1_Title", "txt_Module2_Title", "txt_Module3_Title"}) {
                auto* title = dynamic_cast<cUI_Text*>(scene->FindElementByName(t));
                ASSERT_NE(title, nullptr) << t;
                EXPECT_FALSE(title->GetText().empty()) << t << " " << when;
                EXPECT_GT(picture.Count(Box(title), IsLight), 20) << t << "'s glyphs " << when;
            }
        };
        titles_drawn("at first");
        inbox.Remove_All_Messages();
        harness.Frames(3);
        EXPECT_FALSE(scene->FindElementByName("menu_Module_1")->IsActive()) << "an empty inbox";
        ASSERT_TRUE(FR_DisplayPostMessages(templates, posted));
        harness.Frames(3);
        titles_drawn("after the modules came back");
        const int detail_ink = Picture().Count(Box(detail), IsLight);

        // The next day's messages with texts of other lengths, as the day button leaves the desk (no row
        // selected): the titles drawn anew, the question first and its text beside its Yes and No.
        inbox.Remove_All_Messages();
        Home_State().selected_row = -1;
        const char* const question = "Will you let the young striker go out on loan for the rest of the season?";
        ASSERT_TRUE(FR_DisplayPostMessages(
            templates, {{KT_MESSAGE_ACCEPT_REJECT, cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), question, more},
                        {KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1), "Floodlights fail", more},
                        {KT_MESSAGE_TEXT, user_club, "The kit man wants new boots", more}}));
        harness.Frames(3);
        titles_drawn("on the next day");
        EXPECT_EQ(Home_State().selected_row, 0);
        EXPECT_EQ(detail->GetText(), question);
        EXPECT_TRUE(scene->FindElementByName("Yes_No")->IsActive());
        EXPECT_FALSE(scene->FindElementByName("Next_Day")->IsActive());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(detail), IsLight), 3 * detail_ink) << "the question's glyphs, not the old text's";
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("PCB_Yes")), IsLight), 10) << "the Yes caption";
        }
        inbox.Remove_All_Messages();
        ASSERT_TRUE(FR_DisplayPostMessages(templates, posted));
        harness.Frames(3);
        titles_drawn("on the day after");

        // The alert waits: the next-day button is hidden until it is confirmed. Only the shown group's caption
        // is drawn: the hidden groups' buttons stay off the picture, frame after frame.
        EXPECT_FALSE(scene->FindElementByName("Next_Day")->IsActive());
        EXPECT_FALSE(scene->FindElementByName("Yes_No")->IsActive());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("PCB_Confirm")), IsLight), 20) << "the OK caption";
            for (const char* hidden : {"PCB_No", "PCB_Next_Day"})
                EXPECT_LT(picture.Count(Box(scene->FindElementByName(hidden)), IsLight), 5) << hidden << " is hidden";
        }
        harness.UI().SetFocusedElement(scene->FindElementByName("PCB_Confirm"));
        input = UI_INPUT_ACCEPT;
        harness.Frames(2);
        EXPECT_EQ(inbox.Count_Delivered(), 2);
        EXPECT_TRUE(scene->FindElementByName("Next_Day")->IsActive());
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Box(scene->FindElementByName("PCB_Next_Day")), IsLight), 20) << "the Next Day caption";
        }

        // A click on the next-day button restarts the listener's block 419, which leaves the menu.
        cUI_Base* listener = scene->FindElementByName("Listener");
        ASSERT_NE(listener->FindEventBlock(419), nullptr);
        harness.UI().SetFocusedElement(scene->FindElementByName("PCB_Next_Day"));
        input = UI_INPUT_ACCEPT;
        harness.Frame();
        EXPECT_EQ(input, 0);
        EXPECT_EQ(Home_State().selected_row, -1);
        inbox.Remove_All_Messages();
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The game's date as the date fields write it.
std::string GameDate() {
    char text[128] = {};
    KT_Locale().Format_Date(15, KT_Game_Core->clock.now, nullptr, text, sizeof text);
    return text;
}

// Frames until the scene's date text shows the game's date, at most 60; its text then.
std::string HomeDisplayDateText(cUI_System& ui, cFR_Flow& flow, cUI_Scene* scene) {
    auto* date = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Date"));
    if (date == nullptr) return "no date text";
    for (int frame = 0; frame < 60 && date->GetText() != GameDate(); ++frame) FR_DisplayFrame(ui, flow, true);
    return date->GetText();
}

TEST(HomeDisplay, TheNextDayButtonRunsTheDayThroughTheFlowAndTheHomeMenuComesBack) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    // The world's data stores with the game's own primers: the date text is primed from the core's clock.
    const FR_DisplayGamePrimers primers(ui);
    ASSERT_TRUE(primers.ready);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        KT_Game_Core->informer.Remove_All_Messages();
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        ASSERT_EQ(Register_Questions(&flow), 1);
        const cID home_id(UILIB_TYPEID::FlowBox, 6);
        auto* home = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(flow.Find_Node_By_ID(home_id), nullptr, cID()));
        ASSERT_NE(home, nullptr);
        home->Set_Active(1);
        ASSERT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow, true); }, 60)) << "the desk settles";
        cUI_Scene* scene = home->GetScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(Home_State().scene, scene) << "the screen entered the home menu";
        ASSERT_TRUE(scene->FindElementByName("Next_Day")->IsActive()) << "an empty inbox lets the day go";
        const std::string before = GameDate();
        EXPECT_EQ(HomeDisplayDateText(ui, flow, scene), before) << "the date text shows the game's date";
        {
            auto* date = dynamic_cast<cUI_Text*>(scene->FindElementByName("TXT_Date"));
            ASSERT_NE(date, nullptr);
            const Picture picture;
            EXPECT_GT(picture.Count(Box(date), IsLight), 30) << "the date's glyphs";
        }

        // Block 419 leaves through plug 2 to the day's question, which runs the day; the home menu follows.
        ui.SetFocusedElement(scene->FindElementByName("PCB_Next_Day"));
        input = UI_INPUT_ACCEPT;
        // The question answers pending while it asks for the day, then 0 once the core marked it done.
        bool asked = false, done = false;
        for (int frame = 0; frame < 200 && !done; ++frame) {
            FR_DisplayFrame(ui, flow, true);
            asked = asked || FR_Questions().day_done != 0;
            done = asked && FR_Questions().day_done == 0;
        }
        ASSERT_TRUE(done) << "the day's question was asked and answered";
        EXPECT_NE(GameDate(), before) << "the day ran";
        EXPECT_EQ(input, 0) << "the button took the press";
        for (int frame = 0; frame < 5; ++frame) FR_DisplayFrame(ui, flow, true);
        cFR_Base* again = flow.Get_System().Get_Top_Active_Menu();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Get_ID(), home_id);
        EXPECT_EQ(Home_State().scene, again->GetScene()) << "the screen entered the home menu again";
        EXPECT_EQ(HomeDisplayDateText(ui, flow, again->GetScene()), GameDate()) << "the date text shows the new day";
        EXPECT_EQ(KT_Game_Core->busy, KT_CORE_IDLE);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The shield's band in the accent material (230, 180, 60): a warm gold, neither light nor grey.
bool IsBadgeGold(const Rgb& p) { return p.r > 120 && p.g > 70 && p.r > p.b + 60 && p.g > p.b + 30; }

// A palette colour as drawn lit: the light scales its channels alike, so its share of each channel stays.
struct KitShade {
    float share[3] = {};
    explicit KitShade(uint32_t id) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        Get_Kit_Colours(id, &r, &g, &b, &a);
        const float sum = static_cast<float>(r + g + b) + 1.0f;
        share[0] = static_cast<float>(r) / sum;
        share[1] = static_cast<float>(g) / sum;
        share[2] = static_cast<float>(b) / sum;
    }
    float Distance(const float other[3]) const {
        return std::fabs(share[0] - other[0]) + std::fabs(share[1] - other[1]) + std::fabs(share[2] - other[2]);
    }
    bool Shows(const Rgb& p) const {
        const float sum = static_cast<float>(p.r + p.g + p.b);
        if (sum < 90) return false;  // the stage's dark backdrop and the shadows
        const float seen[3] = {static_cast<float>(p.r) / sum, static_cast<float>(p.g) / sum, static_cast<float>(p.b) / sum};
        return Distance(seen) < 0.1f;
    }
};

// A colour a lit pixel tells apart: bright and strongly of one or two channels.
bool IsVivid(uint32_t id) {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    if (Get_Kit_Colours(id, &r, &g, &b, &a) == 0) return false;
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    return high >= 150 && high - low >= 120;
}

// A club's badge colours as the world builder draws them: the home shirt, and the shorts (the away shirt when the
// shorts match the shirt).
struct BadgeColours {
    uint32_t shield = 0, band = 0;
};
BadgeColours ClubBadgeColours(const cKT_Club& club) {
    const uint32_t shirt = Kit_Colour_Field(club.flags, KT_KIT_HOME_SHIRT_BIT);
    const uint32_t shorts = Kit_Colour_Field(club.flags, KT_KIT_HOME_SHORTS_BIT);
    return {shirt, shorts != shirt ? shorts : Kit_Colour_Field(club.flags, KT_KIT_AWAY_SHIRT_BIT)};
}

bool FarApart(uint32_t a, uint32_t b) { return KitShade(a).Distance(KitShade(b).share) > 0.4f; }

// Two clubs' messages show each club's own badge in its kit colours, shield and band, and a free player's message the
// shield of no club; a module without a message shows no badge.
TEST(HomeDisplay, ClubsMessagesShowTheirBadgesInTheirKitColours) {
    Harness harness;
    HomeDisplayStart(harness);
    if (HasFatalFailure()) return;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        // Two clubs whose four badge colours a pixel tells apart, and a player without a club.
        const cKT_Club* first = nullptr;
        const cKT_Club* second = nullptr;
        for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && second == nullptr; ++line) {
            const cKT_Club* club = KT_Game_Core->clubs.Get(line);
            if (club == nullptr || club->Get_Badge_Number() == 0) continue;
            const BadgeColours c = ClubBadgeColours(*club);
            if (!IsVivid(c.shield) || !IsVivid(c.band) || !FarApart(c.shield, c.band)) continue;
            if (first == nullptr) {
                first = club;
                continue;
            }
            const BadgeColours f = ClubBadgeColours(*first);
            if (FarApart(c.shield, f.shield) && FarApart(c.shield, f.band) && FarApart(c.band, f.shield) &&
                FarApart(c.band, f.band))
                second = club;
        }
        ASSERT_NE(second, nullptr) << "the world has two clubs of vivid, different colours";
        const cKT_Player* free_player = nullptr;
        for (int32_t line = 1; line <= KT_Game_Core->players.GetHighest() && free_player == nullptr; ++line) {
            const cKT_Player* player = KT_Game_Core->players.Item_At(line);
            if (player != nullptr && player->Get_Club() == nullptr) free_player = player;
        }
        ASSERT_NE(free_player, nullptr) << "the world has free players";
        cID free_id;
        free_player->Get_ID(&free_id);
        // Alert, news, text: the modules' order.
        ASSERT_TRUE(FR_DisplayPostMessages(
            templates, {{KT_MESSAGE_TEXT, second->id, "A friendly is offered", "At their ground"},
                        {KT_MESSAGE_ALERT, first->id, "The club's open day", "All welcome"},
                        {KT_MESSAGE_NEWS, free_id, "A free player trains with us", "For a week"}}));
        ASSERT_TRUE(harness.Enter("home"));
        cUI_Scene* scene = harness.Scene();
        scene->SetFlowNode(harness.flow.active);
        harness.Frames(3);
        cUI_Base* badges[3] = {};
        for (int m = 0; m < 3; ++m) {
            badges[m] = scene->FindElementByName(("vp_Module" + std::to_string(m + 1) + "_Badge").c_str());
            ASSERT_NE(badges[m], nullptr) << m;
            EXPECT_TRUE(badges[m]->IsActive()) << m;
            ASSERT_EQ(Home_State().modules[m].badge, badges[m]);
        }
        const Picture picture;
        const BadgeColours f = ClubBadgeColours(*first), c = ClubBadgeColours(*second);
        const struct {
            int module;
            BadgeColours colours;
            BadgeColours other;
        } shown[] = {{0, f, c}, {2, c, f}};
        for (const auto& e : shown) {
            const Rect box = Box(badges[e.module]);
            const KitShade shield(e.colours.shield), band(e.colours.band);
            const KitShade other_shield(e.other.shield), other_band(e.other.band);
            EXPECT_GT(picture.Count(box, [&](const Rgb& p) { return shield.Shows(p); }), 100)
                << "module " << e.module + 1 << ": the shield in the home shirt's colour " << e.colours.shield;
            EXPECT_GT(picture.Count(box, [&](const Rgb& p) { return band.Shows(p); }), 10)
                << "module " << e.module + 1 << ": the band in colour " << e.colours.band;
            EXPECT_LT(picture.Count(box, [&](const Rgb& p) { return other_shield.Shows(p) || other_band.Shows(p); }), 5)
                << "module " << e.module + 1 << ": none of the other club's colours";
        }
        EXPECT_GT(picture.Count(Box(badges[1]), IsBadgeGold), 10) << "the free player's module: the shield of no club";
        inbox.Remove_All_Messages();
    }
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace

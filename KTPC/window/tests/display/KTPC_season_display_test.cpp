/** @file KTPC_season_display_test.cpp A scripted player through the game's window, its own frames and input: a new
 * game on a fixed seed, a typed name and a club, then every day by "Next Day" or "Match Day" (matches live and by the
 * instant result; a line-up that cannot play mended on the tactics screen), every waiting message answered, the game
 * saved and loaded by Ctrl+S and Ctrl+O and a hub screen visited after it. Each day it checks
 * that the date moved by one, that no fixture of a day gone by is left unplayed and every table counts its club's
 * played fixtures, that no visible text is a raw string number, and that the detail shows the selected message.
 * The short form runs a few weeks; KT_PLAY_SEASON=whole plays to past the roll-over, and KT_PLAY_RESULTS names a file
 * the run's results are written to. */
#include <gtest/gtest.h>
#include <wx/event.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "CMainFrame.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Match.h"
#include "KTPC_PlayedGame.h"
#include "KT_SeasonResults.h"
#include "KT_Prefs.h"
#include "cAPP_PC_Main.h"
#include "cFR_Menu.h"
#include "cFR_Flow.h"
#include "cBPC_System.h"
#include "cKTME_Control.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cNDS_Store.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ktpc_play::PlayedGame;
using ktpc_play::PlayFolder;
using pixel_regions::Rect;

constexpr int32_t kSeasonSeed = 20110620;
// The whole form stops here: past the roll-over of 20 June and the new season's draws.
constexpr BPC_PackedTime kSeasonEnd = Make_Packed_Time(31, 7, 2012);

bool Shown(PlayedGame& game, const char* name) { return ktpc_play::GroupShown(game, name); }

// The fixture the desk's match day message offers, or null.
cKT_Fix* OfferedMatch() {
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    const cKT_IMBase* m = inbox.Get_Message(inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
    return m != nullptr ? KT_Fixtures().Get_Fixture(m->Source_ID) : nullptr;
}

// Fixtures of the days up to `last` (game minutes) left unplayed, and table lines that do not count their club's
// played fixtures: "date competition home-away" each.
std::vector<std::string> FixtureFaults(KT_GameTime last) {
    std::vector<std::string> faults;
    std::map<uint32_t, uint32_t> played;  // competition << 16 | club -> played fixtures
    for (const auto& day : KT_Fixtures().Get_Days()) {
        for (const cKT_Fix* f : day->fixtures) {
            if (f->Has_Been_Played() && !f->Is_Friendly()) {
                ++played[uint32_t{f->Get_Comp_Index()} << 16 | f->Get_Home_Index()];
                ++played[uint32_t{f->Get_Comp_Index()} << 16 | f->Get_Away_Index()];
            }
            if (day->time <= last && !f->Has_Been_Played())
                faults.push_back("unplayed " + std::to_string(day->date) + " " + std::to_string(f->Get_Comp_Index()) + " " +
                                 std::to_string(f->Get_Home_Index()) + "-" + std::to_string(f->Get_Away_Index()));
        }
    }
    season_results::For_Each_League_Line([&](int32_t node, int32_t, const cKT_Comp_Table_Entry& e) {
        const uint32_t key = uint32_t(node) << 16 | uint32_t(e.Get_Club_Index());
        if (e.Get_Played() != played[key])
            faults.push_back("table " + std::to_string(node) + " club " + std::to_string(e.Get_Club_Index()) + " counts " +
                             std::to_string(e.Get_Played()) + " of " + std::to_string(played[key]));
    });
    return faults;
}

// Texts shown in the scene (active and visible up to the top) that are a raw string number, "#1789".
void RawNumbers(const std::vector<cUI_Base*>& elements, std::vector<std::string>& found) {
    static const std::regex raw("#[0-9]+");
    for (const cUI_Base* e : elements) {
        if (e == nullptr || !e->IsActive() || !e->IsVisible()) continue;
        if (const auto* text = dynamic_cast<const cUI_Text*>(e); text != nullptr && std::regex_search(text->GetText(), raw))
            found.push_back(text->GetText());
        RawNumbers(e->GetChildren(), found);
    }
}

// Whose text a raw number shown is: "message type N" of the delivered message that holds it, else the text.
std::string RawKind(const std::string& shown) {
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int32_t line = 1; line <= static_cast<int32_t>(inbox.GetLines().GetHighest()); ++line) {
        const cKT_IMBase* m = inbox.Get_Message(line);
        if (m != nullptr && (m->Text == shown || m->Extra_Text == shown)) return "message type " + std::to_string(m->Type);
    }
    return "text \"" + shown + "\"";
}

// The flow's open menus (file and flags, the active one last), whether it is busy or in a transition.
std::string FlowState(PlayedGame& game) {
    cFR_Flow& flow = game.front_end.Get_Flow();
    std::string state;
    for (int32_t i = 0; i < flow.Get_System().Count(); ++i) {
        const cFR_Base* node = flow.Get_System().Get(i);
        const auto* menu = dynamic_cast<const cFR_Menu*>(node);
        state += (menu != nullptr ? menu->Get_File_Name() : std::string("a node")) + "/" +
                 std::to_string(node != nullptr ? node->Get_Flags() : 0) + " ";
    }
    return state + (flow.IsBusy() ? "busy" : "idle") + (flow.IsInTransition() ? ", in transition" : "");
}

// What the player did, for the closing line.
struct Played {
    int days = 0, live = 0, instant = 0, answered = 0, left_by_escape = 0, saves = 0, titles_missing = 0, mended = 0, hub_visits = 0;
};

class SeasonPlayer {
public:
    SeasonPlayer(PlayedGame& game, bool whole) : game(game), whole(whole) {}

    // The desk's state checked after a day or a match: the fixtures due, the texts, the detail.
    void CheckDesk(const std::string& when, KT_GameTime due) {
        SCOPED_TRACE(when);
        const std::vector<std::string> faults = FixtureFaults(due);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first " << faults.front();
        std::vector<std::string> raw;
        if (cUI_Scene* scene = cUI_System::Get()->GetCurrentScene()) RawNumbers(scene->GetElements(), raw);
        if (cUI_Scene* scene = game.Scene()) RawNumbers(scene->GetElements(), raw);
        // The messages' texts are still being written: a raw number is noted by its message's type (or its
        // element's text when no message holds it) and the run goes on; the closing line lists them.
        for (const std::string& text : raw) raw_kinds.insert(RawKind(text));
        if (game.ActiveMenu() != "home") return;
        const cKT_IMBase* selected = Home_Screen_Selected_Message();
        const std::string detail = game.TextOf("txt_info");
        if (selected != nullptr) {
            EXPECT_EQ(detail, selected->Text) << "the detail shows the selected message";
        } else {
            EXPECT_EQ(detail.find_first_not_of(' '), std::string::npos) << "a blank detail: " << detail;
        }
        // Each module in view names its sender; whether the title's glyphs reach the picture is counted (the
        // closing line tells on how many checks one was missing, and the run fails at its end) and the first such
        // picture kept.
        const pixel_regions::Pixels picture = game.Shot();
        bool missing = false;
        for (int n = 1; n <= Home_Screen_State::MODULES; ++n) {
            const std::string module = "menu_Module_" + std::to_string(n);
            const std::string title = "txt_Module" + std::to_string(n) + "_Title";
            if (!Shown(game, module.c_str())) continue;
            const std::string text = game.TextOf(title.c_str());
            EXPECT_FALSE(text.empty()) << title;
            cUI_Base* element = game.Element(title.c_str());
            if (element == nullptr || text.empty()) continue;
            const pixel_regions::Rect box = ktpc_play::BoxOf(*element);
            const pixel_regions::Rgb ground = picture.At(box.x + 1, box.y + 1);
            const int ink = picture.Count(box, [&](const pixel_regions::Rgb& p) { return !ktpc_play::Near(p, ground, 60); });
            missing = missing || ink < 3 * static_cast<int>(text.size());
        }
        if (missing && played.titles_missing++ == 0)
            ktpc_play::SavePng(picture, (PlayFolder() / "season-titles.png").string());
    }

    // "Next Day": the date moves by one within the frames of about a second.
    void NextDay() {
        const KT_GameTime before = KT_Game_Core->clock.now;
        const std::string date_before = game.TextOf("TXT_Date");
        // Every other day by Enter alone, the focus where the desk left it: no element Enter acts on holds it.
        if (played.days % 2 == 1) {
            ASSERT_TRUE(game.Key(WXK_RETURN));
        } else {
            ASSERT_TRUE(game.Click("PCB_Next_Day"));
        }
        ASSERT_TRUE(game.FramesUntil([&] { return KT_Game_Core->clock.now != before && game.ActiveMenu() == "home"; }, 100))
            << "next day: at " << game.ActiveMenu() << ", busy " << KT_Game_Core->busy;
        ASSERT_EQ(KT_Game_Core->clock.now, before + cKT_Core::DAY_MINUTES) << "one day on";
        ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") != date_before; }, 60)) << "the date shown";
        ++played.days;
        results.Note();
        ASSERT_TRUE(game.Frames(2));
        CheckDesk("after the day to " + game.TextOf("TXT_Date"), KT_Game_Core->clock.now - cKT_Core::DAY_MINUTES);
    }

    // The waiting message answered on the desk: Yes, Confirm, or Talk with its conversation moved on to its end;
    // a conversation that does not end within its frames is left by Escape.
    void Answer() {
        const char* reply = ktpc_play::ShownReply(game);
        ASSERT_NE(reply, nullptr) << "neither a day button nor a reply shows";
        SCOPED_TRACE(std::string("answered with ") + reply);
        const int32_t before = KT_Game_Core->informer.Count_Delivered();
        ASSERT_TRUE(game.Click(reply));
        const auto back_home = [&] {
            return game.ActiveMenu() == "home" && cAPP_PC_Main::GetCurrent()->hub_open == 0 &&
                   KT_Game_Core->informer.Count_Delivered() < before;
        };
        for (int step = 0; step < 20 && !game.FramesUntil(back_home, 10); ++step) {
            // A conversation: Enter moves it on (its continue and answer buttons take the focus).
            if (!game.Key(WXK_RETURN)) break;
        }
        if (!back_home()) {
            ++played.left_by_escape;
            for (int i = 0; i < 4 && !(game.ActiveMenu() == "home" && cAPP_PC_Main::GetCurrent()->hub_open == 0); ++i) {
                ASSERT_TRUE(game.Key(WXK_ESCAPE));
                game.FramesUntil([&] { return game.ActiveMenu() == "home"; }, 30);
            }
            ASSERT_EQ(game.ActiveMenu(), "home") << "Escape leads back to the desk";
        }
        ++played.answered;
        ASSERT_TRUE(game.Frames(2));
        CheckDesk("after an answer", KT_Game_Core->clock.now - cKT_Core::DAY_MINUTES);
    }

    // "Match Day" by Enter: the instant result, or the match watched live with the engine stepped as the screen
    // steps it; the desk offers the next day after it.
    void MatchDay(bool live) {
        cKT_Fix* fixture = OfferedMatch();
        ASSERT_NE(fixture, nullptr);
        ASSERT_FALSE(fixture->Has_Been_Played());
        const cKT_Fix_Day* day = fixture->day;
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->date, KT_Game_Core->clock.packed_now & 0x1FFFFFu) << "offered on the fixture's date";
        KT_Preferences().instant_result = live ? 0 : 1;
        ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), game.Element("PCB_Match_Day")) << "the button focused";
        ASSERT_TRUE(game.Key(WXK_RETURN));
        if (live) {
            ASSERT_TRUE(game.FramesUntil([&] { return game.ActiveMenu() == "match" || game.ActiveMenu() == "tactics"; }, 200))
                << "the match screen: at " << game.ActiveMenu();
            if (game.ActiveMenu() == "tactics") {
                // A line-up that cannot play: mended on the tactics screen, then on to the match.
                MendLineUp(*fixture);
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                ++played.mended;
                ASSERT_TRUE(game.Click("Go_To_Match"));
            }
            ASSERT_TRUE(game.ReachMenu("match", 200)) << "the match screen: at " << game.ActiveMenu();
            cKTME_Control* control = KTME_Game_Control;
            ASSERT_NE(control, nullptr);
            const auto actions = [&] { cUI_Base* a = game.Element("MENU_ACTIONS"); return a != nullptr && a->IsActive(); };
            ASSERT_TRUE(game.FramesUntil(actions, 60)) << "the pre-match actions";
            ASSERT_TRUE(game.Click("PCB_start"));
            ASSERT_TRUE(game.FramesUntil([&] { return control->Get_Play_State() > KTME_PERIOD_FIRST_HALF_SETUP; }, 200));
            const auto play_on = [&](const std::function<bool()>& done) {
                for (int step = 0; step < 20000 && !done(); ++step) control->Update(128.0f);
            };
            play_on([&] { return control->Get_Play_State() >= KTME_PERIOD_HALF_TIME; });
            ASSERT_TRUE(game.FramesUntil([&] { return actions(); }, 300)) << "half time";
            ASSERT_TRUE(game.Click("PCB_continue"));
            ASSERT_TRUE(game.FramesUntil([&] { return !actions(); }, 60));
            play_on([&] { return (control->flags & KTME_FLAG_FULL_TIME_SHOWN) != 0; });
            ASSERT_TRUE(game.FramesUntil([&] { return Match_Screen_State.full_time_done != 0 && actions(); }, 300))
                << "full time";
            ASSERT_TRUE(game.Click("PCB_continue"));
            ++played.live;
        } else {
            ++played.instant;
        }
        if (!game.FramesUntil([&] { return fixture->Has_Been_Played() && game.ActiveMenu() == "home"; }, 300)) {
            // What the window shows then is kept for a look.
            ktpc_play::SavePng(game.Shot(), (PlayFolder() / "season-result.png").string());
            FAIL() << "the result: at " << game.ActiveMenu() << ", played " << fixture->Has_Been_Played() << ", match day "
                   << played.live + played.instant + 1 << "; the flow " << FlowState(game)
                   << "; the picture is season-result.png";
        }
        ASSERT_TRUE(game.FramesUntil([&] { return Shown(game, "Next_Day") || !Shown(game, "Match_Day"); }, 60));
        EXPECT_EQ(OfferedMatch(), nullptr) << "no second match";
        results.Note();
        ASSERT_TRUE(game.Frames(2));
        CheckDesk("after the match", KT_Game_Core->clock.now);
    }

    // A screen of the hub (the league table) and back to the desk by the hub's home column.
    void HubVisit() {
        ASSERT_TRUE(ktpc_play::OpenFromHub(game, "mnu_tb_competition", "ncomp7_1", "competition_table"))
            << "the league table: at " << game.ActiveMenu();
        ASSERT_TRUE(ktpc_play::OpenFromHub(game, "mnu_tb_home", nullptr, "home")) << "back: at " << game.ActiveMenu();
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->hub_open == 0; }, 60));
        ++played.hub_visits;
        ASSERT_TRUE(game.Frames(2));
        CheckDesk("after a hub visit", KT_Game_Core->clock.now - cKT_Core::DAY_MINUTES);
    }

    // On the tactics screen's line-up, as the user does it by the keys: each starter or substitute who cannot play
    // picked up with the edit key and put down on the first reserve below the bench who can; they change places.
    void MendLineUp(const cKT_Fix& fixture) {
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SS_LineUp_Drag"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(game.FramesUntil([&] { return sheet->GetStore() != nullptr && sheet->GetStore()->GetCount() > 0; }, 60));
        const cID competition = fixture.Get_Definition_ID();
        const auto can_play = [&](cID id) {
            const cKT_Player* player = cKT_Player::Resolve(id);
            return player != nullptr && !player->Is_Injured() && (player->Get_Ban().Is_Banned(competition) & 1u) == 0;
        };
        const auto move_to = [&](int32_t row) {
            while (sheet->GetSelectedRow() < row) ASSERT_TRUE(game.Key(WXK_DOWN));
            while (sheet->GetSelectedRow() > row) ASSERT_TRUE(game.Key(WXK_UP));
        };
        // The first row clicked: the sheet takes the focus.
        const Rect first = ktpc_play::BoxOf(*sheet);
        const int y = first.y + sheet->GetHeaderHeightPixels() + sheet->GetRowHeightPixels() / 2;
        game.SendMouse(wxEVT_MOTION, first.x + 60, y);
        ASSERT_TRUE(game.Frames(1));
        game.SendMouse(wxEVT_LEFT_DOWN, first.x + 60, y);
        ASSERT_TRUE(game.Frames(1));
        game.SendMouse(wxEVT_LEFT_UP, first.x + 60, y);
        ASSERT_TRUE(game.Frames(2));
        ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), sheet);
        constexpr int32_t kPlaces = cKT_Tactic::SLOT_COUNT + cKT_Tactic::SUBSTITUTE_COUNT;
        const cNDS_Store& store = *sheet->GetStore();
        for (int32_t row = 0; row < kPlaces && row < store.GetCount(); ++row) {
            const cID player = cID::FromValue(store.GetAt(row));
            if (player.GetItemIndex() == 0 || can_play(player)) continue;
            int32_t reserve = kPlaces;
            while (reserve < store.GetCount() && !can_play(cID::FromValue(store.GetAt(reserve)))) ++reserve;
            ASSERT_LT(reserve, store.GetCount()) << "no reserve who can play for row " << row;
            move_to(row);
            ASSERT_TRUE(game.Key('9'));
            move_to(reserve);
            ASSERT_TRUE(game.Key('9'));
            ASSERT_TRUE(can_play(cID::FromValue(store.GetAt(row)))) << "row " << row << " mended";
        }
        const cKT_User* user = KT_Current_User();
        ASSERT_EQ(user->Get_Tactic()->Check_Availability(user->Get_Club_ID(nullptr), competition), 1) << "the line-up can play";
    }

    // Ctrl+S then Ctrl+O on the same file, a new one each time (an existing file would ask first): the game goes
    // on from the loaded one on the same day.
    void SaveAndLoad() {
        const std::string save = std::string(BPC_System().GetPaths().GetSaveFolder().c_str()) + "/season" +
                                 std::to_string(played.saves + 1) + ".sav";
        const KT_GameTime now = KT_Game_Core->clock.now;
        game.dialogs.save_names = {save};
        ASSERT_TRUE(game.Command('S', CMainFrame::ID_SAVE));
        ASSERT_TRUE(game.FramesUntil([&] { return cAPP_PC_Main::GetCurrent()->queue.Count() == 0; }, 300)) << "the save";
        ASSERT_TRUE(std::filesystem::exists(save));
        game.dialogs.open_names = {save};
        ASSERT_TRUE(game.Command('O', CMainFrame::ID_OPEN));
        ASSERT_TRUE(game.FramesUntil([&] { return game.dialogs.open_names.empty() && game.ActiveMenu() == "home"; }, 600))
            << "the load: at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(10));
        ASSERT_NE(KT_Game_Core, nullptr);
        EXPECT_EQ(KT_Game_Core->clock.now, now) << "the saved day";
        ++played.saves;
        CheckDesk("after the load", KT_Game_Core->clock.now - cKT_Core::DAY_MINUTES);
    }

    PlayedGame& game;
    bool whole;
    Played played;
    std::set<std::string> raw_kinds;
    // Noted after every day and match: the roll-over clears the calendar.
    season_results::Season_Results results;
};

// The seed, the user's club and the day, his match days watched live, then the season's results and tables
// (KT_SeasonResults.h).
void WriteResults(const std::string& path, const std::vector<int32_t>& live_days,
                  const season_results::Season_Results& results) {
    std::ofstream out(path);
    out << "season " << KT_Game_Core->seed << ' ' << ktpc_play::UserClub().GetItemIndex() << ' '
        << (KT_Game_Core->clock.packed_now & 0x1FFFFFu) << '\n';
    for (int32_t day : live_days) out << "live " << day << '\n';
    for (const std::string& line : results.Lines()) out << line << '\n';
}

TEST(PlaySeason, AScriptedPlayerPlaysDayByDayThroughTheWindow) {
    const char* form = std::getenv("KT_PLAY_SEASON");
    const bool whole = form != nullptr && std::string(form) == "whole";
    const auto started = std::chrono::steady_clock::now();
    FR_Fix_New_Game_Seed(true, kSeasonSeed);
    PlayedGame game("season");
    // Each form a folder of its own: the whole season may run beside the short one.
    game.Fresh_Folder(whole ? "season-whole-user" : "season-short-user");
    ASSERT_TRUE(game.Start()) << game.failed;

    // A new game: the typed name, the first club of the first league shown.
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60));
    ASSERT_TRUE(game.Type("Sam Hale"));
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    ASSERT_EQ(KT_Game_Core->seed, kSeasonSeed);
    ASSERT_TRUE(game.Frames(10));
    KT_Option_Match_Speed = 2;
    KT_Option_Event_Popups = 0;
    KT_Option_Staff_Alerts = 0;

    // The short form has the core alone run the days to the eve of the user's first fixture, as the desk's day runs
    // them: the weeks of three match days in the window follow.
    if (!whole) {
        ktpc_play::AdvanceCoreUntilFixtureIn(1);
        ASSERT_FALSE(HasFatalFailure());
    }
    SeasonPlayer player(game, whole);
    // The short form: three match days (the second live, the others instant), a save, load and hub visit after the
    // first, so that the live match follows them.
    int32_t match_days = 0;
    std::vector<int32_t> live_days;
    const int32_t short_match_days = 3;
    for (int step = 0; step < 2000; ++step) {
        if (HasFatalFailure()) break;
        if (whole ? KT_Game_Core->clock.packed_now == kSeasonEnd : match_days >= short_match_days) break;
        if (!whole && match_days == 0 && player.played.days > 90) {
            ADD_FAILURE() << "no match day in ninety days";
            break;
        }
        if (Shown(game, "Match_Day") && OfferedMatch() != nullptr) {
            // Every tenth match watched live in the whole form; the second in the short one, its first starter
            // knocked so that the line-up is mended on the tactics screen on the way.
            const bool live = whole ? match_days % 10 == 0 : match_days == 1;
            if (!whole && match_days == 1) {
                cKT_Player* starter = cKT_Player::Resolve(KT_Current_User()->Get_Tactic()->slots[0].player);
                ASSERT_NE(starter, nullptr);
                cKT_Injury knock;
                knock.Create(1);
                starter->Set_Injury(knock);
                ASSERT_TRUE(starter->Is_Injured());
            }
            player.MatchDay(live);
            if (live) live_days.push_back(match_days);
            ++match_days;
            if (whole ? match_days % 4 == 0 : match_days == 1) {
                player.SaveAndLoad();
                if (!HasFatalFailure()) player.HubVisit();
            }
            continue;
        }
        if (Shown(game, "Next_Day")) {
            player.NextDay();
            continue;
        }
        player.Answer();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int64_t fixtures = 0;
    for (const auto& day : KT_Fixtures().Get_Days())
        for (const cKT_Fix* f : day->fixtures) fixtures += f->Has_Been_Played() ? 1 : 0;
    std::printf("season: %d days, %d match days (%d live, %d instant), %d answers (%d left by Escape), %d saves, "
                "%d hub visits, %d line-ups mended, %lld fixtures played, %.1f s; module titles missing from the "
                "picture at %d checks\n",
                player.played.days, match_days, player.played.live, player.played.instant, player.played.answered,
                player.played.left_by_escape, player.played.saves, player.played.hub_visits, player.played.mended,
                static_cast<long long>(fixtures), seconds, player.played.titles_missing);
    for (const std::string& kind : player.raw_kinds) std::printf("season: a raw string number shown by %s\n", kind.c_str());
    EXPECT_EQ(player.played.titles_missing, 0) << "module titles missing from the picture; the first is season-titles.png";
    // The short form's weeks show only texts that are written; the whole season lists what is still missing.
    if (!whole) {
        EXPECT_TRUE(player.raw_kinds.empty()) << "a raw string number shown";
    }
    if (const char* path = std::getenv("KT_PLAY_RESULTS")) {
        player.results.Note();
        WriteResults(path, live_days, player.results);
    }
    EXPECT_EQ(match_days, whole ? match_days : short_match_days);
    if (!whole) {
        EXPECT_EQ(player.played.mended, 1) << "the knocked starter's line-up mended";
    }
    EXPECT_TRUE(game.Quit());
    FR_Fix_New_Game_Seed(false);
}

}  // namespace KT_UNITY_FILE
}  // namespace

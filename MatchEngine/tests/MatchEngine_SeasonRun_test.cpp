/** @file MatchEngine_SeasonRun_test.cpp A new game with the match engine plugged in: its start-up loads the formations and resets the engine, and the user's matches of a season are played by the positional engine headless. */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KTME_Headless.h"
#include "KT_SeasonResults.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_NG_Staff.h"
#include "cKT_Player.h"
#include "cKT_Team_Selection.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 4711;
constexpr int32_t MAX_FRAMES = 20000;

// What one match left in its fixture's result (and, for a positional match, in the engine).
struct Match_Figures {
    int32_t goals[2] = {};
    int32_t shots[2] = {};
    int32_t on_target[2] = {};
    int32_t yellow = 0, red = 0, injuries = 0;
    int32_t possession[2] = {50, 50};  // the engine's shares; the quick result keeps none
};

Match_Figures Figures_Of(const cKT_Save_Result& result) {
    Match_Figures f;
    for (int32_t side = 0; side < 2; ++side) {
        f.goals[side] = result.Count_Goals(side);
        f.shots[side] = result.Get_Team_Stat_Total(side, 3, 0);
        f.on_target[side] = result.Get_Team_Stat_Total(side, 3, 1);
        f.yellow += result.Count_Bookings(0, side);
        f.red += result.Count_Bookings(1, side);
        for (int32_t n = 0; n < cKT_Save_Result::INJURIES; ++n) {
            cKT_Result_Injury injury;
            if (result.Get_Injury(side, n, &injury) && injury.player != 0) ++f.injuries;
        }
    }
    return f;
}

// A season's figures printed side by side for the two engines.
struct Tally {
    int32_t matches = 0, home_wins = 0, draws = 0, away_wins = 0, goals = 0, shots = 0, on_target = 0;
    int32_t yellow = 0, red = 0, injuries = 0, most_goals = 0;
    int32_t possession_low = 100, possession_high = 0;
    void Add(const Match_Figures& f, bool with_possession) {
        ++matches;
        const int32_t total = f.goals[0] + f.goals[1];
        goals += total;
        most_goals = std::max(most_goals, total);
        home_wins += f.goals[0] > f.goals[1] ? 1 : 0;
        draws += f.goals[0] == f.goals[1] ? 1 : 0;
        away_wins += f.goals[0] < f.goals[1] ? 1 : 0;
        shots += f.shots[0] + f.shots[1];
        on_target += f.on_target[0] + f.on_target[1];
        yellow += f.yellow;
        red += f.red;
        injuries += f.injuries;
        if (with_possession)
            for (int32_t share : f.possession) {
                possession_low = std::min(possession_low, share);
                possession_high = std::max(possession_high, share);
            }
    }
    std::string Line(const char* name) const {
        const double n = matches > 0 ? matches : 1;
        char text[400];
        std::snprintf(text, sizeof text,
                      "%-12s %4d matches  H/D/A %.0f/%.0f/%.0f%%  goals %.2f (most %d)  shots %.1f (on target %.1f)"
                      "  yellow %.2f  red %.2f  injuries %.2f per match",
                      name, matches, 100.0 * home_wins / n, 100.0 * draws / n, 100.0 * away_wins / n, goals / n,
                      most_goals, shots / n, on_target / n, yellow / n, red / n, injuries / n);
        std::string line = text;
        if (possession_high > 0)
            line += "  possession " + std::to_string(possession_low) + "-" + std::to_string(possession_high) + "%";
        return line;
    }
};

// The engine built before the core, as the game builds it, and the game started on the sample world.
class MatchEngineGame : public world_test::BuiltWorld {
protected:
    static void SetUpTestSuite() {
        BuiltWorld::SetUpTestSuite();
        paths = new TestFolder;
        season_test::Start_Suite(built->Path("Data"), *paths);
    }
    static void TearDownTestSuite() {
        delete paths;
        paths = nullptr;
        BPC_Paths().Clear();
        BuiltWorld::TearDownTestSuite();
    }
    static inline TestFolder* paths = nullptr;
};

TEST_F(MatchEngineGame, ANewGameResetsTheEngineAndLoadsTheWorldsFormations) {
    auto engine = std::make_unique<cKTME_Game_Engine>();
    cKTME_Control& control = engine->control;
    // Left over from a match of an earlier game.
    control.phase = KTME_PHASE_PLAYING;
    control.match_time = 900.0f;
    control.home_club = cID(KTCORE_TYPEID_Club, 3);
    control.Write_Event(3, 10, 5, 0, false);
    season_test::Game game;
    game.steps = KTME_Game_Steps();
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    EXPECT_EQ(control.phase, KTME_PHASE_SET_UP);
    EXPECT_EQ(control.match_time, 0.0f);
    EXPECT_EQ(control.home_club, cID());
    EXPECT_EQ(control.event_count, 0);

    // The world's own files, as loading them straight from its assets folder gives them.
    auto expected = std::make_unique<KTME_FormationTable>();
    Free_Formations(*expected);
    Load_Formations_From(*expected, BPC_Paths().GetPath("<ASSETS>", "[ASSETS]"));
    const KTME_FormationTable& loaded = *control.formations;
    ASSERT_EQ(loaded.count, KTME_FormationTable::FORMATIONS);
    for (int32_t i = 0; i < KTME_FormationTable::FORMATIONS; ++i) {
        SCOPED_TRACE(KTME_FORMATION_FILES[i]);
        const KTME_FormationRecord& r = loaded.records[i];
        EXPECT_EQ(r.defenders + r.midfielders + r.forwards, 10) << "a formation file was not read";
        EXPECT_EQ(r.defenders, expected->records[i].defenders);
        EXPECT_TRUE(std::equal(std::begin(r.cells), std::end(r.cells), std::begin(expected->records[i].cells)));
    }
    const KTME_GridCell* first = &loaded.positions[0][0][0][0][0];
    const size_t cells = sizeof loaded.positions / sizeof *first;
    EXPECT_TRUE(std::equal(first, first + cells, &expected->positions[0][0][0][0][0]));
    EXPECT_TRUE(std::any_of(first, first + cells, [](const KTME_GridCell& c) { return !(c == KTME_NO_CELL); }))
        << "posinfo.bin was not read";
}

// One season with the user's matches played positionally; the suite's tests read what it left.
class SeasonRunPositional : public MatchEngineGame {
protected:
    struct Played {
        Match_Figures figures;
        int32_t engine_goals[2] = {};
        int32_t frames = 0;
        bool finished = false, written = false, booked = false;
        std::vector<std::string> faults;  // what the write-back got wrong for this match
    };

    static void SetUpTestSuite() {
        MatchEngineGame::SetUpTestSuite();
        engine = new cKTME_Game_Engine;
        game = new season_test::Game;
        game->steps = KTME_Game_Steps();
        game->play_user_match = Play_User_Match;
        const auto began = std::chrono::steady_clock::now();
        started = game->Start(SEED);
        if (started == BPC_ERR_OK) {
            season_test::Game::Lines().clear();
            game->Take_Home_Club();
            Play_Season();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        Print_Figures(seconds);
    }
    static void TearDownTestSuite() {
        delete game;
        delete engine;
        game = nullptr;
        engine = nullptr;
        MatchEngineGame::TearDownTestSuite();
    }

    // Day by day as the front end does it; every result noted once, the user's positional matches apart.
    static void Play_Season() {
        std::set<uint32_t> noted;
        while (game->core->clock.packed_now != season_test::LAST_DAY) {
            if (!game->Play_Day()) {
                day_failed = game->core->clock.packed_now;
                break;
            }
            ++days;
            for (const auto& day : KT_Fixtures().Get_Days())
                for (const cKT_Fix* fixture : day->fixtures) {
                    cID id;
                    fixture->Get_ID(&id);
                    if (!fixture->Has_Been_Played() || !noted.insert(id.GetValue()).second) continue;
                    if (positional_ids.count(id.GetValue()) == 0) quick.Add(Figures_Of(fixture->result), false);
                }
        }
        for (const std::string& line : season_test::Game::Lines())
            if (season_test::Is_Problem(line) &&
                !(game->core->informer.Templates().GetCount() == 0 && season_test::Is_Missing_Template(line)))
                problems.push_back(line);
    }

    // The front end's part: the user's side picked, the match played frame by frame to full time and
    // written back, the result booked, his tactic kept and the engine reset.
    static bool Play_User_Match(cKT_Fix* fixture) {
        cKT_User* user = game->core->users.current_user;
        if (user == nullptr || user->Apply_Tactic() == 0) return false;
        cKTME_Control& control = engine->control;
        const cID club = user->Get_Club_ID(nullptr);
        cKT_Competition* competition = fixture->Is_League_Fixture() ? fixture->Get_Competition() : nullptr;
        const cKT_Comp_Table_Entry* entry = competition ? competition->Get_Table().Find_Club_Entry(club) : nullptr;
        const uint32_t games_before = entry ? entry->Get_Played() : 0;
        const uint32_t for_before = entry ? entry->Get_Goals_For() : 0;

        // His available players and stand-ins before the match: the engine may add stand-ins only to a squad
        // short of what a selection needs.
        int32_t available = 0;
        std::set<uint16_t> stand_ins;
        if (const cKT_Club* own = game->core->clubs.Find(club)) {
            cID items[cKT_NG_Staff::SQUAD_CAPACITY];
            cBPC_Filter<cID> list;
            list.Allocate(items, cKT_NG_Staff::SQUAD_CAPACITY);
            available = own->staff.Get_Available_Players(&list, fixture->Get_Comp_ID());
            for (cID id : own->staff.squad)
                if (const cKT_Player* p = cKT_Player::Resolve(id); p != nullptr && p->Is_Bot()) stand_ins.insert(id.GetItemIndex());
        }

        Played match;
        const ktme_test::Headless_Result run = ktme_test::Play_Headless(control, fixture, MAX_FRAMES);
        match.frames = run.frames;
        match.finished = run.finished;
        if (!run.finished) {
            played.push_back(match);
            control.Reset();
            return false;
        }
        for (int32_t side = 0; side < 2; ++side) {
            const cKTME_Team& team = *control.Get_Team(side);
            match.engine_goals[side] = team.Count_Goals_Scored();
            match.figures.possession[side] = team.Get_Possession_Percent();
        }
        match.written = fixture->Has_Been_Played();
        fixture->Book_Result();
        control.Store_User_Tactic();
        control.Reset();

        const Match_Figures from_result = Figures_Of(fixture->result);
        std::copy(std::begin(from_result.goals), std::end(from_result.goals), match.figures.goals);
        std::copy(std::begin(from_result.shots), std::end(from_result.shots), match.figures.shots);
        std::copy(std::begin(from_result.on_target), std::end(from_result.on_target), match.figures.on_target);
        match.figures.yellow = from_result.yellow;
        match.figures.red = from_result.red;
        match.figures.injuries = from_result.injuries;
        const int32_t user_side = fixture->Get_Home_Club_ID() == club ? 0 : 1;
        match.booked = entry == nullptr || (entry->Get_Played() == games_before + 1 &&
                                            entry->Get_Goals_For() == for_before + static_cast<uint32_t>(from_result.goals[user_side]));
        // Whoever the match injured is injured in the game, and every line of the result names a player.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t n = 0; n < cKT_Save_Result::INJURIES; ++n) {
                cKT_Result_Injury injury;
                if (!fixture->result.Get_Injury(side, n, &injury) || injury.player == 0) continue;
                const cKT_Player* p = cKT_Player::Resolve(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(injury.player)));
                if (p == nullptr || !p->Is_Injured()) match.faults.push_back("player " + std::to_string(injury.player) + " not injured");
            }
        // The halves' stoppage times are at most four minutes each, those of extra time one.
        const uint32_t max_minutes = fixture->result.Get_Extra_Time() ? 127 : 98;
        int32_t lines = 0;
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
                const cKT_Result_Entry e = fixture->result.Get_Entry(side, n);
                if (e.player == 0) continue;
                ++lines;
                if (e.minutes > max_minutes) match.faults.push_back("player " + std::to_string(e.player) + " played " + std::to_string(e.minutes));
            }
        if (lines < 22) match.faults.push_back(std::to_string(lines) + " result lines");
        // His side is the one picked from his own squad, which took stand-ins only when it was short.
        if (const cKT_Club* own = game->core->clubs.Find(club)) {
            for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
                const uint32_t player = fixture->result.Get_Entry(user_side, n).player;
                const cID id(KTCORE_TYPEID_Player, static_cast<uint16_t>(player));
                if (player != 0 && std::find(own->staff.squad.begin(), own->staff.squad.end(), id) == own->staff.squad.end())
                    match.faults.push_back("player " + std::to_string(player) + " is not of his squad");
            }
            for (cID id : own->staff.squad)
                if (const cKT_Player* p = cKT_Player::Resolve(id); p != nullptr && p->Is_Bot() &&
                                                                   stand_ins.count(id.GetItemIndex()) == 0 &&
                                                                   available >= cKT_Team_Selection::SQUAD_WANTED)
                    match.faults.push_back("a stand-in " + std::to_string(id.GetItemIndex()) + " joined his squad of " +
                                           std::to_string(available) + " available players");
        }

        cID id;
        fixture->Get_ID(&id);
        positional_ids.insert(id.GetValue());
        positional.Add(match.figures, true);
        played.push_back(match);
        return true;
    }

    static void Print_Figures(double seconds) {
        std::printf("season of %d days in %.1f s; the user's matches: %d positional, %d in all\n", days, seconds,
                    static_cast<int32_t>(played.size()), game->user_matches);
        std::printf("%s\n%s\n", positional.Line("positional").c_str(), quick.Line("quick result").c_str());
    }

    static inline cKTME_Game_Engine* engine = nullptr;
    static inline season_test::Game* game = nullptr;
    static inline int32_t started = -1;
    static inline int32_t days = 0;
    static inline BPC_PackedTime day_failed = 0;
    static inline std::vector<Played> played;
    static inline std::set<uint32_t> positional_ids;
    static inline Tally positional, quick;
    static inline std::vector<std::string> problems;
};

TEST_F(SeasonRunPositional, EveryDayRunsWithTheUsersMatchesPlayedByThePositionalEngine) {
    ASSERT_EQ(started, BPC_ERR_OK);
    EXPECT_EQ(day_failed, 0u) << "the day after " << day_failed << " did not run";
    EXPECT_EQ(game->core->clock.packed_now, season_test::LAST_DAY);
    std::string text;
    for (const std::string& line : problems) text += line + "\n";
    EXPECT_TRUE(problems.empty()) << text;
    // A season of his league and cups.
    EXPECT_GE(game->user_matches, 20);
    EXPECT_EQ(static_cast<int32_t>(played.size()), game->user_matches);
}

TEST_F(SeasonRunPositional, EachPositionalMatchIsWrittenBackAndBookedAsTheEngineEndedIt) {
    for (size_t m = 0; m < played.size(); ++m) {
        SCOPED_TRACE(m);
        const Played& p = played[m];
        ASSERT_TRUE(p.finished) << "stopped after " << p.frames << " frames";
        EXPECT_TRUE(p.written) << "the fixture was not marked played";
        EXPECT_TRUE(p.booked) << "his league table did not take the result";
        EXPECT_EQ(p.figures.goals[0], p.engine_goals[0]);
        EXPECT_EQ(p.figures.goals[1], p.engine_goals[1]);
        std::string faults;
        for (const std::string& f : p.faults) faults += f + "\n";
        EXPECT_TRUE(p.faults.empty()) << faults;
    }
}

// Loose enough for any sound build of the rules: they catch a broken engine, not a changed balance.
TEST_F(SeasonRunPositional, ThePositionalMatchesLookLikeFootball) {
    ASSERT_FALSE(played.empty());
    EXPECT_GT(positional.goals, 0) << "not one goal in " << positional.matches << " matches";
    EXPECT_LE(positional.most_goals, 12);
    EXPECT_GE(positional.shots, positional.goals);
    EXPECT_GE(positional.shots, positional.on_target);
    for (size_t m = 0; m < played.size(); ++m) {
        SCOPED_TRACE(m);
        const Match_Figures& f = played[m].figures;
        const int32_t possession = f.possession[0] + f.possession[1];
        EXPECT_GE(possession, 99);
        EXPECT_LE(possession, 101);
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_GE(f.possession[side], 10);
            EXPECT_GE(f.shots[side], f.on_target[side]);
        }
    }
}

// The user's first match played live from a new game of the same seed, as the match screen plays it: set up on
// entering the screen and again at kick-off, then a frame at a time with the frame's step until full time is
// shown, paused and resumed at half time; the result booked as the screen's exit books it.
struct Live_Run {
    bool played = false;
    uint32_t date = 0;
    int32_t goals[2] = {-1, -1};
    int32_t frames = 0;
    int32_t seed_after = 0;
    int32_t clubs[2] = {};
    std::string stopped;  // where it stopped short
};

// The window's scripted season: its seed and club; its first match day is watched live.
constexpr int32_t WINDOW_SEED = 20110620;
constexpr uint16_t WINDOW_CLUB = 5;

// The user's match played as the window's match screen plays it: set up as the flow and the start button do, the
// engine stepped frame by frame, a pause at half time, the result booked and the engine reset at the end.
template <typename Step>
bool Play_As_The_Window(cKTME_Control& control, cKT_Fix* fixture, Step step, int32_t& frames, std::string& stopped) {
    if (!control.Setup_Match(fixture) || !control.Setup_Match(fixture) || control.Start_Play(256.0f) != 1) {
        stopped = "set-up";
        return false;
    }
    int32_t last = control.Get_Play_State();
    for (; frames < 3 * MAX_FRAMES && (control.flags & KTME_FLAG_FULL_TIME_SHOWN) == 0; ++frames) {
        control.Update(step(frames));
        const int32_t period = control.Get_Play_State();
        if (period != last && period == KTME_PERIOD_HALF_TIME) {
            control.Request_Pause();
            control.Update(step(frames));
            control.Resume_Play();
        }
        last = period;
    }
    if (!control.Finish_Match() || !control.written_back) {
        stopped = "full time after " + std::to_string(frames) + " frames";
        return false;
    }
    fixture->Book_Result();
    control.Reset();
    return true;
}

// A new game on the window's seed to its first match day, that match played live by the engine given (else by one
// built before the core, as the game builds it).
template <typename Step>
Live_Run Play_First_Match_Live(Step step, cKTME_Game_Engine* given = nullptr) {
    Live_Run run;
    std::unique_ptr<cKTME_Game_Engine> built;
    if (given == nullptr) built = std::make_unique<cKTME_Game_Engine>();
    cKTME_Game_Engine& engine = given != nullptr ? *given : *built;
    season_test::Game game;
    game.steps = KTME_Game_Steps();
    if (game.Start(WINDOW_SEED) != BPC_ERR_OK) {
        run.stopped = std::string("start: ") + BPC_Error().GetMessage().c_str();
        return run;
    }
    game.Take_Club(cID(KTCORE_TYPEID_Club, WINDOW_CLUB));
    game.watched_live = [](int32_t match_day) { return match_day == 0; };
    game.play_user_match = [&](cKT_Fix* fixture) {
        if (!Play_As_The_Window(engine.control, fixture, step, run.frames, run.stopped)) return false;
        run.date = fixture->day != nullptr ? fixture->day->date : 0;
        for (int32_t side = 0; side < 2; ++side) run.goals[side] = fixture->result.Count_Goals(side);
        run.seed_after = Game_Random_Seed;
        run.clubs[0] = fixture->Get_Home_Club_ID().GetItemIndex();
        run.clubs[1] = fixture->Get_Away_Club_ID().GetItemIndex();
        run.played = true;
        return true;
    };
    for (int32_t day = 0; day < 90 && !run.played; ++day) {
        cKT_Fix* match = nullptr;
        if (!game.Desk_Step(match)) {
            if (run.stopped.empty()) run.stopped = "day " + std::to_string(game.core->clock.packed_now);
            break;
        }
    }
    if (!run.played && run.stopped.empty())
        run.stopped = "no match day by " + std::to_string(game.core->clock.packed_now) + ", matches " +
                      std::to_string(game.user_matches);
    return run;
}

TEST_F(MatchEngineGame, ALiveMatchFromTheSameStateEndsTheSameWhateverTheFrameSteps) {
    // The window's steps at match speed 2; again; and at the slow speed with a fast frame now and then.
    const Live_Run window = Play_First_Match_Live([](int32_t) { return 128.0f; });
    const Live_Run again = Play_First_Match_Live([](int32_t) { return 128.0f; });
    const Live_Run slow = Play_First_Match_Live([](int32_t frame) { return frame % 3 == 0 ? 256.0f : 1.0f; });
    ASSERT_TRUE(window.played && again.played && slow.played)
        << window.stopped << " / " << again.stopped << " / " << slow.stopped;
    std::printf("first live match on %06x, club %d v club %d: %d-%d in %d frames (slow steps: %d-%d in %d frames)\n",
                window.date, window.clubs[0], window.clubs[1], window.goals[0], window.goals[1], window.frames,
                slow.goals[0], slow.goals[1], slow.frames);
    EXPECT_EQ(again.date, window.date);
    EXPECT_EQ(again.goals[0], window.goals[0]);
    EXPECT_EQ(again.goals[1], window.goals[1]);
    EXPECT_EQ(again.seed_after, window.seed_after);
    EXPECT_EQ(slow.goals[0], window.goals[0]);
    EXPECT_EQ(slow.goals[1], window.goals[1]);
    EXPECT_EQ(slow.seed_after, window.seed_after) << "the game's random stream is the engine's steps' alone";
}

TEST_F(MatchEngineGame, AnEngineThatPlayedAMatchPlaysTheNextGamesMatchAsAFreshEngine) {
    const auto step = [](int32_t) { return 128.0f; };
    const Live_Run fresh = Play_First_Match_Live(step);
    ASSERT_TRUE(fresh.played) << fresh.stopped;
    // One engine plays the match of a new game, then the same match of a second new game on the same seed.
    cKTME_Game_Engine engine;
    const Live_Run other = Play_First_Match_Live(step, &engine);
    ASSERT_TRUE(other.played) << other.stopped;
    const Live_Run reused = Play_First_Match_Live(step, &engine);
    ASSERT_TRUE(reused.played) << reused.stopped;
    EXPECT_EQ(reused.date, fresh.date);
    EXPECT_EQ(reused.clubs[0], fresh.clubs[0]);
    EXPECT_EQ(reused.goals[0], fresh.goals[0]);
    EXPECT_EQ(reused.goals[1], fresh.goals[1]);
    EXPECT_EQ(reused.frames, fresh.frames);
    EXPECT_EQ(reused.seed_after, fresh.seed_after);
}

// A season the game's window played (written by its scripted player to the file KT_PLAY_RESULTS names) against the
// same season played here from the same seed and club to the same day, the match days it watched live played by the
// engine as its match screen plays them: the first result or table line that differs is named.
TEST_F(MatchEngineGame, TheWindowsSeasonWithItsLiveMatchesIsTheHeadlessOne) {
    const char* path = std::getenv("KT_PLAY_RESULTS");
    if (path == nullptr) GTEST_SKIP() << "no window's season to compare (KT_PLAY_RESULTS)";
    season_results::Window_Season window;
    ASSERT_TRUE(season_results::Read_Window_Season(path, window)) << path;
    cKTME_Game_Engine engine;
    season_test::Game game;
    game.steps = KTME_Game_Steps();
    ASSERT_EQ(game.Start(window.seed), BPC_ERR_OK);
    game.Take_Club(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(window.club)));
    game.watched_live = [&](int32_t match_day) { return window.live.count(match_day) != 0; };
    std::string stopped;
    game.play_user_match = [&](cKT_Fix* fixture) {
        const cKT_User* user = game.core->users.current_user;
        if (user == nullptr || user->Get_Tactic() == nullptr ||
            user->Get_Tactic()->Check_Availability(user->Get_Club_ID(nullptr), fixture->Get_Definition_ID()) != 1) {
            // The window's player picks the stand-ins on the tactics screen; nothing here chooses as he does.
            stopped = "his line-up cannot play: the window's player mended it on the tactics screen";
            return false;
        }
        int32_t frames = 0;
        return Play_As_The_Window(engine.control, fixture, [](int32_t) { return 128.0f; }, frames, stopped);
    };
    season_results::Season_Results results;
    for (int day = 0; day < 800 && (game.core->clock.packed_now & 0x1FFFFFu) != window.last; ++day) {
        cKT_Fix* match = nullptr;
        ASSERT_TRUE(game.Desk_Step(match)) << "on " << game.core->clock.packed_now << " " << stopped;
        results.Note();
    }
    const std::vector<std::string> here = results.Lines();
    EXPECT_EQ(season_results::First_Difference(window.lines, here), "") << "the first difference";
    EXPECT_EQ(window.lines.size(), here.size());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

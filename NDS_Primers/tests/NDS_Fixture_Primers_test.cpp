/** @file NDS_Fixture_Primers_test.cpp The fixture context's result, event, line-up and statistics fields over fixtures of the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KTME_Headless.h"
#include "KT_SeasonRun.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Fixture_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKTME_Game_Engine.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Queries.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "cKT_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// An event word holds the player's index in its low 16 bits, the minute from bit 16 and these two
// marks above it: PEN on a goal, RED on a booking.
constexpr uint32_t PEN = 1u << 24;
constexpr uint32_t RED = 1u << 25;
// The engine's match_time for one minute of play; minute 30 is 45000.
constexpr float MINUTE = 1500.0f;

// A goal or booking written into a saved result: side, the player's place in his club's squad, minute, flag.
struct Entry {
    // The player is a place in the squad, not an ID, so one table suits whichever clubs SetUp
    // finds. The flag becomes PEN for a goal and RED for a booking.
    int32_t side, player, minute;
    bool flag;
};

// One season is started for the whole suite and shared by its tests. SetUp picks two unplayed
// fixtures from it: fix, whose saved result a test writes and TearDown restores, and other, which
// stands in as a second match. The engine's control decides where the primers read from: if it
// holds fix, they read the engine's sides, otherwise the saved result, with the scores held back
// by its clock.
class FixturePrimers : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        // The engine is made before the game and its steps are handed over before Start, because
        // days are played while the suite is still being set up.
        engine = new cKTME_Game_Engine;
        game = new season_test::Game;
        game->steps = KTME_Game_Steps();
        ASSERT_EQ(game->Start(2468), BPC_ERR_OK);
        game->Take_Home_Club();
        // The competitions draw their fixtures once the season runs.
        for (int32_t day = 0; day < 40 && KT_Fixtures().Get_Days().empty(); ++day) ASSERT_TRUE(game->Play_Day());
    }
    static void TearDownTestSuite() {
        // Taken down in the reverse order of the set-up: the game first, then the engine, and the
        // base suite last.
        delete game;
        delete engine;
        game = nullptr;
        engine = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        user_club = game->core->users.current_user->Get_Club_ID(nullptr);
        // Two unplayed fixtures between clubs with squads, neither of them the user's.
        for (const auto& day : KT_Fixtures().Get_Days())
            for (cKT_Fix* f : day->fixtures) {
                // The user's fixtures are left out, so that a match of the user can be imitated
                // without touching his own.
                if (f->Has_Been_Played() || f->Get_Home_Club_ID() == user_club || f->Get_Away_Club_ID() == user_club)
                    continue;
                const cKT_Club* h = f->Get_Home_Club();
                const cKT_Club* a = f->Get_Away_Club();
                // Fourteen players a side cover the squad places the tests use, up to place 9, so
                // Player needs no range check.
                if (h == nullptr || a == nullptr || h->staff.squad.size() < 14 || a->staff.squad.size() < 14) continue;
                if (fix == nullptr) {
                    fix = f;
                } else if (other == nullptr && f->Get_Home_Club_ID() != fix->Get_Home_Club_ID()) {
                    other = f;
                }
            }
        // These counts serve just the message below, to show whether days, fixtures or large
        // enough squads were lacking.
        size_t days = 0, fixtures = 0, biggest = 0;
        for (const auto& day : KT_Fixtures().Get_Days()) {
            ++days;
            for (cKT_Fix* f : day->fixtures) {
                ++fixtures;
                if (const cKT_Club* h = f->Get_Home_Club()) biggest = std::max(biggest, h->staff.squad.size());
            }
        }
        ASSERT_NE(other, nullptr) << days << " days " << fixtures << " fixtures, squad " << biggest;
        // The bytes are kept before the result is emptied; TearDown copies them back. A test then
        // starts from an unplayed fixture.
        saved.Copy_From(fix->result.Bytes());
        fix->result.Clear();
        fix_id = Id_Of(*fix);
        NDS_InstallPrimers();
        // The control belongs to the shared engine, so a clock or fixture left in it would change
        // what the next test sees.
        Control().Reset();
    }
    void TearDown() override {
        // Covers fix alone: a test that changes other, or the clubs, leg or competition of a
        // fixture, has to undo that itself.
        if (fix != nullptr) fix->result.Copy_From(saved.Bytes());
        Control().Reset();
        cNDS_System::Clear_Step_Registrars();
    }
    static cKTME_Control& Control() { return engine->control; }
    static cID Id_Of(const cKT_Fix& f) {
        cID id;
        f.Get_ID(&id);
        return id;
    }
    // The player at place n of the fixture's home (side 0) or away squad.
    cID Player(int32_t side, int32_t n) const {
        const cKT_Club* club = side == 0 ? fix->Get_Home_Club() : fix->Get_Away_Club();
        return club->staff.squad[static_cast<size_t>(n)];
    }
    uint32_t Index(int32_t side, int32_t n) const { return Player(side, n).GetItemIndex(); }
    // Builds the word the event lists are expected to hold. Index 7 at minute 40 with PEN gives 7
    // | 40 << 16 | 1 << 24, which is 0x01280007.
    uint32_t Word(const Entry& e, uint32_t flag_bit) const {
        return Index(e.side, e.player) | (static_cast<uint32_t>(e.minute) << 16) | (e.flag ? flag_bit : 0u);
    }
    // Marks the fixture as played before 12345 spectators, the figure the attendance field is
    // checked against, and then adds the events. The two calls take their arguments in different
    // orders: a goal starts with the player, a booking with the minute.
    void Write_Played(const std::vector<Entry>& goals, const std::vector<Entry>& bookings) {
        fix->result.Mark_Played(12345);
        for (const Entry& g : goals)
            fix->result.Result_Add_Goal(Index(g.side, g.player), g.flag ? 1u : 0u, g.side, static_cast<uint32_t>(g.minute));
        for (const Entry& b : bookings)
            fix->result.Result_Add_Booking(static_cast<uint32_t>(b.minute), Index(b.side, b.player), b.side, b.flag ? 1u : 0u);
    }
    // The engine's clock at a minute, with or without the user's own match running.
    void Clock(int32_t minute, bool user_match) {
        Control().match_time = static_cast<float>(minute) * MINUTE;
        // The running match is other and not fix, so fix is still read from its saved result.
        // Giving the user's club as the home club is what makes it count as his match.
        Control().fixture = user_match ? other : nullptr;
        Control().home_club = user_match ? user_club : cID();
    }

    // Primes one field for a source. A store kind of 0 is for fields that fill no list; otherwise
    // the list comes back in the result.
    NDS_HarnessResult Prime(uint32_t field, cID source, int32_t store_kind = 0, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = NDS_FIXTURE_CONTEXT;
        c.field = field;
        c.source = source;
        c.store_kind = store_kind;
        c.row = row;
        return harness.Run(c);
    }
    NDS_HarnessResult Prime(uint32_t field) { return Prime(field, fix_id); }
    // A cell over a list of items at a row.
    NDS_HarnessResult List_Cell(uint32_t field, int32_t store_kind, const std::vector<uint32_t>& items, int32_t row) {
        // The items stand for a list that an earlier field has filled, and the row picks the one
        // this cell shows.
        NDS_HarnessCase c;
        c.context = NDS_FIXTURE_CONTEXT;
        c.field = field;
        c.source = fix_id;
        c.store_kind = store_kind;
        c.items = items;
        c.row = row;
        return harness.Run(c);
    }
    // A line-up cell: the player as the source, the fixture from the element.
    NDS_HarnessResult Player_Cell(uint32_t field, cID player) {
        // The source is taken up by the player here, so the fixture has to travel as the element's
        // context ID.
        NDS_HarnessCase c;
        c.context = NDS_FIXTURE_CONTEXT;
        c.field = field;
        c.source = player;
        c.context_id = fix_id;
        return harness.Run(c);
    }
    // The raw event words a list field writes, in the order it writes them.
    std::vector<uint32_t> Events(uint32_t field) { return Prime(field, fix_id, cNDS_Base_Store::MEL).store_words; }

    // Static because SetUpTestSuite makes them once for all tests; the plain members below are new
    // for each test.
    static inline season_test::Game* game = nullptr;
    static inline cKTME_Game_Engine* engine = nullptr;
    NDS_PrimerHarness harness;
    cKT_Fix* fix = nullptr;
    cKT_Fix* other = nullptr;
    cID fix_id;
    cID user_club;
    cKT_Save_Result saved;
};

TEST_F(FixturePrimers, TheRegistrarFillsEightyEightFieldsOfTheFixtureContext) {
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Fixture_Primers);
    EXPECT_TRUE(report.messages.empty());
    ASSERT_EQ(report.slots.size(), 88u);
    for (const auto& slot : report.slots) EXPECT_EQ(slot.first, NDS_FIXTURE_CONTEXT) << slot.second;
    // The same registrar must also be the one installed at step 16.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(16), NDS_Register_Fixture_Primers);
}

// The scores rise with the engine's clock; the events of another fixture appear only during the user's match.
TEST_F(FixturePrimers, ScoresAndEventListsFollowTheRevealMinute) {
    // Minute 40 holds a goal for both sides and a flagged booking, to test the edge of the reveal
    // and events that share a minute.
    const std::vector<Entry> goals = {{0, 1, 10, false}, {0, 2, 40, true}, {1, 1, 40, false}};
    const std::vector<Entry> bookings = {{0, 1, 20, false}, {1, 3, 40, true}, {1, 4, 70, false}};
    const uint32_t h10 = Word(goals[0], PEN), h40 = Word(goals[1], PEN), a40 = Word(goals[2], PEN);
    // The unflagged bookings at 20 and 70 have no word here, because they must not appear in the
    // lists.
    const uint32_t red40 = Word(bookings[1], RED);
    struct Case {
        const char* name;
        bool played;
        int32_t minute;
        bool user_match;
        std::string home, away, score, result;
        std::vector<uint32_t> home_events, away_events;
    };
    // The scores count goals from before the clock's minute, the lists show events up to and
    // including it: with the user's match at 40 the score is still 1 - 0, yet the goals of minute
    // 40 are listed. Without his match the lists show everything, even at minute 0. The result
    // column follows neither and gives the final 2 - 1 as soon as the fixture is played.
    const Case cases[] = {
        {"unplayed", false, 30, false, "0", "0", "0 - 0", "-", {}, {}},
        {"played, clock at 0", true, 0, false, "0", "0", "0 - 0", "2 - 1", {h10, h40}, {a40, red40}},
        {"played, minute 30", true, 30, false, "1", "0", "1 - 0", "2 - 1", {h10, h40}, {a40, red40}},
        {"played, minute 41", true, 41, false, "2", "1", "2 - 1", "2 - 1", {h10, h40}, {a40, red40}},
        {"played, minute 200", true, 200, false, "2", "1", "2 - 1", "2 - 1", {h10, h40}, {a40, red40}},
        {"user's match at 30", true, 30, true, "1", "0", "1 - 0", "2 - 1", {h10}, {}},
        {"user's match at 40", true, 40, true, "1", "0", "1 - 0", "2 - 1", {h10, h40}, {a40, red40}},
        {"user's match past 120", true, 300, true, "2", "1", "2 - 1", "2 - 1", {h10, h40}, {a40, red40}},
    };
    for (const Case& c : cases) {
        // The result is shared by all rows, so it is emptied first; otherwise the goals of the
        // previous row would add up.
        fix->result.Clear();
        if (c.played) Write_Played(goals, bookings);
        Clock(c.minute, c.user_match);
        EXPECT_EQ(Prime(453).text, c.home) << c.name;
        EXPECT_EQ(Prime(454).text, c.away) << c.name;
        const NDS_HarnessResult score = Prime(455);
        EXPECT_EQ(score.text, c.score) << c.name;
        EXPECT_EQ(score.linked_id, fix_id) << c.name;
        EXPECT_EQ(Prime(423).text, c.result) << c.name;
        // Two events of one minute are both listed; the order within a minute is open.
        std::vector<uint32_t> home = Events(456), away = Events(457);
        std::sort(home.begin(), home.end());
        std::sort(away.begin(), away.end());
        std::vector<uint32_t> want_home = c.home_events, want_away = c.away_events;
        std::sort(want_home.begin(), want_home.end());
        std::sort(want_away.begin(), want_away.end());
        EXPECT_EQ(home, want_home) << c.name;
        EXPECT_EQ(away, want_away) << c.name;
    }
}

TEST_F(FixturePrimers, EventListsAreSortedByMinuteWithEmptyItemsLast) {
    // The events are written out of order. The unflagged booking at 12 is dropped, leaving minutes
    // 5, 33 and 80 for the away side and nothing for the home side.
    Write_Played({{1, 2, 80, false}, {1, 1, 5, true}}, {{1, 3, 33, true}, {1, 5, 12, false}});
    const std::vector<uint32_t> away = Events(457);
    ASSERT_EQ(away.size(), 3u);
    // The mask keeps the seven bits of the minute; without it the PEN and RED bits above would be
    // read as part of it.
    EXPECT_EQ((away[0] >> 16) & 0x7F, 5u);
    EXPECT_EQ(away[0] & PEN, PEN);
    EXPECT_EQ((away[1] >> 16) & 0x7F, 33u);
    EXPECT_EQ(away[1] & RED, RED);
    EXPECT_EQ((away[2] >> 16) & 0x7F, 80u);
    EXPECT_TRUE(Events(456).empty());
}

TEST_F(FixturePrimers, TheEventCellsShowKindMinuteAndPlayer) {
    Write_Played({{1, 1, 5, true}, {1, 2, 61, false}}, {{1, 3, 33, true}});
    // The list comes from the field itself, so the cells read what a screen would give them: a
    // penalty at 5, a sending-off at 33 and a goal at 61, as rows 0 to 2.
    const std::vector<uint32_t> items = Events(457);
    ASSERT_EQ(items.size(), 3u);
    auto cell = [&](uint32_t field, int32_t row) { return List_Cell(field, cNDS_Base_Store::MEL, items, row); };
    const std::string pen = KT_Get_Core_String(250);
    struct Case {
        uint32_t field;
        int32_t row;
        std::string text;
        int32_t value;
    };
    // Field 460 shows the kind and field 458 the minute. The booking is told apart by the value
    // 100, and a penalty also puts its mark before the minute, with a space in front.
    const Case cases[] = {
        {460, 0, pen, 0}, {460, 1, KT_Get_Core_String(256), 100}, {460, 2, KT_Get_Core_String(202), 0},
        {458, 0, " " + pen + " 5", 0}, {458, 1, "33", 100}, {458, 2, "61", 0},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = cell(c.field, c.row);
        EXPECT_EQ(r.result, 1) << c.field << " row " << c.row;
        EXPECT_EQ(r.text, c.text) << c.field << " row " << c.row;
        EXPECT_EQ(r.value, c.value) << c.field << " row " << c.row;
    }
    const NDS_HarnessResult name = cell(459, 1);
    EXPECT_EQ(name.linked_id, Player(1, 3));
    char expected[256] = {};
    // The expected name is made from the player's own record, as the squads depend on the
    // generated world.
    game->core->players.Item_At(Player(1, 3).GetItemIndex())->Get_Short_Name(expected, sizeof expected);
    EXPECT_EQ(name.text, expected);

    // A row past the list: logged, nothing shown.
    DebugCapture capture;
    const NDS_HarnessResult past = cell(459, 7);
    EXPECT_EQ(past.result, 0);
    EXPECT_EQ(past.text, "-");
    EXPECT_TRUE(capture.Has("Filter Index Error - Getting"));
}

TEST_F(FixturePrimers, TheShootOutMarksTheWinnersSide) {
    Write_Played({{0, 1, 10, false}, {1, 1, 50, false}}, {});
    // The goals stand at 1 - 1, so the shoot-out alone has to decide.
    fix->result.Set_Shootout(true);
    const std::string pen = KT_Get_Core_String(250);
    // Shoot-out kicks decide: the away side scored more.
    cKT_Result_Entry kick = fix->result.Get_Entry(1, 0);
    kick.player = Index(1, 0);
    kick.shootout = 2;
    kick.minutes = 90;
    fix->result.Set_Entry(1, 0, kick);
    const std::string away_won = Prime(423).text;
    const bool home_won = fix->Get_Winning_Team_ID() == fix->Get_Home_Club_ID();
    // The mark stands beside the winner: before the score for the home side, after it for the away
    // side. The kicks are not added to the score itself.
    EXPECT_EQ(away_won, home_won ? pen + "1 - 1" : "1 - 1" + pen);
    EXPECT_EQ(Prime(423).value, 2);
}

TEST_F(FixturePrimers, ClubsVenueAttendanceAndReferenceClubs) {
    // Without goals or bookings this just marks the fixture as played and gives it its attendance.
    Write_Played({}, {});
    const NDS_HarnessResult home = Prime(273);
    EXPECT_EQ(home.text, fix->Get_Home_Club()->Get_Short_Name());
    EXPECT_EQ(home.linked_id, fix->Get_Home_Club_ID());
    EXPECT_EQ(home.picture.ViewMode(), 2);
    const NDS_HarnessResult crowd = Prime(285);
    EXPECT_EQ(crowd.text, "12345");
    EXPECT_EQ(crowd.linked_id, fix->Get_Venue());
    const NDS_HarnessResult venue = Prime(284);
    // The venue is linked only if the fixture has a stadium; otherwise the link stays empty.
    EXPECT_EQ(venue.linked_id, fix->Get_Venue_Stadium() != nullptr ? fix->Get_Venue() : cID());

    // Relative to the reference clubs: unset answers nothing; the home club sees the away club, at home.
    NDS_Set_Reference_Club(0, cID());
    EXPECT_EQ(Prime(1239).result, 0);
    EXPECT_EQ(Prime(1240).result, 0);
    // Fields 1239 and 1240 look from reference club 0, fields 534 and 535 from reference club 1.
    // With the two set to opposite sides, one pair sees the match at home, value 0, and the other
    // away, value 1.
    NDS_Set_Reference_Club(0, fix->Get_Home_Club_ID());
    NDS_Set_Reference_Club(1, fix->Get_Away_Club_ID());
    EXPECT_EQ(Prime(1239).linked_id, fix->Get_Away_Club_ID());
    EXPECT_EQ(Prime(534).linked_id, fix->Get_Home_Club_ID());
    const NDS_HarnessResult at_home = Prime(1240), away = Prime(535);
    EXPECT_EQ(at_home.value, 0);
    // The cell shows just the first letter of the word.
    EXPECT_EQ(at_home.text, std::string(1, KT_Get_Core_String(337)[0]));
    EXPECT_EQ(away.value, 1);
    EXPECT_EQ(away.text, std::string(1, KT_Get_Core_String(338)[0]));
    // The reference clubs are not among the things TearDown restores, so they are unset here.
    NDS_Set_Reference_Club(0, cID());
    NDS_Set_Reference_Club(1, cID());

    // No fixture behind the source.
    EXPECT_EQ(Prime(273, cID(KTCORE_TYPEID_Fixture, 0x1FFF)).result, 0);
}

TEST_F(FixturePrimers, TheMatchLogAndItsCells) {
    cKTME_Control& control = Control();
    // Four events: one for the home side, one for the away side, one at minute 0 without a player,
    // and one of a kind that has no icon. The last argument puts the event on the away side.
    control.Write_Event(55, 12, static_cast<uint16_t>(Index(0, 1)), 0, false);
    control.Write_Event(64, 30, static_cast<uint16_t>(Index(1, 2)), 0, true);
    control.Write_Event(3, 0, 0, 0, false);
    control.Write_Event(99, 44, static_cast<uint16_t>(Index(1, 3)), 0, true);
    // Before kick-off the list is left alone.
    EXPECT_EQ(Prime(461, fix_id, cNDS_Base_Store::MREP).store_count, 0);
    // A play state with a period set is what makes the control count as in play, and the log is
    // filled only then.
    KTME_PlayState playing{};
    playing.period = 4;
    control.cache.Set_At(0, playing);
    ASSERT_TRUE(control.Is_In_Play());
    const std::vector<uint32_t> log = Prime(461, fix_id, cNDS_Base_Store::MREP).store_words;
    // An event takes two words, the player and then the event's own word, so four events give
    // eight. The second event's word is therefore at place 3.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], Index(0, 1));
    EXPECT_EQ(log[1], control.events[0].word);
    EXPECT_EQ(log[3], control.events[1].word);

    // The row counts events, not words: row 1 is the pair at places 2 and 3.
    auto cell = [&](uint32_t field, int32_t row) { return List_Cell(field, cNDS_Base_Store::MREP, log, row); };
    using Rect = std::array<int32_t, 4>;
    auto rect = [](const NDS_HarnessResult& r) {
        Rect out{};
        // Turns the texture coordinates back into pixels of a 1024-wide sheet. The added half
        // rounds to the nearest pixel, since the cast alone could end up one too low.
        for (size_t i = 0; i < 4; ++i) out[i] = static_cast<int32_t>(r.picture.uv[i] * 1024.0f + 0.5f);
        return out;
    };
    const Rect blank{1010, 1010, 1024, 1024};
    struct Case {
        uint32_t field;
        int32_t row;
        int32_t value;
        Rect icon;
    };
    // Field 465 draws the home side's events and 466 the away side's. An event of the other side
    // leaves value 0 and the blank corner, while a kind without an icon keeps its value.
    const Case icons[] = {
        {465, 0, 55, {42, 814, 76, 848}}, {466, 0, 0, blank},  {466, 1, 64, {0, 856, 34, 890}},
        {465, 1, 0, blank},               {466, 3, 99, blank},  // a kind without an icon
    };
    for (const Case& c : icons) {
        const NDS_HarnessResult r = cell(c.field, c.row);
        EXPECT_EQ(r.value, c.value) << c.field << " row " << c.row;
        EXPECT_EQ(rect(r), c.icon) << c.field << " row " << c.row;
    }
    EXPECT_EQ(cell(464, 0).text, "12");
    EXPECT_EQ(cell(464, 2).text, KT_Get_Core_String(291));  // the kick-off
    EXPECT_EQ(cell(462, 0).linked_id, Player(0, 1));
    // The players have a column for each side too, so a home event links nobody in the away
    // column.
    EXPECT_EQ(cell(463, 0).linked_id, cID());
    EXPECT_EQ(cell(463, 1).linked_id, Player(1, 2));
    EXPECT_EQ(cell(462, 2).text, " ");  // no player
    // Row 9 lies past the four events.
    EXPECT_EQ(cell(464, 9).result, 0);
}

// A line-up entry of the saved result: the player at a squad place with his counters.
struct Line {
    // The n is the place in the line-up and the player his place in the squad; the two need not
    // agree.
    int32_t side, n, player;
    uint32_t c, f, h, e, j, minutes, completion, attempts;
};

TEST_F(FixturePrimers, PlayedStatisticsSumTheLineUpsAndShareThem) {
    Write_Played({{0, 1, 10, false}}, {{0, 2, 20, false}, {1, 1, 30, true}, {1, 2, 35, false}});
    // Writes a whole entry over whatever stood at that side and place, which is why the same place
    // can be put again further down.
    auto put = [&](const Line& l) {
        cKT_Result_Entry entry;
        entry.player = Index(l.side, l.player);
        entry.descriptor = cKT_Save_Result::Intern_Stat_Descriptor(l.c, l.f, l.h, 0, l.e);
        entry.counter_j = l.j;
        entry.minutes = l.minutes;
        entry.completion = l.completion;
        entry.counter_a = l.attempts;
        fix->result.Set_Entry(l.side, l.n, entry);
    };
    put({0, 0, 1, 2, 3, 1, 1, 0, 90, 80, 10});
    put({0, 1, 2, 0, 1, 1, 0, 0, 90, 60, 5});
    // With no minutes he must stay out of the averages: side A's completion is (80 + 60) / 2 = 70,
    // and counting him as a third would pull it down to 46.
    put({0, 11, 3, 0, 0, 0, 0, 0, 0, 0, 0});  // a substitute who never came on
    // One player for side B, so its average is simply his own 50.
    put({1, 0, 1, 1, 1, 0, 2, 0, 90, 50, 4});
    // These totals are set for the side and not summed from the entries. They are the 3 and 1 in
    // fields 668 and 669, shared out as 75 and 25.
    fix->result.Set_Counter_D_Total(0, 3);
    fix->result.Set_Counter_D_Total(1, 1);
    struct Case {
        uint32_t field;
        int32_t value;
    };
    // A share is a side's part of both sides' sum, cut to a whole number: 4 against 1 gives 80 and
    // 20, but 2 against 1 gives 66 and 33, which do not reach 100. Where neither side has a J
    // count, A gets 0 and B the remaining 100.
    const Case cases[] = {
        {668, 3}, {669, 1}, {666, 4}, {667, 1}, {672, 2}, {673, 1}, {670, 1}, {671, 2}, {664, 2}, {665, 0},
        {676, 0}, {677, 1}, {674, 1}, {675, 1}, {1254, 70}, {1255, 50}, {304, 70}, {305, 50},
        {292, 75}, {293, 25}, {290, 80}, {291, 20}, {296, 66}, {297, 33}, {288, 100}, {289, 0},
        {302, 0}, {303, 100}, {300, 50}, {301, 50}, {286, 50}, {287, 50},
        {306, 0}, {307, 100},  // nobody has a J count
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(c.field);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, std::to_string(c.value)) << c.field;
    }
    // With a J count on one side only, side B's share is what A leaves.
    put({0, 0, 1, 2, 3, 1, 1, 4, 90, 80, 10});
    EXPECT_EQ(Prime(306).value, 100);
    EXPECT_EQ(Prime(307).value, 0);
}

TEST_F(FixturePrimers, PlayerCellsOfAPlayedFixture) {
    Write_Played({{0, 1, 10, false}, {0, 1, 70, false}}, {{0, 1, 20, false}});
    // The counters are the same for both entries, so any difference between the two players' cells
    // comes from the minutes.
    auto put = [&](int32_t n, int32_t player, uint32_t minutes) {
        cKT_Result_Entry entry;
        entry.player = Index(0, player);
        entry.descriptor = cKT_Save_Result::Intern_Stat_Descriptor(2, 3, 1, 0, 1);
        entry.minutes = minutes;
        entry.completion = 75;
        entry.counter_a = 8;
        fix->result.Set_Entry(0, n, entry);
    };
    // Squad player 1 starts and plays all 90 minutes. Place 11 is the first on the bench.
    put(0, 1, 90);
    put(11, 3, 0);  // on the bench all match
    auto cell = [&](uint32_t field, int32_t player) { return Player_Cell(field, Player(0, player)); };
    struct Case {
        uint32_t field;
        int32_t player;
        int32_t result;
        std::string text;
        int32_t value;
        int32_t view_mode;
    };
    // View mode 2 comes with the event cells of a player who took part, and is 0 in the statistics
    // cells and for the unused substitute. The exception is field 450, which has its own text for
    // him.
    const Case cases[] = {
        {451, 1, 1, "2", 2, 2}, {448, 1, 1, "1", 1, 2}, {447, 1, 1, "0", 0, 2},
        {320, 1, 1, "2", 2, 0}, {318, 1, 1, "3", 3, 0}, {317, 1, 1, "1", 1, 0}, {319, 1, 1, "1", 1, 0},
        {316, 1, 1, "-", 0, 0}, {312, 1, 1, "2", 2, 0}, {313, 1, 1, "1", 1, 0}, {314, 1, 1, "-", 0, 0},
        {449, 1, 1, KT_Get_Core_String(77), 0, 2},
        // The substitute who never came on: "-" and nothing more in the cells that ask whether he played.
        {451, 3, 1, "-", 0, 0}, {448, 3, 1, "-", 0, 0}, {449, 3, 1, "-", 0, 0}, {311, 3, 1, "-", 0, 0},
        {320, 3, 1, "-", 0, 0}, {318, 3, 1, "-", 0, 0}, {312, 3, 1, "-", 0, 0}, {315, 3, 1, "-", 0, 0},
        {450, 3, 1, KT_Get_Core_String(200), 0, 2},
        // Not in the fixture's line-ups at all.
        {312, 5, 1, "-", 0, 0},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = cell(c.field, c.player);
        EXPECT_EQ(r.result, c.result) << c.field << " player " << c.player;
        EXPECT_EQ(r.text, c.text) << c.field << " player " << c.player;
        EXPECT_EQ(r.value, c.value) << c.field << " player " << c.player;
        EXPECT_EQ(r.picture.ViewMode(), c.view_mode) << c.field << " player " << c.player;
    }
    // Without the fixture beside the player, or without an element, nothing is shown.
    NDS_HarnessCase alone;
    alone.context = NDS_FIXTURE_CONTEXT;
    alone.field = 312;
    alone.source = Player(0, 1);
    // The source is a player, so without the context ID there is no telling which fixture is
    // meant.
    EXPECT_EQ(harness.Run(alone).result, 0);
    alone.context_id = fix_id;
    // The context ID is set by now, but it is carried by the element, so leaving that out fails as
    // well.
    alone.with_element = false;
    EXPECT_EQ(harness.Run(alone).result, 0);
}

// The engine holding the fixture first: its two sides stand in for the saved result.
TEST_F(FixturePrimers, TheLiveFixtureReadsTheEnginesSides) {
    // Three home goals are saved on purpose: if a field read the saved result instead of the
    // engine, the score would show 3.
    Write_Played({{0, 1, 10, false}, {0, 2, 11, false}, {0, 3, 12, false}}, {});
    cKTME_Control& control = Control();
    // Holding fix here makes it the live fixture; the clubs have to match its own so that the
    // sides are assigned correctly.
    control.fixture = fix;
    control.home_club = fix->Get_Home_Club_ID();
    control.away_club = fix->Get_Away_Club_ID();
    control.match_time = 30 * MINUTE;
    cKTME_Team& a = *control.Get_Team(0);
    cKTME_Team& b = *control.Get_Team(1);
    // Three players a side are enough. The pointer back to the team is set too, as the entries are
    // filled by hand.
    for (int32_t n = 0; n < 3; ++n) {
        a.players[n].player = Player(0, n + 1);
        a.players[n].side = &a;
        b.players[n].player = Player(1, n + 1);
        b.players[n].side = &b;
    }
    // The engine's words have the same player and minute layout, but one flag of their own for
    // goals and cards alike. The event list has to turn it into PEN or RED, as the expected words
    // below show.
    a.goals[0] = Index(0, 1) | (5u << 16);
    b.goals[0] = Index(1, 2) | (8u << 16) | cKTME_Team::ENTRY_FLAG;
    b.goals[1] = Index(1, 2) | (25u << 16);
    b.cards[0] = Index(1, 1) | (9u << 16) | cKTME_Team::ENTRY_FLAG;
    // A card without the flag counts in field 675 but stays out of the event list.
    b.cards[1] = Index(1, 3) | (12u << 16);
    a.players[0].Set_Stat(KTME_Stat::SHOTS, 3);
    b.players[1].Set_Stat(KTME_Stat::SHOTS, 1);
    a.players[0].Set_Stat(KTME_Stat::FOULS, 4);
    // Just this player gets time on the pitch; the others stay at zero, which the rating check
    // below needs.
    a.players[0].time_played = 30 * MINUTE;

    EXPECT_EQ(Prime(455).text, "1 - 2");  // the engine's goals, not the saved result's
    EXPECT_EQ(Prime(275).text, "1");
    EXPECT_EQ(Prime(276).text, "2");
    const std::vector<uint32_t> away = Events(457);
    // Goals and cards are merged in order of minute: 8, 9, 25.
    const std::vector<uint32_t> want = {Index(1, 2) | (8u << 16) | PEN, Index(1, 1) | (9u << 16) | RED,
                                        Index(1, 2) | (25u << 16)};
    EXPECT_EQ(away, want);
    NDS_HarnessResult lineup = Prime(416, fix_id, cNDS_Base_Store::ID);
    EXPECT_EQ(lineup.store_items,
              (std::vector<uint32_t>{Player(0, 1).GetValue(), Player(0, 2).GetValue(), Player(0, 3).GetValue()}));
    struct Case {
        uint32_t field;
        int32_t value;
    };
    // Nothing counted yet leaves a live share at its reset value.
    const Case cases[] = {{666, 3}, {667, 1}, {290, 75}, {291, 25}, {672, 4}, {673, 0}, {296, 100}, {297, 0},
                          {677, 1}, {675, 1}, {676, 0}, {302, 0}, {303, 100}, {300, 0}, {301, 100},
                          {292, 0}, {293, 0}, {306, 0}, {307, 0}};
    for (const Case& c : cases) EXPECT_EQ(Prime(c.field).value, c.value) << c.field;

    auto cell = [&](uint32_t field, cID player) { return Player_Cell(field, player); };
    EXPECT_EQ(cell(451, Player(0, 1)).value, 1);
    EXPECT_EQ(cell(318, Player(0, 1)).text, "3");
    EXPECT_EQ(cell(320, Player(0, 1)).text, "4");
    EXPECT_EQ(cell(447, Player(1, 1)).value, 1);
    EXPECT_EQ(cell(448, Player(1, 3)).value, 1);
    // Under a minute on the pitch there is no rating yet.
    EXPECT_EQ(cell(311, Player(0, 2)).text, "-");
    // A player absent from the live match keeps the cell as it was.
    EXPECT_EQ(cell(312, Player(0, 9)).result, 0);

    // The engine lets go of the fixture, so the same field goes back to the saved result, whose
    // three goals are held back at minute 0.
    control.Reset();
    EXPECT_EQ(Prime(455).text, "0 - 0");  // saved again, with the clock at 0
}

// A two-legged tie whose first-leg host also hosts the second leg: the tallies follow the clubs.
// The game's answers, but one competition plays its ties over two legs.
class Two_Leg_Queries : public cKT_Game_Comp_Queries {
public:
    bool Get_Fix_Competition(uint16_t index, cKT_Fix_Comp_Facts* facts) override {
        // A competition the game does not know is still refused, so the facts are changed only
        // after they have been filled.
        if (!cKT_Game_Comp_Queries::Get_Fix_Competition(index, facts)) return false;
        if (index == comp) {
            facts->round_type = 2;
            facts->play_amount = 2;
        }
        return true;
    }
    // Has to be set before the queries are installed; the test gives it the second fixture's
    // competition.
    uint16_t comp = 0;
};

TEST_F(FixturePrimers, ASecondLegCountsTheFirstLegByClub) {
    // Both fixtures moved into a competition that plays its ties over two legs.
    cKT_Fix* first = other;
    cKT_Fix* second = fix;
    // Both fixtures belong to the season the suite shares, so whatever is changed here is noted
    // first and put back at the end.
    const uint16_t first_comp = first->Get_Comp_Index(), second_comp = second->Get_Comp_Index();
    const uint16_t home = second->Get_Home_Index(), away = second->Get_Away_Index();
    // TearDown restores the result of fix alone, so this test keeps the other one's itself.
    cKT_Save_Result first_saved;
    first_saved.Copy_From(first->result.Bytes());
    Two_Leg_Queries queries;
    queries.comp = second_comp;
    // The queries live on this function's stack, so they must be taken out again before it ends.
    KT_Set_Comp_Queries(&queries);
    first->Set_Comp_Index(second_comp);
    // Stops here if the installed queries do not turn the tie into two legs, as the texts below
    // would then mean nothing.
    ASSERT_TRUE(second->Is_Multi_Leg_Tie());
    // The second leg hosted by the first leg's host, against the first leg's visitors.
    second->Set_Home_Index(first->Get_Home_Index());
    second->Set_Away_Index(first->Get_Away_Index());
    // Leg 1 marks the second leg; the other fixture is to be found as its first.
    second->Set_Leg(1);
    ASSERT_EQ(second->Find_First_Leg(), first);
    first->result.Clear();
    // Goals take the player, the flag, the side and the minute. The small player numbers are
    // arbitrary, since only the goals for a side are counted.
    first->result.Mark_Played(900);
    first->result.Result_Add_Goal(1, 0, 0, 10);  // the host scored three, the visitors one
    first->result.Result_Add_Goal(2, 0, 0, 20);
    first->result.Result_Add_Goal(3, 0, 0, 30);
    first->result.Result_Add_Goal(4, 0, 1, 40);
    second->result.Clear();
    second->result.Mark_Played(800);
    second->result.Result_Add_Goal(5, 0, 1, 15);
    // Past the last possible goal, so the clock holds nothing back.
    Control().match_time = 130 * MINUTE;
    // The brackets hold both legs together: the host has 3 + 0 = 3 and the visitors 1 + 1 = 2, and
    // the value is their sum, 5.
    EXPECT_EQ(Prime(455).text, "(3)0 - 1(2)");
    EXPECT_EQ(Prime(455).value, 5);
    EXPECT_EQ(Prime(453).text, "(3) 0");
    EXPECT_EQ(Prime(454).text, "(2) 1");
    // Here the brackets hold the first leg by itself, so the visitors show 1 and not 2.
    EXPECT_EQ(Prime(423).text, "(3) 0 - 1 (1)");
    EXPECT_EQ(Prime(275).value, 3);
    EXPECT_EQ(Prime(276).text, "1 (1)");

    // The other way round: the second leg hosted by the first leg's visitors.
    second->Set_Home_Index(first->Get_Away_Index());
    second->Set_Away_Index(first->Get_Home_Index());
    // Checked only if the first leg is found with the clubs this way round. The tallies then
    // change sides with the clubs: the new host has 1 + 0 = 1 and the visitors 3 + 1 = 4.
    if (second->Find_First_Leg() == first) {
        EXPECT_EQ(Prime(455).text, "(1)0 - 1(4)");
    }

    // Puts the fixtures back into their own competition, clubs and leg for the tests that follow.
    second->Set_Leg(0);
    second->Set_Home_Index(home);
    second->Set_Away_Index(away);
    first->Set_Comp_Index(first_comp);
    first->result.Copy_From(first_saved.Bytes());
    // Goes back to the default queries before the local object is destroyed; otherwise later
    // lookups would use a dead pointer.
    KT_Set_Comp_Queries(nullptr);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

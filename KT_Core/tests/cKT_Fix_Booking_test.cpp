/** @file cKT_Fix_Booking_test.cpp Playing a fixture and booking its result: attendance, the competition table, then managers, players and clubs in order. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_FixFakes.h"
#include "KT_PeopleFakes.h"
#include "cKTT_Contract.h"
#include "cKT_Competition.h"
#include "cKT_Contracts.h"
#include "cKT_Fix_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using fix_test::Comp_ID;

// LEAGUE and CUP number a definition in the fake queries and also a line of the competition
// system. Competition() checks that Insert_At gives back the same index, so both sides have to
// keep the same number.
constexpr uint16_t LEAGUE = 2;
constexpr uint16_t CUP = 3;

cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

// Clubs 1 and 2 meet with two players each, 10 and 11 against 30 and 31. The fakes are members
// registered by address, so they must outlive every call made through those pointers.
class Booking : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_HAM_Engine(&ham);
        KT_Set_Club_Services(&recorder);
        KT_Set_Fixtures(&fixtures);
        ASSERT_EQ(fixtures.Initialise(), 1);
        for (uint16_t index : {1, 2}) {
            cKT_Club& club = Add_Club(index);
            // Club 1 gets stadium 101 and club 2 gets 102. The attendance test reads this back as
            // "at 101" for matches at club 1.
            club.stadium = cID(KTCORE_TYPEID_Stadium, static_cast<uint16_t>(100 + index));
        }
        // Club 1 has a computer manager and club 2 a user. The recorder writes both as "manager"
        // with the index, so the user appears as "manager 1" in the expected order.
        core().clubs.Get(1)->staff.manager = cID(KTCORE_TYPEID_Manager, 5);
        core().clubs.Get(2)->staff.manager = cID(KTCORE_TYPEID_User, 1);
        for (uint16_t p : {10, 11}) Enter(&Add_Player(*core().clubs.Get(1), p, 60), Player(p));
        for (uint16_t p : {30, 31}) Enter(&Add_Player(*core().clubs.Get(2), p, 60), Player(p));

        comps.Add_Competition(LEAGUE, 5, 1);
        comps.Definition_Of(LEAGUE).flags_b = KT_PNP_FLAG_LEAGUE;
        cKT_Fix_Comp_Facts& cup = comps.Add_Competition(CUP, 6, 5);
        // The two legs and the shoot-out are stated twice: here in the facts the queries give out,
        // and below as rules of the running competition. Change both together.
        cup.play_amount = 2;
        cup.penalties = 1;
        // The lines of the competition system must exist before Competition() inserts at 2 and 3.
        ASSERT_EQ(core().comp_system.Create(8), BPC_ERR_OK);
        league = Competition(LEAGUE, 1, 1);
        cup_stage = Competition(CUP, 5, 2);
        cup_stage->Set_Rule(cKT_Competition::PENALTIES, 1);
    }
    // The contract store and the core's competitions are shared between tests, so they are emptied
    // here. Otherwise contracts or table rows from one test would show up in the counts of the
    // next.
    void TearDown() override {
        KT_Contracts().Clear();
        fixtures.Clear();
        core().comp_system.Clear();
        KT_Set_Fixtures(nullptr);
        KT_Set_HAM_Engine(nullptr);
        ClubWorld::TearDown();
    }
    // A running competition of clubs 1 and 2 at its line of the competition system.
    cKT_Competition* Competition(uint16_t index, uint32_t format, uint32_t legs) {
        // The test does not delete this object. It is handed to the competition system, and league
        // and cup_stage just point to it, so they must not be used after TearDown has cleared that
        // system.
        auto* competition = new cKT_Competition();
        competition->Set_ID(Comp_ID(index));
        competition->Set_Rule(cKT_Competition::ROUND_TYPE, format);
        competition->Set_Rule(cKT_Competition::PLAY_AMOUNT, legs);
        competition->Set_Rule(cKT_Competition::TEAM_AMOUNT, 4);
        competition->Set_Rule(cKT_Competition::POINTS_WIN, 3);
        competition->Set_Rule(cKT_Competition::POINTS_DRAW, 1);
        EXPECT_EQ(core().comp_system.Insert_At(competition, index), index);
        // The table is prepared from the competition, so the rules above are set first, and the
        // clubs are added once it is ready.
        EXPECT_EQ(competition->Get_Table().Prepare(competition), BPC_ERR_OK);
        competition->Get_Table().Add_Club(Club_ID(1));
        competition->Get_Table().Add_Club(Club_ID(2));
        return competition;
    }
    // A match of the given score in which 10 and 30 play throughout, 31 plays half and 11 sits on the bench.
    static fix_test::cFakeResult Match(int32_t home, int32_t away) {
        fix_test::cFakeResult match = fix_test::cFakeHAM::Score(home, away, 30000);
        // Places are fixed by side, not by club: side 0 is the home side and holds player 10 even
        // when club 2 is at home. That is why the friendly test swaps managers and clubs in the
        // booking order but still lists player 10 first.
        const struct {
            int32_t side;
            uint16_t player;
            uint8_t minutes;
        } places[] = {{0, 10, 90}, {0, 11, 0}, {1, 30, 90}, {1, 31, 45}};
        for (const auto& p : places) match.places.push_back({p.side, p.player, p.minutes, 0});
        return match;
    }
    // The fields stand in the order used by the expected values: {3, 1, 0, 0, 2, 1} is three
    // points from one win, with two goals scored and one conceded.
    struct Row {
        uint32_t points, won, drawn, lost, goals_for, goals_against;
        bool operator==(const Row&) const = default;
    };
    static Row Row_Of(const cKT_Competition* competition, uint16_t club) {
        const cKT_Comp_Table_Entry* e = competition->Get_Table().Find_Entry(Club_ID(club));
        // A club missing from the table gives a row of 99s. It cannot be mistaken for the row of
        // zeros of a club that is entered but has no booked match.
        if (e == nullptr) return Row{99, 99, 99, 99, 99, 99};
        return Row{e->Get_Points(), e->Get_Won(), e->Get_Drawn(), e->Get_Lost(), e->Get_Goals_For(),
                   e->Get_Goals_Against()};
    }
    // Legs count from 0, so the second leg of a tie is 1. The result can be null, so callers check
    // it before they use it.
    cKT_Fix* Add(uint16_t comp, uint16_t home, uint16_t away, uint32_t leg, uint32_t day) {
        return fixtures.Add_Fixture(cID(), comps.Entry(comp, day, 9, 2002), comp, Club_ID(home), Club_ID(away), leg);
    }

    fix_test::cFakeFixComps comps;
    fix_test::cFakeHAM ham;
    fix_test::cBookingRecorder recorder;
    cKT_Fix_System fixtures;
    cKT_Competition* league = nullptr;
    cKT_Competition* cup_stage = nullptr;
};

// This order holds with club 1 at home: the home side comes before the away side within each
// group. Player 11 is missing because his 0 minutes keep him out of the after-match step.
const std::vector<std::string> BOOKING_ORDER = {"manager 5", "manager 1", "player 10", "player 30",
                                                "player 31", "club 1",    "club 2"};

TEST_F(Booking, APlayedLeagueFixtureReachesTheTableThenManagersPlayersAndClubs) {
    cKT_Fix* fixture = Add(LEAGUE, 1, 2, 0, 7);
    ASSERT_NE(fixture, nullptr);
    ham.result = Match(2, 1);
    std::vector<int32_t> booked_when_called;
    // Each recorded call notes how many results the league table had booked at that moment. Seven
    // entries of 1 prove the order; a handling that ran before the table would have noted 0. The
    // lambda refers to a local, so it must not be called after this test body ends.
    recorder.on_call = [&](const cKT_Fix&) { booked_when_called.push_back(league->booked_results); };

    EXPECT_EQ(fixture->Play(), 1);
    EXPECT_EQ(fixture->result.Get_Attendance(), 30000u);
    EXPECT_EQ(Row_Of(league, 1), (Row{3, 1, 0, 0, 2, 1}));
    EXPECT_EQ(Row_Of(league, 2), (Row{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(recorder.booking, BOOKING_ORDER);
    // The table was booked before any other handling ran.
    EXPECT_EQ(booked_when_called, std::vector<int32_t>(BOOKING_ORDER.size(), 1));
}

// Club 2 wins the first leg 1-0 and club 1 the second 1-0, so the tie stands at 1-1 and goes to
// penalties. Club 1 wins them and gets 4 x 3 = 12 points, yet its row shows one win and one goal:
// the shoot-out raises the points but not the wins or goals.
TEST_F(Booking, ACupTieSettledOnASecondLegShootOutIsWorthFourWins) {
    cKT_Fix* first = Add(CUP, 2, 1, 0, 3);
    cKT_Fix* second = Add(CUP, 1, 2, 1, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both legs exist before either is played, so each result is filed under its own fixture's
    // index instead of in the shared ham.result.
    ham.results[first->Get_Index()] = Match(1, 0);
    fix_test::cFakeResult shootout = Match(1, 0);
    shootout.shootout = true;
    // Bit 0 says a penalty was taken and bit 1 that it went in, so 3 is a goal and 1 a miss. The
    // indexes follow the places listed in Match(): 0 is player 10 and 3 is player 31.
    shootout.places[0].shootout = 3;  // 10 took one and scored
    shootout.places[3].shootout = 1;  // 31 took one and missed
    ham.results[second->Get_Index()] = shootout;

    EXPECT_EQ(first->Play(), 1);
    EXPECT_EQ(Row_Of(cup_stage, 2), (Row{3, 1, 0, 0, 1, 0}));
    // The first leg has already filled the list, with club 2 as the home side. Clearing it leaves
    // just the second leg to compare with BOOKING_ORDER.
    recorder.booking.clear();
    EXPECT_EQ(second->Play(), 1);
    EXPECT_EQ(second->Get_Winning_Team_ID(), Club_ID(1));
    EXPECT_EQ(Row_Of(cup_stage, 1), (Row{12, 1, 0, 1, 1, 1}));
    EXPECT_EQ(Row_Of(cup_stage, 2), (Row{3, 1, 0, 1, 1, 1}));
    EXPECT_EQ(recorder.booking, BOOKING_ORDER);
    EXPECT_EQ(cup_stage->booked_results, 2);
}

// Counters as fields: goal bonus (clause word 28-31), clean sheets, goals and appearances for the clauses.
std::vector<uint32_t> Counters_Of(cID player) {
    // The downcast relies on each contract in these tests being added as a cKTT_Contract; a plain
    // cKT_Contract in the store would make it invalid.
    const auto* contract = static_cast<const cKTT_Contract*>(KT_Contracts().Find_Person_Contract(player));
    // No contract gives an empty list, which differs from four zeros. A caller that indexes the
    // list must have added a contract first.
    if (contract == nullptr) return {};
    // The count word holds clean sheets in bits 7-9 (up to 7), goals in bits 10-16 and appearances
    // in bits 17-23 (up to 127 each). Two goals and two appearances, for example, are 2 x 1024 + 2
    // x 131072 = 264192.
    return {contract->clause_word >> 28, (contract->count_word >> 7) & 7u, (contract->count_word >> 10) & 127u,
            (contract->count_word >> 17) & 127u};
}

// A 2-0 and a 0-0 are played with club 2 as the user's. Player 10 scores twice and appears twice.
// Player 30 concedes in the first match and keeps the second clean, so he gets one clean sheet;
// without clauses, his goal and appearance counters stay at 0.
TEST_F(Booking, ABookedResultCountsGoalsAppearancesAndCleanSheetsIntoThePlayersContracts) {
    // 10 and 31 have both clauses pending; 11 (on the bench) and 30 have plain contracts.
    const struct {
        uint16_t player, club;
        bool clauses;
    } contracts[] = {{10, 1, true}, {11, 1, true}, {30, 2, false}, {31, 2, true}};
    for (const auto& c : contracts) {
        auto contract = std::make_unique<cKTT_Contract>();
        contract->person = Player(c.player);
        contract->club = Club_ID(c.club);
        if (c.clauses) {
            contract->Set_Goals_Clause(10, 20);
            contract->Set_Appearances_Clause(10, 20);
        }
        // The pointer is moved into one of the base type because Add_Contract is given a named
        // base pointer, while the clauses above have to be set through the derived type.
        std::unique_ptr<cKT_Contract> owned = std::move(contract);
        ASSERT_EQ(KT_Contracts().Add_Contract(owned), 1);
    }
    cKT_Fix* won = Add(LEAGUE, 1, 2, 0, 7);
    cKT_Fix* drawn = Add(LEAGUE, 1, 2, 0, 14);
    ASSERT_NE(won, nullptr);
    ASSERT_NE(drawn, nullptr);
    fix_test::cFakeResult two_nil = Match(2, 0);
    for (int32_t g = 0; g < 2; ++g) two_nil.goals[0][g].scorer = 10;
    ham.results[won->Get_Index()] = two_nil;
    ham.results[drawn->Get_Index()] = Match(0, 0);

    // The flag must be set before the matches are played, since clean sheets are counted while a
    // result is booked and depend on the club being a user's.
    core().clubs.Get(2)->flags |= cKT_Club::FLAG_USER_CLUB;

    ASSERT_EQ(won->Play(), 1);
    ASSERT_EQ(drawn->Play(), 1);
    // Bonus goals, clean sheets, clause goals, appearances.
    EXPECT_EQ(Counters_Of(Player(10)), (std::vector<uint32_t>{2, 0, 2, 2})) << "a computer club keeps no clean sheets";
    EXPECT_EQ(Counters_Of(Player(11)), (std::vector<uint32_t>{0, 0, 0, 0})) << "on the bench";
    EXPECT_EQ(Counters_Of(Player(30)), (std::vector<uint32_t>{0, 1, 0, 0})) << "no clauses; one match kept clean";
    EXPECT_EQ(Counters_Of(Player(31)), (std::vector<uint32_t>{0, 0, 0, 2})) << "45 minutes keep no clean sheet";
}

// A clean sheet needs four things at once: a user's club, no goal conceded, at least 70 minutes
// and no sending-off. The rows mostly break one condition at a time, and 70 against 69 minutes
// marks the exact limit.
TEST_F(Booking, OnlyAUsersPlayersOfSeventyMinutesWhoStayedOnKeepACleanSheet) {
    constexpr int32_t NONE = 0, HOME = 1, AWAY = 2;
    const struct {
        const char* name;
        int32_t user_side;
        int32_t home_goals, away_goals;
        int32_t side;  // of the counted player: 0 player 10 at club 1, 1 player 30 at club 2
        uint8_t minutes, sent_off_minute;
        bool substitute;
        uint32_t clean_sheets;
    } cases[] = {
        {"the user's player of 90 minutes in a goalless draw", AWAY, 0, 0, 1, 90, 0, false, 1},
        {"a computer club that kept its goal clean", AWAY, 1, 0, 0, 90, 0, false, 0},
        {"exactly 70 minutes", AWAY, 0, 1, 1, 70, 0, false, 1},
        {"69 minutes", AWAY, 0, 1, 1, 69, 0, false, 0},
        {"sent off after 80 minutes", AWAY, 0, 0, 1, 80, 80, false, 0},
        {"the user's side conceded", AWAY, 1, 3, 1, 90, 0, false, 0},
        {"a computer club's player", NONE, 0, 0, 1, 90, 0, false, 0},
        {"a substitute on for 75 minutes", AWAY, 0, 0, 1, 75, 0, true, 1},
        {"the user's club at home", HOME, 2, 0, 0, 90, 0, false, 1},
        {"the computer club facing the user", HOME, 2, 0, 1, 90, 0, false, 0},
    };
    // Players 40-50 join club 1 and 60-70 join club 2, so that the substitute row has eleven
    // others to start ahead of the counted player.
    for (uint16_t k = 0; k < 11; ++k) {
        Enter(&Add_Player(*core().clubs.Get(1), static_cast<uint16_t>(40 + k), 60), Player(static_cast<uint16_t>(40 + k)));
        Enter(&Add_Player(*core().clubs.Get(2), static_cast<uint16_t>(60 + k), 60), Player(static_cast<uint16_t>(60 + k)));
    }
    uint32_t day = 1;
    for (const auto& c : cases) {
        // A fresh contract for each row starts its counter at 0, so the number read at the end
        // comes from this one match.
        KT_Contracts().Clear();
        const uint16_t counted = c.side == 0 ? 10 : 30;
        auto contract = std::make_unique<cKTT_Contract>();
        contract->person = Player(counted);
        contract->club = Club_ID(c.side == 0 ? 1 : 2);
        std::unique_ptr<cKT_Contract> owned = std::move(contract);
        ASSERT_EQ(KT_Contracts().Add_Contract(owned), 1);
        // Club flags last from row to row, so both are cleared before the row's own user club is
        // marked.
        for (uint16_t club : {1, 2}) core().clubs.Get(club)->flags &= ~cKT_Club::FLAG_USER_CLUB;
        if (c.user_side != NONE) core().clubs.Get(c.user_side == HOME ? 1 : 2)->flags |= cKT_Club::FLAG_USER_CLUB;

        fix_test::cFakeResult match = fix_test::cFakeHAM::Score(c.home_goals, c.away_goals, 30000);
        // Eleven team-mates start, so that the player named next sits on the bench.
        for (uint16_t k = 0; c.substitute && k < 11; ++k)
            match.places.push_back({c.side, static_cast<uint16_t>(40 + 20 * c.side + k), 90});
        match.places.push_back({c.side, counted, c.minutes, 0, c.sent_off_minute});
        day += 7;
        cKT_Fix* fixture = Add(LEAGUE, 1, 2, 0, day);
        ASSERT_NE(fixture, nullptr) << c.name;
        ham.results[fixture->Get_Index()] = match;
        ASSERT_EQ(fixture->Play(), 1) << c.name;
        int32_t side = -1, entry = -1;
        ASSERT_TRUE(fixture->result.Find_Player_Entry(Player(counted), &side, &entry)) << c.name;
        // Entries 0-10 are the starting eleven. With eleven team-mates pushed first, the counted
        // player lands on entry 11 or later; without them he is among the starters. This confirms
        // that the row really tests a substitute.
        EXPECT_EQ(entry >= 11, c.substitute) << c.name;
        EXPECT_EQ(Counters_Of(Player(counted))[1], c.clean_sheets) << c.name;
    }
}

// Club 2 is at home here, so managers and clubs come in the opposite order to BOOKING_ORDER. Club
// 1's row of zeros shows that it is entered in the table but got nothing for its 3-0 win.
TEST_F(Booking, AFriendlyMissesTheTableOnly) {
    cKT_Fix* friendly = Add(LEAGUE, 2, 1, 0, 5);
    friendly->Set_Friendly(true);
    ham.result = Match(0, 3);
    EXPECT_EQ(friendly->Play(), 1);
    EXPECT_EQ(league->booked_results, 0);
    EXPECT_EQ(Row_Of(league, 1), (Row{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(recorder.booking,
              (std::vector<std::string>{"manager 1", "manager 5", "player 10", "player 30", "player 31", "club 2",
                                        "club 1"}));
}

TEST_F(Booking, ARefusedSetUpPlaysAndBooksNothing) {
    ham.min_squad = 11;  // both clubs have two players
    cKT_Fix* fixture = Add(LEAGUE, 1, 2, 0, 7);
    // The capture has to be in place before Play, since the messages are raised during that call
    // and during the later Book_Result.
    DebugCapture capture;
    EXPECT_EQ(fixture->Play(), 0);
    EXPECT_TRUE(capture.Has("Bad inputs to the ham engine - team a or b has a ID of 0"));
    EXPECT_TRUE(capture.Has("Playing Fixture Error: Comp [Definition]-[Comp]"));
    EXPECT_FALSE(fixture->Has_Been_Played());
    EXPECT_TRUE(ham.played.empty());
    EXPECT_EQ(league->booked_results, 0);
    EXPECT_TRUE(recorder.booking.empty());
    // Booking it anyway is refused: it has no result.
    fixture->Book_Result();
    EXPECT_TRUE(capture.Has("cKT_Fix::Book_Result - fixture [" + std::to_string(fixture->Get_Index()) +
                            "] has not been played"));
    EXPECT_EQ(league->booked_results, 0);
    EXPECT_TRUE(recorder.booking.empty());
    // This test provokes errors on purpose, so the shared error state is reset before other tests
    // run.
    BPC_Error().ResetForTests();
}

// Season tickets are added when the definition is a league, the stage is a plain league stage, the
// competition is not European and the match is no friendly: 25000 + 4000 = 29000. The total is
// capped at MAX_ATTENDANCE, and an empty ground is stored as 1 because a zero attendance reads as
// not played.
TEST_F(Booking, AttendanceAddsSeasonTicketsForPlainLeagueMatchesAndMarksThePlay) {
    core().clubs.Get(1)->season_tickets = 4000;
    comps.Add_Competition(4, 8, 4);  // a play-off stage of a league-level definition
    comps.Definition_Of(4).flags_b = KT_PNP_FLAG_LEAGUE;
    comps.Add_Competition(6, 9, 1);  // a European league stage
    comps.Definition_Of(6).flags_b = KT_PNP_FLAG_LEAGUE;
    comps.Definition_Of(6).flags_a = KT_PNP_FLAG_EUROPEAN;
    const struct {
        const char* what;
        uint16_t comp;
        bool friendly;
        uint32_t gate;
        uint32_t stored;
        // The call text gives home and away club, the kind of match and the stadium. The play-off
        // and the European stage also give kind 0, like the league, although they add no season
        // tickets.
        const char* call;
    } cases[] = {
        {"league", LEAGUE, false, 25000, 29000, "1v2 kind 0 at 101"},
        {"cup", CUP, false, 25000, 25000, "1v2 kind 1 at 101"},
        {"play-off", 4, false, 25000, 25000, "1v2 kind 0 at 101"},
        {"european league stage", 6, false, 25000, 25000, "1v2 kind 0 at 101"},
        {"friendly", LEAGUE, true, 25000, 25000, "1v2 kind 5 at 101"},
        {"past the field", LEAGUE, false, 200000, cKT_Save_Result::MAX_ATTENDANCE, "1v2 kind 0 at 101"},
        {"an empty ground still reads as played", CUP, false, 0, 1, "1v2 kind 1 at 101"},
    };
    for (const auto& c : cases) {
        // These fixtures stand outside the fixture system and are not played. Calc_Attendance
        // needs no more than the competition, the two clubs and the friendly mark.
        cKT_Fix fixture;
        fixture.Set_Comp_Index(c.comp);
        fixture.Set_Home_Index(1);
        fixture.Set_Away_Index(2);
        fixture.Set_Friendly(c.friendly);
        recorder.gate = c.gate;
        recorder.attendance_calls.clear();
        EXPECT_EQ(fixture.Calc_Attendance(), c.stored) << c.what;
        EXPECT_EQ(fixture.result.Get_Attendance(), c.stored) << c.what;
        EXPECT_EQ(recorder.attendance_calls, std::vector<std::string>{c.call}) << c.what;
    }
    // Without both clubs nothing is worked out or stored.
    for (uint16_t away : {0, 9}) {
        cKT_Fix fixture;
        fixture.Set_Comp_Index(LEAGUE);
        fixture.Set_Home_Index(away == 0 ? 1 : away);
        fixture.Set_Away_Index(away == 0 ? 0 : 1);
        EXPECT_EQ(fixture.Calc_Attendance(), 0u) << away;
        EXPECT_FALSE(fixture.Has_Been_Played()) << away;
    }
}

}  // namespace

// The clubs' services as the game answers a manager's result, the other handlings still recorded.
class cManagerResults : public fix_test::cBookingRecorder {
public:
    // The qualified call goes past the recorder to the base class, so manager results take real
    // effect and are not written to the booking list.
    void Manager_Match_Result(cID manager, cKT_Fix& fixture) override {
        cKT_Club_Services::Manager_Match_Result(manager, fixture);
    }
};

TEST_F(Booking, ABookedResultReachesTheHomeManagerAndTheAwayUser) {
    cManagerResults results;
    results.gate = recorder.gate;
    KT_Set_Club_Services(&results);
    // SetUp put just the ids of manager 5 and user 1 on the clubs' staff. The people themselves
    // have to exist here, or the booking would have nobody whose reputation and counts could
    // change.
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().managers.Create_Item(5), 5);
    cKT_NG_Manager& manager = *core().managers.Item_At(5);
    manager.Set_ID(cID(KTCORE_TYPEID_Manager, 5));
    manager.Set_Club_ID(Club_ID(1));
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    user.Set_ID(cID(KTCORE_TYPEID_User, 1));
    user.Set_Club_ID(Club_ID(2));
    const struct {
        const char* what;
        bool friendly;
        int32_t home_change, away_change;  // equal ratings: a home win, an away loss
    } cases[] = {{"league", false, 4, -1}, {"friendly", true, 0, 0}};
    for (const auto& c : cases) {
        // Both reputations are set again for each row, so changes do not add up: the league win
        // takes 40 to 44 and the loss 60 to 59, while the friendly leaves 40 and 60.
        manager.Set_Reputation(40);
        user.Set_Reputation(60);
        cKT_Fix* fixture = Add(LEAGUE, 1, 2, 0, c.friendly ? 8 : 7);
        ASSERT_NE(fixture, nullptr) << c.what;
        fixture->Set_Friendly(c.friendly);
        ham.result = Match(2, 1);
        ASSERT_EQ(fixture->Play(), 1) << c.what;
        EXPECT_EQ(manager.Get_Reputation(), 40 + c.home_change) << c.what;
        EXPECT_EQ(user.Get_Reputation(), 60 + c.away_change) << c.what;
    }
    // Both matches were at club 1's ground: at home for the manager, away for the user.
    EXPECT_EQ(manager.Get_Result_Count(cKT_NG_Manager::VENUE_HOME + 3 * cKT_NG_Manager::KIND_LEAGUE), 2);
    EXPECT_EQ(user.Get_Result_Count(cKT_NG_Manager::VENUE_AWAY + 3 * cKT_NG_Manager::KIND_LEAGUE), 2);
    EXPECT_EQ(manager.Get_Goals_For(), 4);
    EXPECT_EQ(user.Get_Goals_Against(), 4);
    // The services object is a local, so the fixture's recorder is put back before it goes out of
    // scope.
    KT_Set_Club_Services(&recorder);
}

// The clubs' services as the game runs a player's after-match step, the other handlings still recorded.
class cPlayerSteps : public fix_test::cBookingRecorder {
public:
    // As with the manager results, the qualified call runs the base class step in place of the
    // recorder's, so players are handled for real but not listed.
    void Player_After_Match(cKT_Player& player, cKT_Fix& fixture) override {
        cKT_Club_Services::Player_After_Match(player, fixture);
    }
};

// Both strikers have the same 18 goals in 20 games, so minutes played are the one difference set
// up between them. Every post must therefore be about player 10.
TEST_F(Booking, AStrikerWhoPlayedMakesTheScoringRecordNewsAndOneOnTheBenchDoesNot) {
    cPlayerSteps steps;
    KT_Set_Club_Services(&steps);
    people_test::cFakeInformer informer;
    KT_Set_Informer_Queries(&informer);
    comps.club_fixtures[{Club_ID(1).GetValue(), club_test::League_ID(1).GetValue()}] = 30;
    // 10 plays throughout and 11 sits on the bench; both score 18 in 20 league games up front.
    for (uint16_t index : {10, 11}) {
        cKT_Player& p = *core().players.Item_At(index);
        p.Set_Position(15);
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 20);
        p.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 18);
    }
    cKT_Fix* fixture = Add(LEAGUE, 1, 2, 0, 7);
    ASSERT_NE(fixture, nullptr);
    ham.result = Match(1, 1);
    ASSERT_EQ(fixture->Play(), 1);
    // One draw in ten makes the news: book the result again under other seeds.
    for (int32_t seed = 1; seed <= 60; ++seed) {
        // The seeded game has to stay alive during the booking, and its fixed seed makes each draw
        // repeatable.
        people_test::SeededGame game(seed);
        fixture->Book_Result();
    }
    // The informer and the steps are locals, so both are unregistered before the test ends.
    KT_Set_Informer_Queries(nullptr);
    KT_Set_Club_Services(&recorder);
    EXPECT_FALSE(informer.posts.empty());
    EXPECT_LT(informer.posts.size(), 30u);
    for (size_t n = 0; n < informer.posts.size(); ++n) {
        EXPECT_EQ(informer.posts[n].type, 1640);
        EXPECT_EQ(informer.posts[n].attached, Player(10));
        // The post carries the 18 league goals set above. Match() names no scorer, so repeated
        // bookings leave that figure as it was.
        EXPECT_EQ(informer.numbers[n].first, 18);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cKT_NG_Manager_test.cpp A manager's reputation table, job risk, match results with their news, sacking and his save record. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_InformerFake.h"
#include "KT_PersonWorld.h"
#include "cKT_NG_Manager.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using person_test::Manager;
using world_test::Club;

namespace {

// A seed whose next step of the global stream does (or does not) pick one match in twenty.
int32_t Seed_For_Draw(bool picked) {
    // The step is taken on the copy s, so the seed returned is the one before the step. Stored in
    // Game_Random_Seed it settles only the first draw made after that, so a test stores it again
    // before each match whose draw matters.
    for (int32_t seed = 1;; ++seed) {
        int32_t s = seed;
        if ((Random_Next_Seed(&s) % 20 == 0) == picked) return seed;
    }
}

// Before each test clubs 1 and 2 are both rated 50 and manager 9 is in charge of club 1. A test
// that changes nothing therefore plays a match between equals, d = 0, and what the manager posts
// lands in inbox.
class ManagerWorld : public person_test::PersonWorld {
protected:
    void SetUp() override {
        person_test::PersonWorld::SetUp();
        KT_Set_Informer_Queries(&inbox);
        Rate(1, 50);
        Rate(2, 50);
        boss.Set_ID(Manager(9));
        boss.Set_Club_ID(Club(1));
    }
    void TearDown() override {
        // The inbox is a member of the fixture and dies with it, so the global pointer set in
        // SetUp must be taken back before the next test builds its own.
        KT_Set_Informer_Queries(nullptr);
        person_test::PersonWorld::TearDown();
    }
    // Both facts are written on each call. Leaving out the third argument turns a user club back
    // into an ordinary one.
    void Rate(uint16_t club, int32_t rating, bool user = false) {
        clubs.clubs[club].player_facts.rating = rating;
        clubs.clubs[club].player_facts.user_club = user;
    }
    // Club 1 against club 2 on the ground of `venue`.
    static cKT_Manager_Match Match(bool at_home, int32_t own, int32_t other, cID venue = cID()) {
        // The goals are given from club 1's side and turned round for an away match: Match(false,
        // 3, 2) has club 2 at home with 2 goals and club 1 away with 3.
        cKT_Manager_Match m;
        m.home = at_home ? Club(1) : Club(2);
        m.away = at_home ? Club(2) : Club(1);
        m.home_goals = at_home ? own : other;
        m.away_goals = at_home ? other : own;
        // A null venue here means the home club's ground. A test that wants a match on no club's
        // ground has to clear m.venue after the call.
        m.venue = venue.GetValue() != 0 ? venue : m.home;
        return m;
    }
    // The types come back in the order they were posted, so comparing the whole list checks which
    // news went out, how often and in what order.
    std::vector<int32_t> Posted() const {
        std::vector<int32_t> out;
        for (const auto& call : inbox.calls) out.push_back(call.type);
        return out;
    }

    informer_test::cRecordingInformer inbox;
    cKT_NG_Manager boss;
};

// Playing away is worth one point more than playing at home for the same draw or loss, and each
// step down in the opponent's strength makes a loss one point worse. The margin does not count:
// 0-3 and 0-1 at home to a weaker club both cost 3. An away win gives 5 against the stronger and
// the weaker club alike.
TEST_F(ManagerWorld, ReputationChangeByResultVenueAndStrength) {
    struct Case {
        const char* what;
        int32_t opponent_rating;
        bool at_home;
        int32_t own, other;
        int32_t want;
    };
    // Own rating 50: d = opponent - 50.
    const Case cases[] = {
        {"home win, stronger", 60, true, 2, 0, 4},      {"home draw, stronger", 60, true, 1, 1, 2},
        {"home loss, stronger", 60, true, 0, 1, -1},    {"away win, stronger", 60, false, 3, 2, 5},
        {"away draw, stronger", 60, false, 0, 0, 3},    {"away loss, stronger", 60, false, 0, 4, 0},
        {"home draw, similar", 50, true, 2, 2, 1},      {"home loss, similar", 50, true, 1, 2, -2},
        {"away draw, similar", 50, false, 1, 1, 2},     {"away loss, similar", 50, false, 1, 3, -1},
        {"home loss, weaker", 40, true, 0, 3, -3},      {"away loss, weaker", 40, false, 0, 1, -2},
        {"away win, weaker", 40, false, 1, 0, 5},       {"d exactly +5 is stronger", 55, true, 0, 1, -1},
        {"d +4 is similar", 54, true, 0, 1, -2},        {"d -4 is similar", 46, true, 0, 1, -2},
        {"d exactly -5 is weaker", 45, true, 0, 1, -3},
    };
    for (const Case& c : cases) {
        // Only the opponent's rating moves; club 1 keeps the 50 from SetUp. The limits belong to
        // the outer bands: 55 gives d = 5 and the loss costs 1, 54 gives d = 4 and it costs 2.
        Rate(2, c.opponent_rating);
        EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(Club(1), Match(c.at_home, c.own, c.other)), c.want) << c.what;
    }
}

TEST_F(ManagerWorld, ReputationChangeEdges) {
    // A neutral ground counts as away; his own rating is held to 1..100 (0 counts as 1).
    Rate(2, 50);
    // Club 1 is named as the home side, but the ground is club 3's, so the win earns the 5 of an
    // away win.
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(Club(1), Match(true, 1, 0, Club(3))), 5);
    Rate(1, 0);
    Rate(2, 6);  // d = 6 - 1: stronger
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(Club(1), Match(true, 1, 1)), 2);
    Rate(1, 50);

    // Club 2 still rates 6 here, so d = 6 - 50 = -44 and a counted home defeat would cost 3. The
    // zero therefore comes from the friendly flag, and the two after it from an ID that is null or
    // not a club.
    cKT_Manager_Match friendly = Match(true, 0, 5);
    friendly.friendly = true;
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(Club(1), friendly), 0);
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(cID(), Match(true, 0, 5)), 0);
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(cID(KTCORE_TYPEID_League, 1), Match(true, 0, 5)), 0);

    // The capture has to exist before the call whose output it is asked for. Club 7 is a proper
    // club ID but plays on neither side, which gives 0 and a line on the debug console.
    DebugCapture console;
    EXPECT_EQ(cKT_NG_Manager::Calc_Reputation_Change(Club(7), Match(true, 0, 5)), 0);
    EXPECT_TRUE(console.Has("cKT_NG_Manager::Calc_Reputation_Change match not the manager's club\n"));
}

// The fall is reputation minus reputation at the last check, and the job is at risk only when it
// goes below the limit; reaching the limit exactly is still allowed. The limit is picked by the
// club's rating and tightens as that rises: a fall of 35 is borne at rating 1, 23 at rating 50 and
// 11 at rating 100.
TEST_F(ManagerWorld, JobRiskAroundItsLimit) {
    struct Case {
        int32_t club_rating, at_check, reputation;
        int32_t want;
    };
    const Case cases[] = {
        {50, 50, 26, 1},  // i = 9, limit -23: a fall of 24
        {50, 50, 27, 0},  // a fall of 23
        {100, -10, -20, 0}, {100, -10, -22, 1},  // i above 19 uses the last row: limit -11
        {1, 110, 75, 0},   {1, 110, 74, 1},    // i below 0 uses the first row: limit -35
        {50, 50, 50, 0},
    };
    for (const Case& c : cases) {
        boss.Set_Club_Rating(c.club_rating);
        boss.Set_Reputation_At_Check(c.at_check);
        boss.Set_Reputation(c.reputation);
        EXPECT_EQ(boss.Is_Job_At_Risk(), c.want) << c.club_rating << " " << c.at_check << " " << c.reputation;
    }
    boss.Set_Club_Rating(50);
    boss.Set_Reputation_At_Check(50);
    boss.Set_Reputation(30);
    // The argument is a further loss on top of the fall so far. From 50 to 30 is 20 already; 3
    // more makes 23, just within the limit, and 4 more makes 24. Asking leaves the stored
    // reputation as it was.
    EXPECT_EQ(boss.Would_Be_At_Risk(3), 0);
    EXPECT_EQ(boss.Would_Be_At_Risk(4), 1);
    EXPECT_EQ(boss.Get_Reputation(), 30);
    // Values from a damaged save cannot overflow the test.
    boss.Set_Reputation(INT32_MIN);
    // INT32_MIN less INT32_MAX does not fit in 32 bits, and signed overflow is undefined in C++.
    // Both questions must still see an enormous fall and answer 1.
    boss.Set_Reputation_At_Check(INT32_MAX);
    EXPECT_EQ(boss.Is_Job_At_Risk(), 1);
    EXPECT_EQ(boss.Would_Be_At_Risk(INT32_MAX), 1);
}

// The setter stores what it is given, and the update does the rest: it holds the value to the top
// of 110, copies it to the check value, takes over the club's rating and works out the change
// since the previous update.
TEST_F(ManagerWorld, ReputationUpdateClampsOnlyThenAndMeasuresTheChange) {
    boss.Set_Reputation(115);
    EXPECT_EQ(boss.Get_Reputation(), 115);  // not before the update
    // A club rated 0 must arrive in the manager as 1, the low end of the range a rating is held
    // to.
    Rate(1, 0);
    boss.Update_Reputation();
    EXPECT_EQ(boss.Get_Reputation(), 110);
    EXPECT_EQ(boss.Get_Reputation_At_Check(), 110);
    EXPECT_EQ(boss.Get_Club_Rating(), 1);
    EXPECT_EQ(boss.Get_Last_Change(), 110);
    // The change is measured from the value the last update stored, after clamping: 100 - 110 =
    // -10. Measured from the 115 first set it would be -15.
    boss.Set_Reputation(100);
    boss.Update_Reputation();
    EXPECT_EQ(boss.Get_Last_Change(), -10);
    EXPECT_EQ(boss.Get_Reputation_At_Update(), 100);
}

TEST_F(ManagerWorld, MatchResultsCountByVenueAndKind) {
    Game_Random_Seed = Seed_For_Draw(false);
    cKT_Manager_Match league = Match(true, 2, 1);
    cKT_Manager_Match cup_away = Match(false, 0, 0);
    cup_away.cup = true;
    cKT_Manager_Match european_neutral = Match(true, 1, 3);
    european_neutral.venue = cID();  // no club's ground
    european_neutral.european_fixture = true;
    european_neutral.cup = true;  // the European test comes first
    for (const cKT_Manager_Match& m : {league, cup_away, european_neutral}) {
        // Processing a match may draw from the global stream, so the seed is stored anew for each
        // one; otherwise later matches would depend on the earlier ones.
        Game_Random_Seed = Seed_For_Draw(false);
        ASSERT_EQ(boss.Process_Match_Result(m), BPC_ERR_OK);
    }
    // Each match adds to two counters, one for the venue (0 home, 1 neutral, 2 away) and one at
    // venue + 3 x kind, with league 1, cup 2 and European 3. The home league match gives 0 and 3,
    // the away cup match 2 and 8, and the neutral European match 1 and 10.
    const int32_t want[12] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0};
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(boss.Get_Result_Count(i), want[i]) << i;
    EXPECT_EQ(boss.Get_Goals_For(), 3);
    EXPECT_EQ(boss.Get_Goals_Against(), 4);
    EXPECT_EQ(boss.Get_Reputation(), 4 + 2 - 1);  // home win, away draw, neutral-ground loss

    // A manager without a club may be handed a match: the call succeeds, but neither his counters
    // nor his reputation move.
    cKT_NG_Manager free_man;
    EXPECT_EQ(free_man.Process_Match_Result(league), BPC_ERR_OK);
    EXPECT_EQ(free_man.Get_Result_Count(0), 0);
    EXPECT_EQ(free_man.Get_Reputation(), 0);
}

// Won, drawn and lost follow the goals from his side, wherever the match was played.
TEST_F(ManagerWorld, MatchOutcomesCountWonDrawnLostByKind) {
    struct Case {
        const char* what;
        bool at_home;
        int32_t own, other;
        bool cup, european;
        int32_t outcome, kind;
    };
    const Case cases[] = {
        {"home league win", true, 2, 1, false, false, cKT_NG_Manager::OUTCOME_WON, cKT_NG_Manager::KIND_LEAGUE},
        {"away league win", false, 3, 0, false, false, cKT_NG_Manager::OUTCOME_WON, cKT_NG_Manager::KIND_LEAGUE},
        {"away cup loss", false, 0, 1, true, false, cKT_NG_Manager::OUTCOME_LOST, cKT_NG_Manager::KIND_CUP},
        {"home cup draw", true, 1, 1, true, false, cKT_NG_Manager::OUTCOME_DRAWN, cKT_NG_Manager::KIND_CUP},
        {"European home loss", true, 0, 2, true, true, cKT_NG_Manager::OUTCOME_LOST, cKT_NG_Manager::KIND_EUROPEAN},
    };
    // The expected counters run on through the cases and all of them are compared after each
    // match, so a match that also touched a wrong counter is caught at once.
    int32_t want[cKT_NG_Manager::RESULT_COUNTERS] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Manager_Match m = Match(c.at_home, c.own, c.other);
        m.cup = c.cup;
        m.european_fixture = c.european;
        Game_Random_Seed = Seed_For_Draw(false);
        ASSERT_EQ(boss.Process_Match_Result(m), BPC_ERR_OK);
        ++want[c.outcome];
        // The outcome is counted twice, once over all kinds and once within its own kind. The last
        // case carries both the cup and the European flag and must count as European only.
        ++want[c.outcome + 3 * c.kind];
        for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) EXPECT_EQ(boss.Get_Outcome_Count(i), want[i]) << i;
    }
    // The venue counters go on beside them.
    EXPECT_EQ(boss.Get_Result_Count(cKT_NG_Manager::VENUE_HOME), 3);
    EXPECT_EQ(boss.Get_Result_Count(cKT_NG_Manager::VENUE_AWAY), 2);
    boss.Reset();
    for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) EXPECT_EQ(boss.Get_Outcome_Count(i), 0) << i;
}

TEST_F(ManagerWorld, MatchResultNews) {
    struct Case {
        const char* what;
        int32_t fall;  // since the last update, before this match's -3 (limit -23 with rating and check 50)
        bool user_club;
        bool picked;  // one match in twenty
        int32_t bookings;
        bool home_off, away_off;
        std::vector<int32_t> want;
    };
    // The match: a home loss against a weaker club, -3.
    const Case cases[] = {
        {"a bad loss, job safe", 20, false, false, 0, false, false, {}},
        {"job at risk", 21, false, false, 0, false, false, {319}},
        {"job at risk at a user club", 21, true, true, 9, true, true, {}},
        {"sent off on both sides", 0, false, true, 7, true, true, {182, 182}},
        {"sent off away", 0, false, true, 2, false, true, {182}},
        {"a dirty team", 0, false, true, 8, true, false, {180}},
        {"no draw, no bookings news", 0, false, false, 9, true, true, {}},
    };
    // Club 2 at 40 gives d = -10, a weaker opponent, so the home defeat each case plays takes 3
    // off the reputation.
    Rate(2, 40);
    for (const Case& c : cases) {
        inbox.calls.clear();
        Rate(1, 50, c.user_club);
        boss.Set_Club_Rating(50);
        // The match itself decides whether the limit is crossed. With a fall of 20 he goes from 30
        // to 27, 23 below the check and still within the limit; with 21 he goes from 29 to 26,
        // which is 24 below and brings news 319.
        boss.Set_Reputation(50 - c.fall);
        boss.Set_Reputation_At_Check(50);
        cKT_Manager_Match m = Match(true, 0, 2);
        // Eight bookings are enough for news 180, which then stands in place of the sending-off
        // news: the dirty team case has a home player sent off and still expects 180 alone. With
        // seven bookings each side with a man sent off brings its own 182.
        m.bookings = c.bookings;
        m.home_sent_off = c.home_off;
        m.away_sent_off = c.away_off;
        Game_Random_Seed = Seed_For_Draw(c.picked);
        boss.Process_Match_Result(m);
        EXPECT_EQ(Posted(), c.want) << c.what;
    }
    inbox.calls.clear();
    Rate(1, 50);
    boss.Set_Reputation(29);
    boss.Set_Reputation_At_Check(50);
    Game_Random_Seed = Seed_For_Draw(false);
    boss.Process_Match_Result(Match(true, 0, 2));
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_News, 0));
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{Club(1), Club(2)}));

    Game_Random_Seed = Seed_For_Draw(true);
    inbox.calls.clear();
    // The check value is still 50, so this defeat leaves a fall of only 3. News 319 stays away and
    // the list holds the bookings news alone.
    boss.Set_Reputation(50);
    cKT_Manager_Match dirty = Match(true, 0, 2);
    dirty.bookings = 8;
    boss.Process_Match_Result(dirty);
    ASSERT_EQ(Posted(), std::vector<int32_t>{180});
    EXPECT_EQ(inbox.calls[0].args, std::vector<cID>{Manager(9)});
}

TEST_F(ManagerWorld, SackingNeedsAClub) {
    cKT_NG_Manager free_man;
    free_man.Set_ID(Manager(3));
    free_man.Set_Reputation(20);
    EXPECT_EQ(free_man.Sack(), 0);
    EXPECT_EQ(free_man.Get_Reputation(), 20);
    EXPECT_TRUE(inbox.calls.empty());
}

TEST_F(ManagerWorld, SaveRecordLayoutAndRefusals) {
    boss.Set_Manager_Salary(250000);
    boss.Set_Tactic_ID(cID(KTCORE_TYPEID_Tactic, 4));
    boss.Set_Club_Rating(64);
    // The away win over the weaker club below adds 5, so offset 20 must hold -12 while the check
    // value at offset 24 keeps -17.
    boss.Set_Reputation(-17);  // below -10 after a sacking: still a record the load takes
    boss.Set_Reputation_At_Check(-17);
    Rate(2, 40);
    Game_Random_Seed = Seed_For_Draw(false);
    boss.Process_Match_Result(Match(false, 2, 1));
    uint8_t record[cKT_NG_Manager::SAVE_RECORD_SIZE] = {};
    boss.Fill_Manager_Part(record);
    // The test puts the record together as it lies in the save: the manager's part, the check word
    // at offset 96 and the person's part from offset 100.
    BPC_PutU32(record + cKT_NG_Manager::CHECK_OFFSET, cKT_NG_Manager::CHECK_WORD);
    boss.Fill_Person_Part(record + cKT_NG_Manager::PERSON_PART_OFFSET);
    // Offsets are plain numbers here, so a moved field shows up even if the class still reads back
    // its own records. The result counters start at 44, four bytes each; the away league win sets
    // index 2 for the venue and 5 = 2 + 3 for away in the league.
    const std::pair<int32_t, int32_t> fields[] = {
        {0, 250000}, {4, static_cast<int32_t>(cID(KTCORE_TYPEID_Tactic, 4).GetValue())}, {8, 64}, {12, 2}, {16, 1},
        {20, -12},   {24, -17}, {44 + 4 * 2, 1}, {44 + 4 * 5, 1}, {96, 3456}};
    for (const auto& [offset, value] : fields) EXPECT_EQ(BPC_GetI32(record + offset), value) << offset;
    EXPECT_EQ(BPC_GetU32(record + 100), Manager(9).GetValue());

    cKT_NG_Manager copy;
    ASSERT_EQ(copy.Serialise_In(record), BPC_ERR_OK);
    EXPECT_EQ(copy.Get_Reputation(), -12);
    EXPECT_EQ(copy.Get_Result_Count(5), 1);
    EXPECT_EQ(copy.Get_Goals_For(), 2);
    EXPECT_EQ(copy.Get_Checksum(), boss.Get_Checksum());
    EXPECT_EQ(copy.Get_Salary(), 250000);

    BPC_Error().ResetForTests();
    // The copy still holds the values of the good load. A wrong check word must not leave them
    // standing: the load is refused and the manager ends up reset.
    BPC_PutU32(record + cKT_NG_Manager::CHECK_OFFSET, 3457);
    EXPECT_EQ(copy.Serialise_In(record), BPC_ERR_SS_BAD_SECTION);
    EXPECT_EQ(copy.Get_Reputation(), 0);  // left reset
    EXPECT_EQ(copy.Get_Result_Count(5), 0);
    BPC_Error().ResetForTests();
    EXPECT_EQ(copy.Serialise_In(nullptr), BPC_ERR_GENERIC);
    BPC_Error().ResetForTests();
}

TEST_F(ManagerWorld, ChecksumTellsEachSavedField) {
    const uint32_t base = boss.Get_Checksum();
    cKT_NG_Manager other;
    other.Set_ID(Manager(9));
    other.Set_Club_ID(Club(1));
    EXPECT_EQ(other.Get_Checksum(), base);
    other.Set_Reputation(1);
    EXPECT_NE(other.Get_Checksum(), base);
    // Each field goes back to its starting value before the next one is changed, so each
    // difference in the checksum comes from a single field.
    other.Set_Reputation(0);
    other.Set_Manager_Salary(1);
    EXPECT_NE(other.Get_Checksum(), base);
    other.Set_Manager_Salary(0);
    other.Set_Tactic_ID(cID(KTCORE_TYPEID_Tactic, 2));
    EXPECT_NE(other.Get_Checksum(), base);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

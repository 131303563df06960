/** @file cKT_Event_Functions_test.cpp The core's event rows: league standing, the user, the season, transfers, appointments and contract talks. */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_PeopleFakes.h"
#include "cKT_Event_Functions.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using people_test::Club;
using people_test::League;
using world_test::CountryID;

constexpr uint16_t USER_CLUB = 3;
constexpr uint16_t OTHER_CLUB = 4;
constexpr uint16_t LEAGUE = 12;
constexpr KT_GameTime DAY = KT_MINUTES_PER_DAY;
// Far enough from zero that the tests can go back 1095 days without an unsigned time wrapping
// round.
constexpr KT_GameTime NOW = 100000u * DAY;

using people_test::cRatedPlayer;

// At file level because the output hook is a plain function and has no fixture to write to.
std::vector<std::string> g_prints;
// Null becomes an empty text, since a std::string cannot be built from a null pointer.
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }


// Fixture for the event rows. The user manages club 3 in league 12 and talks with club 4. The
// event table and the debug output are shared by the whole program, so both are saved, replaced
// and put back.
class EventRows : public people_test::PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        core->clock.now = NOW;
        // Copied before the registration below, or TearDown would restore the core's own rows
        // instead of what was there.
        saved_table.assign(KT_Event_Function_Table(), KT_Event_Function_Table() + KT_EVENT_FUNCTION_ROWS);
        ASSERT_EQ(Register_Core_Event_Functions(), 1);
        saved_output = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        // The captured texts outlive a test, so they are emptied for each one.
        g_prints.clear();
        clubs.has_user = true;
        clubs.user.id = User();
        clubs.user.club = Club(USER_CLUB);
        clubs.clubs[USER_CLUB].player_facts.league = League(LEAGUE).GetValue();
        // The bare subscript is enough to make the club exist in the fake.
        clubs.clubs[OTHER_CLUB];
        conversation.user = User();
        // The subject is a bare club index, while the user is a full ID.
        conversation.subject = OTHER_CLUB;
        conversation.negotiation = &record;
    }
    void TearDown() override {
        BPC_DebugOutput = saved_output;
        std::copy(saved_table.begin(), saved_table.end(), KT_Event_Function_Table());
        // This map holds raw pointers to players owned by a test's local vector, which is gone by
        // now.
        people_test::Resolvable().clear();
        BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, nullptr);
        core.reset();
        PeopleTest::TearDown();
    }
    static cID User() { return cID(KTCORE_TYPEID_User, 1); }
    int32_t Condition(int32_t row) { return Condition(row, &conversation); }
    static int32_t Condition(int32_t row, KT_Conversation* c) {
        const KT_Event_Function_Row* hooks = KT_Get_Event_Function(row);
        EXPECT_NE(hooks, nullptr);
        EXPECT_NE(hooks->condition, nullptr) << row;
        // EXPECT does not stop the test, so a row without a condition answers -99, which no test
        // here expects as a branch.
        return hooks != nullptr && hooks->condition != nullptr ? hooks->condition(c) : -99;
    }
    // The user's club at a place of a league table of `teams` clubs (0: not in it).
    void Place(int32_t teams, int32_t place) {
        std::vector<cID> table;
        // The fillers are clubs 101 and up, so none of them can be taken for club 3 or 4.
        for (int32_t i = 1; i <= teams; ++i) table.push_back(Club(static_cast<uint16_t>(100 + i)));
        // Places count from 1 and the vector from 0. The user's club replaces a filler, so the
        // table keeps its size.
        if (place > 0) table[static_cast<size_t>(place - 1)] = Club(USER_CLUB);
        comps.definitions[LEAGUE] = world_test::Comp(CountryID(1), false, true, table);
    }

    std::unique_ptr<cKT_Core> core;
    std::vector<KT_Event_Function_Row> saved_table;
    BPC_OutputFunction saved_output = nullptr;
    KT_Negotiation_Record record;
    KT_Conversation conversation;
};

// Serves only as a recognisable address that registration must not overwrite.
int32_t Sentinel(KT_Conversation*) { return -5; }

TEST_F(EventRows, RegistrationFillsOnlyTheCoresCells) {
    KT_Event_Function_Row* table = KT_Event_Function_Table();
    // SetUp has already registered the rows, so the table is emptied to see what a single
    // registration fills.
    std::fill(table, table + KT_EVENT_FUNCTION_ROWS, KT_Event_Function_Row());
    // Three kinds of cell are planted: row 8 is not the core's at all, row 124 gets an action and
    // a completion but no condition from it, and row 200 gets nothing.
    table[8].condition = Sentinel;
    table[124].condition = Sentinel;
    table[200].completion = Sentinel;
    ASSERT_EQ(Register_Core_Event_Functions(), 1);
    EXPECT_EQ(table[8].condition, Sentinel);
    EXPECT_EQ(table[124].condition, Sentinel);
    EXPECT_EQ(table[200].completion, Sentinel);
    EXPECT_NE(table[124].action, nullptr);
    EXPECT_NE(table[124].completion, nullptr);
    const std::vector<int32_t> rows = {1,  2,  3,  4,  5,  6,   7,   12,  13,  17,  18,  22,  68,  69,
                                       70, 79, 80, 81, 82, 83,  84,  85,  96,  98,  109, 110, 111, 112,
                                       113, 114, 115, 116, 119, 123, 125, 126, 130, 131, 132, 133};
    for (int32_t row : rows) EXPECT_NE(table[row].condition, nullptr) << row;
    // The list the world builder checks scripts against names exactly the filled rows.
    EXPECT_EQ(rows, std::vector<int32_t>(std::begin(KT_CORE_CONDITION_ROWS), std::end(KT_CORE_CONDITION_ROWS)));
    // Looks at the whole table, so a row filled by mistake is found as well as one left out. The
    // planted cells are skipped because the sentinel fills them.
    for (int32_t row = 0; row < KT_EVENT_FUNCTION_ROWS; ++row) {
        const bool listed = std::find(rows.begin(), rows.end(), row) != rows.end();
        if (row != 8 && row != 124) {
            EXPECT_EQ(table[row].condition != nullptr, listed) << row;
        }
        const bool deferred = row == KT_CORE_DEFERRED_ROWS[0];
        if (row != 200) {
            EXPECT_EQ(table[row].action != nullptr && table[row].completion != nullptr, deferred) << row;
        }
    }
    EXPECT_EQ(table[0].condition, nullptr);
    EXPECT_EQ(table[134].condition, nullptr);
    // The row numbers just below and just above the table answer null instead of reading outside
    // it.
    EXPECT_EQ(KT_Get_Event_Function(-1), nullptr);
    EXPECT_EQ(KT_Get_Event_Function(KT_EVENT_FUNCTION_ROWS), nullptr);
}

// One standing is judged by three rows with different borders. Of 30 clubs, row 82 changes between
// places 7 and 8 (23 % and 27 %) and between 22 and 23 (73 % and 77 %), while row 81 changes after
// 8 and after 18.
TEST_F(EventRows, LeagueBandsThirdsAndPositionsOverATableOfThirty) {
    const struct {
        int32_t place, band, third, position;
    } cases[] = {
        {1, 2, 1, 1},  {2, 2, 1, 1},  {3, 3, 1, 1},  {7, 3, 1, 1},  {8, 3, 1, 2},  {9, 3, 2, 2},  {14, 3, 2, 2},
        {15, 4, 2, 2}, {18, 4, 2, 2}, {19, 4, 3, 2}, {22, 4, 3, 2}, {23, 4, 3, 3}, {26, 4, 3, 3}, {27, 5, 3, 3},
        {28, 6, 3, 3}, {30, 6, 3, 3},
        {0, 1, 1, 1},  // not in the table
    };
    for (const auto& c : cases) {
        Place(30, c.place);
        EXPECT_EQ(Condition(69), c.band) << "place " << c.place;
        EXPECT_EQ(Condition(81), c.third) << "place " << c.place;
        EXPECT_EQ(Condition(82), c.position) << "place " << c.place;
    }
    // The last case, a club missing from its table, gets branch 1 from all three rows and is also
    // reported in the debug output.
    EXPECT_NE(std::find(g_prints.begin(), g_prints.end(), "events - check team rating - club not in team list - 3"),
              g_prints.end());
}

TEST_F(EventRows, ASmallLeagueWidensItsTopBands) {
    // Seven clubs: the top 5 % rounds to nothing and becomes one place, the top 10 % grows by one.
    const int32_t bands[] = {3, 3, 4, 4, 4, 6, 6};
    // The array holds the band for place 1 first. Bands 2 and 5, which the table of thirty
    // reaches, do not occur with seven clubs.
    for (int32_t place = 1; place <= 7; ++place) {
        Place(7, place);
        EXPECT_EQ(Condition(69), bands[place - 1]) << place;
    }
    comps.definitions.clear();  // no running competition
    EXPECT_EQ(Condition(69), 1);
    // Having no league at all is not the same as being missing from the table, which gave branch 1
    // in the test above.
    EXPECT_EQ(Condition(82), 3);  // a club without a league stands at 100
}

TEST_F(EventRows, GamesLeftContractMonthsAndExperienceAtTheirBorders) {
    Place(20, 5);
    const struct {
        // Ten or more games left give branch 1, five to nine branch 2, none to four branch 3. A
        // negative count is no number of games and falls back to branch 1.
        int32_t left, branch;
    } games[] = {{10, 1}, {9, 2}, {5, 2}, {4, 3}, {0, 3}, {-1, 1}};
    for (const auto& g : games) {
        comps.fixtures_left[League(LEAGUE).GetValue()] = g.left;
        EXPECT_EQ(Condition(85), g.branch) << g.left;
    }
    EXPECT_EQ(comps.fixture_masks.back(), 66u);

    clubs.user.has_contract = true;
    // Months count as 30 days and only when complete: 119 days are 3 months and 120 are 4, 389 are
    // 12 and 390 are 13. Up to 3 gives branch 1, 4 to 12 branch 2, more branch 3.
    const struct {
        KT_GameTime days;
        int32_t branch;
    } months[] = {{91, 1}, {119, 1}, {120, 2}, {389, 2}, {390, 3}};
    for (const auto& m : months) {
        clubs.user.contract_end = NOW + m.days * DAY;
        EXPECT_EQ(Condition(113), m.branch) << m.days;
    }
    // A contract that ends at this very minute counts as expired.
    clubs.user.contract_end = NOW;
    EXPECT_EQ(Condition(113), 1);
    clubs.user.has_contract = false;
    EXPECT_EQ(Condition(113), 1);
    // The whole list is compared, so this also shows that none of the ordinary cases above printed
    // anything.
    EXPECT_EQ(g_prints, (std::vector<std::string>{"KT_Event_Check_User_Contract_Remaining - user contract already expired",
                                                  "KT_Event_Check_User_Contract_Remaining - user has not contract"}));

    // The values lie well inside each branch and do not fix the borders: the first is somewhere
    // between 500,000 and 700,000, the second between 700,000 and 800,000.
    const struct {
        float experience;
        int32_t branch;
    } curve[] = {{0.0f, 1}, {500000.0f, 1}, {700000.0f, 2}, {800000.0f, 3}, {1000000.0f, 3}};
    for (const auto& e : curve) {
        clubs.user.experience = e.experience;
        EXPECT_EQ(Condition(114), e.branch) << e.experience;
    }
}

TEST_F(EventRows, TheUsersStandingAsTables) {
    // Levels 3 to 6 map to branches 4 down to 1. Those below and above share branch 5.
    const int32_t managerial[] = {5, 5, 5, 4, 3, 2, 1, 5};  // experience levels 0..7
    for (int32_t level = 0; level <= 7; ++level) {
        clubs.user.experience_level = level;
        EXPECT_EQ(Condition(22), managerial[level]) << level;
    }
    const int32_t world[] = {3, 1, 2, 3, 3};  // league levels 0..4
    for (int32_t level = 0; level <= 4; ++level) {
        clubs.clubs[USER_CLUB].player_facts.league_level = level;
        EXPECT_EQ(Condition(68), world[level]) << level;
    }
    // The branches do not follow the size of the margin: 0 and 11 both give 1, with 3 and 2 in
    // between. Rows 80 and 116 must agree on each value.
    for (const auto& [margin, branch] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {5, 3}, {10, 2}, {11, 1}}) {
        clubs.risk_margin = margin;
        EXPECT_EQ(Condition(80), branch) << margin;
        EXPECT_EQ(Condition(116), branch) << margin;
    }
    clubs.user.money = -1;
    EXPECT_EQ(Condition(96), 1);
    // Exactly zero is not yet debt, so it takes the second branch.
    clubs.user.money = 0;
    EXPECT_EQ(Condition(96), 2);

    clubs.clubs[USER_CLUB].player_facts.transfer_window = 1;
    EXPECT_EQ(Condition(130), 2);
    clubs.clubs[USER_CLUB].player_facts.transfer_window = 0;
    EXPECT_EQ(Condition(130), 1);

    clubs.clubs[USER_CLUB].player_facts.home_league = League(LEAGUE - 1).GetValue();
    EXPECT_EQ(Condition(112), 1);
    clubs.clubs[USER_CLUB].player_facts.home_league = League(LEAGUE).GetValue();
    EXPECT_EQ(Condition(112), 2);

    // The branch is the number of complete years of 365 days plus one: 364 days give 1, 365 give
    // 2, and 1095, three years, give 4.
    const struct {
        KT_GameTime since;
        int32_t branch;
    } years[] = {{0, 1}, {364, 1}, {365, 2}, {729, 2}, {730, 3}, {1094, 3}, {1095, 4}};
    for (const auto& y : years) {
        clubs.clubs[USER_CLUB].player_facts.reference_time = NOW - y.since * DAY;
        EXPECT_EQ(Condition(79), y.branch) << y.since;
    }

    // None listed gives branch 1, one to three branch 2, four or more branch 3.
    for (const auto& [listed, branch] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}, {3, 2}, {4, 3}}) {
        clubs.squad_listed = listed;
        EXPECT_EQ(Condition(131), branch) << listed;
    }

    // The two chairmen have different second numbers, so the answers 7 and 9 tell which club a row
    // has read.
    clubs.clubs[USER_CLUB].has_chairman = true;
    clubs.clubs[USER_CLUB].chairman = {1, 7};
    clubs.clubs[OTHER_CLUB].has_chairman = true;
    clubs.clubs[OTHER_CLUB].chairman = {4, 9};
    EXPECT_EQ(Condition(6), 4);
    EXPECT_EQ(Condition(110), 7);
    EXPECT_EQ(Condition(7), 9);  // the conversation's club

    // The branch is 3 minus the answer, so the highest answer takes the first branch.
    for (const auto& [answer, branch] : std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 2}, {0, 3}}) {
        comps.qualified[Club(USER_CLUB).GetValue()] = answer;
        EXPECT_EQ(Condition(70), branch) << answer;
    }
    EXPECT_EQ(Condition(111), 4);
    EXPECT_EQ(Condition(119), 5);
    EXPECT_EQ(Condition(132), 6);
    EXPECT_EQ(Condition(133), 1);
    EXPECT_EQ(Condition(83), 0);
    // Row 18 draws at random, so only the range of its answers can be checked, not that both turn
    // up.
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t choice = Condition(18);
        EXPECT_TRUE(choice == 1 || choice == 2) << choice;
    }
}

TEST_F(EventRows, SeasonAchievementsByTheirFourTests) {
    clubs.clubs[USER_CLUB].country = CountryID(34);
    const cID me = Club(USER_CLUB);
    const cID other = Club(OTHER_CLUB);
    // The flags say which fake entry lists name the user's club: a is list 31, b is 32, cup is 63,
    // and the last two put it first or second in 64. top makes it leader of its league. The state
    // decides only when none of these counts.
    const struct {
        bool a, b, top, cup, second_first, second_later;
        int32_t state;
        int32_t branch;
    } cases[] = {
        {true, false, true, true, false, false, 0, 1},   {true, false, true, false, false, false, 0, 2},
        {true, false, false, true, false, false, 0, 3},  {true, false, false, false, false, false, 0, 4},
        {false, true, true, false, true, false, 0, 5},   {false, true, true, false, false, true, 0, 6},
        {false, true, false, false, true, false, 0, 7},  {false, true, false, false, false, false, 0, 8},
        {false, false, true, true, false, false, 0, 9},  {false, false, true, false, false, false, 0, 10},
        {false, false, false, false, true, false, 0, 11}, {false, false, false, false, false, false, 1, 14},
        {false, false, false, false, false, false, 2, 16}, {false, false, false, false, false, true, 3, 17},
    };
    // The position in a list matters for 64 alone. Being second in 63 is enough, as case 1 against
    // case 2 shows, but being second in 64 counts for nothing, as cases 6 and 17 show.
    for (const auto& c : cases) {
        // Lists from the case before would otherwise still name the club.
        comps.entries.clear();
        if (c.a) comps.entries[31] = {other, me};
        if (c.b) comps.entries[32] = {me};
        if (c.cup) comps.entries[63] = {other, me};
        if (c.second_first) comps.entries[64] = {me, other};
        if (c.second_later) comps.entries[64] = {other, me};
        Place(10, c.top ? 1 : 2);
        clubs.clubs[USER_CLUB].player_facts.club_state = c.state;
        EXPECT_EQ(Condition(109), c.branch) << "case " << c.branch;
    }
    clubs.clubs[USER_CLUB].country = CountryID(35);  // a country without its own competitions
    comps.entries = {{63, {me}}};
    Place(10, 2);
    clubs.clubs[USER_CLUB].player_facts.club_state = 0;
    EXPECT_EQ(Condition(109), 17);
}

TEST_F(EventRows, TheCurrentMessagesPlayerAndOffer) {
    // Row 98 gets from a player's ID to his rating through this resolver, which TearDown removes
    // again.
    BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, &people_test::Resolve_Test_Entity);
    std::vector<std::unique_ptr<cRatedPlayer>> squad;
    for (uint16_t i = 1; i <= 30; ++i) {
        // Each player is allocated on its own, so the raw pointer stored below stays valid while
        // the vector of owners grows.
        auto player = std::make_unique<cRatedPlayer>();
        player->Set_ID(cID(KTCORE_TYPEID_Player, i));
        player->rating = 100 - i;  // player 1 the best
        people_test::Resolvable()[i] = player.get();
        // The squad is listed worst player first, so a rank taken from the list order instead of
        // the ratings would come out reversed.
        clubs.clubs[USER_CLUB].squad.push_back(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(31 - i)));
        squad.push_back(std::move(player));
    }
    EXPECT_EQ(Condition(98), 1);
    EXPECT_EQ(g_prints.back(), "KT_Event_Check_Player_Ability_In_Team - invalid current message");
    informer.has_current = true;
    // Ranks 1 to 3 give branch 1, 4 to 16 branch 2, 17 to 26 branch 3 and the rest branch 4.
    // Player 31 is not in the squad and gets the default, 1, with a printed note.
    const struct {
        uint16_t player;
        int32_t branch;
    } ranks[] = {{1, 1}, {3, 1}, {4, 2}, {16, 2}, {17, 3}, {26, 3}, {27, 4}, {30, 4}, {31, 1}};
    for (const auto& r : ranks) {
        informer.current.first = cID(KTCORE_TYPEID_Player, r.player);
        EXPECT_EQ(Condition(98), r.branch) << r.player;
    }
    EXPECT_EQ(g_prints.back(), "KT_Event_Check_Player_Ability_In_Team - can't find player in team");

    // Nothing is stored under 77 yet, so the row must manage without an offer and answer 1.
    informer.current.reference = 77;
    EXPECT_EQ(Condition(13), 1);
    EXPECT_EQ(g_prints.back(), "Event - KT_Event_Check_Big_Club_Difference - cannot find transfer offer");
    cKT_Offer_Facts offer;
    offer.player = cID(KTCORE_TYPEID_Player, 5);
    offer.from_club = Club(USER_CLUB);
    offer.to_club = Club(OTHER_CLUB);
    offer.contract_score = 44;
    offer.club_acceptance = 50;
    clubs.offers[77] = offer;
    clubs.clubs[USER_CLUB].player_facts.rating = 60;
    clubs.clubs[OTHER_CLUB].player_facts.rating = 62;
    EXPECT_EQ(Condition(13), 1);
    // The other club is now 3 points better instead of 2, and that is the smallest lead that
    // counts as big.
    clubs.clubs[OTHER_CLUB].player_facts.rating = 63;
    EXPECT_EQ(Condition(13), 2);
    EXPECT_EQ(Condition(12), 2);  // no interest in the selling club
    clubs.interest[offer.player.GetValue()] = 3;
    EXPECT_EQ(Condition(12), 1);
    EXPECT_EQ(Condition(17), 2);  // 44 is below 50 - 5
    // Now the score equals 50 - 5, and the border itself still passes.
    clubs.offers[77].contract_score = 45;
    EXPECT_EQ(Condition(17), 1);
}

// Runs each filled row with an empty conversation, with none and without a user. Mostly it is
// enough that the rows return, and that empty and null lead to the same branch.
TEST_F(EventRows, MissingConversationsUsersAndClubsNeverFault) {
    KT_Conversation empty;
    for (int32_t row = 0; row < KT_EVENT_FUNCTION_ROWS; ++row) {
        const KT_Event_Function_Row* hooks = KT_Get_Event_Function(row);
        if (hooks->condition == nullptr) continue;
        // A row may report an error, so the error state is reset before the next one runs.
        BPC_Error().ResetForTests();
        clubs.has_user = true;
        const int32_t with_empty = hooks->condition(&empty);
        const int32_t with_null = hooks->condition(nullptr);
        if (row != 18) {  // row 18 draws at random
            EXPECT_EQ(with_empty, with_null) << row;
        }
        if (row == 70) {
            EXPECT_EQ(with_empty, 3);
        }
        clubs.has_user = false;
        // The answer is not compared: with a full conversation but no user, the call only has to
        // come back.
        hooks->condition(&conversation);
    }
    BPC_Error().ResetForTests();
    // The loop leaves the fake without a user. From here on there is one, but he has no club.
    clubs.has_user = true;
    clubs.user.club = cID();
    EXPECT_EQ(Condition(70), 3);
    EXPECT_EQ(Condition(69), 1);
    EXPECT_EQ(Condition(130), 1);
    EXPECT_EQ(g_prints.back(), "KT_Event_Is_Transfer_Window_Open - user doesn't have a club");
}

TEST_F(EventRows, BoardMessagesAndTheChairmansAppointmentRows) {
    informer.has_current = true;
    informer.current.linked = 555;
    for (int32_t row = 1; row <= 4; ++row) EXPECT_EQ(Condition(row), 0);
    // An ASSERT because the loop below indexes the posts and must not run past a shorter list.
    ASSERT_EQ(informer.value_posts.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(informer.value_posts[static_cast<size_t>(i)].type, 1658);
        // The third value falls as the row rises: row 1 posts 4 and row 4 posts 1.
        EXPECT_EQ(informer.value_posts[static_cast<size_t>(i)].values,
                  (std::vector<int32_t>{static_cast<int32_t>(Club(USER_CLUB).GetValue()), 555, 4 - i}));
    }
    EXPECT_EQ(informer.posts[0].from, cID(KTCORE_TYPEID_News, 0));

    // Leaving for a club agreed: sacked, unless the front end keeps him.
    EXPECT_EQ(Condition(5), 0);
    // No move is pending yet, so the row has nobody to sack.
    EXPECT_TRUE(clubs.user_actions.empty());
    clubs.pending_appointment = Club(OTHER_CLUB);
    KT_Event_Keep_Pending_User = true;
    EXPECT_EQ(Condition(5), 0);
    EXPECT_TRUE(clubs.user_actions.empty());
    // The switch is global, so it is set back here, both for the next call and for later tests.
    KT_Event_Keep_Pending_User = false;
    EXPECT_EQ(Condition(5), 0);
    // The row uses up the pending club, so running it again would not sack him twice. The part
    // below therefore has to set it anew.
    EXPECT_EQ(clubs.pending_appointment, cID());
    ASSERT_EQ(clubs.user_actions.size(), 1u);
    EXPECT_EQ(clubs.user_actions[0].first, "sack");

    // The chairman: the pending move ends in a resignation and message 243.
    clubs.user_actions.clear();
    // Drops the four board messages, so that the first post is the one row 115 sends.
    informer.value_posts.clear();
    clubs.pending_appointment = Club(OTHER_CLUB);
    EXPECT_EQ(Condition(115), 0);
    EXPECT_EQ(clubs.user_actions.at(0).first, "resign");
    ASSERT_EQ(informer.value_posts.size(), 1u);
    EXPECT_EQ(informer.value_posts[0].type, 243);
    EXPECT_EQ(informer.value_posts[0].values, std::vector<int32_t>{static_cast<int32_t>(Club(USER_CLUB).GetValue())});
    // The message carries the club he leaves as its value and the club he goes to as its link.
    EXPECT_EQ(informer.value_posts[0].linked, static_cast<int32_t>(Club(OTHER_CLUB).GetValue()));
    // No error so far, so the one found below must come from the stranger's call.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    KT_Conversation stranger = conversation;
    // An ID of another type than the user's. The row reports an error but still answers 0 like the
    // others.
    stranger.user = cID(KTCORE_TYPEID_Manager, 2);
    EXPECT_EQ(Condition(123, &stranger), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
}

TEST_F(EventRows, ForgettingAndJoiningAClub) {
    cKT_Club_User_List& list = clubs.clubs[OTHER_CLUB].users;
    // Fills each place with users 10, 11 and so on, so that a new entry has to push somebody out.
    for (int32_t i = 0; i < cKT_Club_User_List::USERS; ++i) list.users[i] = cID(KTCORE_TYPEID_User, static_cast<uint16_t>(10 + i));
    EXPECT_EQ(Condition(125), 0);
    // The newcomer goes first and the rest move down one place: user 10 to place 1, user 18 to
    // place 9.
    EXPECT_EQ(list.users[0], User());
    EXPECT_EQ(list.users[1], cID(KTCORE_TYPEID_User, 10));
    EXPECT_EQ(list.users[9], cID(KTCORE_TYPEID_User, 18));  // the last one dropped out
    EXPECT_EQ(clubs.user_actions.at(0), (std::pair<std::string, cID>{"forget", Club(OTHER_CLUB)}));

    list.pending = User();  // the club was waiting for him: the list stays, the wait ends
    EXPECT_EQ(Condition(125), 0);
    // Had he been entered again, user 10 would now stand at place 2.
    EXPECT_EQ(list.users[1], cID(KTCORE_TYPEID_User, 10));
    EXPECT_EQ(list.pending, cID());

    EXPECT_EQ(Condition(126), 0);
    EXPECT_EQ(clubs.user_actions.back(), (std::pair<std::string, cID>{"join", Club(OTHER_CLUB)}));
}

// The action writes the club's offer into the negotiation record, the talks may change it there,
// and the completion reads the terms back. The test plays the talks by changing a word in between.
TEST_F(EventRows, TheManagersContractTalks) {
    const KT_Event_Function_Row* row = KT_Get_Event_Function(124);
    clubs.manager_offer.salary = 4000;
    // 525600 minutes are 365 days. The end lies about 49 days short of two years, so the length
    // has to be rounded up to show 2.
    clubs.manager_offer.end = NOW + 2 * 525600 - 70000;  // rounds up to two years
    clubs.manager_offer.bonuses[0] = 11;
    clubs.manager_offer.bonuses[1] = 22;
    clubs.manager_offer.bonuses[2] = 33;
    row->action(&conversation);
    const std::vector<int32_t> words(record.words, record.words + KT_Negotiation_Record::WORDS);
    // The club comes first, followed by five groups of four words, each opening with its own
    // value: salary 4000, 2 years, then the bonuses 11, 22 and 33.
    EXPECT_EQ(words, (std::vector<int32_t>{OTHER_CLUB, 4000, 1000, 5000000, 0, 2, 1, 8, 1, 11, 0, 2000000, 0, 22, 0,
                                           500000, 0, 33, 0, 500000, 0}));

    // Any answer but agreement is passed on as it is, and no appointment is left pending.
    clubs.evaluation = 3;
    EXPECT_EQ(row->completion(&conversation), 3);
    EXPECT_EQ(clubs.pending_appointment, cID());
    ASSERT_EQ(clubs.evaluated.size(), 1u);
    // The end is counted anew from now with the whole years of the record, so the 70000 minutes
    // missing from the offer are gone.
    EXPECT_EQ(clubs.evaluated[0].end, NOW + 2 * 525600);
    EXPECT_EQ(clubs.evaluated[0].salary, 4000);

    clubs.evaluation = 1;
    clubs.clubs[OTHER_CLUB].users.pending = User();
    // Changes the record and not the offer, so the contract shows which of the two the completion
    // uses.
    record.words[1] = 4500;
    EXPECT_EQ(row->completion(&conversation), 1);
    EXPECT_EQ(clubs.pending_appointment, Club(OTHER_CLUB));
    EXPECT_EQ(clubs.clubs[OTHER_CLUB].users.pending, cID());
    EXPECT_EQ(clubs.contract.salary, 4500);
    EXPECT_EQ(clubs.contract.bonuses[2], 33);

    // A copy, so the fixture's own conversation keeps its record.
    KT_Conversation no_record = conversation;
    no_record.negotiation = nullptr;
    row->action(&no_record);
    EXPECT_EQ(row->completion(&no_record), 0);  // nothing agreed without terms
}

TEST_F(EventRows, TheNewGamesTalksAppointTheUserAndPostHisLeaguesNews) {
    clubs.clubs[OTHER_CLUB].manager_salary = 2500;
    clubs.clubs[OTHER_CLUB].country = CountryID(30);
    // Called directly and not through the table. The offer starts from the salary the club pays
    // its manager, with a term of one year.
    KT_Event_Init_Manager_Negotiations(&conversation);
    EXPECT_EQ(record.words[0], OTHER_CLUB);
    EXPECT_EQ(record.words[1], 2500);
    EXPECT_EQ(record.words[5], 1);

    // One league in country 30, which is named a home nation below, and two in country 29. The
    // news is expected for all three.
    comps.definitions[20] = world_test::Comp(CountryID(30));
    comps.definitions[21] = world_test::Comp(CountryID(29));
    comps.definitions[22] = world_test::Comp(CountryID(29));
    clubs.home_nations = {30};
    EXPECT_EQ(KT_Event_Exit_Initial_Manager_Negotiations(&conversation), 1);
    EXPECT_EQ(clubs.contract.end, NOW + 525600);
    // The appointment is the second action the fake recorded, so at least one other comes before
    // it.
    EXPECT_EQ(clubs.user_actions.at(1), (std::pair<std::string, cID>{"appoint", Club(OTHER_CLUB)}));
    // One 1197 comes first, then 117, 120 and 123 for each of the three leagues, ten messages in
    // all.
    EXPECT_EQ(informer.Types(), (std::vector<int32_t>{1197, 117, 120, 123, 117, 120, 123, 117, 120, 123}));
    EXPECT_EQ(informer.value_posts[3].values, std::vector<int32_t>{static_cast<int32_t>(League(21).GetValue())});

    informer.posts.clear();
    // The terms are still agreed, so the answer stays 1, but without a user in the core no news
    // goes out and only the debug text tells of it.
    clubs.adds_user = false;
    EXPECT_EQ(KT_Event_Exit_Initial_Manager_Negotiations(&conversation), 1);
    EXPECT_TRUE(informer.posts.empty());
    EXPECT_EQ(g_prints.back(), "KT_Event_Exit_Initial_Manager_Negotiations - failed to add the user to core");
    clubs.evaluation = 4;
    EXPECT_EQ(KT_Event_Exit_Initial_Manager_Negotiations(&conversation), 4);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

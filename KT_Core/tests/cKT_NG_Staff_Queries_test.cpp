/** @file cKT_NG_Staff_Queries_test.cpp What a squad answers about its players; the staff record's counts and searches. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KT_ClubFiles.h"
#include "KT_SelectionWorld.h"
#include "cFS_Form.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_Injury.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace selection_test;

namespace {

// The game's own club answers, with contract ends the test sets.
class cContractEnds : public cKT_Game_Club_Queries {
public:
    // Looks up the pair of club and player by their full ID values. Without an entry it answers
    // false and leaves end untouched.
    bool Find_Contract_End(cID club, cID player, KT_GameTime* end) override {
        auto it = ends.find(std::to_string(club.GetValue()) + ":" + std::to_string(player.GetValue()));
        if (it == ends.end()) return false;
        *end = it->second;
        return true;
    }
    // Takes a player index and turns it into an ID, so that the key matches the one
    // Find_Contract_End builds. Setting the same pair again replaces the date.
    void Set(cID club, uint16_t player, KT_GameTime end) {
        ends[std::to_string(club.GetValue()) + ":" + std::to_string(Player_ID(player).GetValue())] = end;
    }
    std::map<std::string, KT_GameTime> ends;
};

// The loan and mover lists' counts by club index.
class cLoansAndMoves : public cFakeClubServices {
public:
    // Gives a different number for each kind of question: 2 for loans in, 1 for loans out to the
    // top league, 3 for all loans out. The result thus shows which question was put, and the log
    // also shows whether one was put at all.
    int32_t Count_Active_Loans(cID club, bool borrowing, bool top_league_only) override {
        asked.push_back(std::to_string(club.GetItemIndex()) + (borrowing ? " in" : " out") + (top_league_only ? " top" : ""));
        return borrowing ? 2 : top_league_only ? 1 : 3;
    }
    int32_t Count_Moves_To_Club(cID /*club*/) override { return 4; }
    std::vector<std::string> asked;
};

// Fixture with a squad of seven players, each in a different state, plus one entry that names
// nobody. The queries share this squad, so a player who should be left out of one list is usually
// present in another.
class SquadQueries : public Selection {
public:
    void SetUp() override {
        Selection::SetUp();
        KT_Set_Club_Queries(&contracts);
        KT_Set_Club_Services(&loans);
        // Contract ends, bans and ages are all measured from this date, so it is set before the
        // squad is given its states.
        core().clock.now = Date(1, 9, 2011);
        // 1 fit goalkeeper; 2 injured and treated, in treatment; 3 absent (kind 35); 4 banned in the league;
        // 5 on loan at club 7; 6 listed, contract ending in 365 days; 7 contract ending in 366 days.
        Squad({{5, 60}, {1, 65}, {2, 55}, {9, 70}, {6, 50}, {14, 45}, {15, 75}});
        // Index 3 puts the dead entry between players 3 and 4. A query that stopped there would
        // lose players 4 to 7, and one that did not check would use a player who does not exist.
        club->staff.squad.insert(club->staff.squad.begin() + 3, Player_ID(99));  // resolves to nobody
        P(2).Get_Injury().remaining = 600.0f;
        P(2).Get_Injury().flags |= cKT_Injury::FLAG_TREATED;
        P(2).Set_Status_Bit(cKT_Player::STATUS_UNDER_TREATMENT, true);
        P(3).Get_Injury().remaining = 600.0f;
        P(3).Get_Injury().kind = 35;
        // The ban started before today and is a local one, so it keeps him out of league matches
        // but not out of the list for matches anywhere.
        P(4).Get_Ban().local_start = Date(20, 8, 2011);
        P(5).Set_Loan_Club(7);
        P(6).Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
        const KT_GameTime now = core().clock.now;
        // Times are in minutes, 1440 to a day. The extra 23 hours do not make another whole day,
        // so this contract still counts as 365 days and is inside the year. The next one, at 366
        // days, is just outside.
        contracts.Set(club->id, 6, now + 365 * 1440 + 23 * 60);
        contracts.Set(club->id, 7, now + 366 * 1440);
        contracts.Set(club->id, 5, now + 10 * 1440);  // plays elsewhere: not counted
    }
    void TearDown() override {
        KT_Set_Club_Queries(nullptr);
        Selection::TearDown();
    }
    static std::vector<uint16_t> Indexes(const cBPC_Filter<cID>& list) {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i).GetItemIndex());
        return out;
    }
    cContractEnds contracts;
    cLoansAndMoves loans;
};

TEST_F(SquadQueries, ListsAndCountsOverOneSquad) {
    const cKT_NG_Staff& staff = club->staff;
    // Each row wraps one query in a lambda without captures, so that queries with different
    // arguments fit one function pointer. Player 5 is fit but on loan, so he is in the first list
    // and missing from the available ones. Player 2 is the only one treated, and 3 the only one
    // not in treatment.
    const struct {
        const char* what;
        int32_t (*query)(const cKT_NG_Staff&, cBPC_Filter<cID>*);
        std::vector<uint16_t> listed;
    } cases[] = {
        {"fit", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Fit_Players(l); }, {1, 4, 5, 6, 7}},
        {"injured", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Injured_Players(l, false, 0); }, {2, 3}},
        {"injured, not in treatment", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Injured_Players(l, true, 0); }, {3}},
        {"injured and treated", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Injured_Players(l, false, 2); }, {2}},
        {"in treatment", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Injured_By_Treatment(l, true); }, {2}},
        {"out of treatment", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Injured_By_Treatment(l, false); }, {3}},
        {"available in the league", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Available_Players(l, League_ID(1)); }, {1, 6, 7}},
        {"available anywhere", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Available_Players(l, cID()); }, {1, 4, 6, 7}},
        {"expiring within a year", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Expiring_Contracts(l); }, {6}},
        {"by rating", [](const cKT_NG_Staff& s, cBPC_Filter<cID>* l) { return s.Get_Players_By_Rating(l) - 1; }, {99, 7, 4, 2, 1, 3, 5, 6}},
    };
    for (const auto& c : cases) {
        cID items[20];
        cBPC_Filter<cID> list;
        list.Allocate(items, 20);
        list.Add(Player_ID(50));  // cleared or replaced by every query
        const int32_t count = c.query(staff, &list);
        EXPECT_EQ(Indexes(list), c.listed) << c.what;
        // The rating row is the exception. That query returns 8, with the dead entry counted and
        // sorted to the front, and its lambda takes off 1: 8 - 1 = 7.
        EXPECT_EQ(count, static_cast<int32_t>(c.listed.size()) - (c.listed.front() == 99 ? 1 : 0)) << c.what;
        // Without a list the other queries still return their count. The rating query has nothing
        // to sort and returns 0, which its lambda turns into -1.
        EXPECT_EQ(c.query(staff, nullptr), c.listed.front() == 99 ? -1 : count) << c.what << " without a list";
    }
    EXPECT_EQ(staff.Count_Injured_Players(), 2);
    EXPECT_EQ(staff.Count_Absent_Players(), 1);
    EXPECT_EQ(staff.Count_Players_In_Position(6), 1);
    EXPECT_EQ(staff.Count_Listed_Players(), 1);
    // Seven real players less the one listed gives 6; the dead entry has no status and is not
    // counted.
    EXPECT_EQ(staff.Count_Players_With_Status(cKT_Player::TS_NOT_LISTED), 6);

    // The players' rules read the counts through the game's club answers: only when they ask for them.
    cKT_Club_Player_Facts facts;
    ASSERT_TRUE(contracts.Get_Player_Facts(club->id, &facts));
    // Still zero although three players are available: plain facts do not pay for a walk through
    // the squad. Fill_Squad_Counts does that walk, and its 3 matches players 1, 6 and 7 from the
    // league row above.
    EXPECT_EQ(facts.available_players, 0);
    contracts.Fill_Squad_Counts(club->id, &facts);
    EXPECT_EQ(facts.available_players, 3);
    EXPECT_EQ(facts.injured_players, 2);

    // The group query appends to what the list holds.
    cID held[4] = {Player_ID(50)};
    cBPC_Filter<cID> defenders;
    defenders.Allocate(held, 4);
    defenders.Add(Player_ID(50));
    // Returns the number added, 2, and not the 3 the list now holds.
    EXPECT_EQ(staff.Get_Players_In_Group(&defenders, KT_POSITION_GROUP_DEFENCE), 2);
    EXPECT_EQ(Indexes(defenders), (std::vector<uint16_t>{50, 2, 3}));
    // A list of three for five midfielders stops at three.
    Squad({{9, 40}, {11, 40}, {13, 40}}, 20);
    cID three[3];
    cBPC_Filter<cID> small;
    small.Allocate(three, 3);
    // The caller's array has room for three, so the query must stop there and report what it
    // stored, not the five that fit the group.
    EXPECT_EQ(staff.Get_Players_In_Group(&small, KT_POSITION_GROUP_MIDFIELD), 3);
    // An unallocated list is made for a whole squad.
    cBPC_Filter<cID> empty;
    EXPECT_EQ(staff.Get_Players_In_Group(&empty, KT_POSITION_GROUP_MIDFIELD), 5);
    // The list gets room for a hundred and not just for the five found.
    EXPECT_EQ(empty.GetCapacity(), 100);
}

TEST_F(SquadQueries, BestPlayersNeedAValueAboveZeroAndTheFirstOfEqualsStays) {
    const cKT_NG_Staff& staff = club->staff;
    // With no goals, cards or performance yet, nobody qualifies. Without the rule of a value above
    // zero, the first player of the squad would win each of these.
    EXPECT_EQ(staff.Get_Top_Scorer(), cID());
    EXPECT_EQ(staff.Get_Most_Booked_Player(), cID());
    EXPECT_EQ(staff.Get_Best_Performer(), cID());
    P(3).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 2);
    // One cup goal and one European goal add up to 2, level with player 3's two league goals.
    // Goals count across competitions, and in a tie the earlier squad place wins.
    P(6).Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::GOALS, 1);
    P(6).Get_Stats().Add(KT_STATS_EUROPE_32, cKT_PlayerStats::GOALS, 1);
    EXPECT_EQ(staff.Get_Top_Scorer(), Player_ID(3));
    P(2).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::YELLOW_CARDS, 4);
    P(5).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::RED_CARDS, 1);
    P(5).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::YELLOW_CARDS, 2);
    EXPECT_EQ(staff.Get_Most_Booked_Player(), Player_ID(5));  // 3 x 1 + 2 beats 4
    P(4).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 2);
    P(4).Get_Stats().entries[KT_STATS_LEAGUE].performance = 11.0f;  // 5.5 a match
    // Player 7's 6.0 beats the 5.5 of player 4. Comparing totals instead would put 4 ahead with
    // 11, and dividing by zero appearances must not happen.
    P(7).Get_Stats().entries[KT_STATS_LEAGUE].performance = 6.0f;  // no appearances: the total
    EXPECT_EQ(staff.Get_Best_Performer(), Player_ID(7));
    P(1).Set_Value_Cache(500000);
    P(7).Set_Value_Cache(500000);
    // Equal values again: player 1 stays ahead of 7, who comes later in the squad.
    EXPECT_EQ(staff.Get_Most_Valuable_Player(), Player_ID(1));
}

TEST_F(SquadQueries, AveragesAndAnEmptySquad) {
    const struct {
        uint16_t player;
        uint32_t year;
        float experience;
    } people[] = {{1, 1990, 0.2f}, {2, 1985, 0.4f}, {3, 1980, 0.6f}};
    for (const auto& p : people) {
        P(p.player).Set_DOB(Date(1, 1, p.year));
        P(p.player).Set_Experience(p.experience);
    }
    // The dead entry was inserted at index 3, so the first four places are players 1 to 3 and that
    // one.
    club->staff.squad.resize(4);  // players 1-3 and one that resolves to nobody
    // The two averages treat the dead entry differently. Age divides by the three real players:
    // (21 + 26 + 31) / 3 = 26. Overall divides by all four places: (0.2 + 0.4 + 0.6) / 4 = 0.3.
    EXPECT_EQ(club->staff.Get_Average_Age(), (21 + 26 + 31) / 3);
    EXPECT_FLOAT_EQ(club->staff.Get_Average_Overall(), 1.2f / 4);

    // An empty squad must give zeros and an empty ID, with no division by its size.
    club->staff.squad.clear();
    cBPC_Filter<cID> list;
    EXPECT_EQ(club->staff.Get_Average_Age(), 0);
    EXPECT_EQ(club->staff.Get_Average_Overall(), 0.0f);
    EXPECT_EQ(club->staff.Get_Fit_Players(&list), 0);
    EXPECT_EQ(club->staff.Get_Players_By_Rating(&list), 0);
    EXPECT_EQ(club->staff.Get_Most_Valuable_Player(), cID());
}

TEST_F(SquadQueries, LoansMovesAndTheCountOfAKind) {
    cKT_NG_Staff& staff = club->staff;
    EXPECT_EQ(staff.Count_Loaned_Out(false), 3);
    EXPECT_EQ(staff.Count_Loaned_Out(true), 1);
    EXPECT_EQ(staff.Get_True_Squad_Extra(), 2);  // players on loan here
    // Only the flag changes between the two calls. The answer becomes 4 and not 2 + 4 = 6, so for
    // a user's club the moves replace the loans.
    club->flags |= cKT_Club::FLAG_USER_CLUB;
    EXPECT_EQ(staff.Get_True_Squad_Extra(), 4);  // a user's club counts the moves to it
    // Just one question about loans in, although the extra was asked for twice: the second call
    // did not consult the loan list at all.
    EXPECT_EQ(loans.asked, (std::vector<std::string>{"1 out", "1 out top", "1 in"}));
    for (uint16_t type : {KTCORE_TYPEID_Manager, KTCORE_TYPEID_User, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Physio,
                          KTCORE_TYPEID_ComManager, KTCORE_TYPEID_Scout})
        EXPECT_EQ(staff.Count_Of_Kind(type, true), 1) << type;  // whether the post is filled or not
    // All eight squad entries count, the dead one included. With true the result is two higher,
    // not four, even though the club is now a user's and Get_True_Squad_Extra would answer 4.
    EXPECT_EQ(staff.Count_Of_Kind(KTCORE_TYPEID_Player, false), 8);
    EXPECT_EQ(staff.Count_Of_Kind(KTCORE_TYPEID_Player, true), 10);
}

TEST_F(SquadQueries, TheSearchVisitsEverySquadPlayerInOrderThenTheStaff) {
    // The manager has to exist in the pool and be named in the staff, so that the search has
    // somebody beyond the squad whom the form should turn away.
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().managers.Create_Item(4), 4);
    core().managers.Item_At(4)->Set_ID(Manager_ID(4));
    club->staff.manager = Manager_ID(4);
    cFS_Form form;
    cFS_List result;
    form.SetResult(&result);
    // The form asks for players only, so the manager must not appear in the result.
    form.SetWhat(KTCORE_TYPEID_Player);
    // The return value is 1 for a search with results, not the number found, which is seven.
    EXPECT_EQ(club->staff.Search_People(&form), 1);
    std::vector<cID> found;
    for (int32_t i = 0; i < result.GetCount(); ++i) found.push_back(result.GetAt(i));
    // The players come in squad order, and the dead entry between 3 and 4 leaves no gap.
    EXPECT_EQ(found, (std::vector<cID>{Player_ID(1), Player_ID(2), Player_ID(3), Player_ID(4), Player_ID(5),
                                       Player_ID(6), Player_ID(7)}));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

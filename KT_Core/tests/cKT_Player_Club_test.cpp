/** @file cKT_Player_Club_test.cpp A player leaving his club, going free, and moving between leagues. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KT_PeopleWorld.h"
#include "cKT_Club.h"
#include "cKT_Person_Services.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Checks what a player does to the parties around him when he leaves or changes his club. The
// fixture installs a recording club seam and a recording inbox that append to one shared list of
// strings, so a test can compare the order of calls across both. A test places the shared player
// at a club or on loan, makes a move, then reads back the list, his contract, his transfer status
// or his statistics. The list keeps growing until it is cleared, so several moves in one test need
// a clear between them.
constexpr uint16_t CLUB = 7;
constexpr uint16_t LOAN_CLUB = 8;
constexpr uint16_t PLAYER = 120;

using cLeaveClubs = cRecordingClubs;

class cInbox : public cKT_Person_Services {
public:
    explicit cInbox(std::vector<std::string>& calls) : calls(calls) {}
    // No club is passed in, so an empty cID fills the club half of the key: player 120 is recorded
    // as "messages 0:120".
    void Remove_Messages_Of(cID person) override { calls.push_back("messages " + cRecordingClubs::Key(cID(), person)); }
    std::vector<std::string>& calls;
};

class PlayerClub : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        KT_Set_Club_Queries(&leave);
        KT_Set_Person_Services(&inbox);
        // Clubs 7 and 8 get leagues 107 and 108, so a move between them changes league unless a
        // test overwrites the number.
        for (uint16_t index : {CLUB, LOAN_CLUB}) {
            clubs_seen[index].id = Club_ID(index);
            Enter(&clubs_seen[index], Club_ID(index));
            leave.clubs[index].player_facts.league = 100u + index;  // each club in its own league
        }
        player.Set_ID(Player_ID(PLAYER));
    }
    void TearDown() override {
        // The inbox is a member of this fixture and dies with it, so the global pointer to it must
        // be gone first.
        KT_Set_Person_Services(nullptr);
        PeopleWorld::TearDown();
    }
    // Both halves are needed: the mark on the club, and a current user who manages that club.
    void Make_User_Club(uint16_t index) {
        leave.clubs[index].player_facts.user_club = true;
        leave.has_user = true;
        leave.user.club = Club_ID(index);
    }
    void Give_League_Stats() {
        player.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 12);
        player.Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::GOALS, 3);
    }

    cLeaveClubs leave;
    // Keeps a reference to leave.calls, so it must stay declared below leave: members are built
    // from top to bottom and destroyed in reverse.
    cInbox inbox{leave.calls};
    // Indexed by club number, which takes LOAN_CLUB + 1 = 9 places for index 8 to exist.
    cKT_Club clubs_seen[LOAN_CLUB + 1];
    cKT_Player player;
};

TEST_F(PlayerClub, LeavingTellsEachPartyInOrder) {
    struct Case {
        const char* name;
        uint16_t contract_club;
        uint16_t loan_club;
        bool user_club;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"at an AI club", CLUB, 0, false, {"selection 7:120", "roles 7:120", "remove 7:120", "offers 0:120", "messages 0:120"}},
        {"at the user's club",
         CLUB,
         0,
         true,
         {"selection 7:120", "roles 7:120", "user 7:120", "messages 0:120", "remove 7:120", "offers 0:120",
          "messages 0:120"}},
        {"on loan: the loan club is left", CLUB, LOAN_CLUB, false,
         {"selection 8:120", "roles 8:120", "remove 8:120", "offers 0:120", "messages 0:120"}},
        {"without a club only the offers go", 0, 0, false, {"offers 0:120"}},
        {"a club that does not resolve", 33, 0, false, {"offers 0:120", "messages 0:120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player and the seam are shared by the cases, so the user marks left by the second
        // case are removed here.
        leave.clubs[CLUB].player_facts.user_club = false;
        leave.has_user = false;
        if (c.user_club) Make_User_Club(CLUB);
        player.Set_Contract_Club_ID(Club_ID(c.contract_club));
        player.Set_Loan_Club(c.loan_club);
        // Drops whatever the set-up recorded, leaving the calls of Leave_Club alone.
        leave.calls.clear();
        player.Leave_Club();
        EXPECT_EQ(leave.calls, c.calls);
        EXPECT_EQ(player.Get_Contract_Club_ID(nullptr).GetItemIndex(), 0);
    }
}

TEST_F(PlayerClub, AUserClubWithoutACurrentUserKeepsTheUserLists) {
    leave.clubs[CLUB].player_facts.user_club = true;  // no current user
    player.Set_Contract_Club_ID(Club_ID(CLUB));
    player.Leave_Club();
    // With position 0, rfind matches at the start of the string alone, so this asks whether the
    // call begins with "user".
    for (const std::string& call : leave.calls) EXPECT_EQ(call.rfind("user", 0), std::string::npos) << call;
}

TEST_F(PlayerClub, AnEmptyClubPutsHimOnTheFreeListBeforeHeLeaves) {
    player.Set_Contract_Club_ID(Club_ID(CLUB));
    player.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
    player.Set_Club(Club_ID(0));
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(0));
    EXPECT_TRUE(player.Is_On_Free_List());
    EXPECT_NE(std::find(leave.calls.begin(), leave.calls.end(), "remove 7:120"), leave.calls.end());

    // A move to a real club leaves the status alone.
    player.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_16);
    player.Set_Club(Club_ID(LOAN_CLUB));
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_16);
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(LOAN_CLUB));
}

TEST_F(PlayerClub, AMoveResetsTheStatisticsTheNewClubDoesNotCount) {
    struct Case {
        const char* name;
        cID to;
        uint32_t to_league;
        uint32_t league_appearances;
        uint32_t cup_goals;
    };
    const Case cases[] = {
        {"same league", Club_ID(LOAN_CLUB), 100u + CLUB, 12, 3},
        {"another league", Club_ID(LOAN_CLUB), 999, 0, 3},
        {"a club the clubs do not know", Club_ID(40), 0, 0, 0},
        {"no club: only the field", Club_ID(0), 0, 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave.clubs[LOAN_CLUB].player_facts.league = c.to_league;
        // Without this the counts would pile up: the second case would start from 12 + 12 = 24
        // appearances.
        player.Get_Stats().Clear_All();
        Give_League_Stats();
        // Puts him back without touching the counts: the last case brings him here from club 40
        // and still ends with 12 and 3.
        player.Set_Contract_Club_ID(Club_ID(CLUB));
        player.Set_Club_ID(c.to);
        EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), c.to);
        EXPECT_EQ(player.Get_Stats().Get_Appearances(KT_STATS_LEAGUE, cID()), c.league_appearances);
        EXPECT_EQ(player.Get_Stats().Get_Goals(KT_STATS_CUP, cID()), c.cup_goals);
    }
}

TEST_F(PlayerClub, RejoiningTheLoanClubAfterALoadKeepsHisStatistics) {
    // Contract at CLUB, on loan at LOAN_CLUB of another league: the squad join after a load is no move.
    player.Set_Contract_Club_ID(Club_ID(CLUB));
    player.Set_Loan_Club(LOAN_CLUB);
    Give_League_Stats();
    // A second recorder with the same clubs starts with an empty list, so it holds what
    // Join_Data_Club does and nothing earlier.
    cRecordingClubs join;
    join.clubs = leave.clubs;
    KT_Set_Club_Queries(&join);
    player.Join_Data_Club(nullptr);
    EXPECT_EQ(join.calls, std::vector<std::string>{"add 8:120"});
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(CLUB));
    EXPECT_EQ(player.Get_Loan_Club(), LOAN_CLUB);
    EXPECT_EQ(player.Get_Stats().Get_Appearances(KT_STATS_LEAGUE, cID()), 12u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cKT_Club_Strength_test.cpp A club's rating, squad quality, group strength, best players, orderings and special roles. */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DebugCapture.h"
#include "KT_SelectionWorld.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace selection_test;

namespace {

class Strength : public Selection {};

TEST_F(Strength, TheRatingAveragesTheBestElevenOrTheCachedValue) {
    const struct {
        const char* what;
        int32_t players;
        uint8_t cached;
        int32_t rating;
    } cases[] = {
        {"fourteen players: the best eleven, 43-53", 14, 0, 48},
        {"nine players: all of them, 40-48", 9, 0, 44},
        {"no players", 0, 0, 0},
        {"a cached rating", 14, 77, 77},
    };
    for (const auto& c : cases) {
        core().players.Clear();
        club->staff.squad.clear();
        for (int32_t i = 0; i < c.players; ++i) Add_Player(*club, static_cast<uint16_t>(i + 1), 40 + i);
        club->staff.squad.push_back(Player_ID(90));  // resolves to nobody
        club->rating = c.cached;
        EXPECT_EQ(club->Get_Rating(), c.rating) << c.what;
    }
    club->rating = 0;
    KT_Set_Club_Services(nullptr);  // the club's own rating
    club->Store_Rating();
    EXPECT_EQ(club->rating, 48);
    EXPECT_EQ(club->flags2 & 0xFFu, 48u);
}

TEST_F(Strength, OnlyTheUsersClubMeasuresItsBestSixteen) {
    std::vector<Member> squad = SQUAD;
    squad.push_back({9, 99});
    Squad(squad);
    EXPECT_FLOAT_EQ(club->Get_Squad_Quality(), 1.0f);
    ASSERT_EQ(core().users.Create_Item(1), 1);
    core().users.current_user = core().users.Item_At(1);
    EXPECT_FLOAT_EQ(club->Get_Squad_Quality(), 1.0f);  // not his club
    club->flags |= cKT_Club::FLAG_USER_CLUB;
    // 99, 70, twelve of 60 and both 55s: the 50, 45 and 40 are left out.
    EXPECT_FLOAT_EQ(club->Get_Squad_Quality(), 99.0f + 70.0f + 12 * 60.0f + 2 * 55.0f);
    core().users.current_user = nullptr;
}

TEST_F(Strength, GroupStrengthBestPlayersAndCardsReadTheSquad) {
    Squad({{1, 70}, {2, 80}, {9, 90}, {3, 60}, {6, 50}});
    core().players.real_players = 1095;  // one unit of progress is the reference
    P(1).Set_Scouting_Progress(0.5f);
    P(2).Set_Scouting_Progress(1.0f);
    P(4).Set_Scouting_Progress(0.0f);
    P(3).Set_Scouting_Progress(0.3f);
    EXPECT_FLOAT_EQ(club->Get_Group_Strength(KT_POSITION_GROUP_DEFENCE), 50.0f);
    EXPECT_FLOAT_EQ(club->Get_Group_Strength(KT_POSITION_GROUP_GOALKEEPER), 0.0f);
    EXPECT_FLOAT_EQ(club->Get_Group_Strength(5), 36.0f);
    core().players.real_players = 0;
    EXPECT_FLOAT_EQ(club->Get_Group_Strength(5), 0.0f);

    cID best[4];
    EXPECT_TRUE(club->Get_Best_Players(best, 4, Player_ID(4), KT_POSITION_GROUP_DEFENCE));
    EXPECT_EQ((std::vector<cID>(best, best + 4)), (std::vector<cID>{Player_ID(2), Player_ID(1), Player_ID(4), cID()}));
    EXPECT_FALSE(club->Get_Best_Players(best, 2, Player_ID(4), KT_POSITION_GROUP_DEFENCE));
    EXPECT_FALSE(club->Get_Best_Players(best, 4, cID(), KT_POSITION_GROUP_DEFENCE));  // a null wanted ID is never found
    EXPECT_TRUE(club->Get_Best_Players(best, 1, Player_ID(3), 5));
    EXPECT_TRUE(club->Is_Among_Top_Players(Player_ID(2), 2));
    EXPECT_FALSE(club->Is_Among_Top_Players(Player_ID(1), 2));
    EXPECT_FALSE(club->Is_Among_Top_Players(Player_ID(77), 50));

    P(1).Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::YELLOW_CARDS, 2);
    P(3).Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::YELLOW_CARDS, 1);
    P(3).Get_Stats().Add(KT_STATS_EUROPE_31, cKT_PlayerStats::RED_CARDS, 1);
    int32_t yellow = -1, red = -1;
    club->Get_Discipline_Counts(&yellow, &red);
    EXPECT_EQ(yellow, 3);
    EXPECT_EQ(red, 1);
    club->Get_Discipline_Counts(nullptr, &red);
    EXPECT_EQ(red, 1);
}

TEST_F(Strength, ClubOrderingsByRatingCopyRatingAndName) {
    cKT_Club& b = Add_Club(2, 70);
    cKT_Club& c = Add_Club(3, 65);
    club->rating = 60;
    EXPECT_TRUE(cKT_Club::Compare_By_Status_Rating(2, 3));  // both copies 0: by rating
    EXPECT_FALSE(cKT_Club::Compare_By_Status_Rating(3, 2));
    b.flags2 |= 75u;
    c.flags2 |= 80u;
    EXPECT_TRUE(cKT_Club::Compare_By_Status_Rating(3, 2));
    EXPECT_TRUE(cKT_Club::Compare_By_Rating(2, 1));
    b.name_ref = 9;
    c.name_ref = 4;
    EXPECT_TRUE(cKT_Club::Compare_By_Name(3, 2));
    DebugCapture debug;
    EXPECT_TRUE(cKT_Club::Compare_By_Rating(2, 40));  // an empty line sorts last
    EXPECT_TRUE(debug.Has("COLLECTION ERROR: [Clubs] Indexing NULL item with [] operator at index [40]"));
    EXPECT_FALSE(cKT_Club::Compare_By_Rating(-1, 2));
    EXPECT_TRUE(debug.Has("COLLECTION ERROR: [Clubs] Indexing with Bad ID [-1]")) << ::testing::PrintToString(debug.Get());
}

TEST_F(Strength, TheTacticInUseIsTheManagersElseTheClubsOwnWhichAResetSetsToTheFirst) {
    club->Reset();
    EXPECT_EQ(club->tactic, cID(KTCORE_TYPEID_Tactic, 1));
    EXPECT_EQ(club->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 1));
    club->id = Club_ID(1);
    services.managers[6] = {club->id, cID(KTCORE_TYPEID_Tactic, TACTIC), "Boss"};
    club->staff.manager = Manager_ID(6);
    EXPECT_EQ(club->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, TACTIC));
    EXPECT_EQ(club->Get_Tactic(), tactic);
    club->staff.manager = Manager_ID(8);  // names nobody: the club's own
    EXPECT_EQ(club->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 1));
    EXPECT_EQ(club->Get_Tactic(), nullptr);  // the collection has no tactic 1

    // The manager's tactic becomes the club's: marked changed and the squad depth rebuilt once.
    club->staff.manager = Manager_ID(6);
    services.calls.clear();
    club->Sync_Manager_Tactic();
    club->Sync_Manager_Tactic();
    EXPECT_EQ(club->tactic, cID(KTCORE_TYPEID_Tactic, TACTIC));
    EXPECT_NE(club->flags & cKT_Club::FLAG_CHANGED, 0u);
    EXPECT_EQ(services.calls, std::vector<std::string>{"lineup 1"});
}

class Roles : public Selection {
public:
    void SetUp() override {
        Selection::SetUp();
        Squad(SQUAD);
        // Starters 12 (goalkeeper), 2-11; substitutes 1, 13-18.
        for (uint16_t index = 1; index <= 18; ++index)
            for (int32_t field : {10, 14, 17}) P(index).Set_Skill_Field(field, 50);
    }
};

TEST_F(Roles, TakersComeFromOutfieldStartersAndTheFirstOfEqualsWins) {
    P(12).Set_Skill_Field(14, 99);  // the goalkeeper in slot 0 never takes a role
    P(13).Set_Skill_Field(14, 99);  // nor does a substitute
    P(4).Set_Skill_Field(14, 80);   // slot 3
    P(8).Set_Skill_Field(14, 80);   // slot 7: equal, later
    P(9).Set_Skill_Field(17, 90);   // slot 8: free kicks 90 + 50, penalties 90 + 50
    P(10).Set_Skill_Field(10, 95);  // slot 9: penalties 50 + 95
    club->Choose_All_Special_Role_Players();
    const cID expected[cKT_Club::SPECIAL_ROLES] = {Player_ID(2), Player_ID(4), Player_ID(4), Player_ID(9),
                                                   Player_ID(9), Player_ID(9), Player_ID(4), Player_ID(10)};
    for (int32_t kind = 0; kind < cKT_Club::SPECIAL_ROLES; ++kind) EXPECT_EQ(club->Get_Special_Role_Player(kind), expected[kind]) << kind;

    // Player 4 stops playing: the selection is picked again without him, 13 comes in at his place and takes
    // his roles; the others keep theirs.
    P(4).Set_Active(0);
    club->Replace_Special_Role_Player(Player_ID(4));
    EXPECT_EQ(club->selection.starters[3].player, Player_ID(13));
    for (int32_t kind : {1, 2, 6}) EXPECT_EQ(club->Get_Special_Role_Player(kind), Player_ID(13)) << kind;
    EXPECT_EQ(club->Get_Special_Role_Player(0), Player_ID(2));
    EXPECT_EQ(club->Get_Special_Role_Player(3), Player_ID(9));
    EXPECT_EQ(club->Get_Special_Role_Player(7), Player_ID(10));
}

TEST_F(Roles, ClearingGoesByRoleFamilyAndAnEmptyChoiceKeepsTheHolders) {
    club->Choose_All_Special_Role_Players();
    club->Clear_Special_Role(2);
    EXPECT_EQ(club->Get_Special_Role_Player(1), cID());
    EXPECT_NE(club->Get_Special_Role_Player(3), cID());
    club->Clear_Special_Role(4);
    for (int32_t kind : {3, 4, 5}) EXPECT_EQ(club->Get_Special_Role_Player(kind), cID());
    EXPECT_NE(club->Get_Special_Role_Player(0), cID());
    club->Set_Special_Role_Player(7, cID());  // a null player changes nothing
    EXPECT_NE(club->Get_Special_Role_Player(7), cID());
    club->Clear_All_Special_Roles();
    for (int32_t kind = 0; kind < cKT_Club::SPECIAL_ROLES; ++kind) EXPECT_EQ(club->Get_Special_Role_Player(kind), cID());
}

TEST_F(Roles, ACopiedTacticWhoseStartersLackARoleHolderChoosesAgain) {
    club->Choose_All_Special_Role_Players();
    const cID captain = club->Get_Special_Role_Player(0);
    cKT_Tactic user_tactic;
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) {
        user_tactic.slots[k].position = SHAPE[k];
        user_tactic.slots[k].player = club->selection.starters[k].player;
    }
    for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) user_tactic.substitutes[s] = club->selection.bench[s].player;
    EXPECT_FALSE(club->selection.Check_Special_Roles());
    // The captain (player 2, who holds every role at equal skills) drops to the bench in the user's tactic.
    ASSERT_EQ(captain, Player_ID(2));
    user_tactic.slots[1].player = Player_ID(13);
    user_tactic.substitutes[0] = captain;
    club->selection.Copy_From_Tactic(&user_tactic);
    EXPECT_EQ(club->selection.starters[1].player, Player_ID(13));
    EXPECT_EQ(club->selection.bench[0].player, captain);
    EXPECT_EQ(club->selection.bench[0].position, 0);
    for (int32_t kind = 0; kind < cKT_Club::SPECIAL_ROLES; ++kind) EXPECT_EQ(club->Get_Special_Role_Player(kind), Player_ID(13)) << kind;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cKT_Players_Season_test.cpp The player collection's season end and retirements. */
#include <gtest/gtest.h>

#include <set>

#include "KT_PeopleWorld.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

constexpr uint16_t PLAYING = 7;  // its league is still in progress
constexpr uint16_t FINISHED = 8;

class cSeasonClubs : public world_test::cFakeClubs {
public:
    bool Is_League_In_Progress(cID club) override { return playing.count(club.GetItemIndex()) != 0; }
    std::set<uint16_t> playing;
};

class PlayersSeason : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        KT_Set_Club_Queries(&season);
        season.clubs[PLAYING];
        season.clubs[FINISHED];
        season.playing.insert(PLAYING);
        ASSERT_EQ(players.Create(), BPC_ERR_OK);
    }
    // A 25-year-old with a few counted matches at the club (0: none).
    cKT_Player* Add(int32_t line, uint16_t club) {
        EXPECT_EQ(players.Create_Item(line), line);
        cKT_Player* p = players.Item_At(line);
        p->Set_DOB(Date(3, 3, 1986));
        p->Set_Skill_Field(cKT_Player_Attributes::BASE_ABILITY, 60);
        p->Set_ID(Player_ID(static_cast<uint16_t>(line)));
        p->Set_Contract_Club_ID(Club_ID(club));
        for (bool selected : {true, false, true}) p->Record_Selection(selected);
        return p;
    }

    cSeasonClubs season;
    cKT_Players players;
};

TEST_F(PlayersSeason, TheSeasonEndsForEveryPlayerWhoseLeagueHasFinished) {
    Add(10, PLAYING);
    Add(11, FINISHED);
    Add(12, 0);
    cKT_Player* loaned = Add(13, FINISHED);
    loaned->Set_Loan_Club(PLAYING);  // his league is the loan club's
    players.Season_End();
    EXPECT_EQ(players.Item_At(10)->Get_Matches_Counted(), 3u);
    EXPECT_EQ(players.Item_At(11)->Get_Matches_Counted(), 0u);
    EXPECT_EQ(players.Item_At(11)->Get_Selection_History(), 0u);
    EXPECT_EQ(players.Item_At(12)->Get_Matches_Counted(), 0u);
    EXPECT_EQ(players.Item_At(13)->Get_Matches_Counted(), 3u);
}

TEST_F(PlayersSeason, OnlyWarnedPlayersRetireAndComeBackYoung) {
    cKT_Player* warned = Add(20, 0);
    warned->Set_Status_Bit(cKT_Player::STATUS_RETIREMENT_WARNED, true);
    cKT_Player* other = Add(21, 0);
    const KT_GameTime other_birth = other->Get_DOB();
    players.Process_Retirements();
    EXPECT_FALSE(warned->Is_Retirement_Warned());
    EXPECT_GE(warned->Get_Age(), 16u);
    EXPECT_LE(warned->Get_Age(), 19u);
    EXPECT_EQ(other->Get_DOB(), other_birth);
    EXPECT_EQ(players.GetCount(), 2);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

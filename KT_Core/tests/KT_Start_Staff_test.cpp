/** @file KT_Start_Staff_test.cpp The staff a new user finds in his club's posts are under contract: a wage, his club and a pay-off. */
#include <gtest/gtest.h>

#include "KT_Person_Lookup.h"
#include "KT_SeasonRun.h"
#include "cKT_Contract_Services.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_Person.h"
#include "cKT_Person_Services.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 4242;

// Every coach, scout and physio in a post of the club has a live contract with it and a wage.
void Expect_Staff_Contracted(const cKT_Club& club, bool with_pay_off) {
    for (const cID holder : {club.staff.coach, club.staff.scout, club.staff.physio}) {
        if (holder.GetItemIndex() == 0) continue;
        SCOPED_TRACE(holder.GetValue());
        sKT_Contract_Facts facts;
        ASSERT_TRUE(KT_Person_Services().Find_Contract(club.id, holder, &facts)) << "club " << club.id.GetValue();
        EXPECT_GT(facts.salary, 0);
        EXPECT_GT(facts.end, KT_Now());
        cKT_Person* person = KT_Find_Person(holder);
        ASSERT_NE(person, nullptr);
        EXPECT_EQ(person->Get_Club_ID(nullptr), club.id);
        EXPECT_EQ(person->Get_Salary(), facts.salary);
        if (with_pay_off) {
            EXPECT_GT(person->Get_Release_Cost(), 0) << "a contract of a year or more costs a pay-off";
        }
    }
}

class StartStaff : public season_test::Season_Suite {};

// The clubs' posts are filled as a user arrives: his club's staff join on contracts.
TEST_F(StartStaff, TheStaffAUserFindsAtHisClubAreUnderContract) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    game.Take_Home_Club();
    const cKT_Club* home = KT_Game_Core->clubs.Find(KT_Current_User_Club());
    ASSERT_NE(home, nullptr);
    for (const cID holder : {home->staff.coach, home->staff.scout, home->staff.physio})
        EXPECT_NE(holder.GetItemIndex(), 0) << "each post filled";
    Expect_Staff_Contracted(*home, true);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

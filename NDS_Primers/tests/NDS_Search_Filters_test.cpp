/** @file NDS_Search_Filters_test.cpp The player searches' rules and the staff search over a game on the sample world. */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "NDS_PrimerGame.h"
#include "NDS_Search_Filters.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Tests the rules of two player searches and of the staff search against one chosen player and the
// coaches of a running game. SetUp looks for an active player at a club that is not a user's,
// saves what the tests are going to change and calls Passing, which puts him in a state that meets
// the rules when nothing is chosen. A test then changes the player, his club or the global search
// state and checks the answer. The suite shares its game, so TearDown writes the saved values
// back; a test that changes anything else has to undo it itself.
class SearchFilters : public nds_primer_test::PrimerGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(7531); }

    void SetUp() override {
        PrimerGameSuite::SetUp();
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        // The break below leaves only the squad loop; the outer loop ends because player is no
        // longer null. The player's own club must match the squad he was found in, since the tests
        // change the flags of other_club and expect his searches to notice.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && player == nullptr; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club == nullptr || club->Is_User_Club()) continue;
            for (cID id : club->staff.squad) {
                cKT_Player* p = cKT_Player::Resolve(id);
                if (p != nullptr && !p->Is_Bot() && p->Get_Club() == club && p->Is_Active() != 0) {
                    player = p;
                    other_club = club;
                    break;
                }
            }
        }
        ASSERT_NE(player, nullptr);
        saved_status = player->Get_Status_Word();
        saved_transfer = player->Get_Transfer_Status();
        saved_progress = player->Get_Scouting_Progress();
        saved_low = player->Get_Value_Estimate_Low();
        saved_high = player->Get_Value_Estimate_High();
        saved_position = player->Get_Position();
        saved_dob = player->Get_DOB();
        saved_club_flags = other_club->flags;
        saved_real = core.players.real_players;
        saved_scout = user_club->staff.scout;
        // A reference of exactly 10: a progress of 8 is knowledge level 4.
        core.players.real_players = 10950;
        // The search state is global, so it starts empty here whatever ran before.
        NDS_Search() = NDS_Search_State{};
        // Comes after the saves, because it overwrites most of the saved values and builds the
        // club's flags from saved_club_flags.
        Passing();
    }
    void TearDown() override {
        NDS_Search() = NDS_Search_State{};
        // Without a player nothing was saved, and restoring would write the members' starting
        // zeros into the game. other_club is set together with player, so one test covers both.
        if (player != nullptr) {
            player->Set_Status_Word(saved_status);
            player->Set_Transfer_Status_Word(saved_transfer);
            player->Set_Scouting_Progress(saved_progress);
            player->Set_Value_Estimate(saved_low, saved_high);
            player->Set_Position(saved_position);
            player->Set_DOB(saved_dob);
            other_club->flags = saved_club_flags;
            game->core->players.real_players = saved_real;
            user_club->staff.scout = saved_scout;
        }
        cNDS_System::Clear_Step_Registrars();
    }

    // Scouted and read, well known, 24, a central midfielder, unlisted, estimated at 300K-450K.
    void Passing() {
        player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, true);
        player->Set_Bot(false);
        player->Set_Scouting_Progress(8.0f);
        player->Set_Value_Estimate(300000, 450000);
        player->Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
        player->Set_Position(7);
        Set_Age(24);
        // Starts from the saved flags and not the current ones, so a user-club flag set by an
        // earlier case disappears.
        other_club->flags = saved_club_flags & ~cKT_Club::FLAG_USER_CLUB;
    }
    void Set_Age(uint32_t years) {
        // Ten days past the birthday, so the age holds whatever the hour.
        player->Set_DOB(KT_Now() - years * KT_MINUTES_PER_YEAR - 10 * KT_MINUTES_PER_DAY);
    }
    static cID Country(int32_t index) { return cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(index)); }
    // Gives the first country in the world's list that differs from the one passed in, or an empty
    // ID if there is none below index 200.
    cID Other_Country(cID not_this) const {
        for (int32_t index = 1; index < 200; ++index)
            if (game->core->countries.Get(index) != nullptr && Country(index) != not_this) return Country(index);
        return cID();
    }
    cID Player_ID() const {
        cID id;
        player->Get_ID(&id);
        return id;
    }

    cKT_Club* user_club = nullptr;
    cKT_Club* other_club = nullptr;
    cKT_Player* player = nullptr;
    uint32_t saved_status = 0;
    uint16_t saved_transfer = 0;
    float saved_progress = 0.0f;
    uint32_t saved_low = 0, saved_high = 0;
    uint8_t saved_position = 0;
    KT_GameTime saved_dob = 0;
    uint32_t saved_club_flags = 0;
    int32_t saved_real = 0;
    cID saved_scout;
};

TEST_F(SearchFilters, EachRuleFailsAPlayerAloneInBothSearches) {
    // A setup either fills in the criteria or changes the player, his club or the user's scout,
    // whichever the rule looks at. The two expected answers differ only where the searches do.
    struct Case {
        const char* name;
        std::function<void(NDS_Player_Criteria&)> setup;
        int32_t first, second;  // NDS_Player_Search_Test_1 (set B), _2 (set A)
    };
    // Both are read once, before the cases run, so that the matching and the differing country are
    // chosen against the same values.
    const cID nation = player->Get_Nationality_ID();
    const cID club_country = other_club->Get_Country_ID();
    // Position, column, nationality, club country, age and value each have a row the player misses
    // and one he meets, so a rule that refuses everybody would be noticed: he plays at 7, so
    // position 8 fails and 7 passes.
    const std::vector<Case> cases = {
        {"nothing chosen", [](NDS_Player_Criteria&) {}, 1, 1},
        {"every criterion at its any code",
         [](NDS_Player_Criteria& c) {
             c.age_band = 1;
             c.column = 32;
             c.status = 51;
             c.value_band = 43;
         },
         1, 1},
        {"not scouted", [&](NDS_Player_Criteria&) { player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, false); }, 0,
         0},
        {"report not read", [&](NDS_Player_Criteria&) { player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_B, false); },
         0, 0},
        // Level 1: only the first search asks the scouting to know him well.
        {"little known", [&](NDS_Player_Criteria&) { player->Set_Scouting_Progress(2.5f); }, 0, 1},
        {"a bot", [&](NDS_Player_Criteria&) { player->Set_Bot(true); }, 0, 0},
        {"a user's club", [&](NDS_Player_Criteria&) { other_club->flags |= cKT_Club::FLAG_USER_CLUB; }, 0, 0},
        {"another position", [](NDS_Player_Criteria& c) { c.position = 8; }, 0, 0},
        {"his position", [](NDS_Player_Criteria& c) { c.position = 7; }, 1, 1},
        {"the side column", [](NDS_Player_Criteria& c) { c.column = 34; }, 0, 0},
        {"the centre column", [](NDS_Player_Criteria& c) { c.column = 33; }, 1, 1},
        {"another nationality", [&](NDS_Player_Criteria& c) { c.nationality = Other_Country(nation); }, 0, 0},
        {"his nationality", [&](NDS_Player_Criteria& c) { c.nationality = nation; }, 1, 1},
        {"another club country", [&](NDS_Player_Criteria& c) { c.club_country = Other_Country(club_country); }, 0,
         0},
        {"his club's country", [&](NDS_Player_Criteria& c) { c.club_country = club_country; }, 1, 1},
        {"an age band he is outside", [](NDS_Player_Criteria& c) { c.age_band = 5; }, 0, 0},
        {"his age band", [](NDS_Player_Criteria& c) { c.age_band = 4; }, 1, 1},
        {"a value band above his estimate", [](NDS_Player_Criteria& c) { c.value_band = 45; }, 0, 0},
        {"the value band of his estimate", [](NDS_Player_Criteria& c) { c.value_band = 44; }, 1, 1},
        {"listed ones while he is not", [](NDS_Player_Criteria& c) { c.status = 53; }, 0, 0},
        {"unlisted ones", [](NDS_Player_Criteria& c) { c.status = 52; }, 1, 1},
        {"open to approaches is no plain player",
         [&](NDS_Player_Criteria& c) {
             // Status 52 asks for unlisted players. The new word replaces TS_NOT_LISTED, so being
             // open to approaches is enough to drop him from that group.
             c.status = 52;
             player->Set_Transfer_Status_Word(cKT_Player::TS_OPEN_TO_APPROACHES);
         },
         0, 0},
        {"scout targets without a scout",
         [&](NDS_Player_Criteria& c) {
             c.scout_targets = 1;
             // Takes the scout from the user's club for this case; the loop gives it back before
             // the next setup.
             user_club->staff.scout = cID();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        // State, player and scout all go back to the passing form before setup runs. Otherwise a
        // case would inherit the failure of the one before and pass for the wrong reason.
        NDS_Search() = NDS_Search_State{};
        Passing();
        user_club->staff.scout = saved_scout;
        NDS_Player_Criteria criteria;
        c.setup(criteria);
        NDS_Search().set_b = criteria;
        EXPECT_EQ(NDS_Player_Search_Test_1(cID(), player), c.first) << c.name;
        // The first search reads set B and the second set A. Emptying B before the second call
        // means that a search reading the wrong set would find no criteria and let the player
        // through.
        NDS_Search().set_b = NDS_Player_Criteria{};
        NDS_Search().set_a = criteria;
        EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), c.second) << c.name;
    }
    // A missing player is answered with 0, even with no criteria in set B.
    EXPECT_EQ(NDS_Player_Search_Test_1(cID(), nullptr), 0);
}

TEST_F(SearchFilters, AgeBandsOverlapAtSixteenAndThirty) {
    // The edges are tried from both sides: 16 belongs to bands 2 and 3 but not to 4, and 17 is
    // already outside 2. In the same way 30 is in 5 and 6, while 35 is still too young for 7.
    const struct {
        uint32_t age;
        int32_t band;
        bool in;
    } cases[] = {{16, 2, true}, {16, 3, true}, {16, 4, false}, {15, 2, true},  {17, 2, false}, {30, 5, true},
                 {30, 6, true}, {30, 4, false}, {30, 7, false}, {36, 7, true}, {35, 7, false}, {20, 3, true}};
    for (const auto& c : cases) {
        Set_Age(c.age);
        NDS_Search().set_a.age_band = c.band;
        EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), c.in ? 1 : 0) << c.age << " in " << c.band;
        // The helper is asked directly as well, so the band limits and the search that uses them
        // must agree.
        EXPECT_EQ(NDS_Search_Age_Band(c.band, c.age), c.in) << c.age << " in " << c.band;
    }
}

TEST_F(SearchFilters, ValueBandsReadTheEstimateRangeUnsigned) {
    // A range across an edge belongs to neither side: 400000 to 600000 crosses 500000 and fails
    // both 44 and 45. The edge itself counts for both, since 500000 can end a range in 44 and
    // begin one in 45.
    const struct {
        uint32_t low, high;
        int32_t band;
        bool in;
    } cases[] = {
        {400000, 600000, 44, false},   {400000, 600000, 45, false},   {300000, 500000, 44, true},
        {500000, 1000000, 45, true},   {1000000, 2500000, 46, true},  {2500000, 5000001, 47, false},
        {20000000, 90000000, 50, true}, {19999999, 90000000, 50, true}, {10000000, 20000000, 49, true},
        // Above the signed range: an unsigned comparison keeps him among the dearest.
        {3000000000u, 4000000000u, 50, true}, {3000000000u, 4000000000u, 44, false},
    };
    for (const auto& c : cases) {
        // Read as a signed 32-bit number, 3000000000 would be -1294967296 and fall below every
        // limit, which is what the last two cases rule out.
        player->Set_Value_Estimate(c.low, c.high);
        NDS_Search().set_a.value_band = c.band;
        EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), c.in ? 1 : 0) << c.low << "-" << c.high << " " << c.band;
    }
}

TEST_F(SearchFilters, AnUnestimatedPlayerFailsEveryValueBandAndTheScoutedFreeStatus) {
    // Only the progress changes. The estimate of 300000 to 450000 from Passing is still stored and
    // would fit band 44, so the failure comes from not knowing the player.
    player->Set_Scouting_Progress(0.0f);
    for (int32_t band = 44; band <= 50; ++band) {
        NDS_Search().set_a.value_band = band;
        EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), 0) << band;
    }
    // 43 accepts any value, so from here on the status alone decides.
    NDS_Search().set_a.value_band = 43;
    player->Set_Transfer_Status_Word(cKT_Player::TS_FREE_LIST);
    NDS_Search().set_a.status = 55;
    EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), 0);
    // The free listing was there before; raising the progress is all it takes to pass, so status
    // 55 needs both.
    player->Set_Scouting_Progress(8.0f);
    EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), 1) << "estimated and free";
}

TEST_F(SearchFilters, TheStatusCodesTakeTheirOwnListing) {
    // A listed word must pass under its own code and fail under another: the loan word passes 54
    // and fails 52, so a player on loan offer is not taken for an unlisted one. Code 51 accepts
    // the unlisted word as well.
    const struct {
        uint16_t word;
        int32_t status;
        bool in;
    } cases[] = {
        {cKT_Player::TS_TRANSFER_8, 53, true},  {cKT_Player::TS_TRANSFER_8, 52, false},
        {cKT_Player::TS_TRANSFER_8, 54, false}, {cKT_Player::TS_LOAN_64, 54, true},
        {cKT_Player::TS_LOAN_64, 52, false},    {cKT_Player::TS_CONTRACT_2, 56, true},
        {cKT_Player::TS_CONTRACT_2, 53, false}, {cKT_Player::TS_NOT_LISTED, 56, false},
        {cKT_Player::TS_NOT_LISTED, 51, true},
    };
    for (const auto& c : cases) {
        player->Set_Transfer_Status_Word(c.word);
        NDS_Search().set_b.status = c.status;
        EXPECT_EQ(NDS_Player_Search_Test_1(cID(), player), c.in ? 1 : 0) << c.word << " " << c.status;
    }
}

TEST_F(SearchFilters, ScoutTargetsOnlyWantsATaskOfTheUsersScout) {
    // Scout 1 is assigned before the lookup, so the test does not depend on the user's club having
    // a scout already.
    user_club->staff.scout = cID(KTCORE_TYPEID_Scout, 1);
    cKT_NG_Scout* scout = Get_User_Scout();
    ASSERT_NE(scout, nullptr);
    NDS_Search().set_a.scout_targets = 1;
    // The scout is part of the shared game and might hold a task for this player, so the first
    // answer is made to start from none.
    scout->Remove_Task(Player_ID());
    EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), 0) << "no task names him";
    cKT_NG_Scout_Task task;
    task.kind = KT_SCOUT_TASK_PLAYER;
    task.age_band = cKT_NG_Scout_Task::AGE_ANY;
    task.value_band = cKT_NG_Scout_Task::VALUE_ANY;
    task.player = Player_ID();
    ASSERT_NE(scout->Add_Task(task), cID());
    EXPECT_EQ(NDS_Player_Search_Test_2(cID(), player), 1);
    // TearDown does not touch the scout's tasks, so the test takes its own away again.
    scout->Remove_Task(Player_ID());
}

TEST_F(SearchFilters, TheStaffSearchLeavesOutTheUsersOwnStaffAndThoseWithAPendingOffer) {
    cKT_Core& core = *game->core;
    // A coach of another club, and one of the user's club.
    cKT_NG_Coach* outsider = nullptr;
    // May stay null when the user's club has no coach, so the check on it is conditional, while an
    // outsider is required.
    cKT_NG_Coach* own = nullptr;
    for (int32_t line = 1; line <= core.coaches.GetHighest(); ++line) {
        cKT_NG_Coach* coach = core.coaches.Item_At(line);
        if (coach == nullptr) continue;
        if (coach->Get_Club_ID(nullptr) == user_club->id) own = coach;
        else if (outsider == nullptr) outsider = coach;
    }
    ASSERT_NE(outsider, nullptr);
    EXPECT_EQ(Staff_Search_Filter(outsider), 1u);
    EXPECT_EQ(Staff_Search_Coach_Test(cID(), outsider), 1);
    if (own != nullptr) {
        EXPECT_EQ(Staff_Search_Coach_Test(cID(), own), 0) << "the user's own coach";
    }
    cID outsider_id;
    outsider->Get_ID(&outsider_id);
    // Each type is tried alone: the message is removed before the next is made, and the coach must
    // be back in the search in between.
    for (int32_t type : {346, 298, 310}) {
        cKT_IMBase* m = KT_New_Message(0);
        ASSERT_NE(m, nullptr);
        m->Type = type;
        m->Source_ID = outsider_id;
        // Goes in one line past the highest, so no message already there is displaced.
        const int32_t line = core.informer.Insert_At(m, core.informer.GetHighest() + 1);
        ASSERT_GT(line, 0);
        EXPECT_EQ(Staff_Search_Filter(outsider), 0u) << type;
        core.informer.Remove_Message(m);
        EXPECT_EQ(Staff_Search_Filter(outsider), 1u) << type << " gone";
    }
    // Criteria: experience and age band.
    NDS_Search().staff.experience = outsider->Get_Experience_Level();
    EXPECT_EQ(Staff_Search_Filter(outsider), 1u);
    // Gives a different level that is still from 1 to 6: level 4 becomes 5, and 6 wraps round to
    // 1.
    NDS_Search().staff.experience = outsider->Get_Experience_Level() % 6 + 1;
    EXPECT_EQ(Staff_Search_Filter(outsider), 0u);
    // Experience is switched off again so that it cannot cause the age results below.
    NDS_Search().staff.experience = 0;
    const uint32_t age = outsider->Get_Age();
    // Takes the first band whose upper age is not exceeded, so 45 gives 64. Above 65 there is no
    // band here, and the age checks are skipped.
    const int32_t band = age <= 30 ? 62 : age <= 40 ? 63 : age <= 50 ? 64 : age <= 65 ? 65 : 0;
    if (band != 0) {
        NDS_Search().staff.age_band = band;
        EXPECT_EQ(Staff_Search_Filter(outsider), 1u) << age;
        // The wrong band is taken from the far end, 65 for the youngest and 62 for everyone else,
        // which keeps clear of shared edges.
        NDS_Search().staff.age_band = band == 62 ? 65 : 62;
        EXPECT_EQ(Staff_Search_Filter(outsider), 0u) << age;
    }
    NDS_Search().staff.age_band = 61;
    NDS_Search().staff.nationality = Other_Country(outsider->Get_Nationality_ID());
    EXPECT_EQ(Staff_Search_Filter(outsider), 0u);
    EXPECT_EQ(Staff_Search_Filter(nullptr), 0u);
}

}  // namespace KT_UNITY_FILE
}  // namespace

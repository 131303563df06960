/** @file NDS_Staff_Appoint_test.cpp The staff-appointing field over a game on the sample world: the chosen
 * candidate takes the post of his kind at the user's club and the front end's handler hears of it. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BPC_TypeIDs.h"
#include "NDS_GameSuite.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_System_Primers.h"
#include "TestFolder.h"
#include "cKT_Contracts.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

int g_appointed = 0;
void Count_Appointment() { ++g_appointed; }

class StaffAppointPrimer : public nds_test::GameSuite<2471> {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        club = Get_User_Club();
        ASSERT_NE(club, nullptr);
        NDS_InstallPrimers();
        NDS_Reset_System_Fields();
        g_appointed = 0;
        NDS_Staff_Appointed_Hook = Count_Appointment;
    }
    void TearDown() override {
        NDS_Staff_Appointed_Hook = nullptr;
        NDS_Reset_System_Fields();
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_HarnessResult Run(cID source, NDS_HarnessMode mode) {
        NDS_HarnessCase c;
        c.context = 19;
        c.field = 1061;
        c.source = source;
        c.mode = mode;
        return harness.Run(c);
    }
    cID& Post(uint16_t type) {
        return type == KTCORE_TYPEID_Scout ? club->staff.scout
               : type == KTCORE_TYPEID_Coach ? club->staff.coach
                                             : club->staff.physio;
    }
    // The first person of the type who is not at the user's club.
    template <typename Collection>
    cID Outsider(const Collection& people) const {
        for (int32_t line = 1; line <= people.GetHighest(); ++line) {
            const auto* person = people.Item_At(line);
            if (person == nullptr || person->Get_Club_ID(nullptr) == club->id) continue;
            cID id;
            person->Get_ID(&id);
            return id;
        }
        return cID();
    }

    cKT_Club* club = nullptr;
    NDS_PrimerHarness harness;
};

TEST_F(StaffAppointPrimer, ShownItNamesTheActionAndTheClubAndAppointsNobody) {
    const cID scout = Outsider(game->core->scouts);
    ASSERT_NE(scout.GetItemIndex(), 0);
    const cID before = club->staff.scout;
    const NDS_HarnessResult r = Run(scout, NDS_HarnessMode::Display);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, KT_Get_Core_String(302));
    EXPECT_EQ(r.linked_id, club->id);
    EXPECT_EQ(club->staff.scout, before);
    EXPECT_EQ(g_appointed, 0);
}

// Each candidate submitted twice, then the coach he already has: only the first submission changes the staff and
// the contracts, and the game saves and loads after them.
TEST_F(StaffAppointPrimer, SubmittedTheCandidateTakesThePostOfHisKindOnceAndTheGameStillLoads) {
    const struct {
        uint16_t type;
        cID candidate;  // none: the holder of the post
        int32_t appointed;
    } cases[] = {{KTCORE_TYPEID_Scout, Outsider(game->core->scouts), 1},
                 {KTCORE_TYPEID_Coach, Outsider(game->core->coaches), 1},
                 {KTCORE_TYPEID_Physio, Outsider(game->core->physios), 1},
                 {KTCORE_TYPEID_Coach, cID(), 0}};
    for (const auto& c : cases) {
        const cID candidate = c.candidate.GetItemIndex() != 0 ? c.candidate : Post(c.type);
        SCOPED_TRACE(candidate.GetValue());
        ASSERT_EQ(candidate.GetTypeIndex(), c.type);
        g_appointed = 0;
        NDS_System_Fields().staff_type = c.type;
        EXPECT_EQ(Run(candidate, NDS_HarnessMode::Submission).result, 1);
        EXPECT_EQ(Post(c.type), candidate);
        EXPECT_EQ(g_appointed, c.appointed);
        EXPECT_EQ(NDS_System_Fields().staff_type, 0);
        // Pressed again before the screen closes.
        const int32_t contracts = KT_Contracts().Get_Count();
        const cID scout = club->staff.scout, coach = club->staff.coach, physio = club->staff.physio;
        NDS_System_Fields().staff_type = c.type;
        EXPECT_EQ(Run(candidate, NDS_HarnessMode::Submission).result, 1);
        EXPECT_EQ(KT_Contracts().Get_Count(), contracts);
        EXPECT_EQ(club->staff.scout, scout);
        EXPECT_EQ(club->staff.coach, coach);
        EXPECT_EQ(club->staff.physio, physio);
    }
    TestFolder folder;
    ASSERT_EQ(game->Save_To(folder.Path("appointed.sav")), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_EQ(game->Load_Game(folder.Path("appointed.sav")), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    club = Get_User_Club();
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(Post(KTCORE_TYPEID_Coach), cases[1].candidate);
}

TEST_F(StaffAppointPrimer, ASourceThatIsNoStaffAppointsNobodyButTheChoiceEnds) {
    const cID scout_past_end(KTCORE_TYPEID_Scout, static_cast<uint16_t>(game->core->scouts.GetHighest() + 1));
    const cID sources[] = {cID(), scout_past_end, club->id};
    for (const cID source : sources) {
        SCOPED_TRACE(source.GetValue());
        const cID scout = club->staff.scout, coach = club->staff.coach, physio = club->staff.physio;
        NDS_System_Fields().staff_type = KTCORE_TYPEID_Coach;
        EXPECT_EQ(Run(source, NDS_HarnessMode::Submission).result, 1);
        EXPECT_EQ(club->staff.scout, scout);
        EXPECT_EQ(club->staff.coach, coach);
        EXPECT_EQ(club->staff.physio, physio);
        EXPECT_EQ(g_appointed, 0);
        EXPECT_EQ(NDS_System_Fields().staff_type, 0);
    }
}

TEST_F(StaffAppointPrimer, WithoutAHandlerTheAppointmentStillHappens) {
    NDS_Staff_Appointed_Hook = nullptr;
    const cID coach = Outsider(game->core->coaches);
    ASSERT_NE(coach.GetItemIndex(), 0);
    NDS_System_Fields().staff_type = KTCORE_TYPEID_Coach;
    Run(coach, NDS_HarnessMode::Submission);
    EXPECT_EQ(club->staff.coach, coach);
}

// A candidate of another kind than the post being filled, or any once the choice has ended, takes no post.
TEST_F(StaffAppointPrimer, OnlyACandidateForThePostBeingFilledIsHired) {
    const cID coach = Outsider(game->core->coaches);
    const cID scout = Outsider(game->core->scouts);
    const struct {
        uint16_t chosen;
        cID source;
    } cases[] = {{KTCORE_TYPEID_Scout, coach}, {KTCORE_TYPEID_Physio, scout}, {0, coach}, {0, scout}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.GetValue());
        const cID held_coach = club->staff.coach, held_scout = club->staff.scout, held_physio = club->staff.physio;
        g_appointed = 0;
        NDS_System_Fields().staff_type = c.chosen;
        EXPECT_EQ(Run(c.source, NDS_HarnessMode::Submission).result, 1);
        EXPECT_EQ(club->staff.coach, held_coach);
        EXPECT_EQ(club->staff.scout, held_scout);
        EXPECT_EQ(club->staff.physio, held_physio);
        EXPECT_EQ(g_appointed, 0);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

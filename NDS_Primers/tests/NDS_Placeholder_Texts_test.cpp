/** @file NDS_Placeholder_Texts_test.cpp Every primer of the game, over a game played some days, shows no developer's note. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "NDS_GameSuite.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_Club.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

class PlaceholderTexts : public nds_test::GameSuite<86420> {
protected:
    void TearDown() override { cNDS_System::Clear_Step_Registrars(); }
};

// Each registered slot primed with each of the played game's people and the user's club: no text is one of the
// notes a developer once left in place of a text.
TEST_F(PlaceholderTexts, NoPrimerShowsADevelopersNoteOverAPlayedGame) {
    ASSERT_NE(game, nullptr);
    for (int day = 0; day < 14; ++day) ASSERT_TRUE(game->Play_Day()) << "day " << day;
    cKT_Core& core = *game->core;
    const cKT_Club* club = KT_Staff_User_Club();
    ASSERT_NE(club, nullptr);
    ASSERT_FALSE(club->staff.squad.empty());
    std::vector<cID> sources = {club->id, core.users.current_user->Get_Person_ID(), club->staff.squad.front(), cID()};
    for (cKT_Person* staff : {static_cast<cKT_Person*>(core.coaches.Item_At(1)), static_cast<cKT_Person*>(core.physios.Item_At(1)),
                              static_cast<cKT_Person*>(core.scouts.Item_At(1))})
        if (staff != nullptr) sources.push_back(staff->Get_Person_ID());
    NDS_InstallPrimers();
    NDS_PrimerHarness harness;
    harness.System().Clear();
    ASSERT_EQ(harness.System().Register_Primers(), 1);
    const std::vector<std::string> notes = {"I DONT KNOW WHAT TO PUT HERE", "GIVE ME A DESCRIPTION!!!", "DO NOT USE THIS PRIMER"};
    int32_t slots = 0;
    for (uint32_t context = 0; context < static_cast<uint32_t>(cNDS_System::CONTEXTS); ++context) {
        for (uint32_t field = 0; field < static_cast<uint32_t>(cNDS_System::FIELDS); ++field) {
            if (harness.System().Get_Primer(context, field) == nullptr) continue;
            ++slots;
            for (const cID source : sources) {
                NDS_HarnessCase c;
                c.context = context;
                c.field = field;
                c.source = source;
                const std::string text = harness.Run(c).text;
                for (const std::string& note : notes)
                    EXPECT_EQ(text.find(note), std::string::npos) << "context " << context << " field " << field << ": " << text;
            }
        }
    }
    EXPECT_GT(slots, 500) << "the game's primers registered";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

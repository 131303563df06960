/** @file KT_SeasonRun_Round_Trips_test.cpp States a new game on the sample world reaches in its first days, each saved and loaded back. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_SaveCompare.h"
#include "KT_SeasonRun.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Fac_Sys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 4711;

std::string Unpacked_Save(const std::string& path) {
    return save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(path)));
}

class SeasonRunRoundTrips : public season_test::Season_Suite {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // The user opens every delivered message, as the inbox does when he talks one over, and then clears them.
    static void Open_Every_Message(season_test::Game& game) {
        cKT_InformerSystem& inbox = game.core->informer;
        cBPC_Filter<cID> delivered;
        delivered.Resize(inbox.GetCapacity());
        const int32_t count = inbox.List_Delivered(&delivered);
        for (int32_t i = 0; i < count; ++i) {
            cKT_IMBase* message = inbox.Get_Message(delivered.GetAt(i).GetItemIndex());
            if (message == nullptr) continue;
            cKT_ISMessageTemplate::Run_Open_Action(message, inbox.Templates().Item_At(message->Type));
        }
        inbox.Remove_Delivered_Messages();
    }

    // Saved, loaded into a fresh core and saved again: the load's error and whether both saves hold the same.
    static void Expect_Round_Trip(season_test::Game& game, const std::string& name) {
        const std::string first = folder->Path(name + ".sav"), second = folder->Path(name + "_again.sav");
        ASSERT_EQ(game.Save_To(first), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
        season_test::Game loaded;
        ASSERT_EQ(loaded.Load_Game(first), BPC_ERR_OK)
            << BPC_Error().GetMessage().c_str() << " " << BPC_Error().GetFile().c_str() << ":" << BPC_Error().GetLine();
        ASSERT_EQ(loaded.Save_To(second), BPC_ERR_OK);
        const std::string a = Unpacked_Save(first), b = Unpacked_Save(second);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << save_compare::Differences(a, b);
    }
};

// A change ordered on the first day finishes on the next; the chairman's word of it read, the game saves and loads.
TEST_F(SeasonRunRoundTrips, ACentreWhoseChangeFinishedSavesAndLoads) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_NG_Training_Centre* centre = Get_User_Training_Centre();
    ASSERT_NE(centre, nullptr);
    const int32_t before = centre->catalogue_index;
    int32_t wanted = 0;
    for (int32_t k = 1; KT_Fac_Sys->Get(k) != nullptr; ++k)
        if (k != before && KT_Fac_Sys->Get(k)->kind == static_cast<uint32_t>(cKT_NG_Facility::KIND_TRAINING_CENTRE))
            wanted = k;
    ASSERT_NE(wanted, 0);
    ASSERT_EQ(centre->Start_Change(wanted), 1);
    for (int day = 0; day < 3; ++day) {
        ASSERT_TRUE(game.Play_Day());
        Open_Every_Message(game);
    }
    Expect_Round_Trip(game, "centre");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

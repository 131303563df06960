/** @file KT_DrawWorld.h The game's competition and definition systems on a running core with clubs, a user and a recording inbox, for draws and questions. */
#pragma once

#include <string>
#include <vector>

#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Game_Comp_Services.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace draw_test {

using people_test::Club_ID;

// The game's competition answers, with the user's prize money recorded instead of posted.
class cPrizeRecorder : public cKT_Game_Comp_Services {
public:
    void Post_Prize_Money(cID club, int32_t amount, cID payer) override {
        paid.push_back(std::to_string(club.GetItemIndex()) + ":" + std::to_string(amount) + ":" +
                       std::to_string(payer.GetTypeIndex()) + "/" + std::to_string(payer.GetItemIndex()));
    }
    std::vector<std::string> paid;
};

// Nothing installed on the competition seams: the core's competition system and plugged-in definitions answer.
// The question registrar is restored after each test.
class DrawWorld : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(nullptr);
        KT_Set_Informer_Queries(&inbox);
        registrar = KT_Comp_Question_Registrar;
        KT_Comp_Sys = &core().comp_system;
        KT_PnP_Comp_Sys = &core().pnp_comp_sys;
        core().clock.packed_now = Make_Packed_Time(1, 7, 2011);
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
    }
    void TearDown() override {
        core().comp_system.Clear();
        core().pnp_comp_sys.Clear();
        core().users.current_user = nullptr;
        KT_Comp_Question_Registrar = registrar;
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }

public:  // for the lambdas of case tables
    using ClubWorld::core;
    // A plugged-in definition with its flag words.
    cPnP_Competition* Define(cID id, uint32_t flags_a, uint32_t flags_b = 0) {
        cPnP_Competition* definition = core().pnp_comp_sys.Create_Definition(id);
        EXPECT_NE(definition, nullptr);
        if (definition == nullptr) return nullptr;
        definition->flags_a = flags_a | cPnP_Competition::A_PLUGGED_IN;
        definition->flags_b = flags_b;
        return definition;
    }
    // The table emptied for its owner, then the clubs in line order.
    static void Fill(cKT_Comp_Table& table, cKT_Competition& owner, const std::vector<uint16_t>& clubs) {
        ASSERT_EQ(table.Prepare(&owner), BPC_ERR_OK);
        for (uint16_t club : clubs) ASSERT_NE(table.Add_Club(Club_ID(club)), nullptr);
    }
    static std::vector<uint16_t> Clubs(const cKT_Comp_Table& table) {
        std::vector<uint16_t> out;
        for (int32_t line = 1; line <= table.GetHighest(); ++line) out.push_back(table.Get_Club_At(line).GetItemIndex());
        return out;
    }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }
    // The current user manages the club.
    void Make_User(uint16_t club) {
        if (core().users.Item_At(1) == nullptr) {
            ASSERT_EQ(core().users.Create_Item(1), 1);
        }
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_ID(club_test::User_ID(1));
        core().users.current_user->Set_Club_ID(Club_ID(club));
        if (club != 0) Club(club).flags |= cKT_Club::FLAG_USER_CLUB;
    }

protected:
    informer_test::cRecordingInformer inbox;
    int32_t (*registrar)(cKT_Comp_System&) = nullptr;
};

}  // namespace draw_test

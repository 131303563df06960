/** @file KT_Inf69_Managers.h Managers in the game's managers collection, each at the club of his own index. */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "KT_ClubWorld.h"
#include "cKT_NG_Manager.h"
#include "cKT_NG_Manager_System.h"
#include "kt_core.h"

namespace inf69_test {

// Manager n works at club n and the club names him, so his id leads to the club and back.
inline void Hire_Managers(cKT_Core& core, const std::vector<uint16_t>& clubs) {
    ASSERT_EQ(core.managers.Create(), BPC_ERR_OK);
    for (uint16_t index : clubs) {
        ASSERT_EQ(core.managers.Create_Item(index), index);
        cKT_NG_Manager& manager = *core.managers.Get_Manager(index);
        manager.Set_ID(club_test::Manager_ID(index));
        manager.Set_Club_ID(club_test::Club_ID(index));
        core.clubs.Get(index)->staff.manager = club_test::Manager_ID(index);
    }
}

}  // namespace inf69_test

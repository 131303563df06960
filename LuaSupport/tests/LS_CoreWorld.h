/** @file LS_CoreWorld.h A game core for binding tests: the type resolvers installed, the clock at 20 June 2011, 10:30. */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "BPC_Time.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace ls_test {

// An empty core with nothing created in it; the caller fills the collections it needs.
inline std::unique_ptr<cKT_Core> LS_Start_Core() {
    if (Get_Year_Table() == nullptr) Initialise_Time();
    auto core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
    EXPECT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    core->clock.packed_now = Make_Packed_Time(20, 6, 2011, 10, 30);
    core->clock.now = Recompose_Time(&core->clock.packed_now);
    return core;
}

}  // namespace ls_test

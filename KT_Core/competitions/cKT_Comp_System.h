/** @file cKT_Comp_System.h The competition system: every league, cup and pool of the game. */
#pragma once

#include <cstdint>

#include "cKT_Comp_Base.h"
#include "cKT_Collection.h"

class cKT_Comp_System : public cKT_Collection<cKT_Comp_Base> {
public:
    static constexpr const char* NAME = "Comp Sys";

    int32_t Create(int32_t count);
};

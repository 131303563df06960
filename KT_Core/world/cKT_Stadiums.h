/** @file cKT_Stadiums.h The stadiums of the world. */
#pragma once

#include <cstdint>

#include "cKT_Stadium.h"
#include "cKT_Collection.h"

class cKT_Stadiums : public cKT_Collection<cKT_Stadium> {
public:
    static constexpr const char* NAME = "Stadiums";
    static constexpr int32_t ITEM_COUNT = 60001;

    int32_t Create();
};

/** @file cKT_NG_BusMan_System.h The business managers clubs can hire. */
#pragma once

#include <cstdint>

#include "cKT_NG_BusMan.h"
#include "cKT_Collection.h"

class cKT_NG_BusMan_System : public cKT_Collection<cKT_NG_BusMan> {
public:
    static constexpr const char* NAME = "BusMans";
    static constexpr int32_t ITEM_COUNT = 31;

    int32_t Create();
};

/** @file cKT_Cities.h The cities of the world. */
#pragma once

#include <cstdint>

#include "cKT_City.h"
#include "cKT_Collection.h"

class cKT_Cities : public cKT_Collection<cKT_City> {
public:
    static constexpr const char* NAME = "Cities";
    static constexpr int32_t ITEM_COUNT = 60000;

    int32_t Create();
};

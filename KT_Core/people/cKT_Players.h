/** @file cKT_Players.h The players of the world. */
#pragma once

#include <cstdint>

#include "cKT_Player.h"
#include "cKT_Collection.h"

class cKT_Players : public cKT_Collection<cKT_Player> {
public:
    static constexpr const char* NAME = "Players";
    static constexpr int32_t ITEM_COUNT = 62001;

    int32_t Create();
};

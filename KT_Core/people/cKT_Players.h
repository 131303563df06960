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
    // Counts the players who are not bots into real_players and answers it.
    int32_t Count_Real_Players();

    int32_t real_players = 0;  // non-bot players at the last count
};

/** @file cKT_Clubs.h The clubs of the world. */
#pragma once

#include <cstdint>

#include "cKT_Club.h"
#include "cKT_Collection.h"

class cKT_Clubs : public cKT_Collection<cKT_Club> {
public:
    static constexpr const char* NAME = "Clubs";
    static constexpr const char* SAVE_NAME = "CLUBS";
    static constexpr int32_t ITEM_COUNT = 60000;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
    // Also forgets the league ranking.
    void Clear() override;
    ~cKT_Clubs() override;

    // How many clubs the league ranking holds.
    int32_t ranked_count = 0;
};

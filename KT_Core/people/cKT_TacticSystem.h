/** @file cKT_TacticSystem.h A set of tactics: the core's, or a user's own. */
#pragma once

#include <cstdint>

#include "cKT_Tactic.h"
#include "cKT_Collection.h"

class cKT_TacticSystem : public cKT_Collection<cKT_Tactic> {
public:
    static constexpr const char* NAME = "Tactics";
    static constexpr const char* SAVE_NAME = "User Tactics";
    static constexpr int32_t ITEM_COUNT = 1024;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
};

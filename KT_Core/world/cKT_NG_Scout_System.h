/** @file cKT_NG_Scout_System.h The scouts clubs can hire: generated for a new game, saved in the SCOUT block. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Scout.h"

class cKT_NG_Scout_System : public cKT_Collection<cKT_NG_Scout> {
public:
    static constexpr const char* NAME = "NG Scouts";
    static constexpr const char* SAVE_NAME = "Scouts";
    static constexpr int32_t ITEM_COUNT = 125;
    static constexpr int32_t GENERATED = 124;
    static constexpr const char* BLOCK_TAG = "SCOUT";

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);

    // New game: lines 1 to 124, each rolled from the game's random stream.
    int32_t Create_Scouts();
    int32_t Save_Block();
    // Rebuilds the collection from the SCOUT block. A count of 0 raises BPC_ERR_SS_NO_DATA.
    int32_t Load_Block();

    // Every scout's filter-form search; returns how many matched.
    int32_t FS_Search_All(cFS_Form* form);
};

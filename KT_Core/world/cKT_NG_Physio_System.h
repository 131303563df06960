/** @file cKT_NG_Physio_System.h The physios clubs can hire: generated for a new game, saved in the PHYSIO block. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Physio.h"

class cKT_NG_Physio_System : public cKT_Collection<cKT_NG_Physio> {
public:
    static constexpr const char* NAME = "NG Physios";
    static constexpr const char* SAVE_NAME = "Physios";
    static constexpr int32_t ITEM_COUNT = 100;
    static constexpr int32_t GENERATED = 99;
    static constexpr const char* BLOCK_TAG = "PHYSIO";

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);

    // New game: lines 1 to 99, each rolled from the game's random stream.
    int32_t Create_Physios();
    int32_t Save_Block();
    // Rebuilds the collection from the PHYSIO block. A count of 0 raises BPC_ERR_SS_NO_DATA.
    int32_t Load_Block();

    // Every physio's filter-form search; returns how many matched.
    int32_t FS_Search_All(cFS_Form* form);
};

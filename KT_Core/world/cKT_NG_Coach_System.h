/** @file cKT_NG_Coach_System.h The coaches clubs can hire: generated for a new game, saved in the COACH block. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Coach.h"

class cFS_Form;

class cKT_NG_Coach_System : public cKT_Collection<cKT_NG_Coach> {
public:
    static constexpr const char* NAME = "NG Coaches";
    static constexpr const char* SAVE_NAME = "Coaches";
    static constexpr int32_t ITEM_COUNT = 100;
    static constexpr int32_t GENERATED = 99;
    static constexpr const char* BLOCK_TAG = "COACH";

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
    // New game: lines 1 to 99, each rolled from the game's random stream.
    int32_t Initialise();
    int32_t Save_Block();
    // Rebuilds the collection from the COACH block. A count of 0 raises BPC_ERR_SS_NO_DATA.
    int32_t Load_Block();
    // Every coach's filter-form search; returns how many matched.
    int32_t FS_Search(cFS_Form* form);
    // Appends the ids of the coaches the test passes; returns how many passed.
    using Test = int32_t (*)(void* user, cKT_NG_Coach* coach);
    int32_t List_Coaches(cBPC_Filter<cID>* list, Test test, void* user);
};

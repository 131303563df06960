/** @file cKT_NG_AllSkills.h Every skill entry held by the people of the game, and its save block. */
#pragma once

#include <cstdint>

#include "cKT_CV_Entry.h"
#include "cKT_Collection.h"

class cKT_NG_AllSkills;
// The one collection of every skill entry; set by its owner, cleared when that collection is destroyed.
extern cKT_NG_AllSkills* KT_AllSkills;

class cKT_NG_AllSkills : public cKT_Collection<cKT_CV_Entry> {
public:
    static constexpr const char* NAME = "ALLSKILLS";
    static constexpr int32_t ITEM_COUNT = 1500;
    static constexpr const char* BLOCK_TAG = "ALLSKILLS";

    int32_t Create();
    // Clears the pool and creates it again, empty.
    int32_t Create_Collection();
    ~cKT_NG_AllSkills() override;

    // The ALLSKILLS block: one 28-byte record per entry in line order. Loading replaces the whole pool,
    // only once every record has been read; a record whose line cannot be taken is dropped.
    int32_t Save_Block();
    int32_t Load_Block();
};

// The ALLSKILLS section pair, on the pool of the core's skill system (an empty block without one).
int32_t KT_Save_AllSkills();
int32_t KT_Load_AllSkills();

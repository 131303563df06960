/** @file cKT_NG_AllSkills.h Every skill entry held by the people of the game. */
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

    int32_t Create();
    ~cKT_NG_AllSkills() override;
};

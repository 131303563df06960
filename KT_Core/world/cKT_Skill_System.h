/** @file cKT_Skill_System.h The skills staff can have. */
#pragma once

#include <cstdint>

#include "cKT_Skill.h"
#include "cKT_Collection.h"

class cKT_Skill_System : public cKT_Collection<cKT_Skill> {
public:
    static constexpr const char* NAME = "Char Skills";
    static constexpr int32_t ITEM_COUNT = 62;

    int32_t Create();
};

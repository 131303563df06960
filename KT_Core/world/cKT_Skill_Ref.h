/** @file cKT_Skill_Ref.h The skill a record names in the low byte of a word: its texts and resource ids for the interface. */
#pragma once

#include <cstdint>

struct cKT_Skill;

class cKT_Skill_Ref {
public:
    // The skill of the word's low byte, or null for none.
    static const cKT_Skill* Skill_Of(uint32_t word);
    // Null without a skill.
    static const char* Get_Skill_Name(uint32_t word);
    static const char* Get_Skill_Description(uint32_t word);
    // 0 without a skill.
    static uint32_t Get_Skill_Icon(uint32_t word);
    static uint32_t Get_Skill_ID(uint32_t word);
    static uint32_t Get_Skill_Value(uint32_t word);
};

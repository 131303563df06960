/** @file cKT_Skill_Ref.cpp The skill a record names in the low byte of a word. */
#include "cKT_Skill_Ref.h"

#include "cKT_Skill_System.h"

// Reads the low byte of a packed word as a skill number and passes the question to that skill, so
// 0x1205 and 0x0005 both mean skill 5. Skill_Of does the lookup for the other methods; it gives
// null for number 0, without a skill system or for a line without a skill, and they then answer a
// null text or 0.
const cKT_Skill* cKT_Skill_Ref::Skill_Of(uint32_t word) {
    const int32_t key = static_cast<int32_t>(word & 0xFFu);
    return key != 0 && KT_Skills != nullptr ? KT_Skills->Get_Skill(key) : nullptr;
}

const char* cKT_Skill_Ref::Get_Skill_Name(uint32_t word) {
    const cKT_Skill* skill = Skill_Of(word);
    return skill != nullptr ? skill->Get_Name() : nullptr;
}

const char* cKT_Skill_Ref::Get_Skill_Description(uint32_t word) {
    const cKT_Skill* skill = Skill_Of(word);
    return skill != nullptr ? skill->Get_Description() : nullptr;
}

uint32_t cKT_Skill_Ref::Get_Skill_Icon(uint32_t word) {
    uint32_t id = 0;
    if (const cKT_Skill* skill = Skill_Of(word)) skill->Get_Icon(&id);
    return id;
}

uint32_t cKT_Skill_Ref::Get_Skill_ID(uint32_t word) {
    const cKT_Skill* skill = Skill_Of(word);
    return skill != nullptr ? skill->resource_2 : 0;
}

uint32_t cKT_Skill_Ref::Get_Skill_Value(uint32_t word) {
    const cKT_Skill* skill = Skill_Of(word);
    return skill != nullptr ? skill->resource_1 : 0;
}

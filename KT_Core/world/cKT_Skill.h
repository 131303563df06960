/** @file cKT_Skill.h A skill definition: whose skill it is, what weights it, its icons and texts. */
#pragma once

#include <cstdint>

#include "cID.h"

struct cKT_Characteristic;
class cKT_Character;

// Country index of the current user's club, 0 without a user or club (set by the users' code).
using KT_User_Club_Country_Function = int32_t (*)();
extern KT_User_Club_Country_Function KT_Skill_User_Club_Country;

// A plain record: created zeroed, freed without a destructor of its own.
struct cKT_Skill {
    // Flag bits 9-14: the kinds of person a skill applies to.
    enum : uint32_t {
        FLAG_PLAYERS = 1u << 9,
        FLAG_COACHES = 1u << 10,
        FLAG_PHYSIOS = 1u << 11,
        FLAG_COMMERCIAL_MANAGERS = 1u << 12,
        FLAG_MANAGERS = 1u << 13,
        FLAG_SCOUTS = 1u << 14,
    };
    static constexpr int32_t LOCAL_ICON_SKILL = 57;

    int32_t key = 0;            // 1..62, the line of the collection
    uint16_t person_type = 0;   // type index of the kind of person
    int32_t characteristic_a = 0;  // 0..7
    int32_t characteristic_b = 0;
    uint32_t icon_2 = 0;        // resource ids: kind in the high 16 bits, index in the low 14
    uint32_t resource_1 = 0;
    uint32_t resource_2 = 0;
    uint32_t icon = 0;
    uint16_t description = 0;   // string numbers in the skills' string table
    uint16_t name = 0;
    uint32_t flags = 0;         // 19 bits; bits 1-3 always 0

    // 1 when the skill is one for that kind of person; the second form tests the ID's type.
    int32_t Applies_To_Type(uint16_t type_id) const;
    int32_t Applies_To_ID(cID id) const;
    // The icons; skill 57 shows the flag of some countries' clubs of the current user.
    void Get_Icon_2(uint32_t* id) const;
    void Get_Icon(uint32_t* id) const;
    const char* Get_Name() const;
    const char* Get_Description() const;
    // The characteristic with that number, or null for 0 or a number beyond the collection.
    cKT_Characteristic* Get_Characteristic_A() const;
    cKT_Characteristic* Get_Characteristic_B() const;
    // The mean of the person's values of the skill's two characteristics (0 for no person).
    float Get_Weighting(const cKT_Character* person) const;
    void Clear();
};

// The second icon of the skill numbered by the low byte of `skill_word` (a record's second word); 0 for
// skill 0 or a number without a skill.
void GetSkillIconIDByIndex(uint32_t skill_word, uint32_t* id);

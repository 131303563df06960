/** @file cKT_Skill_System.h The skill definitions with their texts, and the pool of every person's skill entries. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cKT_Collection.h"
#include "cKT_NG_AllSkills.h"
#include "cKT_Skill.h"
#include "kt_strings.h"

class cBPC_AssetFile;

class cKT_Skill_System;
// The core's skill system; set by its constructor, cleared by its destructor.
extern cKT_Skill_System* KT_Skills;

class cKT_Skill_System : public cKT_Collection<cKT_Skill> {
public:
    static constexpr const char* NAME = "Char Skills";
    static constexpr int32_t ITEM_COUNT = 62;
    static constexpr int32_t RECORD_SIZE = 24;

    cKT_Skill_System();
    ~cKT_Skill_System() override;

    int32_t Create();
    // The core's reset: the skills, the pool and the string table.
    void Clear() override;

    // Creates the pool, then loads character_skills.sin and character_skills.bin from the language's
    // folder. Returns the current error.
    int32_t PNP_Initialise();
    // The file's step on bytes already read (a damaged file is refused whole).
    int32_t Load_Skills(const uint8_t* data, size_t size, const char* path);
    // Fills a skill from a 24-byte character_skills.bin record; 1, or 0 without a skill.
    static int32_t Unpack_Skill(cKT_Skill* skill, const uint8_t* record);

    cKT_Skill* Get_Skill(int32_t key) const { return Item_At(key); }
    // The skill's weighting for the person; 0 for skill 0 or a number without a skill.
    float Get_Skill_Weighting(int32_t skill, const cKT_Character* person) const;
    const cKT_Strings* Get_Strings() const { return strings.get(); }
    // Takes ownership of a loaded table (the old one is freed).
    void Set_Strings(cKT_Strings* table) {
        if (table != strings.get()) strings.reset(table);
    }
    void Release_Strings() { strings.reset(); }
    cKT_NG_AllSkills& Get_Pool() { return pool; }

private:
    int32_t Apply_Skills(const cBPC_AssetFile& file);

    std::unique_ptr<cKT_Strings> strings;
    cKT_NG_AllSkills pool;
    bool creating = false;
};

/** @file cKT_Character.h Base of every person: five traits, experience and an optional career history. */
#pragma once

#include <cstdint>

#include "cESYS_Base.h"
#include "KT_Traits.h"
#include "cID.h"

class cKT_CV;
struct cKT_CV_Entry;

class cKT_Character : public cESYS_Base {
public:
    static constexpr int32_t TRAIT_COUNT = 5;
    static constexpr int32_t PART_SIZE = 16;
    static constexpr float EXPERIENCE_SCALE = 1000000.0f;

    cKT_Character() = default;
    ~cKT_Character() override;

    int32_t FS_Search(cFS_Form* form) override;

    virtual int32_t Update();
    virtual float Add_Skill_Experience(int32_t skill, float amount);
    virtual int32_t Assign_CV();
    virtual int32_t Release_CV();
    // Before a load: the save brings every CV and the skill pool anew, and a CV let go later would hand back
    // entries of the loaded pool.
    void Drop_CV_For_Load() { Destroy_CV(); }

    // Traits, character type and experience from a value 0..100 and a seed (same seed, same traits).
    void Roll_Traits(int32_t value, uint32_t seed);
    // A new person's experience at a club: the same club always gives the same value.
    static uint32_t Roll_Experience(cID club);
    int32_t Get_Experience_Band() const;
    float Get_Experience_Curve() const;
    float Get_Characteristic(int32_t index) const;
    int32_t Get_Characteristic_Percent(int32_t index) const;
    cKT_CV_Entry* Find_CV_Entry(int32_t skill) const;

    // Trait 1..5 (0..127), 0 for any other number.
    int32_t Get_Trait(int32_t trait) const;
    void Set_Trait(int32_t trait, int32_t value);
    KT_Traits Get_Traits() const { return KT_Traits::From_Words(traits, traits2); }
    float Get_Experience() const { return experience; }
    void Set_Experience(float value) { experience = value; }
    uint32_t Get_Character_Type() const { return character_type; }
    void Set_Character_Type(uint32_t type) { character_type = type; }
    cKT_CV* Get_CV() const { return cv; }
    // Staff taken on for a user carry this marker (bit 7 of the flag byte); a physio's automatic treatment
    // switch is the same bit.
    bool Is_User_Hire() const { return (traits2 & 0x80u) != 0; }
    void Set_User_Hire() { traits2 |= 0x80u; }
    void Set_User_Hire(bool on) { traits2 = on ? (traits2 | 0x80u) : (traits2 & ~0x80u); }
    // The character-type table row of this kind of person.
    uint32_t Get_Person_Type() const;

    // The 16-byte character part.
    void Fill_Character_Part(uint8_t* part) const;
    // Fills the 16-byte character part at `part` inside the owner's record, writes the whole owner record
    // through the serialiser, then the CV record when there is a CV.
    int32_t Serialise_Out(uint8_t* part, const uint8_t* owner_record, int32_t owner_size);
    // Restores the character part; with the has-CV flag, reads and restores the CV record too.
    int32_t Serialise_In(const uint8_t* part);
    // Whether a saved character part says a career history record follows its owner's record.
    static bool Part_Has_CV(const uint8_t* part);

protected:
    // Clears the traits (the bits that are not the character's stay), experience and type; destroys the CV.
    void Reset_Character();
    void Destroy_CV();

    uint32_t traits = 0;   // traits 1-4, seven bits each; bits 28-31 belong to others
    uint32_t traits2 = 0;  // trait 5 in bits 0-6, a flag in bit 7
    float experience = 0.0f;
    uint32_t character_type = 0;
    cKT_CV* cv = nullptr;
};

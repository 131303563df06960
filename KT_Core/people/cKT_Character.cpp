/** @file cKT_Character.cpp Base of every person: traits, experience, the career history and the character part. */
#include "cKT_Character.h"

#include <cmath>
#include <cstring>
#include <new>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "cBPC_Error.h"
#include "cKT_CV.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Person_Services.h"
#include "cKT_Skill_System.h"
#include "cSS_System.h"

namespace {
// Keeps a person's five 7-bit traits, experience and type in a few packed words, next to an
// optional career history. While a history exists, the experience band is read from its total;
// releasing it copies that total back into the stored experience. Saving fills the character part
// inside the owner's bytes, writes those bytes and then the history's record. Loading restores the
// part first, and a bit in it decides whether a history record is read next.
constexpr uint32_t TRAIT_MASK = 0x7Fu;
constexpr uint32_t OWN_TRAIT_BITS = 0x0FFFFFFFu;  // bits 28-31 of the first word are not the character's
constexpr uint32_t TRAIT2_FLAG = 0x80u;
constexpr uint32_t PART_HAS_CV = 0x80u;
// The flag is bit 7 in memory but bit 8 in the saved word, because saved bit 7 tells whether a
// history record follows.
constexpr uint32_t PART_FLAG = 0x100u;
constexpr double QUARTER_TURN = 1.5707963267948966;
}  // namespace

cKT_Character::~cKT_Character() { Destroy_CV(); }

int32_t cKT_Character::FS_Search(cFS_Form*) { return 1; }

int32_t cKT_Character::Update() {
    ESYS_Process();
    return cv != nullptr ? cv->Update_Overall(this) : 0;
}

// The history receives the raw amount, while the weighted gain goes to the weekly monitor and back
// to the caller. Skill 0 or a person without a history gains 0.
float cKT_Character::Add_Skill_Experience(int32_t skill, float amount) {
    if (skill == 0 || cv == nullptr) return 0.0f;
    const float gain = (KT_Skills != nullptr ? KT_Skills->Get_Skill_Weighting(skill, this) : 0.0f) * amount;
    cv->Add_Skill_Points(skill, this, amount);
    if (const cKT_CV_Entry* entry = cv->Find_Entry(skill)) {
        // Testing for points above 0 first keeps an entry with 0 points and a cap of 0 from
        // dividing 0 by 0. An entry with 50 points and a cap of 50 is full, so the monitor then
        // records 0.
        const bool full = entry->points > 0.0f && entry->points / entry->cap >= 1.0f;
        cv->Get_Monitor().Add(full ? 0.0f : gain);
    }
    return gain;
}

int32_t cKT_Character::Assign_CV() {
    if (cv != nullptr) return 1;
    cv = new (std::nothrow) cKT_CV();
    if (cv == nullptr) return 0;
    cv->Generate(this, experience);
    cID id;
    Get_ID(&id);
    // A failure while generating is taken from the global error state; the return value of
    // Generate is not looked at.
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Cant assign CV to character [%d]", id.GetItemIndex());
        Destroy_CV();  // its entries go back to the pool: no half-made history stays
        return 0;
    }
    if (cv->Get_Monitor().Start(static_cast<int32_t>(id.GetValue()), 0) == 0) {
        BPC_ErrorPrintf("Cant assign SP Monitor [%d]", id.GetItemIndex());
        return 0;
    }
    return 1;
}

int32_t cKT_Character::Release_CV() {
    // Has to happen before the history is destroyed, so that Get_Experience_Band gives the same
    // band from the stored value afterwards.
    if (cv != nullptr) experience = cv->Get_Total_Points();
    Destroy_CV();
    return 1;
}

void cKT_Character::Destroy_CV() {
    delete cv;
    cv = nullptr;
}

void cKT_Character::Reset_Character() {
    traits &= ~OWN_TRAIT_BITS;
    // The low byte holds trait 5 and the flag in bit 7, so both go; the upper 24 bits stay.
    traits2 &= ~0xFFu;
    experience = 0.0f;
    character_type = 0;
    Destroy_CV();
}

uint32_t cKT_Character::Get_Person_Type() const {
    cID id;
    Get_ID(&id);
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    return static_cast<uint32_t>(::Get_Character_Type(id.GetTypeIndex()));
}

void cKT_Character::Roll_Traits(int32_t value, uint32_t seed) {
    character_type = Get_Person_Type();
    // Stands in for the table row when there is no characteristics system; it has to outlive the
    // reference bound to it.
    KT_Character_Type_Row empty;
    const KT_Character_Type_Row& row =
        KT_Characteristics != nullptr ? KT_Characteristics->Get_Row(static_cast<KT_Character_Type>(character_type)) : empty;
    const float v = static_cast<float>(value) / 100.0f;
    int32_t s = static_cast<int32_t>(seed & 0x7FFFFFFFu);
    for (int32_t t = 1; t <= TRAIT_COUNT; ++t) {
        const float u = Random_Float(&s);
        const float a = row.scales[t - 1];
        const float b = row.minimums[t - 1];
        // Half of the scaled room above the minimum. With value 50, scale 0.5 and minimum 20, h is
        // 80 * 0.5 * 0.5 * 0.5 = 10, so a draw of 0 gives trait 30 and a draw of 1 gives 40.
        const float h = (100.0f - b) * v * a * 0.5f;
        Set_Trait(t, static_cast<int32_t>(b + h + u * h));
    }
    const float e = v * 1000000.0f;
    const float r = Random_Signed_Unit(&s);
    // Centres on 85% of the nominal value, with 15% either way: value 80 gives e = 800,000, so r =
    // -1 yields about 560,000 and r = 1 about 800,000.
    experience = e - 0.15f * e + r * 0.15f * e;
}

uint32_t cKT_Character::Roll_Experience(cID club) {
    const int32_t n = KT_Person_Services().Get_Club_Reputation(club);
    if (n < 0) return 0;
    // The low three bits of the reputation pick threshold 1 to 5: 0 gives 1.5, cut to 1; 5 gives 6
    // / 8 * 4 + 1 = 4; 7 gives 5. Reading i + 1 therefore stays within the thresholds' 0 to 7.
    const int32_t i = static_cast<int32_t>(static_cast<float>((n & 7) + 1) / 8.0f * 4.0f + 1.0f);
    const uint32_t lo = static_cast<uint32_t>(KT_Experience_Threshold(i) * 1000000.0f);
    const uint32_t hi = static_cast<uint32_t>(KT_Experience_Threshold(i + 1) * 1000000.0f);
    // Seeding from the club's ID makes the result repeat for as long as the club's reputation
    // value is unchanged.
    int32_t s = static_cast<int32_t>(club.GetValue() & 0x7FFFFFFFu);
    const uint32_t step = static_cast<uint32_t>(Random_Next_Seed(&s));
    // Halving keeps the result in the lower half of the band; a span of 0 is caught below, before
    // it could be a divisor.
    const uint32_t span = (hi - lo) / 2;
    return span == 0 ? lo : lo + step % span;
}

int32_t cKT_Character::Get_Experience_Band() const {
    const float points = cv != nullptr ? cv->Get_Total_Points() : experience;
    return KT_Experience_Level(points / 1000000.0f);
}

float cKT_Character::Get_Experience_Curve() const {
    // The sine rises fast and flattens near the top: 500,000 gives about 70.7 and 1,000,000 gives
    // 100.
    return static_cast<float>(std::sin(static_cast<double>(experience) / 1000000.0 * QUARTER_TURN) * 100.0);
}

float cKT_Character::Get_Characteristic(int32_t index) const {
    if (index == 0 || KT_Characteristics == nullptr) return 0.0f;
    const cKT_Characteristic* c = KT_Characteristics->Get_Characteristic(index);
    return c != nullptr ? c->Evaluate(Get_Traits()) : 0.0f;
}

int32_t cKT_Character::Get_Characteristic_Percent(int32_t index) const {
    return static_cast<int32_t>(Get_Characteristic(index) * 100.0f);
}

cKT_CV_Entry* cKT_Character::Find_CV_Entry(int32_t skill) const { return cv != nullptr ? cv->Find_Entry(skill) : nullptr; }

int32_t cKT_Character::Get_Trait(int32_t trait) const {
    if (trait >= 1 && trait <= 4) return static_cast<int32_t>((traits >> (7 * (trait - 1))) & TRAIT_MASK);
    if (trait == 5) return static_cast<int32_t>(traits2 & TRAIT_MASK);
    return 0;
}

void cKT_Character::Set_Trait(int32_t trait, int32_t value) {
    // Values outside 0 to 127 wrap instead of being clamped: 130 is stored as 2.
    const uint32_t v = static_cast<uint32_t>(value) & TRAIT_MASK;
    if (trait >= 1 && trait <= 4) {
        const int32_t shift = 7 * (trait - 1);
        traits = (traits & ~(TRAIT_MASK << shift)) | (v << shift);
    } else if (trait == 5) {
        traits2 = (traits2 & ~TRAIT_MASK) | v;
    }
}

void cKT_Character::Fill_Character_Part(uint8_t* part) const {
    BPC_PutU32(part + 0, traits & OWN_TRAIT_BITS);
    uint32_t word = traits2 & TRAIT_MASK;
    if (cv != nullptr) word |= PART_HAS_CV;
    if ((traits2 & TRAIT2_FLAG) != 0) word |= PART_FLAG;
    BPC_PutU32(part + 4, word);
    BPC_PutF32(part + 8, experience);
    BPC_PutU32(part + 12, character_type);
}

int32_t cKT_Character::Serialise_Out(uint8_t* part, const uint8_t* owner_record, int32_t owner_size) {
    Fill_Character_Part(part);
    SS_System().WriteBytes(owner_record, owner_size);
    // After a failed write no history record may follow the owner's bytes.
    if (BPC_ISFATAL() || cv == nullptr) return BPC_Error().GetCurrent();
    uint8_t record[cKT_CV::RECORD_SIZE];
    cv->Serialise_Out(record);
    SS_System().WriteBytes(record, cKT_CV::RECORD_SIZE);
    return BPC_Error().GetCurrent();
}

bool cKT_Character::Part_Has_CV(const uint8_t* part) { return (BPC_GetU32(part + 4) & PART_HAS_CV) != 0; }

int32_t cKT_Character::Serialise_In(const uint8_t* part) {
    // The old values are kept for the fatal path at the end, which puts them back when the history
    // record is refused.
    const uint32_t old_traits = traits;
    const uint32_t old_traits2 = traits2;
    const float old_experience = experience;
    const uint32_t old_type = character_type;
    traits = (traits & ~OWN_TRAIT_BITS) | (BPC_GetU32(part + 0) & OWN_TRAIT_BITS);
    const uint32_t word = BPC_GetU32(part + 4);
    // Moves the flag back down to bit 7. A saved word of 0x1A5 means trait 5 = 37, a history
    // record and the flag set, which gives a low byte of 0xA5.
    traits2 = (traits2 & ~0xFFu) | (word & TRAIT_MASK) | ((word & PART_FLAG) != 0 ? TRAIT2_FLAG : 0u);
    experience = BPC_GetF32(part + 8);
    character_type = BPC_GetU32(part + 12);
    if ((word & PART_HAS_CV) == 0) return BPC_Error().GetCurrent();
    // Remembers whether the history was made here, since a failure may destroy just that one and
    // not a history the person already had.
    const bool fresh = cv == nullptr;
    if (fresh) cv = new (std::nothrow) cKT_CV();
    if (cv == nullptr) return BPC_Error().SetError(BPC_ERR_MEMORY, "cKT_Character", 1104);
    uint8_t record[cKT_CV::RECORD_SIZE];
    SS_System().ReadBytes(record, cKT_CV::RECORD_SIZE);
    if (!BPC_ISFATAL()) cv->Serialise_In(record, this);
    // A refused record took nothing from the pool: a history made for it goes again.
    if (BPC_ISFATAL() && fresh) Destroy_CV();
    if (BPC_ISFATAL()) {
        traits = old_traits;
        traits2 = old_traits2;
        experience = old_experience;
        character_type = old_type;
    }
    return BPC_Error().GetCurrent();
}

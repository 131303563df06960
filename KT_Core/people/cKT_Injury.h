/** @file cKT_Injury.h A player's injury: its kind from the fixed table, its duration, healing, treatment and texts. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"

class cKT_Character;
class cKT_Person;
class cKT_Player;

// One row of the injury kind table.
struct sKT_Injury_Kind {
    uint8_t grade;         // 'A'..'E', 0 for no injury
    uint8_t clearance;     // daily chance (percent) that a player whose time has run out is declared fit
    uint8_t weeks_min;
    uint8_t weeks_max;     // below weeks_min for the off-field absences
    uint8_t complication;  // percent, scaled by how little the physio knows
    uint8_t base_fitness;  // percent an injured player keeps before his Rebound counts
    int16_t specific_name; // core string
    uint8_t keeper_only;
    int16_t general_name;  // core string
    uint8_t physio_skill;  // the skill a physio needs for this kind
    uint8_t serial;        // not read
};

class cKT_Injury {
public:
    static constexpr int32_t RECORD_SIZE = 32;
    static constexpr int32_t OFF_REMAINING = 24;  // the float of minutes still to heal
    static constexpr int32_t KIND_COUNT = 38;
    static constexpr int32_t FIRST_ABSENCE_KIND = 34;
    static constexpr uint32_t FLAG_BASE_FITNESS = 0xFFu;
    static constexpr uint32_t FLAG_TREATED = 0x100u;
    static constexpr uint32_t FLAG_COMPLICATION = 0x200u;
    static constexpr int32_t PHYSIO_SKILL = 34;         // the skill every treatment trains
    static constexpr int32_t DIAGNOSIS_SKILL = 46;      // read by the fitness estimate
    static constexpr int32_t REBOUND_CHARACTERISTIC = 9;

    // The row of a kind; a kind outside the table reads as row 0 (no injury).
    static const sKT_Injury_Kind& Get_Kind(int32_t kind);

    // Kind 0 starting now, nothing to heal.
    void Reset();
    // A fresh injury of `kind` starting now, its duration rolled.
    void Create(int32_t kind);
    // Duration from the kind's range of weeks (two to seven days when it has none); remaining, expected
    // duration and base fitness follow it.
    void Roll_Duration();
    // A kind drawn from the game generator; the light form makes the middle band rarer.
    static int32_t Pick_Random_Injury(bool may_be_goalkeeper);
    static int32_t Pick_Random_Injury_Light(bool may_be_goalkeeper);

    // Counts `minutes` off the remaining time; the step that uses it up stamps the end with now.
    void Heal(float minutes);
    bool Is_Injured() const { return remaining > 0.0f; }
    bool Is_Absence_Kind() const { return kind >= FIRST_ABSENCE_KIND && kind < KIND_COUNT; }
    bool Is_Treated() const { return (flags & FLAG_TREATED) != 0; }
    bool Has_Complication() const { return (flags & FLAG_COMPLICATION) != 0; }
    // 0..1 of the way to recovery; 1 when healed or without a duration.
    float Get_Recovery_Fraction() const;
    // The day (midnight) the injury was expected to end; 0 when that sum is 0.
    KT_GameTime Get_Expected_End_Day() const;
    // Minutes gained on the expected end day, 0 when none.
    int32_t Get_Time_Saved() const;

    // Percent of fitness an injured player keeps, 0..100, from the kind and the player's Rebound (0..1).
    int32_t Get_Fitness_Percent_For(float rebound) const;
    int32_t Get_Fitness_Percent(const cKT_Character* person) const;
    // A physio of the person's club diagnoses a new injury (treatment may go wrong, the person's Rebound
    // shortens it to whole days): 1 when one did, 0 without a club or a physio.
    int32_t Apply_Physio_Treatment(cKT_Person* person);
    // Minutes the user's physio expects the injury to last.
    uint32_t Get_Recovery_Time(const cKT_Player* player) const;
    // The user's medical staff's view of the player's fitness (percent) and of his return (game time).
    int32_t Estimate_Fitness(const cKT_Player* player) const;
    KT_GameTime Estimate_Return(const cKT_Player* player) const;

    // Core-string texts.
    const char* Get_Name() const;
    const char* Get_Text() const;
    const char* Get_Grade_Text() const;
    static const char* Get_Kind_Name(int32_t kind);
    static const char* Get_Kind_Short_Name(int32_t kind);

    int32_t Calc_Checksum() const;

    // The 32 bytes of the record, little-endian, in field order.
    void Write_Record(uint8_t* record) const;
    void Read_Record(const uint8_t* record);

    uint32_t flags = 0;
    int32_t kind = 0;
    KT_GameTime start = 0;
    uint32_t duration = 0;
    uint32_t expected_duration = 0;
    int32_t base_fitness = 0;
    float remaining = 0.0f;
    KT_GameTime end = 0;

private:
    static int32_t Pick(bool may_be_goalkeeper, float middle_threshold);
    const sKT_Injury_Kind& Row() const { return Get_Kind(kind); }
};

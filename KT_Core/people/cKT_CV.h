/** @file cKT_CV.h A person's career history: one skill entry per applicable skill and a weekly skill-point monitor. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_CV_Entry.h"
#include "cKT_Weekly_History.h"

class cKT_Character;

// Experience level (1-8) of a fraction of the 1,000,000 scale.
int32_t KT_Experience_Level(float fraction);
// The level thresholds, index 0 to 7.
float KT_Experience_Threshold(int32_t index);
// Any sum of 999,998 or more counts as the full 1,000,000.
float KT_Cap_Experience(float points);

class cKT_CV {
public:
    static constexpr int32_t RECORD_SIZE = 760;
    static constexpr int32_t MAX_ENTRIES = 61;
    static constexpr int32_t RESERVED_WORDS = 6;

    cKT_CV() = default;
    ~cKT_CV();
    cKT_CV(const cKT_CV&) = delete;
    cKT_CV& operator=(const cKT_CV&) = delete;

    cKT_CV_Entry* Find_Entry(int32_t skill) const;
    float Get_Total_Points() const;
    float Get_Total_Fraction() const;
    int32_t Get_Points_To_Next_Level() const;
    int32_t Generate(cKT_Character* person, float experience);
    int32_t Add_Skill_Points(int32_t skill, cKT_Character* person, float amount);
    int32_t Reduce_Skill_Rating(int32_t skill);
    int32_t Update_Overall(cKT_Character* person);
    int32_t Reserve(int32_t n);
    void Clear();
    void Clear_Trained_Flags();
    // The staff's in-use flag is the trained flag (0x100 of the skill word).
    void Clear_Skills_In_Use() { Clear_Trained_Flags(); }
    static constexpr uint32_t IN_USE = 0x100u;

    // The entry with the most points (the last of equals) / the fewest (the first of equals; an entry at
    // 1,000,000 points or more is never the weakest); null when none.
    cKT_CV_Entry* Get_Best_Entry() const;
    cKT_CV_Entry* Get_Weakest_Entry() const;
    // Skill kinds by the skill's flag word: 1 = 0x10000, 2 = 0x20000, 3 = 0x40000, 4 = 0x8000.
    static uint32_t Kind_Flag(int32_t kind);
    // The ids of the entries whose skill has the kind's flag (0x10 for List_Entries_Of_Kind_1), into `out`
    // sized to the entry count; returns how many. 0 for an unknown kind.
    int32_t List_Entries_Of_Kind(int32_t kind, cBPC_Filter<cID>* out) const;
    int32_t List_Entries_Of_Kind_1(cBPC_Filter<cID>* out) const;

    // The 760-byte record; reading keeps only IDs of entries (the pool's own block brings them back).
    void Serialise_Out(uint8_t* record) const;
    int32_t Serialise_In(const uint8_t* record, cKT_Character* person);

    int32_t Get_Entry_Count() const { return entries.GetCount(); }
    cID Get_Entry_ID(int32_t i) const { return entries.GetAt(i); }
    cKT_CV_Entry* Get_Entry(int32_t i) const;
    float Get_Stored_Total() const { return total; }
    cKT_Weekly_History& Get_Monitor() { return monitor; }
    const cKT_Weekly_History& Get_Monitor() const { return monitor; }

    uint32_t reserved[RESERVED_WORDS] = {};

private:
    cBPC_Filter<cID> entries;
    float total = 0.0f;
    cKT_Weekly_History monitor;
};

// Copies the ids of `from` into `to`, resized to its length; returns the count.
int32_t Copy_ID_List(const cBPC_Filter<cID>& from, cBPC_Filter<cID>* to);

// The overall level of `points`, or of the CV's total when `points` is 0.
int32_t Get_Overall_Level(float points, const cKT_CV* cv);

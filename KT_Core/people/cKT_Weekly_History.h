/** @file cKT_Weekly_History.h A year of weekly sums (the skill-point monitor and other weekly records). */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cBPC_Filter.h"

class cKT_Weekly_History {
public:
    static constexpr int32_t WEEKS = 52;
    static constexpr int32_t LABEL_SIZE = 256;
    static constexpr int32_t RECORD_SIZE = 488;

    cKT_Weekly_History();
    ~cKT_Weekly_History();
    cKT_Weekly_History(const cKT_Weekly_History&) = delete;
    cKT_Weekly_History& operator=(const cKT_Weekly_History&) = delete;

    // Reset, then start counting weeks from now.
    int32_t Start(int32_t value1, int32_t value2);
    void Reset();
    // Adds into the current week, or starts a new newest week (older values move one place).
    void Add(float x);
    // The stored values from the oldest down to index 1 (the current week left out), zeros only when asked.
    int32_t Copy_Values(cBPC_Filter<float>* list, int32_t keep_zeros) const;
    float Average() const;
    float Max_Value() const;

    // The 488-byte history record.
    void Serialise_Out(uint8_t* record) const;
    // Raises a corrupt-load error for a stored count above 52 and changes nothing then.
    int32_t Serialise_In(const uint8_t* record);
    // False for a record whose stored count is beyond its slots.
    static bool Record_Valid(const uint8_t* record);

    int32_t Get_Count() const { return values.GetCount(); }
    float Get_Value(int32_t index) const { return values.GetAt(index); }
    int16_t Get_Week() const { return current_week; }
    KT_GameTime Get_Start_Time() const { return start_time; }
    int32_t Get_Value1() const { return value1; }
    int32_t Get_Value2() const { return value2; }

    uint8_t label[LABEL_SIZE] = {};
    float extra = 0.0f;

private:
    int32_t value1 = 0;
    int32_t value2 = 0;
    KT_GameTime start_time = 0;
    int16_t current_week = -1;
    cBPC_Filter<float> values;
};

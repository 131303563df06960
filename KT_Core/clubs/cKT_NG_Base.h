/** @file cKT_NG_Base.h A facility's common part: level, six values, wear, condition, repair and a pending change. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_Base : public cESYS_Base {
public:
    // Flag bits.
    static constexpr uint32_t TEXT_3_MASK = 0xFFFFu;
    static constexpr int32_t CATALOGUE_MARK_SHIFT = 16;  // bits 16-23
    static constexpr int32_t LEVEL_SHIFT = 24;           // bits 24-26: level - 1
    static constexpr uint32_t FLAG_CHANGE_PENDING = 1u << 27;
    static constexpr uint32_t FLAG_ACTIVE = 1u << 28;
    static constexpr uint32_t FLAG_BUSY = 1u << 29;  // repairing
    static constexpr uint32_t FLAG_REPAIR_WARNED = 1u << 30;
    static constexpr uint32_t FLAG_APPROVED = 1u << 31;
    // State bits.
    static constexpr uint32_t STATE_NEEDS_REPAIR = 1u << 0;
    static constexpr int32_t PROGRESS_SHIFT = 1;  // bits 1-8
    static constexpr uint32_t STATE_MASK = 0x1FFu;
    // Process results.
    static constexpr int32_t RESULT_DONE = 0x01;
    static constexpr int32_t RESULT_INACTIVE = 0x04;
    static constexpr int32_t RESULT_CHANGING = 0x08;
    static constexpr int32_t RESULT_CHANGE_COMPLETE = 0x10;
    static constexpr int32_t RESULT_REPAIRING = 0x20;
    static constexpr int32_t RESULT_REPAIR_COMPLETE = 0x40;
    static constexpr int32_t RESULT_NEEDS_REPAIR = 0x80;

    static constexpr int32_t VALUES = 6;
    static constexpr int32_t BASE_RECORD_SIZE = 80;
    static constexpr float REPAIR_PRICE_SHARE = 0.2f;
    static constexpr float REPAIR_WEAR_STEPS = 4.0f;  // a day of repair undoes four days of wear

    cKT_NG_Base();
    ~cKT_NG_Base() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    // Back to an inactive facility: values, flags, times and target zero, condition 1.
    virtual void Clear();
    // The day's step at time `now`: a result of the RESULT_* bits; RESULT_INACTIVE for a cleared facility.
    virtual int32_t Process(KT_GameTime now);
    virtual const char* Get_Name_Text() const;
    // Value 0-5; 0 for another index.
    float Get_Value(int32_t index) const;
    virtual int32_t Is_Facility() const { return 0; }
    bool Is_Busy() const { return (flags & FLAG_BUSY) != 0; }
    bool Is_Repair_Warned() const { return (flags & FLAG_REPAIR_WARNED) != 0; }
    void Set_Repair_Warned(bool warned);
    bool Is_Change_Pending() const { return (flags & FLAG_CHANGE_PENDING) != 0; }
    bool Is_Approved() const { return (flags & FLAG_APPROVED) != 0; }
    bool Is_Active() const { return (flags & FLAG_ACTIVE) != 0; }
    // 1-8.
    int32_t Get_Level() const { return static_cast<int32_t>((flags >> LEVEL_SHIFT) & 7u) + 1; }
    // 100 without a change under way or once its end has passed.
    int32_t Get_Progress_Percent(KT_GameTime now) const;
    KT_GameTime Get_Time_Left(KT_GameTime now) const;
    // The board's word on a pending change; the base always agrees.
    virtual int32_t Request_Approval();
    // Starts a repair: 0 while one is under way.
    virtual int32_t Start_Work();
    // The mean of the six values; with mode 1 scaled by level / 8.
    float Get_Level_Value(int32_t mode) const;
    // Days a repair from the present condition takes: ceil((1 - condition) / (4 x wear)); 0 without wear.
    int32_t Get_Repair_Days() const;
    // What a repair from the present condition costs: price x 0.2 x (wear x 4) x days, truncated.
    int32_t Get_Repair_Cost() const;

    // Bytes 0-79 of the facility record. A null record is refused with an error.
    int32_t Write_Record(uint8_t* record) const;
    // Refuses (BPC_ERR_SS_CORRUPT_LOAD, nothing taken) a record whose numbers no facility could hold.
    int32_t Read_Record(const uint8_t* record);
    // Bytes 0-79 hold what a facility can: the one test of both the load and the save.
    static bool Is_Sound_Record(const uint8_t* record);

    uint16_t name_string = 0;
    uint16_t second_string = 0;
    uint32_t flags = 0;
    uint32_t state = 0;
    cID id;
    int32_t catalogue_index = 0;
    float values[VALUES] = {};
    int32_t price = 0;
    float wear = 0.0f;
    float condition = 1.0f;
    float repair_cost_total = 0.0f;
    int32_t duration = 0;  // days a change takes
    KT_GameTime end_time = 0;
    KT_GameTime work_start = 0;
    KT_GameTime last_finished = 0;
    cID target;  // the catalogue facility a pending change leads to

protected:
    void Clear_Base();
};

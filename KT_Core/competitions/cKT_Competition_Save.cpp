/** @file cKT_Competition_Save.cpp A competition's save record: its state bits, dates and both tables. */
#include "cKT_Competition.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"

namespace {
struct State_Bit {
    uint32_t rule;    // in the rule word
    uint32_t record;  // in the record's first word
};
// Packs scattered rule word bits into the lowest five bits of the record: ENDED is bit 18 in
// memory and bit 2 in the record. Serialise_In refuses any bit outside 0x1F, so a new entry here
// needs a wider mask there.
constexpr State_Bit STATE_BITS[] = {
    {cKT_Competition::NOT_RUNNING, 1u << 0},     {cKT_Competition::FIXTURES_SCHEDULED, 1u << 1},
    {cKT_Competition::ENDED, 1u << 2},           {cKT_Competition::HAS_CALENDAR, 1u << 3},
    {cKT_Competition::ONE_YEAR_SEASON, 1u << 4},
};
// Four dates of 4 bytes fill offsets 8 to 23; bytes 24 to 31 stay zero before the first table at
// 32.
constexpr int32_t DATE_OFFSET = 8;
}  // namespace

KT_GameTime cKT_Competition::To_Game_Time(BPC_PackedTime date) {
    if (date == 0 || Get_Year_Table() == nullptr) return 0;
    const KT_GameTime time = Recompose_Time(&date);
    return time == BPC_TIME_OUT_OF_RANGE ? 0 : time;
}

void cKT_Competition::Serialise_Out(uint8_t* record) const {
    if (record == nullptr) return;
    std::memset(record, 0, RECORD_SIZE);
    uint32_t state = 0;
    for (const State_Bit& bit : STATE_BITS) {
        if (Has_State(bit.rule)) state |= bit.record;
    }
    BPC_PutU32(record, state);
    BPC_PutI32(record + 4, booked_results);
    const BPC_PackedTime dates[4] = {first_date, last_date, season_start, season_end};
    for (int32_t i = 0; i < 4; ++i) BPC_PutU32(record + DATE_OFFSET + 4 * i, To_Game_Time(dates[i]));
    this_year.Save_Record(record + TABLE_OFFSET);
    last_year.Save_Record(record + LAST_TABLE_OFFSET);
    BPC_PutU32(record + CHECK_OFFSET, CHECK_VALUE);
}

int32_t cKT_Competition::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // Without a year table the stored minutes cannot be turned into dates, so the current dates
    // are kept and the stored ones are not checked.
    const bool dated = Get_Year_Table() != nullptr;
    BPC_PackedTime dates[4] = {first_date, last_date, season_start, season_end};
    bool sound = BPC_GetU32(record + CHECK_OFFSET) == CHECK_VALUE && (BPC_GetU32(record) & ~0x1Fu) == 0 &&
                 BPC_GetI32(record + 4) >= 0 &&
                 cKT_Comp_Table::Check_Record(record + TABLE_OFFSET) &&
                 cKT_Comp_Table::Check_Record(record + LAST_TABLE_OFFSET);
    // Dates are decoded into the local array, so a bad one can still refuse the record before any
    // member has changed. A stored 0 restores an unset date.
    for (int32_t i = 0; sound && dated && i < 4; ++i) {
        const KT_GameTime time = BPC_GetU32(record + DATE_OFFSET + 4 * i);
        if (time > Get_Last_Minute()) {
            sound = false;
        } else if (time == 0) {
            dates[i] = 0;
        } else {
            Decompose_Time(time, &dates[i]);
        }
    }
    if (!sound) {
        BPC_WarningPrintf("Competition [%d]: damaged save record refused", id.GetItemIndex());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
    }

    const uint32_t state = BPC_GetU32(record);
    // Only the five listed bits are set or cleared; the rest of the rule word, such as EUROPEAN,
    // keeps its value.
    for (const State_Bit& bit : STATE_BITS) {
        flags = (state & bit.record) != 0 ? (flags | bit.rule) : (flags & ~bit.rule);
    }
    booked_results = BPC_GetI32(record + 4);
    first_date = dates[0];
    last_date = dates[1];
    season_start = dates[2];
    season_end = dates[3];
    // The question counters are not part of the record, so they restart at zero.
    question_counters[0] = question_counters[1] = 0;

    // The record does not hold the team amount, so the rules must be loaded before this call. Both
    // tables are created anew at that size, with at least one place, before their entries are
    // read.
    const int32_t teams = static_cast<int32_t>(Get_Team_Amount());
    this_year.Clear();
    this_year.Create(cKT_Comp_Table::NAME, teams > 0 ? teams : 1);
    this_year.Set_Competition(this);
    this_year.Load_Record(record + TABLE_OFFSET);
    last_year.Clear();
    last_year.Create(cKT_Comp_Table::LAST_SEASON_NAME, teams > 0 ? teams : 1);
    last_year.Set_Competition(this);
    return last_year.Load_Record(record + LAST_TABLE_OFFSET);
}

/** @file cKT_Clock.cpp The game clock: advancing, calendar boundaries, season dates and the TIME block. */
#include "cKT_Clock.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cSS_System.h"

namespace {
constexpr int32_t kFriday = 5;
constexpr int32_t kThursday = 4;
}  // namespace

// Every field returns to its initial value, day_callback included, so a callback has to be set
// again after a reset.
void cKT_Clock::Reset() { *this = cKT_Clock{}; }

// Moves the time on, then compares the new date with the last_ fields to find the boundaries
// crossed. The NEW and MARK flags describe this step only and are cleared first; the EVENT flags
// are not cleared here and stay set until other code takes them.
int32_t cKT_Clock::Advance(uint32_t minutes) {
    flags &= ~(KT_CLOCK_NEW_DAY | KT_CLOCK_WEEK_MARK | KT_CLOCK_NEW_MONTH | KT_CLOCK_NEW_YEAR);
    previous = now;
    now += minutes;
    // Without the year table packed_now keeps its old date, so the checks below see no new day,
    // month or year.
    if (Get_Year_Table() != nullptr) Decompose_Time(now, &packed_now);

    const uint32_t month = Packed_Month(packed_now);
    // Only forward changes count; the year's turn is the one backward step that is a new month.
    if (month > last_month || (last_month == 12 && month == 1)) {
        last_month = month;
        flags |= KT_CLOCK_NEW_MONTH | KT_CLOCK_MONTH_EVENT;
    }
    // The distance to the last mark stops further steps on the same Friday from marking the week
    // again: a mark at 00:00 and a step to 18:00 are less than a day apart.
    if (now - last_week_mark > KT_MINUTES_PER_DAY && Get_Day_Of_Week(&packed_now) == kFriday) {
        flags |= KT_CLOCK_WEEK_MARK | KT_CLOCK_WEEK_EVENT;
        last_week_mark = now;
    }
    if (Packed_Day(packed_now) != last_day) {
        flags |= KT_CLOCK_NEW_DAY | KT_CLOCK_DAY_EVENT;
        last_day = Packed_Day(packed_now);
        // The callback runs once per call, however many days the step spans. At that point
        // last_day is already updated, but the year flag and the season dates are not.
        if (day_callback != nullptr) day_callback();
    }
    if (Packed_Year(packed_now) != last_year) {
        flags |= KT_CLOCK_NEW_YEAR | KT_CLOCK_YEAR_EVENT;
        last_year = Packed_Year(packed_now);
    }
    // This holds for each step that lands on 1 June, so the dates are recomputed during that day
    // and keep the hour and minute of its last step.
    if (Packed_Day(packed_now) == 1 && Packed_Month(packed_now) == 6) Set_Season_Dates();
    return 1;
}

KT_GameTime cKT_Clock::Date_In_Year(uint32_t day, uint32_t month, int32_t year_offset) const {
    // A negative offset works too, because the unsigned addition wraps round to the earlier year.
    const uint32_t year = Packed_Year(packed_now) + static_cast<uint32_t>(year_offset);
    const BPC_PackedTime date =
        Make_Packed_Time(day, month, year, Packed_Hour(packed_now), Packed_Minute(packed_now));
    return Recompose_Time(&date);
}

// The dates are relative to the current year. Computed on 1 June 2024, the June, August and
// Christmas dates fall in 2024, and the January, March and April ones in 2025.
void cKT_Clock::Set_Season_Dates() {
    Set_March_Deadline();
    Set_Christmas_Date();
    Set_April_Date();
    Set_January_Window();
    Set_First_Of_June_Date();
    Set_Season_End_Date();
}

// Steps back from 31 March of next year to the last Thursday of the month: 31 March 2025 is a
// Monday, so the result is 27 March.
void cKT_Clock::Set_March_Deadline() {
    BPC_PackedTime date = Make_Packed_Time(31, 3, Packed_Year(packed_now) + 1, Packed_Hour(packed_now),
                                           Packed_Minute(packed_now));
    while (Get_Day_Of_Week(&date) != kThursday) Decrement_Day(&date);
    march_deadline = Recompose_Time(&date);
}

void cKT_Clock::Set_Christmas_Date() { christmas = Date_In_Year(24, 12, 0); }

void cKT_Clock::Set_April_Date() {
    // Picks the second Sunday of next year's April, with weekdays counted from Sunday as 0. If the
    // 1st is a Tuesday (2), the day is 15 - 2 = 13; if it is a Sunday, the formula would give 15,
    // the third one, hence the separate 8.
    const int32_t first = Get_Day_Of_Week_DMY(1, 4, static_cast<int32_t>(Packed_Year(packed_now)) + 1);
    const uint32_t day = first == 0 ? 8u : static_cast<uint32_t>(15 - first);
    april_date = Date_In_Year(day, 4, 1);
}

void cKT_Clock::Set_January_Window() {
    january_start = Date_In_Year(1, 1, 1);
    january_end = Date_In_Year(31, 1, 1);
}

void cKT_Clock::Set_First_Of_June_Date() { june_first = Date_In_Year(1, 6, 0); }

void cKT_Clock::Set_Season_End_Date() { august_end = Date_In_Year(31, 8, 0); }

// The word order is the save format and must match Decode. The last word is the callback's place
// and is written as 0.
void cKT_Clock::Encode(uint8_t out[RECORD_SIZE]) const {
    const uint32_t words[WORD_COUNT] = {flags,          start,          target,        now,          previous,
                                        last_day,       last_week_mark, last_month,    last_year,    packed_now,
                                        april_date,     march_deadline, january_start, january_end,  june_first,
                                        august_end,     christmas,      0u};
    for (int32_t i = 0; i < WORD_COUNT; ++i) BPC_PutU32(out + 4 * i, words[i]);
}

// day_callback keeps the value it had before loading.
void cKT_Clock::Decode(const uint8_t in[RECORD_SIZE]) {
    cBPC_Reader r(in, RECORD_SIZE);
    flags = r.U32("flags");
    start = r.U32("start");
    target = r.U32("target");
    now = r.U32("now");
    previous = r.U32("previous");
    last_day = r.U32("last day");
    last_week_mark = r.U32("last week mark");
    last_month = r.U32("last month");
    last_year = r.U32("last year");
    packed_now = r.U32("packed now");
    april_date = r.U32("april date");
    march_deadline = r.U32("march deadline");
    january_start = r.U32("january start");
    january_end = r.U32("january end");
    june_first = r.U32("june first");
    august_end = r.U32("august end");
    christmas = r.U32("christmas");
    // The callback word is never taken: no code address comes from a file.
}

int32_t cKT_Clock::Serialise_Out() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(RECORD_SIZE, SAVE_TAG, 1);
    // No record is written after a failed header.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t record[RECORD_SIZE];
    Encode(record);
    return ss.WriteBytes(record, RECORD_SIZE);
}

int32_t cKT_Clock::Serialise_In() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(SAVE_TAG, RECORD_SIZE, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The block must hold exactly one record; another count is reported as a corrupt save before
    // any record bytes are read.
    if (ss.GetCount() != 1) {
        BPC_ErrorPrintf("Save block TIME: %d records instead of one\n", ss.GetCount());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    // The bytes go to a local buffer and are decoded only after the read succeeded, so an early
    // return leaves the running clock as it was.
    uint8_t record[RECORD_SIZE];
    ss.ReadBytes(record, RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Decode(record);
    return BPC_Error().GetCurrent();
}

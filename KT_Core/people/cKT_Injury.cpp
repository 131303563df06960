/** @file cKT_Injury.cpp The injury record: kind table, random kinds, durations, healing, texts and checksum. */
#include "cKT_Injury.h"

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "KT_Core_Helpers.h"
#include "cKT_Person.h"
#include "kt_strings.h"

namespace {

// grade, clearance %, weeks min, weeks max, complication %, base fitness %, specific name, keeper only,
// general name, physio skill, serial
constexpr sKT_Injury_Kind KINDS[cKT_Injury::KIND_COUNT] = {
    {0, 100, 0, 0, 0, 0, 77, 0, 77, 0, 1},  // 0
    {'A', 90, 16, 32, 80, 50, 78, 0, 350, 36, 2},  // 1
    {'A', 80, 40, 78, 100, 50, 79, 0, 350, 36, 3},  // 2
    {'A', 90, 16, 40, 50, 50, 80, 0, 347, 35, 4},  // 3
    {'A', 80, 26, 52, 100, 50, 81, 0, 349, 38, 5},  // 4
    {'A', 90, 12, 26, 50, 50, 82, 0, 349, 38, 6},  // 5
    {'A', 90, 12, 52, 90, 50, 83, 0, 354, 42, 7},  // 6
    {'B', 90, 12, 26, 50, 50, 85, 0, 350, 36, 8},  // 7
    {'B', 90, 6, 52, 30, 50, 87, 0, 348, 37, 9},  // 8
    {'B', 90, 6, 40, 30, 50, 88, 0, 347, 35, 10},  // 9
    {'B', 100, 6, 12, 0, 80, 89, 0, 355, 41, 11},  // 10
    {'B', 100, 6, 20, 0, 80, 90, 0, 355, 41, 12},  // 11
    {'B', 100, 6, 8, 0, 90, 91, 0, 354, 42, 13},  // 12
    {'B', 100, 3, 6, 0, 60, 92, 0, 351, 39, 14},  // 13
    {'B', 100, 6, 12, 0, 50, 93, 0, 346, 35, 15},  // 14
    {'B', 100, 6, 8, 0, 90, 94, 0, 354, 42, 16},  // 15
    {'B', 90, 6, 8, 0, 50, 95, 0, 348, 37, 17},  // 16
    {'B', 90, 6, 8, 0, 60, 96, 0, 346, 35, 18},  // 17
    {'B', 100, 3, 12, 20, 70, 98, 0, 355, 41, 19},  // 18
    {'B', 100, 5, 10, 30, 70, 99, 0, 355, 41, 20},  // 19
    {'B', 100, 8, 12, 100, 50, 100, 0, 352, 40, 21},  // 20
    {'C', 100, 2, 12, 0, 50, 102, 0, 348, 37, 22},  // 21
    {'C', 100, 2, 4, 0, 70, 103, 0, 353, 42, 23},  // 22
    {'C', 100, 8, 16, 50, 50, 104, 0, 348, 37, 24},  // 23
    {'C', 100, 2, 12, 0, 50, 105, 0, 348, 40, 25},  // 24
    {'C', 100, 2, 12, 0, 50, 106, 0, 348, 37, 26},  // 25
    {'C', 100, 4, 8, 0, 80, 107, 1, 356, 41, 27},  // 26
    {'C', 100, 2, 3, 0, 80, 108, 1, 356, 41, 28},  // 27
    {'D', 100, 0, 0, 0, 90, 109, 0, 348, 37, 29},  // 28
    {'D', 100, 1, 3, 0, 90, 110, 0, 348, 37, 30},  // 29
    {'D', 100, 1, 3, 0, 90, 111, 0, 348, 37, 31},  // 30
    {'D', 100, 1, 3, 0, 90, 112, 0, 348, 37, 32},  // 31
    {'D', 100, 1, 3, 0, 90, 114, 0, 350, 36, 33},  // 32
    {'D', 100, 1, 2, 0, 90, 115, 0, 348, 40, 34},  // 33
    {'E', 100, 1, 0, 0, 90, 116, 0, 357, 42, 35},  // 34
    {'E', 100, 1, 0, 0, 90, 117, 0, 357, 42, 36},  // 35
    {'E', 100, 1, 0, 0, 90, 118, 0, 357, 42, 37},  // 36
    {'E', 100, 1, 0, 0, 90, 119, 0, 357, 42, 7},  // 37
};

// These counts have to match the ranges in the table: Pick adds a remainder to the first kind of a
// band, so 1 + 5 ends at 6 and 7 + 13 ends at 20. Moving or inserting rows means changing both the
// counts and the first kinds written in Pick.
constexpr int32_t LIST_A_KINDS = 6;   // kinds 1..6
constexpr int32_t LIST_B_KINDS = 14;  // kinds 7..20
constexpr int32_t KEEPER_KINDS = 7;   // kinds 21..27
// Stops before kinds 26 and 27, the two rows marked keeper only, so an outfield player cannot draw
// them.
constexpr int32_t FIELD_KINDS = 5;    // kinds 21..25
constexpr int32_t MINOR_KINDS = 6;    // kinds 28..33

}  // namespace

const sKT_Injury_Kind& cKT_Injury::Get_Kind(int32_t kind) {
    // Read_Record stores a kind unchecked, so this fallback is what keeps Row() inside the table:
    // -1 or 38 reads as row 0.
    return kind >= 0 && kind < KIND_COUNT ? KINDS[kind] : KINDS[0];
}

void cKT_Injury::Reset() {
    kind = 0;
    start = KT_Now();
    flags = 0;
    duration = 0;
    expected_duration = 0;
    remaining = 0.0f;
    end = 0;
}

void cKT_Injury::Create(int32_t new_kind) {
    kind = new_kind;
    // A new injury starts undiagnosed, so Get_Text gives the general name until
    // Apply_Physio_Treatment sets the treated flag.
    flags &= ~(FLAG_TREATED | FLAG_COMPLICATION);
    start = KT_Now();
    // Needs the new kind in place, since it reads Row(); the end below in turn needs the duration
    // rolled here.
    Roll_Duration();
    remaining = static_cast<float>(duration);
    end = start + duration;
    // The low byte of flags holds the base fitness percent. It is cleared first because OR would
    // mix the old and new values: 50 | 90 gives 122.
    flags = (flags & ~FLAG_BASE_FITNESS) | Row().base_fitness;
}

void cKT_Injury::Roll_Duration() {
    const sKT_Injury_Kind& row = Row();
    if (row.weeks_min != 0 || row.weeks_max != 0) {
        // Kinds 1..33 with weeks have a span of at least 2. The absence kinds have weeks 1 and 0,
        // so their span is 0, the draw is 0 and they last exactly one week; the span > 0 test
        // below keeps the clamp from turning that 0 into -1.
        const int32_t span = static_cast<int32_t>(row.weeks_max) - row.weeks_min + 1;
        int32_t weeks = static_cast<int32_t>(Random_Float(&Game_Random_Seed) * static_cast<float>(span));
        // A draw of exactly 1 would give a week beyond the kind's range.
        if (span > 0 && weeks >= span) weeks = span - 1;
        // For kind 1 (16 to 32 weeks) the span is 17; a draw of 0.5 gives 8.5, cut to 8, and so 24
        // weeks.
        duration = static_cast<uint32_t>(weeks + row.weeks_min) * KT_MINUTES_PER_WEEK;
    } else {
        // Reached by rows with both week fields 0, such as kind 28: a remainder of 0..5 days on
        // top of two.
        duration = 2 * KT_MINUTES_PER_DAY + static_cast<uint32_t>(Random_Next() % 6) * KT_MINUTES_PER_DAY;
    }
    remaining = static_cast<float>(duration);
    expected_duration = duration;
    base_fitness = row.base_fitness;
}

int32_t cKT_Injury::Pick(bool may_be_goalkeeper, float middle_threshold) {
    // Both numbers are drawn before the band is chosen, so each pick makes the same two calls.
    // With u = 0.1 and n = 20 the normal threshold 0.15 gives 7 + 20 % 14 = 13, while the light
    // threshold 0.075 falls through to 21 + 20 % 7 = 27 for a keeper or 21 + 20 % 5 = 21 for a
    // field player.
    const float u = Random_Float(&Game_Random_Seed);
    const int32_t n = Random_Next();
    if (u <= 0.02f) return 1 + n % LIST_A_KINDS;
    if (u <= middle_threshold) return 7 + n % LIST_B_KINDS;
    if (u <= 0.5f) return 21 + n % (may_be_goalkeeper ? KEEPER_KINDS : FIELD_KINDS);
    return 28 + n % MINOR_KINDS;
}

int32_t cKT_Injury::Pick_Random_Injury(bool may_be_goalkeeper) { return Pick(may_be_goalkeeper, 0.15f); }
int32_t cKT_Injury::Pick_Random_Injury_Light(bool may_be_goalkeeper) { return Pick(may_be_goalkeeper, 0.075f); }

void cKT_Injury::Heal(float minutes) {
    // Leaves a healed injury alone, so that later calls do not stamp its end again; the negated
    // test also stops on NaN.
    if (!(remaining > 0.0f)) return;
    remaining -= minutes;
    // Running out exactly counts as crossing: the injury is over either way.
    if (remaining <= 0.0f) {
        // Replaces the end planned by Create with the actual moment, which Get_Time_Saved compares
        // with the expected day.
        end = KT_Now();
        remaining = 0.0f;
        flags = (flags & ~FLAG_BASE_FITNESS) | Row().base_fitness;
    }
}

float cKT_Injury::Get_Recovery_Fraction() const {
    // The duration test also prevents a division by zero. With 5040 of 20160 minutes left the
    // result is 0.75.
    if (!(remaining > 0.0f) || duration == 0) return 1.0f;
    return 1.0f - remaining / static_cast<float>(duration);
}

KT_GameTime cKT_Injury::Get_Expected_End_Day() const {
    const KT_GameTime sum = start + expected_duration;
    // Drops the time of day: a start of 1000 plus 2880 minutes is 3880, which becomes 2880, the
    // start of that day.
    return sum - sum % KT_MINUTES_PER_DAY;
}

int32_t cKT_Injury::Get_Time_Saved() const {
    // Widened to signed 64 bits so that an end after the expected day comes out negative and is
    // reported as 0 instead of wrapping.
    const int64_t saved = static_cast<int64_t>(Get_Expected_End_Day()) - static_cast<int64_t>(end);
    return saved > 0 ? static_cast<int32_t>(saved > INT32_MAX ? INT32_MAX : saved) : 0;
}

int32_t cKT_Injury::Get_Fitness_Percent_For(float rebound) const {
    const int32_t base = Row().base_fitness;
    if (base == 100) return 100;
    // Rebound wins back at most half of the lost fitness while it stays within 0..1: base 50 with
    // Rebound 0.5 gives 62.5, cut to 62, and Rebound 1 gives 75.
    const int32_t result = Trunc_To_I32(base + (100 - base) * 0.5 * static_cast<double>(rebound));
    return result > 100 ? 100 : result;
}

const char* cKT_Injury::Get_Name() const { return KT_Get_Core_String(Row().general_name); }

const char* cKT_Injury::Get_Text() const {
    return KT_Get_Core_String(Is_Treated() ? Row().specific_name : Row().general_name);
}

const char* cKT_Injury::Get_Grade_Text() const {
    constexpr int32_t UNKNOWN_GRADE = 159;
    constexpr int32_t GRADE_A = 382;
    const uint8_t grade = Row().grade;
    // Without treatment, or for row 0 with its grade of 0, the unknown text is used. The grade
    // texts are consecutive, so 'C' selects 382 + 2 = 384.
    if (!Is_Treated() || grade < 'A' || grade > 'E') return KT_Get_Core_String(UNKNOWN_GRADE);
    return KT_Get_Core_String(GRADE_A + (grade - 'A'));
}

const char* cKT_Injury::Get_Kind_Name(int32_t kind) { return KT_Get_Core_String(Get_Kind(kind).general_name); }
const char* cKT_Injury::Get_Kind_Short_Name(int32_t kind) {
    return KT_Get_Core_String(Get_Kind(kind).specific_name);
}

int32_t cKT_Injury::Calc_Checksum() const {
    // Only the two named flags, each counted as 0 or 1, and the low byte enter the sum; other flag
    // bits do not affect it. The arithmetic is unsigned, so overflow wraps.
    uint32_t sum = (flags >> 9) & 1u;
    sum += (flags >> 8) & 1u;
    sum += flags & FLAG_BASE_FITNESS;
    sum += end;
    sum += static_cast<uint32_t>(base_fitness);
    sum += expected_duration;
    sum += duration;
    sum += start;
    sum += static_cast<uint32_t>(kind);
    // Subtracting a negative product adds the remaining time in ten-thousandths of a minute: 1.5
    // minutes adds 15000.
    sum -= static_cast<uint32_t>(Trunc_To_I32(static_cast<double>(remaining) * -10000.0));
    return static_cast<int32_t>(sum);
}

void cKT_Injury::Write_Record(uint8_t* record) const {
    BPC_PutU32(record + 0, flags);
    BPC_PutI32(record + 4, kind);
    BPC_PutU32(record + 8, start);
    BPC_PutU32(record + 12, duration);
    BPC_PutU32(record + 16, expected_duration);
    BPC_PutI32(record + 20, base_fitness);
    BPC_PutF32(record + OFF_REMAINING, remaining);
    BPC_PutU32(record + 28, end);
}

// Offsets and types must mirror Write_Record exactly. Values are taken as they are, and nothing is
// recomputed from the kind.
void cKT_Injury::Read_Record(const uint8_t* record) {
    flags = BPC_GetU32(record + 0);
    kind = BPC_GetI32(record + 4);
    start = BPC_GetU32(record + 8);
    duration = BPC_GetU32(record + 12);
    expected_duration = BPC_GetU32(record + 16);
    base_fitness = BPC_GetI32(record + 20);
    remaining = BPC_GetF32(record + OFF_REMAINING);
    end = BPC_GetU32(record + 28);
}

/** @file cKT_Weekly_History.cpp A year of weekly sums: adding, summaries and the 488-byte history record. */
#include "cKT_Weekly_History.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "kt_core.h"

namespace {
// Keeps one sum per week, newest at index 0, and moves it to and from a fixed byte record. Start
// stamps the time from which Add derives the week number; Add then either grows the newest sum or
// shifts the rest one place. The summaries read the same list, and loading checks the whole record
// before it touches a member.
constexpr int32_t OFF_VALUE1 = 256;
constexpr int32_t OFF_VALUE2 = 260;
constexpr int32_t OFF_START = 264;
constexpr int32_t OFF_WEEK = 268;
constexpr int32_t OFF_VALUES = 272;
// The 52 floats from 272 end exactly here: 272 + 4 * 52 = 480. Changing WEEKS moves this offset,
// the count's and the record size.
constexpr int32_t OFF_EXTRA = 480;
constexpr int32_t OFF_COUNT = 484;
}  // namespace

cKT_Weekly_History::cKT_Weekly_History() { Reset(); }
cKT_Weekly_History::~cKT_Weekly_History() = default;

int32_t cKT_Weekly_History::Start(int32_t v1, int32_t v2) {
    // Must come first, since it zeroes the start time and both values set below.
    Reset();
    start_time = KT_Now();
    value1 = v1;
    value2 = v2;
    return 1;
}

void cKT_Weekly_History::Reset() {
    std::memset(label, 0, sizeof label);
    value1 = 0;
    value2 = 0;
    start_time = 0;
    current_week = -1;
    extra = 0.0f;
    // Room for a full year is made at once, because Add shifts values in place and never grows the
    // list.
    values.Reallocate(WEEKS);
}

void cKT_Weekly_History::Add(float x) {
    float* items = values.GetItems();
    if (items == nullptr) return;
    // The week number is kept in 16 bits, as saved.
    const auto week = static_cast<int16_t>((KT_Now() - start_time) / KT_MINUTES_PER_WEEK);
    const int32_t count = values.GetCount();
    // The count test keeps an empty list from being treated as having a newest sum to add to.
    if (count > 0 && week == current_week) {
        items[0] += x;
        return;
    }
    // A new newest week: older values move one place, the oldest of a full year drops out.
    const int32_t kept = count < WEEKS ? count : WEEKS - 1;
    // Runs from the old end down so that no value is overwritten before it has moved. Weeks
    // without an Add get no slot: sums added in weeks 0, 1 and 5 lie side by side.
    for (int32_t i = kept; i > 0; --i) items[i] = items[i - 1];
    items[0] = x;
    values.SetCount(kept + 1);
    current_week = week;
}

int32_t cKT_Weekly_History::Copy_Values(cBPC_Filter<float>* list, int32_t keep_zeros) const {
    const int32_t count = values.GetCount();
    if (list == nullptr || count <= 0) return 0;
    if (!list->Reallocate(count)) return 0;
    int32_t copied = 0;
    // Stops at index 1, so four stored values give three copies and a single one gives none.
    for (int32_t i = count - 1; i >= 1; --i) {
        const float v = values.GetAt(i);
        if (keep_zeros == 0 && v == 0.0f) continue;
        list->Add(v);
        ++copied;
    }
    return copied;
}

// Zero weeks count in the divisor, and the unfinished current week does not: newest 9 with older
// 2, 4 and 0 gives 6 / 3 = 2.
float cKT_Weekly_History::Average() const {
    cBPC_Filter<float> list;
    const int32_t n = Copy_Values(&list, 1);
    if (n <= 0) return 0.0f;
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) sum += list.GetAt(i);
    return sum / static_cast<float>(n);
}

// Unlike the average this includes the current week. The search starts from 0, so negative sums
// never win.
float cKT_Weekly_History::Max_Value() const {
    float best = 0.0f;
    const float* items = values.GetItems();
    if (items == nullptr) return best;
    for (int32_t i = 0; i < WEEKS && i < values.GetCapacity(); ++i)
        if (items[i] > best) best = items[i];
    return best;
}

void cKT_Weekly_History::Serialise_Out(uint8_t* record) const {
    // Clears the unused weekly slots and the two bytes after the 16-bit week, so equal histories
    // give equal records.
    std::memset(record, 0, RECORD_SIZE);
    std::memcpy(record, label, LABEL_SIZE);
    BPC_PutU32(record + OFF_VALUE1, static_cast<uint32_t>(value1));
    BPC_PutU32(record + OFF_VALUE2, static_cast<uint32_t>(value2));
    BPC_PutU32(record + OFF_START, start_time);
    BPC_PutU16(record + OFF_WEEK, static_cast<uint16_t>(current_week));
    const int32_t count = values.GetCount();
    for (int32_t i = 0; i < count && i < WEEKS; ++i) BPC_PutF32(record + OFF_VALUES + 4 * i, values.GetAt(i));
    BPC_PutF32(record + OFF_EXTRA, extra);
    BPC_PutU32(record + OFF_COUNT, static_cast<uint32_t>(count));
}

bool cKT_Weekly_History::Record_Valid(const uint8_t* record) {
    cBPC_Reader in(record, RECORD_SIZE);
    // A count beyond the record's 52 slots cannot be read without running past it.
    in.Seek("week count", OFF_COUNT);
    // Read before the values because it bounds the loop over them.
    const uint32_t count = in.U32In("week count", 0, WEEKS);
    in.F32At("extra value", OFF_EXTRA);
    for (uint32_t i = 0; i < count; ++i) in.F32At("weekly value", OFF_VALUES + 4 * i);
    if (in.Failed()) BPC_ErrorPrintf("Weekly history refused: %s", in.Why());
    return in.IsOK();
}

int32_t cKT_Weekly_History::Serialise_In(const uint8_t* record) {
    if (!Record_Valid(record)) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    const int32_t count = static_cast<int32_t>(BPC_GetU32(record + OFF_COUNT));
    std::memcpy(label, record, LABEL_SIZE);
    value1 = static_cast<int32_t>(BPC_GetU32(record + OFF_VALUE1));
    value2 = static_cast<int32_t>(BPC_GetU32(record + OFF_VALUE2));
    start_time = BPC_GetU32(record + OFF_START);
    // The signed cast brings back -1, which is written as 0xFFFF when no week has been started.
    current_week = static_cast<int16_t>(BPC_GetU16(record + OFF_WEEK));
    extra = BPC_GetF32(record + OFF_EXTRA);
    values.Reallocate(WEEKS);
    // Values are appended in stored order, which keeps the newest at index 0.
    for (int32_t i = 0; i < count; ++i) values.Add(BPC_GetF32(record + OFF_VALUES + 4 * i));
    return BPC_Error().GetCurrent();
}

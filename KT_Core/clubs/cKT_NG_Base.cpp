/** @file cKT_NG_Base.cpp A facility's common part: its day, repair, progress and the first 80 bytes of its record. */
#include "cKT_NG_Base.h"

#include <cmath>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cKT_TypeInfo.h"

namespace {
// Reports name the program's sources.
constexpr const char* BASE_WHO = "cKT_NG_Base";
constexpr int32_t BASE_LINE_WRITE = 632;
constexpr int32_t BASE_LINE_READ = 680;

// Both ends count as valid; NaN and the infinities do not.
bool Unit(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }
}  // namespace

// Calls the non-virtual helper, since a virtual Clear would not reach a derived override from a
// constructor.
cKT_NG_Base::cKT_NG_Base() { Clear_Base(); }

cKT_NG_Base::~cKT_NG_Base() = default;

void cKT_NG_Base::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_Base::Set_ID(cID new_id) { id = new_id; }

void cKT_NG_Base::Clear() { Clear_Base(); }

// Zero flags also mean level 1 and not active, so Process answers RESULT_INACTIVE until
// FLAG_ACTIVE is set.
void cKT_NG_Base::Clear_Base() {
    name_string = second_string = 0;
    flags = 0;
    state = 0;
    id.Clear();
    catalogue_index = 0;
    for (float& value : values) value = 0.0f;
    price = 0;
    wear = 0.0f;
    condition = 1.0f;
    repair_cost_total = 0.0f;
    duration = 0;
    end_time = work_start = last_finished = 0;
    target.Clear();
    ESYS_Reset();
}

const char* cKT_NG_Base::Get_Name_Text() const { return "???"; }

float cKT_NG_Base::Get_Value(int32_t index) const { return index >= 0 && index < VALUES ? values[index] : 0.0f; }

void cKT_NG_Base::Set_Repair_Warned(bool warned) {
    flags = warned ? flags | FLAG_REPAIR_WARNED : flags & ~FLAG_REPAIR_WARNED;
}

// Measures the time left against the full duration in minutes: 8 days with 2 left gives 75. The
// early return keeps end_time - now from running below zero and the division from meeting a zero
// duration.
int32_t cKT_NG_Base::Get_Progress_Percent(KT_GameTime now) const {
    if (end_time == 0 || now >= end_time || duration <= 0) return 100;
    const double whole = static_cast<double>(duration) * KT_MINUTES_PER_DAY;
    const int32_t percent = Trunc_To_I32((1.0 - static_cast<double>(end_time - now) / whole) * 100.0);
    // An end further off than the change lasts (a damaged save) is no progress at all.
    return percent < 0 ? 0 : percent;
}

KT_GameTime cKT_NG_Base::Get_Time_Left(KT_GameTime now) const { return now < end_time ? end_time - now : 0; }

int32_t cKT_NG_Base::Request_Approval() { return 1; }

// Only raises the flag; the repair itself advances in Process, one step per call. The present
// condition is not looked at.
int32_t cKT_NG_Base::Start_Work() {
    if (Is_Busy()) return 0;
    flags |= FLAG_BUSY;
    return 1;
}

// A mean of 40 at level 4 gives 20 in mode 1; any other mode returns the plain 40.
float cKT_NG_Base::Get_Level_Value(int32_t mode) const {
    float sum = 0.0f;
    for (float value : values) sum += value;
    const float mean = sum / static_cast<float>(VALUES);
    return mode == 1 ? mean * static_cast<float>(Get_Level()) / 8.0f : mean;
}

int32_t cKT_NG_Base::Get_Repair_Days() const {
    // Without wear a repair has nothing to undo: it is done at once.
    if (wear <= 0.0f) return 0;
    // Mirrors Process, which restores 4 x wear per day. Condition 0.4 with wear 0.0625 needs 0.6 /
    // 0.25 = 2.4, so 3 days.
    return Trunc_To_I32(std::ceil((1.0f - condition) / (REPAIR_WEAR_STEPS * wear)));
}

// A last, partly needed day is charged in full, as Process does. With price 1000, wear 0.0625 and
// 3 days the cost is 1000 x 0.2 x 0.25 x 3 = 150.
int32_t cKT_NG_Base::Get_Repair_Cost() const {
    const float days = static_cast<float>(Get_Repair_Days());
    return Trunc_To_I32(static_cast<float>(price) * REPAIR_PRICE_SHARE * (wear * REPAIR_WEAR_STEPS) * days);
}

// Handles a pending change first, then either a repair step or the day's wear, never both of
// these. The change and repair bits are combined, so one result can report both. It must run once
// per game day, because the wear and repair amounts are daily ones.
int32_t cKT_NG_Base::Process(KT_GameTime now) {
    if (!Is_Active()) return RESULT_INACTIVE;
    ESYS_Process();
    int32_t result = RESULT_DONE;
    // A nonzero work_start marks a change under way. On completion the level, values and target
    // stay as they are; RESULT_CHANGE_COMPLETE tells the caller that the change is due.
    if (work_start != 0) {
        flags |= FLAG_CHANGE_PENDING;
        result = RESULT_DONE | RESULT_CHANGING;
        if (now >= end_time) {
            state &= ~(0xFFu << PROGRESS_SHIFT);
            last_finished = now;
            work_start = 0;
            flags &= ~FLAG_CHANGE_PENDING;
            // A repair still running when the change completes therefore ends in this same call,
            // through the test for a full condition below.
            condition = 1.0f;
            result = RESULT_DONE | RESULT_CHANGE_COMPLETE;
        }
        // Also runs on the day of completion, when the percentage is 100. The value fits the eight
        // bits, so the neighbouring state bits are not disturbed.
        state = (state & ~(0xFFu << PROGRESS_SHIFT)) |
                ((static_cast<uint32_t>(Get_Progress_Percent(now)) & 0xFFu) << PROGRESS_SHIFT);
    }
    if (Is_Busy()) {
        repair_cost_total += static_cast<float>(price) * REPAIR_PRICE_SHARE * (wear * REPAIR_WEAR_STEPS);
        condition += wear * REPAIR_WEAR_STEPS;
        // Without wear the repair would never end: it is complete at once.
        if (condition >= 1.0f || wear <= 0.0f) {
            flags &= ~(FLAG_BUSY | FLAG_REPAIR_WARNED);
            state &= ~STATE_NEEDS_REPAIR;
            condition = 1.0f;
            return result | RESULT_REPAIR_COMPLETE;
        }
        return result | RESULT_REPAIRING;
    }
    const float u = Random_Float(&Game_Random_Seed);
    // The loss lies between half the wear and all of it: wear 0.04 with u at 0.5 takes 0.01 + 0.02
    // = 0.03.
    condition -= u * wear * 0.5f + wear * 0.5f;
    condition = condition < 0.0f ? 0.0f : condition > 1.0f ? 1.0f : condition;
    // Compares the condition rounded to whole percent, so 0.996 still counts as 100 while 0.99
    // asks for repair.
    if (static_cast<int32_t>(condition * 100.0f + 0.5f) <= 99) {
        state |= STATE_NEEDS_REPAIR;
        return result | RESULT_NEEDS_REPAIR;
    }
    return result;
}

// The byte offsets are shared with Read_Record and Is_Sound_Record, so a moved field has to change
// in all three. No soundness test is made here.
int32_t cKT_NG_Base::Write_Record(uint8_t* record) const {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, BASE_WHO, BASE_LINE_WRITE);
    BPC_PutU16(record + 0, name_string);
    BPC_PutU16(record + 2, second_string);
    BPC_PutU32(record + 4, flags);
    BPC_PutU32(record + 8, state & STATE_MASK);
    BPC_PutU32(record + 12, id.GetValue());
    BPC_PutI32(record + 16, catalogue_index);
    for (int32_t i = 0; i < VALUES; ++i) BPC_PutF32(record + 20 + 4 * i, values[i]);
    BPC_PutI32(record + 44, price);
    BPC_PutF32(record + 48, wear);
    BPC_PutF32(record + 52, condition);
    BPC_PutF32(record + 56, repair_cost_total);
    BPC_PutI32(record + 60, duration);
    BPC_PutU32(record + 64, end_time);
    BPC_PutU32(record + 68, work_start);
    BPC_PutU32(record + 72, last_finished);
    BPC_PutU32(record + 76, target.GetValue());
    return BPC_Error().GetCurrent();
}

// Works on the raw bytes, so a record can be judged before any object takes it. The caller must
// rule out a null pointer.
bool cKT_NG_Base::Is_Sound_Record(const uint8_t* record) {
    // The days, prices and rates divide and multiply in the day's step: nothing a facility cannot hold.
    bool sound = Unit(BPC_GetF32(record + 48)) && Unit(BPC_GetF32(record + 52)) &&
                 std::isfinite(BPC_GetF32(record + 56)) && BPC_GetI32(record + 44) >= 0 &&
                 BPC_GetI32(record + 60) >= 0 && BPC_GetI32(record + 16) >= 0;
    for (int32_t i = 0; i < VALUES; ++i) sound = sound && std::isfinite(BPC_GetF32(record + 20 + 4 * i));
    const uint32_t raw_target = BPC_GetU32(record + 76);
    // A zero target means none and is accepted; any other value must be an id of the catalogue
    // facility type.
    if (raw_target != 0 && Saved_ID_Of_Type(raw_target, KTCORE_TYPEID_CatalogueFacility).GetValue() == 0) sound = false;
    const uint32_t raw_id = BPC_GetU32(record + 12);
    // An id with type index 0 passes, as a cleared facility has no facility id to save.
    if (cID::FromValue(raw_id).GetTypeIndex() != 0 && !Is_Facility_Type_ID(cID::FromValue(raw_id))) sound = false;
    return sound;
}

// The whole record is tested before the first assignment, so a refused one leaves the facility
// unchanged.
int32_t cKT_NG_Base::Read_Record(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, BASE_WHO, BASE_LINE_READ);
    const uint32_t raw_target = BPC_GetU32(record + 76);
    if (!Is_Sound_Record(record)) {
        BPC_ErrorPrintf("cKT_NG_Base::Read_Record - a facility record out of range");
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, BASE_WHO, BASE_LINE_READ);
    }
    name_string = BPC_GetU16(record + 0);
    second_string = BPC_GetU16(record + 2);
    flags = BPC_GetU32(record + 4);
    // Masked as in Write_Record, so bits beyond the repair mark and the progress never enter from
    // a save.
    state = BPC_GetU32(record + 8) & STATE_MASK;
    id = cID::FromValue(BPC_GetU32(record + 12));
    catalogue_index = BPC_GetI32(record + 16);
    for (int32_t i = 0; i < VALUES; ++i) values[i] = BPC_GetF32(record + 20 + 4 * i);
    price = BPC_GetI32(record + 44);
    wear = BPC_GetF32(record + 48);
    condition = BPC_GetF32(record + 52);
    repair_cost_total = BPC_GetF32(record + 56);
    duration = BPC_GetI32(record + 60);
    end_time = BPC_GetU32(record + 64);
    work_start = BPC_GetU32(record + 68);
    last_finished = BPC_GetU32(record + 72);
    target = cID::FromValue(raw_target);
    return BPC_Error().GetCurrent();
}

/** @file cKT_NG_Facility.cpp A catalogue facility: set-up, changes, texts and its 100-byte record. */
#include "cKT_NG_Facility.h"

#include <cmath>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_Person.h"

namespace {
// Reports name the program's sources.
constexpr const char* FACILITY_WHO = "cKT_NG_Facility";
// Fixed figures handed to SetError as the place of the error; they do not follow the lines of this
// file.
constexpr int32_t FACILITY_LINE_WRITE = 432;
constexpr int32_t FACILITY_LINE_READ = 466;
// 365 days of 1440 minutes; leap days are not counted.
constexpr KT_GameTime FACILITY_MINUTES_PER_YEAR = 525600;

// The catalogue stores its kind in three bits, so values outside 1 to 4 can occur; they get type
// 0.
uint16_t Type_Of_Kind(int32_t kind) {
    switch (kind) {
        case cKT_NG_Facility::KIND_TRAINING_CENTRE: return KTCORE_TYPEID_TrainingCentre;
        case cKT_NG_Facility::KIND_MEDICAL_CENTRE: return KTCORE_TYPEID_MedicalCentre;
        case cKT_NG_Facility::KIND_BUSINESS_CENTRE: return KTCORE_TYPEID_BusinessCentre;
        case cKT_NG_Facility::KIND_STADIUM: return KTCORE_TYPEID_Stadium;
        default: return 0;
    }
}
}  // namespace

cKT_NG_Facility::cKT_NG_Facility() { Clear(); }

cKT_NG_Facility::~cKT_NG_Facility() = default;

void cKT_NG_Facility::Clear() {
    Clear_Base();
    kind = 0;
    display_value = 0.0f;
    owner.Clear();
    world_stadium.Clear();
    capacity = 0;
    level_before = 0;
}

// The single place that guards against a catalogue that does not exist yet or any more; callers
// need only test for null.
const cKT_NG_Cat_Facility* cKT_NG_Facility::Catalogue_Entry(int32_t k) {
    return KT_Fac_Sys != nullptr ? KT_Fac_Sys->Get(k) : nullptr;
}

// The name is looked up afresh by catalogue index, not through the stored name_string.
const char* cKT_NG_Facility::Get_Name_Text() const {
    if (KT_Fac_Sys == nullptr || Catalogue_Entry(catalogue_index) == nullptr) return "Unknown";
    return KT_Fac_Sys->Get_Facility_Name(catalogue_index);
}

const char* cKT_NG_Facility::Get_Catalogue_Name() const {
    return KT_Fac_Sys != nullptr ? KT_Fac_Sys->Get_Text_4(catalogue_index) : "Unknown";
}

const char* cKT_NG_Facility::Get_Catalogue_Text() const {
    return KT_Fac_Sys != nullptr ? KT_Fac_Sys->Get_Text_3(catalogue_index) : "Unknown";
}

// Values 0.8 and 0.6 at a condition of 0.5 give 1.4 x 0.5 x 0.5 = 0.35. An index out of range adds
// 0 but the sum is still halved.
float cKT_NG_Facility::Get_Values_Factor(int32_t k1, int32_t k2) const {
    const float a = k1 >= 1 && k1 <= 5 ? Get_Value(k1) : 0.0f;
    const float b = k2 >= 1 && k2 <= 5 ? Get_Value(k2) : 0.0f;
    return (a + b) * 0.5f * condition;
}

// Copies the catalogue entry's figures into the facility. The entry is looked up before anything
// is written, so a refusal leaves the facility as it was. It also serves as the last stage of a
// change, where Finish_Change overrides some of what is set here.
int32_t cKT_NG_Facility::Set_Up_From_Catalogue(int32_t k, cID new_owner) {
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(k);
    if (item == nullptr) return 0;
    owner = new_owner;
    catalogue_index = k;
    flags |= FLAG_ACTIVE;
    kind = static_cast<int32_t>(item->kind);
    // The ID joins the facility's type with the owner's item index, so one club's facilities
    // differ by type alone.
    id = cID(Type_Of_Kind(kind), new_owner.GetItemIndex());
    name_string = item->name;
    second_string = item->description;
    // The three fields are emptied before the new bits go in, otherwise old and new values would
    // mix. The level is stored less one in three bits: level 1 as 0, level 8 as 7.
    flags = (flags & ~(TEXT_3_MASK | (0xFFu << CATALOGUE_MARK_SHIFT) | (7u << LEVEL_SHIFT))) | item->text_3 |
            (CATALOGUE_MARK << CATALOGUE_MARK_SHIFT) | (((item->level - 1u) & 7u) << LEVEL_SHIFT);
    price = static_cast<int32_t>(item->cost);
    duration = static_cast<int32_t>(item->value_a);
    capacity = static_cast<int32_t>(item->capacity);
    // A facility set up directly gets a past of 1 to 10 years plus 0 to 364 days. With 3 years and
    // 10 days, last_finished lies 1591200 minutes back.
    const KT_GameTime years = 1u + static_cast<KT_GameTime>(Random_Next()) % 10u;
    const KT_GameTime days = static_cast<KT_GameTime>(Random_Next()) % 365u;
    last_finished = KT_Now() - years * FACILITY_MINUTES_PER_YEAR - days * KT_MINUTES_PER_DAY;
    // The facility's values count from 1 and the entry's percentages from 0, so values[0] is left
    // alone.
    for (int32_t i = 1; i < VALUES; ++i) values[i] = item->percentages[i - 1];
    // Keeps the wear between 0 and 1.
    wear = item->daily_rate < 0.0f ? 0.0f : item->daily_rate > 1.0f ? 1.0f : item->daily_rate;
    return 1;
}

// Records the target and the timing only; name, kind, level and values stay those of the old entry
// until Finish_Change. An entry with value_a of 30 ends 30 days, or 43200 minutes, after the
// start.
int32_t cKT_NG_Facility::Start_Change(int32_t k) {
    // Only an index with an entry: the last one can be changed to, one past it cannot.
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(k);
    if (Is_Change_Pending() || item == nullptr) return 0;
    target = cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(k));
    flags |= FLAG_CHANGE_PENDING;
    duration = static_cast<int32_t>(item->value_a);
    work_start = KT_Now();
    end_time = work_start + static_cast<KT_GameTime>(duration) * KT_MINUTES_PER_DAY;
    return 1;
}

// Approval is withdrawn along with the change, so a later change does not start out approved.
int32_t cKT_NG_Facility::Cancel_Change() {
    if (!Is_Change_Pending()) return 0;
    target.Clear();
    flags &= ~(FLAG_CHANGE_PENDING | FLAG_APPROVED);
    work_start = 0;
    end_time = 0;
    return 1;
}

// The base decides whether the work is over; this method only carries out the completed change.
// The result is returned unchanged, so the caller still sees the completion bit.
int32_t cKT_NG_Facility::Process(KT_GameTime now) {
    const int32_t result = cKT_NG_Base::Process(now);
    // RESULT_INACTIVE is compared as a whole value before the result is read as a set of bits.
    if (result == RESULT_INACTIVE || (result & RESULT_CHANGE_COMPLETE) == 0) return result;
    Finish_Change(now);
    return result;
}

int32_t cKT_NG_Facility::Apply_Pending_Change() {
    if (!Is_Change_Pending()) return 0;
    // Finished as the day finishes a change, so the day cannot apply it a second time.
    state &= ~(0xFFu << PROGRESS_SHIFT);
    Finish_Change(KT_Now());
    // The busy flag is not among those Finish_Change clears, so it is taken off here.
    flags &= ~FLAG_BUSY;
    return 1;
}

void cKT_NG_Facility::Finish_Change(KT_GameTime now) {
    // Must be read first, because the set-up overwrites the level bits in flags.
    level_before = Get_Level();
    // The owner stays the club: the entry's own set-up would otherwise lose the way back to it.
    Set_Up_From_Catalogue(target.GetItemIndex(), owner);
    // Replaces the random past date the set-up has just given, since this work ended now.
    last_finished = now;
    flags &= ~(FLAG_APPROVED | FLAG_CHANGE_PENDING | FLAG_REPAIR_WARNED);
    // Cleared only after the set-up, which reads the new catalogue index from it.
    target.Clear();
    work_start = 0;
    end_time = 0;
    state &= ~STATE_NEEDS_REPAIR;
    // A completed change also counts as a full renewal: the need for repair is gone and the
    // condition is back at its top.
    condition = 1.0f;
}

// The base writes its part first; the five four-byte fields of this class follow from byte 80 and
// end the record at byte 100. The finished bytes are then put to the same test the load uses.
int32_t cKT_NG_Facility::Write_Record(uint8_t* record) const {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, FACILITY_WHO, FACILITY_LINE_WRITE);
    cKT_NG_Base::Write_Record(record);
    BPC_PutI32(record + 80, kind);
    BPC_PutF32(record + 84, display_value);
    BPC_PutU32(record + 88, owner.GetValue());
    BPC_PutU32(record + 92, world_stadium.GetValue());
    BPC_PutI32(record + 96, capacity);
    // Nothing the load would refuse is written.
    if (!Is_Sound_Record(record)) {
        BPC_ErrorPrintf("Save block of facilities: a facility record out of range");
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, FACILITY_WHO, FACILITY_LINE_WRITE);
    }
    return BPC_Error().GetCurrent();
}

// Zero is accepted as no owner or no stadium; any other ID must be of the expected type. The
// finite test turns away NaN and infinity, and the base judges its own part last.
bool cKT_NG_Facility::Is_Sound_Record(const uint8_t* record) {
    const uint32_t raw_owner = BPC_GetU32(record + 88);
    const uint32_t raw_stadium = BPC_GetU32(record + 92);
    // The owner is a club and the link a world stadium, or nothing: what the day's step looks up.
    return BPC_GetI32(record + 96) >= 0 && std::isfinite(BPC_GetF32(record + 84)) &&
           (raw_owner == 0 || cID::FromValue(raw_owner).GetTypeIndex() == KTCORE_TYPEID_Club) &&
           (raw_stadium == 0 || cID::FromValue(raw_stadium).GetTypeIndex() == KTCORE_TYPEID_Stadium) &&
           cKT_NG_Base::Is_Sound_Record(record);
}

// The whole record is tested before any field is taken over, so a refused one leaves no mixture of
// old and new values.
int32_t cKT_NG_Facility::Read_Record(const uint8_t* record) {
    Clear();
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, FACILITY_WHO, FACILITY_LINE_READ);
    const uint32_t raw_owner = BPC_GetU32(record + 88);
    const uint32_t raw_stadium = BPC_GetU32(record + 92);
    if (!Is_Sound_Record(record)) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, FACILITY_WHO, FACILITY_LINE_READ);
    // An error from the base that is not fatal does not stop the load; the remaining fields are
    // still read and the current error is returned.
    if (cKT_NG_Base::Read_Record(record) != BPC_ERR_OK && BPC_ISFATAL()) {
        Clear();
        return BPC_Error().GetCurrent();
    }
    kind = BPC_GetI32(record + 80);
    display_value = BPC_GetF32(record + 84);
    owner = cID::FromValue(raw_owner);
    world_stadium = cID::FromValue(raw_stadium);
    capacity = BPC_GetI32(record + 96);
    return BPC_Error().GetCurrent();
}

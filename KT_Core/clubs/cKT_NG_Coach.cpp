/** @file cKT_NG_Coach.cpp A coach, hired by a club to train its players: what he asks, his groups and his save record. */
#include "cKT_NG_Coach.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Error.h"
#include "cKT_CV.h"

namespace {
// Keeps a coach's training groups and counters, answers queries about the skills in his CV, and
// packs his state into a fixed-size save record. Groups 1 to 4 hold entries whose IDs follow from
// their position, so Reset_Groups, Get_Group_Entry and loading must agree on one numbering. Saving
// and loading use the same offsets and end with the person part. Loading starts from a reset coach
// and resets him again on a refused field, so a failed load leaves no half-read state.
constexpr const char* COACH_WHO = "cKT_NG_Coach";
constexpr int32_t COACH_CONTRACT_A = 1;
constexpr int32_t COACH_CONTRACT_B = 2;
constexpr int32_t HIGHEST_SKILL = 255;

// The offsets are cumulative: 5 groups of 8 entries at 16 bytes take 640, so rehabilitation starts
// at 4 + 640 = 644. Its 4 words end at 660, and three sets of 5 floats follow, up to the check
// word at 720. Changing GROUPS, ENTRIES or KINDS moves what follows and breaks existing records.
constexpr int32_t OFF_ENTRIES = 4;
constexpr int32_t COACH_ENTRY_SIZE = 16;
constexpr int32_t OFF_REHABILITATION = 644;
constexpr int32_t OFF_GIVEN = 660;
constexpr int32_t OFF_ASSIGNMENTS = 680;
constexpr int32_t OFF_DAYS = 700;

cID Entry_ID(int32_t group, int32_t k) {
    if (group == 0) return cID();
    // Group 2, entry 3 becomes 203; Get_Group_Entry reverses this.
    return cID(KTCORE_TYPEID_CoachTask, static_cast<uint16_t>(group * 100 + k));
}

void Put_Floats(uint8_t* at, const float* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) BPC_PutF32(at + 4 * i, values[i]);
}

// Counters are counts and sums of experience: never negative, never beyond a float's range.
bool Get_Counters(const uint8_t* at, float* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        // Values go straight into the target array before they are tested, so a refusal leaves it
        // partly filled and the caller must reset it.
        values[i] = BPC_GetF32(at + 4 * i);
        if (!std::isfinite(values[i]) || values[i] < 0.0f) return false;
    }
    return true;
}
}  // namespace

cKT_NG_Coach::cKT_NG_Coach() { Reset_Groups(); }

cKT_NG_Coach::~cKT_NG_Coach() = default;

// These overrides pass the coach's ID, or the coach himself, with this class's constants to the
// KT_Staff functions, where the actual rules are kept.
int32_t cKT_NG_Coach::FS_Search(cFS_Form* form) { return KT_Staff_FS_Search(id, form); }
int32_t cKT_NG_Coach::On_Person_Removed(cID) { return 1; }
int32_t cKT_NG_Coach::Is_Staff() const { return 1; }
int32_t cKT_NG_Coach::Get_Contract_Years_Wanted() const { return KT_Staff_Contract_Years(*this, COACH_CONTRACT_A, COACH_CONTRACT_B); }
void cKT_NG_Coach::Post_Status_Message() { KT_Staff_Post_Message(id, MESSAGE_STATUS); }
uint32_t cKT_NG_Coach::Get_Salary_Demand(cID for_club) { return KT_Staff_Salary_Demand(SALARY_FUNCTION, id, for_club); }
int32_t cKT_NG_Coach::Get_Personal_Rating() const { return KT_Staff_Personal_Rating(id, club); }

void cKT_NG_Coach::Reset() {
    cKT_Person::Reset();
    Reset_Groups();
    Clear_Rehabilitation();
    std::fill(std::begin(experience_given), std::end(experience_given), 0.0f);
    std::fill(std::begin(assignments), std::end(assignments), 0.0f);
    std::fill(std::begin(training_days), std::end(training_days), 0.0f);
    std::fill(std::begin(trained_today), std::end(trained_today), uint8_t{0});
    // Only the saved bit is cleared; other bits in coach_flags survive a reset.
    coach_flags &= ~FLAG_SAVED;
}

void cKT_NG_Coach::Clear_Rehabilitation() { std::fill(std::begin(rehabilitation), std::end(rehabilitation), 0); }

void cKT_NG_Coach::Reset_Groups() {
    for (int32_t g = 0; g < GROUPS; ++g)
        for (int32_t k = 0; k < ENTRIES; ++k) groups[g][k] = {Entry_ID(g, k), 0, 0, 0};
}

sKT_Training_Entry* cKT_NG_Coach::Get_Group_Entry(cID entry_id) {
    if (entry_id.GetTypeIndex() != KTCORE_TYPEID_CoachTask) return nullptr;
    const int32_t index = entry_id.GetItemIndex();
    const int32_t g = index / 100;
    if (g < 1 || g >= GROUPS) return nullptr;
    // ID 203 gives group 2 and offset 3. The mask keeps the offset within 0 to 7, which works only
    // while ENTRIES is a power of two.
    return &groups[g][(index - g * 100) & (ENTRIES - 1)];
}

int32_t cKT_NG_Coach::Count_Group_Entries() const {
    int32_t n = 0;
    // Group 0 is counted too, although its entries have no IDs and Get_Group_Entry cannot reach
    // them.
    for (const auto& group : groups)
        for (const sKT_Training_Entry& entry : group)
            if (entry.skill != 0) ++n;
    return n;
}

int32_t cKT_NG_Coach::Get_Training_Group_Skills(int32_t group, cBPC_Filter<cID>* list, bool all) const {
    if (group < 1 || group >= GROUPS || list == nullptr || !list->Reallocate(ENTRIES)) return 0;
    for (const sKT_Training_Entry& entry : groups[group])
        if (all || entry.skill != 0) list->Add(entry.id);
    return list->GetCount();
}

int32_t cKT_NG_Coach::Skill_Kind(int32_t skill) {
    // Keys outside 1 to 255 are kind 0. For the others a temporary CV entry does the sorting, so
    // the mapping from skill to kind stays in cKT_CV_Entry alone.
    if (skill <= 0 || skill > HIGHEST_SKILL) return 0;
    cKT_CV_Entry entry;
    entry.skill = static_cast<uint32_t>(skill);
    return entry.Get_Skill_Kind();
}

cID cKT_NG_Coach::Get_Top_Skill_Of_Kind(int32_t kind) const {
    if (cv == nullptr) return cID();
    const cKT_CV_Entry* top = nullptr;
    for (int32_t i = 0; i < cv->Get_Entry_Count(); ++i) {
        const cKT_CV_Entry* entry = cv->Get_Entry(i);
        if (entry == nullptr || Skill_Kind(static_cast<int32_t>(entry->skill & 0xFFu)) != kind) continue;
        // The choice goes by times_trained, and the strict comparison keeps the earlier entry on a
        // tie: with 4, 7 and 7 the second entry wins.
        if (top == nullptr || entry->times_trained > top->times_trained) top = entry;
    }
    return top != nullptr ? top->Get_ID() : cID();
}

int32_t cKT_NG_Coach::Get_Available_Skills(int32_t kind, cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    const int32_t entries = cv != nullptr ? cv->Get_Entry_Count() : 0;
    // At least one place is requested, so an empty CV does not ask for a list of size zero. The
    // list is sized before the kind is checked, so a kind out of range still resizes it.
    if (!list->Reallocate(entries > 0 ? entries : 1) || kind < 1 || kind >= KINDS) return 0;
    for (int32_t i = 0; i < entries; ++i) {
        const cKT_CV_Entry* entry = cv->Get_Entry(i);
        // Only the low byte of the CV word is the skill key, so it is masked before the kind is
        // looked up.
        if (entry != nullptr && Skill_Kind(static_cast<int32_t>(entry->skill & 0xFFu)) == kind) list->Add(entry->Get_ID());
    }
    return list->GetCount();
}

int32_t cKT_NG_Coach::Serialise_Out(uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, COACH_WHO, __LINE__);
    std::fill(record, record + SAVE_RECORD_SIZE, uint8_t{0});
    // Only the saved bit goes into the record. trained_today is not written at all and is zero
    // after a load.
    BPC_PutU32(record, coach_flags & FLAG_SAVED);
    uint8_t* at = record + OFF_ENTRIES;
    for (const auto& group : groups)
        for (const sKT_Training_Entry& entry : group) {
            // The ID is written, but loading ignores it and keeps the one Reset_Groups derived
            // from the position.
            BPC_PutU32(at, entry.id.GetValue());
            BPC_PutU32(at + 4, static_cast<uint32_t>(entry.skill));
            BPC_PutU32(at + 8, static_cast<uint32_t>(entry.group));
            BPC_PutU32(at + 12, entry.flags & sKT_Training_Entry::FLAG_CHANGED);
            at += COACH_ENTRY_SIZE;
        }
    for (int32_t i = 0; i < REHABILITATION_WORDS; ++i)
        BPC_PutU32(record + OFF_REHABILITATION + 4 * i, static_cast<uint32_t>(rehabilitation[i]));
    Put_Floats(record + OFF_GIVEN, experience_given, KINDS);
    Put_Floats(record + OFF_ASSIGNMENTS, assignments, KINDS);
    Put_Floats(record + OFF_DAYS, training_days, KINDS);
    BPC_PutU32(record + CHECK_OFFSET, CHECK_WORD);
    // Must come last: the person part gets the whole record and its size along with its own place,
    // so the coach's fields and check word have to be filled in by then.
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_NG_Coach::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, COACH_WHO, __LINE__);
    // Done before the check word is read, so a wrong word also leaves him reset. Only a null
    // record leaves him as he was.
    Reset();
    if (BPC_GetU32(record + CHECK_OFFSET) != CHECK_WORD)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, COACH_WHO, __LINE__);
    // Entry ids follow from their places; a skill key or group word no entry can hold refuses the record.
    const uint8_t* at = record + OFF_ENTRIES;
    for (auto& group : groups)
        for (sKT_Training_Entry& entry : group) {
            const uint32_t skill = BPC_GetU32(at + 4);
            const uint32_t group_word = BPC_GetU32(at + 8);
            // Compared as unsigned, so a word that would turn negative after the cast is refused
            // as well. Group words 0 to 4 and skills 0 to 255 pass.
            if (skill > static_cast<uint32_t>(HIGHEST_SKILL) || group_word >= static_cast<uint32_t>(GROUPS)) {
                // Earlier entries have already been stored by now, so they are wiped before the
                // error is raised.
                Reset();
                return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, COACH_WHO, __LINE__);
            }
            entry.skill = static_cast<int32_t>(skill);
            entry.group = static_cast<int32_t>(group_word);
            entry.flags = BPC_GetU32(at + 12) & sKT_Training_Entry::FLAG_CHANGED;
            at += COACH_ENTRY_SIZE;
        }
    if (!Get_Counters(record + OFF_GIVEN, experience_given, KINDS) ||
        !Get_Counters(record + OFF_ASSIGNMENTS, assignments, KINDS) ||
        !Get_Counters(record + OFF_DAYS, training_days, KINDS)) {
        Reset();
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, COACH_WHO, __LINE__);
    }
    for (int32_t i = 0; i < REHABILITATION_WORDS; ++i)
        rehabilitation[i] = static_cast<int32_t>(BPC_GetU32(record + OFF_REHABILITATION + 4 * i));
    coach_flags = BPC_GetU32(record) & FLAG_SAVED;
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    // The coach's own fields are already loaded here, so a fatal error from the person part has to
    // clear them too.
    if (BPC_ISFATAL()) Reset();
    return BPC_Error().GetCurrent();
}

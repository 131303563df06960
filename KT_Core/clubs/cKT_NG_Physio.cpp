/** @file cKT_NG_Physio.cpp A physio, hired by a club to treat its injured players: his slots, history and save record. */
#include "cKT_NG_Physio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Error.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Coach.h"
#include "cKT_Player.h"
#include "cKT_Skill_System.h"
#include "kt_strings.h"

namespace {
// Keeps a physio's treatment slots and his ring of finished treatments, answers questions about
// them, and packs them into a fixed-size save record. All of it hangs on one work record, made
// when he gets a CV or is loaded with saved work, and dropped on release or reset; without it the
// queries give neutral answers. Assign_Slot fills a slot, the daily pass advances it, Add_History
// stores the outcome and Clear_Slots empties it. Loading checks the raw bytes before building
// anything, so a rejected record leaves him reset.
constexpr const char* PHYSIO_WHO = "cKT_NG_Physio";
constexpr int32_t PHYSIO_CONTRACT_A = 3;
constexpr int32_t PHYSIO_CONTRACT_B = 4;
constexpr int32_t RATING_CAP = 100;
constexpr int32_t FIRST_ROUTINE_SKILL = 44;  // kinds 2-7 train skills 44-49
constexpr int32_t STRING_FIRST_SLOT = 361;
constexpr int32_t STRING_NO_SLOT = 381;
constexpr uint32_t EMPTY_ICONS[4] = {207032, 207032, 140972, 75336};

// Byte offsets in the save record, written as literals that must move together with the array
// sizes. Eight slots of 24 bytes fill 0 to 191, so the first word sits at 192; 100 history entries
// of 40 bytes run from 204 to 4203, so the ring index sits at 4204. The flags, check word and
// person part between there and the weekly records have their offsets in the class.
constexpr int32_t OFF_SLOTS = 0;
constexpr int32_t OFF_WORD_A = 192;
constexpr int32_t OFF_WORD_B = 196;
constexpr int32_t OFF_TREATED = 200;
constexpr int32_t PHYSIO_OFF_HISTORY = 204;
constexpr int32_t OFF_HISTORY_INDEX = 4204;
constexpr int32_t OFF_WEEKS = 4280;
constexpr uint8_t MAX_PROGRESS = 100;

// Item index 0 counts as no player even when the type matches, so Clear_Slots treats such an ID as
// no particular target.
bool Physio_Is_Player_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0; }


// Progress takes one byte and the next three are left untouched, so they stay zero only because
// Serialise_Out clears the record first. Serialise_In reads the same places, apart from the id.
void Write_Slot(uint8_t* at, const sKT_Physio_Slot& slot) {
    at[0] = slot.progress;
    BPC_PutU32(at + 4, slot.id.GetValue());
    BPC_PutU32(at + 8, slot.target.GetValue());
    BPC_PutU32(at + 12, static_cast<uint32_t>(slot.kind));
    BPC_PutU32(at + 16, static_cast<uint32_t>(slot.spare));
    BPC_PutU32(at + 20, static_cast<uint32_t>(slot.days));
}
}  // namespace

// Ids are numbered from 1, so slot 0 gets task 1 and history entry 99 gets entry 100. They belong
// to the place, not to its content: code that empties a slot or entry must keep the id, and
// loading relies on the ids set here.
void cKT_NG_Physio_Data::Init(cID physio) {
    work_flags = 0;
    for (int32_t i = 0; i < SLOTS; ++i) slots[i] = {0, cID(KTCORE_TYPEID_PhysioTask, static_cast<uint16_t>(i + 1)), cID(), 0, 0, 0};
    for (int32_t i = 0; i < HISTORY; ++i) {
        history[i].id = cID(KTCORE_TYPEID_PhysioHistory, static_cast<uint16_t>(i + 1));
        history[i].player.Clear();
        history[i].injury = cKT_Injury();
    }
    word_a = word_b = treated = history_index = 0;
    const int32_t value = static_cast<int32_t>(physio.GetValue());
    condition_week.Start(value, 1);
    skill22_week.Start(value, 2);
    morale_week.Start(value, 3);
}

cKT_NG_Physio::cKT_NG_Physio() = default;
cKT_NG_Physio::~cKT_NG_Physio() = default;

int32_t cKT_NG_Physio::FS_Search(cFS_Form* form) { return KT_Staff_FS_Search(id, form); }
int32_t cKT_NG_Physio::Is_Staff() const { return 1; }
int32_t cKT_NG_Physio::Get_Contract_Years_Wanted() const { return KT_Staff_Contract_Years(*this, PHYSIO_CONTRACT_A, PHYSIO_CONTRACT_B); }
void cKT_NG_Physio::Post_Status_Message() { KT_Staff_Post_Message(id, MESSAGE_STATUS); }
uint32_t cKT_NG_Physio::Get_Salary_Demand(cID for_club) { return KT_Staff_Salary_Demand(SALARY_FUNCTION, id, for_club); }
int32_t cKT_NG_Physio::Get_Personal_Rating() const { return KT_Staff_Personal_Rating(id, club); }
int32_t cKT_NG_Physio::Get_Rating_Cap() const { return RATING_CAP; }

// Replaces any earlier work record, so slots, history and weekly figures start afresh.
void cKT_NG_Physio::Create_Work() {
    work = std::make_unique<cKT_NG_Physio_Data>();
    work->Init(id);
}

// The base class must run first, because whether a CV is held afterwards decides if a work record
// is made. A call that ends with a CV discards the slots and history held before.
int32_t cKT_NG_Physio::Assign_CV() {
    const int32_t result = cKT_Person::Assign_CV();
    if (cv != nullptr) Create_Work();
    return result;
}

// The treatment bit is stored on the players, so dropping the work record would not clear it; that
// is done first, by walking the user's squad. The work goes only after the base class has released
// the CV.
int32_t cKT_NG_Physio::Release_CV() {
    if (work != nullptr) {
        if (cKT_Club* user_club = KT_Staff_User_Club())
            for (cID player_id : user_club->staff.squad)
                if (cKT_Player* player = cKT_Player::Resolve(player_id)) player->Set_Status_Bit(IN_TREATMENT, false);
    }
    const int32_t result = cKT_Person::Release_CV();
    work.reset();
    if (cKT_NG_Coach* coach = Get_User_Coach()) coach->Clear_Rehabilitation();
    KT_Informer_Queries().Remove_Messages_From_Source(id);
    return result;
}

void cKT_NG_Physio::Reset() {
    cKT_Person::Reset();
    work.reset();
}

// Empties the person's treatment slots and history entries in place, keeping their ids. The ring
// index does not move, so a gap can stay among used entries until the ring comes round; readers
// must skip entries without a player. The result is 1 whenever there is a work record, even if
// nothing matched.
int32_t cKT_NG_Physio::On_Person_Removed(cID person) {
    if (work == nullptr) return 0;
    for (sKT_Physio_Slot& slot : work->slots)
        if (slot.kind == 1 && slot.target == person) slot = {0, slot.id, cID(), 0, 0, 0};
    for (sKT_Physio_History& entry : work->history)
        if (entry.player == person) {
            entry.player.Clear();
            entry.injury = cKT_Injury();
        }
    return 1;
}

int32_t cKT_NG_Physio::Count_Used_Slots() const {
    if (work == nullptr) return 0;
    return static_cast<int32_t>(std::count_if(std::begin(work->slots), std::end(work->slots),
                                              [](const sKT_Physio_Slot& s) { return s.kind != 0; }));
}

// The lowest free index, or -1 both when all slots are taken and when there is no work record.
// Assign_Slot relies on that -1 failing its range check.
int32_t cKT_NG_Physio::First_Free_Slot() const {
    for (int32_t i = 0; work != nullptr && i < cKT_NG_Physio_Data::SLOTS; ++i)
        if (work->slots[i].kind == 0) return i;
    return -1;
}

// An explicit slot number overwrites whatever that slot holds; only -1 looks for a free one. The
// template's own id is replaced after the copy, so callers can leave it empty.
cID cKT_NG_Physio::Assign_Slot(int32_t slot, const sKT_Physio_Slot& templ) {
    if (slot == -1) slot = First_Free_Slot();
    if (work == nullptr || slot < 0 || slot >= cKT_NG_Physio_Data::SLOTS) return cID();
    sKT_Physio_Slot& s = work->slots[slot];
    s = templ;
    s.id = cID(KTCORE_TYPEID_PhysioTask, static_cast<uint16_t>(slot + 1));
    work->word_a = 0;
    const int32_t r = Random_Next() % 16;
    // A characteristic of 1.0 makes the bracket 32 - 32 = 0, so the word is just r; at 0.5 it is
    // 16 - 32 = -16, so the word becomes r + 16.
    work->word_b = r - (static_cast<int32_t>(32.0f * Get_Characteristic(6)) - 32);
    return s.id;
}

// The two filters combine: a target that is no player matches every slot, and kind 0 matches every
// kind. An empty target with kind 3 thus clears all slots of that routine, and an empty target
// with kind 0 clears everything.
void cKT_NG_Physio::Clear_Slots(cID target, int32_t kind) {
    if (work == nullptr) return;
    const bool any_target = target.GetValue() == 0 || !Physio_Is_Player_ID(target);
    for (sKT_Physio_Slot& slot : work->slots) {
        if (slot.kind == 0) continue;
        if ((any_target || slot.target == target) && (kind == 0 || slot.kind == kind))
            slot = {0, slot.id, cID(), 0, 0, 0};
    }
}

// Lists the slots his experience band opens, used or not, in slot order. A band of 3 gives the ids
// of the first three slots, and a band above 8 is cut to 8 so the loop stays inside the array.
int32_t cKT_NG_Physio::List_Slot_IDs(cBPC_Filter<cID>* list) const {
    const int32_t band = std::min(Get_Experience_Band(), cKT_NG_Physio_Data::SLOTS);
    if (work == nullptr || list == nullptr || !list->Reallocate(band)) return 0;
    for (int32_t i = 0; i < band; ++i) list->Add(work->slots[i].id);
    return list->GetCount();
}

// Kind 5 gives 44 + 5 - 2 = 47. A treatment slot has no fixed skill: it is looked up from the
// player's current injury, so it turns to 0 as soon as he is no longer injured.
int32_t cKT_NG_Physio::Get_Slot_Skill(int32_t slot) const {
    if (work == nullptr || slot < 0 || slot >= cKT_NG_Physio_Data::SLOTS) return 0;
    const sKT_Physio_Slot& s = work->slots[slot];
    if (s.kind >= 2 && s.kind <= 7) return FIRST_ROUTINE_SKILL + s.kind - 2;
    if (s.kind != 1) return 0;
    const cKT_Player* player = cKT_Player::Resolve(s.target);
    if (player == nullptr || !player->Is_Injured()) return 0;
    return cKT_Injury::Get_Kind(player->Get_Injury().kind).physio_skill;
}

// An injury without a physio skill, or a skill missing from his CV, counts as 1.0 and so does not
// reduce the effect.
float cKT_NG_Physio::Get_Injury_Skill_Fraction(const cKT_Injury& injury) const {
    const int32_t skill = cKT_Injury::Get_Kind(injury.kind).physio_skill;
    const cKT_CV_Entry* entry = cv != nullptr && skill != 0 ? cv->Find_Entry(skill) : nullptr;
    return entry != nullptr ? KT_Staff_Skill_Fraction(entry) : 1.0f;
}

// A treatment slot uses his skill for the injury once that injury is marked as treated; before
// that, or when the player cannot be found, the club's rating stands in, so a rating of 70 gives
// 0.7. Squad routines use the slot's skill from his CV. A bad slot, or no club or work record,
// gives 1.0.
float cKT_NG_Physio::Get_Effectiveness(int32_t slot) const {
    const cKT_Club* own = KT_Staff_Club_Of(club);
    if (work == nullptr || own == nullptr || slot < 0 || slot >= cKT_NG_Physio_Data::SLOTS) return 1.0f;
    const sKT_Physio_Slot& s = work->slots[slot];
    if (s.kind == 1) {
        const cKT_Player* player = cKT_Player::Resolve(s.target);
        if (player != nullptr && player->Get_Injury().Is_Treated()) return Get_Injury_Skill_Fraction(player->Get_Injury());
        return static_cast<float>(own->rating) / 100.0f;
    }
    const cKT_CV_Entry* entry = cv != nullptr ? cv->Find_Entry(Get_Slot_Skill(slot)) : nullptr;
    return KT_Staff_Skill_Fraction(entry);
}

void cKT_NG_Physio::Get_Slot_Icons(int32_t slot, uint32_t out[4]) const {
    const bool empty = work == nullptr || slot < 0 || slot >= cKT_NG_Physio_Data::SLOTS || work->slots[slot].kind == 0;
    if (empty) {
        std::copy(std::begin(EMPTY_ICONS), std::end(EMPTY_ICONS), out);
        return;
    }
    // Zeroed before the lookup, so a slot without a skill, or a skill system that is not loaded,
    // still leaves all four values defined.
    std::fill(out, out + 4, 0u);
    const int32_t skill = Get_Slot_Skill(slot);
    const cKT_Skill* s = KT_Skills != nullptr && skill != 0 ? KT_Skills->Get_Skill(skill) : nullptr;
    if (s == nullptr) return;
    s->Get_Icon(&out[0]);
    s->Get_Icon_2(&out[1]);
    out[2] = s->resource_2;
    out[3] = s->resource_1;
}

// Kind 3 gives string 361 + 3 - 1 = 363; kind 0 and anything above 7 fall to 381.
const char* Get_Staff_Slot_Text(int32_t kind) {
    return KT_Get_Core_String(kind >= 1 && kind <= 7 ? STRING_FIRST_SLOT + kind - 1 : STRING_NO_SLOT);
}

// His attention is shared evenly: an effectiveness of 0.8 with four used slots gives 0.2. With no
// used slot the divisor is 1, which avoids dividing by zero.
float Get_User_Physio_Effect(int32_t slot) {
    const cKT_NG_Physio* physio = Get_User_Physio();
    if (physio == nullptr) return 0.0f;
    const int32_t used = physio->Count_Used_Slots();
    return physio->Get_Effectiveness(slot) / static_cast<float>(used > 0 ? used : 1);
}

// Rebuilds the marks from nothing, so a skill loses its mark when no slot uses it any more. It has
// to be called again after slots change.
void cKT_NG_Physio::Mark_Skills_In_Use() {
    if (cv == nullptr) return;
    cv->Clear_Skills_In_Use();
    for (int32_t i = 0; work != nullptr && i < cKT_NG_Physio_Data::SLOTS; ++i) {
        if (work->slots[i].kind == 0) continue;
        if (cKT_CV_Entry* entry = cv->Find_Entry(Get_Slot_Skill(i))) entry->skill |= cKT_CV::IN_USE;
    }
}

// The player and the injury's start time together identify a treatment, so adding the same one
// twice returns no ID and leaves the ring alone.
cID cKT_NG_Physio::Add_History(cID player, const cKT_Injury& injury) {
    if (work == nullptr || Find_History(player, injury.start).GetValue() != 0) return cID();
    sKT_Physio_History& entry = work->history[work->history_index];
    entry.player = player;
    entry.injury = injury;
    // The index names the next entry to write: after 99 it returns to 0, so the 101st treatment
    // overwrites the first.
    work->history_index = (work->history_index + 1) % cKT_NG_Physio_Data::HISTORY;
    return entry.id;
}

cID cKT_NG_Physio::Find_History(cID player, KT_GameTime injury_start) const {
    if (work == nullptr) return cID();
    for (const sKT_Physio_History& entry : work->history)
        if (entry.player.GetValue() != 0 && entry.player == player && entry.injury.start == injury_start) return entry.id;
    return cID();
}

// Returns 0 both for an empty history and when the list cannot be sized.
int32_t cKT_NG_Physio::List_History(cBPC_Filter<cID>* list) const {
    if (work == nullptr || list == nullptr) return 0;
    std::vector<const sKT_Physio_History*> held;
    for (const sKT_Physio_History& entry : work->history)
        if (entry.player.GetValue() != 0) held.push_back(&entry);
    // Latest injury start first, not latest finish; injuries with equal starts keep their ring
    // order. Pointers are sorted, so the entries and their ids stay in place.
    std::stable_sort(held.begin(), held.end(),
                     [](const sKT_Physio_History* a, const sKT_Physio_History* b) { return a->injury.start > b->injury.start; });
    if (held.empty() || !list->Reallocate(static_cast<int32_t>(held.size()))) return 0;
    for (const sKT_Physio_History* entry : held) list->Add(entry->id);
    return list->GetCount();
}

int32_t cKT_NG_Physio::Serialise_Out(uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, PHYSIO_WHO, __LINE__);
    // Clears the unused bytes as well, so equal state gives equal records, and leaves the flag
    // word at 0 when there is no work record.
    std::fill(record, record + SAVE_RECORD_SIZE, uint8_t{0});
    if (work != nullptr) {
        for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i)
            Write_Slot(record + OFF_SLOTS + i * sKT_Physio_Slot::RECORD_SIZE, work->slots[i]);
        BPC_PutU32(record + OFF_WORD_A, static_cast<uint32_t>(work->word_a));
        BPC_PutU32(record + OFF_WORD_B, static_cast<uint32_t>(work->word_b));
        BPC_PutU32(record + OFF_TREATED, static_cast<uint32_t>(work->treated));
        for (int32_t i = 0; i < cKT_NG_Physio_Data::HISTORY; ++i) {
            uint8_t* at = record + PHYSIO_OFF_HISTORY + i * sKT_Physio_History::RECORD_SIZE;
            BPC_PutU32(at, work->history[i].id.GetValue());
            BPC_PutU32(at + 4, work->history[i].player.GetValue());
            work->history[i].injury.Write_Record(at + 8);
        }
        BPC_PutU32(record + OFF_HISTORY_INDEX, static_cast<uint32_t>(work->history_index));
        // The saved-work bit lies outside the three routine flags: flags of 0x5 are stored as 0xD.
        // Without this bit Serialise_In skips the whole work part.
        BPC_PutU32(record + FLAGS_OFFSET, (work->work_flags & cKT_NG_Physio_Data::WORK_FLAGS) | SAVED_WORK_RECORD);
        work->condition_week.Serialise_Out(record + OFF_WEEKS);
        work->skill22_week.Serialise_Out(record + OFF_WEEKS + cKT_Weekly_History::RECORD_SIZE);
        work->morale_week.Serialise_Out(record + OFF_WEEKS + 2 * cKT_Weekly_History::RECORD_SIZE);
    }
    BPC_PutU32(record + CHECK_OFFSET, CHECK_WORD);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

namespace {
// Every slot kind, progress and the history index within their ranges, and weekly records that fit.
bool Work_Valid(const uint8_t* record) {
    for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i) {
        const uint8_t* at = record + OFF_SLOTS + i * sKT_Physio_Slot::RECORD_SIZE;
        // The unsigned comparison also rejects negative kinds, since -1 reads as a huge number.
        if (at[0] > MAX_PROGRESS || BPC_GetU32(at + 12) >= static_cast<uint32_t>(cKT_NG_Physio_Data::KINDS)) return false;
    }
    // Add_History uses this value directly as an array subscript, so 100 would already write past
    // the end.
    if (BPC_GetU32(record + OFF_HISTORY_INDEX) >= static_cast<uint32_t>(cKT_NG_Physio_Data::HISTORY)) return false;
    // Counts: a negative one is no count.
    for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i)
        if (BPC_GetI32(record + OFF_SLOTS + i * sKT_Physio_Slot::RECORD_SIZE + 20) < 0) return false;
    if (BPC_GetI32(record + OFF_TREATED) < 0) return false;
    for (int32_t i = 0; i < cKT_NG_Physio_Data::HISTORY; ++i) {
        const uint8_t* injury = record + PHYSIO_OFF_HISTORY + i * sKT_Physio_History::RECORD_SIZE + 8;
        const float remaining = BPC_GetF32(injury + cKT_Injury::OFF_REMAINING);
        // The finite test is needed as well as the sign test, because a NaN compares false with 0
        // and would pass.
        if (!std::isfinite(remaining) || remaining < 0.0f) return false;
    }
    for (int32_t w = 0; w < 3; ++w)
        if (!cKT_Weekly_History::Record_Valid(record + OFF_WEEKS + w * cKT_Weekly_History::RECORD_SIZE)) return false;
    return true;
}
}  // namespace

// A null record is refused before the reset, so he keeps his state; every later failure finds him
// already reset. The work part is optional, but the person part is read either way.
int32_t cKT_NG_Physio::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, PHYSIO_WHO, __LINE__);
    Reset();
    if (BPC_GetU32(record + CHECK_OFFSET) != CHECK_WORD)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, PHYSIO_WHO, __LINE__);
    const uint32_t flags = BPC_GetU32(record + FLAGS_OFFSET);
    if ((flags & SAVED_WORK_RECORD) != 0) {
        // Checked before Create_Work, so a corrupt record never leaves a half-filled work record
        // behind.
        if (!Work_Valid(record)) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, PHYSIO_WHO, __LINE__);
        Create_Work();
        cKT_NG_Physio_Data& w = *work;
        // Slot and entry ids follow from their places.
        for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i) {
            const uint8_t* at = record + OFF_SLOTS + i * sKT_Physio_Slot::RECORD_SIZE;
            sKT_Physio_Slot& slot = w.slots[i];
            slot.progress = at[0];
            slot.target = cID::FromValue(BPC_GetU32(at + 8));
            slot.kind = static_cast<int32_t>(BPC_GetU32(at + 12));
            slot.spare = static_cast<int32_t>(BPC_GetU32(at + 16));
            slot.days = static_cast<int32_t>(BPC_GetU32(at + 20));
        }
        w.word_a = static_cast<int32_t>(BPC_GetU32(record + OFF_WORD_A));
        w.word_b = static_cast<int32_t>(BPC_GetU32(record + OFF_WORD_B));
        w.treated = static_cast<int32_t>(BPC_GetU32(record + OFF_TREATED));
        for (int32_t i = 0; i < cKT_NG_Physio_Data::HISTORY; ++i) {
            const uint8_t* at = record + PHYSIO_OFF_HISTORY + i * sKT_Physio_History::RECORD_SIZE;
            w.history[i].player = cID::FromValue(BPC_GetU32(at + 4));
            w.history[i].injury.Read_Record(at + 8);
        }
        w.history_index = static_cast<int32_t>(BPC_GetU32(record + OFF_HISTORY_INDEX));
        // The mask drops the saved-work bit, which describes the record and not his day.
        w.work_flags = flags & cKT_NG_Physio_Data::WORK_FLAGS;
        w.condition_week.Serialise_In(record + OFF_WEEKS);
        w.skill22_week.Serialise_In(record + OFF_WEEKS + cKT_Weekly_History::RECORD_SIZE);
        w.morale_week.Serialise_In(record + OFF_WEEKS + 2 * cKT_Weekly_History::RECORD_SIZE);
    }
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    // A fatal error in the person part also throws away the work loaded above, so he is never left
    // partly loaded.
    if (BPC_ISFATAL()) Reset();
    return BPC_Error().GetCurrent();
}

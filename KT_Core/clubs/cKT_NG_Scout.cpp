/** @file cKT_NG_Scout.cpp A scout, hired by a club to watch players: task slots, scouted players and his save record. */
#include "cKT_NG_Scout.h"

#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Error.h"
#include "cKT_CV.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_Person_Services.h"
#include "kt_core.h"

namespace {

// Keeps a scout's task slots, his list of scouted players and his counters, and moves them to and
// from a save record of fixed layout. A task enters through Add_Task, which takes the first free
// usable slot; after that it is found by its target or by the slot's ID, and clearing it frees the
// slot. Usable slots follow from his experience band, so some methods look at those alone while
// others sweep the whole array. Loading tests the scout's own part before it resets him and fills
// the fields.
constexpr const char* SCOUT_WHO = "cKT_NG_Scout";
// The four 16-bit counters take bytes 0 to 7, so the IDs start at 8; 100 of them at 4 bytes each
// end at 408, where the day count begins.
constexpr int32_t SCOUTED_OFFSET = 8;
constexpr int32_t DAYS_OFFSET = 408;
constexpr int32_t GIVEN_OFFSET = 412;
constexpr int32_t SPARE_OFFSET = 1408;

// Slot 0 has item index 1 and slot 7 has 8, because index 0 marks a null ID; Get_Task_Slot takes
// the 1 off again.
cID Slot_ID(int32_t slot) { return cID(KTCORE_TYPEID_ScoutTask, static_cast<uint16_t>(slot + 1)); }

bool Scout_Is_Player_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0; }

// The task's target of the ID's own type.
bool Aims_At(const cKT_NG_Scout_Task& task, cID target) {
    // The field is picked by the target's type and not by the task's kind, so a player task that
    // also carries a club ID matches that club. Leagues and cups share one field.
    const uint16_t type = target.GetTypeIndex();
    if (type == KTCORE_TYPEID_Player) return task.player == target;
    if (type == KTCORE_TYPEID_Club) return task.club == target;
    if (type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) return task.league == target;
    if (type == KTCORE_TYPEID_Country) return task.country == target;
    return false;
}

}  // namespace

cKT_NG_Scout::cKT_NG_Scout() { Reset_Work(); }

cKT_NG_Scout::~cKT_NG_Scout() = default;

int32_t cKT_NG_Scout::Is_Staff() const { return 1; }
int32_t cKT_NG_Scout::FS_Search(cFS_Form* form) { return KT_Staff_FS_Search(id, form); }
int32_t cKT_NG_Scout::Get_Contract_Years_Wanted() const { return KT_Staff_Contract_Years(*this, CONTRACT_A, CONTRACT_B); }
uint32_t cKT_NG_Scout::Get_Salary_Demand(cID for_club) { return KT_Staff_Salary_Demand(SALARY_FUNCTION, id, for_club); }

void cKT_NG_Scout::Reset_Work() {
    for (int32_t slot = 0; slot < TASK_SLOTS; ++slot) {
        // The ID goes in before Clear, which keeps it and puts the rest of the slot back to its
        // defaults.
        tasks[slot].id = Slot_ID(slot);
        tasks[slot].Clear();
    }
    scouted.clear();
    std::fill(std::begin(group_counters), std::end(group_counters), int16_t{0});
    days_scouting = 0;
    tasks_given = 0;
    spare = 0;
}

void cKT_NG_Scout::Reset() {
    cKT_Person::Reset();
    Reset_Work();
}

int32_t cKT_NG_Scout::On_Person_Removed(cID person) {
    scouted.erase(std::remove(scouted.begin(), scouted.end(), person), scouted.end());
    for (cKT_NG_Scout_Task& task : tasks) {
        task.under_study.erase(std::remove(task.under_study.begin(), task.under_study.end(), person),
                               task.under_study.end());
        // A club or country task may have a null player field, which a null ID would match; the
        // index test keeps such a call from wiping those tasks.
        if (task.player == person && person.GetItemIndex() != 0) task.Clear();
    }
    return 1;
}

void cKT_NG_Scout::Post_Status_Message() { KT_Informer_Queries().Add_Message(id, MESSAGE_STATUS, &id, 1); }

// Even a band of 0 leaves one slot, and a band of 12 still gives 8. If the band falls, tasks in
// the higher slots stay stored but drop out of searches limited to usable slots.
int32_t cKT_NG_Scout::Get_Usable_Slots() const { return std::clamp(Get_Experience_Band(), 1, TASK_SLOTS); }

// The range test is against all eight slots, so a slot past the usable ones can still be reached
// by its ID.
cKT_NG_Scout_Task* cKT_NG_Scout::Get_Task_Slot(cID task_id) {
    const int32_t index = task_id.GetItemIndex();
    if (task_id.GetTypeIndex() != KTCORE_TYPEID_ScoutTask || index < 1 || index > TASK_SLOTS) return nullptr;
    return &tasks[index - 1];
}

int32_t cKT_NG_Scout::First_Free_Slot() const {
    const int32_t usable = Get_Usable_Slots();
    for (int32_t slot = 0; slot < usable; ++slot)
        if (tasks[slot].kind == KT_SCOUT_TASK_NONE) return slot;
    return -1;
}

bool cKT_NG_Scout::Is_Task_List_Empty() const {
    const int32_t usable = Get_Usable_Slots();
    for (int32_t slot = 0; slot < usable; ++slot)
        if (tasks[slot].kind != KT_SCOUT_TASK_NONE) return false;
    return true;
}

bool cKT_NG_Scout::Is_Task_List_Full() const { return First_Free_Slot() < 0; }

// The fields are copied one by one because assigning the whole task would replace the slot's own
// ID. The players under study are not taken over, so that list starts empty.
cID cKT_NG_Scout::Add_Task(const cKT_NG_Scout_Task& task) {
    const int32_t slot = First_Free_Slot();
    if (slot < 0) return cID();
    cKT_NG_Scout_Task& into = tasks[slot];
    into.Clear();
    into.progress = std::min(task.progress, cKT_NG_Scout_Task::MAX_PROGRESS);
    into.players_completed = task.players_completed;
    into.days_active = task.days_active;
    into.kind = task.kind;
    into.country = task.country;
    into.league = task.league;
    into.club = task.club;
    into.player = task.player;
    into.age_band = task.age_band;
    into.criterion_a = task.criterion_a;
    into.value_band = task.value_band;
    into.criterion_b = task.criterion_b;
    into.position = task.position;
    into.Copy_Report(task);
    KT_Count_Up(tasks_given);
    return into.id;
}

cKT_NG_Scout_Task* cKT_NG_Scout::Find_Task(cID target) {
    const int32_t usable = Get_Usable_Slots();
    for (int32_t slot = 0; slot < usable; ++slot)
        if (tasks[slot].kind != KT_SCOUT_TASK_NONE && Aims_At(tasks[slot], target)) return &tasks[slot];
    return nullptr;
}

void cKT_NG_Scout::Remove_Task(cID target) {
    // Without this test a null target could match the unset field of tasks aimed at something
    // else.
    if (target.GetItemIndex() == 0) return;
    for (cKT_NG_Scout_Task& task : tasks)
        if (Aims_At(task, target)) task.Clear();
}

void cKT_NG_Scout::Clear_Task(cID task_id) {
    if (cKT_NG_Scout_Task* task = Get_Task_Slot(task_id)) task->Clear();
}

int32_t cKT_NG_Scout::List_Task_IDs(std::vector<cID>& out) const {
    const int32_t usable = Get_Usable_Slots();
    for (int32_t slot = 0; slot < usable; ++slot) out.push_back(tasks[slot].id);
    return usable;
}

// Counts busy slots past the usable ones as well, and the whole scouted list as one piece of work:
// two tasks and 30 scouted players give 3.
int32_t cKT_NG_Scout::Count_Active_Work() const {
    int32_t n = 0;
    for (const cKT_NG_Scout_Task& task : tasks)
        if (task.kind != KT_SCOUT_TASK_NONE) ++n;
    return scouted.empty() ? n : n + 1;
}

int32_t cKT_NG_Scout::Add_Scouted_Player(cID player) {
    // Looking for him before testing the limit lets a listed player give 1 even when all 100
    // places are taken.
    if (std::find(scouted.begin(), scouted.end(), player) != scouted.end()) return 1;
    if (static_cast<int32_t>(scouted.size()) >= MAX_SCOUTED) return 0;
    scouted.push_back(player);
    return 1;
}

int32_t cKT_NG_Scout::Remove_Scouted_Player(cID player) {
    const auto at = std::find(scouted.begin(), scouted.end(), player);
    if (at == scouted.end()) return 0;
    scouted.erase(at);
    return 1;
}

float cKT_NG_Scout::Get_Usage_Ratio() const {
    sKT_Contract_Facts contract;
    if (!KT_Person_Services().Find_Contract(club, id, &contract)) return 0.0f;
    const KT_GameTime now = KT_Now();
    // A contract that starts later is caught before the subtraction. The division drops part days,
    // so 36 hours count as 1 day, and less than a day gives 0 instead of a division by zero. With
    // 4 days scouting in 10 contract days the ratio is 0.4.
    if (now < contract.start) return 0.0f;
    const KT_GameTime days = (now - contract.start) / KT_MINUTES_PER_DAY;
    return days < 1 ? 0.0f : static_cast<float>(days_scouting) / static_cast<float>(days);
}

// New needs bit 9 set with bits 5 and 10 clear: 0x200 is new, 0x600 is already seen.
// Is_Seen_Report_Player ignores the excluded bit, and a player with 0x220 is neither new nor seen.
bool cKT_NG_Scout::Is_New_Report_Player(const cKT_Player& player) {
    const uint32_t status = player.Get_Status_Word();
    return (status & PLAYER_IN_VIEW) != 0 && (status & (PLAYER_EXCLUDED | PLAYER_REPORT_SEEN)) == 0;
}

bool cKT_NG_Scout::Is_Seen_Report_Player(const cKT_Player& player) {
    const uint32_t status = player.Get_Status_Word();
    return (status & PLAYER_IN_VIEW) != 0 && (status & PLAYER_REPORT_SEEN) != 0;
}

void cKT_NG_Scout::Mark_All_Reports_Seen() {
    if (KT_Game_Core == nullptr) return;
    cKT_Players& players = KT_Game_Core->players;
    for (int32_t line = 1; line <= players.GetHighest(); ++line) {
        cKT_Player* p = players.Item_At(line);
        if (p != nullptr && Is_New_Report_Player(*p)) p->Set_Status_Bit(PLAYER_REPORT_SEEN, true);
    }
}

void cKT_NG_Scout::Mark_Skills_In_Use() {
    if (cv == nullptr) return;
    cv->Clear_Trained_Flags();
    std::vector<int32_t> skills;
    // Get_Task_Ability and Get_Judgement are called here for the skill keys they add to the list;
    // the ratings they return are dropped.
    for (const cKT_NG_Scout_Task& task : tasks)
        if (task.kind != KT_SCOUT_TASK_NONE) Get_Task_Ability(&task, &skills);
    for (cID player : scouted)
        Get_Judgement(Scout_Is_Player_ID(player) && KT_Game_Core != nullptr ? KT_Game_Core->players.Item_At(player.GetItemIndex())
                                                                      : nullptr,
                      &skills);
    for (int32_t key : skills)
        if (cKT_CV_Entry* entry = cv->Find_Entry(key)) entry->skill |= cKT_CV::IN_USE;
}

void cKT_NG_Scout::Fill_Scout_Part(uint8_t* record) const {
    for (int32_t i = 0; i < GROUP_COUNTERS; ++i) BPC_PutU16(record + 2 * i, static_cast<uint16_t>(group_counters[i]));
    for (int32_t i = 0; i < MAX_SCOUTED; ++i) {
        const uint32_t value = i < static_cast<int32_t>(scouted.size()) ? scouted[static_cast<size_t>(i)].GetValue() : 0u;
        BPC_PutU32(record + SCOUTED_OFFSET + 4 * i, value);
    }
    BPC_PutI32(record + DAYS_OFFSET, days_scouting);
    BPC_PutI32(record + GIVEN_OFFSET, tasks_given);
    for (int32_t slot = 0; slot < TASK_SLOTS; ++slot)
        tasks[slot].Write_Record(record + TASKS_OFFSET + cKT_NG_Scout_Task::RECORD_SIZE * slot);
    BPC_PutI32(record + SPARE_OFFSET, spare);
    BPC_PutU32(record + CHECK_OFFSET, CHECK_WORD);
}

int32_t cKT_NG_Scout::Serialise_Out(uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, SCOUT_WHO, __LINE__);
    std::memset(record, 0, SAVE_RECORD_SIZE);
    Fill_Scout_Part(record);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

// Order matters: the check word, the counters and the tasks are tested while nothing has been
// taken over, then Reset empties the scout and the person part is loaded. His own fields come last
// because Reset would wipe them.
int32_t cKT_NG_Scout::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, SCOUT_WHO, __LINE__);
    if (BPC_GetU32(record + CHECK_OFFSET) != CHECK_WORD) {
        Reset();
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, SCOUT_WHO, __LINE__);
    }
    // Counts: a negative one is no count.
    if (BPC_GetI32(record + DAYS_OFFSET) < 0 || BPC_GetI32(record + GIVEN_OFFSET) < 0) {
        Reset();
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, SCOUT_WHO, __LINE__);
    }
    // Every task is read aside first, so that a record no slot can hold leaves nothing half-read.
    cKT_NG_Scout_Task read[TASK_SLOTS];
    for (int32_t slot = 0; slot < TASK_SLOTS; ++slot) {
        if (!read[slot].Read_Record(record + TASKS_OFFSET + cKT_NG_Scout_Task::RECORD_SIZE * slot, Slot_ID(slot))) {
            Reset();
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, SCOUT_WHO, __LINE__);
        }
    }
    Reset();
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    // A fatal error after the person part leaves a reset scout; a lesser one lets the load go on
    // and is returned at the end.
    if (BPC_ISFATAL()) {
        Reset();
        return BPC_Error().GetCurrent();
    }
    for (int32_t slot = 0; slot < TASK_SLOTS; ++slot) tasks[slot] = read[slot];
    // The cast gives back negative values: -1 is saved as 65535 and read as -1.
    for (int32_t i = 0; i < GROUP_COUNTERS; ++i) group_counters[i] = static_cast<int16_t>(BPC_GetU16(record + 2 * i));
    // Only player IDs come back, each once.
    for (int32_t i = 0; i < MAX_SCOUTED; ++i) {
        const cID player = cID::FromValue(BPC_GetU32(record + SCOUTED_OFFSET + 4 * i));
        if (Scout_Is_Player_ID(player)) Add_Scouted_Player(player);
    }
    days_scouting = BPC_GetI32(record + DAYS_OFFSET);
    tasks_given = BPC_GetI32(record + GIVEN_OFFSET);
    spare = BPC_GetI32(record + SPARE_OFFSET);
    return BPC_Error().GetCurrent();
}

cKT_NG_Scout* KT_Find_Scout(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Scout || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->scouts.Item_At(id.GetItemIndex());
}

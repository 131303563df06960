/** @file NDS_Physio_Primers.cpp The physio: his name and workload, the club's injured players by treatment, his task
 * slots and the chooser that sets them, automatic treatment, and the players he treated. */
#include "NDS_Physio_Primers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Staff_Common.h"
#include "NDS_Player_Common.h"
#include "NDS_Player_Scouting_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_Locale.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Physio.h"
#include "cKT_Player.h"
#include "cKT_Skill.h"
#include "cKT_Skill_System.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Answers the cells, lists and buttons of the physio context from two sorts of id. A physio's id
// is looked up in the game's collection, while a task or history id is a place, counted from 1, in
// the work data of the user's own physio. NDS_Physio_Find_Task and NDS_Physio_Find_Record check
// such an id and hand the rows a small struct to read. Setting a task takes two steps: the chooser
// leaves the choice in the shared staff state, then a submission of the set row writes it into the
// slot. Clearing empties both the slot and the choice.
constexpr int32_t NDS_PHYSIO_CONTEXT = 9;
constexpr int32_t NDS_PHYSIO_STRING_YES = 199;
constexpr int32_t NDS_PHYSIO_STRING_NO = 200;
constexpr int32_t NDS_PHYSIO_STRING_STAFF_TASK = 326;
constexpr int32_t NDS_PHYSIO_STRING_CLEAR = 359;
constexpr int32_t NDS_PHYSIO_STRING_SET = 360;
constexpr int32_t NDS_PHYSIO_STRING_TREAT = 379;
constexpr int32_t NDS_PHYSIO_STRING_EMPTY = 380;
constexpr int32_t NDS_PHYSIO_OTHER_KINDS = 6;  // kinds 2-7 follow the players in the chooser
// Tied to the count above: the chooser offers kinds from 2 up to 1 + 6 = 7, so the two constants
// have to change together.
constexpr int32_t NDS_PHYSIO_LAST_KIND = 7;
constexpr int32_t NDS_PHYSIO_DATE_STYLE = 0;
constexpr uint32_t NDS_PHYSIO_LOW_BYTE = 0xFFu;

// Item index 0 means no item, as indexes count from 1. The callers that subtract 1 to reach an
// array rely on this test.
bool NDS_Physio_Is(cID id, int32_t type) { return id.GetTypeIndex() == type && id.GetItemIndex() != 0; }

void NDS_Physio_Number(cNDS_Prime* p, int32_t value) {
    // Sixteen characters are enough for any 32-bit number: the longest, -2147483648, takes eleven
    // and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->sort_value = value;
    p->text = text;
}

void NDS_Physio_Name(const cKT_Person& person, cNDS_Prime* p) {
    char name[256] = {};
    person.Get_Short_Name(name, sizeof name);
    p->text = name;
}

// Finds any physio of the game, not just the user's. The answer is null without a game, for an id
// of another type and for index 0.
cKT_NG_Physio* NDS_Physio_Resolve(cID id) {
    if (KT_Game_Core == nullptr || !NDS_Physio_Is(id, KTCORE_TYPEID_Physio)) return nullptr;
    return KT_Game_Core->physios.Item_At(id.GetItemIndex());
}

cKT_Player* NDS_Physio_Player(cID id) {
    return NDS_Physio_Is(id, KTCORE_TYPEID_Player) ? cKT_Player::Resolve(id) : nullptr;
}

// The band is also the number of slots open to him: band 3 opens indexes 0 to 2. Capping it at the
// slot count keeps the loops that run up to it inside the slot array.
int32_t NDS_Physio_Band(const cKT_NG_Physio& physio) {
    return std::clamp(physio.Get_Experience_Band(), 0, cKT_NG_Physio_Data::SLOTS);
}

// A task slot of the user's physio as the rows read it: a kind outside 0-7 is an empty slot, and a treatment
// whose player does not resolve names nobody.
struct NDS_Physio_Task {
    cKT_NG_Physio* physio = nullptr;
    // Points into the physio's own work data, so writing through it changes his real slot; the
    // chooser and the clear action do so.
    sKT_Physio_Slot* slot = nullptr;
    int32_t index = 0;  // 0-7
    // 0 is empty, 1 is the treatment of a player and 2-7 are the other tasks. This is the checked
    // kind and may differ from the one stored in the slot, so rows should read this one.
    int32_t kind = 0;
    // Set only when kind is 1, so a non-null player also says that the slot is a treatment.
    cKT_Player* player = nullptr;
};

// The slot is always taken from the user's physio, since the id carries only a place. Valid places
// are 1 to SLOTS, and place 1 is index 0. When it answers false the task is left untouched.
bool NDS_Physio_Find_Task(cID id, NDS_Physio_Task* task) {
    cKT_NG_Physio* physio = Get_User_Physio();
    if (physio == nullptr || physio->Get_Work() == nullptr || !NDS_Physio_Is(id, KTCORE_TYPEID_PhysioTask) ||
        id.GetItemIndex() > cKT_NG_Physio_Data::SLOTS)
        return false;
    task->physio = physio;
    task->index = id.GetItemIndex() - 1;
    task->slot = &physio->Get_Work()->slots[task->index];
    const int32_t kind = task->slot->kind;
    task->kind = kind >= 0 && kind <= NDS_PHYSIO_LAST_KIND ? kind : 0;
    task->player = task->kind == 1 ? NDS_Physio_Player(task->slot->target) : nullptr;
    // Turned into an empty slot in the struct only, so rows can take a kind other than 0 to mean
    // real work. The stored slot keeps its own kind.
    if (task->kind == 1 && task->player == nullptr) task->kind = 0;
    return true;
}

// A history record of the user's physio that names a player who resolves, with an injury kind of the table.
struct NDS_Physio_Record {
    // Points into the physio's history and is no copy, so a record is meant to be used within the
    // call that found it.
    const sKT_Physio_History* entry = nullptr;
    cKT_Player* player = nullptr;
};

bool NDS_Physio_Find_Record(cID id, NDS_Physio_Record* record) {
    const cKT_NG_Physio* physio = Get_User_Physio();
    if (physio == nullptr || physio->Get_Work() == nullptr || !NDS_Physio_Is(id, KTCORE_TYPEID_PhysioHistory) ||
        id.GetItemIndex() > cKT_NG_Physio_Data::HISTORY)
        return false;
    const sKT_Physio_History& entry = physio->Get_Work()->history[id.GetItemIndex() - 1];
    const int32_t kind = entry.injury.kind;
    // The kind is checked before anything is handed out, so the rows can ask the injury for its
    // text without testing the range again.
    if (kind < 0 || kind >= cKT_Injury::KIND_COUNT) return false;
    record->entry = &entry;
    record->player = NDS_Physio_Player(entry.player);
    // By now the entry is already filled in, even if the player does not resolve, so callers must
    // go by the returned value and not by the pointer.
    return record->player != nullptr;
}

cBPC_Filter<cID>* NDS_Physio_ID_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    // Emptied here, so the rows can add at once without carrying over what an earlier call left
    // behind.
    if (list != nullptr) list->Reset();
    return list;
}

// The user's club's physio and the physio's own club; false when any is missing.
bool NDS_Physio_User_Club(cKT_NG_Physio** physio, cKT_Club** club) {
    *physio = Get_User_Physio();
    *club = *physio != nullptr ? (*physio)->Get_Club() : nullptr;
    // A club can only come from a physio, so this one test covers both pointers.
    return *club != nullptr;
}

// The chooser's players: the club's injured players whose injury is treated.
int32_t NDS_Physio_Chooser_Players(const cKT_Club& club, cBPC_Filter<cID>* list) {
    // The returned number is used as the count of players, and the chooser also calls this with a
    // null list when the count is all it wants.
    return club.staff.Get_Injured_Players(list, false, 2);
}

// --- The physio.

int32_t NDS_Physio_Nothing(cNDS_Prime*) { return 1; }

int32_t NDS_Physio_Show_Name(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    if (physio == nullptr) return 0;
    NDS_Physio_Name(*physio, p);
    physio->Get_ID(&p->linked_id);
    return 1;
}

// A fixed 100 for every physio who resolves; nothing about him is measured.
int32_t NDS_Physio_Full_Score(cNDS_Prime* p) {
    if (NDS_Physio_Resolve(p->source_id) == nullptr) return 0;
    NDS_Physio_Number(p, 100);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_Slot_List(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    // An id that is no physio still answers 1 here and leaves the store alone. The injured and
    // history lists answer 0 in the same case.
    if (physio == nullptr) return 1;
    cBPC_Filter<cID>* list = NDS_Physio_ID_List(p);
    if (list == nullptr) return 0;
    physio->List_Slot_IDs(list);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_Used_Slot_List(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    if (physio == nullptr) return 1;
    cBPC_Filter<cID>* list = NDS_Physio_ID_List(p);
    if (list == nullptr) return 0;
    const int32_t band = NDS_Physio_Band(*physio);
    // One more than the band, so that band 0 still asks for room for one id.
    list->Reallocate(band + 1);
    const cKT_NG_Physio_Data* work = physio->Get_Work();
    // Only the slots his band opens are visited: at band 3, with slots 0 and 2 busy, the list
    // holds two ids. Without work data the loop does not run and the list stays empty.
    for (int32_t i = 0; work != nullptr && i < band; ++i)
        if (work->slots[i].kind != 0) list->Add(work->slots[i].id);
    p->linked_id = p->source_id;
    return 1;
}

// One body serves two fields: false lists the injured who are not in treatment (851), true those
// who are (852).
template <bool IN_TREATMENT>
int32_t NDS_Physio_Injured_List(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    if (physio == nullptr) return 0;
    const cKT_Club* club = physio->Get_Club();
    // The injured are shown only for the user's own club; a physio of any other club answers 0.
    if (club == nullptr || !club->Is_User_Club()) return 0;
    cBPC_Filter<cID>* list = NDS_Physio_ID_List(p);
    if (list == nullptr) return 0;
    club->staff.Get_Injured_By_Treatment(list, IN_TREATMENT);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_History_List(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    if (physio == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Physio_ID_List(p);
    if (list == nullptr) return 0;
    physio->List_History(list);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_Week_Graph(cNDS_Prime* p) {
    cKT_NG_Physio* physio = NDS_Physio_Resolve(p->source_id);
    if (physio == nullptr) return 0;
    // The CV is required although the figures come from the work data. Without it the row answers
    // 1 with nothing filled in, and the linked id is set only once the values have been copied.
    if (physio->Get_CV() == nullptr || p->store == nullptr) return 1;
    if (p->store->Create_Store(cNDS_Base_Store::FLOAT) == 0) return 0;
    cBPC_Filter<float>* list = p->store->Get_FLOAT_List();
    if (list == nullptr || physio->Get_Work() == nullptr) return 1;
    list->Reset();
    physio->Get_Work()->condition_week.Copy_Values(list, 1);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_Auto_Treatment(cNDS_Prime* p) {
    // The switch belongs to the user's physio, so source_id plays no part in this row.
    cKT_NG_Physio* physio = Get_User_Physio();
    if (physio == nullptr) return 1;
    // Is_User_Hire() is read as the present state of the switch, and a submission passes on its
    // opposite. The sort value is read after that, so the answer to a press already reflects it.
    if (p->IsSubmission()) physio->Set_Auto_Treatment(!physio->Is_User_Hire());
    p->sort_value = physio->Is_User_Hire() ? 1 : 0;
    return 1;
}

// --- The task slots.

int32_t NDS_Physio_Slot(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    // The treated player's name stands for the task. Every other kind, empty included, shows the
    // text of its kind.
    if (task.player != nullptr)
        NDS_Physio_Name(*task.player, p);
    else
        p->text = Get_Staff_Slot_Text(task.kind);
    p->linked_id = p->source_id;
    // Starts at zero, so a place that is not filled gives id 0. The order is icon, texture,
    // animation, scene, which differs from the order the person's skill cells use.
    uint32_t icons[4] = {};
    task.physio->Get_Slot_Icons(task.index, icons);
    p->picture.SetIconID(cID::FromValue(icons[0]));
    p->picture.SetTextureID(0, cID::FromValue(icons[1]));
    p->picture.SetAnimationID(cID::FromValue(icons[2]));
    p->picture.SetSceneID(cID::FromValue(icons[3]));
    return 1;
}

int32_t NDS_Physio_Slot_Description(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    // The task's skill says what the work is; a skill the world does not describe falls back to the task's name.
    const cKT_Skill* skill = KT_Skills != nullptr ? KT_Skills->Get_Skill(task.physio->Get_Slot_Skill(task.index)) : nullptr;
    const char* description = skill != nullptr ? skill->Get_Description() : nullptr;
    // A text counts only if it is there, is not empty and is not the marker for a missing
    // translation. The marker is compared by its characters, because the pointer need not be the
    // same.
    const bool described = description != nullptr && *description != '\0' && std::strcmp(description, KT_NOT_LOCALISED) != 0;
    p->text = described ? description : Get_Staff_Slot_Text(task.kind);
    p->linked_id = task.slot->id;
    return 1;
}

int32_t NDS_Physio_Slot_Player(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    if (task.player != nullptr) {
        NDS_Physio_Name(*task.player, p);
        NDS_Set_Position_Colour(p, task.player->Get_Position());
    } else {
        // Reached without a player, so any kind left other than 0 is a staff task. A treatment
        // whose player is gone has already become kind 0 and reads as empty.
        p->text = NDS_Core_String(task.kind != 0 ? NDS_PHYSIO_STRING_STAFF_TASK : NDS_PHYSIO_STRING_EMPTY);
    }
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Physio_Slot_Progress(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    // An empty slot shows 0 whatever progress is still stored in it.
    NDS_Physio_Number(p, task.kind != 0 ? task.slot->progress : 0);
    return 1;
}

int32_t NDS_Physio_Slot_Time(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 0;
    // Days become minutes, so 3 days give 4,320. The product is made in 64 bits because about 1.49
    // million days would already pass the 32-bit limit, which the next line applies. Negative days
    // count as 0.
    const int64_t minutes = static_cast<int64_t>(std::max(task.slot->days, 0)) * KT_MINUTES_PER_DAY;
    p->sort_value = static_cast<int32_t>(std::min<int64_t>(minutes, INT32_MAX));
    p->linked_id = task.slot->id;
    return 1;
}

int32_t NDS_Physio_Slot_Effect(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 0;
    p->linked_id = p->source_id;
    // An empty slot gets a single space as text and 0 as value, and returns before the medical
    // centre is asked for.
    if (task.kind == 0) {
        p->sort_value = 0;
        p->text = " ";
        return 1;
    }
    // Without the user's medical centre there is no factor to apply.
    const cKT_NG_Medical_Centre* centre = Get_User_Medical_Centre();
    if (centre == nullptr) {
        p->sort_value = 0;
        return 1;
    }
    // Effectiveness is a fraction, made a percentage and then multiplied by the centre's factor:
    // 0.5 with a factor of 1.5 gives 75. The result loses its decimals at the end, so changing
    // where it is rounded to float could move the shown number by one.
    const float percent = static_cast<float>(static_cast<double>(task.physio->Get_Effectiveness(task.index)) * 100.0);
    p->sort_value = NDS_Player_Truncate(static_cast<double>(percent * centre->Get_Task_Factor(task.slot->id)));
    return 1;
}

// --- The chooser and the set and clear actions.

int32_t NDS_Physio_Chooser(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 0;
    cKT_NG_Physio* physio = nullptr;
    cKT_Club* club = nullptr;
    if (!NDS_Physio_User_Club(&physio, &club)) return 0;
    // Without a store the call only asks for the size: it sets the current position and returns
    // the number of choices, the injured players plus the six other tasks. With two such players
    // that is 8.
    if (p->store == nullptr) {
        p->selection_index = task.slot->spare;
        return NDS_Physio_Chooser_Players(*club, nullptr) + NDS_PHYSIO_OTHER_KINDS;
    }
    int32_t e = task.slot->spare;
    // The slot's spare field remembers the position between calls. Only a step back or forward
    // takes the new position from the prime; any other call shows the remembered one.
    if (p->step == cNDS_Prime::STEP_BACK || p->step == cNDS_Prime::STEP_FORWARD) {
        e = p->selection_index;
        task.slot->spare = e;
    }
    // A negative position means nothing is picked yet, so neither text nor the pending choice is
    // changed.
    if (e < 0) return 1;
    cBPC_Filter<cID> players;
    const int32_t n = NDS_Physio_Chooser_Players(*club, &players);
    NDS_Staff_UI_State& state = NDS_Staff_State();
    // Positions from n on are the other tasks. With 3 players, position 3 is kind 2, position 8 is
    // kind 7, and position 9 lies past the end and answers 1 without a choice.
    if (e >= n) {
        if (e - n >= NDS_PHYSIO_OTHER_KINDS) return 1;
        const int32_t kind = 2 + (e - n);
        p->text = Get_Staff_Slot_Text(kind);
        p->sort_value = kind;
        state.pending_physio_task = static_cast<uint32_t>(kind);
        return 1;
    }
    const cID id = players.GetAt(e);
    p->linked_id = id;
    std::string text = NDS_Core_String(NDS_PHYSIO_STRING_TREAT);
    text += ": ";
    if (const cKT_Player* player = NDS_Physio_Player(id)) {
        char name[256] = {};
        player->Get_Short_Name(name, sizeof name);
        text += name;
    }
    p->text = text;
    p->sort_value = e;
    // The same pending field holds either a whole player id, as here, or a small kind number, as
    // in the branch above. NDS_Physio_Set_Task tells them apart by the type index inside the
    // value.
    state.pending_physio_task = id.GetValue();
    return 1;
}

int32_t NDS_Physio_Set_Task(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    // A call that is no submission only labels the button and links the slot; nothing is assigned.
    if (!p->IsSubmission()) {
        p->text = NDS_Core_String(NDS_PHYSIO_STRING_SET);
        p->linked_id = task.slot->id;
        return 1;
    }
    // Only a slot his experience opens takes a task.
    if (task.index >= NDS_Physio_Band(*task.physio)) return 1;
    const cID pending = cID::FromValue(NDS_Staff_State().pending_physio_task);
    sKT_Physio_Slot made;
    // A pending player makes a treatment with him as its target. Any other value is taken as a
    // kind, and one above 7 becomes 0, so a pending 0 assigns an empty task.
    if (NDS_Physio_Is(pending, KTCORE_TYPEID_Player)) {
        made.target = pending;
        made.kind = 1;
    } else {
        const uint32_t kind = pending.GetValue();
        // Compared as unsigned before the cast, so a large id value cannot turn into a negative
        // kind and pass as small.
        made.kind = kind <= static_cast<uint32_t>(NDS_PHYSIO_LAST_KIND) ? static_cast<int32_t>(kind) : 0;
    }
    KT_Physio_Used_Today = 1;  // the physio's day reads that the user set a task
    task.physio->Assign_Slot(task.index, made);
    task.physio->Mark_Skills_In_Use();
    return 1;
}

int32_t NDS_Physio_Clear_Task(cNDS_Prime* p) {
    NDS_Physio_Task task;
    if (!NDS_Physio_Find_Task(p->source_id, &task)) return 1;
    if (!p->IsSubmission()) {
        p->text = NDS_Core_String(NDS_PHYSIO_STRING_CLEAR);
        p->linked_id = task.slot->id;
        return 1;
    }
    // The slot that names the player is emptied next, so his treatment mark is taken off here;
    // otherwise he would keep it with no slot left to explain it.
    if (task.player != nullptr) task.player->Set_Status_Bit(cKT_NG_Physio::IN_TREATMENT, false);
    *task.slot = sKT_Physio_Slot{};
    // Forgets the choice too, so pressing set straight afterwards does not bring back the task
    // that was just cleared.
    NDS_Staff_State().pending_physio_task = 0;
    task.physio->Mark_Skills_In_Use();
    return 1;
}

// --- The treatment history.

template <void (*SHOW)(const NDS_Physio_Record&, cNDS_Prime*)>
int32_t NDS_Physio_History_Row(cNDS_Prime* p) {
    NDS_Physio_Record record;
    if (!NDS_Physio_Find_Record(p->source_id, &record)) return 0;
    // Set before SHOW runs, so a row links to the player unless its own function replaces the
    // link, as the injury and length rows do with the record's id.
    p->linked_id = record.entry->player;
    SHOW(record, p);
    return 1;
}

void NDS_Physio_Date(cNDS_Prime* p, KT_GameTime time) {
    // Only the sort value is held to 32 bits; the text below is formatted from the full time.
    p->sort_value = static_cast<int32_t>(std::min<KT_GameTime>(time, INT32_MAX));
    char text[128] = {};
    KT_Locale().Format_Date(NDS_PHYSIO_DATE_STYLE, time, nullptr, text, sizeof text);
    p->text = text;
}

void NDS_Physio_Duration(cNDS_Prime* p, int64_t minutes) {
    // Text and sort value come from the same limited figure, so a negative length shows and sorts
    // as 0.
    const KT_GameTime shown = static_cast<KT_GameTime>(std::clamp<int64_t>(minutes, 0, INT32_MAX));
    p->sort_value = static_cast<int32_t>(shown);
    char text[128] = {};
    KT_Locale().Format_Duration(shown, text, sizeof text);
    p->text = text;
}

void NDS_Physio_Row_Name(const NDS_Physio_Record& r, cNDS_Prime* p) { NDS_Physio_Name(*r.player, p); }

void NDS_Physio_Row_Position(const NDS_Physio_Record& r, cNDS_Prime* p) {
    p->text = Get_Position_Short_Name(r.player->Get_Position());
    NDS_Set_Position_Colour(p, r.player->Get_Position());
}

void NDS_Physio_Row_Age(const NDS_Physio_Record& r, cNDS_Prime* p) {
    // Read from the player as he is now, so this is his present age and not his age when he was
    // hurt.
    NDS_Physio_Number(p, static_cast<int32_t>(r.player->Get_Age()));
}

// Takes only the prime and finds the record itself, outside NDS_Physio_History_Row, because it
// links to the country and not to the player.
int32_t NDS_Physio_Row_Nationality(cNDS_Prime* p) {
    NDS_Physio_Record record;
    if (!NDS_Physio_Find_Record(p->source_id, &record)) return 0;
    const cID nationality = record.player->Get_Nationality_ID();
    // A player without a country gets a dash and an empty link. A country id that finds no
    // country, further down, answers 1 with nothing written.
    if (!NDS_Physio_Is(nationality, KTCORE_TYPEID_Country)) {
        p->linked_id = cID();
        p->text = "-";
        return 1;
    }
    const cKT_Country* country = KT_Game_Core != nullptr ? KT_Game_Core->countries.Get_By_ID(nationality) : nullptr;
    if (country == nullptr) return 1;
    p->linked_id = nationality;
    p->text = country->Get_Short_Name();
    // The rectangle starts as the whole picture, left, top, right and bottom running from 0 to 1,
    // before the country puts in the part that holds its flag.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t kind = 0;
    country->Get_Flag_UV(&kind, rect);
    p->picture.SetViewMode(kind);
    for (int32_t i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
    return 1;
}

void NDS_Physio_Row_Injury(const NDS_Physio_Record& r, cNDS_Prime* p) {
    p->text = r.entry->injury.Get_Text();
    p->sort_value = r.entry->injury.kind;
    // Replaces the player set by the wrapper, so the cell leads to this one injury.
    p->linked_id = p->source_id;
}

void NDS_Physio_Row_Complication(const NDS_Physio_Record& r, cNDS_Prime* p) {
    const bool complication = r.entry->injury.Has_Complication();
    p->sort_value = complication ? 1 : 0;
    p->text = NDS_Core_String(complication ? NDS_PHYSIO_STRING_YES : NDS_PHYSIO_STRING_NO);
}

int32_t NDS_Physio_Base_Fitness(const NDS_Physio_Record& r) {
    // The fitness sits in the lowest eight bits of the flags and the rest is masked off: 0x1F5A
    // gives 0x5A, which is 90.
    return static_cast<int32_t>(r.entry->injury.flags & NDS_PHYSIO_LOW_BYTE);
}

void NDS_Physio_Row_Base_Fitness(const NDS_Physio_Record& r, cNDS_Prime* p) {
    NDS_Physio_Number(p, NDS_Physio_Base_Fitness(r));
}

void NDS_Physio_Row_Fitness_Lost(const NDS_Physio_Record& r, cNDS_Prime* p) {
    // A base of 95 against a fitness of 80 gives 15 lost. If the fitness is above the base the
    // difference is negative and 0 is shown.
    const int32_t lost = NDS_Physio_Base_Fitness(r) - r.entry->injury.Get_Fitness_Percent(r.player);
    NDS_Physio_Number(p, lost > 0 ? lost : 0);
}

void NDS_Physio_Row_Start(const NDS_Physio_Record& r, cNDS_Prime* p) { NDS_Physio_Date(p, r.entry->injury.start); }
void NDS_Physio_Row_End(const NDS_Physio_Record& r, cNDS_Prime* p) { NDS_Physio_Date(p, r.entry->injury.end); }
void NDS_Physio_Row_Expected_End(const NDS_Physio_Record& r, cNDS_Prime* p) {
    NDS_Physio_Date(p, r.entry->injury.Get_Expected_End_Day());
}
void NDS_Physio_Row_Time_Saved(const NDS_Physio_Record& r, cNDS_Prime* p) {
    NDS_Physio_Duration(p, r.entry->injury.Get_Time_Saved());
}
void NDS_Physio_Row_Length(const NDS_Physio_Record& r, cNDS_Prime* p) {
    // Widened to signed 64 bits first, so an end before the start comes out negative and is shown
    // as 0 by the duration helper, not as a huge wrapped span.
    NDS_Physio_Duration(p, static_cast<int64_t>(r.entry->injury.end) - static_cast<int64_t>(r.entry->injury.start));
    p->linked_id = p->source_id;
}

struct NDS_Physio_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// History rows go through NDS_Physio_History_Row, which finds the record for them; the others take
// the prime directly. Fields 238 to 240 share a function that answers 1 and changes nothing.
constexpr NDS_Physio_Entry kNDS_Physio_Entries[] = {
    {79, NDS_Physio_Show_Name},
    {591, NDS_Physio_Full_Score},
    {238, NDS_Physio_Nothing},
    {239, NDS_Physio_Nothing},
    {240, NDS_Physio_Nothing},
    {854, NDS_Physio_Slot_List},
    {1222, NDS_Physio_Used_Slot_List},
    {851, NDS_Physio_Injured_List<false>},
    {852, NDS_Physio_Injured_List<true>},
    {1000, NDS_Physio_History_List},
    {1023, NDS_Physio_Week_Graph},
    {1062, NDS_Physio_Auto_Treatment},
    {855, NDS_Physio_Slot},
    {856, NDS_Physio_Slot_Description},
    {857, NDS_Physio_Slot_Player},
    {1046, NDS_Physio_Slot_Progress},
    {1047, NDS_Physio_Slot_Time},
    {1051, NDS_Physio_Slot_Effect},
    {853, NDS_Physio_Chooser},
    {858, NDS_Physio_Set_Task},
    {859, NDS_Physio_Clear_Task},
    {1001, NDS_Physio_History_Row<NDS_Physio_Row_Name>},
    {1228, NDS_Physio_History_Row<NDS_Physio_Row_Position>},
    {1229, NDS_Physio_History_Row<NDS_Physio_Row_Age>},
    {1230, NDS_Physio_Row_Nationality},
    {1003, NDS_Physio_History_Row<NDS_Physio_Row_Injury>},
    {1005, NDS_Physio_History_Row<NDS_Physio_Row_Complication>},
    {1011, NDS_Physio_History_Row<NDS_Physio_Row_Base_Fitness>},
    {1105, NDS_Physio_History_Row<NDS_Physio_Row_Fitness_Lost>},
    {1089, NDS_Physio_History_Row<NDS_Physio_Row_Start>},
    {1013, NDS_Physio_History_Row<NDS_Physio_Row_End>},
    {1103, NDS_Physio_History_Row<NDS_Physio_Row_Expected_End>},
    {1104, NDS_Physio_History_Row<NDS_Physio_Row_Time_Saved>},
    {1026, NDS_Physio_History_Row<NDS_Physio_Row_Length>},
};
// Has to be raised with each row added, so a row lost or added by accident fails to compile.
static_assert(std::size(kNDS_Physio_Entries) == 34);

}  // namespace

// Assigns a fresh object, so a field added later with a default value is reset here without
// further work.
void NDS_Staff_UI_State::Clear() { *this = NDS_Staff_UI_State{}; }

NDS_Staff_UI_State& NDS_Staff_State() {
    // Made on the first call and kept until the program ends. Every caller gets this one object,
    // the physio's chooser as well as the people list in the person context.
    static NDS_Staff_UI_State state;
    return state;
}

// Puts all rows under context 9. The person context reaches field 855 here through the system's
// lookup, so that number cannot change on its own.
void NDS_Register_Physio_Primers(cNDS_System& nds) {
    for (const NDS_Physio_Entry& e : kNDS_Physio_Entries) nds.Register_Primer(NDS_PHYSIO_CONTEXT, e.field, e.primer);
}

/** @file NDS_Coaching_Primers.cpp The coach's figures, training groups, tasks and gains; the commercial manager. */
#include "NDS_Coaching_Primers.h"

#include <cstdio>
#include <string>

#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "NDS_Career_Common.h"
#include "NDS_Player_Common.h"
#include "cBPC_Filter.h"
#include "cBPC_TypeID_System.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_BusMan.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Coach.h"
#include "cKT_Player.h"
#include "cKT_Skill_System.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "UI_TypeIDs.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_COACHING_CONTEXT = 8;
constexpr int32_t NDS_COMMERCIAL_CONTEXT = 10;
// These numbers are looked up through NDS_Core_String when a primer writes its label.
constexpr int32_t NDS_COACHING_STRING_CLEAR = 359;
constexpr int32_t NDS_COACHING_STRING_RESET = 339;
constexpr int32_t NDS_COACHING_STRING_NONE = 224;
constexpr int32_t NDS_COACHING_PICKS = 4;
constexpr int32_t NDS_COACHING_TASK_LIST = 256;
constexpr int32_t NDS_COACHING_GROUP_ROOM = 100;
// Bit 7 of coach_flags, value 128. NDS_Coaching_Auto flips and tests this bit alone and leaves the
// others as they are.
constexpr uint32_t NDS_COACHING_AUTO = 1u << 7;
// Day figures are multiplied by this before they go into sort_value, so 2 training days become
// 2880.
constexpr int32_t NDS_COACHING_DAY = 1440;
constexpr uint32_t NDS_COACHING_NO_SKILL_ICON = 207032;
// The group names and the skill categories' names, by picker row.
constexpr int32_t NDS_COACHING_GROUP_STRINGS[NDS_COACHING_PICKS] = {143, 144, 145, 146};
// Row 0 shares string 143 with the group names. The picker stores row + 1, so these strings belong
// to categories 1 to 4 in this order.
constexpr int32_t NDS_COACHING_CATEGORY_STRINGS[NDS_COACHING_PICKS] = {143, 322, 323, 324};

// Looks an ID up under a type the caller names and gives null when there is no registry, the type
// is 0 or the item index is 0. The ID's own type index isn't compared with `type`; the
// dynamic_cast is what turns an object of another class into null. The void pointer must go
// through cESYS_Base first, since dynamic_cast can't start from void.
template <typename T>
T* NDS_Coaching_Object(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || type == 0 || id.GetItemIndex() == 0) return nullptr;
    void* object = types->GetObject(type, &id);
    return object != nullptr ? dynamic_cast<T*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

// CV entries are plain records, not entities: the registry hands them out as they are.
cKT_CV_Entry* NDS_Coaching_CV_Entry(cID id) {
    // The type index has to be compared by hand here, because the static_cast below checks nothing
    // at run time and would misread a record of another kind.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || KTCORE_TYPEID_CVEntry == 0 || id.GetTypeIndex() != KTCORE_TYPEID_CVEntry) return nullptr;
    return static_cast<cKT_CV_Entry*>(types->GetObject(KTCORE_TYPEID_CVEntry, &id));
}

cKT_NG_Coach* NDS_Coaching_Coach(const cNDS_Prime* p) {
    return NDS_Coaching_Object<cKT_NG_Coach>(KTCORE_TYPEID_Coach, p->source_id);
}

// A coach task of the user's coach; null for any other ID.
sKT_Training_Entry* NDS_Coaching_Task(cID id) {
    // The lookup runs in the user's coach whatever screen asks, so a non-null result also means
    // that there is a user coach. NDS_Coaching_Clear_Task relies on this.
    cKT_NG_Coach* coach = Get_User_Coach();
    if (coach == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_CoachTask) return nullptr;
    return coach->Get_Group_Entry(id);
}

// Leaves the task's id and its other flag bits alone, so the slot can still be found by ID
// afterwards. It doesn't touch the IN_USE mark on the CV entry; callers must deal with that
// themselves.
void NDS_Coaching_Empty_Task(sKT_Training_Entry& task) {
    task.flags &= ~sKT_Training_Entry::FLAG_CHANGED;
    task.skill = 0;
    task.group = 0;
}

// The CV entry a skill key names in the coach's CV; null for none.
cKT_CV_Entry* NDS_Coaching_Entry(const cKT_NG_Coach* coach, int32_t skill) {
    // A skill of 0 means that the task is empty, so it is answered before the CV is searched.
    if (coach == nullptr || skill == 0 || coach->Get_CV() == nullptr) return nullptr;
    return coach->Get_CV()->Find_Entry(skill);
}

// Name, icon, scene, animation and texture of a skill; an empty entry gives the no-skill ones.
void NDS_Coaching_Show_Skill(cNDS_Prime* p, const cKT_CV_Entry* entry) {
    // A value-initialised entry stands in for null, so every getter below has an object to work on
    // and all the picture parts are overwritten, leaving nothing from a previous skill.
    const cKT_CV_Entry none{};
    const cKT_CV_Entry& shown = entry != nullptr ? *entry : none;
    p->text = shown.Get_Skill_Name();
    p->sort_value = 0;
    p->picture.SetIconID(cID::FromValue(shown.Get_Skill_Icon_2()));
    p->picture.SetSceneID(cID::FromValue(shown.Get_Skill_Resource_1()));
    p->picture.SetAnimationID(cID::FromValue(shown.Get_Skill_Resource_2()));
    p->picture.SetTextureID(0, cID::FromValue(shown.Get_Skill_Icon()));
}

// Truncates towards zero and turns anything unfit for an int32_t into 0: 2.9 gives 2, and NaN
// fails value == value. The upper bound rounds to 2147483648 as a float, so the strict comparison
// is what keeps that value out of the cast, where it would be undefined behaviour.
int32_t NDS_Coaching_Whole(float value) {
    return value == value && value < 2147483647.0f && value > -2147483648.0f ? static_cast<int32_t>(value) : 0;
}

// The link is built from the coach object that was found, not copied from source_id as most
// primers here do.
int32_t NDS_Coaching_Name(cNDS_Prime* p) {
    cKT_NG_Coach* coach = NDS_Coaching_Coach(p);
    if (coach == nullptr) return 0;
    char name[256] = {};
    coach->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_ID_Of(*coach);
    return 1;
}

enum class NDS_Coaching_Figure { Assignments, Days, Experience };

// Figure and category are template arguments so that each combination is a plain function that
// fits the primer table. CATEGORY indexes the coach's arrays directly and the table uses 1 to 4,
// so those arrays need at least five elements.
template <NDS_Coaching_Figure FIGURE, int32_t CATEGORY>
int32_t NDS_Coaching_Figure_Field(cNDS_Prime* p) {
    cKT_NG_Coach* coach = NDS_Coaching_Coach(p);
    if (coach == nullptr) return 0;
    p->linked_id = p->source_id;
    if (FIGURE == NDS_Coaching_Figure::Days) {
        // The days are cut to whole days before scaling, so 2.7 days give 2880 and not 3888. The
        // product is made in float and converted again, so a figure too large for an int32_t ends
        // as 0 instead of overflowing: 1500000 days would be 2160000000 and give 0.
        p->sort_value = NDS_Coaching_Whole(static_cast<float>(NDS_Coaching_Whole(coach->training_days[CATEGORY])) *
                                           static_cast<float>(NDS_COACHING_DAY));
        return 1;
    }
    // Fractions are dropped and not rounded, so 99.9 is shown as 99.
    const float value =
        FIGURE == NDS_Coaching_Figure::Assignments ? coach->assignments[CATEGORY] : coach->experience_given[CATEGORY];
    NDS_Show_Count(p, NDS_Coaching_Whole(value));
    return 1;
}

// The coach's best skill of a category, the source resolved as a coach (a coach's ID, or the coach of the club
// it leads to). Resolved by its own type, a tactic's or a club's ID would give an object of another class.
template <int32_t CATEGORY>
int32_t NDS_Coaching_Top_Skill(cNDS_Prime* p) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || p->source_id.GetTypeIndex() == 0) return 0;
    void* object = types->GetObject2(KTCORE_TYPEID_Coach, &p->source_id);
    cKT_NG_Coach* coach = object != nullptr ? dynamic_cast<cKT_NG_Coach*>(static_cast<cESYS_Base*>(object)) : nullptr;
    if (coach == nullptr) return 0;
    const cID top = coach->Get_Top_Skill_Of_Kind(CATEGORY);
    // The link is set before the entry is resolved, so it holds whatever the coach answered even
    // when no entry is found.
    p->linked_id = top;
    if (const cKT_CV_Entry* entry = NDS_Coaching_CV_Entry(top)) {
        NDS_Coaching_Show_Skill(p, entry);
    } else {
        // Sets the icon and the first texture and nothing else; text, sort value, scene and
        // animation keep what the record already held. This differs from NDS_Coaching_Show_Skill
        // with a null entry, which overwrites them all.
        p->picture.SetIconID(cID::FromValue(NDS_COACHING_NO_SKILL_ICON));
        p->picture.SetTextureID(0, cID::FromValue(NDS_COACHING_NO_SKILL_ICON));
    }
    return 1;
}

// Shows a fixed 100 for any coach that resolves; nothing is read from the coach himself.
int32_t NDS_Coaching_Full_Marks(cNDS_Prime* p) {
    if (NDS_Coaching_Coach(p) == nullptr) return 0;
    NDS_Show_Count(p, 100);
    p->linked_id = p->source_id;
    return 1;
}

// The answer is the return value alone; the record is not written. It serves the whole field range
// 226 to 237.
int32_t NDS_Coaching_Present(cNDS_Prime* p) { return NDS_Coaching_Coach(p) != nullptr ? 1 : 0; }

// A picker: the range query (a record without a store) answers four positions from the first; the display
// names the row's pick and makes it the selection.
template <int32_t NDS_Coaching_Selection::*PICK, const int32_t (&STRINGS)[NDS_COACHING_PICKS]>
int32_t NDS_Coaching_Pick(cNDS_Prime* p) {
    if (p->store == nullptr) {
        p->selection_index = 0;
        return NDS_COACHING_PICKS;
    }
    const int32_t row = p->selection_index;
    if (row >= 0 && row < NDS_COACHING_PICKS) {
        // The stored pick counts from 1 while rows count from 0: row 2 of the group picker stores
        // group 3 and shows string 145. A row outside 0 to 3 leaves the stored pick unchanged.
        NDS_Coaching_UI_State().*PICK = row + 1;
        p->text = NDS_Core_String(STRINGS[row]);
        p->sort_value = row + 1;
    } else {
        p->text = NDS_Core_String(NDS_COACHING_STRING_NONE);
        p->sort_value = 0;
    }
    return 1;
}

// An empty task, or one whose skill isn't in the coach's CV, still returns 1 and is drawn from the
// blank entry. A 0 is returned when the ID isn't a task of the user's coach.
int32_t NDS_Coaching_Task_Skill(cNDS_Prime* p) {
    sKT_Training_Entry* task = NDS_Coaching_Task(p->source_id);
    if (task == nullptr) return 0;
    p->linked_id = p->source_id;
    NDS_Coaching_Show_Skill(p, NDS_Coaching_Entry(Get_User_Coach(), task->skill));
    return 1;
}

// The record's source is the CV entry being offered, while the task that receives it comes from
// channel 55. Without a submission the primer just draws the skill and changes nothing.
int32_t NDS_Coaching_Assign(cNDS_Prime* p) {
    cKT_CV_Entry* entry = NDS_Coaching_CV_Entry(p->source_id);
    if (entry == nullptr) return 0;
    p->linked_id = p->source_id;
    NDS_Coaching_Show_Skill(p, entry);
    if (!p->IsSubmission()) return 1;
    const cNDS_System* nds = cNDS_System::Get();
    sKT_Training_Entry* task = nds != nullptr ? NDS_Coaching_Task(nds->Get_Channel(55)) : nullptr;
    if (task == nullptr) return 0;
    cKT_NG_Coach* coach = Get_User_Coach();
    // The old entry must be released before the task is emptied, because task->skill is the key
    // that finds it.
    if (cKT_CV_Entry* old = NDS_Coaching_Entry(coach, task->skill)) old->skill &= ~cKT_CV::IN_USE;
    NDS_Coaching_Empty_Task(*task);
    // The low eight bits are the skill key kept in the task, so an entry value of 0x105 would give
    // key 5.
    const int32_t skill = static_cast<int32_t>(entry->skill & 0xFFu);
    if (skill != task->skill) task->flags |= sKT_Training_Entry::FLAG_CHANGED;
    if (skill == 0) task->flags &= ~sKT_Training_Entry::FLAG_CHANGED;
    task->skill = skill;
    // Set after the old entry's mark was cleared, so that choosing the skill the task already had
    // leaves it marked and not released.
    entry->skill |= cKT_CV::IN_USE;
    // The coach's day reads that the user gave him a training assignment (and spends the mark).
    KT_Coach_Used_Today = 1;
    if (coach != nullptr) coach->Refresh_Skills_In_Use();
    return 1;
}

// An ID that isn't a task returns 1 with the record untouched. Drawing just labels the button; the
// task is emptied on submission.
int32_t NDS_Coaching_Clear_Task(cNDS_Prime* p) {
    sKT_Training_Entry* task = NDS_Coaching_Task(p->source_id);
    if (task == nullptr) return 1;
    p->text = NDS_Core_String(NDS_COACHING_STRING_CLEAR);
    p->linked_id = p->source_id;
    if (p->IsSubmission()) {
        NDS_Coaching_Empty_Task(*task);
        // No null check is needed, since a task was found and that requires a user coach. The
        // refresh comes after the emptying so that it works from the task without its skill.
        Get_User_Coach()->Refresh_Skills_In_Use();
    }
    return 1;
}

// Acts on the user's coach whatever source_id holds; the source is merely passed on as the link.
// The label is shown even when there is no coach.
int32_t NDS_Coaching_Reset(cNDS_Prime* p) {
    p->text = NDS_Core_String(NDS_COACHING_STRING_RESET);
    p->linked_id = p->source_id;
    cKT_NG_Coach* coach = Get_User_Coach();
    if (p->IsSubmission() && coach != nullptr) {
        coach->Reset_Groups();
        coach->Refresh_Skills_In_Use();
    }
    return 1;
}

int32_t NDS_Coaching_Auto(cNDS_Prime* p) {
    cKT_NG_Coach* coach = Get_User_Coach();
    if (coach == nullptr) return 1;
    if (p->IsSubmission()) {
        // Flipped before the sort value is read, so a click already shows the new state. Training
        // is arranged when the bit goes from 0 to 1; switching off just clears the bit and leaves
        // the tasks as they stand.
        coach->coach_flags ^= NDS_COACHING_AUTO;
        if ((coach->coach_flags & NDS_COACHING_AUTO) != 0) coach->Auto_Arrange_Training();
    }
    p->sort_value = (coach->coach_flags & NDS_COACHING_AUTO) != 0 ? 1 : 0;
    return 1;
}

// The list of the record's store made an ID store with room for `room`; null without a store.
cBPC_Filter<cID>* NDS_Coaching_List(cNDS_Prime* p, int32_t room) {
    // A Create_Store result of 0 counts as failure, as does a failed Reallocate, so a caller that
    // gets a list can fill it.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    return list != nullptr && list->Reallocate(room) ? list : nullptr;
}

int32_t NDS_Coaching_Set_Tasks(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Coaching_List(p, NDS_COACHING_TASK_LIST);
    if (list == nullptr) return 0;
    p->linked_id = p->source_id;
    const cKT_NG_Coach* coach = Get_User_Coach();
    if (coach == nullptr || coach->Get_CV() == nullptr) return 1;
    // Starts at group 1, so group 0 is never listed, in line with the pickers, which also count
    // from 1. Tasks without a skill are skipped.
    for (int32_t group = 1; group < cKT_NG_Coach::GROUPS; ++group)
        for (const sKT_Training_Entry& task : coach->groups[group])
            if (task.skill != 0) list->Add(task.id);
    return 1;
}

int32_t NDS_Coaching_Group_Slots(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    p->linked_id = p->source_id;
    const cKT_NG_Coach* coach = Get_User_Coach();
    // The group comes from the shared selection, which the picker on field 948 writes while it is
    // drawn, so this list follows the last row picked there. Without a coach the call still
    // succeeds, with nothing added.
    if (coach != nullptr) coach->Get_Training_Group_Skills(NDS_Coaching_UI_State().group, list, true);
    return 1;
}

// The players of the user's club that a task's group trains, in squad order; the count.
int32_t NDS_Coaching_Group_Players(cID task_id, cBPC_Filter<cID>* list) {
    const cKT_Club* club = Get_User_Club();
    if (club == nullptr) return 0;
    // The group is worked out from the item index in the task's ID, not from the task's group
    // field, so it is still known after NDS_Coaching_Empty_Task has set that field to 0.
    const int32_t group = cKT_CV_Entry::Get_Category(static_cast<int32_t>(task_id.GetItemIndex()));
    return club->staff.Get_Players_In_Group(list, static_cast<uint8_t>(group));
}

int32_t NDS_Coaching_Task_Players(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr || NDS_Coaching_Task(p->source_id) == nullptr) return 0;
    // Room for 100 IDs is asked for when the list has no capacity yet; otherwise the existing
    // buffer is reused.
    if (list->GetCapacity() <= 0 && !list->Reallocate(NDS_COACHING_GROUP_ROOM)) return 0;
    list->Reset();
    NDS_Coaching_Group_Players(p->source_id, list);
    p->linked_id = p->source_id;
    return 1;
}

// The gain per player of a task of the user's coach: 1 with `gain` set; 0 when there is nothing to show (no
// skill, no coach, or a group without players, whom the formula would divide among); -1 without a user club.
int32_t NDS_Coaching_Gain(cID task_id, const sKT_Training_Entry& task, float* gain) {
    // A base of 1000 is split over the coach's group entries and then over the group's players,
    // then scaled by the training centre's factor and the coach's skill weighting. With 4 entries,
    // 10 players, factor 1.5 and weighting 0.8 this gives 250, 25, 37.5 and finally 30. `gain` is
    // written just before returning 1, so callers must set it beforehand.
    cKT_NG_Coach* coach = Get_User_Coach();
    if (task.skill == 0 || coach == nullptr) return 0;
    if (Get_User_Club() == nullptr) return -1;
    cBPC_Filter<cID> players;
    players.Reallocate(NDS_COACHING_GROUP_ROOM);
    const int32_t count = NDS_Coaching_Group_Players(task_id, &players);
    if (count <= 0) return 0;
    int32_t entries = coach->Count_Group_Entries();
    // Keeps the division below from dividing by zero; with no entries counted, the base is the
    // full 1000.
    if (entries < 1) entries = 1;
    const float base = static_cast<float>(1000.0 / entries);
    const cKT_NG_Training_Centre* centre = Get_User_Training_Centre();
    // Without a training centre the factor is 0, and without the game core the weighting is 0.
    // Both still return 1, so the screen shows 0.0 and not a blank.
    const float factor = centre != nullptr ? centre->Get_Task_Factor(task_id) : 0.0f;
    const float weight = KT_Game_Core != nullptr ? KT_Game_Core->skills.Get_Skill_Weighting(task.skill, coach) : 0.0f;
    *gain = static_cast<float>(static_cast<double>(base) / count * factor) * weight;
    return 1;
}

void NDS_Coaching_Gain_Text(cNDS_Prime* p, float gain) {
    char text[32];
    std::snprintf(text, sizeof text, "%.01f", static_cast<double>(gain));
    p->text = text;
    p->sort_value = NDS_Coaching_Whole(gain);
}

// A player's gain on the task whose spreadsheet shows him: the task's gain times his own weighting for the
// skill, nothing for a skill he has already mastered.
int32_t NDS_Coaching_Player_Gain(cNDS_Prime* p) {
    // The record's source is the player of the row, so the task has to come from the spreadsheet
    // element itself. Any other element, or none, gives 0.
    if (p->element == nullptr || p->element->GetKind() != UILIB_TYPEID::PCSpreadSheet) return 0;
    const cID task_id = p->element->GetNDSID().GetSourceID();
    const sKT_Training_Entry* task = NDS_Coaching_Task(task_id);
    if (task == nullptr) return 0;
    const cKT_NG_Coach* coach = Get_User_Coach();
    if (coach == nullptr || Get_User_Club() == nullptr) return 0;
    const cKT_Player* player = p->source_id.GetTypeIndex() == KTCORE_TYPEID_Player ? cKT_Player::Resolve(p->source_id)
                                                                                  : nullptr;
    // A row that isn't a player, or a task without a skill, counts as handled and leaves the
    // record as it was.
    if (task->skill == 0 || player == nullptr) return 1;
    p->linked_id = p->source_id;
    // Blank text and 0 are set first, so the early return for a task without a gain shows an empty
    // cell.
    p->text = " ";
    p->sort_value = 0;
    float gain = 0.0f;
    if (NDS_Coaching_Gain(task_id, *task, &gain) <= 0) return 1;
    float weight = KT_Game_Core->skills.Get_Skill_Weighting(task->skill, player);
    const cKT_CV_Entry* own = player->Get_CV() != nullptr ? player->Get_CV()->Find_Entry(task->skill) : nullptr;
    // Mastered means that points have reached the cap, for example 50 of 50. The cap is tested for
    // being above 0 before the division. A player with no entry for the skill, or with 0 points,
    // keeps his weighting, so a task gain of 30 at weighting 0.5 shows 15.0.
    if (own != nullptr && own->points > 0.0f && own->cap > 0.0f && own->points / own->cap >= 1.0f) weight = 0.0f;
    NDS_Coaching_Gain_Text(p, gain * weight);
    return 1;
}

// The user's coach's skills of the chosen category, in the order of his skill list.
int32_t NDS_Coaching_Available_Skills(cNDS_Prime* p) {
    // Asks for room for just one ID up front. The category is the one last written by the picker
    // on field 797.
    cBPC_Filter<cID>* list = NDS_Coaching_List(p, 1);
    if (list == nullptr) return 0;
    p->linked_id = p->source_id;
    if (const cKT_NG_Coach* coach = Get_User_Coach()) coach->Get_Available_Skills(NDS_Coaching_UI_State().category, list);
    return 1;
}

// --- The commercial manager.

cKT_NG_BusMan* NDS_Commercial_Of(const cNDS_Prime* p) {
    // Same lookup as for a coach: an ID that doesn't lead to a commercial manager gives null, and
    // the primers below then return 0.
    return NDS_Coaching_Object<cKT_NG_BusMan>(KTCORE_TYPEID_ComManager, p->source_id);
}

int32_t NDS_Commercial_Name(cNDS_Prime* p) {
    cKT_NG_BusMan* man = NDS_Commercial_Of(p);
    if (man == nullptr) return 0;
    char name[256] = {};
    man->Get_Full_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_ID_Of(*man);
    return 1;
}

// As with the coach, a fixed 100 for any manager that resolves.
int32_t NDS_Commercial_Full_Marks(cNDS_Prime* p) {
    if (NDS_Commercial_Of(p) == nullptr) return 0;
    NDS_Show_Count(p, 100);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Commercial_Present(cNDS_Prime* p) { return NDS_Commercial_Of(p) != nullptr ? 1 : 0; }

// Ties a field number to the function that answers it. Registration walks the whole table, so a
// new row needs no other change to be registered in the coaching context.
struct NDS_Coaching_Slot {
    int32_t field;
    NDS_PrimerFunction primer;
};

using NDS_Figure = NDS_Coaching_Figure;
// Categories in field order 4, 3, 1, 2.
const NDS_Coaching_Slot kNDS_Coaching_Entries[] = {
    {78, NDS_Coaching_Name},
    {963, NDS_Coaching_Figure_Field<NDS_Figure::Assignments, 4>},
    {962, NDS_Coaching_Figure_Field<NDS_Figure::Assignments, 3>},
    {961, NDS_Coaching_Figure_Field<NDS_Figure::Assignments, 1>},
    {960, NDS_Coaching_Figure_Field<NDS_Figure::Assignments, 2>},
    {959, NDS_Coaching_Figure_Field<NDS_Figure::Days, 4>},
    {958, NDS_Coaching_Figure_Field<NDS_Figure::Days, 3>},
    {957, NDS_Coaching_Figure_Field<NDS_Figure::Days, 1>},
    {956, NDS_Coaching_Figure_Field<NDS_Figure::Days, 2>},
    {955, NDS_Coaching_Figure_Field<NDS_Figure::Experience, 4>},
    {954, NDS_Coaching_Figure_Field<NDS_Figure::Experience, 3>},
    {953, NDS_Coaching_Figure_Field<NDS_Figure::Experience, 1>},
    {952, NDS_Coaching_Figure_Field<NDS_Figure::Experience, 2>},
    {968, NDS_Coaching_Top_Skill<4>},
    {967, NDS_Coaching_Top_Skill<3>},
    {966, NDS_Coaching_Top_Skill<1>},
    {965, NDS_Coaching_Top_Skill<2>},
    {590, NDS_Coaching_Full_Marks},
    {589, NDS_Coaching_Full_Marks},
    {800, NDS_Coaching_Task_Skill},
    {799, NDS_Coaching_Assign},
    {970, NDS_Coaching_Clear_Task},
    {1076, NDS_Coaching_Reset},
    {969, NDS_Coaching_Auto},
    {948, NDS_Coaching_Pick<&NDS_Coaching_Selection::group, NDS_COACHING_GROUP_STRINGS>},
    {797, NDS_Coaching_Pick<&NDS_Coaching_Selection::category, NDS_COACHING_CATEGORY_STRINGS>},
    {949, NDS_Coaching_Task_Gain},
    {1220, NDS_Coaching_Set_Tasks},
    {947, NDS_Coaching_Group_Slots},
    {950, NDS_Coaching_Task_Players},
    {951, NDS_Coaching_Player_Gain},
    {798, NDS_Coaching_Available_Skills},
};

}  // namespace

// One selection for the whole program, created on the first call and returned by reference so that
// writes last. The pickers write it, and the group slots and available skills lists read it.
NDS_Coaching_Selection& NDS_Coaching_UI_State() {
    static NDS_Coaching_Selection selection;
    return selection;
}

// Defined outside the unnamed namespace, so other source files can call it too. An ID that isn't a
// task returns 1 with the record untouched.
int32_t NDS_Coaching_Task_Gain(cNDS_Prime* p) {
    sKT_Training_Entry* task = NDS_Coaching_Task(p->source_id);
    if (task == nullptr) return 1;
    p->linked_id = p->source_id;
    p->text = " ";
    p->sort_value = 0;
    float gain = 0.0f;
    const int32_t shown = NDS_Coaching_Gain(p->source_id, *task, &gain);
    // Without a user club the primer fails with 0. A result of 0 from NDS_Coaching_Gain instead
    // keeps the blank text set above and still succeeds.
    if (shown < 0) return 0;
    if (shown > 0) NDS_Coaching_Gain_Text(p, gain);
    return 1;
}

void NDS_Register_Coaching_Primers(cNDS_System& nds) {
    for (const NDS_Coaching_Slot& e : kNDS_Coaching_Entries) nds.Register_Primer(NDS_COACHING_CONTEXT, e.field, e.primer);
    // Both ends are included, so twelve fields share the one presence check.
    for (int32_t field = 226; field <= 237; ++field) nds.Register_Primer(NDS_COACHING_CONTEXT, field, NDS_Coaching_Present);
}

void NDS_Register_Commercial_Manager_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_COMMERCIAL_CONTEXT, 80, NDS_Commercial_Name);
    nds.Register_Primer(NDS_COMMERCIAL_CONTEXT, 592, NDS_Commercial_Full_Marks);
    // Fields 241, 242 and 243 share the manager's presence check.
    for (int32_t field = 241; field <= 243; ++field)
        nds.Register_Primer(NDS_COMMERCIAL_CONTEXT, field, NDS_Commercial_Present);
}

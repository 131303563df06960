/** @file NDS_Scout_Primers.cpp The user's scout: his knowledge figures and lists, his tasks, the assignment form's
 * options and actions, and the scout-this button of the player, club, league and country screens. */
#include "NDS_Scout_Primers.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Staff_Common.h"
#include "NDS_Player_Common.h"
#include "NDS_Player_Scouting_Primers.h"
#include "UI_TypeIDs.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "kt_core.h"

namespace {

// Supplies the scout's context: figures and lists of the scout named by the source ID, fields of
// one task slot of the user's scout, the assignment form and the scout-this button. The form works
// on one shared edit record. Options and select boxes write their row and its meaning there,
// NDS_Scout_Description loads a task's words into it on submission, and NDS_Scout_Assign_Task
// copies them back into a task. The select boxes depend on each other from country through league
// and club down to player, so a user's step in an upper box resets the ones below.
constexpr int32_t NDS_SCOUT_CONTEXT = 7;
constexpr int32_t NDS_SCOUT_STRING_ANY = 224;
constexpr int32_t NDS_SCOUT_STRING_READ = 286;
constexpr int32_t NDS_SCOUT_STRING_CLEAR = 359;
constexpr int32_t NDS_SCOUT_STRING_ASSIGN = 360;
constexpr int32_t NDS_SCOUT_STRING_SCOUT = 368;
constexpr int32_t NDS_SCOUT_STRING_STOP = 369;
constexpr int32_t NDS_SCOUT_BADGE_SCENE = 75336;
constexpr int32_t NDS_SCOUT_BADGE_ANIMATION = 140972;
constexpr int32_t NDS_SCOUT_REPORT_TEMPLATES[] = {1774, 1775, 1776};
// The scout's and the game's group counts: goalkeepers, defenders, midfielders, attackers.
enum : int32_t { NDS_SCOUT_KEEPERS = 0, NDS_SCOUT_DEFENDERS = 1, NDS_SCOUT_MIDFIELDERS = 2, NDS_SCOUT_ATTACKERS = 3 };

// Set from outside through NDS_Set_Button_Caption. While it is null, the scout-this button has
// only its data text changed.
NDS_Button_Caption g_nds_scout_caption = nullptr;

// The item test matters as much as the type: a typed ID with item 0 is the "none" or "any" row of
// the country, league, club and player boxes.
bool NDS_Scout_Is(cID id, int32_t type) { return id.GetTypeIndex() == type && id.GetItemIndex() != 0; }

void NDS_Scout_Text(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
}
void NDS_Scout_Number(cNDS_Prime* p, int32_t value) {
    p->sort_value = value;
    NDS_Scout_Text(p, value);
}

// The source ID names a scout here, whereas the task fields read it as a task ID through
// NDS_Scout_Task.
cKT_NG_Scout* NDS_Scout_Resolve(const cNDS_Prime* p) { return KT_Find_Scout(p->source_id); }

// The slot of the user's scout that the source names; null for a task ID out of range.
cKT_NG_Scout_Task* NDS_Scout_Task(const cNDS_Prime* p) {
    // A task ID made by NDS_Scout_Task_List carries just a slot number plus one, not a scout, so
    // it is looked up in the user's scout whichever scout's list supplied it.
    cKT_NG_Scout* scout = Get_User_Scout();
    return scout != nullptr ? scout->Get_Task_Slot(p->source_id) : nullptr;
}

// A task without a kind yields an empty ID, so fields that link to the target link to nothing for
// an empty slot.
cID NDS_Scout_Target(const cKT_NG_Scout_Task& task) {
    switch (task.kind) {
        case KT_SCOUT_TASK_PLAYER: return task.player;
        case KT_SCOUT_TASK_CLUB: return task.club;
        case KT_SCOUT_TASK_LEAGUE: return task.league;
        case KT_SCOUT_TASK_COUNTRY: return task.country;
        default: return cID();
    }
}

cKT_Country* NDS_Scout_Country(cID id) {
    return KT_Game_Core != nullptr && NDS_Scout_Is(id, KTCORE_TYPEID_Country) ? KT_Game_Core->countries.Get_By_ID(id)
                                                                               : nullptr;
}

// a / b x 100, truncated; false when b is 0.
bool NDS_Scout_Percent(int64_t a, int64_t b, int32_t* out) {
    // With a zero divisor the output is not written, which lets NDS_Scout_Known_Share and
    // NDS_Scout_Group_Share keep the value they put there beforehand. Otherwise 2 of 3 gives 66.
    if (b == 0) return false;
    *out = NDS_Player_Truncate(static_cast<double>(a) / static_cast<double>(b) * 100.0);
    return true;
}

// --- Inert fields.

int32_t NDS_Scout_Nothing(cNDS_Prime*) { return 1; }
// Sets nothing on the prime; the answer alone tells whether the source names a scout.
int32_t NDS_Scout_Resolves(cNDS_Prime* p) { return NDS_Scout_Resolve(p) != nullptr ? 1 : 0; }

// A string literal cannot be a template argument, so each text is a named constexpr array with
// static storage, declared below.
template <const char* TEXT>
int32_t NDS_Scout_Not_Used(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}
constexpr char kNDS_Scout_Attack_User[] = "not used NDS_LP_SCOUT_TEAM_REPORT_ATTACK_USER";
constexpr char kNDS_Scout_Midfield_User[] = "not used NDS_LP_SCOUT_TEAM_REPORT_MIDFIELD_USER";
constexpr char kNDS_Scout_Defence_User[] = "not used NDS_LP_SCOUT_TEAM_REPORT_DEFENCE_USER";
constexpr char kNDS_Scout_Attack[] = "not used NDS_LP_SCOUT_TEAM_REPORT_ATTACK";
constexpr char kNDS_Scout_Midfield[] = "not used NDS_LP_SCOUT_TEAM_REPORT_MIDFIELD";
constexpr char kNDS_Scout_Defence[] = "not used NDS_LP_SCOUT_TEAM_REPORT_DEFENCE";
constexpr char kNDS_Scout_Country[] = "not used NDS_LP_SCOUT_COUNTRY_REPORT";

// --- The scout's figures.

int32_t NDS_Scout_Name(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    char name[256] = {};
    scout->Get_Short_Name(name, sizeof name);
    p->text = name;
    scout->Get_ID(&p->linked_id);
    return 1;
}

int32_t NDS_Scout_Known_Share(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr || KT_Game_Core == nullptr) return 0;
    int64_t known = 0, players = 0;
    // The groups are summed before the division, so large groups weigh more. If he knows 10 of 100
    // in one group and 10 of 10 in another and the rest are empty, the share is 20 of 110, shown
    // as 18, and not the mean of 10 and 100.
    for (int32_t i = 0; i < cKT_NG_Scout::GROUP_COUNTERS; ++i) {
        known += scout->Get_Group_Counter(i);
        players += KT_Game_Core->players.group_counts[i];
    }
    // Without players in the game Value stays as it was.
    if (p->previous_value != cNDS_Prime::NO_PREVIOUS_VALUE) p->sort_value = p->previous_value;
    // The sort value was restored just above, so when nothing can be divided the text repeats that
    // earlier value.
    NDS_Scout_Percent(known, players, &p->sort_value);
    NDS_Scout_Text(p, p->sort_value);
    p->linked_id = p->source_id;
    return 1;
}

// GROUP indexes both the scout's counters and the game's group counts, so the two arrays must keep
// the same order of groups.
template <int32_t GROUP>
int32_t NDS_Scout_Group_Share(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr || KT_Game_Core == nullptr) return 0;
    const int32_t known = scout->Get_Group_Counter(GROUP);
    // A group he knows nobody of keeps the element's Value.
    if (p->previous_value != cNDS_Prime::NO_PREVIOUS_VALUE) p->sort_value = p->previous_value;
    if (known != 0) NDS_Scout_Percent(known, KT_Game_Core->players.group_counts[GROUP], &p->sort_value);
    NDS_Scout_Text(p, p->sort_value);
    p->linked_id = p->source_id;
    return 1;
}

template <int32_t GROUP>
int32_t NDS_Scout_Group_Count(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    NDS_Scout_Number(p, scout->Get_Group_Counter(GROUP));
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scout_Tasks_Given(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    NDS_Scout_Number(p, scout->Get_Tasks_Given());
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scout_Work_Ratio(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    // The ratio is multiplied before it is truncated, so 0.75 becomes 75 and not 0.
    NDS_Scout_Number(p, NDS_Player_Truncate(static_cast<double>(scout->Get_Usage_Ratio()) * 100.0));
    p->linked_id = p->source_id;
    return 1;
}

// The game's mean knowledge: kind 0 all players, 1 the user's country, 2 the others; group 0 all, 1-4 a group.
template <int32_t KIND, int32_t GROUP>
int32_t NDS_Scout_Average_Knowledge(cNDS_Prime* p) {
    // The scout only decides whether the field answers; the average itself is taken over the
    // game's players and does not depend on him.
    if (NDS_Scout_Resolve(p) == nullptr || KT_Game_Core == nullptr) return 0;
    // GROUP counts from 1 here, with 0 for all players, unlike the NDS_SCOUT_ constants, which
    // start at 0 for goalkeepers. The two numberings must not be exchanged.
    const float average = KT_Game_Core->players.Get_Average_Scout_Knowledge(KIND, GROUP);
    NDS_Scout_Number(p, NDS_Player_Truncate(static_cast<double>(average) * 100.0));
    p->linked_id = p->source_id;
    return 1;
}

template <bool HOME>
int32_t NDS_Scout_Nationality_Share(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr || KT_Game_Core == nullptr) return 0;
    p->linked_id = p->source_id;
    int32_t foreign = 0, foreign_scouted = 0, home = 0, home_scouted = 0;
    KT_Game_Core->players.Count_By_Nationality(scout->Get_Club_ID(nullptr), &foreign, &foreign_scouted, &home,
                                               &home_scouted);
    // Both counts must be above zero. Otherwise the field answers 1 with the link set and its text
    // and value untouched.
    if (foreign == 0 || home == 0) return 1;
    int32_t percent = 0;
    // HOME picks the numerator and the denominator together: 30 scouted of 120 players gives 25.
    NDS_Scout_Percent(HOME ? home_scouted : foreign_scouted, HOME ? home : foreign, &percent);
    NDS_Scout_Number(p, percent);
    return 1;
}

// --- The scout's lists.

cBPC_Filter<cID>* NDS_Scout_ID_List(cNDS_Prime* p, int32_t size) {
    // The store must first take the ID type, since the list is asked for by type. A null result
    // makes the calling list primers answer 0.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return nullptr;
    // Keeps room for at least one ID, so an empty result still leaves a sized list behind.
    list->Resize(std::max(size, 1));
    return list;
}

int32_t NDS_Scout_Group_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    // The store already exists at this point, so a source without a scout answers 1 with no
    // counters added.
    if (scout == nullptr) return 1;
    cBPC_Filter<int32_t>* list = p->store->Get_INT_List();
    if (list == nullptr) return 0;
    list->Resize(cKT_NG_Scout::GROUP_COUNTERS);
    for (int32_t i = 0; i < cKT_NG_Scout::GROUP_COUNTERS; ++i) list->Add(scout->Get_Group_Counter(i));
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scout_Watch_List(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    const std::vector<cID>& watched = scout->Get_Scouted_Players();
    // Nobody watched is a valid answer: it returns 1 before a store is created or a link set.
    if (watched.empty()) return 1;
    p->linked_id = p->source_id;
    cBPC_Filter<cID>* list = NDS_Scout_ID_List(p, static_cast<int32_t>(watched.size()));
    if (list == nullptr) return 0;
    for (cID id : watched) list->Add(id);
    return 1;
}

// With IN_USE the slots without a task are skipped; without it each usable slot is listed, empty
// ones included.
template <bool IN_USE>
int32_t NDS_Scout_Task_List(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Scout_ID_List(p, cKT_NG_Scout::TASK_SLOTS);
    if (list == nullptr) return 0;
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 1;
    const int32_t usable = scout->Get_Usable_Slots();
    for (int32_t slot = 0; slot < usable; ++slot) {
        if (IN_USE && scout->Get_Slot(slot).kind == KT_SCOUT_TASK_NONE) continue;
        // Item 0 means "no item", so slot 0 becomes task ID 1. Adding the plain slot number would
        // make the first slot look empty.
        list->Add(cID(KTCORE_TYPEID_ScoutTask, static_cast<uint16_t>(slot + 1)));
    }
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scout_New_Report(cID, const cKT_Player* player) {
    // The cID parameter is unused but belongs to the signature that KT_Player_Test asks for, as in
    // the test below.
    return player != nullptr && cKT_NG_Scout::Is_New_Report_Player(*player) ? 1 : 0;
}
int32_t NDS_Scout_Read_Report(cID, const cKT_Player* player) {
    return player != nullptr && cKT_NG_Scout::Is_Seen_Report_Player(*player) ? 1 : 0;
}

template <KT_Player_Test TEST>
int32_t NDS_Scout_Report_List(cNDS_Prime* p) {
    if (NDS_Scout_Resolve(p) == nullptr || KT_Game_Core == nullptr) return 0;
    // The first pass has no list and only counts, so the store can be sized; the second pass fills
    // it. Both must use the same TEST, or the room would not match the players found.
    const int32_t n = KT_Game_Core->players.Find_All(nullptr, TEST);
    cBPC_Filter<cID>* list = NDS_Scout_ID_List(p, n);
    if (list == nullptr) return 0;
    KT_Game_Core->players.Find_All(list, TEST);
    return 1;
}

// --- Task fields.

// A field that answers 1 without a task.
template <void (*SHOW)(cKT_NG_Scout_Task&, cNDS_Prime*)>
int32_t NDS_Scout_Task_Field(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 1;
    SHOW(*task, p);
    return 1;
}

void NDS_Scout_Found(cKT_NG_Scout_Task& task, cNDS_Prime* p) { NDS_Scout_Number(p, task.players_completed); }
void NDS_Scout_Progress(cKT_NG_Scout_Task& task, cNDS_Prime* p) { NDS_Scout_Number(p, task.progress); }

int32_t NDS_Scout_Days(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 0;
    // The multiplication comes before the truncation, so a fractional count would keep its part:
    // 1.5 gives 2160.
    p->sort_value = NDS_Player_Truncate(static_cast<double>(task->days_active) * 1440.0);
    p->linked_id = NDS_Scout_Target(*task);
    return 1;
}

int32_t NDS_Scout_Description(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 0;
    if (p->IsSubmission()) {
        // Loads the task's words into the shared edit record, the reverse of
        // NDS_Scout_Assign_Task. Whatever the form held before is overwritten.
        std::copy(std::begin(task->report), std::end(task->report), std::begin(NDS_Scout_Task_Edit().words));
        // The form's elements are linked to this one: primed, it makes them prime again from the edit record.
        if (p->element != nullptr) p->element->SetElementFlags(p->element->GetElementFlags() | cUI_Base::EF_PRIMED);
    }
    char text[256] = {};
    task->Get_Description(text, sizeof text);
    p->text = text;
    p->linked_id = p->source_id;
    int32_t kind = 0;
    const uint32_t icon = task->Get_Icon(&kind);
    // Only kind 3 sets a picture; for any other kind the prime's picture stays as it was.
    if (kind == 3) {
        // Just the low 16 bits of the icon become the item, and the kind serves as the ID's type.
        const cID resource(static_cast<uint16_t>(kind), static_cast<uint16_t>(icon & 0xFFFFu));
        p->picture.SetIconID(resource);
        p->picture.SetTextureID(0, resource);
        p->picture.SetSceneID(cID::FromValue(static_cast<uint32_t>(NDS_SCOUT_BADGE_SCENE)));
        p->picture.SetAnimationID(cID::FromValue(static_cast<uint32_t>(NDS_SCOUT_BADGE_ANIMATION)));
    }
    return 1;
}

// The option tables: core string and code by choice; position choices show the position's name.
struct NDS_Scout_Choice {
    int32_t string;
    int32_t code;
};
// The row is the form's choice and the code is what the task stores. Row 0 must stay the "any" row
// in both tables, because NDS_Scout_Band and NDS_Scout_Pick fall back on it.
constexpr NDS_Scout_Choice kNDS_Scout_Ages[] = {{224, 1}, {226, 3}, {227, 4}, {228, 5}, {229, 6}, {230, 7}};
constexpr NDS_Scout_Choice kNDS_Scout_Values[] = {{224, 43}, {234, 44}, {235, 45}, {236, 46},
                                                  {237, 47}, {238, 48}, {239, 49}, {240, 50}};
// Turns a form row into a position code: row 1 is position 5 and row 4 is position 7. Row 0 means
// any position. NDS_Scout_Position_Option has the length of 16 written into its bounds.
constexpr uint8_t kNDS_Scout_Positions[] = {0, 5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15};

// N is deduced, so a longer table needs no change here, but the row count passed to
// NDS_Scout_Range has to follow it. An index outside the table gives row 0.
template <size_t N>
const NDS_Scout_Choice& NDS_Scout_Pick(const NDS_Scout_Choice (&table)[N], int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : table[0];
}

// A task's band: a code of the table shows its string, any other the "any" string with the table's first code.
template <size_t N>
void NDS_Scout_Band(const NDS_Scout_Choice (&table)[N], int32_t code, cNDS_Prime* p) {
    // Row 0 can be skipped because the fallback below gives its result anyway. Age code 4 matches
    // row 2 and shows string 227; age code 2 is in no row and shows string 224 with code 1.
    for (size_t i = 1; i < N; ++i) {
        if (table[i].code == code) {
            p->text = NDS_Core_String(table[i].string);
            p->sort_value = code;
            return;
        }
    }
    p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
    p->sort_value = table[0].code;
}

void NDS_Scout_Value_Band(cKT_NG_Scout_Task& task, cNDS_Prime* p) { NDS_Scout_Band(kNDS_Scout_Values, task.value_band, p); }
void NDS_Scout_Age_Band(cKT_NG_Scout_Task& task, cNDS_Prime* p) { NDS_Scout_Band(kNDS_Scout_Ages, task.age_band, p); }

void NDS_Scout_Position(cKT_NG_Scout_Task& task, cNDS_Prime* p) {
    p->sort_value = task.position;
    if (task.position != 0) {
        p->text = Get_Position_Name(task.position);
        NDS_Set_Position_Colour(p, task.position);
    } else {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
        // White is set outright, since the colour of a position shown earlier could otherwise
        // remain.
        NDS_Set_Colour(p, 255, 255, 255);
    }
}

void NDS_Scout_Set_Flag(const cKT_Country& country, cNDS_Prime* p) {
    // Starts as the whole texture, and Get_Flag_UV gets it together with the kind. View mode and
    // rectangle belong to the same flag and have to be set together.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t kind = 0;
    country.Get_Flag_UV(&kind, rect);
    p->picture.SetViewMode(kind);
    for (int32_t i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
}

void NDS_Scout_Nationality(cKT_NG_Scout_Task& task, cNDS_Prime* p) {
    // The word holds a country's ID as a raw value. One that resolves to no country reads as
    // "any", though the link still receives it.
    const cID nationality = cID::FromValue(static_cast<uint32_t>(task.criterion_b));
    p->linked_id = nationality;
    if (const cKT_Country* country = NDS_Scout_Country(nationality)) {
        p->text = country->Get_Name();
        NDS_Scout_Set_Flag(*country, p);
    } else {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
    }
}

int32_t NDS_Scout_Position_Icon(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 0;
    p->sort_value = task->position;
    p->text = Get_Position_Short_Name(task->position);
    uint32_t icon = 0;
    Get_Position_Group_Icon_ID(&icon, task->position);
    p->picture.SetIconID(cID(3, static_cast<uint16_t>(icon & 0xFFFFu)));
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scout_Option(cNDS_Prime* p) {
    if (NDS_Scout_Task(p) == nullptr) return 1;
    // A reference, so a submission flips the word in the edit record itself: 0 becomes 1 and any
    // other value becomes 0. The task does not change until NDS_Scout_Assign_Task copies the
    // record.
    uint32_t& option = NDS_Scout_Task_Edit().words[NDS_Scout_Edit::OPTION];
    if (p->IsSubmission()) option = option != 0 ? 0u : 1u;
    p->sort_value = static_cast<int32_t>(option);
    return 1;
}

int32_t NDS_Scout_Effort(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 0;
    p->linked_id = NDS_Scout_Target(*task);
    // An empty slot shows a blank and sorts as 0, before any work is counted.
    if (task->kind == KT_SCOUT_TASK_NONE) {
        p->sort_value = 0;
        p->text = " ";
        return 1;
    }
    cKT_NG_Scout* scout = Get_User_Scout();
    if (scout == nullptr || KT_Game_Core == nullptr) return 1;
    const int32_t active = scout->Count_Active_Work();
    // Guards the division by the active work below; the field then answers 1 with its text and
    // sort value unchanged.
    if (active <= 0) return 1;
    const double players = static_cast<double>(KT_Game_Core->players.real_players);
    // Scales the scout's ability for this task by the number of real players and splits it over
    // his active work. With 1095 players, an ability of 1 and one active piece of work, it is 1 /
    // 5 x 4.33 = 0.866, shown as "0.9" while the sort value is truncated to 0.
    const double effort = static_cast<double>(scout->Get_Task_Ability(task, nullptr)) * (players / 1095.0 / 5.0 * 4.33) /
                          static_cast<double>(active);
    p->sort_value = NDS_Player_Truncate(effort);
    char text[32];
    std::snprintf(text, sizeof text, "%.01f", effort);
    // snprintf uses the locale's decimal separator, so a comma is turned into a point.
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',') *c = '.';
    p->text = text;
    return 1;
}

int32_t NDS_Scout_Empty_Task(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 1;
    if (p->IsSubmission()) {
        task->Clear();
        // The stored words are wiped as well, so that submitting this slot's description later
        // loads zeros into the form and not the old assignment.
        std::fill(std::begin(task->report), std::end(task->report), 0u);
        // Comes after the slot is emptied, so that the skills are marked from the tasks that
        // remain.
        if (cKT_NG_Scout* scout = Get_User_Scout()) scout->Mark_Skills_In_Use();
    }
    // Read after the clearing, so a submission links to what the slot holds now and not to its
    // former target.
    p->linked_id = NDS_Scout_Target(*task);
    p->text = NDS_Core_String(NDS_SCOUT_STRING_CLEAR);
    return 1;
}

int32_t NDS_Scout_Assign_Task(cNDS_Prime* p) {
    cKT_NG_Scout_Task* task = NDS_Scout_Task(p);
    if (task == nullptr) return 1;
    if (p->IsSubmission()) {
        // The words go into the task's own report first, because From_Report below decodes the
        // task from that copy.
        std::copy(std::begin(NDS_Scout_Task_Edit().words), std::end(NDS_Scout_Task_Edit().words),
                  std::begin(task->report));
        task->From_Report(task->report);
        // A new assignment starts from nothing: the progress and the players under study belonged
        // to whatever the slot held before.
        task->progress = 0;
        task->under_study.clear();
        if (cKT_NG_Scout* scout = Get_User_Scout()) scout->Mark_Skills_In_Use();
    }
    p->text = NDS_Core_String(NDS_SCOUT_STRING_ASSIGN);
    return 1;
}

// --- The assignment form's options and actions.

// A range query (no store) answers the choice as its row and the number of choices.
template <int32_t CHOICE, int32_t COUNT, bool LINK_CHECK>
bool NDS_Scout_Range(cNDS_Prime* p, int32_t* result) {
    // With LINK_CHECK a linked ID also marks the call as the priming of a row. The age option asks
    // for this check; the value and position options go by the missing store alone.
    if (p->store != nullptr || (LINK_CHECK && p->linked_id.GetValue() != 0)) return false;
    // Puts the spinner on the stored choice, so the form opens where the edit record left it.
    p->selection_index = static_cast<int32_t>(NDS_Scout_Task_Edit().words[CHOICE]);
    *result = COUNT;
    return true;
}

int32_t NDS_Scout_Age_Option(cNDS_Prime* p) {
    int32_t result = 0;
    // The 6 has to equal the number of rows in kNDS_Scout_Ages, as the 8 below has to for the
    // values. A larger count would offer rows that NDS_Scout_Pick shows as row 0.
    if (NDS_Scout_Range<NDS_Scout_Edit::AGE_CHOICE, 6, true>(p, &result)) return result;
    NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    // Both the row and its code are kept: the row reopens the spinner at the same place, and the
    // code is the band for the task. Row 3 stores choice 3 and band 5 and shows string 228.
    edit.words[NDS_Scout_Edit::AGE_CHOICE] = static_cast<uint32_t>(p->selection_index);
    const NDS_Scout_Choice& c = NDS_Scout_Pick(kNDS_Scout_Ages, p->selection_index);
    p->text = NDS_Core_String(c.string);
    p->sort_value = c.code;
    edit.words[NDS_Scout_Edit::AGE_BAND] = static_cast<uint32_t>(c.code);
    return 1;
}

int32_t NDS_Scout_Value_Option(cNDS_Prime* p) {
    int32_t result = 0;
    if (NDS_Scout_Range<NDS_Scout_Edit::VALUE_CHOICE, 8, false>(p, &result)) return result;
    NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    edit.words[NDS_Scout_Edit::VALUE_CHOICE] = static_cast<uint32_t>(p->selection_index);
    // The same scheme as for the ages: row 2 shows string 235 and stores band 45.
    const NDS_Scout_Choice& c = NDS_Scout_Pick(kNDS_Scout_Values, p->selection_index);
    p->text = NDS_Core_String(c.string);
    p->sort_value = c.code;
    edit.words[NDS_Scout_Edit::VALUE_BAND] = static_cast<uint32_t>(c.code);
    return 1;
}

int32_t NDS_Scout_Position_Option(cNDS_Prime* p) {
    int32_t result = 0;
    if (NDS_Scout_Range<NDS_Scout_Edit::POSITION_CHOICE, 16, false>(p, &result)) return result;
    NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    const int32_t index = p->selection_index;
    edit.words[NDS_Scout_Edit::POSITION_CHOICE] = static_cast<uint32_t>(index);
    // The bounds keep the index inside the table; row 0 and any row outside 1-15 store position 0,
    // which means any.
    const uint8_t position = index >= 1 && index < 16 ? kNDS_Scout_Positions[index] : 0;
    edit.words[NDS_Scout_Edit::POSITION] = position;
    if (index <= 0) {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
        p->sort_value = 0;
    } else {
        p->text = Get_Position_Name(position);
        // Sorts by the form's row, while NDS_Scout_Position sorts by the position code: row 4
        // gives 4 here, but a task with its position 7 gives 7 there.
        p->sort_value = index;
    }
    return 1;
}

// The form's words from the edit record's chosen club, league or cup, and country.
void NDS_Scout_Keep_Form() {
    const NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    // FE_Scout_Form is a copy and follows the edit record only when this function runs, as it does
    // in NDS_Scout_Select and NDS_Scout_Clear_Form. Code that changes these three words elsewhere
    // must call it too.
    FE_Scout_Form[0] = cID::FromValue(edit.words[NDS_Scout_Edit::CLUB]);
    FE_Scout_Form[1] = cID::FromValue(edit.words[NDS_Scout_Edit::LEAGUE]);
    FE_Scout_Form[2] = cID::FromValue(edit.words[NDS_Scout_Edit::COUNTRY]);
}

int32_t NDS_Scout_Clear_Form(cNDS_Prime* p) {
    if (p->IsSubmission()) {
        // Clears only the edit record; the scout's tasks stay. The copy to FE_Scout_Form comes
        // second so that it takes the zeros.
        NDS_Scout_Task_Edit().Clear();
        NDS_Scout_Keep_Form();
        if (cKT_NG_Scout* scout = Get_User_Scout()) scout->Mark_Skills_In_Use();
    }
    p->text = NDS_Core_String(NDS_SCOUT_STRING_CLEAR);
    return 1;
}

int32_t NDS_Scout_Clear_Watch_List(cNDS_Prime* p) {
    if (p->IsSubmission()) {
        if (cKT_NG_Scout* scout = Get_User_Scout()) {
            // Taken as a copy, because removing players may change the very list the loop would be
            // walking.
            const std::vector<cID> watched = scout->Get_Scouted_Players();
            for (cID id : watched) scout->Remove_Scouted_Player(id);
        }
        return 1;
    }
    p->text = NDS_Core_String(NDS_SCOUT_STRING_CLEAR);
    return 1;
}

int32_t NDS_Scout_Reports_Read(cNDS_Prime* p) {
    cKT_NG_Scout* scout = NDS_Scout_Resolve(p);
    if (scout == nullptr) return 0;
    if (p->IsSubmission()) {
        scout->Mark_All_Reports_Seen();
        // The inbox messages made from the report templates are withdrawn together with the
        // marking, so that none still announces reports already read.
        if (KT_Game_Core != nullptr)
            for (int32_t t : NDS_SCOUT_REPORT_TEMPLATES) KT_Game_Core->informer.Remove_Message_By_Template(t);
    }
    p->text = NDS_Core_String(NDS_SCOUT_STRING_READ);
    return 1;
}

// --- The form's select boxes: country, league, club, player and nationality.

constexpr int32_t NDS_SCOUT_STRING_NONE = 321;
constexpr int32_t NDS_SCOUT_STRING_OTHER_CLUBS = 320;
// Capacity of the temporary lists that collect countries, leagues and clubs before they are copied
// into a box's items.
constexpr int32_t NDS_SCOUT_LIST_ROOM = 1024;
// Index of the one country whose league box gets no "other clubs" row.
constexpr int32_t NDS_SCOUT_NO_OTHER_CLUBS_COUNTRY = 76;

void NDS_Scout_Copy(cBPC_Filter<cID>& from, std::vector<cID>& to) {
    for (int32_t i = 0; i < from.GetCount(); ++i) to.push_back(from.GetAt(i));
}

std::vector<cID> NDS_Scout_Sorted_Countries() {
    std::vector<cID> out;
    cBPC_Filter<cID> list;
    // Without a game or without memory for the list the result is empty, and the boxes built on it
    // show their first row alone.
    if (KT_Game_Core == nullptr || !list.Allocate(nullptr, NDS_SCOUT_LIST_ROOM)) return out;
    KT_Game_Core->countries.Get_Sorted_Country_IDs(&list);
    NDS_Scout_Copy(list, out);
    return out;
}

cID NDS_Scout_Word_ID(int32_t word) { return cID::FromValue(NDS_Scout_Task_Edit().words[word]); }

bool NDS_Scout_Country_Items(std::vector<cID>& items) {
    items.push_back(cID(KTCORE_TYPEID_Country, 0));
    for (cID id : NDS_Scout_Sorted_Countries()) items.push_back(id);
    return true;
}

bool NDS_Scout_League_Items(std::vector<cID>& items) {
    const cKT_Country* country = NDS_Scout_Country(NDS_Scout_Word_ID(NDS_Scout_Edit::COUNTRY));
    // False means that there is no list at all, and NDS_Scout_Select then answers 0. A league can
    // be offered only after a country is chosen.
    if (country == nullptr) return false;
    items.push_back(cID(KTCORE_TYPEID_League, 0));
    // A country that is not a main one, or whose flag bit 0 is clear, offers just the none row.
    if (!country->Is_Main_Country() || (country->flags & 1u) == 0) return true;
    cBPC_Filter<cID> list;
    if (list.Allocate(nullptr, NDS_SCOUT_LIST_ROOM)) {
        country->Get_Leagues(&list, false);
        NDS_Scout_Copy(list, items);
    }
    if (country->Get_Index() != NDS_SCOUT_NO_OTHER_CLUBS_COUNTRY)
        items.push_back(cID(KTCORE_TYPEID_League, cKT_NG_Scout_Task::NON_LEAGUE_INDEX));
    return true;
}

bool NDS_Scout_Club_Items(std::vector<cID>& items) {
    items.push_back(cID(KTCORE_TYPEID_Club, 0));
    const cID league = NDS_Scout_Word_ID(NDS_Scout_Edit::LEAGUE);
    const cID country_id = NDS_Scout_Word_ID(NDS_Scout_Edit::COUNTRY);
    const cKT_Country* country = NDS_Scout_Country(country_id);
    std::vector<cID> clubs;
    // The order decides which clubs are offered: those of a resolved league or cup, else the
    // non-league clubs when the marker is chosen, else the clubs of the whole country. With
    // neither league nor country only the none row remains.
    if (KT_Scout_Leagues().Resolves(league)) {
        KT_Scout_Leagues().Get_Clubs(league, clubs);
    } else if (league.GetTypeIndex() == KTCORE_TYPEID_League &&
               league.GetItemIndex() == cKT_NG_Scout_Task::NON_LEAGUE_INDEX) {
        KT_Scout_Leagues().Get_Non_League_Clubs(country_id, clubs);
    } else if (country != nullptr) {
        cBPC_Filter<cID> list;
        if (list.Allocate(nullptr, NDS_SCOUT_LIST_ROOM)) {
            country->Get_Clubs(&list, true);
            NDS_Scout_Copy(list, clubs);
        }
    }
    const cKT_Club* user = KT_Staff_User_Club();
    std::vector<std::pair<std::string, cID>> named;
    for (cID id : clubs) {
        const cKT_Club* club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(id) : nullptr;
        // Drops IDs that find no club, and the user's own club, which he is not offered as a
        // target.
        if (club == nullptr || club == user) continue;
        named.emplace_back(club->Get_Short_Name(), id);
    }
    // Sorted by name, with clubs of equal name kept in their source order. The none row is already
    // in items and so stays first.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : named) items.push_back(entry.second);
    return true;
}

bool NDS_Scout_Player_Items(std::vector<cID>& items) {
    items.push_back(cID(KTCORE_TYPEID_Player, 0));
    const cID club_id = NDS_Scout_Word_ID(NDS_Scout_Edit::CLUB);
    const cKT_Club* club =
        KT_Game_Core != nullptr && NDS_Scout_Is(club_id, KTCORE_TYPEID_Club) ? KT_Game_Core->clubs.Find(club_id) : nullptr;
    if (club == nullptr) return true;
    std::vector<std::pair<int32_t, cID>> players;
    for (cID id : club->staff.squad)
        if (const cKT_Player* player = NDS_Resolve_Player_ID(id)) players.emplace_back(player->Get_Position(), id);
    // Orders the squad by position code and keeps the squad's own order within a position.
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : players) items.push_back(entry.second);
    return true;
}

bool NDS_Scout_Nationality_Items(std::vector<cID>& items) {
    // Unlike the country box, this first item is a wholly empty ID, because
    // NDS_Scout_Show_Nationality tests the entire value for 0.
    items.push_back(cID());
    for (cID id : NDS_Scout_Sorted_Countries()) items.push_back(id);
    return true;
}

// The league and club chosen so far belong to the former country, so their rows and IDs go back to
// none. Only the player's row is reset here; his ID follows when the player box is next shown.
void NDS_Scout_Reset_Below_Country(NDS_Scout_Edit& edit) {
    edit.words[NDS_Scout_Edit::LEAGUE_CHOICE] = 0;
    edit.words[NDS_Scout_Edit::CLUB_CHOICE] = 0;
    edit.words[NDS_Scout_Edit::PLAYER_CHOICE] = 0;
    // The typed ID with item 0 equals the club box's first item, so the stored ID and row 0 name
    // the same thing.
    edit.words[NDS_Scout_Edit::CLUB] = cID(KTCORE_TYPEID_Club, 0).GetValue();
    edit.words[NDS_Scout_Edit::LEAGUE] = cID(KTCORE_TYPEID_League, 0).GetValue();
}
void NDS_Scout_Reset_Below_League(NDS_Scout_Edit& edit) {
    edit.words[NDS_Scout_Edit::CLUB_CHOICE] = 0;
    edit.words[NDS_Scout_Edit::PLAYER_CHOICE] = 0;
    edit.words[NDS_Scout_Edit::CLUB] = cID(KTCORE_TYPEID_Club, 0).GetValue();
}
void NDS_Scout_Reset_Below_Club(NDS_Scout_Edit& edit) { edit.words[NDS_Scout_Edit::PLAYER_CHOICE] = 0; }
// The player box has nothing below it, but NDS_Scout_Select calls reset after a step in it, so the
// pointer must not be null.
void NDS_Scout_No_Reset(NDS_Scout_Edit&) {}

// Shows the chosen item; false when it cannot be shown.
bool NDS_Scout_Show_Country(cID item, cNDS_Prime* p) {
    p->text = NDS_Core_String(NDS_SCOUT_STRING_NONE);
    if (const cKT_Country* country = NDS_Scout_Country(item)) {
        p->text = country->Get_Name();
        NDS_Scout_Set_Flag(*country, p);
    } else {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
        // Sets the view mode back to 0, so that a flag from an earlier country is not kept for the
        // "any" row.
        p->picture.SetViewMode(0);
    }
    p->linked_id = item;
    return true;
}

bool NDS_Scout_Show_League(cID item, cNDS_Prime* p) {
    p->text = NDS_Core_String(NDS_SCOUT_STRING_NONE);
    // Tested ahead of the real leagues, so that the marker gets string 320 and no link and is not
    // looked up as a league.
    if (item.GetItemIndex() == cKT_NG_Scout_Task::NON_LEAGUE_INDEX) {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_OTHER_CLUBS);
    } else if (item.GetItemIndex() != 0) {
        p->text = KT_Scout_Leagues().Get_Name(item);
        p->linked_id = item;
    }
    return true;
}

bool NDS_Scout_Show_Club(cID item, cNDS_Prime* p) {
    const cKT_Club* club =
        KT_Game_Core != nullptr && NDS_Scout_Is(item, KTCORE_TYPEID_Club) ? KT_Game_Core->clubs.Find(item) : nullptr;
    p->text = club != nullptr ? club->Get_Short_Name() : NDS_Core_String(NDS_SCOUT_STRING_NONE);
    p->linked_id = item;
    // Runs after NDS_Scout_Select has stored the item, so a row without a club ends as plain 0 in
    // the edit record.
    if (club == nullptr) NDS_Scout_Task_Edit().words[NDS_Scout_Edit::CLUB] = 0;
    return true;
}

bool NDS_Scout_Show_Player(cID item, cNDS_Prime* p) {
    const cKT_Player* player = NDS_Scout_Is(item, KTCORE_TYPEID_Player) ? NDS_Resolve_Player_ID(item) : nullptr;
    if (player == nullptr) {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_NONE);
        // As with the club, this replaces the ID just stored, so an unresolvable player does not
        // stay in the record.
        NDS_Scout_Task_Edit().words[NDS_Scout_Edit::PLAYER] = 0;
        return true;
    }
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = item;
    return true;
}

bool NDS_Scout_Show_Nationality(cID item, cNDS_Prime* p) {
    if (item.GetValue() == 0) {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_ANY);
        p->linked_id = cID();
        return true;
    }
    const cKT_Country* country = NDS_Scout_Country(item);
    // An ID that names no country cannot be shown, and NDS_Scout_Select turns the false into an
    // answer of 0.
    if (country == nullptr) return false;
    p->text = country->Get_Name();
    p->linked_id = item;
    NDS_Scout_Set_Flag(*country, p);
    return true;
}

// Describes one select box as data, so that NDS_Scout_Select can serve five fields with the same
// code.
struct NDS_Scout_Box {
    int32_t choice;  // the edit record's word of the box's index
    int32_t chosen;  // and of the chosen ID
    bool find_chosen;  // a stored 777 is replaced by the chosen ID's place
    bool stepped_only;  // the row becomes the choice only on a user's step
    // Appends the rows with the none item first; false when the box can have no list.
    bool (*items)(std::vector<cID>& items);
    // Runs only after a user's step in a stepped_only box, to drop the choices that depended on
    // the old row.
    void (*reset)(NDS_Scout_Edit& edit);
    // Fills the prime for one item, and may also change the edit record, as the club and player
    // boxes do.
    bool (*show)(cID item, cNDS_Prime* p);
};

constexpr NDS_Scout_Box kNDS_Scout_Country_Box{NDS_Scout_Edit::COUNTRY_CHOICE, NDS_Scout_Edit::COUNTRY, true, true,
                                               NDS_Scout_Country_Items, NDS_Scout_Reset_Below_Country,
                                               NDS_Scout_Show_Country};
constexpr NDS_Scout_Box kNDS_Scout_League_Box{NDS_Scout_Edit::LEAGUE_CHOICE, NDS_Scout_Edit::LEAGUE, true, true,
                                              NDS_Scout_League_Items, NDS_Scout_Reset_Below_League,
                                              NDS_Scout_Show_League};
constexpr NDS_Scout_Box kNDS_Scout_Club_Box{NDS_Scout_Edit::CLUB_CHOICE, NDS_Scout_Edit::CLUB, true, true,
                                            NDS_Scout_Club_Items, NDS_Scout_Reset_Below_Club, NDS_Scout_Show_Club};
constexpr NDS_Scout_Box kNDS_Scout_Player_Box{NDS_Scout_Edit::PLAYER_CHOICE, NDS_Scout_Edit::PLAYER, true, true,
                                              NDS_Scout_Player_Items, NDS_Scout_No_Reset, NDS_Scout_Show_Player};
// Differs from the four boxes above: each row that is shown becomes the choice at once, and a
// stored 777 is not looked up but used as a row number.
constexpr NDS_Scout_Box kNDS_Scout_Nationality_Box{NDS_Scout_Edit::NATIONALITY_CHOICE, NDS_Scout_Edit::NATIONALITY,
                                                   false, false, NDS_Scout_Nationality_Items, NDS_Scout_No_Reset,
                                                   NDS_Scout_Show_Nationality};

// Works in two phases. Without a store in the prime it builds the row list in the element's store
// and answers the number of rows; with a store it shows the chosen row and answers 1 or 0. The
// second phase reads the list that the first has filled.
template <const NDS_Scout_Box& BOX>
int32_t NDS_Scout_Select(cNDS_Prime* p) {
    NDS_Scout_Edit& edit = NDS_Scout_Task_Edit();
    if (p->store == nullptr) {
        cNDS_Store* store = p->element != nullptr ? p->element->GetStore() : nullptr;
        if (store == nullptr || store->Create_Store(cNDS_Base_Store::ID) == 0) {
            p->text = NDS_Core_String(NDS_SCOUT_STRING_NONE);
            return 0;
        }
        std::vector<cID> items;
        // Built before the choice is read, because a marked choice can only be turned into a row
        // by searching these items.
        if (!BOX.items(items)) return 0;
        cBPC_Filter<cID>* list = store->Get_ID_List();
        if (list == nullptr || !list->Resize(static_cast<int32_t>(items.size()))) return 0;
        for (cID id : items) list->Add(id);
        uint32_t& choice = edit.words[BOX.choice];
        // The mark says that the ID is known but its row is not. If the chosen ID stands at place
        // 3, the choice becomes 3; if it is absent, 0. The result replaces the mark in the edit
        // record, so the search is done once.
        if (BOX.find_chosen && choice == cKT_NG_Scout_Task::VALID_MARK) {
            const cID chosen = cID::FromValue(edit.words[BOX.chosen]);
            const auto at = std::find(items.begin(), items.end(), chosen);
            choice = at != items.end() ? static_cast<uint32_t>(at - items.begin()) : 0u;
        }
        p->selection_index = static_cast<int32_t>(choice);
        if (BOX.chosen == NDS_Scout_Edit::PLAYER) {
            const cID chosen = cID::FromValue(edit.words[NDS_Scout_Edit::PLAYER]);
            p->linked_id = chosen;
            // Only a real player is passed on to the element and selected in its store; the typed
            // none ID has item 0 and stops here.
            if (NDS_Scout_Is(chosen, KTCORE_TYPEID_Player) && p->element != nullptr) {
                p->element->SetLinkedField(chosen);
                store->GetTyped()->Set_Select_Row(p->selection_index);
            }
        }
        return store->GetCount();
    }
    // In a stepped_only box an ordinary priming must not count as a choice. Otherwise a mere
    // refresh could overwrite the stored row and clear the boxes below.
    if (!BOX.stepped_only || p->step == cNDS_Prime::STEP_BACK || p->step == cNDS_Prime::STEP_FORWARD) {
        // A negative row is raised to 0, since the unsigned word would turn it into a huge number.
        edit.words[BOX.choice] = static_cast<uint32_t>(std::max(p->selection_index, 0));
        if (BOX.stepped_only) BOX.reset(edit);
    }
    // Read back from the record and not from the prime, because without a step the stored row is
    // the one to show.
    const int32_t choice = static_cast<int32_t>(edit.words[BOX.choice]);
    const cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) {
        p->text = NDS_Core_String(NDS_SCOUT_STRING_NONE);
        p->linked_id = cID();
        return 0;
    }
    // A choice outside the list reads as its first item, the none item.
    const cID item = list->GetAt(choice);
    edit.words[BOX.chosen] = item.GetValue();
    // Copied before show runs, so FE_Scout_Form takes the item's ID even where show then sets the
    // record's word to 0.
    NDS_Scout_Keep_Form();
    return BOX.show(item, p) ? 1 : 0;
}

// --- Scout-this.

float NDS_Scout_Mean_Knowledge(const std::vector<cID>& clubs) {
    // Also keeps the division below from meeting an empty list. An ID that finds no club adds
    // nothing but still counts: one club at 80 and one not found give 40.
    if (clubs.empty() || KT_Game_Core == nullptr) return 0.0f;
    double sum = 0.0;
    for (cID id : clubs)
        if (const cKT_Club* club = KT_Game_Core->clubs.Find(id)) sum += club->Get_Group_Strength(5);
    return static_cast<float>(sum / static_cast<double>(clubs.size()));
}

// Whether the target is known well enough that scouting it teaches nothing.
bool NDS_Scout_Fully_Known(cID target) {
    if (KT_Game_Core == nullptr) return false;
    if (NDS_Scout_Is(target, KTCORE_TYPEID_Player)) {
        const cKT_Player* player = NDS_Resolve_Player_ID(target);
        // A player's ratio is complete at 1.0, while clubs, leagues and countries are measured
        // against 100. The two scales must not be exchanged.
        return player != nullptr && NDS_Player_Knowledge(*player).ratio >= 1.0f;
    }
    if (NDS_Scout_Is(target, KTCORE_TYPEID_Club)) {
        const cKT_Club* club = KT_Game_Core->clubs.Find(target);
        return club != nullptr && club->Get_Group_Strength(5) >= 100.0f;
    }
    // Cups are handled like leagues: both are judged by the mean over their clubs, and a
    // competition without clubs is not fully known.
    if ((target.GetTypeIndex() == KTCORE_TYPEID_League || target.GetTypeIndex() == KTCORE_TYPEID_Cup) &&
        target.GetItemIndex() != 0) {
        std::vector<cID> clubs;
        KT_Scout_Leagues().Get_Clubs(target, clubs);
        return !clubs.empty() && NDS_Scout_Mean_Knowledge(clubs) >= 100.0f;
    }
    if (const cKT_Country* country = NDS_Scout_Country(target)) return country->Average_Club_Stat(5) >= 100.0f;
    return false;
}

int32_t NDS_Scout_Kind_Of(cID target) {
    // Comes first so that a typed none ID gives no task, whatever its type.
    if (target.GetItemIndex() == 0) return KT_SCOUT_TASK_NONE;
    if (target.GetTypeIndex() == KTCORE_TYPEID_Player) return KT_SCOUT_TASK_PLAYER;
    if (target.GetTypeIndex() == KTCORE_TYPEID_Club) return KT_SCOUT_TASK_CLUB;
    // A cup becomes a league task, so NDS_Scout_This stores its ID in the task's league.
    if (target.GetTypeIndex() == KTCORE_TYPEID_League || target.GetTypeIndex() == KTCORE_TYPEID_Cup)
        return KT_SCOUT_TASK_LEAGUE;
    if (target.GetTypeIndex() == KTCORE_TYPEID_Country) return KT_SCOUT_TASK_COUNTRY;
    return KT_SCOUT_TASK_NONE;
}

int32_t NDS_Scout_This(cNDS_Prime* p) {
    const cID target = p->source_id;
    cKT_NG_Scout* scout = Get_User_Scout();
    // The button's state: -1 cannot be used, 0 offers scouting, 1 offers to stop it. Without a
    // scout it stays at -1.
    int32_t value = -1;
    if (scout != nullptr) {
        value = scout->Find_Task(target) != nullptr ? 1 : 0;
        // A full list blocks only targets without a task; one that has a task keeps 1, so it can
        // still be stopped and its slot freed.
        if (value == 0 && scout->Is_Task_List_Full()) value = -1;
        // Applied last, so a fully known target reads -1 even when it has a task, and a submission
        // then changes nothing.
        if (NDS_Scout_Fully_Known(target)) value = -1;
        if (p->IsSubmission() && value == 0) {
            const int32_t kind = NDS_Scout_Kind_Of(target);
            if (kind != KT_SCOUT_TASK_NONE) {
                cKT_NG_Scout_Task task;
                task.kind = kind;
                (kind == KT_SCOUT_TASK_PLAYER   ? task.player
                 : kind == KT_SCOUT_TASK_CLUB   ? task.club
                 : kind == KT_SCOUT_TASK_LEAGUE ? task.league
                                                : task.country) = target;
                // A task from this button has no form behind it, so age and value are set to their
                // "any" codes and only the target restricts it.
                task.age_band = cKT_NG_Scout_Task::AGE_ANY;
                task.value_band = cKT_NG_Scout_Task::VALUE_ANY;
                // The ID returned by Add_Task is looked up at once, because the target must be
                // resolved in the scout's own slot and not in the local task. If no slot comes
                // back, the value stays 0 and the button goes on offering to scout.
                if (cKT_NG_Scout_Task* added = scout->Get_Task_Slot(scout->Add_Task(task))) {
                    added->Resolve_Target();
                    value = 1;
                }
            }
        } else if (p->IsSubmission() && value == 1) {
            scout->Remove_Task(target);
            value = 0;
        }
    }
    p->sort_value = value;
    // At -1 the last argument falls from 255 to 75, while the text stays the same as for 0.
    NDS_Set_Colour(p, 255, 255, 255, value == -1 ? 75 : 255);
    p->text = NDS_Core_String(value == 1 ? NDS_SCOUT_STRING_STOP : NDS_SCOUT_STRING_SCOUT);
    // An unusable button keeps the data text and caption its element already had.
    if (value != -1 && p->element != nullptr) {
        p->element->SetDataText(p->text.c_str());
        if (p->element->GetKind() == UILIB_TYPEID::PCButton && g_nds_scout_caption != nullptr)
            g_nds_scout_caption(p->element, p->text.c_str());
    }
    return 1;
}

struct NDS_Scout_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Fields that differ only in a group or a kind share one template and are told apart by its
// argument. Fields 974 down to 971, for instance, run from attackers to goalkeepers, as do 886
// down to 883.
const NDS_Scout_Entry kNDS_Scout_Entries[] = {
    {999, NDS_Scout_Nothing},
    {718, NDS_Scout_Nothing},
    {697, NDS_Scout_Nothing},
    {624, NDS_Scout_Nothing},
    {623, NDS_Scout_Nothing},
    {619, NDS_Scout_Nothing},
    {618, NDS_Scout_Nothing},
    {247, NDS_Scout_Nothing},
    {246, NDS_Scout_Nothing},
    {245, NDS_Scout_Nothing},
    {732, NDS_Scout_Nothing},
    {244, NDS_Scout_Resolves},
    {408, NDS_Scout_Not_Used<kNDS_Scout_Attack_User>},
    {406, NDS_Scout_Not_Used<kNDS_Scout_Midfield_User>},
    {404, NDS_Scout_Not_Used<kNDS_Scout_Defence_User>},
    {407, NDS_Scout_Not_Used<kNDS_Scout_Attack>},
    {405, NDS_Scout_Not_Used<kNDS_Scout_Midfield>},
    {403, NDS_Scout_Not_Used<kNDS_Scout_Defence>},
    {399, NDS_Scout_Not_Used<kNDS_Scout_Country>},
    {77, NDS_Scout_Name},
    {975, NDS_Scout_Known_Share},
    {974, NDS_Scout_Group_Share<NDS_SCOUT_ATTACKERS>},
    {973, NDS_Scout_Group_Share<NDS_SCOUT_MIDFIELDERS>},
    {972, NDS_Scout_Group_Share<NDS_SCOUT_DEFENDERS>},
    {971, NDS_Scout_Group_Share<NDS_SCOUT_KEEPERS>},
    {888, NDS_Scout_Tasks_Given},
    {886, NDS_Scout_Group_Count<NDS_SCOUT_ATTACKERS>},
    {885, NDS_Scout_Group_Count<NDS_SCOUT_MIDFIELDERS>},
    {884, NDS_Scout_Group_Count<NDS_SCOUT_DEFENDERS>},
    {883, NDS_Scout_Group_Count<NDS_SCOUT_KEEPERS>},
    {889, NDS_Scout_Work_Ratio},
    {984, NDS_Scout_Average_Knowledge<0, 0>},
    {983, NDS_Scout_Average_Knowledge<0, 3>},
    {982, NDS_Scout_Average_Knowledge<0, 2>},
    {981, NDS_Scout_Average_Knowledge<0, 1>},
    {980, NDS_Scout_Average_Knowledge<0, 4>},
    {979, NDS_Scout_Average_Knowledge<1, 0>},
    {978, NDS_Scout_Average_Knowledge<2, 0>},
    {977, NDS_Scout_Nationality_Share<true>},
    {976, NDS_Scout_Nationality_Share<false>},
    {887, NDS_Scout_Group_List},
    {874, NDS_Scout_Watch_List},
    {796, NDS_Scout_Task_List<false>},
    {1221, NDS_Scout_Task_List<true>},
    {717, NDS_Scout_Report_List<NDS_Scout_New_Report>},
    {716, NDS_Scout_Report_List<NDS_Scout_Read_Report>},
    {722, NDS_Scout_Task_Field<NDS_Scout_Found>},
    {721, NDS_Scout_Task_Field<NDS_Scout_Progress>},
    {986, NDS_Scout_Days},
    {720, NDS_Scout_Description},
    {844, NDS_Scout_Task_Field<NDS_Scout_Value_Band>},
    {843, NDS_Scout_Task_Field<NDS_Scout_Age_Band>},
    {841, NDS_Scout_Task_Field<NDS_Scout_Position>},
    {842, NDS_Scout_Task_Field<NDS_Scout_Nationality>},
    {997, NDS_Scout_Position_Icon},
    {723, NDS_Scout_Option},
    {998, NDS_Scout_Effort},
    {985, NDS_Scout_Empty_Task},
    {731, NDS_Scout_Assign_Task},
    {729, NDS_Scout_Age_Option},
    {728, NDS_Scout_Value_Option},
    {727, NDS_Scout_Position_Option},
    {730, NDS_Scout_Clear_Form},
    {878, NDS_Scout_Clear_Watch_List},
    {719, NDS_Scout_Reports_Read},
    {724, NDS_Scout_Select<kNDS_Scout_Country_Box>},
    {725, NDS_Scout_Select<kNDS_Scout_League_Box>},
    {726, NDS_Scout_Select<kNDS_Scout_Club_Box>},
    {1142, NDS_Scout_Select<kNDS_Scout_Player_Box>},
    {738, NDS_Scout_Select<kNDS_Scout_Nationality_Box>},
    {1144, NDS_Scout_This},
};

}  // namespace

// Holds club, league or cup, and country, in that order, as NDS_Scout_Keep_Form fills it.
cID FE_Scout_Form[3];

// All words become plain 0: the choices point to row 0 and the IDs are empty without a type.
void NDS_Scout_Edit::Clear() { std::fill(std::begin(words), std::end(words), 0u); }

NDS_Scout_Edit& NDS_Scout_Task_Edit() {
    // Made on the first call and kept for the run. The form's primers share this one record, so
    // only one assignment can be edited at a time.
    static NDS_Scout_Edit edit;
    return edit;
}

// Null is allowed and switches the captioning off, since NDS_Scout_This tests the pointer before
// using it.
void NDS_Set_Button_Caption(NDS_Button_Caption caption) { g_nds_scout_caption = caption; }
NDS_Button_Caption NDS_Get_Button_Caption() { return g_nds_scout_caption; }

void NDS_Register_Scout_Primers(cNDS_System& nds) {
    // Puts the whole table under context 7; a new scout field needs only a row there.
    for (const NDS_Scout_Entry& e : kNDS_Scout_Entries) nds.Register_Primer(NDS_SCOUT_CONTEXT, e.field, e.primer);
}

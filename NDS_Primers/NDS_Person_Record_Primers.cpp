/** @file NDS_Person_Record_Primers.cpp A person's record beyond his name: his kind, contract and time at his club,
 * manager score, salary text, the traits chart, his skills and weekly history, the people list and his morale
 * memories; and the line of a physio task, scout task or country shown in a person's place. */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Club_Common.h"
#include "NDS_Person_Common.h"
#include "NDS_Person_Primers.h"
#include "NDS_Physio_Primers.h"
#include "NDS_Player_Scouting_Primers.h"
#include "cBPC_Filter.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_Locale.h"
#include "cKT_Person_Services.h"
#include "cKT_Player.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TypeInfo.h"
#include "cKT_Weekly_History.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "cUI_ChartTargets.h"
#include "kt_core.h"

// Fills in the cells, charts and lists that describe one person. The table at the end pairs each
// field number with a function that reads source_id and writes text, sort value, linked id,
// picture or a list store back into the same cNDS_Prime. Functions wrapped in NDS_Person_Row or
// NDS_Person_CV_Row are handed the person, while the bare ones look up what they need themselves.
// The memory cells read the pointer store that the memory list fills, so the list has to run
// before them. The filter pointer here and the people mode in the shared staff state decide who
// enters the people list.
bool (*NDS_Staff_Search_Filter)(const cKT_Person& person) = nullptr;

namespace {

constexpr int32_t NDS_PERSON_RECORD_CONTEXT = 14;
// The base works out to 207056 and the band is added as it stands, so band 4 shows resource
// 207060.
constexpr uint32_t NDS_PERSON_RECORD_BAND_ICON = (3u << 16) + 10448u;  // kind 3, one resource per band after it
constexpr int32_t NDS_PERSON_RECORD_EXPIRY_STYLE = 14;
constexpr int32_t NDS_PERSON_RECORD_DATE_STYLE = 0;
constexpr int32_t NDS_PERSON_RECORD_PEOPLE = 1000;
constexpr int32_t NDS_PERSON_RECORD_WEEKS = 52;
constexpr uint32_t NDS_PERSON_RECORD_CHART_SCENE = 75340, NDS_PERSON_RECORD_CHART_ANIMATION = 140976;
constexpr uint32_t NDS_PERSON_RECORD_CHART_TEXTURE = 207081;
constexpr uint32_t NDS_PERSON_RECORD_GRAPH_SCENE = 75342, NDS_PERSON_RECORD_GRAPH_ANIMATION = 140978;
// Floor for a pie segment, so that a trait of 0 still gets a sliver of 0.001 and not a segment of
// no size.
constexpr float NDS_PERSON_RECORD_SEGMENT_LOW = 0.001f;

// The user counts as a manager here, so both types take their level and points from the score
// system and not from the person's own experience.
bool NDS_Person_Record_Is_Manager(const cKT_Person& person) {
    const uint16_t type = NDS_Person_Type(person);
    return type == KTCORE_TYPEID_Manager || type == KTCORE_TYPEID_User;
}

// Without a running game the time is 0, which makes the time at the club below come out as 0 as
// well.
KT_GameTime NDS_Person_Record_Now() { return KT_Game_Core != nullptr ? KT_Now() : 0; }

// Holds a 64-bit value at the edges of the 32-bit range, where a plain cast would wrap: a time of
// 3,000,000,000 becomes 2,147,483,647 and still sorts after every smaller one.
int32_t NDS_Person_Record_Clamp(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// --- The person's kind, and the line of a task or country shown in a person's place.

int32_t NDS_Person_Type_Name(cNDS_Prime* p) {
    // The id is tried as a chairman's first, and that branch leaves linked_id as it was. Any other
    // id has to resolve to a person or the row answers 0.
    if (NDS_Person_Chairman(p->source_id) != nullptr) {
        p->text = cKT_TypeInfo::Get_Type_Name(p->source_id);
        return 1;
    }
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    p->text = cKT_TypeInfo::Get_Type_Name(person->Get_Person_ID());
    return 1;
}

// Passes the same prime on to a primer of another context, chosen by the type of source_id. A
// physio task, for example, goes to context 9, field 855, which is NDS_Physio_Slot. A type that is
// not in the table answers 0.
int32_t NDS_Person_Other_Line(cNDS_Prime* p) {
    struct Line {
        uint16_t type;
        uint32_t context, field;
    };
    static const Line kLines[] = {
        {KTCORE_TYPEID_Country, 11, 1030},
        {KTCORE_TYPEID_PhysioTask, 9, 855},
        {KTCORE_TYPEID_ScoutTask, 7, 720},
    };
    const cNDS_System* nds = cNDS_System::Get();
    if (nds == nullptr) return 0;
    for (const Line& line : kLines) {
        if (p->source_id.GetTypeIndex() != line.type) continue;
        // Looked up on each call and not kept, so the other context may be registered after this
        // one. A field nobody has registered gives null and the row answers 0.
        const NDS_PrimerFunction primer = nds->Get_Primer(line.context, line.field);
        return primer != nullptr ? primer(p) : 0;
    }
    return 0;
}

// --- Score, experience and personality.

void NDS_Person_Score_Level(cKT_Person& person, cNDS_Prime* p) {
    if (NDS_Person_Record_Is_Manager(person)) {
        NDS_Person_Number(p, KT_ScoreSystem().Get_Level(cKT_ScoreSystem::CURRENT));
        return;
    }
    // The band is cast to unsigned and added to the icon base below, so a negative one would pick
    // a resource in front of the base.
    const int32_t band = std::max(0, person.Get_Experience_Band());
    NDS_Person_Number(p, band);
    NDS_Person_Icon(p, NDS_PERSON_RECORD_BAND_ICON + static_cast<uint32_t>(band));
}

void NDS_Person_Score_Value(cKT_Person& person, cNDS_Prime* p) {
    const double value = NDS_Person_Record_Is_Manager(person) ? KT_ScoreSystem().total
                                                              : static_cast<double>(person.Get_Experience());
    NDS_Person_Number(p, NDS_Player_Truncate(value));
}

void NDS_Person_Personality(cKT_Person& person, cNDS_Prime* p) {
    // The personality byte is the top byte of the character's first word, which the character keeps only as
    // its part shows it.
    uint8_t part[cKT_Character::PART_SIZE] = {};
    person.Fill_Character_Part(part);
    // The top three bits give 0-7 and the added one makes that 1-8: 0xA3 is 10100011 in binary,
    // its top bits 101 are 5, and the row shows 6.
    NDS_Person_Number(p, ((part[3] >> 5) & 7) + 1);
}

// --- Salary, contract and time at the club.

int32_t NDS_Person_Salary_Text(cNDS_Prime* p) {
    // Three kinds of person are answered in turn: a chairman with his fortune, read from the club,
    // then a player through the fact check, then other staff with the text they make themselves.
    if (const cKT_Club* club = NDS_Person_Chairman(p->source_id)) {
        p->sort_value = club->Get_Chairman_Face_Seed();
        p->text = club->Get_Chairman_Fortune_Text();
        p->linked_id = p->source_id;
        return 1;
    }
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    if (const cKT_Player* player = NDS_Person_As_Player(*person)) {
        if (player->Is_Bot()) {
            NDS_Person_Hidden(p);
            return 1;
        }
        const int32_t value = NDS_Person_Fact(3, *player, p);
        // The sort value keeps the amount before conversion while the text shows the converted
        // one, so the order of rows does not depend on the conversion. A player without a club or
        // without a number for the fact gets a dash and sorts as 0.
        if (value != cNDS_Prime::NO_NUMBER && player->Get_Club() != nullptr) {
            p->sort_value = value;
            NDS_Club_Money_Text(p, NDS_Club_Converted(value), 1);
        } else {
            p->text = "-";
            p->sort_value = 0;
        }
        return 1;
    }
    char text[256] = {};
    person->Get_Salary_Text(text, sizeof text);
    p->text = text;
    p->sort_value = NDS_Person_Record_Clamp(person->Get_Base_Salary_Demand());
    return 1;
}

// Gives 0 when the services hold no contract between this person and his club. Only the staff
// branch of the expiry row uses it, as a sort value beside the text the person writes himself.
KT_GameTime NDS_Person_Contract_End(const cKT_Person& person) {
    sKT_Contract_Facts facts;
    return KT_Person_Services().Find_Contract(person.Get_Club_ID(nullptr), person.Get_Person_ID(), &facts) ? facts.end
                                                                                                           : 0;
}

// For a player the tests run in a fixed order: a bot is hidden, a player without a club leaves the
// prime as it was, and an end date the user does not know is hidden before anything of it is
// written to the sort value.
void NDS_Person_Contract_Expiry(cKT_Person& person, cNDS_Prime* p) {
    if (const cKT_Player* player = NDS_Person_As_Player(person)) {
        if (player->Is_Bot()) {
            NDS_Person_Hidden(p);
            return;
        }
        if (player->Get_Club() == nullptr) return;
        if (!NDS_Person_Fact_Known(4, *player)) {
            NDS_Person_Hidden(p);
            return;
        }
        const KT_GameTime end = player->Get_Contract_End();
        p->sort_value = NDS_Person_Record_Clamp(end);
        // An end of 0 stands for no date. It is caught here so that time 0 is not formatted as if
        // it were a real day; the sort value is already 0 by then.
        if (end == 0) {
            p->text = "-";
            return;
        }
        char text[128] = {};
        KT_Locale().Format_Date(NDS_PERSON_RECORD_EXPIRY_STYLE, end, nullptr, text, sizeof text);
        p->text = text;
        return;
    }
    char text[256] = {};
    person.Get_Contract_Expiry_Text(text, sizeof text);
    p->text = text;
    p->sort_value = NDS_Person_Record_Clamp(NDS_Person_Contract_End(person));
}

void NDS_Person_Contract_Left(cKT_Person& person, cNDS_Prime* p) {
    if (const cKT_Player* player = NDS_Person_As_Player(person)) {
        if (player->Get_Club() == nullptr) return;
        if (!NDS_Person_Fact_Known(4, *player)) {
            NDS_Person_Hidden(p);
            return;
        }
        // Both times are widened to signed 64 bits before the subtraction, so a contract that has
        // run out gives a negative number whatever the sign of the time type, and the next line
        // turns it into 0. An end of 1,000 at time 1,500 gives -500, stored as 0.
        const int64_t left = static_cast<int64_t>(player->Get_Contract_End()) -
                             static_cast<int64_t>(NDS_Person_Record_Now());
        p->sort_value = NDS_Person_Record_Clamp(std::max<int64_t>(left, 0));
        return;
    }
    p->sort_value = NDS_Person_Record_Clamp(person.Get_Contract_Days_Left());
}

int32_t NDS_Person_Time_At_Club(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    // Only players go through the fact check; for staff the time is shown without asking.
    if (const cKT_Player* player = NDS_Person_As_Player(*person)) {
        if (!NDS_Person_Fact_Known(7, *player)) {
            NDS_Person_Hidden(p);
            return 1;
        }
    }
    // A joining time later than now would give a negative span, which the next line raises to 0.
    // Text and sort value are then both made from that same figure.
    const int64_t since = static_cast<int64_t>(NDS_Person_Record_Now()) - static_cast<int64_t>(person->Get_Joined());
    const int64_t shown = std::max<int64_t>(since, 0);
    p->sort_value = NDS_Person_Record_Clamp(shown);
    char text[128] = {};
    KT_Locale().Format_Duration(static_cast<KT_GameTime>(shown), text, sizeof text);
    p->text = text;
    p->linked_id = p->source_id;
    return 1;
}

// --- The traits as a chart.

int32_t NDS_Person_Trait_Chart(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    p->text = "-";
    p->sort_value = person->Get_Trait(1);
    p->picture.SetSceneID(cID::FromValue(NDS_PERSON_RECORD_CHART_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_PERSON_RECORD_CHART_ANIMATION));
    // The textures have consecutive ids, so slot 0 takes 207081, slot 1 takes 207082 and so on up
    // to the picture's slot count.
    for (int32_t i = 0; i < cUI_Picture::TEXTURE_COUNT; ++i)
        p->picture.SetTextureID(i, cID::FromValue(NDS_PERSON_RECORD_CHART_TEXTURE + static_cast<uint32_t>(i)));
    // Text, sort value and picture are already set at this point, so an element without chart
    // targets, or one that is neither pie nor pentagon, still counts as answered.
    cUI_ChartTargets* chart = UI_ChartTargetsOf(p->element);
    if (chart == nullptr) return 1;
    const bool pie = dynamic_cast<cUI_3DPieChart*>(p->element) != nullptr;
    if (!pie && dynamic_cast<cUI_3DPent*>(p->element) == nullptr) return 1;
    // Traits count from 1 and chart points from 0, hence the minus one. A trait of 40 sets its
    // point to 0.4; in a pie the share is also held between 0.001 and 1, while the pentagon takes
    // it unlimited.
    for (int32_t trait = 1; trait <= cKT_Character::TRAIT_COUNT; ++trait) {
        const float share = static_cast<float>(person->Get_Trait(trait)) / 100.0f;
        chart->SetChartTarget(0, trait - 1, pie ? std::clamp(share, NDS_PERSON_RECORD_SEGMENT_LOW, 1.0f) : share);
    }
    return 1;
}

// --- Skills and the weekly history.

void NDS_Person_Skill_Entry(const cKT_CV_Entry* entry, cNDS_Prime* p) {
    // With no entry the linked id is emptied and a dash shown, so nothing of an earlier skill
    // stays linked. The picture is not touched on this path.
    if (entry == nullptr) {
        p->linked_id = cID();
        p->sort_value = 0;
        p->text = "-";
        return;
    }
    p->linked_id = entry->Get_ID();
    p->sort_value = NDS_Player_Truncate(static_cast<double>(entry->rating));
    // The accessor names do not follow the picture's slots: Icon_2 is the icon, Resource_1 the
    // scene, Resource_2 the animation, and the plain skill icon goes into texture 0.
    p->picture.SetIconID(cID::FromValue(entry->Get_Skill_Icon_2()));
    p->picture.SetSceneID(cID::FromValue(entry->Get_Skill_Resource_1()));
    p->picture.SetAnimationID(cID::FromValue(entry->Get_Skill_Resource_2()));
    p->picture.SetTextureID(0, cID::FromValue(entry->Get_Skill_Icon()));
    p->text = entry->Get_Skill_Name();
}

void NDS_Person_Weakest_Skill(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Skill_Entry(cv.Get_Weakest_Entry(), p);
}
void NDS_Person_Best_Skill(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Skill_Entry(cv.Get_Best_Entry(), p);
}

int32_t NDS_Person_Skill_List(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    const cKT_CV* cv = person->Get_CV();
    // A person without a CV, or an element without a store, is a valid answer with only the linked
    // id set; 0 is kept for a store or list that could not be made.
    if (cv == nullptr || p->store == nullptr) return 1;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr || cv->Get_Entry_Count() == 0) return 1;
    // The ids are gathered in a local list of exactly the needed size and copied over in one go,
    // so a failed allocation here leaves the element's list without half a set of skills.
    cBPC_Filter<cID> entries;
    if (!entries.Reallocate(cv->Get_Entry_Count())) return 0;
    for (int32_t i = 0; i < cv->Get_Entry_Count(); ++i) entries.Add(cv->Get_Entry_ID(i));
    return Copy_ID_List(entries, list) != 0 ? 1 : 0;
}

// The person's weekly history in a FLOAT store; null (and the row answers 0) without a history.
cBPC_Filter<float>* NDS_Person_History_Store(cNDS_Prime* p, const cKT_Weekly_History** history) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr || person->Get_CV() == nullptr || p->store == nullptr) return nullptr;
    if (p->store->Create_Store(cNDS_Base_Store::FLOAT) == 0) return nullptr;
    cBPC_Filter<float>* list = p->store->Get_FLOAT_List();
    if (list == nullptr) return nullptr;
    // The linked id and *history are written only on the path that returns a list, so callers test
    // the list before using history. The pointer leads into the person's own CV and is no copy.
    p->linked_id = person->Get_Person_ID();
    *history = &person->Get_CV()->Get_Monitor();
    return list;
}

int32_t NDS_Person_History_Graph(cNDS_Prime* p) {
    // The picture is set before the history is looked for, so it is there even when the row
    // answers 0.
    p->picture.SetSceneID(cID::FromValue(NDS_PERSON_RECORD_GRAPH_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_PERSON_RECORD_GRAPH_ANIMATION));
    const cKT_Weekly_History* history = nullptr;
    cBPC_Filter<float>* list = NDS_Person_History_Store(p, &history);
    if (list == nullptr) return 0;
    list->Reset();
    history->Copy_Values(list, 1);
    if (cNDS_Base_Store* typed = p->store->GetTyped()) typed->Set_Cursor(0, NDS_PERSON_RECORD_WEEKS);
    return 1;
}

// Rebuilds past experience totals from today's total and the weekly gains. With experience 100 and
// weeks 10, 20, 5 it walks back through 100, 95, 75, 65 and lists 65, 75, 95, 100. There is one
// more total than there are weeks, and the last always equals the current experience.
int32_t NDS_Person_Running_Totals(cNDS_Prime* p) {
    const cKT_Weekly_History* history = nullptr;
    cBPC_Filter<float>* list = NDS_Person_History_Store(p, &history);
    if (list == nullptr) return 0;
    cBPC_Filter<float> weeks;
    history->Copy_Values(&weeks, 0);
    // Needs no null test: the history store above came back only because this same id resolved to
    // a person.
    const cKT_Person* person = NDS_Person_Resolve(p->source_id);
    // Newest total first while walking back, then turned round so the list runs from the oldest to now.
    std::vector<float> totals;
    float total = person->Get_Experience();
    totals.push_back(total);
    for (int32_t i = weeks.GetCount() - 1; i >= 0; --i) {
        total -= weeks.GetAt(i);
        totals.push_back(total);
    }
    list->Reset();
    if (!list->Reallocate(static_cast<int32_t>(totals.size()))) return 0;
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) list->Add(*it);
    return 1;
}

// --- The people list.

template <typename Item>
int32_t NDS_Person_People_Test(void*, Item* person) {
    // A template because each of the three staff collections passes its own item type, while the
    // filter takes any of them as a cKT_Person. The unnamed first argument is the context pointer,
    // null in all the calls below.
    return person != nullptr && (NDS_Staff_Search_Filter == nullptr || NDS_Staff_Search_Filter(*person)) ? 1 : 0;
}

int32_t NDS_Person_People_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr || !list->Reallocate(NDS_PERSON_RECORD_PEOPLE)) return 0;
    // Without a game the list stays empty and the row still counts as answered.
    if (KT_Game_Core == nullptr) return 1;
    cKT_Core& core = *KT_Game_Core;
    const int32_t mode = NDS_Staff_State().people_mode;
    // The mode is a letter: 'I' collects all three kinds, 'N' physios only, 'O' coaches only and
    // 'M' scouts only. Any other value gives an empty list. With 'I' the order is always physios,
    // coaches, scouts.
    if (mode == 'I' || mode == 'N') core.physios.Collect_IDs_If(list, NDS_Person_People_Test, nullptr);
    if (mode == 'I' || mode == 'O') core.coaches.Collect_IDs_If(list, NDS_Person_People_Test, nullptr);
    if (mode == 'I' || mode == 'M') core.scouts.Collect_IDs_If(list, NDS_Person_People_Test, nullptr);
    return 1;
}

// --- Morale memories.

int32_t NDS_Person_Memory_List(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::PTR) == 0) return 0;
    cBPC_Filter<void*>* list = p->store->Get_Ptr_List();
    if (list == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    std::vector<cESYS_MemoryBase*> memories;
    // Called for the vector it fills; the sum itself is not used here. A person without a memory
    // system gets an empty list.
    if (person->memory_system != nullptr) person->memory_system->SumModifiers(&memories);
    // One place more than needed is asked for, so an empty set of memories requests room for 1 and
    // never for 0.
    if (!list->Reallocate(static_cast<int32_t>(memories.size()) + 1)) return 0;
    // The store holds the pointers themselves, so an entry is good only as long as its memory
    // exists. They go in as cESYS_MemoryBase*, and NDS_Person_Memory_At must cast back to that
    // very type, because void* keeps no record of it.
    for (cESYS_MemoryBase* memory : memories) list->Add(memory);
    return 1;
}

// Row's memory of the element's memory list; null without a store or item, reported when Row lies outside.
const cESYS_MemoryBase* NDS_Person_Memory_At(const cNDS_Prime* p) {
    const cNDS_Base_Store* typed = p->store != nullptr ? p->store->GetTyped() : nullptr;
    // A store of another kind holds no pointers, so the kind is checked before the row is read
    // from it.
    if (typed == nullptr || typed->Kind() != cNDS_Base_Store::PTR) return nullptr;
    void* const* item = typed->Get_Ptr_At(p->selection_index);
    if (item == nullptr) {
        BPC_ErrorPrintf("Filter Index Error - Getting");
        return nullptr;
    }
    return static_cast<const cESYS_MemoryBase*>(*item);
}

// Turns a function that shows one memory into a primer. SHOW is a template argument, so each cell
// is a plain function pointer the table can hold. The cell links to the memory's type, not to the
// person.
template <void (*SHOW)(const cESYS_MemoryBase&, cNDS_Prime*)>
int32_t NDS_Person_Memory_Cell(cNDS_Prime* p) {
    const cESYS_MemoryBase* memory = NDS_Person_Memory_At(p);
    if (memory == nullptr) return 0;
    p->linked_id = memory->type;
    SHOW(*memory, p);
    return 1;
}

void NDS_Person_Memory_Time(const cESYS_MemoryBase& memory, cNDS_Prime* p) {
    p->sort_value = NDS_Person_Record_Clamp(memory.timestamp);
    char text[128] = {};
    KT_Locale().Format_Date(NDS_PERSON_RECORD_DATE_STYLE, memory.timestamp, nullptr, text, sizeof text);
    p->text = text;
}

void NDS_Person_Memory_Kind(const cESYS_MemoryBase& memory, cNDS_Prime* p) {
    const cESYS_MemoryReg* kind = ESYS_MemoryRegistry().Find(memory.type);
    // A type the registry does not know shows empty text, and the cell still answers 1.
    p->text = kind != nullptr ? kind->name.c_str() : "";
}

void NDS_Person_Memory_Modifier(const cESYS_MemoryBase& memory, cNDS_Prime* p) {
    const float modifier = Memory_CurrentModifier(&memory);
    p->sort_value = NDS_Player_Truncate(static_cast<double>(modifier));
    char text[32] = {};
    // The text keeps two decimals while the sort value holds a whole number, so memories that
    // differ only after the point can share a sort value.
    std::snprintf(text, sizeof text, "%.02f", static_cast<double>(modifier));
    p->text = text;
}

struct NDS_Person_Record_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// A function that takes a person needs the NDS_Person_Row wrapper, one that takes a CV needs
// NDS_Person_CV_Row, and one that takes only the prime stands bare. NDS_Person_Fact_Or sits inside
// the row wrapper and puts a numbered fact in front of the function.
constexpr NDS_Person_Record_Entry kNDS_Person_Record_Entries[] = {
    {21, NDS_Person_Type_Name},
    {1160, NDS_Person_Other_Line},
    {937, NDS_Person_Row<NDS_Person_Fact_Or<16, NDS_Person_Score_Level>>},
    {736, NDS_Person_Row<NDS_Person_Fact_Or<14, NDS_Person_Score_Value>>},
    {111, NDS_Person_Salary_Text},
    {112, NDS_Person_Row<NDS_Person_Contract_Expiry>},
    {1050, NDS_Person_Row<NDS_Person_Contract_Left>},
    {906, NDS_Person_Time_At_Club},
    {908, NDS_Person_Row<NDS_Person_Fact_Or<13, NDS_Person_Personality>>},
    {1186, NDS_Person_Trait_Chart},
    {909, NDS_Person_CV_Row<NDS_Person_Weakest_Skill>},
    {910, NDS_Person_CV_Row<NDS_Person_Best_Skill>},
    {715, NDS_Person_Skill_List},
    {929, NDS_Person_History_Graph},
    {926, NDS_Person_Running_Totals},
    {15, NDS_Person_People_List},
    {1271, NDS_Person_Memory_List},
    {1272, NDS_Person_Memory_Cell<NDS_Person_Memory_Time>},
    {1273, NDS_Person_Memory_Cell<NDS_Person_Memory_Kind>},
    {1274, NDS_Person_Memory_Cell<NDS_Person_Memory_Modifier>},
};
// Has to be changed together with the table, so a row dropped or doubled by accident stops the
// build.
static_assert(std::size(kNDS_Person_Record_Entries) == 20);

}  // namespace

void NDS_Register_Person_Record_Primers(cNDS_System& nds) {
    for (const NDS_Person_Record_Entry& e : kNDS_Person_Record_Entries)
        nds.Register_Primer(NDS_PERSON_RECORD_CONTEXT, e.field, e.primer);
}

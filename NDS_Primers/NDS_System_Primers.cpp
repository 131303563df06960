/** @file NDS_System_Primers.cpp The game's date and season, the user's options and toggles, front-end flags and fixed views. */
#include "NDS_System_Primers.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "NDS_Player_Common.h"
#include "NDS_Staff_Hire_Primers.h"
#include "cIPES_System.h"
#include "cKT_Club.h"
#include "cKT_Countries.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUIWGT_System.h"
#include "kt_core.h"

namespace {

// Each primer here fills a cNDS_Prime (text, sort value, linked ID, picture) for one field of
// context 19, reading the game clock, the flow link, the sound system or the widget system at the
// moment it is called. The stepped fields answer a range query first, giving the current position
// and a count, and otherwise apply the step and show the result; submissions flip toggles, raise
// flags or hire staff. Values with no other home sit in g_nds_system, which the context's view
// rows also reach through NDS_System_Fields. The table near the end ties field numbers to primers,
// and the registration functions hand them to cNDS_System.
constexpr int32_t NDS_SYSTEM_CONTEXT = 19;
constexpr int32_t NDS_SYSTEM_STRING_YES = 199;
constexpr int32_t NDS_SYSTEM_STRING_NO = 200;
constexpr int32_t NDS_SYSTEM_STRING_SWITCH_ON = 517;
constexpr int32_t NDS_SYSTEM_STRING_SWITCH_OFF = 518;
constexpr int32_t NDS_SYSTEM_STRING_ONE_WAY = 512;
constexpr int32_t NDS_SYSTEM_STRING_TWO_WAY = 511;
constexpr int32_t NDS_SYSTEM_SELECTION_LIMIT = 12;

NDS_System_State g_nds_system;

cUI_FlowLink* NDS_System_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

// A call with no store and a linked ID lacking either half asks where a picker stands and how many
// positions it has. The stepped primers test for it before they look at the step, so a query never
// moves the setting.
bool NDS_System_Range_Query(const cNDS_Prime* p) {
    return p->store == nullptr && (p->linked_id.GetTypeIndex() == 0 || p->linked_id.GetItemIndex() == 0);
}

// Sixteen characters hold any int32_t: "-2147483648" takes 11 and the terminator one more.
void NDS_System_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

int32_t NDS_System_Clamp(int32_t value, int32_t lo, int32_t hi) { return value < lo ? lo : value > hi ? hi : value; }

// --- Date and season.

template <int32_t STYLE>
int32_t NDS_System_Date(cNDS_Prime* p) {
    // Without a running game there is no clock to read, so the primer returns 0 and leaves the
    // prime untouched. STYLE goes straight to the locale's formatter; the table uses 15 and 20.
    if (KT_Game_Core == nullptr) return 0;
    const KT_GameTime now = KT_Game_Core->clock.now;
    char text[128] = {};
    KT_Locale().Format_Date(STYLE, now, nullptr, text, sizeof text);
    p->text = text;
    // The raw time is the sort value, so dates order by time and not by their formatted text.
    p->sort_value = static_cast<int32_t>(now);
    return 1;
}

// Months count from 1. February of a leap year is answered before the table is read, and a month
// outside 1-12 gives 31 instead of reading past the table.
uint32_t NDS_System_Days_In_Month(uint32_t month, uint32_t year) {
    static constexpr uint32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && Is_Leap_Year(static_cast<int32_t>(year))) return 29;
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

// The same day one month earlier, cut to the length of that month: 31 March 2023 gives 28 February
// 2023, and 15 January 2024 gives 15 December 2023.
int32_t NDS_System_Month_Ago(cNDS_Prime* p) {
    if (KT_Game_Core == nullptr) return 0;
    const BPC_PackedTime today = KT_Game_Core->clock.packed_now;
    uint32_t month = Packed_Month(today), year = Packed_Year(today);
    // January wraps to December of the year before. The month is unsigned, so a plain decrement
    // from 0 would run to a huge number; the test catches 0 as well as 1.
    if (month <= 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
    // The 31st of a month one back from a shorter month is that month's last day.
    uint32_t day = Packed_Day(today);
    if (day > NDS_System_Days_In_Month(month, year)) day = NDS_System_Days_In_Month(month, year);
    const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
    // The packed date is turned back into a game time because the formatter and the sort value
    // both take that form.
    const KT_GameTime time = Recompose_Time(&packed);
    char text[128] = {};
    KT_Locale().Format_Date(20, time, nullptr, text, sizeof text);
    p->text = text;
    p->sort_value = static_cast<int32_t>(time);
    return 1;
}

// The season that began this year (AHEAD 1) or ended in it (AHEAD 0).
template <int32_t AHEAD>
int32_t NDS_System_Season(cNDS_Prime* p) {
    if (KT_Game_Core == nullptr) return 0;
    const int32_t year = static_cast<int32_t>(Packed_Year(KT_Game_Core->clock.packed_now));
    // In 2023, AHEAD 1 gives 23 and 24, shown as "23-24", and AHEAD 0 gives "22-23". Each half is
    // reduced on its own, so 2099 with AHEAD 1 becomes "99-00".
    const int32_t first = (year - 1 + AHEAD) % 100, second = (year + AHEAD) % 100;
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d", first, second);
    p->text = text;
    return 1;
}

// Formats one cell of an integer store as a date. A missing store or one of another kind returns
// 0, since Get_Int_At is meant for the INT kind checked here.
int32_t NDS_System_Date_Cell(cNDS_Prime* p) {
    const cNDS_Base_Store* typed = p->store != nullptr ? p->store->GetTyped() : nullptr;
    if (typed == nullptr || typed->Kind() != cNDS_Base_Store::INT) return 0;
    const int32_t time = typed->Get_Int_At(p->selection_index);
    char text[128] = {};
    // A negative time is formatted as time 0, while the sort value below keeps the negative
    // number, so such cells still sort ahead of real dates.
    KT_Locale().Format_Date(18, static_cast<KT_GameTime>(time < 0 ? 0 : time), nullptr, text, sizeof text);
    p->text = text;
    p->sort_value = time;
    return 1;
}

// --- Options and toggles, kept by the front end.

template <int32_t TOGGLE>
int32_t NDS_System_Toggle(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    if (flow == nullptr) return 1;
    // A submission flips the toggle and shows what the flip returns; any other call just reads it.
    // With no flow link the prime keeps what it had and the result is still 1.
    p->sort_value = p->IsSubmission() ? flow->Flip_Toggle(TOGGLE) : flow->Get_Toggle(TOGGLE);
    return 1;
}

template <int32_t OPTION>
int32_t NDS_System_Option_Toggle(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    if (flow == nullptr) return 1;
    // A stored option may be any integer, so it is brought to 0 or 1 before the flip. Without this
    // a stored 5 would flip to -4, which still counts as on.
    int32_t value = flow->Get_Option(OPTION) != 0 ? 1 : 0;
    if (p->IsSubmission()) {
        value = 1 - value;
        flow->Set_Option(OPTION, value);
    }
    p->sort_value = value;
    return 1;
}

// The step sets the switch by direction instead of flipping it: forward stores 1 and back stores
// 0, so repeating a step changes nothing. With no flow link the value starts as 0 and a step is
// shown but not kept.
int32_t NDS_System_Switch(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    int32_t value = flow != nullptr && flow->Get_Option(cUI_FlowLink::OPTION_SWITCH) != 0 ? 1 : 0;
    if (NDS_System_Range_Query(p)) {
        p->selection_index = value;
        return 2;
    }
    if (p->step == cNDS_Prime::STEP_FORWARD || p->step == cNDS_Prime::STEP_BACK) {
        value = p->step == cNDS_Prime::STEP_FORWARD ? 1 : 0;
        if (flow != nullptr) flow->Set_Option(cUI_FlowLink::OPTION_SWITCH, value);
    }
    p->sort_value = value;
    // The string passes through NDS_Put_Number, so a "%d" in it shows the 0 or 1 and a string
    // without one still works.
    p->text = NDS_Put_Number(NDS_Core_String(value != 0 ? NDS_SYSTEM_STRING_SWITCH_ON : NDS_SYSTEM_STRING_SWITCH_OFF), value);
    return 1;
}

int32_t NDS_System_Level(cNDS_Prime* p) {
    // A reference into the shared state: the changes below are the stored value itself, and last
    // until NDS_Reset_System_Fields.
    int32_t& level = g_nds_system.level;
    if (NDS_System_Range_Query(p)) {
        p->selection_index = level;
        return 10;
    }
    if (p->step == cNDS_Prime::STEP_FORWARD) ++level;
    if (p->step == cNDS_Prime::STEP_BACK) --level;
    // Clamping after the step holds the ends: forward from 10 makes 11 and comes back to 10. It
    // also corrects a level written from outside through NDS_System_Fields.
    level = NDS_System_Clamp(level, 0, 10);
    NDS_System_Number(p, level);
    return 1;
}

int32_t NDS_System_Two_Way(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    // prefs.bin is the players' own file: its value is held to 1-2 before use.
    int32_t value = NDS_System_Clamp(flow != nullptr ? flow->Get_Option(cUI_FlowLink::OPTION_TWO_WAY_MATCH) : 1, 1, 2);
    if (NDS_System_Range_Query(p)) {
        p->selection_index = value;
        return 2;
    }
    if (p->step == cNDS_Prime::STEP_FORWARD) ++value;
    if (p->step == cNDS_Prime::STEP_BACK) --value;
    value = NDS_System_Clamp(value, 1, 2);
    // Stored only when there was a step, so merely showing the field never rewrites the
    // preference. A stored 7 is shown as 2 and stays 7 until a step writes the clamped value.
    if (flow != nullptr && p->step != cNDS_Prime::STEP_NONE) flow->Set_Option(cUI_FlowLink::OPTION_TWO_WAY_MATCH, value);
    p->sort_value = value;
    p->text = NDS_Core_String(value == 1 ? NDS_SYSTEM_STRING_ONE_WAY : NDS_SYSTEM_STRING_TWO_WAY);
    return 1;
}

// The master volume of sound group 0 (sounds) or 1 (music) in tenths: the range query takes its step from the
// sound system, a step moves it and sets the volume.
template <int32_t GROUP>
int32_t NDS_System_Volume(cNDS_Prime* p) {
    int32_t& step = g_nds_system.volume_step[GROUP];
    cIPES_System& sound = cIPES_System::Get();
    if (NDS_System_Range_Query(p)) {
        // The volume may come from the players' prefs.bin: held to 0-1 before use.
        const float volume = sound.GetMasterVolume(GROUP);
        // The volume is limited to 0-1 before the conversion because casting a float outside the
        // integer range is undefined. The cast drops the fraction, so 0.75 becomes step 7; a NaN
        // or infinite volume becomes 0.
        step = std::isfinite(volume) ? NDS_System_Clamp(static_cast<int32_t>(std::fmin(std::fmax(volume, 0.0f), 1.0f) * 10.0f), 0, 10) : 0;
        p->selection_index = step;
        return 10;
    }
    if (p->step == cNDS_Prime::STEP_FORWARD || p->step == cNDS_Prime::STEP_BACK) {
        // The step counts from the remembered position, not from the sound system, so a range
        // query has to come first. With none since the last reset, forward starts at 0 and sets
        // the volume to 0.1.
        step = NDS_System_Clamp(step + (p->step == cNDS_Prime::STEP_FORWARD ? 1 : -1), 0, 10);
        sound.SetMasterVolume(GROUP, static_cast<float>(step) / 10.0f);
    }
    NDS_System_Number(p, step);
    return 1;
}

// --- Widgets and countries.

struct NDS_System_Category {
    // The core string that names the category and the sort value its row carries.
    int32_t string, value;
};
// Row order matters: the filter mode is taken from the row's position plus one, not from `value`.
// The two agree only while the entries stay numbered 1 to 8 in order.
constexpr NDS_System_Category kNDS_System_Categories[] = {{485, 1}, {486, 2}, {192, 3}, {334, 4},
                                                          {449, 5}, {326, 6}, {420, 7}, {320, 8}};

int32_t NDS_System_Widget_Category(cNDS_Prime* p) {
    if (NDS_System_Range_Query(p)) {
        p->selection_index = 0;
        return static_cast<int32_t>(std::size(kNDS_System_Categories));
    }
    // Showing a row is enough to set the global filter; no submission is needed. Row 2 shows
    // string 192 and sets mode 3, while row 8 or -1 shows string 224 and sets mode 0.
    const int32_t row = p->selection_index;
    const bool known = row >= 0 && row < static_cast<int32_t>(std::size(kNDS_System_Categories));
    // A row past the list (a script's or menu's offset) filters by no category it could name.
    UIWGT_FilterMode = known ? row + 1 : 0;
    p->text = NDS_Core_String(known ? kNDS_System_Categories[row].string : 224);
    p->sort_value = known ? kNDS_System_Categories[row].value : 0;
    return 1;
}

// Turns the prime's store into an ID store and returns its list. The list is asked for only once
// the store has been created as that kind; null means there is nothing to fill, and callers must
// test for it.
cBPC_Filter<cID>* NDS_System_ID_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

template <bool GROUP>
int32_t NDS_System_Widgets(cNDS_Prime* p) {
    const cUIWGT_System* widgets = cUIWGT_System::Get();
    cBPC_Filter<cID>* list = NDS_System_ID_List(p);
    if (widgets == nullptr || list == nullptr) return 0;
    std::vector<cID> ids;
    if (GROUP) {
        widgets->ListWidgetsOfGroup(&ids);
    } else {
        widgets->ListWidgets(&ids);
    }
    // The IDs are gathered in a vector first so the list can be sized before the adds. The extra
    // one keeps the request above zero when there are no widgets.
    if (!list->Reallocate(static_cast<int32_t>(ids.size()) + 1)) return 0;
    for (cID id : ids) list->Add(id);
    return 1;
}

// Lists, in the game's sorted order, the countries that are not main countries and have at least
// one club.
int32_t NDS_System_Other_Countries(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_System_ID_List(p);
    if (KT_Game_Core == nullptr || list == nullptr) return 0;
    cKT_Countries& countries = KT_Game_Core->countries;
    cBPC_Filter<cID> sorted;
    // Both lists get room for the highest country number plus one before anything is added; if
    // either allocation fails, the primer gives up with 0.
    if (!sorted.Reallocate(countries.GetHighest() + 1) || !list->Reallocate(countries.GetHighest() + 1)) return 0;
    const int32_t n = countries.Get_Sorted_Country_IDs(&sorted);
    for (int32_t i = 0; i < n && i < sorted.GetCount(); ++i) {
        const cKT_Country* country = countries.Get_By_ID(sorted.GetAt(i));
        if (country == nullptr || country->Is_Main_Country()) continue;
        // No list is passed because just the number of clubs matters here.
        if (country->Get_Clubs(nullptr, false) <= 0) continue;
        list->Add(sorted.GetAt(i));
    }
    // The result is the number listed, so finding no country returns 0, just as a failure does.
    return list->GetCount();
}

// --- Flags.

template <int32_t VALUE>
int32_t NDS_System_Question_Flag(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    // VALUE is the answer the field stands for, 0 or 1, and is written on submission only. The
    // result is 0 whether or not the flag was set.
    if (p->IsSubmission() && flow != nullptr) flow->Set_Flag(cUI_FlowLink::FLAG_QUESTION, VALUE);
    return 0;
}

int32_t NDS_System_Exit_Match(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    // This only raises the request; nothing in the primer itself ends the match.
    if (p->IsSubmission() && flow != nullptr) flow->Set_Flag(cUI_FlowLink::FLAG_EXIT_REQUESTED, 1);
    return 1;
}

// --- The flow's selection list: the pair (the scene's flow node, its selected ID).

bool NDS_System_Selection_Pair(const cNDS_Prime* p, cID* node, cID* selected) {
    // Walks from the bound element to its scene and on to the flow node. If a link is missing it
    // returns false with both outputs unset, so callers must not use them.
    cUI_Scene* scene = p->element != nullptr ? p->element->GetScene() : nullptr;
    cUI_FlowNode* flow_node = scene != nullptr ? scene->GetFlowNode() : nullptr;
    if (flow_node == nullptr) return false;
    *node = flow_node->GetID();
    *selected = scene->GetSelectedID();
    return true;
}

void NDS_System_Yes_No(cNDS_Prime* p, bool yes) {
    p->sort_value = yes ? 1 : 0;
    p->text = NDS_Core_String(yes ? NDS_SYSTEM_STRING_YES : NDS_SYSTEM_STRING_NO);
}

int32_t NDS_System_Selection_Toggle(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    cID node, selected;
    if (flow == nullptr || !NDS_System_Selection_Pair(p, &node, &selected)) return 1;
    bool held = flow->SelectionFind(node, selected) >= 0;
    if (p->IsSubmission()) {
        // `held` is worked out again from what the list reports, so the Yes or No shown is the
        // state after the press. A removal that returns 0 leaves it held; with 12 entries already
        // in the list an add is refused and the answer stays No.
        if (held) {
            held = flow->SelectionRemove(node, selected) == 0;
        } else if (selected.GetTypeIndex() != 0 && selected.GetItemIndex() != 0 &&
                   flow->SelectionCount() < NDS_SYSTEM_SELECTION_LIMIT) {
            held = flow->SelectionAdd(node, selected) >= 0;
        }
    }
    NDS_System_Yes_No(p, held);
    return 1;
}

int32_t NDS_System_Selection_Remove(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_System_Flow();
    cID node, selected;
    if (flow == nullptr || !NDS_System_Selection_Pair(p, &node, &selected)) return 1;
    // There is no submission test as in the toggle: the pair is taken out when the field is
    // primed, and Yes means an entry was removed.
    NDS_System_Yes_No(p, flow->SelectionRemove(node, selected) != 0);
    return 1;
}

// --- Staff appointment.

constexpr int32_t NDS_SYSTEM_STRING_APPOINT = 302;

// Field 1061: the chosen candidate (the source) goes into the post being filled, of his kind, at the user's club.
int32_t NDS_System_Appoint_Staff(cNDS_Prime* p) {
    cKT_Club* club = KT_Game_Core != nullptr ? Get_User_Club() : nullptr;
    if (club == nullptr) return 0;
    p->text = NDS_Core_String(NDS_SYSTEM_STRING_APPOINT);
    p->linked_id = club->id;
    // Short of a submission, the field just shows its text and links to the club.
    if (!p->IsSubmission()) return 1;
    const cID id = p->source_id;
    // Stays 0 when no post is being filled or the candidate is of another kind, which also keeps
    // the hook from running.
    int32_t hired = 0;
    // Only a candidate for the post being filled: once the choice has ended a second press hires nobody.
    if (g_nds_system.staff_type == 0 || id.GetTypeIndex() != g_nds_system.staff_type) {
    } else if (id.GetTypeIndex() == KTCORE_TYPEID_Scout) {
        hired = club->staff.Hire_Scout(id);
    } else if (id.GetTypeIndex() == KTCORE_TYPEID_Coach) {
        hired = club->staff.Hire_Coach(id);
    } else if (id.GetTypeIndex() != 0 && id.GetItemIndex() != 0) {
        // Every kind other than scout and coach that matches the post is hired as a physio, so a
        // new staff kind needs its own branch above.
        hired = club->staff.Hire_Physio(id);
    }
    // Cleared even when the hire failed, so the kind has to be chosen again before another
    // attempt. It comes before the hook so that a kind set by the handler is not wiped.
    g_nds_system.staff_type = 0;
    if (hired != 0 && NDS_Staff_Appointed_Hook != nullptr) NDS_Staff_Appointed_Hook();
    return 1;
}

// --- Fixed texts and views.

template <int32_t STRING>
int32_t NDS_System_Fixed_Text(cNDS_Prime* p) {
    p->text = NDS_Core_String(STRING);
    return 1;
}

int32_t NDS_System_Fixed_View(cNDS_Prime* p) {
    p->picture.SetIconID(cID::FromValue(207094));
    p->picture.SetSceneID(cID::FromValue(75351));
    p->picture.SetAnimationID(cID::FromValue(140988));
    return 1;
}

int32_t NDS_System_Random_View(cNDS_Prime* p) {
    // One draw picks both parts, so scene and animation stay paired: 1 gives scene 9817 with
    // animation 9918.
    const int32_t r = std::rand() % 3;
    p->picture.SetSceneID(cID(1, static_cast<uint16_t>(9816 + r)));
    p->picture.SetAnimationID(cID(2, static_cast<uint16_t>(9917 + r)));
    return 1;
}

struct NDS_System_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// A new field needs only a row here. Template primers appear once per toggle, option, style or
// string, with the number fixed in the row.
const NDS_System_Entry kNDS_System_Entries[] = {
    {223, NDS_System_Date<15>},
    {1055, NDS_System_Date<20>},
    {1056, NDS_System_Month_Ago},
    {1057, NDS_System_Season<1>},
    {1058, NDS_System_Season<0>},
    {414, NDS_System_Date_Cell},
    {424, NDS_System_Toggle<0>},
    {425, NDS_System_Toggle<1>},
    {426, NDS_System_Toggle<2>},
    {427, NDS_System_Toggle<3>},
    {428, NDS_System_Toggle<4>},
    {429, NDS_System_Toggle<5>},
    {430, NDS_System_Toggle<6>},
    {431, NDS_System_Toggle<7>},
    {432, NDS_System_Toggle<8>},
    {433, NDS_System_Toggle<9>},
    {502, NDS_System_Option_Toggle<cUI_FlowLink::OPTION_MATCH_SCREEN>},
    {503, NDS_System_Option_Toggle<cUI_FlowLink::OPTION_EVENT_POPUPS>},
    {1114, NDS_System_Option_Toggle<cUI_FlowLink::OPTION_QUESTION>},
    {499, NDS_System_Switch},
    {500, NDS_System_Level},
    {501, NDS_System_Two_Way},
    {663, NDS_System_Exit_Match},
    {1112, NDS_System_Selection_Toggle},
    {1113, NDS_System_Selection_Remove},
    {1039, NDS_System_Fixed_Text<370>},
    {1041, NDS_System_Fixed_Text<371>},
    {1042, NDS_System_Fixed_Text<372>},
    {1043, NDS_System_Fixed_Text<373>},
    {1044, NDS_System_Fixed_Text<374>},
    {1078, NDS_System_Fixed_Text<409>},
    {1079, NDS_System_Fixed_Text<410>},
    {1080, NDS_System_Fixed_Text<411>},
    {1081, NDS_System_Fixed_Text<412>},
    {1082, NDS_System_Fixed_Text<413>},
    {504, NDS_System_Volume<0>},
    {1242, NDS_System_Volume<1>},
    {1196, NDS_System_Widget_Category},
    {1191, NDS_System_Widgets<false>},
    {1192, NDS_System_Widgets<true>},
    {1224, NDS_System_Other_Countries},
    {1061, NDS_System_Appoint_Staff},
    {1218, NDS_System_Fixed_View},
    {1277, NDS_System_Random_View},
};

}  // namespace

void (*NDS_Staff_Appointed_Hook)() = nullptr;

NDS_System_State& NDS_System_Fields() { return g_nds_system; }
// Every field goes back to its default, including a staff choice in progress; the volume steps
// read 0 until the next range query fetches them again.
void NDS_Reset_System_Fields() { g_nds_system = NDS_System_State(); }

// Copies the text character by character and replaces only the first number mark: "%d of %d%%"
// with 5 gives "5 of %d%". A null text gives an empty string, and a lone "%" at the end is copied
// as it is.
std::string NDS_Put_Number(const char* text, int32_t value) {
    std::string out;
    bool used = false;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else if (c[0] == '%' && (c[1] == 'd' || c[1] == 'i') && !used) {
            out += std::to_string(value);
            used = true;
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

// The one call that registers the context's main table together with its view and staff hire rows.
// Fields 215 and 216 are left to the function below.
void NDS_Register_Core_State_Primers(cNDS_System& nds) {
    for (const NDS_System_Entry& e : kNDS_System_Entries) nds.Register_Primer(NDS_SYSTEM_CONTEXT, e.field, e.primer);
    NDS_Register_System_View_Primers(nds);
    NDS_Register_Staff_Hire_Primers(nds);
}

void NDS_Register_Question_Flag_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_SYSTEM_CONTEXT, 215, NDS_System_Question_Flag<0>);
    nds.Register_Primer(NDS_SYSTEM_CONTEXT, 216, NDS_System_Question_Flag<1>);
}

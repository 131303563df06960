/** @file NDS_Comp_Definition_Primers.cpp A competition definition's dates, rule values, transfer windows, week
 * selector, clubs and a week's fixtures; a cup's months, stages and a stage's fixtures. */
#include "NDS_Comp_Definition_Primers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "cBPC_String.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Country.h"
#include "cKT_Fix_System.h"
#include "cKT_Locale.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "cUI_Base.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Fills UI records with facts about one competition: dates, rule values and transfer windows as
// text, and weeks, clubs, stages and fixtures as lists. A primer finds its object from the
// record's source_id, then writes text, sort_value and linked_id or fills the record's ID store.
// Most context 15 primers sit behind NDS_Comp_Def_Field, which resolves the definition for them;
// those of context 16 look up what they need themselves. The stage helpers near the end fix the
// stage order and format codes that the cup primers rely on. The two register functions hand the
// field tables to the system.
constexpr int32_t NDS_COMP_DEF_CONTEXT = 15;
constexpr int32_t NDS_CUP_CONTEXT = 16;
constexpr int32_t NDS_COMP_DEF_WEEK_MINUTES = 10080;
constexpr int32_t NDS_COMP_DEF_STRING_WEEK = 156;
// Added to a month from 0 to 11 in NDS_Cup_Month, so the core strings 207 to 218 must stay in
// calendar order.
constexpr int32_t NDS_COMP_DEF_STRING_FIRST_MONTH = 207;
// The core's window state is 1 outside both windows, 3-6 inside one.
constexpr int32_t NDS_COMP_DEF_STRING_INSIDE = 436;
constexpr int32_t NDS_COMP_DEF_STRING_OUTSIDE = 437;
constexpr int32_t NDS_COMP_DEF_DATE_STYLE = 11;
constexpr int32_t NDS_COMP_DEF_OFFICIAL_DATE_STYLE = 17;
// The cap in NDS_Comp_Def_Add_Stage and the size given to the list in NDS_Cup_Stages. The two must
// agree so that every collected stage has room.
constexpr size_t NDS_COMP_DEF_STAGE_ROOM = 18;
constexpr uint16_t NDS_COMP_DEF_INTERNATIONAL = 67;

// The week the selector shows, shared by the selector and the week's fixture list.
int32_t g_nds_comp_def_week = 0;

// Text and sort key are set together so that a column sorts by number and not by its digits: as
// text, "10" would come before "9".
void NDS_Comp_Def_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

// The definition the League converter gives for the source: a League or Cup, a fixture's, a club's league.
cPnP_Competition* NDS_Comp_Def_Convert(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetItemIndex() == 0) return nullptr;
    // Uses GetObject2, which can turn other kinds of ID into a definition, where
    // NDS_Comp_Def_Resolve uses GetObject. The void pointer has to become a cESYS_Base first
    // because dynamic_cast cannot start from void; an object of another class then ends as null.
    void* object = types->GetObject2(KTCORE_TYPEID_League, &id);
    return object != nullptr ? dynamic_cast<cPnP_Competition*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

// A League or Cup ID's definition.
cPnP_Competition* NDS_Comp_Def_Resolve(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetItemIndex() == 0) return nullptr;
    void* object = types->GetObject(KTCORE_TYPEID_League, &id);
    return object != nullptr ? dynamic_cast<cPnP_Competition*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

cKT_Competition* NDS_Comp_Def_Running(const cPnP_Competition& d) { return KT_Get_Running_Competition(d.Get_Index()); }

// Finds a running competition by item index alone. The type in the ID is not looked at, so the
// caller must pass the ID of a stage.
cKT_Competition* NDS_Comp_Def_Stage(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->comp_system.Get_Competition(id.GetItemIndex());
}

cID NDS_Comp_Def_ID(const cESYS_Base& e) {
    cID id;
    e.Get_ID(&id);
    return id;
}

std::string NDS_Comp_Def_Date(int32_t style, KT_GameTime time, const BPC_PackedTime* packed) {
    // The buffer starts zeroed, so the result is an empty string if the formatter writes nothing.
    char text[64] = {};
    KT_Locale().Format_Date(style, time, packed, text, sizeof text);
    return text;
}

// Sorts the store's fixtures: by kick-off, non-fixtures last, then by the first club's name.
void NDS_Comp_Def_Sort_Fixtures(cBPC_Filter<cID>* list) {
    // Sorts the list's own array in place, so nothing has to be copied back. Fixtures that compare
    // equal keep the order in which they were found.
    cID* items = list->GetItems();
    if (items == nullptr) return;
    std::stable_sort(items, items + list->GetCount(), [](cID a, cID b) { return Compare_Fixtures_By_Date(a, b) < 0; });
}

// --- Context 15.

template <int32_t (*SHOW)(cNDS_Prime*, cPnP_Competition&), int32_t MISSING = 0>
int32_t NDS_Comp_Def_Field(cNDS_Prime* p) {
    cPnP_Competition* d = NDS_Comp_Def_Convert(p->source_id);
    // MISSING is the primer's answer when the source has no definition. It is 0 unless the table
    // says otherwise; the week selector and the week's fixtures ask for 1.
    if (d == nullptr) return MISSING;
    return SHOW(p, *d);
}

template <uint32_t cPnP_Competition::*RULE>
int32_t NDS_Comp_Def_Rule(cNDS_Prime* p, cPnP_Competition& d) {
    // Only the low three bits count, so the number shown is 0 to 7: a stored 13 (binary 1101)
    // shows as 5.
    NDS_Comp_Def_Number(p, static_cast<int32_t>(d.*RULE & 0x7u));
    p->linked_id = d.id;
    return 1;
}

int32_t NDS_Comp_Def_Official_Dates(cNDS_Prime* p, cPnP_Competition& d) {
    p->linked_id = d.id;
    // Without a running competition this still answers 1, with the link set and the text left as
    // it was. NDS_Comp_Def_Season_Date answers 0 in the same case and sets no link.
    if (NDS_Comp_Def_Running(d) == nullptr) return 1;
    const BPC_PackedTime start = d.value_1, end = d.value_2;
    // Passes packed dates by pointer with a time of 0, while the season dates pass a game time and
    // a null pointer.
    p->text = NDS_Comp_Def_Date(NDS_COMP_DEF_OFFICIAL_DATE_STYLE, 0, &start) + " - " +
              NDS_Comp_Def_Date(NDS_COMP_DEF_OFFICIAL_DATE_STYLE, 0, &end);
    return 1;
}

template <KT_GameTime cPnP_Competition::*WHEN>
int32_t NDS_Comp_Def_Season_Date(cNDS_Prime* p, cPnP_Competition& d) {
    if (NDS_Comp_Def_Running(d) == nullptr) return 0;
    p->text = NDS_Comp_Def_Date(NDS_COMP_DEF_DATE_STYLE, d.*WHEN, nullptr);
    p->linked_id = d.id;
    return 1;
}

int32_t NDS_Comp_Def_Teams(cNDS_Prime* p, cPnP_Competition& d) {
    cKT_Competition* running = NDS_Comp_Def_Running(d);
    if (running == nullptr) return 0;
    NDS_Comp_Def_Number(p, static_cast<int32_t>(running->Get_Team_Amount()));
    // Links to the running competition and not to the definition, unlike the date and rule fields.
    p->linked_id = NDS_Comp_Def_ID(*running);
    return 1;
}

// One window: "open - close", or the opening alone when both read the same.
std::string NDS_Comp_Def_Window(const cBPC_String& open, const cBPC_String& close) {
    const std::string a = open.c_str(), b = close.c_str();
    return a == b ? a : a + " - " + b;
}

// BOTH picks between two fields that differ in more than length. With it, a missing running
// competition or country gives an empty text and 1; without it, the answer is 0. The link to the
// definition is set in either case.
template <bool BOTH>
int32_t NDS_Comp_Def_Windows(cNDS_Prime* p, cPnP_Competition& d) {
    p->linked_id = d.id;
    if (NDS_Comp_Def_Running(d) == nullptr || d.country.GetItemIndex() == 0) {
        if (!BOTH) return 0;
        p->text.clear();
        return 1;
    }
    cBPC_String texts[4];
    cKT_Country::Get_Season_Date_Texts(d.id, d.country, &texts[0], &texts[1], &texts[2], &texts[3]);
    const std::string second = NDS_Comp_Def_Window(texts[2], texts[3]);
    // The texts arrive as open, close, open, close. The pair at 2 and 3 is shown first and the
    // pair at 0 and 1 follows the "&"; the single form shows the pair at 2 and 3 alone.
    p->text = BOTH ? second + " & " + NDS_Comp_Def_Window(texts[0], texts[1]) : second;
    return 1;
}

// Registered without NDS_Comp_Def_Field because it needs the club itself and not the club's
// league. A source of any other type is refused before the lookup.
int32_t NDS_Comp_Def_Window_State(cNDS_Prime* p) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    cID id = p->source_id;
    if (types == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Club || id.GetItemIndex() == 0) return 0;
    void* object = types->GetObject(KTCORE_TYPEID_Club, &id);
    const auto* club = object != nullptr ? dynamic_cast<cKT_Club*>(static_cast<cESYS_Base*>(object)) : nullptr;
    if (club == nullptr) return 0;
    const int32_t state = club->Get_Transfer_Window_Status(0, nullptr);
    // Only state 1 reads as outside; every other value gets the inside text. The raw state goes to
    // sort_value, so the different inside states stay apart when sorted.
    p->text = KT_Get_Core_String(state == 1 ? NDS_COMP_DEF_STRING_OUTSIDE : NDS_COMP_DEF_STRING_INSIDE);
    p->sort_value = state;
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Comp_Def_Week_Selector(cNDS_Prime* p, cPnP_Competition& d) {
    const int32_t weeks = NDS_Comp_Def_Weeks(d);
    // A record with neither a store nor a usable link asks for the number of entries. It gets the
    // remembered week as its selection and weeks + 1 as the count: 42 weeks give 43 entries, at
    // positions 0 to 42, which is why the check below lets selection_index equal weeks.
    if (p->store == nullptr && (p->linked_id.GetItemIndex() == 0 || p->linked_id.GetTypeIndex() == 0)) {
        p->selection_index = g_nds_comp_def_week;
        return weeks + 1;
    }
    if (p->selection_index < 0 || p->selection_index > weeks) return 0;
    p->sort_value = p->selection_index;
    char text[96];
    // Positions count from 0 and the label from 1, so position 4 reads as week 5.
    std::snprintf(text, sizeof text, "%s %d", KT_Get_Core_String(NDS_COMP_DEF_STRING_WEEK), p->selection_index + 1);
    p->text = text;
    // Remembers the last entry that was filled, which the next count request hands back as the
    // selection.
    g_nds_comp_def_week = p->selection_index;
    p->linked_id = d.id;
    return 1;
}

int32_t NDS_Comp_Def_Clubs(cNDS_Prime* p, cPnP_Competition& d) {
    if (p->store == nullptr) return 0;
    cKT_Competition* running = NDS_Comp_Def_Running(d);
    // Answers 1 before any store is made, so a competition that is not running counts as handled
    // without a list.
    if (running == nullptr) return 1;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    running->Get_Active_Table().Get_Club_IDs(list);
    if (cID* items = list->GetItems()) {
        // By the clubs' name string; a club that is gone sorts first.
        auto name_of = [](cID id) -> uint32_t {
            const cKT_Club* club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(id) : nullptr;
            return club != nullptr ? club->name_ref : 0;
        };
        // Compares the name_ref numbers and not the letters of the names. The stable sort keeps
        // clubs with equal numbers in table order.
        std::stable_sort(items, items + list->GetCount(), [&](cID a, cID b) { return name_of(a) < name_of(b); });
    }
    p->linked_id = NDS_Comp_Def_ID(*running);
    return 1;
}

// The linked element's position, or -1 without one.
int32_t NDS_Comp_Def_Linked_Position(const cNDS_Prime* p) {
    if (p->element == nullptr) return -1;
    cUI_Base* linked = p->element->GetNDSID().GetLinkedElement(p->element->GetScene());
    return linked != nullptr ? linked->GetDataIndex() : -1;
}

// Takes the week from the position of the linked element and not from g_nds_comp_def_week, so the
// element must be linked to one whose data index is the week.
int32_t NDS_Comp_Def_Week_Fixtures(cNDS_Prime* p, cPnP_Competition& d) {
    if (p->store == nullptr) return 0;
    const int32_t position = NDS_Comp_Def_Linked_Position(p);
    // INT32_MAX is refused because position + 1 below would overflow. Position 0 asks for week 1.
    if (position < 0 || position == INT32_MAX) return 0;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    list->Clear();
    KT_Fixtures().Get_Week_Fixtures(d.id, position + 1, list);
    NDS_Comp_Def_Sort_Fixtures(list);
    return 1;
}

// --- Context 16.

int32_t NDS_Cup_Month(cNDS_Prime* p) {
    if (p->element == nullptr) return 0;
    const int32_t month = p->element->GetDataIndex();
    // Keeps the string number inside the twelve months: month 3 gives string 210, while 12 would
    // run past the last name.
    if (month < 0 || month > 11) return 0;
    p->text = KT_Get_Core_String(NDS_COMP_DEF_STRING_FIRST_MONTH + month);
    p->sort_value = month;
    p->linked_id = p->source_id;
    return 1;
}

cBPC_Filter<cID>* NDS_Cup_ID_Store(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

int32_t NDS_Cup_League_Stages(cNDS_Prime* p) {
    cPnP_Competition* d = NDS_Comp_Def_Resolve(p->source_id);
    if (d == nullptr) return 0;
    // A league is a valid source without stages, so it answers 1 and no store is made. Only a
    // source that has no definition counts as a failure here.
    if (!d->Is_Cup_Type()) return 1;
    cBPC_Filter<cID>* list = NDS_Cup_ID_Store(p);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    KT_Game_Core->comp_system.Get_Stage_Competitions(cKT_Competition::FORMAT_LEAGUE, d->id, list);
    return 1;
}

int32_t NDS_Cup_Stages(cNDS_Prime* p) {
    cPnP_Competition* d = NDS_Comp_Def_Resolve(p->source_id);
    if (d == nullptr) return 0;
    if (!d->Is_Cup_Type()) return 1;
    cBPC_Filter<cID>* list = NDS_Cup_ID_Store(p);
    if (list == nullptr) return 0;
    list->Clear();
    const std::vector<cID> stages = NDS_Comp_Def_Stage_Order(*d);
    if (stages.empty()) return 1;
    // Makes room for the full 18 before adding. NDS_Comp_Def_Stage_Order never returns more than
    // that.
    list->Resize(static_cast<int32_t>(NDS_COMP_DEF_STAGE_ROOM));
    for (cID id : stages) list->Add(id);
    return 1;
}

// The source is one stage, a running competition, and its definition is reached through
// Get_PnP_ID. An empty source or one without a definition answers 1 and leaves the store alone.
int32_t NDS_Cup_Stage_Fixtures(cNDS_Prime* p) {
    if (p->store == nullptr) return 0;
    if (p->source_id.GetItemIndex() == 0) return 1;
    cKT_Competition* running = NDS_Comp_Def_Stage(p->source_id);
    cPnP_Competition* d = running != nullptr ? NDS_Comp_Def_Resolve(running->Get_PnP_ID()) : nullptr;
    if (d == nullptr) return 1;
    cBPC_Filter<cID>* list = NDS_Cup_ID_Store(p);
    if (list == nullptr) return 0;
    list->Clear();
    // A domestic cup's fixtures are picked by the stage's format code, worked out from the linked
    // position. International and European competitions search by the running stage instead. A
    // domestic league matches neither case and ends with an empty list.
    if (d->Get_Index() != NDS_COMP_DEF_INTERNATIONAL && !d->Is_European_Tournament()) {
        if (d->Is_Cup_Type()) {
            const int32_t position = NDS_Comp_Def_Linked_Position(p);
            if (position < 0 || position == INT32_MAX) return 0;
            // Position 2 in a cup of 7 stages is stage 3, which has format code 7.
            KT_Fixtures().Get_Definition_Fixtures(d->id, list, NDS_Comp_Def_Stage_Format(position + 1, d->stage_count));
        }
    } else {
        cKT_Fix_Filter filter;
        filter.list = list;
        const uint32_t format = running->Get_Format();
        // A league stage is searched by its own ID, which keeps it apart from other league stages
        // of the same definition. Other formats are searched by the definition together with the
        // format.
        filter.competition = format == cKT_Competition::FORMAT_LEAGUE ? NDS_Comp_Def_ID(*running) : d->id;
        filter.format = format;
        KT_Fixtures().Find_Fixtures(filter);
    }
    NDS_Comp_Def_Sort_Fixtures(list);
    return 1;
}

struct NDS_Comp_Def_Row {
    int32_t field;
    NDS_PrimerFunction primer;
};
// Pairs each field with a plain function taking only the record. Functions that also take the
// definition therefore have to be wrapped in NDS_Comp_Def_Field.
const NDS_Comp_Def_Row kNDS_Comp_Def_Entries[] = {
    {149, NDS_Comp_Def_Field<NDS_Comp_Def_Rule<&cPnP_Competition::value_3>>},
    {150, NDS_Comp_Def_Field<NDS_Comp_Def_Rule<&cPnP_Competition::value_4>>},
    {154, NDS_Comp_Def_Field<NDS_Comp_Def_Official_Dates>},
    {152, NDS_Comp_Def_Field<NDS_Comp_Def_Season_Date<&cPnP_Competition::season_start>>},
    {153, NDS_Comp_Def_Field<NDS_Comp_Def_Season_Date<&cPnP_Competition::season_end>>},
    {148, NDS_Comp_Def_Field<NDS_Comp_Def_Teams>},
    {151, NDS_Comp_Def_Field<NDS_Comp_Def_Windows<false>>},
    {156, NDS_Comp_Def_Field<NDS_Comp_Def_Windows<true>>},
    {155, NDS_Comp_Def_Window_State},
    {419, NDS_Comp_Def_Field<NDS_Comp_Def_Week_Selector, 1>},
    {582, NDS_Comp_Def_Field<NDS_Comp_Def_Clubs>},
    {418, NDS_Comp_Def_Field<NDS_Comp_Def_Week_Fixtures, 1>},
};
const NDS_Comp_Def_Row kNDS_Cup_Entries[] = {
    {704, NDS_Cup_Month},
    {702, NDS_Cup_League_Stages},
    {420, NDS_Cup_Stages},
    {422, NDS_Cup_Stage_Fixtures},
};

// The first running competition of the definition with the format; none without one.
cID NDS_Comp_Def_First_Stage(const cPnP_Competition& d, uint32_t format) {
    if (KT_Game_Core == nullptr) return cID();
    cBPC_Filter<cID> found;
    if (KT_Game_Core->comp_system.Get_Stage_Competitions(format, d.id, &found) <= 0 || found.GetCount() <= 0)
        return cID();
    return found.GetAt(0);
}

// Drops IDs without an item index, so a format that has no stage leaves no gap in the list. Stages
// beyond the cap are left out.
void NDS_Comp_Def_Add_Stage(std::vector<cID>* out, cID id) {
    if (id.GetItemIndex() != 0 && out->size() < NDS_COMP_DEF_STAGE_ROOM) out->push_back(id);
}

}  // namespace

// A definition without a running competition is still counted from its dates. The division drops a
// part week: 300 days are 432000 minutes, which over 10080 gives 42.
int32_t NDS_Comp_Def_Weeks(const cPnP_Competition& d) {
    if (d.season_start == 0 || d.season_end == 0 || d.season_end < d.season_start) return 0;
    const cKT_Competition* running = KT_Get_Running_Competition(d.Get_Index());
    if (running != nullptr && !running->Has_State(cKT_Competition::FIXTURES_SCHEDULED)) return 0;
    return static_cast<int32_t>((static_cast<int64_t>(d.season_end) - d.season_start) / NDS_COMP_DEF_WEEK_MINUTES);
}

// The last three stages always get 14, 15 and 16, whatever the length of the cup. With n = 7,
// stages 1 to 4 get 5 to 8 and stages 5 to 7 get 14 to 16; with n = 2, the stages get 15 and 16.
uint32_t NDS_Comp_Def_Stage_Format(int32_t k, int32_t n) {
    if (n <= 0) return 0;
    return static_cast<uint32_t>(k <= n - 3 ? k + 4 : k - n + 16);
}

std::vector<cID> NDS_Comp_Def_Stage_Order(const cPnP_Competition& d) {
    std::vector<cID> out;
    if (!d.Is_Cup_Type()) return out;
    const int32_t n = d.stage_count;
    const uint16_t index = d.Get_Index();
    if (index == cPnP_Competition::EUROPEAN_A || index == cPnP_Competition::EUROPEAN_B) {
        if (index == cPnP_Competition::EUROPEAN_B) NDS_Comp_Def_Add_Stage(&out, NDS_Comp_Def_First_Stage(d, 5));
        if (KT_Game_Core != nullptr) {
            cBPC_Filter<cID> leagues;
            KT_Game_Core->comp_system.Get_Stage_Competitions(cKT_Competition::FORMAT_LEAGUE, d.id, &leagues);
            for (int32_t i = 0; i < leagues.GetCount(); ++i) NDS_Comp_Def_Add_Stage(&out, leagues.GetAt(i));
        }
        const int32_t first = index == cPnP_Competition::EUROPEAN_A ? 6 : 7;
        // Code n + 1 is the highest that NDS_Comp_Def_Stage_Format gives before the last three
        // stages, since k = n - 3 yields k + 4 = n + 1. The last three follow in their own loop,
        // after these in display order.
        for (int32_t f = first; f <= n + 1 && f <= cPnP_Competition::LAST_STAGE_FORMAT; ++f)
            NDS_Comp_Def_Add_Stage(&out, NDS_Comp_Def_First_Stage(d, static_cast<uint32_t>(f)));
        for (uint32_t f : {14u, 15u, 16u}) NDS_Comp_Def_Add_Stage(&out, NDS_Comp_Def_First_Stage(d, f));
        return out;
    }
    std::vector<cID> by_format;
    d.Get_Stages_By_Format(&by_format);
    for (cID id : by_format) NDS_Comp_Def_Add_Stage(&out, id);
    return out;
}

void NDS_Register_Comp_Definition_Primers(cNDS_System& nds) {
    for (const NDS_Comp_Def_Row& e : kNDS_Comp_Def_Entries) nds.Register_Primer(NDS_COMP_DEF_CONTEXT, e.field, e.primer);
}

void NDS_Register_Cup_Structure_Primers(cNDS_System& nds) {
    for (const NDS_Comp_Def_Row& e : kNDS_Cup_Entries) nds.Register_Primer(NDS_CUP_CONTEXT, e.field, e.primer);
}

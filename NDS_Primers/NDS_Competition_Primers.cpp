/** @file NDS_Competition_Primers.cpp The competition context: names and scenes, today's competitions, record numbers,
 * season progress, best players, club strength and the competition's lists. */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Comp_Stats.h"
#include "KT_PnP_Lookups.h"
#include "NDS_Club_Common.h"
#include "NDS_Country_Primers.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Player_Common.h"
#include "cBPC_Filter.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_TypeInfo.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"
#include "kt_core.h"

namespace {

// Fills context 5 records for a competition: names with their scene, single numbers, best players,
// and lists of tables, statistics, players, fixtures and competitions. Nearly all primers turn
// source_id into a definition first and answer 0 when there is none. Single values then go to
// text, sort_value and linked_id, while lists create the store of the kind they need and fill it.
// The definition holds fixed facts and season state; the team count and league table come from its
// running competition, which may be missing. One field table at the end registers everything.
constexpr int32_t NDS_COMP_CONTEXT = 5;
constexpr int32_t NDS_COMP_STRING_FRIENDLY = 197;
constexpr int32_t NDS_COMP_STRING_CUP_ROUND = 203;
constexpr uint16_t NDS_COMP_SCENE_KIND = 1;
constexpr uint32_t NDS_COMP_ANIMATION = 139572;
constexpr int32_t NDS_COMP_STAT_ROWS = 50;
constexpr int32_t NDS_COMP_PLAYER_ROWS = 100;
constexpr int32_t NDS_COMP_COUNTRY_LIST = cKT_Country::LIST_SIZE;
// One minute less than a day, so a span that starts now stops before the same time tomorrow.
constexpr KT_GameTime NDS_COMP_TODAY_MINUTES = 1439;
constexpr KT_GameTime NDS_COMP_DAY_MINUTES = 1440;

cPnP_Competition* NDS_Comp_Definition(const cNDS_Prime* p) { return NDS_Competition_Of(p->source_id); }

// The definition's scene (its 13-bit number, kind 1) and the competitions' animation.
void NDS_Comp_Scene(cNDS_Prime* p, const cPnP_Competition& definition) {
    // The mask keeps the low 13 bits of the tag, at most 8191, and drops whatever is packed above
    // them: a tag of 0x2005 gives scene 5.
    p->picture.SetSceneID(cID(NDS_COMP_SCENE_KIND, static_cast<uint16_t>(definition.tag & 0x1FFFu)));
    p->picture.SetAnimationID(cID::FromValue(NDS_COMP_ANIMATION));
}

// Checks the type first, so only fixture IDs are looked up. A league or cup as source is therefore
// never friendly.
bool NDS_Comp_Friendly(cID id) {
    if (id.GetTypeIndex() != KTCORE_TYPEID_Fixture) return false;
    const cKT_Fix* fixture = NDS_Resolve_Fixture_ID(id);
    return fixture != nullptr && fixture->Is_Friendly();
}

// A friendly changes only the text. Link and scene still come from the definition, so a friendly
// fixture without one answers 0.
int32_t NDS_Comp_Full_Name(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    p->text = NDS_Comp_Friendly(p->source_id) ? NDS_Core_String(NDS_COMP_STRING_FRIENDLY) : definition->Get_Full_Name();
    p->linked_id = definition->id;
    NDS_Comp_Scene(p, *definition);
    return 1;
}

int32_t NDS_Comp_Short_Name(cNDS_Prime* p) {
    const cPnP_Competition* definition = nullptr;
    // A running competition is tried first because it can be one stage of a cup. It then shows its
    // own name for formats 1 to 4 and the format's name otherwise, and the link stays on the
    // source.
    if (const cKT_Competition* running = NDS_Competition_Running_Of(p->source_id)) {
        const uint32_t code = running->Get_Format();
        p->text = running->Has_Format_1_To_4() ? running->Get_Name() : cKT_Competition::Get_Format_Name(code);
        p->linked_id = p->source_id;
        definition = NDS_Club_Definition(running->Get_PnP_ID());
    } else {
        definition = NDS_Comp_Definition(p);
        if (definition == nullptr) return 0;
        p->text = NDS_Comp_Friendly(p->source_id) ? NDS_Core_String(NDS_COMP_STRING_FRIENDLY)
                                                  : definition->Get_Short_Name();
        p->linked_id = definition->id;
    }
    // In the running case the definition can be null; the name is still shown and only the scene
    // is left out.
    if (definition != nullptr) NDS_Comp_Scene(p, *definition);
    return 1;
}

cUI_FlowLink* NDS_Comp_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

// Picks the competition to show for the day. A friendly source settles it at once; otherwise the
// order is the flow's day entries, the flow's fallback entry, the source fixture, and last a dash
// without a link.
int32_t NDS_Comp_Today(cNDS_Prime* p) {
    cUI_FlowLink* flow = NDS_Comp_Flow();
    if (NDS_Comp_Friendly(p->source_id)) {
        p->linked_id = p->source_id;
        p->text = NDS_Core_String(NDS_COMP_STRING_FRIENDLY);
        if (const cPnP_Competition* definition = NDS_Comp_Definition(p)) {
            p->linked_id = definition->id;
            NDS_Comp_Scene(p, *definition);
        }
        // A friendly also empties the flow's list of the day's competitions, so a later call does
        // not find old entries there.
        if (flow != nullptr) flow->Clear_Fixture_Day_Competitions();
        return 1;
    }
    cID chosen;
    // Stops at the first league or cup, because chosen is then no longer zero. Entries of other
    // types are passed over, and without a flow the loop does not run.
    for (int32_t i = 0; flow != nullptr && i < cUI_FlowLink::FIXTURE_DAY_ENTRIES && chosen.GetValue() == 0; ++i) {
        const cID entry = flow->Get_Fixture_Day_Competition(i);
        if (Is_League_Or_Cup_ID(entry)) chosen = entry;
    }
    if (chosen.GetValue() == 0 && flow != nullptr &&
        Is_League_Or_Cup_ID(flow->Get_Fixture_Day_Competition(cUI_FlowLink::FIXTURE_DAY_FALLBACK)))
        chosen = flow->Get_Fixture_Day_Competition(cUI_FlowLink::FIXTURE_DAY_FALLBACK);
    // A fixture can stand in for its competition here, because NDS_Competition_Of resolves the
    // definition from the chosen ID below.
    if (chosen.GetValue() == 0 && p->source_id.GetTypeIndex() == KTCORE_TYPEID_Fixture) chosen = p->source_id;
    if (chosen.GetValue() == 0) {
        p->text = "-";
        p->linked_id = cID();
        return 1;
    }
    // The link is set before the definition is looked up, so it points at the chosen ID even when
    // the answer is 0.
    p->linked_id = chosen;
    const cPnP_Competition* definition = NDS_Competition_Of(chosen);
    if (definition == nullptr) return 0;
    p->text = definition->Get_Full_Name();
    NDS_Comp_Scene(p, *definition);
    return 1;
}

// A number of the definition's competitions.bin record, masked to its width as the record gives it.
enum class NDS_Comp_Record { OFFSET_20, OFFSET_0, OFFSET_16 };

template <NDS_Comp_Record WHICH>
int32_t NDS_Comp_Record_Number(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    uint32_t value = 0;
    switch (WHICH) {
        // The enumerator names do not give the bit positions; the two numbers after the flags do.
        // The three results range from 0 to 7, 0 to 3 and 0 to 15.
        case NDS_Comp_Record::OFFSET_20: value = BPC_Bits(definition->flags_b, 15, 3); break;
        case NDS_Comp_Record::OFFSET_0: value = BPC_Bits(definition->flags_b, 11, 2); break;
        case NDS_Comp_Record::OFFSET_16: value = BPC_Bits(definition->flags_a, 15, 4); break;
    }
    NDS_Fixture_Number(p, static_cast<int32_t>(value));
    // Only OFFSET_16 links to the definition; the other two keep the record's own source as the
    // link.
    p->linked_id = WHICH == NDS_Comp_Record::OFFSET_16 ? definition->id : p->source_id;
    return 1;
}

int32_t NDS_Comp_Season_Progress(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    p->linked_id = definition->id;
    // Out of season shows a dash but sorts as 0, level with a season that has just begun.
    if ((definition->flags_a & cPnP_Competition::A_IN_SEASON) == 0) {
        p->sort_value = 0;
        p->text = "-";
        return 1;
    }
    // The progress is 0 outside the season's dates and for a season without length or stages.
    NDS_Fixture_Number(p, static_cast<int32_t>(definition->Get_Season_Progress() * 100.0f));
    return 1;
}

int32_t NDS_Comp_Matchdays(cNDS_Prime* p) {
    // Set first, so each early return below leaves a dash: no definition, a cup at stage 0, or a
    // league that is not running.
    p->text = "-";
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    p->linked_id = definition->id;
    if (definition->Is_Cup_Type()) {
        p->sort_value = 0;
        const int32_t code = definition->current_stage;
        // Stage 1 has a core string of its own, and higher codes take the name of the format.
        if (code == 1) {
            p->text = NDS_Core_String(NDS_COMP_STRING_CUP_ROUND);
        } else if (code != 0) {
            p->text = cKT_Competition::Get_Format_Name(static_cast<uint32_t>(code));
        }
        return 1;
    }
    cKT_Competition* running = NDS_Club_Running(definition);
    if (running == nullptr) return 1;
    const cKT_Comp_Table& table = running->Get_Active_Table();
    int32_t played = 0;
    // Takes the games played from the first line that holds an entry. The count is that one
    // club's, so it can differ from clubs with games in hand.
    for (int32_t line = 1; line <= table.GetHighest(); ++line) {
        if (const cKT_Comp_Table_Entry* first = table.Item_At(line)) {
            played = static_cast<int32_t>(first->Get_Played());
            break;
        }
    }
    const int32_t teams = static_cast<int32_t>(running->Get_Team_Amount());
    // Each team meets every other team Get_Play_Amount times: 20 teams playing twice give 19 * 2 =
    // 38, shown as "12/38" after 12 games. The test for no teams keeps the result at 0 instead of
    // going negative.
    const int32_t matchdays = (teams > 0 ? teams - 1 : 0) * static_cast<int32_t>(running->Get_Play_Amount());
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", played, matchdays);
    p->text = text;
    return 1;
}

template <NDS_Country_Find FIND>
int32_t NDS_Comp_Player(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    // The search and the display both happen in the shared country helper. This primer answers 1
    // once there is a definition, whatever the search finds.
    NDS_Country_Show_Player(p, FIND, definition->id);
    return 1;
}

template <int32_t GROUP>
int32_t NDS_Comp_Strength(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr) return 0;
    // The average loses its fraction. GROUP is fixed per field in the table below, from 1 to 5.
    NDS_Fixture_Number(p, static_cast<int32_t>(KT_Get_Average_Club_Strength(*definition, GROUP)));
    return 1;
}

// --- Lists.
cBPC_Filter<cID>* NDS_Comp_ID_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

int32_t NDS_Comp_Form_Table(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr || KT_Game_Core == nullptr || p->store == nullptr) return 0;
    // Builds the table for the definition's index; null means there is none to show.
    // NDS_Comp_Table_Copy sorts it again in league order before storing it.
    const cKT_Comp_Table* made = KT_Game_Core->pnp_comp_sys.Make_Table(definition->Get_Index());
    if (made != nullptr) return NDS_Comp_Table_Copy(p, *made, definition, 0);
    // Nothing played yet: an empty table store.
    if (p->store->Create_Store(cNDS_Base_Store::COMP_TABLE) == 0 || p->store->Get_Comp_Table() == nullptr) return 0;
    p->store->Get_Comp_Table()->Clear();
    return 1;
}

template <int32_t KIND, bool ONLY_RUNNING>
int32_t NDS_Comp_Stat_Table(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr || KT_Game_Core == nullptr) return 0;
    // Answers 1 before a store is made, so a competition that is not running counts as handled
    // without a list.
    if (ONLY_RUNNING && NDS_Club_Running(definition) == nullptr) return 1;
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::GS) == 0) return 0;
    cBPC_Filter<cNDS_Stat_Row>* rows = p->store->Get_GS_List();
    if (rows == nullptr) return 0;
    rows->Clear();
    rows->Resize(NDS_COMP_STAT_ROWS);
    cBPC_Filter<cKT_Stat_Entry> built;
    built.Resize(NDS_COMP_STAT_ROWS);
    // A list with one index limits the statistics to this competition.
    const std::vector<int32_t> definitions{definition->Get_Index()};
    KT_Game_Core->pnp_comp_sys.Build_Stat_Table(KIND, &definitions, &built);
    // The entries are converted one by one because the builder and the store use different row
    // types. The loop stops at the size the store was given, even if the builder returned more.
    for (int32_t i = 0; i < built.GetCount() && i < NDS_COMP_STAT_ROWS; ++i) {
        const cKT_Stat_Entry entry = built.GetAt(i);
        rows->Add(cNDS_Stat_Row{entry.id, entry.count, entry.value_a, entry.value_b, entry.value_c});
    }
    return 1;
}

enum class NDS_Comp_Ranking { PERFORMERS, SCORERS, CARDED };

template <NDS_Comp_Ranking RANKING>
int32_t NDS_Comp_Player_List(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    // A missing definition also leaves the list null, so the single test below covers both and no
    // store is made for a bad source.
    cBPC_Filter<cID>* list = definition != nullptr ? NDS_Comp_ID_List(p) : nullptr;
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    const cKT_Players& players = KT_Game_Core->players;
    switch (RANKING) {
        case NDS_Comp_Ranking::PERFORMERS: players.List_Best_Performers(list, definition->id, NDS_COMP_PLAYER_ROWS); break;
        case NDS_Comp_Ranking::SCORERS: players.List_Top_Scorers(list, definition->id, NDS_COMP_PLAYER_ROWS); break;
        case NDS_Comp_Ranking::CARDED: players.List_Most_Disciplined(list, definition->id, NDS_COMP_PLAYER_ROWS); break;
    }
    return 1;
}

void NDS_Comp_Put_IDs(cBPC_Filter<cID>* list, const std::vector<cID>& ids) {
    // Sizes the list to the exact count before adding, so an empty vector gives a list without
    // room for entries.
    list->Resize(static_cast<int32_t>(ids.size()));
    for (cID id : ids) list->Add(id);
}

int32_t NDS_Comp_Todays_Fixtures(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    cBPC_Filter<cID>* list = definition != nullptr ? NDS_Comp_ID_List(p) : nullptr;
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    const KT_GameTime now = KT_Game_Core->clock.now;
    std::vector<cID> fixtures;
    // The span starts at the current time and not at midnight. At 15:00 it runs to 14:59 the next
    // day, so games played earlier today are outside it.
    definition->Get_Fixtures(&fixtures, now, now + NDS_COMP_TODAY_MINUTES);
    std::stable_sort(fixtures.begin(), fixtures.end(), [](cID a, cID b) { return Compare_Fixtures_By_Date(a, b) < 0; });
    NDS_Comp_Put_IDs(list, fixtures);
    return 1;
}

// Lists the fixtures of the day held as the value of the linked element. That value is a game time
// in minutes, and a missing or zero value answers 0.
int32_t NDS_Comp_Day_Fixtures(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    cBPC_Filter<cID>* list = definition != nullptr ? NDS_Comp_ID_List(p) : nullptr;
    if (list == nullptr || p->element == nullptr) return 0;
    cUI_Base* linked = p->element->GetNDSID().GetLinkedElement(p->element->GetScene());
    const int32_t* day = linked != nullptr ? linked->GetValuePtr() : nullptr;
    if (day == nullptr || *day == 0) return 0;
    p->sort_value = *day;
    cBPC_Filter<cID> found;
    cKT_Fix_Filter filter;
    // The search fills a local list, and the store is then sized to the exact number found.
    filter.list = &found;
    filter.competition = definition->id;
    filter.from = static_cast<KT_GameTime>(*day);
    filter.to = static_cast<KT_GameTime>(*day) + NDS_COMP_DAY_MINUTES;
    KT_Fixtures().Find_Fixtures(filter);
    list->Resize(found.GetCount());
    for (int32_t i = 0; i < found.GetCount(); ++i) list->Add(found.GetAt(i));
    return 1;
}

int32_t NDS_Comp_Fixture_Days(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Comp_Definition(p);
    if (definition == nullptr || p->store == nullptr) return 0;
    if (p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* days = p->store->Get_INT_List();
    if (days == nullptr) return 0;
    std::vector<int32_t> found;
    for (const auto& day : KT_Fixtures().Get_Days())
        if (day->Has_Definition_Fixture(definition->id)) found.push_back(static_cast<int32_t>(day->time));
    // The days are sorted here because the order in which the fixture system holds them is not
    // relied on.
    std::sort(found.begin(), found.end());
    days->Resize(static_cast<int32_t>(found.size()));
    for (int32_t time : found) days->Add(time);
    return 1;
}

enum class NDS_Comp_Country_List { RUNNING_LEAGUES, LEAGUES, CUPS };

template <NDS_Comp_Country_List WHICH>
int32_t NDS_Comp_Country_Competitions(cNDS_Prime* p) {
    // The source is a country here and not a competition, so NDS_Comp_Definition is not used.
    const cKT_Country* country = NDS_Country_Of(p->source_id);
    cBPC_Filter<cID>* list = country != nullptr ? NDS_Comp_ID_List(p) : nullptr;
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    list->Resize(NDS_COMP_COUNTRY_LIST);
    switch (WHICH) {
        case NDS_Comp_Country_List::RUNNING_LEAGUES: country->Get_Leagues(list, true); break;
        case NDS_Comp_Country_List::LEAGUES: country->Get_Leagues(list, false); break;
        case NDS_Comp_Country_List::CUPS: KT_Game_Core->pnp_comp_sys.Get_Cups(list, country->id); break;
    }
    // The running leagues and the cups start again at the first entry; the full list of leagues
    // keeps the selection the record came with.
    if (WHICH != NDS_Comp_Country_List::LEAGUES) p->selection_index = 0;
    return 1;
}

int32_t NDS_Comp_Internationals(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Comp_ID_List(p);
    if (list == nullptr) return 0;
    // Always lists the same two cups, in this order, without looking at the source or at whether
    // they are being played.
    NDS_Comp_Put_IDs(list, {cID(KTCORE_TYPEID_Cup, cPnP_Competition::EUROPEAN_A),
                            cID(KTCORE_TYPEID_Cup, cPnP_Competition::EUROPEAN_B)});
    p->selection_index = 0;
    return 1;
}

struct NDS_Comp_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};
// One template instance for each field fixes the choice at compile time, since a primer is given
// only the record and cannot be told which number or ranking is wanted.
constexpr NDS_Comp_Entry kNDS_Comp_Entries[] = {
    {73, NDS_Comp_Full_Name},
    {323, NDS_Comp_Short_Name},
    {617, NDS_Comp_Today},
    {1164, NDS_Comp_Record_Number<NDS_Comp_Record::OFFSET_20>},
    {1163, NDS_Comp_Record_Number<NDS_Comp_Record::OFFSET_0>},
    {581, NDS_Comp_Record_Number<NDS_Comp_Record::OFFSET_16>},
    {1168, NDS_Comp_Season_Progress},
    {1167, NDS_Comp_Matchdays},
    {1132, NDS_Comp_Player<NDS_Country_Find::BEST>},
    {1131, NDS_Comp_Player<NDS_Country_Find::SCORER>},
    {1130, NDS_Comp_Player<NDS_Country_Find::DISCIPLINE>},
    {1120, NDS_Comp_Strength<1>},
    {1121, NDS_Comp_Strength<2>},
    {1122, NDS_Comp_Strength<3>},
    {1119, NDS_Comp_Strength<4>},
    {904, NDS_Comp_Strength<5>},
    {272, NDS_Comp_Form_Table},
    {271, NDS_Comp_Stat_Table<KT_STAT_ATTENDANCE, true>},
    {269, NDS_Comp_Stat_Table<KT_STAT_CLUB_DISCIPLINE, false>},
    {268, NDS_Comp_Player_List<NDS_Comp_Ranking::PERFORMERS>},
    {267, NDS_Comp_Player_List<NDS_Comp_Ranking::SCORERS>},
    {270, NDS_Comp_Player_List<NDS_Comp_Ranking::CARDED>},
    {452, NDS_Comp_Todays_Fixtures},
    {413, NDS_Comp_Day_Fixtures},
    {412, NDS_Comp_Fixture_Days},
    {157, NDS_Comp_Country_Competitions<NDS_Comp_Country_List::RUNNING_LEAGUES>},
    {87, NDS_Comp_Country_Competitions<NDS_Comp_Country_List::LEAGUES>},
    {1184, NDS_Comp_Country_Competitions<NDS_Comp_Country_List::CUPS>},
    {1185, NDS_Comp_Internationals},
};

}  // namespace

void NDS_Register_Competition_Primers(cNDS_System& nds) {
    for (const NDS_Comp_Entry& e : kNDS_Comp_Entries) nds.Register_Primer(NDS_COMP_CONTEXT, e.field, e.primer);
}

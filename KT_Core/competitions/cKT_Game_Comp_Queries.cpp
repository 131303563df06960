/** @file cKT_Game_Comp_Queries.cpp What the world and the fixtures ask of the competitions, answered by the game's systems. */
#include "cKT_Game_Comp_Queries.h"

#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Services.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {
// The top league of each main country: country index, definition index.
constexpr uint16_t MAIN_LEAGUES[][2] = {{29, 1}, {34, 13}, {36, 10}, {45, 16}, {76, 6}, {82, 19}};

// Goes by the index alone and ignores the ID's type. The result can be null, which the callers
// below turn into their own "not running" answer.
cKT_Competition* Running(cID definition) { return KT_Get_Running_Competition(definition.GetItemIndex()); }

// Gives 0 when no core runs.
BPC_PackedTime Today() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0; }
}  // namespace

int32_t cKT_Game_Comp_Queries::Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running) {
    return KT_PnP_Comp_Sys != nullptr ? KT_PnP_Comp_Sys->Get_Leagues(list, country, only_running) : 0;
}

int32_t cKT_Game_Comp_Queries::Get_Cups(cBPC_Filter<cID>* list, cID country) {
    return KT_PnP_Comp_Sys != nullptr ? KT_PnP_Comp_Sys->Get_Cups(list, country) : 0;
}

// The ID's type is not enough: the definition must exist and call itself a league as well.
bool cKT_Game_Comp_Queries::Is_League(cID competition) {
    if (competition.GetTypeIndex() != KTCORE_TYPEID_League) return false;
    const cPnP_Competition* definition = cKT_Game_Comp_Services::Find(competition);
    return definition != nullptr && definition->Is_League();
}

int32_t cKT_Game_Comp_Queries::Get_Table_Club_IDs(cID definition, cBPC_Filter<cID>* list) {
    cKT_Competition* running = Running(definition);
    if (running == nullptr) return 0;
    const cKT_Comp_Table& table = running->Get_Active_Table();
    // Without a list the call only counts. A result of 0 can mean an empty table or a competition
    // that is not running.
    if (list == nullptr) return table.GetCount();
    return table.Get_Club_IDs(list);
}

int32_t cKT_Game_Comp_Queries::Get_Table_Position(cID definition, cID club) {
    cKT_Competition* running = Running(definition);
    // -1 marks a competition that is not running; otherwise the table's own answer is passed on,
    // including for a club it does not hold.
    return running != nullptr ? running->Get_Active_Table().Get_Position(club) : -1;
}

int32_t cKT_Game_Comp_Queries::Get_Club_Count(cID definition) {
    cKT_Competition* running = Running(definition);
    return running != nullptr ? running->Get_Active_Table().GetCount() : 0;
}

cID cKT_Game_Comp_Queries::Get_Main_League(cID country) {
    for (const auto& pair : MAIN_LEAGUES) {
        if (pair[0] != country.GetItemIndex()) continue;
        const cID league(KTCORE_TYPEID_League, pair[1]);
        // Country 34, for example, leads to league 13, but the ID is returned only if that
        // definition is present. Otherwise the caller gets an empty ID, as for a country outside
        // the list.
        return cKT_Game_Comp_Services::Find(league) != nullptr ? league : cID();
    }
    return cID();
}

bool cKT_Game_Comp_Queries::Get_PnP_Flags(uint16_t index, uint32_t* flags) {
    const cPnP_Competition* definition = cKT_Game_Comp_Services::Find(cID(KTCORE_TYPEID_League, index));
    if (definition == nullptr) return false;
    // With flags_a 0x403 and flags_b 0 the result is 0x003: a league bit in word A counts for
    // nothing without the one in word B.
    if (flags != nullptr) {
        *flags = (definition->flags_a & ~KT_PNP_FLAG_LEAGUE) | (definition->flags_b & KT_PNP_FLAG_LEAGUE);
    }
    return true;
}

// The index is that of a running competition, whereas Get_PnP_Flags takes the index of a
// definition; the two are not interchangeable.
bool cKT_Game_Comp_Queries::Get_Competition_Flags(uint16_t index, uint32_t* flags) {
    const cKT_Competition* competition = KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(index) : nullptr;
    if (competition == nullptr) return false;
    if (flags != nullptr) *flags = competition->flags;
    return true;
}

bool cKT_Game_Comp_Queries::Get_Fixture(cID fixture, cKT_Fixture_Facts* facts) {
    const cKT_Fix* found = KT_Fixtures().Get_Fixture(fixture);
    if (found == nullptr) return false;
    if (facts != nullptr) {
        // This is the definition's ID, not the running competition's, so it cannot be used as an
        // index into KT_Comp_Sys.
        facts->competition = found->Get_Definition_ID();
        facts->home = found->Get_Home_Club_ID();
        facts->away = found->Get_Away_Club_ID();
        // Only the played bit is ever set here; a caller cannot read the outcome of the match from
        // this word.
        facts->result_flags = found->Has_Been_Played() ? 0x8000u : 0u;
        facts->date = found->Get_Time();
    }
    return true;
}

// The filter gets no list, as only the number of matches is wanted.
int32_t cKT_Game_Comp_Queries::Count_Club_Fixtures(cID club, cID competition) {
    cKT_Fix_Filter filter;
    filter.club = club;
    filter.competition = competition;
    return KT_Fixtures().Find_Fixtures(filter);
}

int32_t cKT_Game_Comp_Queries::Count_Fixtures_Left(cID league, uint32_t kind_mask) {
    const cKT_Competition* running = Running(league);
    // -1 tells a league that is not running from one with no match days left, which gives the
    // calendar's count of 0.
    if (running == nullptr || KT_Comp_Sys == nullptr) return -1;
    const BPC_PackedTime today = Today();
    return KT_Comp_Sys->Get_Calendar().Count_Entries(&today, *running, kind_mask);
}

// The leading :: is needed: without it the name would find this member and the call would recurse
// forever.
int32_t cKT_Game_Comp_Queries::Is_Club_Qualified_For_Europe(cID club) { return ::Is_Club_Qualified_For_Europe(club); }

bool cKT_Game_Comp_Queries::Get_Fix_Competition(uint16_t index, cKT_Fix_Comp_Facts* facts) {
    const cKT_Competition* competition = KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(index) : nullptr;
    if (competition == nullptr) return false;
    // A null facts pointer turns the call into a plain test of whether the competition exists.
    if (facts == nullptr) return true;
    facts->id = competition->id;
    facts->definition = competition->definition;
    facts->round_type = competition->Get_Format();
    facts->play_amount = competition->Get_Play_Amount();
    facts->extra_time = competition->Get_Rule(cKT_Competition::EXTRA_TIME);
    facts->penalties = competition->Get_Rule(cKT_Competition::PENALTIES);
    facts->away_goals = competition->Get_Away_Goals();
    facts->replay_allowed = competition->Get_Rule(cKT_Competition::REPLAY_ALLOWED);
    facts->priority = competition->Get_Priority();
    facts->external = competition->Is_External();
    facts->first_date = competition->first_date;
    facts->season_start = competition->season_start;
    // The name must outlive the call: the definition's own text, or the pool's.
    const cPnP_Competition* definition = cKT_Game_Comp_Services::Find(competition->definition);
    // A competition without a definition is called "Pool" if it has the pool format and gets an
    // empty text otherwise, so the fallbacks never hand out a null name.
    facts->name = definition != nullptr                                       ? definition->Get_Full_Name()
                  : competition->Get_Format() == cKT_Competition::FORMAT_POOL ? "Pool"
                                                                              : "";
    return true;
}

// True only says that the competition exists; the definition ID it delivers may still be one that
// Get_Fix_Definition does not find.
bool cKT_Game_Comp_Queries::Get_Fix_Definition_ID(uint16_t index, cID* definition) {
    const cKT_Competition* competition = KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(index) : nullptr;
    if (competition == nullptr) return false;
    if (definition != nullptr) *definition = competition->definition;
    return true;
}

bool cKT_Game_Comp_Queries::Get_Fix_Definition(cID definition, cKT_Fix_Definition_Facts* facts) {
    const cPnP_Competition* found = cKT_Game_Comp_Services::Find(definition);
    if (found == nullptr) return false;
    if (facts != nullptr) {
        facts->flags_a = found->flags_a;
        facts->flags_b = found->flags_b;
        // Only the country's index is kept; the type part of its ID is dropped.
        facts->country = found->country.GetItemIndex();
        facts->season_start = found->season_start;
        // The facts hold a pointer to the definition's text and not a copy, so they should not be
        // kept beyond the definition.
        facts->full_name = found->Get_Full_Name();
    }
    return true;
}

cKT_Calendar_Entry* cKT_Game_Comp_Queries::Reschedule(uint16_t competition, const cKT_Calendar_Entry* entry,
                                                      cID club_a, cID club_b) {
    cKT_Competition* found = KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(competition) : nullptr;
    // Null covers both an unknown competition and a Reschedule that yields no entry; the caller
    // cannot tell them apart.
    return found != nullptr ? found->Reschedule(entry, club_a, club_b) : nullptr;
}

// Restore_Fixture uses this to link a loaded fixture to its calendar day again. The calendar must
// be filled by then, or the fixture is left without an entry.
cKT_Calendar_Entry* cKT_Game_Comp_Queries::Find_Calendar_Entry(int32_t day_index, cID competition) {
    return KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Calendar().Find_In_Cell(day_index, competition) : nullptr;
}

cKT_Game_Comp_Queries& KT_Game_Comp_Queries() {
    // Built on the first call and kept until the program ends, so the reference may be held.
    static cKT_Game_Comp_Queries game;
    return game;
}

/** @file cKT_Competition.cpp A running competition or competition stage: its rules, dates, tables and lifecycle. */
#include "cKT_Competition.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Comp_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
// Takes a competition stage from its cleared state through start to end, and answers questions
// about its rules, clubs and tables. Rules and state bits share packed words, while facts about
// the definition are asked of the services object when needed. Start drops NOT_RUNNING; End needs
// it dropped, then reports honours, sorts this year's table and copies it into last year's.
// Calendar work is passed to the competition system, which may be absent.
constexpr const char* BANNER = "**********************************************************\n";

BPC_PackedTime Competition_Today() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0; }

// The date with its day, month and year replaced; hour and minute kept.
BPC_PackedTime With_Day(BPC_PackedTime date, uint32_t day, uint32_t month, uint32_t year) {
    // The low 21 bits hold the day, month and year, so the masks take those from the new date and
    // everything above them from the old one.
    return (date & ~0x1FFFFFu) | (Make_Packed_Time(day, month, year) & 0x1FFFFFu);
}
}  // namespace

cKT_Competition::cKT_Competition() {
    // Clear masks out only some bits of flags and keeps the rest as rules, so the word needs a
    // known value first.
    flags = 0;
    cKT_Competition::Clear();
}

cKT_Competition::~cKT_Competition() = default;

uint32_t cKT_Competition::Get_Rule(const cKT_Comp_Rule& rule) const {
    return BPC_Bits(rule.word == 0 ? flags : rules2, rule.first, rule.width);
}

void cKT_Competition::Set_Rule(const cKT_Comp_Rule& rule, uint32_t value) {
    uint32_t& word = rule.word == 0 ? flags : rules2;
    // Only the rule's own bits are replaced, because word 0 is flags, which also holds the state
    // bits and other rules.
    word = BPC_PutBits(word, rule.first, rule.width, value);
}

void cKT_Competition::Clear() {
    cKT_Comp_Base::Clear();
    question_counters[0] = question_counters[1] = 0;
    spare = 0;
    booked_results = 0;
    definition = cID();
    node_words[0] = node_words[1] = 0;
    att_mod = 1.0f;
    // Points and the state bits go; the rules read from the structure file stay.
    flags &= ~(0x3FEu | ENDED | HAS_CALENDAR | ONE_YEAR_SEASON | EUROPEAN);
    // A cleared stage counts as not running, so End refuses it until Start has been called.
    flags |= NOT_RUNNING;
    Set_Rule(CAN_PLAY_AT_HOME, 1);
    Set_Rule(PLAY_AMOUNT, 0);
    // The span starts inverted, from 1 January 2100 back to 1 January 1990, so it contains no day
    // until real dates are set.
    first_date = With_Day(first_date, 1, 1, 2100);
    last_date = With_Day(last_date, 1, 1, 1990);
    season_start = 0;
    season_end = 0;
    calendar.clear();
    this_year.Clear();
    last_year.Clear();
}

bool cKT_Competition::Get_Definition(cKT_Comp_Definition_Facts* facts) const {
    if (definition.GetItemIndex() == 0) return false;
    cKT_Comp_Definition_Facts ignored;
    return KT_Comp_Services().Get_Definition(definition, facts != nullptr ? facts : &ignored);
}

bool cKT_Competition::Get_Definition_Flags(cKT_Comp_Definition_Facts* facts) const {
    return definition.GetItemIndex() != 0 && KT_Comp_Services().Get_Definition_Flags(definition, facts);
}

int32_t cKT_Competition::Is_Active() const {
    // Nodes that are not competitions, and pools, count as active without a lookup. For the others
    // bit 0 of flags_a decides, and a definition that cannot be found means inactive.
    if (!Is_Competition_Node() || Get_Format() == FORMAT_POOL) return 1;
    cKT_Comp_Definition_Facts facts;
    if (!Get_Definition_Flags(&facts)) return 0;
    return static_cast<int32_t>(facts.flags_a & 1u);
}

bool cKT_Competition::Is_External() const {
    cKT_Comp_Definition_Facts facts;
    return Get_Definition_Flags(&facts) && (facts.flags_a & (1u << 14)) != 0;
}

bool cKT_Competition::Is_League_Stage() const {
    cKT_Comp_Definition_Facts facts;
    return Get_Format() == FORMAT_LEAGUE && Get_Definition_Flags(&facts) && (facts.flags_b & (1u << 10)) != 0;
}

int32_t cKT_Competition::Get_Priority() const {
    // No definition at all gives the special priority, while an index past the highest or a failed
    // lookup gives 0. Otherwise the eight bits from bit 6 are the priority, 0 to 255.
    if (definition.GetValue() == 0) return NO_DEFINITION_PRIORITY;
    if (definition.GetItemIndex() > KT_Comp_Services().Get_Highest_Definition()) return 0;
    cKT_Comp_Definition_Facts facts;
    if (!Get_Definition_Flags(&facts)) return 0;
    return static_cast<int32_t>(BPC_Bits(facts.flags_a, 6, 8));
}

cKT_Comp_Table& cKT_Competition::Get_Active_Table() {
    cKT_Comp_Definition_Facts facts;
    // Whether a stage has started (a look over every stage) matters only once this one has ended.
    const bool ended = Has_State(ENDED);
    if (ended ? Get_Definition(&facts) : Get_Definition_Flags(&facts)) {
        // End has copied the final table into last_year, so an ended stage keeps showing that copy
        // until a table stage has started. A stage that has not ended falls back to last_year only
        // while this year's table is empty.
        const bool ended_before_next_stage = ended && !facts.table_stage_started;
        const bool only_last_year = this_year.GetCount() == 0 && last_year.GetCount() != 0;
        if (ended_before_next_stage || only_last_year) return last_year;
    }
    return this_year;
}

int32_t cKT_Competition::Has_Club(cID club, int32_t which) const {
    // Once the stage has ended or its table has entries, the tables answer: 0 asks this year's,
    // any other value last year's. Before that only the first-year list is searched and the choice
    // of table is ignored.
    if (Has_State(ENDED) || this_year.GetCount() > 0) {
        return (which == 0 ? this_year : last_year).Has_Club(club);
    }
    const std::vector<cID>* first = this_year.Get_First_Year_Clubs();
    if (first == nullptr) return 0;
    for (const cID& id_of_club : *first) {
        if (id_of_club == club) return 1;
    }
    return 0;
}

int32_t cKT_Competition::Get_Match_Days_Left() const {
    return KT_Comp_Services().Count_Calendar_Entries(Competition_Today(), *this, KT_DAY_MATCH | KT_DAY_LATER_MATCH);
}

const char* cKT_Competition::Get_Format_Name(uint32_t format) {
    int32_t text = 159;
    if (format == 1) {
        text = 188;
    } else if (format >= 2 && format <= 4) {
        text = 289;
    } else if (format >= 5 && format <= 13) {
        // Formats 5 to 13 have consecutive texts: 5 gives 263 and 13 gives 271. Format 0 and those
        // above 17 keep the default 159.
        text = 263 + static_cast<int32_t>(format) - 5;
    } else if (format == 14) {
        text = 204;
    } else if (format == 15) {
        text = 205;
    } else if (format == 16) {
        text = 206;
    } else if (format == 17) {
        text = 290;
    }
    return KT_Get_Core_String(text);
}

std::string cKT_Competition::Get_Format_Name() const { return Get_Format_Name(Get_Format()); }

std::string cKT_Competition::Get_Name() const {
    if (Get_Format() == FORMAT_POOL) return "Pool";
    std::string name;
    // If the node is not a competition, has no definition or the name lookup fails, core string 0
    // serves as the name, so callers still get text.
    if (Is_Competition_Node() && definition.GetItemIndex() != 0 &&
        KT_Comp_Services().Get_Full_Name(definition, &name)) {
        return name;
    }
    return KT_Get_Core_String(0);
}

int32_t cKT_Competition::Process_Day(BPC_PackedTime date) {
    if (KT_Comp_Sys == nullptr) return BPC_Error().GetCurrent();
    return KT_Comp_Sys->Get_Calendar().Process_Calendar_Day(*this, date);
}

cKT_Comp_Day_Entry* cKT_Competition::Reschedule(const cKT_Comp_Day_Entry* entry, cID club_a, cID club_b) {
    if (KT_Comp_Sys == nullptr) return nullptr;
    return KT_Comp_Sys->Get_Calendar().Reschedule(*this, entry, club_a, club_b);
}

int32_t cKT_Competition::Start(const cKT_Comp_Day_Entry* /*entry*/) {
    if (Is_Active() != 0) {
        const BPC_PackedTime today = Competition_Today();
        BPC_Printf("%s", BANNER);
        BPC_Printf("****  %d-%d-%d --- STARTING COMPETITION %s-%s [%d]\n", Packed_Day(today), Packed_Month(today),
                   Packed_Year(today), Get_Name().c_str(), Get_Format_Name().c_str(), id.GetItemIndex());
        BPC_Printf("****  OFFICIAL STARTDATE ---- %d-%d-%d\n", Packed_Day(season_start), Packed_Month(season_start),
                   Packed_Year(season_start));
        BPC_Printf("%s", BANNER);
    }
    // Only the log lines above depend on being active; an inactive competition also changes state
    // and reports its start.
    flags &= ~NOT_RUNNING;
    if (definition.GetValue() != 0) KT_Comp_Services().On_Stage_Start(definition, *this);
    return 1;
}

void cKT_Competition::Honour_Clubs() {
    cKT_Comp_Definition_Facts facts;
    Get_Definition(&facts);
    const uint32_t format = Get_Format();
    if (format == FORMAT_STAGE_LAST && Get_Play_Amount() == 1) {
        const cID winner = this_year.Get_Club_At(1);
        if (winner.GetValue() != 0) KT_Comp_Services().On_Competition_End(winner, *this);
    }
    if (format != FORMAT_LEAGUE) return;
    // The five-bit count allows 0 to 31 places. Lines past the end of the table yield no club and
    // are passed over.
    const int32_t honoured = static_cast<int32_t>(BPC_Bits(facts.flags_a, 20, 5));
    for (int32_t slot = 1; slot <= honoured; ++slot) {
        const cID club = this_year.Get_Club_At(slot);
        if (club.GetValue() != 0) KT_Comp_Services().On_Competition_End(club, *this);
    }
    const int32_t relegated = static_cast<int32_t>(BPC_Bits(facts.flags_a, 25, 5));
    const int32_t last = this_year.GetHighest();
    // Counts up from the bottom: with 20 lines and 3 relegated it visits 20, 19 and 18. The test
    // for slot 1 stops it when the table is shorter than the count.
    for (int32_t slot = last; slot > last - relegated && slot >= 1; --slot) {
        const cID club = this_year.Get_Club_At(slot);
        if (club.GetValue() != 0) KT_Comp_Services().On_League_Season_End(club, *this);
    }
}

int32_t cKT_Competition::End(const cKT_Comp_Day_Entry* /*entry*/) {
    question_counters[0] = question_counters[1] = 0;
    if (Is_Active() != 0) {
        const BPC_PackedTime today = Competition_Today();
        BPC_Printf("%s", BANNER);
        BPC_Printf("****  %d-%d-%d --- ENDING COMPETITION %s-%s [%d]\n", Packed_Day(today), Packed_Month(today),
                   Packed_Year(today), Get_Name().c_str(), Get_Format_Name().c_str(), id.GetItemIndex());
        BPC_Printf("%s", BANNER);
    }
    // A stage that never started, or has already ended, is left alone apart from its question
    // counters, so honours are not handed out twice. The return value is 1 here too.
    if (Has_State(NOT_RUNNING)) {
        BPC_WarningPrintf("Trying to END comp [%d] - and it has not STARTED yet", id.GetItemIndex());
        return 1;
    }
    flags |= NOT_RUNNING | ENDED;
    Honour_Clubs();
    this_year.Sort(Get_Format() == FORMAT_POOL ? cKT_Comp_Table::SORT_RANDOM : cKT_Comp_Table::SORT_LEAGUE);
    // The copy follows the sort so that last_year keeps the final order. An empty table is not
    // copied, which leaves the earlier season's table in place.
    if (this_year.GetCount() > 0) last_year.Assign(this_year);
    // Reported last, so the receiver finds the state bits and both tables already settled.
    if (definition.GetItemIndex() != 0 && Get_Definition(nullptr)) KT_Comp_Services().On_Stage_End(definition, *this);
    return 1;
}

int32_t cKT_Competition::Split(const cKT_Comp_Day_Entry* /*entry*/) {
    // Only the one definition with this index can be split; for any other the error is logged and
    // 0 returned.
    if (definition.GetItemIndex() == SPLIT_DEFINITION_INDEX) {
        KT_Comp_Services().Split_League(*this);
        return 1;
    }
    BPC_ErrorPrintf("Splitting a league that has no split - An Error will occur - %s - %d", Get_Name().c_str(),
                    id.GetItemIndex());
    return 0;
}

int32_t cKT_Competition::Remove_Fixtures() {
    KT_Comp_Services().Remove_Fixtures(id);
    // The flag goes together with the fixtures, so the state does not claim a schedule that was
    // removed.
    flags &= ~FIXTURES_SCHEDULED;
    return 1;
}

int32_t cKT_Competition::Get_Fixture_Count() const {
    const int32_t legs = static_cast<int32_t>(Get_Play_Amount());
    const int32_t teams = static_cast<int32_t>(Get_Team_Amount());
    // A league plays every pairing once per leg: 20 teams over 2 legs give 2 * 19 * 10 = 380.
    // Other formats pair the teams off once: 16 teams over 1 leg give 8.
    int32_t count = Get_Format() == FORMAT_LEAGUE ? legs * (teams - 1) * (teams / 2) : legs * (teams / 2);
    // Adds room for replays, a quarter of the fixtures plus one: 8 becomes 8 + 2 + 1 = 11.
    if (Get_Rule(REPLAY_ALLOWED) != 0) count = count + count / 4 + 1;
    return count;
}

int32_t cKT_Competition::Get_Checksum() const {
    // The sum is unsigned because it may wrap, which is well defined there but not for a signed
    // integer; it is converted only on return.
    uint32_t sum = 0;
    for (const cKT_Comp_Rule* rule : {&NUM_PEN_TAKERS, &AWAY_GOALS, &PLAY_AMOUNT, &PENALTIES, &REPLAY_ALLOWED,
                                      &EXTRA_TIME, &MAX_SUBS, &TEAM_AMOUNT, &ROUND_TYPE, &BENCH_SUBS,
                                      &CAN_PLAY_AT_HOME, &POINTS_WIN, &POINTS_DRAW}) {
        sum += Get_Rule(*rule);
    }
    for (const uint32_t bit : {ONE_YEAR_SEASON, HAS_CALENDAR, ENDED, FIXTURES_SCHEDULED, NOT_RUNNING}) {
        sum += Has_State(bit) ? 1u : 0u;
    }
    sum += definition.GetValue();
    sum += static_cast<uint32_t>(booked_results) + spare + node_words[0] + node_words[1];
    for (const BPC_PackedTime date : {first_date, last_date, season_start, season_end}) {
        sum += To_Game_Time(date);
    }
    sum += this_year.Calc_Checksum() + last_year.Calc_Checksum();
    return static_cast<int32_t>(sum);
}

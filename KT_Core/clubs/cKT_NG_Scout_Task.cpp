/** @file cKT_NG_Scout_Task.cpp One scouting task slot: target, report block, criteria, names, icons and its record. */
#include "cKT_NG_Scout_Task.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Player.h"
#include "cKT_Text_Queries.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Holds what a scouting task is aimed at and what follows from it: the report block, a name and an
// icon to show, the tests that pick candidate players, and the task's part of the save record. The
// kind decides which of the player, club, league and country fields counts as the target.
// Resolve_Target fills the report block from those fields, while From_Report goes the other way
// and works out the kind from the IDs it finds. League questions go through one replaceable
// object, and the candidate tests end in Matches_Criteria.
constexpr int32_t STRING_NON_LEAGUE = 425;
constexpr int32_t STRING_NON_LEAGUE_CLUBS = 320;
constexpr int32_t STRING_ABROAD = 358;
constexpr int32_t STRING_NO_TARGET = 381;
constexpr int32_t RESOURCE_TYPE_IMAGE = 3;

bool Scout_Task_Is_League_Or_Cup(cID id) { return Is_ID_Of_Type(id, KTCORE_TYPEID_League) || Is_ID_Of_Type(id, KTCORE_TYPEID_Cup); }

cID Club_Of_Player(const cKT_Player& player) {
    cID club;
    player.Get_Club_ID(&club);
    return Is_ID_Of_Type(club, KTCORE_TYPEID_Club) ? club : cID();
}

// A null buffer is allowed, so Get_Description can be called just to learn whether there is a
// name. Text that is too long is cut to size - 1 characters.
void Put_Text(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0) return;
    std::snprintf(buffer, size, "%s", text != nullptr ? text : "");
}

// The limits count on both sides, so a 16-year-old fits bands 2 and 3 and a 30-year-old fits 5 and
// 6. A band not listed here sets no limit.
bool Age_Fits(int32_t band, uint32_t age) {
    switch (band) {
        case 2: return age <= 16;
        case 3: return age >= 16 && age <= 20;
        case 4: return age >= 21 && age <= 25;
        case 5: return age >= 26 && age <= 30;
        case 6: return age >= 30 && age <= 35;
        case 7: return age >= 36;
        default: return true;
    }
}

// Bands 45 to 49 need the whole range inside: an estimate of 400,000 to 600,000 fits neither 44
// nor 45. Band 50 looks at the high end alone, so 15 to 25 million fits it.
bool Value_Fits(int32_t band, double low, double high) {
    switch (band) {
        case 44: return high <= 500000.0;
        case 45: return low >= 500000.0 && high <= 1000000.0;
        case 46: return low >= 1000000.0 && high <= 2500000.0;
        case 47: return low >= 2500000.0 && high <= 5000000.0;
        case 48: return low >= 5000000.0 && high <= 10000000.0;
        case 49: return low >= 10000000.0 && high <= 20000000.0;
        case 50: return high >= 20000000.0;
        default: return true;
    }
}

// What the user sees of the player's value: his estimate, or the market value at a user's own club.
void Value_Range(const cKT_Player& player, double* low, double* high) {
    const cID club = Club_Of_Player(player);
    cKT_Club_Player_Facts facts;
    // At a user's own club low and high become the same figure, multiplied by the euro factor when
    // that currency is set. A player without a club, or whose club facts are not found, gets the
    // estimates instead.
    if (club.GetItemIndex() != 0 && KT_Club_Queries().Get_Player_Facts(club, &facts) && facts.user_club) {
        double value = player.Get_Value(0);
        if (KT_Game_Core != nullptr && KT_Game_Core->options.currency == KT_CURRENCY_EUROS)
            value *= KT_Game_Core->options.floats[cKT_Core_Options::EURO_FACTOR];
        *low = *high = value;
        return;
    }
    *low = player.Get_Value_Estimate_Low();
    *high = player.Get_Value_Estimate_High();
}

bool Knowledge_Fits(const cKT_Player& player, eKT_Scout_Candidates mode) {
    if (mode == KT_SCOUT_CANDIDATES_ALL) return true;
    return player.Is_Above_Reference_Level() == (mode == KT_SCOUT_CANDIDATES_KNOWN);
}

// A run of numbers maps to consecutive icons: league 7 gives 207015 + 1 = 207016. Numbers outside
// the runs, such as 5 or 22, get 206996.
uint32_t League_Icon(int32_t number) {
    if (number >= 1 && number <= 4) return 206992u + static_cast<uint32_t>(number - 1);
    if (number >= 6 && number <= 9) return 207015u + static_cast<uint32_t>(number - 6);
    if (number >= 10 && number <= 12) return 207004u + static_cast<uint32_t>(number - 10);
    if (number == 13) return 206999u;
    if (number == 14) return 207000u;
    if (number == 15) return 207003u;
    if (number >= 16 && number <= 18) return 207007u + static_cast<uint32_t>(number - 16);
    if (number >= 19 && number <= 21) return 207022u + static_cast<uint32_t>(number - 19);
    return 206996u;
}

uint32_t Non_League_Icon(int32_t country_index) {
    switch (country_index) {
        case 34: return 207003u;
        case 36: return 207006u;
        case 45: return 207009u;
        case 76: return 207019u;
        case 82: return 207024u;
        default: return 206996u;
    }
}

cKT_Scout_Leagues* g_leagues = nullptr;

}  // namespace

// A cup resolves once it has clubs, while a league is asked for by its ID. Get_Clubs and the
// task's name and icon depend on this answer.
bool cKT_Scout_Leagues::Resolves(cID league) {
    if (Is_ID_Of_Type(league, KTCORE_TYPEID_League)) return KT_Comp_Queries().Is_League(league);
    return Is_ID_Of_Type(league, KTCORE_TYPEID_Cup) && KT_Comp_Queries().Get_Club_Count(league) > 0;
}

cID cKT_Scout_Leagues::Get_Country(cID league) {
    // A league's clubs share its country.
    std::vector<cID> clubs;
    Get_Clubs(league, clubs);
    return clubs.empty() ? cID() : KT_Club_Queries().Get_Club_Country(clubs.front());
}

void cKT_Scout_Leagues::Get_Clubs(cID league, std::vector<cID>& out) {
    out.clear();
    if (!Resolves(league)) return;
    const int32_t count = KT_Comp_Queries().Get_Club_Count(league);
    cBPC_Filter<cID> list;
    if (count <= 0 || !list.Allocate(nullptr, count)) return;
    const int32_t n = KT_Comp_Queries().Get_Table_Club_IDs(league, &list);
    for (int32_t i = 0; i < n && i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
}

void cKT_Scout_Leagues::Get_Non_League_Clubs(cID country, std::vector<cID>& out) {
    out.clear();
    if (KT_Game_Core == nullptr || !Is_ID_Of_Type(country, KTCORE_TYPEID_Country)) return;
    const cKT_Country* c = KT_Game_Core->countries.Get(country.GetItemIndex());
    if (c == nullptr) return;
    // The first call, with no list, gives the size to allocate; the second fills the list.
    const int32_t count = c->Count_Non_League_Clubs(nullptr);
    cBPC_Filter<cID> list;
    if (count <= 0 || !list.Allocate(nullptr, count)) return;
    c->Count_Non_League_Clubs(&list);
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
}

std::string cKT_Scout_Leagues::Get_Name(cID league) {
    std::string text;
    return KT_TypeInfo_Lookups().Get_Text(league, &text) ? text : std::string();
}

// The object set from outside wins; without one, a built-in object made on first use is returned.
// KT_Set_Scout_Leagues stores the bare pointer, so that object must live until it is replaced or
// the pointer is set back to null.
cKT_Scout_Leagues& KT_Scout_Leagues() {
    static cKT_Scout_Leagues game;
    return g_leagues != nullptr ? *g_leagues : game;
}

void KT_Set_Scout_Leagues(cKT_Scout_Leagues* leagues) { g_leagues = leagues; }

// The slot's ID outlives the task, because it names the slot: lookups by ID and the check in
// Read_Record rely on it.
void cKT_NG_Scout_Task::Clear() {
    const cID keep = id;
    under_study.clear();
    *this = cKT_NG_Scout_Task();
    id = keep;
}

bool cKT_NG_Scout_Task::Is_Non_League() const {
    return league.GetTypeIndex() == KTCORE_TYPEID_League && league.GetItemIndex() == NON_LEAGUE_INDEX;
}

// Fills the report block afresh and leaves the task's own target fields alone. The wider targets
// are derived from the narrower one: a player leads to his club, and the club to its league and
// country.
void cKT_NG_Scout_Task::Resolve_Target() {
    std::fill(std::begin(report), std::end(report), 0u);
    cID r_player, r_club, r_league, r_country;
    switch (kind) {
        case KT_SCOUT_TASK_PLAYER:
            r_player = player;
            if (const cKT_Person* p = KT_Find_Person(player)) p->Get_Club_ID(&r_club);
            [[fallthrough]];
        case KT_SCOUT_TASK_CLUB:
            // A player task falls into this case with the club already looked up, so the field is
            // read for club tasks alone. A player without a club skips the lookups and ends with
            // null club, league and country.
            if (kind == KT_SCOUT_TASK_CLUB) r_club = club;
            if (Is_ID_Of_Type(r_club, KTCORE_TYPEID_Club)) {
                r_league = KT_Club_Queries().Get_Club_Competition(r_club);
                r_country = KT_Club_Queries().Get_Club_Country(r_club);
            }
            break;
        case KT_SCOUT_TASK_LEAGUE:
            r_league = league;
            if (KT_Scout_Leagues().Resolves(league)) r_country = KT_Scout_Leagues().Get_Country(league);
            break;
        case KT_SCOUT_TASK_COUNTRY:
            r_country = country;
            break;
        default:
            // Tasks abroad land here too, as they have no single target.
            report[REPORT_NO_TARGET] = 1;
            break;
    }
    report[REPORT_PLAYER] = r_player.GetValue();
    report[REPORT_CLUB] = r_club.GetValue();
    report[REPORT_LEAGUE] = r_league.GetValue();
    report[REPORT_COUNTRY] = r_country.GetValue();
    report[REPORT_AGE_BAND] = static_cast<uint32_t>(age_band);
    report[REPORT_POSITION] = position;
    report[REPORT_VALUE_BAND] = static_cast<uint32_t>(value_band);
    // The marks tell which ID words can be used: a clubless player gets the player mark alone.
    if (Is_ID_Of_Type(r_country, KTCORE_TYPEID_Country)) report[REPORT_COUNTRY_VALID] = VALID_MARK;
    if (Scout_Task_Is_League_Or_Cup(r_league)) report[REPORT_LEAGUE_VALID] = VALID_MARK;
    if (Is_ID_Of_Type(r_club, KTCORE_TYPEID_Club)) report[REPORT_CLUB_VALID] = VALID_MARK;
    if (Is_ID_Of_Type(r_player, KTCORE_TYPEID_Player)) report[REPORT_PLAYER_VALID] = VALID_MARK;
}

void cKT_NG_Scout_Task::From_Report(const uint32_t words[REPORT_WORDS]) {
    player = cID::FromValue(words[REPORT_PLAYER]);
    club = cID::FromValue(words[REPORT_CLUB]);
    league = cID::FromValue(words[REPORT_LEAGUE]);
    country = cID::FromValue(words[REPORT_COUNTRY]);
    age_band = static_cast<int32_t>(words[REPORT_AGE_BAND]);
    position = static_cast<uint8_t>(words[REPORT_POSITION] & 0xFFu);
    value_band = static_cast<int32_t>(words[REPORT_VALUE_BAND]);
    criterion_a = static_cast<int32_t>(words[REPORT_NO_TARGET]);
    criterion_b = static_cast<int32_t>(words[REPORT_SPARE]);
    // The narrowest valid ID wins, since a report on a player also carries his club, league and
    // country; testing the country first would turn it into a country task. With no valid ID the
    // task is one abroad.
    if (Is_ID_Of_Type(player, KTCORE_TYPEID_Player)) {
        kind = KT_SCOUT_TASK_PLAYER;
    } else if (Is_ID_Of_Type(club, KTCORE_TYPEID_Club)) {
        kind = KT_SCOUT_TASK_CLUB;
    } else if (Scout_Task_Is_League_Or_Cup(league)) {
        kind = KT_SCOUT_TASK_LEAGUE;
    } else if (Is_ID_Of_Type(country, KTCORE_TYPEID_Country)) {
        kind = KT_SCOUT_TASK_COUNTRY;
    } else {
        kind = KT_SCOUT_TASK_ABROAD;
    }
}

void cKT_NG_Scout_Task::Copy_Report(const cKT_NG_Scout_Task& from) {
    std::copy(std::begin(from.report), std::end(from.report), std::begin(report));
}

// False means the player, club or country has no name to show, and the buffer is then left
// untouched. A league that does not resolve still gives true, with a general text.
bool cKT_NG_Scout_Task::Get_Description(char* buffer, size_t size) const {
    switch (kind) {
        case KT_SCOUT_TASK_PLAYER: {
            const cKT_Person* p = Is_ID_Of_Type(player, KTCORE_TYPEID_Player) ? KT_Find_Person(player) : nullptr;
            if (p == nullptr) return false;
            if (buffer != nullptr && size > 0) p->Get_Short_Name(buffer, size);
            return true;
        }
        case KT_SCOUT_TASK_CLUB: {
            const std::string name = KT_Text_Queries().Get_Club_Short_Name(club);
            if (name.empty()) return false;
            Put_Text(buffer, size, name.c_str());
            return true;
        }
        case KT_SCOUT_TASK_LEAGUE: {
            if (!KT_Scout_Leagues().Resolves(league)) {
                if (buffer != nullptr && size > 0)
                    std::snprintf(buffer, size, "%s: %s", KT_Get_Core_String(STRING_NON_LEAGUE),
                                  KT_Get_Core_String(STRING_NON_LEAGUE_CLUBS));
                return true;
            }
            Put_Text(buffer, size, KT_Scout_Leagues().Get_Name(league).c_str());
            return true;
        }
        case KT_SCOUT_TASK_COUNTRY: {
            const std::string name = KT_Text_Queries().Get_Country_Name(country);
            if (name.empty()) return false;
            Put_Text(buffer, size, name.c_str());
            return true;
        }
        case KT_SCOUT_TASK_ABROAD:
            Put_Text(buffer, size, KT_Get_Core_String(STRING_ABROAD));
            return true;
        default:
            Put_Text(buffer, size, KT_Get_Core_String(STRING_NO_TARGET));
            return true;
    }
}

uint32_t cKT_NG_Scout_Task::Get_Icon(int32_t* resource_type) const {
    int32_t type = 0;
    uint32_t icon = 207032u;
    switch (kind) {
        case KT_SCOUT_TASK_PLAYER:
            icon = 207338u;
            break;
        case KT_SCOUT_TASK_CLUB: {
            const cKT_Club* c = KT_Game_Core != nullptr && Is_ID_Of_Type(club, KTCORE_TYPEID_Club)
                                    ? KT_Game_Core->clubs.Get(club.GetItemIndex())
                                    : nullptr;
            // Badge 1 is image 3000; a club that is not found gives 2999.
            icon = 2999u + (c != nullptr ? c->Get_Badge_Number() : 0u);
            type = RESOURCE_TYPE_IMAGE;
            break;
        }
        case KT_SCOUT_TASK_LEAGUE:
            // A league that does not resolve is shown by the icon chosen for the task's country.
            icon = KT_Scout_Leagues().Resolves(league) ? League_Icon(league.GetItemIndex())
                                                       : Non_League_Icon(country.GetItemIndex());
            break;
        case KT_SCOUT_TASK_COUNTRY:
            icon = 10500u + country.GetItemIndex();
            type = RESOURCE_TYPE_IMAGE;
            break;
        case KT_SCOUT_TASK_ABROAD:
            icon = 207010u;
            break;
        default:
            break;
    }
    if (resource_type != nullptr) *resource_type = type;
    return icon;
}

// Criteria that are not set let the player through: no valid country, a band outside the tables,
// or position 0. The country is compared with his nationality, not with where he plays.
int32_t cKT_NG_Scout_Task::Matches_Criteria(const cKT_Player& p) const {
    if (Is_ID_Of_Type(country, KTCORE_TYPEID_Country) && p.Get_Nationality_ID() != country) return 0;
    if (!Age_Fits(age_band, p.Get_Age())) return 0;
    // Testing the band first saves the club lookup when no value band is set.
    if (value_band >= 44 && value_band <= 50) {
        double low = 0.0, high = 0.0;
        Value_Range(p, &low, &high);
        if (!Value_Fits(value_band, low, high)) return 0;
    }
    if (position != 0 && p.Get_Position() != position) return 0;
    return 1;
}

// His club's country decides, and nationality stands in when he has no club. Matches_Criteria then
// compares nationality as well, so a foreign player at a club there passes the first test and
// fails the second.
int32_t cKT_NG_Scout_Task::Is_Country_Candidate(const cKT_Player& p, eKT_Scout_Candidates mode) const {
    if ((p.Get_Status_Word() & cKT_Player::STATUS_BOT) != 0 || !Knowledge_Fits(p, mode)) return 0;
    const cID at = Club_Of_Player(p);
    if (at.GetItemIndex() != 0) {
        if (KT_Club_Queries().Get_Club_Country(at) != country) return 0;
    } else if (p.Get_Nationality_ID() != country) {
        return 0;
    }
    return Matches_Criteria(p);
}

// The home country is the one left out: a player whose club lies there is turned down before his
// age, value or position is looked at.
int32_t cKT_NG_Scout_Task::Is_Abroad_Candidate(const cKT_Player& p, eKT_Scout_Candidates mode, cID home) const {
    if ((p.Get_Status_Word() & cKT_Player::STATUS_BOT) != 0 || !Knowledge_Fits(p, mode)) return 0;
    const cID at = Club_Of_Player(p);
    if (at.GetItemIndex() != 0) {
        if (KT_Club_Queries().Get_Club_Country(at) == home) return 0;
    } else if (p.Get_Nationality_ID() == country) {
        return 0;
    }
    return Matches_Criteria(p);
}

// Zeroing first gives the gaps, such as bytes 1 to 3 after the one-byte progress, a fixed content.
// The players under study are not saved.
void cKT_NG_Scout_Task::Write_Record(uint8_t* record) const {
    std::memset(record, 0, RECORD_SIZE);
    record[0] = progress;
    BPC_PutI32(record + 4, players_completed);
    BPC_PutI32(record + 8, days_active);
    BPC_PutI32(record + 12, kind);
    BPC_PutU32(record + 16, country.GetValue());
    BPC_PutU32(record + 20, league.GetValue());
    BPC_PutU32(record + 24, club.GetValue());
    BPC_PutU32(record + 28, player.GetValue());
    BPC_PutI32(record + 32, age_band);
    BPC_PutI32(record + 36, criterion_a);
    BPC_PutI32(record + 40, value_band);
    BPC_PutI32(record + 44, criterion_b);
    BPC_PutI32(record + 48, position);
    BPC_PutU32(record + 52, id.GetValue());
    for (int32_t w = 0; w < REPORT_WORDS; ++w) BPC_PutU32(record + REPORT_OFFSET + 4 * w, report[w]);
}

// Every test that can fail comes before the first assignment, so a refused record leaves the task
// as it was.
bool cKT_NG_Scout_Task::Read_Record(const uint8_t* record, cID slot_id) {
    const int32_t saved_kind = BPC_GetI32(record + 12);
    const int32_t saved_position = BPC_GetI32(record + 48);
    if (saved_kind < KT_SCOUT_TASK_NONE || saved_kind > KT_SCOUT_TASK_ABROAD) return false;
    // Tested at full width, because the cast below would turn 257 into 1.
    if (saved_position < 0 || saved_position > MAX_POSITION) return false;
    // A record saved from one slot cannot be loaded into another.
    if (BPC_GetU32(record + 52) != slot_id.GetValue()) return false;
    // Counts: a negative one is no count.
    if (BPC_GetI32(record + 4) < 0 || BPC_GetI32(record + 8) < 0) return false;
    under_study.clear();
    // Progress above the limit is lowered to it, not refused like the fields tested above.
    progress = std::min<uint8_t>(record[0], MAX_PROGRESS);
    players_completed = BPC_GetI32(record + 4);
    days_active = BPC_GetI32(record + 8);
    kind = saved_kind;
    country = cID::FromValue(BPC_GetU32(record + 16));
    league = cID::FromValue(BPC_GetU32(record + 20));
    club = cID::FromValue(BPC_GetU32(record + 24));
    player = cID::FromValue(BPC_GetU32(record + 28));
    age_band = BPC_GetI32(record + 32);
    criterion_a = BPC_GetI32(record + 36);
    value_band = BPC_GetI32(record + 40);
    criterion_b = BPC_GetI32(record + 44);
    position = static_cast<uint8_t>(saved_position);
    id = slot_id;
    for (int32_t w = 0; w < REPORT_WORDS; ++w) report[w] = BPC_GetU32(record + REPORT_OFFSET + 4 * w);
    return true;
}

/** @file cKT_Fix.cpp A fixture: packed identity, clubs, competition predicates, players, kit colours, venue and playing. */
#include "cKT_Fix.h"

#include <iterator>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Kit_Colours.h"
#include "cBPC_Error.h"
#include "cKTT_Contract.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Competition.h"
#include "cKT_Fix_Day.h"
#include "cFS_Form.h"
#include "cKT_HAM_Engine.h"
#include "cKT_Match_Queries.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Answers questions about one match and books its result. The identity sits in two packed words,
// and the clubs, competition and definition are looked up from those indexes through the game core
// and the competition queries at each call, so a failed lookup shows up as null, an empty id or a
// default answer. Play runs the quick engine, counts contracts and then calls Book_Result, which
// needs a result marked as played and passes it to the competition's table, the managers, the
// players and the clubs, in that order.
constexpr uint32_t FORMAT_LEAGUE = 1;
constexpr uint32_t FORMAT_PLAYOFF_LAST = 4;
constexpr uint32_t FORMAT_DRAWN_EVERY_SEASON = 16;
constexpr uint32_t DEFINITION_FLAG_EUROPEAN = 1u << 14;  // flag word A
constexpr uint32_t DEFINITION_FLAG_LEAGUE = 1u << 10;    // flag word B

// The quick result's goals, clean sheets and appearances into the players' contracts. A live match counts its
// own at full time, before the screen books it, so booking itself counts nothing. Only a user's club keeps
// count of its clean sheets.
void Count_Quick_Result_Contracts(const cKT_Fix& fixture) {
    const cKT_Save_Result& result = fixture.result;
    const cKT_Club* clubs[2] = {fixture.Get_Home_Club(), fixture.Get_Away_Club()};
    for (int32_t side = 0; side < 2; ++side) {
        // A clean sheet means the other side, 1 - side, scored nothing: after a 2-0 home win side
        // 0 finds 0 goals against it, while side 1 finds 2.
        const bool clean_sheet = clubs[side] != nullptr && clubs[side]->Is_User_Club() &&
                                 result.Count_Goals(-1, 1 - side, cKT_Save_Result::GOALS_ALL, -1) == 0;
        for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) cKTT_Contract::Count_Result_Entry(result, side, n, clean_sheet);
    }
}

// The grounds of finals, by club and country index of the game's database.
constexpr uint16_t EUROPEAN_FINAL_GROUNDS[] = {364, 145, 10, 283, 192};
// One country's ground for its final, with up to two fallbacks for when the ground's own club is a
// finalist. Get_Venue tries them in field order: with the row {29, 10, 12, 12, 2} a final between
// clubs 10 and 12 moves from ground 10 to 12 and then to 2.
struct National_Final {
    int32_t country;
    uint16_t club;
    uint16_t instead;      // when `club` plays; 0 = none
    uint16_t second_club;  // when `instead` also plays; 0 = none
    uint16_t second_instead;
};
// The first row that matches the country ends the search, so a second row for the same country
// would have no effect. Where second_club is filled it repeats instead, because it is the club
// tested before the last fallback.
constexpr National_Final NATIONAL_FINALS[] = {
    {29, 10, 12, 12, 2}, {34, 186, 185, 0, 0}, {36, 147, 140, 0, 0},
    {45, 245, 0, 0, 0},  {76, 99, 983, 0, 0},  {82, 294, 297, 0, 0}};
constexpr int32_t COUNTRY_WITH_PLAYOFF_GROUND = 29;
constexpr uint16_t PLAYOFF_GROUND = 10;

// Index 0 stands for no club in the packed fields, so it is turned away before an id is built from
// it.
cKT_Club* Club_At(uint16_t index) {
    if (index == 0 || KT_Game_Core == nullptr) return nullptr;
    return KT_Game_Core->clubs.Find(cID(KTCORE_TYPEID_Club, index));
}

}  // namespace

// Index 0 means the fixture has no identity yet, so the caller gets an empty id rather than a
// Fixture id with index 0.
void cKT_Fix::Get_ID(cID* out) const {
    if (out != nullptr) *out = Get_Index() != 0 ? cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(Get_Index())) : cID();
}

// Ids of other types are ignored and leave the old index in place. The field has 13 bits, so the
// index has to stay within MAX_INDEX.
void cKT_Fix::Set_ID(cID id) {
    if (id.GetTypeIndex() != KTCORE_TYPEID_Fixture) return;
    comp_word = BPC_PutBits(comp_word, 16, 13, id.GetItemIndex());
}

// Only the fixture's own side of its links is dropped. A day's list and the fixture system's slot
// would still hold the pointer, and the system finds its per-club lists through the club indexes
// zeroed here, so unlink a scheduled fixture first.
void cKT_Fix::Clear() {
    result.Clear();
    comp_word = 0;
    club_word = 0;
    day = nullptr;
    calendar_entry = nullptr;
}

int32_t cKT_Fix::FS_Search(cFS_Form* form) {
    cID id;
    Get_ID(&id);
    // A fixture that fails the form's check ends the search here, before its line-ups are looked
    // at.
    if (form == nullptr || form->Check(id) == 0) return 0;
    if (form->GetResult() != nullptr && form->GetWhat() == KTCORE_TYPEID_Fixture) form->GetResult()->Add(id);
    result.Search_Players(form);
    return 1;
}

void cKT_Fix::Set_Comp_Index(uint16_t index) { comp_word = BPC_PutBits(comp_word, 0, 16, index); }
// Three bits hold legs 0 to 7; Is_Second_Leg accepts leg 1 alone.
void cKT_Fix::Set_Leg(uint32_t leg) { comp_word = BPC_PutBits(comp_word, 29, 3, leg); }
void cKT_Fix::Set_Home_Index(uint16_t index) { club_word = BPC_PutBits(club_word, 0, 11, index); }
// Home and away lie side by side in 11 bits each: clubs 10 and 12 give 10 + 12 * 2048 = 24586, and
// the friendly flag would add 4194304.
void cKT_Fix::Set_Away_Index(uint16_t index) { club_word = BPC_PutBits(club_word, 11, 11, index); }
void cKT_Fix::Set_Friendly(bool on) { club_word = BPC_PutBits(club_word, 22, 1, on ? 1 : 0); }

cID cKT_Fix::Get_Home_Club_ID() const {
    return Get_Home_Index() != 0 ? cID(KTCORE_TYPEID_Club, Get_Home_Index()) : cID();
}
cID cKT_Fix::Get_Away_Club_ID() const {
    return Get_Away_Index() != 0 ? cID(KTCORE_TYPEID_Club, Get_Away_Index()) : cID();
}
cKT_Club* cKT_Fix::Get_Home_Club() const { return Club_At(Get_Home_Index()); }
cKT_Club* cKT_Fix::Get_Away_Club() const { return Club_At(Get_Away_Index()); }

// The type is checked first because an id of another type can carry the same item index. Index 0
// is refused because it would match a side that has no club set.
bool cKT_Fix::Has_Club(cID club) const {
    if (club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return false;
    return club.GetItemIndex() == Get_Home_Index() || club.GetItemIndex() == Get_Away_Index();
}

cID cKT_Fix::Get_Opponent_ID(cID club) const {
    if (!Has_Club(club)) return cID();
    return club.GetItemIndex() == Get_Home_Index() ? Get_Away_Club_ID() : Get_Home_Club_ID();
}

KT_GameTime cKT_Fix::Get_Time() const {
    if (day == nullptr) return 0;
    const BPC_PackedTime date = day->date;
    return Recompose_Time(&date);
}

BPC_PackedTime cKT_Fix::Get_Day_Date() const { return day != nullptr ? day->date : 0; }

bool cKT_Fix::Get_Comp_Facts(cKT_Fix_Comp_Facts* facts) const {
    if (Get_Comp_Index() == 0 || facts == nullptr) return false;
    return KT_Comp_Queries().Get_Fix_Competition(Get_Comp_Index(), facts);
}

cKT_Competition* cKT_Fix::Get_Competition() const {
    if (KT_Game_Core == nullptr || Get_Comp_Index() == 0) return nullptr;
    cKT_Comp_Base* node = KT_Game_Core->comp_system.Item_At(Get_Comp_Index());
    // The type in the id is compared before the cast, so a node of another type gives null; the
    // cast itself gives null when the object is not a cKT_Competition.
    if (node == nullptr || node->id.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition) return nullptr;
    return dynamic_cast<cKT_Competition*>(node);
}

cPnP_Competition* cKT_Fix::Get_PnP_Competition() const {
    const cID definition = Get_Definition_ID();
    if (KT_Game_Core == nullptr || definition.GetItemIndex() == 0) return nullptr;
    cPnP_Competition* found = KT_Game_Core->pnp_comp_sys.Get(definition.GetItemIndex());
    if (found == nullptr) return nullptr;
    cID id;
    found->Get_ID(&id);
    // The lookup goes by item index alone, so the whole id is compared as well; a definition of
    // another type under the same index gives null.
    return id == definition ? found : nullptr;
}

cID cKT_Fix::Get_Comp_ID() const {
    cKT_Fix_Comp_Facts facts;
    return Get_Comp_Facts(&facts) ? facts.id : cID();
}

cID cKT_Fix::Get_Definition_ID() const {
    cID definition;
    if (Get_Comp_Index() == 0 || !KT_Comp_Queries().Get_Fix_Definition_ID(Get_Comp_Index(), &definition)) return cID();
    return definition;
}

bool cKT_Fix::Is_Cup_Fixture() const {
    cKT_Fix_Comp_Facts facts;
    // Everything but the league format counts, format 16 included. A fixture whose facts cannot be
    // fetched answers false.
    return Get_Comp_Facts(&facts) && facts.round_type != FORMAT_LEAGUE;
}

bool cKT_Fix::Is_PlayOff_Fixture() const {
    cKT_Fix_Comp_Facts facts;
    // Formats 2, 3 and 4 qualify; format 16 is a cup fixture but no play-off.
    return Get_Comp_Facts(&facts) && facts.round_type > FORMAT_LEAGUE && facts.round_type <= FORMAT_PLAYOFF_LAST;
}

bool cKT_Fix::Is_Multi_Leg(const cKT_Fix_Comp_Facts& facts) {
    // The format is ruled out first because a league may have a play amount above 1 without its
    // matches being ties.
    return facts.round_type != FORMAT_LEAGUE && facts.play_amount > 1;
}

bool cKT_Fix::Is_Multi_Leg_Tie() const {
    cKT_Fix_Comp_Facts facts;
    return Get_Comp_Facts(&facts) && Is_Multi_Leg(facts);
}

bool cKT_Fix::Is_League_Fixture() const {
    cKT_Fix_Definition_Facts definition;
    const cID id = Get_Definition_ID();
    return id.GetItemIndex() != 0 && KT_Comp_Queries().Get_Fix_Definition(id, &definition) &&
           (definition.flags_b & DEFINITION_FLAG_LEAGUE) != 0;
}

bool cKT_Fix::Is_European_Fixture() const {
    cKT_Fix_Definition_Facts definition;
    const cID id = Get_Definition_ID();
    return id.GetItemIndex() != 0 && KT_Comp_Queries().Get_Fix_Definition(id, &definition) &&
           (definition.flags_a & DEFINITION_FLAG_EUROPEAN) != 0;
}

// The order of the tests decides. Friendly beats whatever the competition says, the league flag
// beats the European one, and the Cup type counts last. A definition with both flags therefore
// gives KIND_LEAGUE although Is_European_Fixture answers true, and a fixture without a definition
// also falls back to KIND_LEAGUE.
int32_t cKT_Fix::Get_Fixture_Kind() const {
    if (Is_Friendly()) return KIND_FRIENDLY;
    const cID id = Get_Definition_ID();
    cKT_Fix_Definition_Facts definition;
    if (id.GetItemIndex() == 0 || !KT_Comp_Queries().Get_Fix_Definition(id, &definition)) return KIND_LEAGUE;
    if ((definition.flags_b & DEFINITION_FLAG_LEAGUE) != 0) return KIND_LEAGUE;
    if ((definition.flags_a & DEFINITION_FLAG_EUROPEAN) != 0) return KIND_EUROPEAN;
    if (id.GetTypeIndex() == KTCORE_TYPEID_Cup) return KIND_CUP;
    return KIND_LEAGUE;
}

int32_t cKT_Fix::Get_Week() const {
    const cID id = Get_Definition_ID();
    cKT_Fix_Definition_Facts definition;
    if (id.GetItemIndex() == 0 || !KT_Comp_Queries().Get_Fix_Definition(id, &definition)) return 0;
    const KT_GameTime kick_off = Get_Time();
    // A day before the season start gives 0, which also keeps the subtraction from going below
    // zero. After that weeks count from 1: six days after the start is week 1, seven days after it
    // is week 2.
    if (kick_off < definition.season_start) return 0;
    return static_cast<int32_t>((kick_off - definition.season_start) / KT_MINUTES_PER_WEEK) + 1;
}

int32_t cKT_Fix::Get_Player_Position(cID player) const { return result.Get_Player_Position(player); }

int32_t cKT_Fix::Get_Player_Involvement(cID player) const {
    int32_t side = 0, n = 0;
    if (!result.Find_Player_Entry(player, &side, &n)) return NOT_INVOLVED;
    const cKT_Result_Entry entry = result.Get_Entry(side, n);
    if (entry.minutes == 0) return NO_MINUTES;
    // Few minutes alone do not mean he was taken off. With 60 minutes and a substitution naming
    // him he is SUBSTITUTED_EARLY; with 60 minutes and none, as for a man who came on, he is
    // PLAYED. From 89 minutes on the substitutions are not looked at.
    if (entry.minutes < FULL_MATCH_MINUTES) {
        for (int32_t s = 0; s < cKT_Save_Result::SUBS; ++s) {
            uint32_t going_off = 0;
            if (result.Get_Sub(side, s, &going_off, nullptr, nullptr) && going_off == player.GetItemIndex())
                return SUBSTITUTED_EARLY;
        }
    }
    return PLAYED;
}

uint32_t cKT_Fix::Get_Team_Kit_Colour(int32_t side) const {
    const cKT_Club* home = Get_Home_Club();
    const cKT_Club* away = Get_Away_Club();
    return Choose_Team_Kit_Colour(home != nullptr ? &home->flags : nullptr, away != nullptr ? &away->flags : nullptr,
                                  side);
}

// Starts from the home ground and replaces it only for two formats whose definition is known.
// Other matches, and finals of a country without a row in the table, stay at the home club's
// ground.
cID cKT_Fix::Get_Venue() const {
    const cKT_Club* home = Get_Home_Club();
    if (home == nullptr) return cID();
    const uint16_t home_index = Get_Home_Index();
    const uint16_t away_index = Get_Away_Index();
    auto plays = [&](uint16_t club) { return club == home_index || club == away_index; };

    uint16_t venue = home_index;
    cKT_Fix_Comp_Facts facts;
    cKT_Fix_Definition_Facts definition;
    const bool has_definition = Get_Comp_Facts(&facts) && facts.definition.GetItemIndex() != 0 &&
                                KT_Comp_Queries().Get_Fix_Definition(facts.definition, &definition);
    if (has_definition && facts.round_type == FORMAT_DRAWN_EVERY_SEASON) {
        const uint16_t index = facts.definition.GetItemIndex();
        if (index == 31 || index == 32) {
            // The grounds of the two finalists are left out. Two clubs can remove at most two of
            // the five, so count is at least 3 and the modulo below never divides by zero.
            uint16_t grounds[std::size(EUROPEAN_FINAL_GROUNDS)];
            int32_t count = 0;
            for (uint16_t club : EUROPEAN_FINAL_GROUNDS)
                if (!plays(club)) grounds[count++] = club;
            // The same final of the same home club always goes to the same ground.
            int32_t seed = home_index != 0 ? home_index : 1;
            // The seed comes from the home club instead of a running sequence, so asking again
            // gives the same answer. Calc_Attendance and Get_Venue_Stadium each call this method
            // and have to agree on the ground.
            venue = grounds[Random_Next_Seed(&seed) % count];
        } else {
            for (const National_Final& final : NATIONAL_FINALS) {
                if (final.country != definition.country) continue;
                venue = final.club;
                if (final.instead != 0 && plays(final.club)) {
                    venue = final.instead;
                    if (final.second_club != 0 && plays(final.second_club)) venue = final.second_instead;
                }
                break;
            }
        }
    } else if (has_definition && facts.round_type == FORMAT_PLAYOFF_LAST &&
               definition.country == COUNTRY_WITH_PLAYOFF_GROUND) {
        venue = PLAYOFF_GROUND;
    }
    const cKT_Club* ground = venue == home_index ? home : Club_At(venue);
    // A world without the listed ground club plays the match at home.
    if (ground == nullptr) ground = home;
    return ground->stadium;
}

cKT_Stadium* cKT_Fix::Get_Venue_Stadium() const {
    const cID venue = Get_Venue();
    if (KT_Game_Core == nullptr || venue.GetTypeIndex() != KTCORE_TYPEID_Stadium) return nullptr;
    return KT_Game_Core->stadiums.Get(venue.GetItemIndex());
}

// Compares addresses, so a copy of the fixture would not count as the live one.
bool cKT_Fix::Is_Being_Played_Live() const { return KT_Match_Queries().Get_Live_Fixture() == this; }

uint32_t cKT_Fix::Calc_Attendance() {
    cKT_Club* home = Get_Home_Club();
    if (home == nullptr || Get_Away_Index() == 0) return 0;
    uint32_t attendance =
        KT_Club_Services().Calc_Attendance(*home, Get_Away_Club_ID(), Get_Fixture_Kind(), Get_Venue(), false, false);
    // Season-ticket holders come on top for plain league matches only: a gate of 12000 with 5000
    // tickets is handed on as 17000, while a European match stays at 12000.
    if (Is_League_Fixture() && !Is_European_Fixture() && !Is_PlayOff_Fixture() && !Is_Friendly())
        attendance += home->season_tickets;
    // Once marked as played, the fixture is skipped by the fixture system's daily runs, so call
    // this only when the match really takes place.
    return result.Mark_Played(attendance);
}

int32_t cKT_Fix::Play() {
    cKT_HAM_Engine& engine = KT_HAM_Engine();
    const int32_t prepared = engine.Setup(this);
    // A fatal error stops the match even when Setup reported success.
    if (BPC_ISFATAL() || prepared == 0) {
        cKT_Fix_Comp_Facts facts;
        cKT_Fix_Definition_Facts definition;
        const bool has_comp = Get_Comp_Facts(&facts);
        // The definition is asked for only with facts that were really fetched; a name that could
        // not be found is printed as an empty string.
        const bool has_definition = has_comp && KT_Comp_Queries().Get_Fix_Definition(facts.definition, &definition);
        BPC_ErrorPrintf("Playing Fixture Error: Comp [%s]-[%s]", has_definition ? definition.full_name : "",
                        has_comp ? facts.name : "");
        return 0;
    }
    if (engine.Play_Match() == 0) return 0;
    Count_Quick_Result_Contracts(*this);
    Book_Result();
    return 1;
}

// Call this once for each match. The only check is that the match was played, so a second call
// would add the same result to the table again.
void cKT_Fix::Book_Result() {
    // An unplayed fixture would book a 0-0 draw that never happened.
    if (!Has_Been_Played()) {
        BPC_ErrorPrintf("cKT_Fix::Book_Result - fixture [%u] has not been played", Get_Index());
        return;
    }
    if (!Is_Friendly()) {
        // Without a running competition only the table is left out; managers, players and clubs
        // still get the result.
        if (cKT_Competition* competition = Get_Competition(); competition != nullptr) {
            cKT_Table_Result booked;
            booked.home = Get_Home_Club_ID();
            booked.away = Get_Away_Club_ID();
            // In a second leg this is the winner over the whole tie, which can be the club that
            // lost this match.
            booked.winner = Get_Winning_Team_ID();
            booked.home_goals = result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
            booked.away_goals = result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
            booked.shoot_out = result.Get_Shootout();
            booked.second_leg = Is_Second_Leg();
            competition->Get_Table().Add_Result(competition, booked);
        }
    }
    cKT_Club_Services& services = KT_Club_Services();
    cKT_Club* const clubs[2] = {Get_Home_Club(), Get_Away_Club()};
    for (cKT_Club* club : clubs) {
        if (club == nullptr) continue;
        const cID manager = club->staff.manager;
        const uint16_t type = manager.GetTypeIndex();
        if (manager.GetItemIndex() != 0 && (type == KTCORE_TYPEID_Manager || type == KTCORE_TYPEID_User))
            services.Manager_Match_Result(manager, *this);
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
            // A line-up entry without minutes did not play, so the after-match update is for those
            // who did.
            if (result.Get_Entry(side, n).minutes == 0) continue;
            if (cKT_Player* player = cKT_Player::Resolve(result.Get_Lineup_Player(side, n)); player != nullptr)
                services.Player_After_Match(*player, *this);
        }
    }
    // This is a loop of its own so that both clubs are updated only after both managers and the
    // players of both sides.
    for (cKT_Club* club : clubs)
        if (club != nullptr) services.Club_Match_Result(*club, *this);
}

// The day and the calendar entry are not part of the sum; cKT_Fix_Day adds its own date.
uint32_t cKT_Fix::Calc_Checksum() const {
    return result.Calc_Checksum() + Get_Comp_Index() + Get_Index() + Get_Leg() + Get_Home_Index() + Get_Away_Index() +
           (Is_Friendly() ? 1u : 0u);
}

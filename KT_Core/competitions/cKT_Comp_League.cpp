/** @file cKT_Comp_League.cpp A league season or league stage: its fixtures are round-robin rounds over its match days. */
#include "cKT_Comp_League.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Countries.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Interface_User.h"
#include "cKT_TV_Deal_Contract.h"
#include "cPnP_Competition.h"
#include "KT_Core_Helpers.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

using League_Pair = std::array<int8_t, 2>;  // 1-based positions

// Over the eleven rounds each of the 66 possible pairs meets once, and each club appears once in
// every round. An edit that swaps single numbers breaks both rules. The order within a pair
// matters, because the schedule picks the home side by it.
constexpr League_Pair TWELVE[11][6] = {
    {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}},   {{1, 3}, {2, 4}, {5, 7}, {6, 8}, {9, 11}, {10, 12}},
    {{1, 4}, {2, 3}, {5, 8}, {6, 7}, {9, 12}, {10, 11}},   {{1, 5}, {2, 6}, {3, 12}, {4, 11}, {7, 10}, {8, 9}},
    {{1, 6}, {2, 7}, {3, 11}, {4, 10}, {5, 9}, {8, 12}},   {{1, 7}, {2, 8}, {3, 10}, {4, 9}, {5, 11}, {6, 12}},
    {{1, 8}, {2, 9}, {3, 7}, {4, 12}, {5, 10}, {6, 11}},   {{1, 9}, {2, 12}, {3, 8}, {4, 5}, {6, 10}, {7, 11}},
    {{1, 10}, {2, 11}, {5, 12}, {4, 8}, {3, 6}, {7, 9}},   {{1, 11}, {2, 5}, {8, 10}, {7, 12}, {3, 9}, {4, 6}},
    {{1, 12}, {2, 10}, {4, 7}, {3, 5}, {6, 9}, {8, 11}},
};
// One half of the table: six clubs, five rounds, each of the 15 pairs once. The lower half uses
// the same rows with HALF added to both positions.
constexpr League_Pair SPLIT[5][3] = {
    {{1, 2}, {3, 4}, {5, 6}}, {{1, 3}, {2, 5}, {4, 6}}, {{1, 4}, {2, 6}, {3, 5}}, {{1, 5}, {2, 4}, {3, 6}},
    {{1, 6}, {2, 3}, {4, 5}},
};
// All ten pairs once; a different club rests each round, in the order 5, 4, 2, 3, 1. The first of
// a pair is at home.
constexpr League_Pair FIVE[5][2] = {{{1, 2}, {3, 4}}, {{1, 3}, {2, 5}}, {{1, 4}, {3, 5}}, {{1, 5}, {2, 4}}, {{2, 3}, {4, 5}}};

constexpr int32_t HALF = 6;
constexpr int32_t TWELVE_ROUNDS = 11;
// Replaces a negative prize only. It is not a lower limit: small positive prizes are paid as
// calculated.
constexpr int32_t MIN_PRIZE = 100000;
// The limits are fractions of the season's progress, and both ends of each window count. Between
// 0.6 and 0.61 neither window is open.
constexpr double TITLE_RACE_FROM = 0.2;
constexpr double TITLE_RACE_TO = 0.6;
constexpr double DECIDER_FROM = 0.61;
constexpr double DECIDER_TO = 0.9;
constexpr int64_t DECIDER_MARGIN = 3;

// The fixed node indexes whose names are core texts 207-218.
struct Fixed_Name {
    // Unused places hold 0, so node index 0 must never be looked up here.
    uint16_t nodes[3];
    int32_t text;
};
constexpr Fixed_Name FIXED_NAMES[] = {
    {{1539, 1898, 2053}, 207}, {{1542, 1900, 2057}, 208}, {{1544, 1902, 2061}, 209}, {{1546, 1904, 2065}, 210},
    {{1548, 1906, 2069}, 211}, {{1550, 1908, 2073}, 212}, {{1552, 1910, 2077}, 213}, {{1554, 1912, 2081}, 214},
    {{2374, 0, 0}, 215},       {{2377, 0, 0}, 216},       {{2399, 0, 0}, 217},       {{2402, 0, 0}, 218},
};

// Turns the tables' 1-based positions into indexes of the club list. The leg is 0 for every
// fixture of the fixed schedules, also in their later passes.
cKT_League_Pairing Pairing(int32_t day, int32_t home, int32_t away) { return {day, home - 1, away - 1, 0}; }

cID Comp_League_News() { return cID(KTCORE_TYPEID_News, 0); }

void Comp_League_Post(int32_t type, cID source, std::initializer_list<cID> args) {
    KT_Informer_Queries().Add_Message(source, type, args.begin(), static_cast<int32_t>(args.size()));
}

// The order of the result matters: the pairings refer to clubs by their index in it, so the table
// must be sorted or split before this call.
std::vector<cID> Club_List(const cKT_Comp_Table& table) {
    cBPC_Filter<cID> list;
    table.Get_Club_IDs(&list);
    return std::vector<cID>(list.GetItems(), list.GetItems() + list.GetCount());
}

}  // namespace

// The first leg is built by rotation and the later legs are copied from it. With 4 clubs, 6 match
// days and 2 legs there are 3 rounds of 2 pairs: round 0 gives 3-0 and 2-1, round 1 gives 0-2 and
// 3-1, round 2 gives 1-0 and 3-2, home side first. Days 3-5 repeat these with the sides turned.
void KT_League_Round_Robin(int32_t clubs, int32_t match_days, int32_t legs, std::vector<cKT_League_Pairing>* out) {
    out->clear();
    if (clubs < 2 || match_days <= 0 || legs <= 0) return;
    const int32_t rounds = match_days / legs;
    // Also guards the division by `rounds` below.
    if (rounds == 0) return;
    const int32_t half = clubs / 2;
    std::vector<int32_t> rotation(static_cast<size_t>(clubs));
    for (int32_t i = 0; i < clubs; ++i) rotation[static_cast<size_t>(i)] = i;
    // The shared table of first-leg pairs holds exactly the pairs the rounds make.
    out->reserve(static_cast<size_t>(rounds) * static_cast<size_t>(half) * static_cast<size_t>(legs));
    for (int32_t round = 0; round < rounds; ++round) {
        for (int32_t i = 0; i < half; ++i) {
            const int32_t a = rotation[static_cast<size_t>(i)];
            const int32_t b = rotation[static_cast<size_t>(clubs - 1 - i)];
            // Pairs are taken from the two ends of the rotation inwards. Turning the sides every
            // other round keeps the first club, which never moves, from being at home in all its
            // games or in none.
            out->push_back(round % 2 != 0 ? cKT_League_Pairing{round, a, b, 0} : cKT_League_Pairing{round, b, a, 0});
        }
        // The first club stays; the others turn one place, the last coming round to the second place.
        std::rotate(rotation.begin() + 1, rotation.end() - 1, rotation.end());
    }
    // Fixed before the later legs are appended, so these copy only leg 0 although the list keeps
    // growing.
    const size_t first_leg = out->size();
    const size_t per_round = first_leg / static_cast<size_t>(rounds);
    for (int32_t leg = 1; leg < legs; ++leg) {
        for (size_t k = 0; k < first_leg; ++k) {
            const cKT_League_Pairing& pair = (*out)[k];
            // `k / per_round` recovers the round of the copied pair. With 3 rounds of 2 pairs,
            // pair 4 is in round 2 and its second-leg day is 3 + 2 = 5.
            const int32_t day = leg * rounds + static_cast<int32_t>(k / per_round);
            const bool mirrored = leg % 2 != 0;
            out->push_back({day, mirrored ? pair.away : pair.home, mirrored ? pair.home : pair.away,
                            static_cast<uint32_t>(leg)});
        }
    }
}

// Each pair meets three times, and the first and third meetings have the same home side. Positions
// 1 and 2 meet on day 0 with 2 at home, on day 11 with 1 at home and on day 22 with 2 at home
// again.
void KT_League_Twelve_Schedule(std::vector<cKT_League_Pairing>* out) {
    out->clear();
    for (int32_t pass = 0; pass < 3; ++pass) {
        for (int32_t round = 0; round < TWELVE_ROUNDS; ++round) {
            // The middle pass turns every home side round.
            const bool first_home = (round % 2 != 0) != (pass == 1);
            for (const League_Pair& p : TWELVE[round]) {
                const int32_t day = TWELVE_ROUNDS * pass + round;
                out->push_back(first_home ? Pairing(day, p[0], p[1]) : Pairing(day, p[1], p[0]));
            }
        }
    }
}

void KT_League_Split_Schedule(std::vector<cKT_League_Pairing>* out) {
    out->clear();
    for (int32_t half = 0; half < 2; ++half) {
        for (int32_t round = 0; round < 5; ++round) {
            // The halves have opposite home sides in the same round: the first of a pair is at
            // home in odd rounds of the upper half and in even rounds of the lower half. In round
            // 4 the pair {1, 6} becomes 6 at home to 1 above, and 7 at home to 12 below.
            const bool first_home = (round % 2 != 0) == (half == 0);
            const int32_t day = cKT_Comp_League::SPLIT_AFTER_DAYS + round;
            for (const League_Pair& p : SPLIT[round]) {
                const int32_t a = p[0] + HALF * half;
                const int32_t b = p[1] + HALF * half;
                out->push_back(first_home ? Pairing(day, a, b) : Pairing(day, b, a));
            }
        }
    }
}

void KT_League_Five_Schedule(std::vector<cKT_League_Pairing>* out) {
    out->clear();
    for (int32_t round = 0; round < 5; ++round) {
        for (const League_Pair& p : FIVE[round]) out->push_back(Pairing(round, p[0], p[1]));
    }
}

// `position` must be 0 or more, since the lower divisions divide by position + 1. Unscaled, the
// top division falls by 750,000 a place: 20,000,000 for the winner and 5,750,000 at position 19.
// Position 27 would give -250,000 and so gets 100,000. In division 2, position 3 gets 1,000,000 /
// 4 = 250,000.
int32_t KT_League_Prize(uint32_t division, int32_t position, const cID* scaling_country) {
    int64_t prize = 0;
    switch (division) {
        case 1: {
            const int64_t top = scaling_country != nullptr ? cKT_TV_Deal_Contract::Scale_TV_Money(*scaling_country, 20000000)
                                                           : 20000000;
            const int64_t step = scaling_country != nullptr ? cKT_TV_Deal_Contract::Scale_TV_Money(*scaling_country, 750000)
                                                            : 750000;
            prize = top - position * step;
            break;
        }
        case 2: prize = 1000000 / (position + 1); break;
        case 3: prize = 500000 / (position + 1); break;
        case 4: prize = 250000 / (position + 1); break;
        default: prize = 100000 / (position + 1); break;
    }
    return prize < 0 ? MIN_PRIZE : static_cast<int32_t>(prize);
}

cKT_Comp_League::~cKT_Comp_League() = default;

// Twelve teams playing each other three times give 11 * 3 = 33 rounds, which is also
// SPLIT_AFTER_DAYS.
int32_t cKT_Comp_League::Get_Rounds() const {
    return (static_cast<int32_t>(Get_Team_Amount()) - 1) * static_cast<int32_t>(Get_Play_Amount());
}

int32_t cKT_Comp_League::Get_Played_By_First() const {
    const cKT_Comp_Table_Entry* first = Get_Table().Item_At(1);
    return first != nullptr ? static_cast<int32_t>(first->Get_Played()) : 0;
}

// The positions are not checked against the list, so each schedule must be made for exactly
// `clubs.size()` clubs. Pairings whose match day the calendar does not have are left out and the
// others are still laid.
void cKT_Comp_League::Lay(const std::vector<cKT_League_Pairing>& pairings, const std::vector<cID>& clubs) {
    if (KT_Comp_Sys == nullptr) return;
    const cKT_Comp_Calendar& calendar = KT_Comp_Sys->Get_Calendar();
    cKT_Fix_System& fixtures = KT_Fixtures();
    const uint16_t own = id.GetItemIndex();
    // Pairings come day by day: each match day is looked up once.
    int32_t day_number = -1;
    cKT_Comp_Day_Entry* day = nullptr;
    for (const cKT_League_Pairing& p : pairings) {
        // Only a change of day starts a new search. The split schedule runs through days 33-37
        // once for each half, so going back from 37 to 33 searches again.
        if (p.match_day != day_number) {
            day_number = p.match_day;
            day = calendar.Get_Match_Day(id, day_number);
        }
        if (day == nullptr) continue;
        fixtures.Add_Fixture(cID(), day, own, clubs[static_cast<size_t>(p.home)], clubs[static_cast<size_t>(p.away)],
                             p.leg);
    }
}

// Chooses one of three schedules: the 12-club one by definition index, the 5-club one by table
// size when clubs meet once, and the round robin for the rest. Only the 12-club case shuffles the
// table; the others use the order they find.
int32_t cKT_Comp_League::Schedule_Fixtures() {
    const int32_t match_days =
        KT_Comp_Sys != nullptr
            ? KT_Comp_Sys->Get_Calendar().Count_Entries(nullptr, *this, KT_DAY_MATCH | KT_DAY_LATER_MATCH)
            : 0;
    if (match_days == 0 || Get_Table().GetCount() == 0) return 0;
    std::vector<cKT_League_Pairing> pairings;
    std::vector<cID> clubs;
    if (definition.GetItemIndex() == SPLIT_DEFINITION_INDEX) {
        Get_Table().Clear_Split_Marks();
        Get_Table().Sort(cKT_Comp_Table::SORT_RANDOM);
        clubs = Club_List(Get_Table());
        if (static_cast<int32_t>(clubs.size()) != SPLIT_CLUBS) return 0;
        KT_League_Twelve_Schedule(&pairings);
    } else if (Get_Table().GetCount() == FIVE_CLUBS && Get_Play_Amount() == 1) {
        clubs = Club_List(Get_Table());
        // The fixed table needs exactly one match day for each of its five rounds. Five clubs that
        // meet more than once do not come here but take the round robin.
        if (match_days != FIVE_CLUBS || static_cast<int32_t>(clubs.size()) != FIVE_CLUBS) return 0;
        KT_League_Five_Schedule(&pairings);
    } else {
        clubs = Club_List(Get_Table());
        KT_League_Round_Robin(static_cast<int32_t>(clubs.size()), match_days, static_cast<int32_t>(Get_Play_Amount()),
                              &pairings);
        if (pairings.empty()) return 0;
    }
    Lay(pairings, clubs);
    flags |= FIXTURES_SCHEDULED;
    return 1;
}

int32_t cKT_Comp_League::Split_Fixtures() {
    // Tested before the table is touched, so a league of another size keeps its order and marks.
    if (Get_Table().GetCount() != SPLIT_CLUBS) return 0;
    Get_Table().Split_Halves();
    // Must be read after the halves are split: the schedule takes indexes 0-5 as the upper half
    // and 6-11 as the lower.
    const std::vector<cID> clubs = Club_List(Get_Table());
    if (static_cast<int32_t>(clubs.size()) != SPLIT_CLUBS) return 0;
    std::vector<cKT_League_Pairing> pairings;
    KT_League_Split_Schedule(&pairings);
    Lay(pairings, clubs);
    flags |= FIXTURES_SCHEDULED;
    return 1;
}

int32_t cKT_Comp_League::Start(const cKT_Comp_Day_Entry* entry) {
    cKT_Competition::Start(entry);
    if (Get_Format() != FORMAT_LEAGUE) return 1;
    cPnP_Competition* own_definition = cKT_Game_Comp_Services::Find(definition);
    if (own_definition != nullptr && KT_Comp_Sys != nullptr) {
        const cKT_Comp_Calendar& calendar = KT_Comp_Sys->Get_Calendar();
        // 0 means that no end has been found yet. The result is the later of the next later-match
        // day and the end days of the table stages, so a stage that outlasts the league moves the
        // season end back.
        KT_GameTime end = 0;
        if (const cKT_Comp_Day_Entry* later = calendar.Find_Next_Entry(entry, id, KT_DAY_LATER_MATCH)) end = later->date;
        std::vector<cID> stages;
        own_definition->Get_Table_Stages(static_cast<int32_t>(FORMAT_STAGE_LAST), &stages);
        for (const cID stage : stages) {
            if (const cKT_Comp_Day_Entry* stage_end = calendar.Find_Next_Entry(entry, stage, KT_DAY_END))
                end = std::max(end, stage_end->date);
        }
        // Without a later match day there is no season end to tell; the definition keeps the one it has.
        if (end != 0) {
            BPC_PackedTime packed = 0;
            Decompose_Time(end, &packed);
            const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
            // Adds the length of the season in years to the current year, because calendar dates
            // may lie in another year than the running one. A season from 2002 to 2003 started in
            // 2010 ends in 2011.
            const int32_t year = static_cast<int32_t>(Packed_Year(last_date)) + static_cast<int32_t>(Packed_Year(today)) -
                                 static_cast<int32_t>(Packed_Year(first_date));
            const KT_GameTime moved = Shift_Time_To_Year(&packed, year);
            // A date that cannot be moved into that year leaves the definition's season end as it
            // was.
            if (moved != BPC_TIME_OUT_OF_RANGE) own_definition->season_end = moved;
        }
    }
    if (Get_User_ID(nullptr).GetValue() != 0) {
        if (cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(Get_User_Club_ID(nullptr)))
            accounts->End_Of_Season(definition);
    }
    return 1;
}

void cKT_Comp_League::Pay_Prize_Money() {
    cKT_Comp_Definition_Facts facts;
    if (!Get_Definition(&facts)) return;
    // Three bits give 0-7. Values other than 1-4 take the default prize.
    const uint32_t division = BPC_Bits(facts.flags_a, cPnP_Competition::A_LEVEL_SHIFT, 3);
    const cPnP_Competition* own_definition = cKT_Game_Comp_Services::Find(definition);
    const bool resolves = own_definition != nullptr && KT_Game_Core != nullptr &&
                          KT_Game_Core->countries.Get_By_ID(own_definition->country) != nullptr;
    const cID country = own_definition != nullptr ? own_definition->country : cID();
    const cKT_Comp_Table& table = Get_Table();
    // Slots count from 1 and may be empty. The prize follows the slot number, so an empty slot
    // still uses up a position, and only clubs run by a user are paid.
    for (int32_t slot = 1; slot <= table.GetHighest(); ++slot) {
        const cID club_id = table.Get_Club_At(slot);
        if (club_id.GetValue() == 0) continue;
        const cKT_Club* club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(club_id) : nullptr;
        if (club == nullptr || !club->Is_User_Club()) continue;
        KT_Comp_Services().Post_Prize_Money(club_id, KT_League_Prize(division, slot - 1, resolves ? &country : nullptr),
                                            definition);
    }
}

int32_t cKT_Comp_League::End(const cKT_Comp_Day_Entry* entry) {
    // Comes first so that a league that is not running pays no prizes.
    if (Has_State(NOT_RUNNING)) return 1;
    if (Is_League_Stage()) Pay_Prize_Money();
    cKT_Competition::End(entry);
    return 1;
}

int32_t cKT_Comp_League::Draw(const cKT_Comp_Day_Entry* entry) {
    if (cKT_Competition::Draw(entry) == 0) return 0;
    const uint16_t index = definition.GetItemIndex();
    const cID user_club = Get_User_Club_ID(nullptr);
    // The chairman writes only if the user's club is in this table and the definition is one of
    // the two European ones. The news about a new stage below depends on neither.
    if (user_club.GetValue() != 0 && Get_Table().Has_Club(user_club) != 0 &&
        (index == cPnP_Competition::EUROPEAN_A || index == cPnP_Competition::EUROPEAN_B)) {
        Comp_League_Post(MESSAGE_DRAWN, cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), {user_club, id});
    }
    if (Get_Format() == FORMAT_EVERY_SEASON) Comp_League_Post(MESSAGE_NEW_STAGE, Comp_League_News(), {id});
    return 1;
}

// Looks one day ahead for a game between the top two clubs. In the earlier window the meeting
// alone is news; in the later one the points must also be close.
void cKT_Comp_League::Report_Title_Race() {
    const cPnP_Competition* own_definition = cKT_Game_Comp_Services::Find(definition);
    if (own_definition == nullptr || KT_Game_Core == nullptr) return;
    const float progress = own_definition->Get_Season_Progress();
    const bool race = progress >= TITLE_RACE_FROM && progress <= TITLE_RACE_TO;
    const bool decider = progress >= DECIDER_FROM && progress <= DECIDER_TO;
    if (!race && !decider) return;
    BPC_PackedTime tomorrow = KT_Game_Core->clock.packed_now;
    Increment_Day(&tomorrow);
    const cKT_Fix_Day* day = KT_Fixtures().Find_Day(tomorrow);
    if (day == nullptr) return;
    const cKT_Comp_Table& table = Get_Table();
    const cID leader = table.Get_Club_At(1);
    const cID second = table.Get_Club_At(2);
    const cKT_Fix* meeting = nullptr;
    for (const cKT_Fix* fixture : day->fixtures) {
        // Stops at the leader's first unplayed game of the day; whether the second club is the
        // opponent is tested after the loop.
        if (fixture->Has_Been_Played()) continue;
        const cID home = fixture->Get_Home_Club_ID();
        const cID away = fixture->Get_Away_Club_ID();
        if (home.GetValue() == 0 || away.GetValue() == 0) return;
        if (home == leader || away == leader) {
            meeting = fixture;
            break;
        }
    }
    if (meeting == nullptr || second.GetValue() == 0 || meeting->Get_Opponent_ID(leader) != second) return;
    if (race) {
        Comp_League_Post(MESSAGE_TOP_MEETING, Comp_League_News(), {leader, second});
        return;
    }
    const cKT_Comp_Table_Entry* first_entry = table.Find_Entry(leader);
    const cKT_Comp_Table_Entry* second_entry = table.Find_Entry(second);
    if (table.GetCount() < 2 || first_entry == nullptr || second_entry == nullptr) return;
    // Widened before subtracting so that the difference can go below zero. A lead of 60 to 57 is
    // still reported, 60 to 56 is not.
    const int64_t margin = static_cast<int64_t>(first_entry->Get_Points()) - second_entry->Get_Points();
    if (margin <= DECIDER_MARGIN) Comp_League_Post(MESSAGE_TITLE_DECIDER, Comp_League_News(), {leader, second});
}

int32_t cKT_Comp_League::Process_Day(BPC_PackedTime date) {
    const int32_t result = cKT_Competition::Process_Day(date);
    // After a fatal error the table is not read for news. Otherwise the error is asked for again
    // at the end, so one raised while reporting is returned too.
    if (BPC_Error().IsFatal()) return result;
    if (Is_League_Stage() && Get_Table().GetCount() > 0) Report_Title_Race();
    return BPC_Error().GetCurrent();
}

std::string cKT_Comp_League::Get_Name() const {
    const uint16_t node = id.GetItemIndex();
    for (const Fixed_Name& fixed : FIXED_NAMES) {
        // The test for node 0 keeps the zeros that fill the short rows from matching. Node 1900 is
        // found in the second row and gets text 208; a node in no row gets the base name.
        if (std::find(std::begin(fixed.nodes), std::end(fixed.nodes), node) != std::end(fixed.nodes) && node != 0)
            return KT_Get_Core_String(fixed.text);
    }
    return cKT_Competition::Get_Name();
}

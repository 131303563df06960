/** @file cKT_Fix_System_Lookups.cpp The fixture system's lookups: by day, club, definition, competition, dates and leg, goal totals and date order. */
#include <algorithm>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Club.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Comp_Services.h"
#include "cKT_Fix_System.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace {

// Accepts only League and Cup ids with a non-zero index. A PDQCompetition id is refused here, so
// lookups by definition return nothing for one; Find_Fixtures tests for that type separately.
bool Is_Definition_ID(cID id) {
    return id.GetItemIndex() != 0 &&
           (id.GetTypeIndex() == KTCORE_TYPEID_League || id.GetTypeIndex() == KTCORE_TYPEID_Cup);
}

// Gives 0 when the competition's facts cannot be had. Callers treat a wanted format of 0 as "any"
// and skip this call, so such a fixture matches no specific format.
uint32_t Format_Of(const cKT_Fix& fixture) {
    cKT_Fix_Comp_Facts facts;
    return fixture.Get_Comp_Facts(&facts) ? facts.round_type : 0;
}

BPC_PackedTime Fix_System_Lookups_Today() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0; }

// Lists the ids of the fixtures found, in their order; the count.
int32_t Fill(cBPC_Filter<cID>* list, const std::vector<const cKT_Fix*>& found) {
    const int32_t count = static_cast<int32_t>(found.size());
    if (list == nullptr) return count;
    list->Resize(count);
    for (const cKT_Fix* fixture : found) {
        cID id;
        fixture->Get_ID(&id);
        list->Add(id);
    }
    return count;
}

}  // namespace

// Walks the slots in ascending order from 1, so the list comes out in slot order, not date order.
// Before Initialise it returns 0 and leaves the list untouched.
template <typename Test>
int32_t cKT_Fix_System::Count_And_Fill(cBPC_Filter<cID>* list, Test test) const {
    if (slots == nullptr) return 0;
    // One pass of the test: it looks up each fixture's competition.
    std::vector<const cKT_Fix*> found;
    for (int32_t i = 1; i < capacity; ++i)
        if (slots[i] != nullptr && test(*slots[i])) found.push_back(slots[i]);
    return Fill(list, found);
}

// Gives what Count_And_Fill would for a test that requires the club, but visits only that club's
// slots. Only the item index is looked at, so the caller must already know that the id is a Club
// id.
template <typename Test>
int32_t cKT_Fix_System::Count_And_Fill_Club(cBPC_Filter<cID>* list, cID club, Test test) const {
    if (slots == nullptr) return 0;
    // A club beyond the index has no fixtures, yet the list still goes through Fill so that it is
    // sized to 0 like any other empty result.
    if (club.GetItemIndex() >= club_slots.size()) return Fill(list, {});
    const std::vector<int32_t>& own = club_slots[club.GetItemIndex()];
    // A count alone, asked before every fill, keeps no list.
    if (list == nullptr) {
        // The slot is used without a null check: club_slots must name occupied slots only, which
        // holds as long as slots change through Take_Slot and Free_Slot.
        const auto matching = [&](int32_t slot) { return test(*slots[slot]); };
        return static_cast<int32_t>(std::count_if(own.begin(), own.end(), matching));
    }
    std::vector<const cKT_Fix*> found;
    for (const int32_t slot : own)
        if (test(*slots[slot])) found.push_back(slots[slot]);
    return Fill(list, found);
}

// Returns 0 with both totals untouched for a null pointer or an id that is no club. Otherwise it
// returns 1, with totals of 0 when nothing has been played or the slots are not made.
int32_t cKT_Fix_System::Get_Club_Goal_Totals(cID club, int32_t* scored, int32_t* conceded) const {
    if (scored == nullptr || conceded == nullptr || !Is_Club_ID(club)) return 0;
    *scored = 0;
    *conceded = 0;
    if (slots == nullptr) return 1;
    for (int32_t i = 1; i < capacity; ++i) {
        const cKT_Fix* fixture = slots[i];
        if (fixture == nullptr || !fixture->Has_Been_Played() || !fixture->Has_Club(club)) continue;
        // Side 1 is the away side. For an away club in a match that ended 2-1 to the home side,
        // side is 1, so 1 is added to scored and 2 to conceded.
        const int32_t side = club.GetItemIndex() == fixture->Get_Away_Index() ? 1 : 0;
        *scored += fixture->result.Count_Goals(side);
        *conceded += fixture->result.Count_Goals(1 - side);
    }
    return 1;
}

// Counts the matching days first so that the list can be sized once, then fills it in the order of
// the days. A refused call leaves the list as it was, while a definition without days leaves it
// cleared.
int32_t cKT_Fix_System::Get_Definition_Days(cBPC_Filter<KT_GameTime>* list, cID definition) const {
    if (list == nullptr || !Is_Definition_ID(definition)) return 0;
    list->Clear();
    const int32_t index = definition.GetItemIndex();
    int32_t count = 0;
    for (const auto& day : days)
        if (day->Is_Competition_Day(index)) ++count;
    if (count == 0) return 0;
    list->Resize(count);
    for (const auto& day : days)
        if (day->Is_Competition_Day(index)) list->Add(day->time);
    return count;
}

int32_t cKT_Fix_System::Get_Definition_Fixtures(cID definition, cBPC_Filter<cID>* list, uint32_t format) const {
    if (list == nullptr || !Is_Definition_ID(definition)) return 0;
    return Count_And_Fill(list, [&](const cKT_Fix& fixture) {
        // The definition is compared first because Format_Of has to fetch the competition's facts.
        return fixture.Get_Definition_ID() == definition && (format == 0 || Format_Of(fixture) == format);
    });
}

// Days are held in date order, so the first hit lies on the earliest day. Played fixtures count,
// friendlies do not.
cKT_Fix* cKT_Fix_System::Find_First_Definition_Fixture(cID definition) const {
    if (!Is_Definition_ID(definition)) return nullptr;
    for (const auto& day : days)
        for (cKT_Fix* fixture : day->fixtures)
            if (!fixture->Is_Friendly() && fixture->Get_Definition_ID() == definition) return fixture;
    return nullptr;
}

int32_t cKT_Fix_System::Remove_Competition_Fixtures(uint16_t competition) {
    const cKT_Club* user_club = nullptr;
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        user_club = KT_Game_Core->clubs.Find(KT_Game_Core->users.current_user->Get_Club_ID(nullptr));
    // Without a game, a user or a club this stays an empty id, and then no friendly is kept.
    const cID user_league = user_club != nullptr ? user_club->competition : cID();
    // The loop header has no increment because the body may erase the current day; the last
    // statement of the body moves on.
    for (auto at = days.begin(); at != days.end();) {
        cKT_Fix_Day* day = at->get();
        // Delete_Fixture unlinks the fixture from day->fixtures, so deleting inside the walk would
        // upset the iteration. The fixtures are gathered first and deleted afterwards.
        std::vector<cKT_Fix*> leaving;
        cID definition;
        for (cKT_Fix* fixture : day->fixtures) {
            if (fixture->Get_Comp_Index() != competition) continue;
            // Set before the friendly check, so the day's refresh below gets the definition even
            // when every fixture of the competition stays. On a day without the competition it
            // remains empty.
            definition = fixture->Get_Definition_ID();
            // The user's league keeps its unplayed friendlies.
            if (fixture->Is_Friendly() && !fixture->Has_Been_Played() && user_league.GetItemIndex() != 0 &&
                definition == user_league)
                continue;
            leaving.push_back(fixture);
        }
        for (cKT_Fix* fixture : leaving) Delete_Fixture(fixture);
        day->Refresh_Definition(definition);
        // The map entry must go before the list entry: erasing from days destroys the day, which
        // would leave a dangling pointer in the map and make day->date unreadable.
        if (day->fixtures.empty()) days_by_date.erase(day->date);
        at = day->fixtures.empty() ? days.erase(at) : std::next(at);
    }
    return 1;
}

// Friendlies clash too, played fixtures do not. Only one fixture is returned, so when both clubs
// are busy in different matches the second shows up only on another call after the first has been
// moved.
cKT_Fix* cKT_Fix_System::Find_Clash(BPC_PackedTime date, cID club_a, cID club_b) const {
    const cKT_Fix_Day* day = Find_Day(date);
    if (day == nullptr) return nullptr;
    for (cKT_Fix* fixture : day->fixtures)
        if (!fixture->Has_Been_Played() && (fixture->Has_Club(club_a) || fixture->Has_Club(club_b))) return fixture;
    return nullptr;
}

cKT_Fix* cKT_Fix_System::Get_Tomorrow_Fixture(cID club, cID definition) const {
    BPC_PackedTime tomorrow = Fix_System_Lookups_Today();
    Increment_Day(&tomorrow);
    const cKT_Fix_Day* day = Find_Day(tomorrow);
    if (day == nullptr) return nullptr;
    for (cKT_Fix* fixture : day->fixtures)
        if (fixture->Has_Club(club) && fixture->Get_Definition_ID() == definition) return fixture;
    return nullptr;
}

int32_t cKT_Fix_System::FS_Search_All(cFS_Form* form) const {
    if (slots == nullptr) return 1;
    for (int32_t i = 1; i < capacity; ++i)
        if (slots[i] != nullptr) slots[i]->FS_Search(form);
    return 1;
}

// A date on which no fixture day exists counts as free. The listed entries keep their own dates;
// only a local copy is moved into this year for the check.
int32_t cKT_Fix_System::Get_Free_Dates(cID definition, cBPC_Filter<cKT_Calendar_Entry*>* list, cID club,
                                       cID other) const {
    if (list == nullptr) return 0;
    list->Reallocate(FREE_DATES);
    std::vector<cKT_Calendar_Entry*> replay_days;
    KT_Comp_Services().List_Replay_Days(definition, &replay_days);
    const int32_t year = static_cast<int32_t>(Packed_Year(Fix_System_Lookups_Today()));
    for (cKT_Calendar_Entry* entry : replay_days) {
        if (entry == nullptr) continue;
        BPC_PackedTime date = 0;
        Decompose_Time(entry->date, &date);
        if (date == 0) continue;  // beyond the calendar's years
        Shift_Time_To_Year(&date, year);
        const cKT_Fix_Day* day = Find_Day(date);
        if (day != nullptr && day->Find_Club_Fixture(club, other, false) != nullptr) continue;
        // A refused Add ends the search, so the result is then the earliest free dates found up to
        // that point.
        if (!list->Add(entry)) break;
    }
    return list->GetCount();
}

// An id of an unexpected type sets no condition rather than matching nothing: a League id in
// filter.club, for example, leaves the search open to all clubs. With a null list only the count
// is made.
int32_t cKT_Fix_System::Find_Fixtures(const cKT_Fix_Filter& filter) const {
    const bool by_club = Is_Club_ID(filter.club);
    const bool by_definition = Is_Definition_ID(filter.competition);
    const bool by_competition =
        filter.competition.GetItemIndex() != 0 && filter.competition.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition;
    // Whether a competition index is the one asked for, looked up once per run of fixtures of one index: the
    // answer depends on the index alone, and a search walks many fixtures of the same competition in a row.
    uint16_t known_index = 0;
    // The separate known flag is needed because known_index starts at 0: a first fixture with
    // competition index 0 would otherwise be answered from an empty cache. For indexes 5, 5, 7, 5
    // the lookup runs three times.
    bool known = false, known_match = false;
    const auto competition_matches = [&](const cKT_Fix& fixture) {
        if (!known || fixture.Get_Comp_Index() != known_index) {
            known_index = fixture.Get_Comp_Index();
            known = true;
            known_match = by_definition ? fixture.Get_Definition_ID() == filter.competition
                                        : fixture.Get_Comp_ID() == filter.competition;
        }
        return known_match;
    };
    auto matches = [&](const cKT_Fix& fixture) {
        if (by_club && !fixture.Has_Club(filter.club)) return false;
        if ((by_definition || by_competition) && !competition_matches(fixture)) return false;
        if (filter.played_only && !fixture.Has_Been_Played()) return false;
        // A fixture without a day has time 0, so it fails any lower bound and passes any upper
        // bound. Both bounds are inclusive: from 100 to 200 admits 100 and 200.
        const KT_GameTime time = fixture.day != nullptr ? fixture.day->time : 0;
        if (filter.from != 0 && time < filter.from) return false;
        if (filter.to != 0 && time > filter.to) return false;
        if (filter.leg != -1 && static_cast<int32_t>(fixture.Get_Leg()) != filter.leg) return false;
        if (filter.skip_friendlies == 1 && fixture.Is_Friendly()) return false;
        if (filter.format != 0 && Format_Of(fixture) != filter.format) return false;
        return true;
    };
    return by_club ? Count_And_Fill_Club(filter.list, filter.club, matches) : Count_And_Fill(filter.list, matches);
}

cKT_Fix* cKT_Fix_System::Get_Next_Fixture(cID club, cID competition) const {
    // The walk starts at the nearest day, which may lie before today: with days on the 8th and
    // 13th and today the 10th, it starts at the 8th.
    const cKT_Fix_Day* nearest = Find_Nearest_Day(Fix_System_Lookups_Today());
    bool walking = false;
    for (const auto& day : days) {
        if (day.get() == nearest) walking = true;
        if (!walking) continue;
        // Passing true lets played fixtures count as well. One fixture per day is examined; if it
        // belongs to another competition, the walk goes on to the next day.
        cKT_Fix* fixture = day->Find_Club_Fixture(club, cID(), true);
        if (fixture == nullptr) continue;
        if (competition.GetItemIndex() == 0 || fixture->Get_Comp_ID() == competition) return fixture;
    }
    return nullptr;
}

// Mode 1 demands a PDQCompetition id whose definition has the lowest bit of flags_a set, and
// returns null otherwise; it also passes over European fixtures. Other modes accept an empty
// competition id, meaning any.
cKT_Fix* cKT_Fix_System::Get_Next_Unplayed_Fixture(cID club, cID competition, int32_t mode, int32_t home_only) const {
    if (mode == 1) {
        cKT_Fix_Comp_Facts facts;
        cKT_Fix_Definition_Facts definition;
        // The order matters: facts.definition is filled by the first query and read by the second,
        // which in turn fills the flags tested last.
        if (competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition ||
            !KT_Comp_Queries().Get_Fix_Competition(competition.GetItemIndex(), &facts) ||
            !KT_Comp_Queries().Get_Fix_Definition(facts.definition, &definition) || (definition.flags_a & 1u) == 0)
            return nullptr;
    }
    const cKT_Fix_Day* nearest = Find_Nearest_Day(Fix_System_Lookups_Today());
    bool walking = false;
    for (const auto& day : days) {
        if (day.get() == nearest) walking = true;
        if (!walking) continue;
        cKT_Fix* fixture = day->Find_Club_Fixture(club, cID(), false);
        if (fixture == nullptr) continue;
        if (competition.GetItemIndex() != 0 && fixture->Get_Comp_ID() != competition) continue;
        if (mode == 1 && fixture->Is_European_Fixture()) continue;
        // Applies only when home_only is exactly 1; an away match then sends the walk on to a
        // later day.
        if (home_only == 1 && fixture->Get_Home_Index() != club.GetItemIndex()) continue;
        return fixture;
    }
    return nullptr;
}

int32_t cKT_Fix_System::Get_Week_Fixtures(cID definition, int32_t week, cBPC_Filter<cID>* list) const {
    if (list == nullptr || !Is_Definition_ID(definition)) return 0;
    return Count_And_Fill(list, [&](const cKT_Fix& fixture) {
        return fixture.Get_Definition_ID() == definition && fixture.Get_Week() == week;
    });
}

// Both ids are resolved in the installed fixture system, since a comparison receives nothing but
// the two ids.
int32_t Compare_Fixtures_By_Date(cID a, cID b) {
    const cKT_Fix_System& fixtures = KT_Fixtures();
    const cKT_Fix* first = fixtures.Get_Fixture(a);
    const cKT_Fix* second = fixtures.Get_Fixture(b);
    // Ids that name no fixture go last; among themselves they are equal, which keeps the order strict.
    if (first == nullptr) return second == nullptr ? 0 : 1;
    if (second == nullptr) return -1;
    const KT_GameTime time_a = first->Get_Time();
    const KT_GameTime time_b = second->Get_Time();
    if (time_a != time_b) return time_a < time_b ? -1 : 1;
    const cKT_Club* home_a = first->Get_Home_Club();
    const cKT_Club* home_b = second->Get_Home_Club();
    // A missing home club counts as name 0 and so sorts first within its time. The unsigned values
    // are compared, not subtracted, because 3 - 5 would wrap to a large positive number.
    const uint32_t name_a = home_a != nullptr ? home_a->name_ref : 0;
    const uint32_t name_b = home_b != nullptr ? home_b->name_ref : 0;
    if (name_a == name_b) return 0;
    return name_a < name_b ? -1 : 1;
}

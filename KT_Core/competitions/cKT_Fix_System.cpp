/** @file cKT_Fix_System.cpp The fixture system: days, slots and pool, scheduling with clash resolution, and the day's playing. */
#include "cKT_Fix_System.h"

#include <algorithm>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace {

// Schedules fixtures and plays them day by day. Each fixture is reachable through its slot, its
// day's list and the per-club index lists, while the pool tracks which indexes are taken, so every
// change has to keep these four in step. Add_Fixture works out a date and settles clashes by
// deleting a friendly or moving one of the two fixtures, which calls Add_Fixture again.
// Prepare_Next_Day plays tomorrow's fixtures except those of the user's definition, and
// Play_Fixtures plays these on the day itself. Initialise has to run first, since without slots
// nothing can be added. Days are matched by the date bits alone.
BPC_PackedTime Date_Only(BPC_PackedTime date) { return date & 0x1FFFFFu; }

bool Is_Fixture_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Fixture && id.GetItemIndex() != 0; }

// A club index that fits the fixture's 11-bit fields.
bool Is_Fixture_Club(cID id) { return Is_Club_ID(id) && id.GetItemIndex() <= cKT_Club::MAX_INDEX; }

cKT_Club* Fix_System_Current_User_Club() {
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return nullptr;
    return KT_Game_Core->clubs.Find(KT_Game_Core->users.current_user->Get_Club_ID(nullptr));
}

}  // namespace

cKT_Fix_System::cKT_Fix_System() = default;

cKT_Fix_System::~cKT_Fix_System() { Clear(); }

void cKT_Fix_System::Clear() {
    if (slots != nullptr)
        for (int32_t i = 0; i < capacity; ++i) delete slots[i];
    // The fixtures are owned through the slots, so they are deleted before the array goes.
    slots.reset();
    club_slots.clear();
    days_by_date.clear();
    days.clear();
    pool.Free();
    // The capacity is reset only now because the old value bounded the delete loop above.
    capacity = CAPACITY;
    flags &= ~FLAG_NEXT_MATCH_POSTED;
    depth = 0;
}

int32_t cKT_Fix_System::Initialise() {
    Clear();
    if (!pool.Initialise(CAPACITY, false)) {
        BPC_ErrorPrintf("Cant initialise the Unique ID systemin cKT_Fix_System");
        return 0;
    }
    // make_unique sets every slot to null, and null is what marks a slot as free. When the pool
    // fails above, slots stays null and lookups and additions are refused.
    slots = std::make_unique<cKT_Fix*[]>(CAPACITY);
    return 1;
}

cKT_Fix_Day* cKT_Fix_System::Find_Day(BPC_PackedTime date) const {
    const auto found = days_by_date.find(Date_Only(date));
    return found != days_by_date.end() ? found->second : nullptr;
}

cKT_Fix_Day* cKT_Fix_System::Get_Or_Create_Day(BPC_PackedTime date) {
    if (cKT_Fix_Day* found = Find_Day(date)) return found;
    auto day = std::make_unique<cKT_Fix_Day>();
    day->date = Date_Only(date);
    const BPC_PackedTime packed = day->date;
    day->time = Recompose_Time(&packed);
    // Days are kept in ascending time, so the new one goes in before the first later day.
    auto at = days.begin();
    while (at != days.end() && (*at)->time <= day->time) ++at;
    // The map takes its plain pointer before the move in the next statement, after which day would
    // be null. The list owns the object, and its address does not change when other days come or
    // go.
    days_by_date[day->date] = day.get();
    return days.insert(at, std::move(day))->get();
}

cKT_Fix_Day* cKT_Fix_System::Get_Day(KT_GameTime time) const {
    BPC_PackedTime packed = 0;
    Decompose_Time(time, &packed);
    return packed != 0 ? Find_Day(packed) : nullptr;
}

cKT_Fix_Day* cKT_Fix_System::Find_Nearest_Day(BPC_PackedTime date) const {
    const BPC_PackedTime packed = Date_Only(date);
    const KT_GameTime time = Recompose_Time(&packed);
    cKT_Fix_Day* nearest = nullptr;
    KT_GameTime best = 0;
    for (const auto& day : days) {
        // The smaller time is taken from the larger, so the distance does not go below zero.
        const KT_GameTime distance = day->time > time ? day->time - time : time - day->time;
        // The strict comparison keeps the first of two equally near days. As the list runs forward
        // in time, a day three days before the date wins over one three days after it.
        if (nearest == nullptr || distance < best) {
            nearest = day.get();
            best = distance;
        }
    }
    return nearest;
}

cKT_Fix* cKT_Fix_System::Get_Fixture_At(int32_t index) const {
    // Index 0 means no fixture, so slot 0 stays unused.
    if (slots == nullptr || index <= 0 || index >= capacity) return nullptr;
    return slots[index];
}

cKT_Fix* cKT_Fix_System::Get_Fixture(cID id) const {
    return Is_Fixture_ID(id) ? Get_Fixture_At(id.GetItemIndex()) : nullptr;
}

int32_t cKT_Fix_System::Count_Fixtures() const {
    int32_t count = 0;
    for (const auto& day : days) count += static_cast<int32_t>(day->fixtures.size());
    return count;
}

// Builds the fixture and enters it in its slot and day, but does not touch the pool: the caller
// has to have taken the index there and has to release it when this returns null. The index is
// checked against the capacity before its slot is read.
cKT_Fix* cKT_Fix_System::Create_Fixture(uint32_t leg, uint16_t competition, cKT_Fix_Day* day, cID fixture_id,
                                        cID home, cID away) {
    cKT_Fix_Comp_Facts facts;
    const int32_t index = fixture_id.GetItemIndex();
    if (slots == nullptr || day == nullptr || competition == 0 ||
        !KT_Comp_Queries().Get_Fix_Competition(competition, &facts) || !Is_Fixture_Club(home) ||
        !Is_Fixture_Club(away) || !Is_Fixture_ID(fixture_id) || index >= capacity || slots[index] != nullptr) {
        BPC_ErrorPrintf("Creating a fixture with Bad information");
        return nullptr;
    }
    auto* fixture = new cKT_Fix();
    fixture->Set_Comp_Index(facts.id.GetItemIndex() != 0 ? facts.id.GetItemIndex() : competition);
    fixture->Set_ID(fixture_id);
    fixture->Set_Home_Index(home.GetItemIndex());
    fixture->Set_Away_Index(away.GetItemIndex());
    fixture->Set_Leg(leg);
    fixture->day = day;
    // The clubs have to be set by now, because Take_Slot files the index under the fixture's home
    // and away club.
    Take_Slot(index, fixture);
    const int32_t definition = facts.definition.GetItemIndex();
    if (definition != 0) {
        // A definition beyond the day's bits is reported, but the fixture is still made; only its
        // bit is missing.
        if (definition < cKT_Fix_Day::DEFINITION_CAPACITY)
            day->Set_Definition(definition);
        else
            BPC_ErrorPrintf("cKT_Fix_Day: definition index [%d] is out of range", definition);
    }
    day->fixtures.push_front(fixture);
    return fixture;
}

// Takes the fixture off its day while it can still name its definition, then frees slot and pool
// index only if the slot really holds this fixture. The day stays even when it is now empty, so
// callers follow up with Delete_Day_If_Empty.
void cKT_Fix_System::Delete_Fixture(cKT_Fix* fixture) {
    if (fixture == nullptr) return;
    if (fixture->day != nullptr) fixture->day->Remove_Fixture(fixture);
    const int32_t index = static_cast<int32_t>(fixture->Get_Index());
    if (slots != nullptr && index > 0 && index < capacity && slots[index] == fixture) {
        Free_Slot(index);
        pool.Release(index);
    }
    delete fixture;
}

// Each club's list of indexes is kept sorted, so entries can be found by binary search: adding 5
// to {3, 9} gives {3, 5, 9}. The outer vector grows to the highest club index seen.
void cKT_Fix_System::Take_Slot(int32_t index, cKT_Fix* fixture) {
    slots[index] = fixture;
    for (const uint16_t club : {fixture->Get_Home_Index(), fixture->Get_Away_Index()}) {
        if (club >= club_slots.size()) club_slots.resize(static_cast<size_t>(club) + 1);
        std::vector<int32_t>& held = club_slots[club];
        const auto at = std::lower_bound(held.begin(), held.end(), index);
        // A club playing itself is listed once.
        if (at == held.end() || *at != index) held.insert(at, index);
    }
}

// Finds the lists through the fixture's present club indexes, so these must not change between
// Take_Slot and this call, or the old club would keep a stale entry.
void cKT_Fix_System::Free_Slot(int32_t index) {
    const cKT_Fix* fixture = slots[index];
    slots[index] = nullptr;
    if (fixture == nullptr) return;
    for (const uint16_t club : {fixture->Get_Home_Index(), fixture->Get_Away_Index()}) {
        if (club >= club_slots.size()) continue;
        std::vector<int32_t>& held = club_slots[club];
        const auto at = std::lower_bound(held.begin(), held.end(), index);
        if (at != held.end() && *at == index) held.erase(at);
    }
}

// Destroys the day when its last fixture has gone, so the caller's pointer must not be used
// afterwards. The map entry goes first, and only if it names this very day.
void cKT_Fix_System::Delete_Day_If_Empty(cKT_Fix_Day* day) {
    if (day == nullptr || !day->fixtures.empty()) return;
    if (const auto found = days_by_date.find(day->date); found != days_by_date.end() && found->second == day)
        days_by_date.erase(found);
    days.remove_if([day](const std::unique_ptr<cKT_Fix_Day>& held) { return held.get() == day; });
}

bool cKT_Fix_System::Target_Date(const cKT_Calendar_Entry* entry, uint16_t competition, BPC_PackedTime* date) {
    cKT_Fix_Comp_Facts facts;
    if (entry == nullptr || !KT_Comp_Queries().Get_Fix_Competition(competition, &facts)) return false;
    BPC_PackedTime packed = 0;
    if (Decompose_Time(entry->date, &packed) == 0 && packed == 0) return false;
    // The entry's date belongs to the competition's first season, and its distance in years from
    // that season's first date is carried over. With a first date in 2000, an entry in 2001 and a
    // season starting in 2005, the offset is 1 and the fixture falls in 2006.
    const int32_t offset = static_cast<int32_t>(Packed_Year(packed)) - static_cast<int32_t>(Packed_Year(facts.first_date));
    const int32_t year = static_cast<int32_t>(Packed_Year(facts.season_start)) + offset;
    if (year < BPC_FIRST_YEAR || year > BPC_LAST_YEAR) return false;
    packed = Date_Only(packed);
    // A fixed entry keeps its exact day and month in the new year; other entries are left to
    // Shift_Time_To_Year.
    if (entry->Is_Fixed())
        packed = Make_Packed_Time(Packed_Day(packed), Packed_Month(packed), static_cast<uint32_t>(year));
    else
        Shift_Time_To_Year(&packed, year);
    *date = Date_Only(packed);
    return true;
}

cKT_Fix* cKT_Fix_System::Add_Fixture(cID fixture_id, cKT_Calendar_Entry* entry, uint16_t competition, cID home,
                                     cID away, uint32_t leg) {
    // The depth counts nested moves; it is back at 0 whenever the outermost request returns.
    ++depth;
    cKT_Fix* fixture = nullptr;
    // Both the retry of a new fixture and the move of a clashing one come back through here. The
    // limit ends a chain in which fixtures keep pushing each other around, and the null is handed
    // back up through the levels.
    if (depth > RECURSION_LIMIT) {
        cKT_Fix_Comp_Facts facts;
        KT_Comp_Queries().Get_Fix_Competition(competition, &facts);
        BPC_ErrorPrintf("Add Fixture Error: RECURSE forever: in competition [%s] - Adding [%d] - [%d]", facts.name,
                        home.GetItemIndex(), away.GetItemIndex());
    } else {
        fixture = Add_Fixture_Guarded(fixture_id, entry, competition, home, away, leg);
    }
    --depth;
    return fixture;
}

cKT_Fix* cKT_Fix_System::Add_Fixture_Guarded(cID fixture_id, cKT_Calendar_Entry* entry, uint16_t competition,
                                              cID home, cID away, uint32_t leg) {
    if (slots == nullptr || !Is_Fixture_Club(home) || !Is_Fixture_Club(away)) return nullptr;
    cKT_Fix_Comp_Facts facts;
    if (!KT_Comp_Queries().Get_Fix_Competition(competition, &facts)) return nullptr;
    BPC_PackedTime date = 0;
    // Target_Date refuses a null entry, so entry can be used freely below.
    if (!Target_Date(entry, competition, &date)) return nullptr;

    if (cKT_Fix* clash = Find_Clash(date, home, away)) {
        const bool new_fixed = entry->Is_Fixed();
        const bool clash_fixed = clash->calendar_entry != nullptr && clash->calendar_entry->Is_Fixed();
        if (new_fixed && clash_fixed) {
            BPC_ErrorPrintf("Trying to schedule a fixed day on a fixed day - Comp [%s]", facts.name);
            return nullptr;
        }
        cKT_Fix_Comp_Facts clash_facts;
        // A clashing fixture whose competition gives no facts counts as priority 50.
        const int32_t clash_priority =
            KT_Comp_Queries().Get_Fix_Competition(clash->Get_Comp_Index(), &clash_facts) ? clash_facts.priority : 50;
        // The new fixture wins the day on equal priority. With 50 against 50 the clash moves, with
        // 40 against 60 the new one looks for another day, and a fixed new one at 40 still moves
        // the clash at 60. A fixed clash stays.
        const bool clash_moves = (facts.priority >= clash_priority || new_fixed) && !clash_fixed;
        // A friendly gives way whatever the priorities are; it is deleted, not moved. Its day is
        // noted first because the fixture is gone when the empty day is looked at.
        if (clash->Is_Friendly()) {
            cKT_Fix_Day* day = clash->day;
            Delete_Fixture(clash);
            Delete_Day_If_Empty(day);
        } else if (!clash_moves) {
            // The new fixture gives way: it asks for another entry and starts over, since that day
            // can hold a clash too.
            cKT_Calendar_Entry* other = KT_Comp_Queries().Reschedule(competition, entry, home, away);
            if (other == nullptr) return nullptr;
            return Add_Fixture(fixture_id, other, competition, home, away, leg);
        } else {
            const uint16_t clash_comp = clash->Get_Comp_Index();
            const cID clash_home = clash->Get_Home_Club_ID();
            const cID clash_away = clash->Get_Away_Club_ID();
            cKT_Calendar_Entry* other =
                KT_Comp_Queries().Reschedule(clash_comp, clash->calendar_entry, clash_home, clash_away);
            // With no other day the fixture on the day stays as it is, and the new one is not made.
            if (other == nullptr) return nullptr;
            // The moved fixture keeps its own index, so a caller's index for the new one stays free.
            cID clash_id;
            clash->Get_ID(&clash_id);
            const uint32_t clash_leg = clash->Get_Leg();
            // Nested moves may empty and delete days: the clash's day is found again by its date afterwards.
            const BPC_PackedTime clash_date = clash->day->date;
            cKT_Calendar_Entry* clash_entry = clash->calendar_entry;
            // The clash has to leave its day, slot and pool index before it is added again.
            // Otherwise the nested call would refuse its id as taken.
            clash->day->Remove_Fixture(clash);
            Free_Slot(clash_id.GetItemIndex());
            pool.Release(clash_id.GetItemIndex());
            clash->day = nullptr;
            if (Add_Fixture(clash_id, other, clash_comp, clash_home, clash_away, clash_leg) == nullptr) {
                // Nothing is lost when the move fails: the fixture goes back where it was.
                cKT_Fix_Day* clash_day = Get_Or_Create_Day(clash_date);
                // Undoes the removal step by step: the index is taken again, then the slot, then
                // the place on the day.
                pool.Reserve(clash_id.GetItemIndex());
                Take_Slot(clash_id.GetItemIndex(), clash);
                clash->day = clash_day;
                clash->calendar_entry = clash_entry;
                clash_day->fixtures.push_front(clash);
                const cID definition = clash->Get_Definition_ID();
                // Taking the fixture off may have cleared the definition's bit, so it is set
                // again.
                if (definition.GetItemIndex() != 0) clash_day->Set_Definition(definition.GetItemIndex());
                return nullptr;
            }
            Delete_Day_If_Empty(Find_Day(clash_date));
            // The nested call built a new object with the same id, so this one is no longer
            // referenced by slot or day. Pointers to it end here, while its id now leads to the
            // moved fixture.
            delete clash;
        }
    }

    int32_t index = 0;
    if (Is_Fixture_ID(fixture_id)) {
        index = fixture_id.GetItemIndex();
        // An index asked for by the caller is refused when taken, not swapped for another, because
        // a moved fixture must keep its id.
        if (index >= capacity || pool.IsUsed(index) || slots[index] != nullptr) return nullptr;
        pool.Reserve(index);
    } else {
        index = pool.Allocate();
        if (index <= 0) {
            BPC_ErrorPrintf("cKT_Fix_System: no free fixture index for [%d] - [%d]", home.GetItemIndex(),
                            away.GetItemIndex());
            return nullptr;
        }
    }
    // Noted beforehand so that a failed creation removes only a day that was made for it.
    const bool new_day = Find_Day(date) == nullptr;
    cKT_Fix_Day* day = Get_Or_Create_Day(date);
    cKT_Fix* fixture =
        Create_Fixture(leg, competition, day, cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(index)), home, away);
    if (fixture == nullptr) {
        pool.Release(index);
        if (new_day) Delete_Day_If_Empty(day);
        return nullptr;
    }
    // Later clashes need the entry to tell whether this fixture is fixed and to find it another
    // day.
    fixture->calendar_entry = entry;
    return fixture;
}

// Runs on the day before the matches. The result is the current error code, also when there is
// nothing to play.
int32_t cKT_Fix_System::Prepare_Next_Day(BPC_PackedTime today) {
    BPC_PackedTime tomorrow = Date_Only(today);
    Increment_Day(&tomorrow);
    cKT_Fix_Day* day = Find_Day(tomorrow);
    if (day == nullptr) return BPC_Error().GetCurrent();

    cKT_Club* user_club = Fix_System_Current_User_Club();
    cKT_Fix* user_fixture = user_club != nullptr ? day->Find_Club_Fixture(user_club->id, cID(), false) : nullptr;
    // The flag keeps the chairman's message from being posted again until it is cleared, as Clear
    // does. Friendlies are not announced.
    if (user_fixture != nullptr && (flags & FLAG_NEXT_MATCH_POSTED) == 0 && !user_fixture->Is_Friendly()) {
        const cID opponent = user_fixture->Get_Opponent_ID(user_club->id);
        KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(user_club), MESSAGE_NEXT_MATCH, &opponent, 1);
        flags |= FLAG_NEXT_MATCH_POSTED;
    }

    // Only fixtures of the user's definition wait for his match day, where the day's job plays them; a
    // fixture without a definition matches no definition, so it is played now like any other.
    const cID user_definition = user_fixture != nullptr ? user_fixture->Get_Definition_ID() : cID();
    const bool holds_back = user_fixture != nullptr && user_definition.GetItemIndex() != 0;
    // Playing books results but never removes fixtures; the list is copied all the same.
    const std::vector<cKT_Fix*> listed(day->fixtures.begin(), day->fixtures.end());
    for (cKT_Fix* fixture : listed) {
        // Checked before each match, so a fatal error in one stops the rest.
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        if (fixture->Has_Been_Played()) continue;
        // With the user playing in definition 3, its other fixtures wait as well, while those of
        // definition 7 are played now.
        if (fixture == user_fixture || (holds_back && fixture->Get_Definition_ID() == user_definition)) continue;
        fixture->Play();
    }

    if (user_fixture != nullptr) {
        // Worked out only so that the user hears of a sell-out; nothing is stored or booked.
        if (cKT_Club* home = user_fixture->Get_Home_Club())
            KT_Club_Services().Calc_Attendance(*home, user_fixture->Get_Away_Club_ID(), user_fixture->Get_Fixture_Kind(),
                                               user_fixture->Get_Venue(), true, false);
        cID id;
        user_fixture->Get_ID(&id);
        if (cKT_IMBase* message = KT_Informer_Queries().Add_Message(id, MESSAGE_MATCH_DAY, &id, 1))
            KT_Informer_Queries().Move_To_Reserved_Line(message);
    }
    return BPC_Error().GetCurrent();
}

// Run this before the user's own match is played. The search takes unplayed fixtures only, so
// afterwards it would find none for his club and return without playing the others of the
// definition.
int32_t cKT_Fix_System::Play_Fixtures() {
    if (KT_Game_Core == nullptr) return BPC_Error().GetCurrent();
    cKT_Fix_Day* day = Find_Day(KT_Game_Core->clock.packed_now);
    cKT_Club* user_club = Fix_System_Current_User_Club();
    if (day == nullptr || user_club == nullptr) return BPC_Error().GetCurrent();
    cKT_Fix* user_fixture = day->Find_Club_Fixture(user_club->id, cID(), false);
    if (user_fixture == nullptr) return BPC_Error().GetCurrent();
    cKT_Fix* same[DAY_FIXTURES] = {};
    const int32_t count = day->Get_Definition_Fixtures(same, DAY_FIXTURES, user_fixture->Get_Definition_ID());
    // The user's own fixture is one of those counted, so fewer than two leaves nothing to play. A
    // fixture without a definition gives 0 and ends here too; Prepare_Next_Day did not hold any
    // others back for it.
    if (count < 2) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < count; ++i) {
        if (BPC_ISFATAL()) break;
        // A played fixture is never played and booked twice.
        if (same[i]->Has_Club(user_club->id) || same[i]->Has_Been_Played()) continue;
        same[i]->Play();
    }
    return BPC_Error().GetCurrent();
}

namespace {
// Borrowed, not owned: an installed system has to outlive its use here.
cKT_Fix_System* g_fix_system_installed = nullptr;
}  // namespace

// The built-in system is created on the first call, even when another one is installed, and serves
// whenever none is.
cKT_Fix_System& KT_Fixtures() {
    static cKT_Fix_System game;
    return g_fix_system_installed != nullptr ? *g_fix_system_installed : game;
}
// Passing null goes back to the built-in system. Fixtures are not carried over from one system to
// the other.
void KT_Set_Fixtures(cKT_Fix_System* fixtures) { g_fix_system_installed = fixtures; }

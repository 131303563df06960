/** @file cKT_Fix_System_test.cpp The fixture system: days, scheduling with clashes and the recursion guard, the pool, lookups, the day's playing and the save blocks. */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_FixFakes.h"
#include "KT_InformerFake.h"
#include "KT_SaveHarness.h"
#include "cKT_Fix_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using fix_test::Comp_ID;
using fix_test::Fixture_ID;

// Tests the fixture system from laying a fixture to playing, saving and loading it. The test class
// registers fakes for competitions, the match engine, the inbox and club services, then
// initialises the system, so what the system asks of them can be recorded and checked. Most tests
// lay fixtures through Add, which goes through scheduling and may move, delete or refuse fixtures,
// and then look at days, slots and counts. The slots, the day lists and the count describe the
// same fixtures, and several tests compare them with each other after a change.
BPC_PackedTime Day(uint32_t day, uint32_t month, uint32_t year) { return Make_Packed_Time(day, month, year); }

// Clubs' attendance: records each call.
class cAttendanceServices : public club_test::cFakeClubServices {
public:
    // Writes the call as text, such as "5v6 kind 1 book", so that a test can compare the order and
    // the flags of all calls at once. The attendance returned is fixed and the stadium is ignored.
    uint32_t Calc_Attendance(cKT_Club& home, cID away, int32_t kind, cID stadium, bool warnings, bool book) override {
        calls.push_back(std::to_string(home.id.GetItemIndex()) + "v" + std::to_string(away.GetItemIndex()) + " kind " +
                        std::to_string(kind) + (warnings ? " warn" : "") + (book ? " book" : ""));
        (void)stadium;
        return 30000;
    }
    std::vector<std::string> calls;
};

class FixSystem : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_HAM_Engine(&ham);
        KT_Set_Informer_Queries(&inbox);
        KT_Set_Club_Services(&attendance);
        ASSERT_EQ(fixtures.Initialise(), 1);
        // The name index falls as the club index rises, so an order by name is the reverse of an
        // order by club index and the two cannot be confused.
        for (uint16_t club = 1; club <= 12; ++club) Add_Club(club).name_ref = 100 - club;
        comps.Add_Competition(1, 5, 1, 50);    // league, definition 5
        comps.Add_Competition(2, 6, 5, 70);    // cup, definition 6, higher priority
        comps.Add_Competition(3, 7, 5, 30);    // cup, definition 7, lower priority
        comps.Add_Competition(4, 0, 5, 50);    // friendlies, no definition
    }
    void TearDown() override {
        fixtures.Clear();
        KT_Set_HAM_Engine(nullptr);
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    // The empty id leaves the choice of index to the system. The result is null when the fixture
    // is refused, so callers check it before use.
    cKT_Fix* Add(uint16_t comp, uint16_t home, uint16_t away, cKT_Calendar_Entry* entry, uint32_t leg = 0) {
        return fixtures.Add_Fixture(cID(), entry, comp, Club_ID(home), Club_ID(away), leg);
    }
    // The blocks as the game reads them: the fixtures, then the check of their clubs after the clubs' block.
    int32_t Load_With_Clubs() {
        // The clubs are checked only after the blocks have loaded without an error. The return
        // value is the current error, so a refusal by either step reaches the caller.
        if (fixtures.Load_Blocks() == BPC_ERR_OK) fixtures.Refuse_Unknown_Clubs();
        return BPC_Error().GetCurrent();
    }
    cKT_Fix* Friendly(uint16_t home, uint16_t away, cKT_Calendar_Entry* entry) {
        cKT_Fix* f = Add(4, home, away, entry);
        // The flag is set once the fixture has its place, so while it is being laid the system
        // still sees an ordinary fixture.
        if (f != nullptr) f->Set_Friendly(true);
        return f;
    }
    // An ASSERT that fails in here returns from this helper only, and the calling test goes on.
    void Make_User(uint16_t club) {
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_ID(cID(KTCORE_TYPEID_User, 1));
        core().users.current_user->Set_Club_ID(Club_ID(club));
    }
    // Keeps the order in which the day holds its fixtures. A missing day and a day without
    // fixtures both give an empty list.
    std::vector<uint32_t> Day_Indexes(BPC_PackedTime date) const {
        std::vector<uint32_t> out;
        if (const cKT_Fix_Day* day = fixtures.Find_Day(date))
            for (const cKT_Fix* f : day->fixtures) out.push_back(f->Get_Index());
        return out;
    }

    fix_test::cFakeFixComps comps;
    fix_test::cFakeHAM ham;
    informer_test::cRecordingInformer inbox;
    cAttendanceServices attendance;
    cKT_Fix_System fixtures;
};

TEST_F(FixSystem, DaysStayInDateOrderAndAreFoundByDateAlone) {
    // Given out of order, so that the sorted result cannot come from the order of creation.
    const BPC_PackedTime dates[] = {Day(10, 8, 2002), Day(3, 8, 2002), Day(20, 9, 2002), Day(5, 8, 2002)};
    for (BPC_PackedTime date : dates) fixtures.Get_Or_Create_Day(date);
    fixtures.Get_Or_Create_Day(Make_Packed_Time(10, 8, 2002, 15, 30));  // same date, another time of day
    std::vector<BPC_PackedTime> order;
    for (const auto& day : fixtures.Get_Days()) order.push_back(day->date);
    EXPECT_EQ(order, (std::vector<BPC_PackedTime>{Day(3, 8, 2002), Day(5, 8, 2002), Day(10, 8, 2002), Day(20, 9, 2002)}));
    ASSERT_NE(fixtures.Find_Day(Make_Packed_Time(5, 8, 2002, 20, 45)), nullptr);
    EXPECT_EQ(fixtures.Find_Day(Make_Packed_Time(5, 8, 2002, 20, 45))->date, Day(5, 8, 2002));
    EXPECT_EQ(fixtures.Find_Day(Day(6, 8, 2002)), nullptr);
    // Get_Day is asked with a game time, where Find_Day takes a packed one; the added 600 must not
    // lead it to another day.
    EXPECT_EQ(fixtures.Get_Day(club_test::Date(20, 9, 2002) + 600)->date, Day(20, 9, 2002));
    // Nearest: 4 August lies one day from both the 3rd and the 5th: the earlier wins.
    EXPECT_EQ(fixtures.Find_Nearest_Day(Day(4, 8, 2002))->date, Day(3, 8, 2002));
    // A date beyond the last day gives the last day, however far away it lies.
    EXPECT_EQ(fixtures.Find_Nearest_Day(Day(1, 1, 2010))->date, Day(20, 9, 2002));
}

TEST_F(FixSystem, ClashesAreResolvedByPriorityFixedDatesAndFriendlies) {
    constexpr uint32_t FIXED = cKT_Calendar_Entry::FIXED_DATE | cKT_Calendar_Entry::MATCH_DAY;
    constexpr uint32_t FREE = cKT_Calendar_Entry::MATCH_DAY;
    // OLD is the fixture already on 10 August and NEW the one added after it. They clash because
    // club 2 plays in both, 1 v 2 and 3 v 2.
    enum Outcome { NEW_ON_DAY_OLD_MOVED, NEW_MOVED, NEW_ON_DAY_OLD_DELETED, REFUSED };
    const struct {
        const char* what;
        uint16_t old_comp;
        uint32_t old_type;
        bool old_friendly;
        uint16_t new_comp;
        uint32_t new_type;
        bool spares;  // Reschedule finds a day
        Outcome outcome;
        const char* message;
    } cases[] = {
        {"higher priority arrives", 1, FREE, false, 2, FREE, true, NEW_ON_DAY_OLD_MOVED, nullptr},
        {"equal priority arrives", 1, FREE, false, 1, FREE, true, NEW_ON_DAY_OLD_MOVED, nullptr},
        {"lower priority arrives", 1, FREE, false, 3, FREE, true, NEW_MOVED, nullptr},
        {"fixed date arrives with lower priority", 1, FREE, false, 3, FIXED, true, NEW_ON_DAY_OLD_MOVED, nullptr},
        {"higher priority meets a fixed date", 1, FIXED, false, 2, FREE, true, NEW_MOVED, nullptr},
        {"fixed meets fixed", 1, FIXED, false, 2, FIXED, true, REFUSED,
         "Trying to schedule a fixed day on a fixed day - Comp [Comp]"},
        {"friendly in the way", 4, FREE, true, 3, FREE, true, NEW_ON_DAY_OLD_DELETED, nullptr},
        {"no day for the fixture that should move", 1, FREE, false, 2, FREE, false, REFUSED, nullptr},
        {"no day for the fixture that yields", 1, FREE, false, 3, FREE, false, REFUSED, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures.Initialise();
        // Spare days left from the case before would let a fixture move where the case expects a
        // refusal.
        comps.spares.clear();
        cKT_Calendar_Entry* old_entry = comps.Entry(c.old_comp, 10, 8, 2002, c.old_type);
        cKT_Calendar_Entry* new_entry = comps.Entry(c.new_comp, 10, 8, 2002, c.new_type);
        if (c.spares) {
            // The spare days differ, so the final date tells which fixture moved: the 17th for the
            // old and the 24th for the new. With equal priority both days belong to competition 1,
            // and the old fixture is offered the 17th first.
            comps.spares[c.old_comp].push_back(comps.Entry(c.old_comp, 17, 8, 2002));
            comps.spares[c.new_comp].push_back(comps.Entry(c.new_comp, 24, 8, 2002));
        }
        cKT_Fix* old = c.old_friendly ? Friendly(1, 2, old_entry) : Add(c.old_comp, 1, 2, old_entry);
        ASSERT_NE(old, nullptr);
        // Read before the new fixture is added, because the friendly case deletes the old one and
        // the pointer must not be used after that.
        const uint32_t old_index = old->Get_Index();
        DebugCapture capture;
        cKT_Fix* added = Add(c.new_comp, 3, 2, new_entry);
        if (c.message != nullptr) {
            EXPECT_TRUE(capture.Has(c.message));
        }
        const std::vector<uint32_t> on_day = Day_Indexes(Day(10, 8, 2002));
        switch (c.outcome) {
            case NEW_ON_DAY_OLD_MOVED:
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(on_day, std::vector<uint32_t>{added->Get_Index()});
                ASSERT_EQ(Day_Indexes(Day(17, 8, 2002)).size(), 1u);
                // A moved fixture keeps its index, so the index noted before the clash still leads
                // to the fixture with home club 1.
                EXPECT_EQ(fixtures.Get_Fixture_At(static_cast<int32_t>(old_index))->Get_Home_Index(), 1);
                EXPECT_EQ(fixtures.Get_Fixture_At(static_cast<int32_t>(old_index))->Get_Day_Date(), Day(17, 8, 2002));
                break;
            case NEW_MOVED:
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(on_day, std::vector<uint32_t>{old_index});
                EXPECT_EQ(added->Get_Day_Date(), Day(24, 8, 2002));
                break;
            case NEW_ON_DAY_OLD_DELETED:
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(on_day, std::vector<uint32_t>{added->Get_Index()});
                // The friendly is dropped even though its competition has a spare day on the 17th.
                EXPECT_EQ(fixtures.Count_Fixtures(), 1);
                break;
            case REFUSED:
                EXPECT_EQ(added, nullptr);
                // A refusal must leave the old fixture where it was, also when the system had
                // begun to look for another day for it.
                EXPECT_EQ(on_day, std::vector<uint32_t>{old_index});
                EXPECT_EQ(fixtures.Count_Fixtures(), 1);
                break;
        }
        // The pool holds exactly the fixtures in the slots.
        int32_t held = 0;
        // Starts at 1, because index 0 is not a valid fixture; the load test below refuses a
        // record that carries it.
        for (int32_t i = 1; i < cKT_Fix_System::CAPACITY; ++i)
            if (fixtures.Get_Fixture_At(i) != nullptr) ++held;
        EXPECT_EQ(held, fixtures.Count_Fixtures());
    }
}

TEST_F(FixSystem, EndlessMovesStopAtTheGuardAndTheNextRequestWorks) {
    cKT_Calendar_Entry* date = comps.Entry(1, 10, 8, 2002);
    ASSERT_NE(Add(1, 1, 2, date), nullptr);
    // The yielding fixture is always offered the same clashing day again.
    comps.always_reschedule = comps.Entry(3, 10, 8, 2002);
    DebugCapture capture;
    // Competition 3 has priority 30 against 50 and shares club 1 with the fixture in place, so the
    // new fixture has to yield. It is then offered 10 August again, where the same clash waits.
    EXPECT_EQ(Add(3, 1, 4, comps.always_reschedule), nullptr);
    EXPECT_TRUE(capture.Has("Add Fixture Error: RECURSE forever: in competition [Comp] - Adding [1] - [4]"));
    // Counts how often a new day was asked for before the guard gave up.
    EXPECT_EQ(comps.reschedules.size(), 100u);
    EXPECT_EQ(fixtures.Count_Fixtures(), 1);
    comps.always_reschedule = nullptr;
    capture.Clear();
    // Clubs 5 and 6 clash with nobody. Success without a message shows that the guard's state did
    // not outlast the refused request.
    cKT_Fix* next = Add(1, 5, 6, date);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(capture.Get().empty());
    EXPECT_EQ(fixtures.Count_Fixtures(), 2);
}

TEST_F(FixSystem, CalendarDatesMoveIntoTheCompetitionsSeason) {
    // Calendar dates are written for a season that begins in 2002, while the competition's own
    // begins in 2006. The shift is four years, so a date in March 2003 lands in 2007.
    comps.competitions[1].first_date = Day(1, 7, 2002);
    comps.competitions[1].season_start = Day(1, 7, 2006);
    const struct {
        const char* what;
        BPC_PackedTime entry;
        uint32_t type;
        uint32_t year;
    } cases[] = {
        {"free date keeps its weekday", Day(10, 8, 2002), 0x002, 2006},
        {"second reference year", Day(1, 3, 2003), 0x002, 2007},
        {"fixed date keeps day and month", Day(26, 12, 2002), 0x202, 2006},
        {"fixed date of the second year", Day(3, 1, 2003), 0x202, 2007},
    };
    uint16_t home = 1;
    for (const auto& c : cases) {
        cKT_Calendar_Entry* entry =
            comps.Entry(1, Packed_Day(c.entry), Packed_Month(c.entry), Packed_Year(c.entry), c.type);
        cKT_Fix* f = Add(1, home, static_cast<uint16_t>(home + 1), entry);
        // Each case takes the next two clubs, 1 v 2, 3 v 4 and so on, so a clash cannot move a
        // fixture and blur the date under test.
        home = static_cast<uint16_t>(home + 2);
        ASSERT_NE(f, nullptr) << c.what;
        const BPC_PackedTime played = f->Get_Day_Date();
        EXPECT_EQ(Packed_Year(played), c.year) << c.what;
        EXPECT_EQ(f->calendar_entry, entry) << c.what;
        if ((c.type & cKT_Calendar_Entry::FIXED_DATE) != 0) {
            EXPECT_EQ(played, Day(Packed_Day(c.entry), Packed_Month(c.entry), c.year)) << c.what;
        } else {
            // A copy, since Get_Day_Of_Week takes the address of its argument and the table entry
            // is const.
            BPC_PackedTime given = c.entry;
            EXPECT_EQ(Get_Day_Of_Week(&played), Get_Day_Of_Week(&given)) << c.what;
            const BPC_PackedTime same_day = Day(Packed_Day(c.entry), Packed_Month(c.entry), c.year);
            // 10 August 2002 is a Saturday but 10 August 2006 a Thursday, so a date that keeps its
            // weekday has to leave the 10th; the closest Saturdays are the 5th and the 12th.
            const int32_t apart = Get_Day_Of_Year(&played) - Get_Day_Of_Year(&same_day);
            EXPECT_LE(apart < 0 ? -apart : apart, 6) << c.what;  // within the week
        }
    }
}

TEST_F(FixSystem, ThePoolHandsOutOneIndexPerFixtureAndAFullPoolMakesNothing) {
    cKT_Calendar_Entry* entry = comps.Entry(1, 10, 8, 2002);
    // A given index is taken; the same index again is refused.
    cKT_Fix* given = fixtures.Add_Fixture(Fixture_ID(4000), entry, 1, Club_ID(1), Club_ID(2), 1);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->Get_Index(), 4000u);
    EXPECT_EQ(given->Get_Leg(), 1u);
    // The day and the clubs are free here, so the index already in use is the one reason to
    // refuse.
    EXPECT_EQ(fixtures.Add_Fixture(Fixture_ID(4000), comps.Entry(1, 11, 8, 2002), 1, Club_ID(3), Club_ID(4), 0), nullptr);
    // Bad sides and competitions make nothing.
    DebugCapture capture;
    // Index 4 does exist as a club; the id fails by its type.
    EXPECT_EQ(fixtures.Add_Fixture(cID(), entry, 1, Club_ID(3), cID(KTCORE_TYPEID_Player, 4), 0), nullptr);
    EXPECT_EQ(fixtures.Add_Fixture(cID(), entry, 99, Club_ID(3), Club_ID(4), 0), nullptr);
    EXPECT_EQ(fixtures.Create_Fixture(0, 99, fixtures.Find_Day(Day(10, 8, 2002)), Fixture_ID(9), Club_ID(3), Club_ID(4)),
              nullptr);
    EXPECT_TRUE(capture.Has("Creating a fixture with Bad information"));
    EXPECT_EQ(fixtures.Count_Fixtures(), 1);

    // Fill every index on one day per fixture pair, then one more.
    int32_t made = 1;
    // One fixture exists already, so 8189 are left. Each n is a new date in the first 28 days of a
    // month, 336 to a year, which keeps all dates valid; six fixtures a day need 1365 dates, from
    // 2003 into 2007.
    for (uint32_t n = 0; made < 8190; ++n) {
        const BPC_PackedTime date = Day(1 + n % 28, 1 + (n / 28) % 12, 2003 + n / 336);
        BPC_PackedTime stripped = date;
        const KT_GameTime time = Recompose_Time(&stripped);
        cKT_Calendar_Entry* e = comps.Entry(1, 1, 1, 2002);
        e->date = time;
        // With the two dates equal there is no shift between reference season and played season,
        // so the fixture lands on the date just written into the entry.
        comps.competitions[1].first_date = comps.competitions[1].season_start = Day(1, 1, 2002);
        e->day_type = 0x202;  // fixed: the date stays
        // Six pairs use the twelve clubs once each, 1 v 2 to 11 v 12, so no two fixtures of a day
        // clash.
        for (uint16_t pair = 0; pair < 6 && made < 8190; ++pair) {
            ASSERT_NE(Add(1, static_cast<uint16_t>(2 * pair + 1), static_cast<uint16_t>(2 * pair + 2), e), nullptr) << made;
            ++made;
        }
    }
    EXPECT_EQ(fixtures.Count_Fixtures(), 8190);
    capture.Clear();
    // The date is unused and the clubs are free on it, so the full pool is what stops this
    // fixture.
    EXPECT_EQ(fixtures.Add_Fixture(cID(), comps.Entry(1, 1, 6, 2002, 0x202), 1, Club_ID(1), Club_ID(2), 0), nullptr);
    EXPECT_EQ(fixtures.Count_Fixtures(), 8190);
    EXPECT_EQ(fixtures.Find_Day(Day(1, 6, 2002)), nullptr);  // no empty day left behind
}

// The defaults set no condition: empty ids, open dates, leg -1 for either leg and format 0. A test
// names only the conditions up to the one it needs.
cKT_Fix_Filter Filter(cID club = cID(), cID competition = cID(), KT_GameTime from = 0, KT_GameTime to = 0,
                      int32_t leg = -1, int32_t skip_friendlies = 0, uint32_t format = 0, bool played_only = false) {
    cKT_Fix_Filter filter;
    filter.club = club;
    filter.competition = competition;
    filter.from = from;
    filter.to = to;
    filter.leg = leg;
    filter.skip_friendlies = skip_friendlies;
    filter.format = format;
    filter.played_only = played_only;
    return filter;
}

TEST_F(FixSystem, FindFixturesAppliesEveryConditionOfTheFilter) {
    comps.competitions[2].play_amount = 2;
    // The order of creation is the index order that the expected lists rely on, and it differs
    // from the order by date.
    cKT_Fix* a = Add(1, 1, 2, comps.Entry(1, 10, 8, 2002));          // league
    cKT_Fix* b = Add(1, 3, 1, comps.Entry(1, 17, 8, 2002));          // league
    cKT_Fix* c = Add(2, 1, 4, comps.Entry(2, 14, 8, 2002));          // cup first leg
    cKT_Fix* d = Add(2, 4, 1, comps.Entry(2, 21, 8, 2002), 1);       // cup second leg
    cKT_Fix* e = Friendly(5, 1, comps.Entry(4, 3, 8, 2002));         // friendly
    ASSERT_TRUE(a && b && c && d && e);
    a->result.Mark_Played(100);
    e->result.Mark_Played(100);
    const KT_GameTime aug14 = club_test::Date(14, 8, 2002);
    const struct {
        const char* what;
        cKT_Fix_Filter filter;
        std::vector<const cKT_Fix*> expected;  // in index order
    } cases[] = {
        {"everything", Filter(), {a, b, c, d, e}},
        {"club", Filter(Club_ID(4)), {c, d}},
        {"club id of the wrong type sets no condition", Filter(cID(KTCORE_TYPEID_Player, 4)), {a, b, c, d, e}},
        {"definition", Filter(cID(), world_test::Cup(6)), {c, d}},
        {"competition", Filter(cID(), Comp_ID(1)), {a, b}},
        {"one day", Filter(cID(), cID(), aug14, aug14), {c}},
        {"from a day on", Filter(cID(), cID(), aug14), {b, c, d}},
        {"second legs", Filter(cID(), cID(), 0, 0, 1), {d}},
        {"no friendlies", Filter(Club_ID(1), cID(), 0, 0, -1, 1), {a, b, c, d}},
        {"format", Filter(cID(), cID(), 0, 0, -1, 0, 1), {a, b}},
        {"played only", Filter(cID(), cID(), 0, 0, -1, 0, 0, true), {a, e}},
    };
    for (const auto& c : cases) {
        cBPC_Filter<cID> list;
        cKT_Fix_Filter filter = c.filter;
        // The first search has no list and only counts; it must give the same number as the search
        // below that also collects the ids.
        EXPECT_EQ(fixtures.Find_Fixtures(filter), static_cast<int32_t>(c.expected.size())) << c.what;
        filter.list = &list;
        ASSERT_EQ(fixtures.Find_Fixtures(filter), static_cast<int32_t>(c.expected.size())) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            cID id;
            c.expected[i]->Get_ID(&id);
            EXPECT_EQ(list.GetAt(static_cast<int32_t>(i)), id) << c.what << " #" << i;
        }
    }
}

TEST_F(FixSystem, FindFixturesByCompetitionMatchesEachFixturesOwnCompetitionWhenTheyInterleave) {
    // Fixtures of several competitions in index order A B A C A D B, so that a run of one competition is broken.
    const uint16_t comps_in_order[] = {1, 2, 1, 3, 1, 4, 2};
    std::vector<cKT_Fix*> made;
    uint32_t day = 1;
    for (const uint16_t comp : comps_in_order) {
        // Home and away lie six apart around the twelve clubs, so they never meet themselves: day
        // 1 gives 2 v 7 and day 7 gives 8 v 1. Club 3 plays only on day 2, in competition 2.
        const uint16_t home = static_cast<uint16_t>(day % 12 + 1), away = static_cast<uint16_t>((day + 5) % 12 + 1);
        made.push_back(Add(comp, home, away, comps.Entry(comp, day, 9, 2002)));
        ASSERT_NE(made.back(), nullptr);
        ++day;
    }
    // Covers the competitions in use and their definitions; competition 9 and definition 8 have no
    // fixtures and must give an empty list.
    const cID asked[] = {Comp_ID(1), Comp_ID(2), Comp_ID(3), Comp_ID(4), Comp_ID(9),
                         world_test::Cup(6), world_test::Cup(7), world_test::League(5), world_test::Cup(8)};
    for (const cID competition : asked) {
        for (const cID club : {cID(), Club_ID(3)}) {
            // The full computation: each fixture's own competition or definition.
            std::vector<cID> expected;
            for (const cKT_Fix* f : made) {
                // The type of the id decides the comparison: a competition id is held against the
                // fixture's competition, any other id against its definition.
                const cID own = competition.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition ? f->Get_Comp_ID()
                                                                                             : f->Get_Definition_ID();
                if (own != competition || (club.GetItemIndex() != 0 && !f->Has_Club(club))) continue;
                cID id;
                f->Get_ID(&id);
                expected.push_back(id);
            }
            // Both lists are sorted by index, so this test compares which fixtures are found and
            // leaves their order aside.
            std::sort(expected.begin(), expected.end(),
                      [](cID x, cID y) { return x.GetItemIndex() < y.GetItemIndex(); });
            cBPC_Filter<cID> list;
            cKT_Fix_Filter filter = Filter(club, competition);
            filter.list = &list;
            ASSERT_EQ(fixtures.Find_Fixtures(filter), static_cast<int32_t>(expected.size()))
                << competition.GetValue() << " club " << club.GetItemIndex();
            std::vector<cID> found;
            for (int32_t i = 0; i < list.GetCount(); ++i) found.push_back(list.GetAt(i));
            std::sort(found.begin(), found.end(), [](cID x, cID y) { return x.GetItemIndex() < y.GetItemIndex(); });
            EXPECT_EQ(found, expected) << competition.GetValue() << " club " << club.GetItemIndex();
        }
    }
}

TEST_F(FixSystem, LookupsByClubDefinitionAndDay) {
    cKT_Fix* a = Add(1, 1, 2, comps.Entry(1, 10, 8, 2002));
    cKT_Fix* b = Add(1, 3, 1, comps.Entry(1, 17, 8, 2002));
    cKT_Fix* c = Add(2, 1, 4, comps.Entry(2, 14, 8, 2002));
    cKT_Fix* e = Friendly(5, 1, comps.Entry(4, 3, 8, 2002));
    ASSERT_TRUE(a && b && c && e);
    a->result.Result_Add_Goal(11, 0, 0, 10);
    a->result.Result_Add_Goal(12, 0, 0, 20);
    a->result.Result_Add_Goal(21, 0, 1, 30);
    a->result.Mark_Played(5000);
    // Laid on an unplayed fixture of club 1, so counting it would raise the goals conceded to
    // three.
    b->result.Result_Add_Goal(31, 0, 0, 5);  // unplayed: not counted
    e->result.Result_Add_Goal(51, 0, 0, 5);
    e->result.Mark_Played(100);              // a played friendly counts
    int32_t scored = -1, conceded = -1;
    // Club 1 scores twice and concedes once at home in the first fixture, then concedes once more
    // as the away side of the friendly: 2 scored and 2 conceded.
    EXPECT_EQ(fixtures.Get_Club_Goal_Totals(Club_ID(1), &scored, &conceded), 1);
    EXPECT_EQ(scored, 2);
    EXPECT_EQ(conceded, 2);
    EXPECT_EQ(fixtures.Get_Club_Goal_Totals(cID(KTCORE_TYPEID_Player, 1), &scored, &conceded), 0);

    cBPC_Filter<KT_GameTime> days;
    EXPECT_EQ(fixtures.Get_Definition_Days(&days, world_test::League(5)), 2);
    EXPECT_EQ(days.GetAt(0), club_test::Date(10, 8, 2002));
    EXPECT_EQ(days.GetAt(1), club_test::Date(17, 8, 2002));
    // A competition id is no definition id, so nothing is found although competition 1 has
    // fixtures on two days.
    EXPECT_EQ(fixtures.Get_Definition_Days(&days, Comp_ID(1)), 0);
    cBPC_Filter<cID> ids;
    EXPECT_EQ(fixtures.Get_Definition_Fixtures(world_test::Cup(6), &ids, 0), 1);
    EXPECT_EQ(fixtures.Get_Definition_Fixtures(world_test::Cup(6), &ids, 1), 0);
    EXPECT_EQ(fixtures.Find_First_Definition_Fixture(world_test::League(5)), a);

    // The time of day is ignored, and a match of either club is enough: club 9 is free, but club 3
    // plays on the 17th.
    EXPECT_EQ(fixtures.Find_Clash(Make_Packed_Time(17, 8, 2002, 15), Club_ID(9), Club_ID(3)), b);
    EXPECT_EQ(fixtures.Find_Clash(Day(10, 8, 2002), Club_ID(1), Club_ID(9)), nullptr);  // played
    core().clock.packed_now = Day(13, 8, 2002);
    EXPECT_EQ(fixtures.Get_Tomorrow_Fixture(Club_ID(4), world_test::Cup(6)), c);
    EXPECT_EQ(fixtures.Get_Tomorrow_Fixture(Club_ID(4), world_test::League(5)), nullptr);
    // The empty id admits any competition, so the cup tie on the 14th comes first. The next call
    // allows only competition 1 and goes on to the 17th.
    EXPECT_EQ(fixtures.Get_Next_Fixture(Club_ID(1), cID()), c);
    EXPECT_EQ(fixtures.Get_Next_Fixture(Club_ID(1), Comp_ID(1)), b);
}

TEST_F(FixSystem, RemovingACompetitionDeletesEmptyDaysAndKeepsTheUsersLeagueFriendlies) {
    Make_User(1);
    // The user's club must belong to the definition of the competition being removed, or the
    // friendly below would have no reason to stay.
    core().clubs.Get(1)->competition = world_test::League(5);
    cKT_Fix* league = Add(1, 1, 2, comps.Entry(1, 10, 8, 2002));
    cKT_Fix* kept = Add(1, 3, 4, comps.Entry(1, 17, 8, 2002));
    ASSERT_TRUE(league && kept);
    kept->Set_Friendly(true);  // a friendly laid in the user's league
    // A cup tie on the same day as the friendly, so that the day outlives both the removal and the
    // friendly's own deletion.
    ASSERT_NE(Add(2, 5, 6, comps.Entry(2, 17, 8, 2002)), nullptr);
    ASSERT_NE(Add(1, 7, 8, comps.Entry(1, 24, 8, 2002)), nullptr);
    EXPECT_TRUE(fixtures.Find_Day(Day(17, 8, 2002))->Is_Competition_Day(5));
    EXPECT_EQ(fixtures.Remove_Competition_Fixtures(1), 1);
    // The 10th and the 24th held nothing but fixtures of the removed competition, so the days go
    // with them.
    EXPECT_EQ(fixtures.Find_Day(Day(10, 8, 2002)), nullptr);
    EXPECT_EQ(fixtures.Find_Day(Day(24, 8, 2002)), nullptr);
    ASSERT_NE(fixtures.Find_Day(Day(17, 8, 2002)), nullptr);
    EXPECT_EQ(fixtures.Find_Day(Day(17, 8, 2002))->fixtures.size(), 2u);
    // The definition's mark stays as long as one fixture of it is left on the day, here the
    // friendly that was kept.
    EXPECT_TRUE(fixtures.Find_Day(Day(17, 8, 2002))->Is_Competition_Day(5));
    EXPECT_EQ(fixtures.Count_Fixtures(), 2);
    // Once the friendly goes, so does the definition's bit.
    fixtures.Delete_Fixture(kept);
    EXPECT_FALSE(fixtures.Find_Day(Day(17, 8, 2002))->Is_Competition_Day(5));
    EXPECT_TRUE(fixtures.Find_Day(Day(17, 8, 2002))->Is_Competition_Day(6));
}

TEST_F(FixSystem, FixturesSortByDayThenHomeClubName) {
    cKT_Fix_System game;
    // The comparison receives nothing but two ids, so it has to find the fixtures through the
    // registered system; that must be the one holding them.
    KT_Set_Fixtures(&game);
    ASSERT_EQ(game.Initialise(), 1);
    cKT_Fix* late = game.Add_Fixture(cID(), comps.Entry(1, 17, 8, 2002), 1, Club_ID(1), Club_ID(2), 0);
    cKT_Fix* early_b = game.Add_Fixture(cID(), comps.Entry(1, 10, 8, 2002), 1, Club_ID(3), Club_ID(4), 0);
    cKT_Fix* early_a = game.Add_Fixture(cID(), comps.Entry(1, 10, 8, 2002), 1, Club_ID(5), Club_ID(6), 0);
    ASSERT_TRUE(late && early_b && early_a);
    std::vector<cID> ids(4);
    late->Get_ID(&ids[0]);
    // A club id among the fixture ids: the comparison has to cope with it and is expected to put
    // it after the fixtures.
    ids[1] = Club_ID(1);
    early_b->Get_ID(&ids[2]);
    early_a->Get_ID(&ids[3]);
    // std::sort needs a strict order, so the three-way result counts as "before" only when it is
    // negative, and equal ids must give 0.
    std::sort(ids.begin(), ids.end(), [](cID x, cID y) { return Compare_Fixtures_By_Date(x, y) < 0; });
    // Club 5's name index (95) is below club 3's (97).
    cID expected[4];
    early_a->Get_ID(&expected[0]);
    early_b->Get_ID(&expected[1]);
    late->Get_ID(&expected[2]);
    expected[3] = Club_ID(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ids[i], expected[i]) << i;
    EXPECT_EQ(Compare_Fixtures_By_Date(expected[0], expected[0]), 0);
    // The local system ends with this test, so its address is taken back first.
    KT_Set_Fixtures(nullptr);
}

TEST_F(FixSystem, TheDayBeforePlaysAllButTheUsersCompetitionAndTellsHimOnce) {
    Make_User(1);
    core().clubs.Get(1)->stadium = cID(KTCORE_TYPEID_Stadium, 50);
    cKT_Fix* user = Add(1, 1, 2, comps.Entry(1, 10, 8, 2002));      // the user's league match
    // Held back although the user's club is not in it: his competition's fixtures of that day wait
    // to be played beside his own.
    cKT_Fix* same = Add(1, 3, 4, comps.Entry(1, 10, 8, 2002));      // his league, same day: left for the day
    cKT_Fix* cup = Add(2, 5, 6, comps.Entry(2, 10, 8, 2002));       // another competition: played now
    cKT_Fix* later = Add(2, 7, 8, comps.Entry(2, 11, 8, 2002));     // the day after: not yet
    ASSERT_TRUE(user && same && cup && later);
    // Called with the 9th to handle the fixtures of the 10th.
    ASSERT_EQ(fixtures.Prepare_Next_Day(Day(9, 8, 2002)), BPC_ERR_OK);
    EXPECT_EQ(ham.played, std::vector<uint32_t>{cup->Get_Index()});
    EXPECT_FALSE(user->Has_Been_Played());
    EXPECT_FALSE(same->Has_Been_Played());
    EXPECT_TRUE(cup->Has_Been_Played());
    ASSERT_EQ(inbox.Made(513).size(), 1u);
    // The message comes from the chairman with the index of the user's club, and its argument is
    // the opponent, club 2.
    EXPECT_EQ(inbox.Made(513)[0].source, cID(KTCORE_TYPEID_Chairman, 1));
    EXPECT_EQ(inbox.Made(513)[0].args, std::vector<cID>{Club_ID(2)});
    ASSERT_EQ(inbox.Made(1670).size(), 1u);
    cID user_id;
    user->Get_ID(&user_id);
    EXPECT_EQ(inbox.Made(1670)[0].source, user_id);
    EXPECT_EQ(inbox.Made(1670)[0].args, std::vector<cID>{user_id});
    EXPECT_EQ(inbox.log, std::vector<std::string>{"reserve 1670"});
    // The booked cup tie books both clubs' gates (the away club as its own away side); the preview warns.
    EXPECT_EQ(attendance.calls, (std::vector<std::string>{"5v6 kind 1 book", "6v6 kind 1 book", "1v2 kind 0 warn"}));
    // The flag, not the inbox, is what keeps a second message from being posted, so it has to
    // survive until the next match day and through a save.
    EXPECT_EQ(fixtures.flags & cKT_Fix_System::FLAG_NEXT_MATCH_POSTED, 1u);

    // On the day: the other fixture of his competition is played beside his.
    core().clock.packed_now = Day(10, 8, 2002);
    // Works on the clock's day, hence the clock set above. The user's own fixture is left unplayed
    // here.
    ASSERT_EQ(fixtures.Play_Fixtures(), BPC_ERR_OK);
    EXPECT_TRUE(same->Has_Been_Played());
    EXPECT_FALSE(user->Has_Been_Played());

    // His next match is not announced again; without a match of his all are played.
    Add(1, 9, 1, comps.Entry(1, 13, 8, 2002));
    cKT_Fix* other = Add(1, 10, 11, comps.Entry(1, 13, 8, 2002));
    fixtures.Prepare_Next_Day(Day(12, 8, 2002));
    EXPECT_EQ(inbox.Made(513).size(), 1u);
    EXPECT_FALSE(other->Has_Been_Played());
    ham.played.clear();
    core().users.current_user->Set_Club_ID(cID());
    fixtures.Prepare_Next_Day(Day(12, 8, 2002));
    // With no club of the user's there is no match to wait for, so both fixtures of the 13th are
    // played, 9 v 1 and 10 v 11.
    EXPECT_EQ(ham.played.size(), 2u);
    EXPECT_EQ(fixtures.Prepare_Next_Day(Day(1, 1, 2003)), BPC_ERR_OK);  // no day: nothing
}

TEST_F(FixSystem, FixturesWithoutADefinitionAreNeverHeldBackForTheUsersMatchDay) {
    comps.Add_Competition(8, 0, 5, 50);  // another competition without a definition
    Make_User(1);
    core().clubs.Get(1)->stadium = cID(KTCORE_TYPEID_Stadium, 50);
    cKT_Fix* user = Add(4, 1, 2, comps.Entry(4, 10, 8, 2002));   // his match has no definition either
    cKT_Fix* same = Add(4, 3, 4, comps.Entry(4, 10, 8, 2002));
    // Competitions 4 and 8 both have definition 0. If two missing definitions counted as the same
    // one, this fixture would be treated as part of the user's competition.
    cKT_Fix* other = Add(8, 5, 6, comps.Entry(8, 10, 8, 2002));
    ASSERT_TRUE(user && same && other);
    ASSERT_EQ(fixtures.Prepare_Next_Day(Day(9, 8, 2002)), BPC_ERR_OK);
    core().clock.packed_now = Day(10, 8, 2002);
    ASSERT_EQ(fixtures.Play_Fixtures(), BPC_ERR_OK);
    // Checked after both stages, so it does not matter which of them played the fixture, only that
    // none was left behind.
    EXPECT_TRUE(same->Has_Been_Played());
    EXPECT_TRUE(other->Has_Been_Played());
    EXPECT_FALSE(user->Has_Been_Played());
}

TEST_F(FixSystem, SavedFixturesComeBackWithTheirDaysInOrderAndTheMessageFlag) {
    Make_User(3);
    cKT_Calendar_Entry* entry = comps.Entry(1, 10, 8, 2002, 0x002, 212);
    cKT_Fix* first = Add(1, 1, 2, entry);
    cKT_Fix* second = Add(1, 3, 4, entry, 1);
    // This entry is made with 0 as its last argument where the one above has 212. After the load
    // the friendly has no calendar entry, while the other fixtures find theirs again.
    cKT_Fix* friendly = Friendly(5, 6, comps.Entry(4, 17, 8, 2002, 0x002, 0));
    ASSERT_TRUE(first && second && friendly);
    first->result.Result_Add_Goal(77, 1, 1, 88);
    first->result.Mark_Played(31000);
    // Posting before the save sets the flag that the load has to bring back.
    fixtures.Prepare_Next_Day(Day(9, 8, 2002));  // posts 513
    ASSERT_EQ(inbox.Made(513).size(), 1u);
    const std::vector<uint32_t> day_order = Day_Indexes(Day(10, 8, 2002));
    std::vector<uint8_t> first_image(first->result.Bytes(), first->result.Bytes() + cKT_Save_Result::SIZE);
    // Indexes and copied bytes are kept instead of pointers, because Clear ends the fixtures
    // before the comparison.
    const int32_t first_index = static_cast<int32_t>(first->Get_Index());
    const int32_t second_index = static_cast<int32_t>(second->Get_Index());
    const int32_t friendly_index = static_cast<int32_t>(friendly->Get_Index());

    kt_test::SaveHarness save;
    ASSERT_EQ(save.Save([this] { return fixtures.Save_Blocks(); }), BPC_ERR_OK);
    fixtures.Clear();
    ASSERT_EQ(save.Load([this] { return fixtures.Load_Blocks(); }), BPC_ERR_OK);
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    EXPECT_EQ(fixtures.Count_Fixtures(), 3);
    // In the order they were saved in, so a loaded game plays its days as the saved one would have.
    ASSERT_EQ(day_order.size(), 2u);
    EXPECT_EQ(Day_Indexes(Day(10, 8, 2002)), day_order);
    const cKT_Fix* back = fixtures.Get_Fixture_At(first_index);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back->result.Bytes(), back->result.Bytes() + cKT_Save_Result::SIZE), first_image);
    // The calendar itself is not cleared, so the loaded fixture must lead to the very same entry
    // and not to an equal one.
    EXPECT_EQ(back->calendar_entry, entry);
    EXPECT_EQ(back->Get_Home_Index(), 1);
    EXPECT_EQ(fixtures.Get_Fixture_At(second_index)->Get_Leg(), 1u);
    const cKT_Fix* friendly_back = fixtures.Get_Fixture_At(friendly_index);
    ASSERT_NE(friendly_back, nullptr);
    EXPECT_TRUE(friendly_back->Is_Friendly());
    EXPECT_EQ(friendly_back->calendar_entry, nullptr);
    // The mark of the definition is a property of the day, so the load has to restore it along
    // with the fixtures.
    EXPECT_TRUE(fixtures.Find_Day(Day(10, 8, 2002))->Is_Competition_Day(5));
    // The message was posted before the save: not again after the load.
    EXPECT_EQ(fixtures.flags & cKT_Fix_System::FLAG_NEXT_MATCH_POSTED, 1u);
    fixtures.Prepare_Next_Day(Day(9, 8, 2002));
    EXPECT_EQ(inbox.Made(513).size(), 1u);
    // A new game forgets it.
    fixtures.Initialise();
    EXPECT_EQ(fixtures.flags, 0u);
}

// One saved record by hand: index, competition, date and clubs.
std::vector<uint8_t> Record(uint32_t index, cID competition, BPC_PackedTime date, uint32_t home, uint32_t away) {
    // Bytes that are not set below stay zero, so a refusal comes from the fields a case gives and
    // not from leftovers.
    std::vector<uint8_t> r(cKT_Fix_System::SAVE_RECORD_SIZE, 0);
    BPC_PutU32(r.data() + 604, competition.GetValue());
    BPC_PutU32(r.data() + 608, date);
    // The index sits in the upper half of its word: index 5 is stored as 0x00050000.
    BPC_PutU32(r.data() + 612, index << 16);
    // Both clubs share one word, the home club in the low 11 bits and the away club above it, so 1
    // v 2 is 1 + 2 * 2048 = 4097. The shift binds before the or.
    BPC_PutU32(r.data() + 616, home | away << 11);
    return r;
}

TEST_F(FixSystem, RefusedRecordsLeaveNoFixtures) {
    const BPC_PackedTime date = Day(10, 8, 2002);
    const std::vector<uint8_t> heap(8, 0);
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> records;
    } cases[] = {
        {"fixture index 0", {Record(5, Comp_ID(1), date, 1, 2), Record(0, Comp_ID(1), date, 3, 4)}},
        {"fixture index 8191", {Record(5, Comp_ID(1), date, 1, 2), Record(8191, Comp_ID(1), date, 3, 4)}},
        {"duplicate index", {Record(5, Comp_ID(1), date, 1, 2), Record(5, Comp_ID(1), date, 3, 4)}},
        {"unknown competition", {Record(5, Comp_ID(1), date, 1, 2), Record(6, Comp_ID(99), date, 3, 4)}},
        {"competition of another type", {Record(6, Club_ID(1), date, 3, 4)}},
        {"no home club", {Record(5, Comp_ID(1), date, 1, 2), Record(6, Comp_ID(1), date, 0, 4)}},
        {"no away club", {Record(6, Comp_ID(1), date, 3, 0)}},
        {"no date", {Record(6, Comp_ID(1), 0, 3, 4)}},
        {"home club not in the game", {Record(5, Comp_ID(1), date, 1, 2), Record(6, Comp_ID(1), date, 500, 4)}},
        {"away club not in the game", {Record(6, Comp_ID(1), date, 3, 700)}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        for (const auto& r : c.records) bytes.insert(bytes.end(), r.begin(), r.end());
        kt_test::SaveHarness save;
        ASSERT_EQ(save.Save([&] {
            // Writes the two blocks directly, since Save_Blocks could only write fixtures that the
            // system had accepted.
            return kt_test::WriteRawBlocks({{"FIX_SYS_HEAP", 8, 1, heap},
                                            {"FIX_SYS", 620, static_cast<int32_t>(c.records.size()), bytes}});
        }),
                  BPC_ERR_OK);
        fixtures.Initialise();
        // A fixture from before the load, which must not survive a refused one: the count below
        // has to be 0.
        ASSERT_NE(Add(1, 1, 2, comps.Entry(1, 1, 9, 2002)), nullptr);
        // Includes the check of the clubs, which the last two cases need: 500 and 700 fit the
        // record but are not in the game.
        save.Load([this] { return Load_With_Clubs(); });
        EXPECT_EQ(kt_test::g_load_result, BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        EXPECT_EQ(fixtures.Count_Fixtures(), 0) << c.what;
        EXPECT_TRUE(fixtures.Get_Days().empty()) << c.what;
        // The error would otherwise still be current in the next case.
        BPC_Error().ResetForTests();
    }
}

TEST_F(FixSystem, SeededMutationsOfSavedBlocksAreRefusedOrWellFormed) {
    Make_User(1);
    // Clubs 1 to 6 meet clubs 7 to 12, so each plays once and nothing is moved. Three competitions
    // and two days give the records some variety.
    for (uint16_t n = 0; n < 6; ++n)
        ASSERT_NE(Add(static_cast<uint16_t>(1 + n % 3), static_cast<uint16_t>(1 + n), static_cast<uint16_t>(7 + n),
                      comps.Entry(static_cast<uint16_t>(1 + n % 3), 10 + n % 2, 8, 2002, 0x002, 220 + n)),
                  nullptr);
    fixtures.Get_Fixture_At(1)->result.Mark_Played(500);
    std::string good;
    {
        kt_test::SaveHarness save;
        ASSERT_EQ(save.Save([this] { return fixtures.Save_Blocks(); }), BPC_ERR_OK);
        // The stream a section reads: the blocks as written, re-made by hand.
        std::vector<uint8_t> records;
        for (const auto& day : fixtures.Get_Days())
            for (const cKT_Fix* f : day->fixtures) {
                uint8_t r[cKT_Fix_System::SAVE_RECORD_SIZE] = {};
                cKT_Fix_System::Serialise_Out(*f, r);
                records.insert(records.end(), r, r + sizeof r);
            }
        good = kt_test::StreamOf({{"FIX_SYS_HEAP", 8, 1, std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}},
                                  {"FIX_SYS", 620, fixtures.Count_Fixtures(), records}});
    }
    // A fixed seed keeps the damage the same in each run, so the round number in a failure leads
    // back to its stream.
    std::mt19937 random(35);
    // Values at the edges of the record's fields: 8190 is the highest valid index, 8191 the first
    // refused one, and competition 99 is unknown.
    const std::vector<uint32_t> words = {0, 8191u << 16, 0xFFFFFFFFu, Comp_ID(99).GetValue(), 8190u << 16};
    int32_t refused = 0;
    for (int round = 0; round < 600; ++round) {
        const std::string damaged = kt_test::DamageStream(good, random, round, words);
        kt_test::SaveHarness save;
        ASSERT_EQ(save.SaveStream(damaged), BPC_ERR_OK);
        // Nothing is cleared between rounds, so each load also has to replace what the round
        // before left behind.
        save.Load([this] { return Load_With_Clubs(); });
        if (kt_test::g_load_result != BPC_ERR_OK) {
            ++refused;
            // A load is all or nothing: no fixture from the good records may remain.
            EXPECT_EQ(fixtures.Count_Fixtures(), 0) << round;
        } else {
            // Well-formed: every fixture sits in its slot and on its day, each index once.
            int32_t held = 0;
            for (int32_t i = 1; i < cKT_Fix_System::CAPACITY; ++i) {
                const cKT_Fix* f = fixtures.Get_Fixture_At(i);
                if (f == nullptr) continue;
                ++held;
                // The line after next follows the day, so the test has to stop here when there is
                // none.
                ASSERT_NE(f->day, nullptr) << round;
                EXPECT_EQ(f->Get_Index(), static_cast<uint32_t>(i)) << round;
                EXPECT_NE(std::find(f->day->fixtures.begin(), f->day->fixtures.end(), f), f->day->fixtures.end());
            }
            EXPECT_EQ(held, fixtures.Count_Fixtures()) << round;
        }
        BPC_Error().ResetForTests();
    }
    // Guards the test itself: if the damage rarely hit a field that is checked, the loop would
    // pass without proving much.
    EXPECT_GT(refused, 100);
}

// The by-club lookup against a scan of every slot: the same fixtures in slot order.
std::vector<cID> Scanned_By_Club(const cKT_Fix_System& fixtures, cID club) {
    // The slots are walked upwards, so the result is in index order, and the caller's comparison
    // demands that order too.
    std::vector<cID> out;
    for (int32_t i = 1; i < cKT_Fix_System::CAPACITY; ++i)
        if (const cKT_Fix* f = fixtures.Get_Fixture_At(i); f != nullptr && f->Has_Club(club)) out.push_back(Fixture_ID(static_cast<uint16_t>(i)));
    return out;
}

std::vector<cID> Found_By_Club(const cKT_Fix_System& fixtures, cID club) {
    cBPC_Filter<cID> list;
    cKT_Fix_Filter filter;
    filter.club = club;
    filter.list = &list;
    fixtures.Find_Fixtures(filter);
    std::vector<cID> out;
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
    return out;
}

// Fixtures made, moved by clashes, put back when a move fails, deleted with their competition, one by one, and
// brought back by a load: a club's fixtures are always those a full scan finds, and each day is found by its date.
TEST_F(FixSystem, FixturesByClubAndDaysByDateStayThoseOfAFullScan) {
    std::mt19937 random(71);
    const auto check = [this](const char* when) {
        // Club 13 is never made, so it covers the case of a club without fixtures, where both
        // lists are empty.
        for (uint16_t club = 1; club <= 13; ++club)
            EXPECT_EQ(Found_By_Club(fixtures, Club_ID(club)), Scanned_By_Club(fixtures, Club_ID(club)))
                << when << ", club " << club;
        // Days are found by date exactly while they are listed.
        for (uint32_t day = 1; day <= 30; ++day) {
            const cKT_Fix_Day* listed = nullptr;
            for (const auto& held : fixtures.Get_Days())
                if (held->date == Day(day, 9, 2002)) listed = held.get();
            // For a date that is not listed both sides are null, so a lookup that still finds a
            // deleted day fails as well.
            EXPECT_EQ(fixtures.Find_Day(Day(day, 9, 2002)), listed) << when << ", day " << day;
        }
    };
    for (int32_t round = 0; round < 200; ++round) {
        const auto comp = static_cast<uint16_t>(1 + random() % 4);
        const auto home = static_cast<uint16_t>(1 + random() % 12);
        const auto away = static_cast<uint16_t>(1 + random() % 12);
        // About one entry in four is fixed, so the draws also reach moves that are refused.
        const uint32_t type = random() % 4 == 0 ? cKT_Calendar_Entry::FIXED_DATE | cKT_Calendar_Entry::MATCH_DAY
                                                : cKT_Calendar_Entry::MATCH_DAY;
        const auto day = static_cast<uint32_t>(1 + random() % 20);
        // Only about half of the rounds add a day to move to, a week later. Elsewhere a clash may
        // find no day and the fixture has to be put back.
        if (random() % 2 == 0) comps.spares[comp].push_back(comps.Entry(comp, day + 7, 9, 2002, type));
        // The result is ignored on purpose, because a refusal is as good a step for this test as a
        // new fixture.
        Add(comp, home, away, comps.Entry(comp, day, 9, 2002, type));
        if (round % 7 == 6) {
            const int32_t at = static_cast<int32_t>(1 + random() % 400);
            // Deletes the first fixture at or after a random slot from 1 to 400. This happens in
            // every seventh round, 28 times in all.
            for (int32_t i = at; i < cKT_Fix_System::CAPACITY; ++i)
                if (cKT_Fix* f = fixtures.Get_Fixture_At(i)) {
                    fixtures.Delete_Fixture(f);
                    break;
                }
        }
    }
    // Without enough fixtures left, the comparisons below would mostly hold empty lists against
    // each other.
    ASSERT_GT(fixtures.Count_Fixtures(), 50);
    check("after the draws and moves");
    fixtures.Remove_Competition_Fixtures(3);
    check("after a competition's removal");

    kt_test::SaveHarness save;
    ASSERT_EQ(save.Save([this] { return fixtures.Save_Blocks(); }), BPC_ERR_OK);
    fixtures.Initialise();
    // After Initialise both the lookups and the lists must be empty; an entry left over from the
    // old game would show up here.
    check("in a new game");
    ASSERT_EQ(save.Load([this] { return fixtures.Load_Blocks(); }), BPC_ERR_OK);
    ASSERT_GT(fixtures.Count_Fixtures(), 20);
    check("after the load");
}

// A move that moves others in turn can empty the first clash's day: the outer move must not keep it.
TEST_F(FixSystem, NestedMovesThatEmptyTheFirstClashDayKeepEveryFixture) {
    cKT_Fix* league = Add(1, 1, 2, comps.Entry(1, 10, 8, 2002));
    cKT_Fix* low_a = Add(3, 5, 6, comps.Entry(3, 10, 8, 2002));
    cKT_Fix* low_b = Add(3, 2, 5, comps.Entry(3, 17, 8, 2002));
    ASSERT_TRUE(league && low_a && low_b);
    comps.spares[1].push_back(comps.Entry(1, 17, 8, 2002));  // the league game goes to the 17th
    comps.spares[3].push_back(comps.Entry(3, 10, 8, 2002));  // 2 v 5 comes to the 10th
    comps.spares[3].push_back(comps.Entry(3, 24, 8, 2002));  // 5 v 6 goes to the 24th
    // 1 v 3 pushes out 1 v 2, which shares club 1. That goes to the 17th and pushes out 2 v 5,
    // which comes to the 10th and in turn sends 5 v 6 to the 24th. So the 10th loses its fixtures
    // while the first move is still under way.
    cKT_Fix* added = Add(2, 1, 3, comps.Entry(2, 10, 8, 2002));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(fixtures.Count_Fixtures(), 4);
    EXPECT_EQ(added->day->date, Day(10, 8, 2002));
    for (int32_t i = 1; i < cKT_Fix_System::CAPACITY; ++i) {
        const cKT_Fix* f = fixtures.Get_Fixture_At(i);
        if (f == nullptr) continue;
        ASSERT_NE(f->day, nullptr);
        // Looks the day up by its own date, so a fixture that points to a day the system no longer
        // lists is caught.
        EXPECT_EQ(fixtures.Find_Day(f->day->date), f->day);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

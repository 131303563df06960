/** @file cKT_Fix_Links_test.cpp A fixture's linked objects, the live match, searches, free dates and the draw report of the fixture system. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KT_ClubWorld.h"
#include "KT_FixFakes.h"
#include "cFS_Form.h"
#include "cKT_Comp_Services.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Match_Queries.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using fix_test::Comp_ID;
using fix_test::Fixture_ID;
using fix_test::Between;

// Checks that a fixture turns the ids it carries into the live objects behind them, and that
// searches, free dates and the draw report pick the right fixtures. SetUp registers the fakes
// before the fixture system is initialised, so the system asks them for competitions and replay
// days. Fixtures from Between belong to the test through a smart pointer, while those from On_Day
// are made by the system under test. Competition 2 has definition 5 and competition 3 has
// definition 6, and many expected results follow from that.
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
cID Stadium(uint16_t index) { return cID(KTCORE_TYPEID_Stadium, index); }

// The live match engine holding one fixture.
class cLiveMatch : public cKT_Match_Queries {
public:
    const cKT_Fix* Get_Live_Fixture() override { return live; }
    const cKT_Fix* live = nullptr;
};

// The calendar's replay days: the fake competitions' entries with the replay bit, of the definition, in the
// order they were laid out.
class cReplayDays : public cKT_Comp_Services {
public:
    explicit cReplayDays(const fix_test::cFakeFixComps& fake) : comps(fake) {}
    // Appends to out without clearing it and counts only its own additions, so the return value is
    // not the size of a list that already held entries.
    int32_t List_Replay_Days(cID definition, std::vector<cKT_Calendar_Entry*>* out) override {
        int32_t count = 0;
        for (cKT_Calendar_Entry* entry : comps.calendar) {
            const auto it = comps.competitions.find(entry->competition.GetItemIndex());
            // An entry whose competition is unknown is skipped; the test against end() has to come
            // before it->second is read.
            if ((entry->day_type & cKT_Calendar_Entry::REPLAY_DAY) == 0 || it == comps.competitions.end() ||
                it->second.definition != definition)
                continue;
            out->push_back(entry);
            ++count;
        }
        return count;
    }
    const fix_test::cFakeFixComps& comps;
};

class FixLinks : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_Comp_Services(&replay_days);
        KT_Set_Fixtures(&fixtures);
        ASSERT_EQ(fixtures.Initialise(), 1);
        for (uint16_t index = 1; index <= 4; ++index) Add_Club(index);
        comps.Add_Competition(2, 5, 1);
        comps.Add_Competition(3, 6, 5);
    }
    void TearDown() override {
        // Fixtures are cleared while the fakes are still registered. The setters below then drop
        // pointers to objects of this test, which the next test must not find.
        fixtures.Clear();
        core().comp_system.Clear();
        core().pnp_comp_sys.Clear();
        core().stadiums.Clear();
        KT_Set_Fixtures(nullptr);
        KT_Set_Match_Queries(nullptr);
        KT_Set_Comp_Services(nullptr);
        ClubWorld::TearDown();
    }
    // An unplayed (or played) fixture on the day of the date.
    cKT_Fix* On_Day(BPC_PackedTime date, uint16_t home, uint16_t away, uint16_t index, bool played = false) {
        cKT_Fix* fixture =
            fixtures.Create_Fixture(0, 3, fixtures.Get_Or_Create_Day(date), Fixture_ID(index), Club_ID(home), Club_ID(away));
        if (fixture != nullptr && played) fixture->result.Mark_Played(500);
        return fixture;
    }

    fix_test::cFakeFixComps comps;
    // Holds a reference to comps, so it is declared after it and destroyed before it.
    cReplayDays replay_days{comps};
    cKT_Fix_System fixtures;
};

TEST_F(FixLinks, TheCompetitionDefinitionAndVenueObjects) {
    ASSERT_EQ(core().comp_system.Create(8), BPC_ERR_OK);
    auto* competition = new cKT_Competition();
    competition->Set_ID(Comp_ID(2));
    ASSERT_EQ(core().comp_system.Insert_At(competition, 2), 2);
    auto* question = new cKT_Comp_Base();
    question->Set_ID(cID(KTCORE_TYPEID_PDQIf, 3));
    ASSERT_EQ(core().comp_system.Insert_At(question, 3), 3);
    EXPECT_EQ(Between(1, 2, 2)->Get_Competition(), competition);
    EXPECT_EQ(Between(1, 2, 3)->Get_Competition(), nullptr);  // a question node
    EXPECT_EQ(Between(1, 2, 4)->Get_Competition(), nullptr);  // an empty line
    EXPECT_EQ(Between(1, 2, 0)->Get_Competition(), nullptr);

    ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
    // The lookup takes two steps: competition 2 leads to definition 5, and definition 5 to this
    // object.
    cPnP_Competition* league = core().pnp_comp_sys.Create_Definition(world_test::League(5));
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(Between(1, 2, 2)->Get_PnP_Competition(), league);
    EXPECT_EQ(Between(1, 2, 3)->Get_PnP_Competition(), nullptr);  // definition 6 is not plugged in
    EXPECT_EQ(Between(1, 2, 9)->Get_PnP_Competition(), nullptr);  // no competition

    ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().stadiums.Create_Item(5), 5);
    core().clubs.Get(1)->stadium = Stadium(5);
    core().clubs.Get(2)->stadium = Stadium(6);          // no such stadium
    // The id carries index 5, which does exist as a stadium, so a lookup by index alone would find
    // one; the null expected below shows that the type counts.
    core().clubs.Get(3)->stadium = Club_ID(5);          // not a stadium id
    EXPECT_EQ(Between(1, 2, 2)->Get_Venue_Stadium(), core().stadiums.Get(5));
    EXPECT_EQ(Between(2, 1, 2)->Get_Venue_Stadium(), nullptr);
    EXPECT_EQ(Between(3, 1, 2)->Get_Venue_Stadium(), nullptr);
    EXPECT_EQ(Between(9, 1, 2)->Get_Venue_Stadium(), nullptr);  // no home club
}

TEST_F(FixLinks, OnlyTheFixtureTheLiveEngineHoldsIsPlayedLive) {
    const auto held = Between(1, 2, 2);
    // Built from the same arguments as held, so that only the identity of the object can tell the
    // two apart.
    const auto other = Between(1, 2, 2);
    EXPECT_FALSE(held->Is_Being_Played_Live());  // no live engine
    cLiveMatch live;
    KT_Set_Match_Queries(&live);
    live.live = held.get();
    EXPECT_TRUE(held->Is_Being_Played_Live());
    EXPECT_FALSE(other->Is_Being_Played_Live());
}

TEST_F(FixLinks, ASearchCollectsFixturesAndTheirLineUpPlayers) {
    for (uint16_t p : {10, 30}) Enter(&Add_Player(*core().clubs.Get(p == 10 ? 1 : 2), p, 60), Player(p));
    cKT_Fix* first = On_Day(Make_Packed_Time(3, 9, 2011), 1, 2, 4);
    cKT_Fix* second = On_Day(Make_Packed_Time(4, 9, 2011), 3, 4, 9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    cKT_Result_Entry entry;
    for (uint32_t player : {10u, 30u, 99u}) {  // 99 resolves to nobody
        entry.player = player;
        // Player 10 goes to (0, 0), player 30 to (1, 0) and 99 to (0, 5), so no entry overwrites
        // another. The second fixture gets none and adds no players.
        first->result.Set_Entry(player == 30 ? 1 : 0, player == 99 ? 5 : 0, entry);
    }
    const struct {
        int32_t what;
        std::vector<cID> found;
    } cases[] = {
        {KTCORE_TYPEID_Player, {Player(10), Player(30)}},
        {KTCORE_TYPEID_Fixture, {Fixture_ID(4), Fixture_ID(9)}},
    };
    for (const auto& c : cases) {
        cFS_Form form;
        cFS_List result;
        form.SetResult(&result);
        form.SetWhat(c.what);
        EXPECT_EQ(fixtures.FS_Search_All(&form), 1);
        std::vector<cID> found;
        for (int32_t i = 0; i < result.GetCount(); ++i) found.push_back(result.GetAt(i));
        EXPECT_EQ(found, c.found) << c.what;
    }
    EXPECT_EQ(first->FS_Search(nullptr), 0);
}

TEST_F(FixLinks, FreeDatesAreReplayDaysThisYearWithoutAnUnplayedFixtureOfEitherClub) {
    // Replay days of definition 6 in calendar order, a match day and a replay day of another definition.
    comps.Add_Competition(4, 7, 5);
    std::vector<cKT_Calendar_Entry*> replays;
    for (uint32_t day : {2, 9, 16, 23}) replays.push_back(comps.Entry(3, day, 10, 2002, 0x020 | 0x002));
    comps.Entry(3, 30, 10, 2002, 0x002);
    comps.Entry(4, 6, 11, 2002, 0x020);
    core().clock.packed_now = Make_Packed_Time(20, 6, 2011, 9);
    // Their dates this year, on the same weekday.
    auto this_year = [](const cKT_Calendar_Entry* entry) {
        // The calls change date in place, so their order matters: unpack the entry's 2002 date,
        // move it to 2011, then drop the time of day.
        BPC_PackedTime date = 0;
        Decompose_Time(entry->date, &date);
        Shift_Time_To_Year(&date, 2011);
        Strip_Time(&date);
        return date;
    };
    On_Day(this_year(replays[0]), 1, 3, 1);        // club 1 unplayed
    On_Day(this_year(replays[1]), 1, 3, 2, true);  // club 1 played already
    On_Day(this_year(replays[2]), 3, 4, 3);        // other clubs
    On_Day(this_year(replays[3]), 4, 2, 5);        // club 2 unplayed

    // For clubs 1 and 2 the first day is blocked by 1 v 3 and the last by 4 v 2. Without a second
    // club 4 v 2 no longer matters, so the last day is free too. For clubs 2 and 3 the fixture 3 v
    // 4 also blocks the third day, and only the second is left, since its fixture has been played.
    const struct {
        uint16_t club, other;
        std::vector<cKT_Calendar_Entry*> free;
    } cases[] = {
        {1, 2, {replays[1], replays[2]}},
        {1, 0, {replays[1], replays[2], replays[3]}},
        {2, 3, {replays[1]}},
    };
    for (const auto& c : cases) {
        cBPC_Filter<cKT_Calendar_Entry*> list;
        const cID other = c.other != 0 ? Club_ID(c.other) : cID();
        EXPECT_EQ(fixtures.Get_Free_Dates(world_test::Cup(6), &list, Club_ID(c.club), other),
                  static_cast<int32_t>(c.free.size()));
        std::vector<cKT_Calendar_Entry*> free;
        for (int32_t i = 0; i < list.GetCount(); ++i) free.push_back(list.GetAt(i));
        EXPECT_EQ(free, c.free) << c.club << "/" << c.other;
    }
    EXPECT_EQ(fixtures.Get_Free_Dates(world_test::Cup(6), nullptr, Club_ID(1), Club_ID(2)), 0);

    // The list holds a hundred dates at most.
    for (uint32_t n = 0; n < 120; ++n) comps.Entry(4, 1 + n % 28, 1 + n / 28, 2003, 0x020);
    cBPC_Filter<cKT_Calendar_Entry*> list;
    // Definition 7 now has 121 replay days, the one of 6 November included. The unplayed fixtures
    // above lie around October, far from the new days in January to May, so the cap sets the
    // count.
    EXPECT_EQ(fixtures.Get_Free_Dates(world_test::Cup(7), &list, Club_ID(1), Club_ID(2)),
              cKT_Fix_System::FREE_DATES);
}

TEST_F(FixLinks, TheDrawReportListsTheReportedCompetitionsFixturesByDay) {
    constexpr uint16_t REPORTED = cKT_Fix_System::REPORTED_COMPETITION;
    // The competition and its definition get different names, so the expected text shows that the
    // heading uses the definition's full name, Shield.
    comps.Add_Competition(REPORTED, 8, 5).name = "Reported";
    comps.Definition_Of(REPORTED).full_name = "Shield";
    fixtures.Create_Fixture(0, REPORTED, fixtures.Get_Or_Create_Day(Make_Packed_Time(5, 9, 2011)), Fixture_ID(1),
                            Club_ID(1), Club_ID(2));
    On_Day(Make_Packed_Time(5, 9, 2011), 3, 4, 2);  // of another competition
    // No reported fixture falls on the 12th, yet its date line is expected: the report walks the
    // days and filters only the fixtures.
    On_Day(Make_Packed_Time(12, 9, 2011), 3, 4, 3);
    const std::string expected = std::string(58, '>') +
                                 "\n>>>>\n>>>> Reporting on [Shield[8847]] Fixtures\n>>>>\n"
                                 ">>>> Date 5-9-2011\n--> Fixture --> [Not Defined] v [Not Defined]\n"
                                 ">>>> Date 12-9-2011\n";
    testing::internal::CaptureStdout();
    fixtures.Report_Fixtures(Comp_ID(REPORTED));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    // Any other competition, or the reported one when it is European, prints nothing.
    testing::internal::CaptureStdout();
    fixtures.Report_Fixtures(Comp_ID(3));
    // Changing this one flag, with the same fixtures still laid, takes the competition from the
    // report above to silence.
    comps.competitions[REPORTED].external = true;
    fixtures.Report_Fixtures(Comp_ID(REPORTED));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

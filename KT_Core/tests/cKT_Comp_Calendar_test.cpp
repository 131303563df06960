/** @file cKT_Comp_Calendar_test.cpp The competition calendar: cells of running dates, the day's actions in order, rescheduling. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "KT_FixFakes.h"
#include "KT_RecordingComp.h"
#include "cKT_Clock.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace comp_test;

constexpr BPC_PackedTime TODAY = Make_Packed_Time(1, 7, 2011);

bool Printed(const DebugCapture& capture, const std::string& part) {
    return std::any_of(capture.Get().begin(), capture.Get().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The reference date a cell stands for (cells past 365 are one day behind).
BPC_PackedTime Cell_Date(int32_t cell) {
    const BPC_PackedTime base = Make_Packed_Time(1, 1, 2002);
    BPC_PackedTime date = 0;
    Decompose_Time(Recompose_Time(&base) + static_cast<KT_GameTime>(cell - (cell > 365 ? 1 : 0)) * KT_MINUTES_PER_DAY,
                   &date);
    return date;
}

class CompCalendar : public CompWorld {
protected:
    void SetUp() override {
        CompWorld::SetUp();
        KT_Comp_Sys = &sys();
        core().clock.packed_now = TODAY;
        ASSERT_EQ(sys().Create(10), BPC_ERR_OK);
        sys().Get_Calendar().Create();
    }
    void TearDown() override {
        sys().Clear();
        core().clock.flags = 0;
        CompWorld::TearDown();
    }
    cKT_Core& core() { return world.core; }
    cKT_Comp_System& sys() { return world.core.comp_system; }
    cKT_Comp_Calendar& calendar() { return sys().Get_Calendar(); }

    // A competition at the index with days on the cells; its dates set as after loading.
    cRecordingComp& Add(uint16_t index, const std::vector<std::pair<int32_t, uint32_t>>& days) {
        auto* competition = new cRecordingComp();
        competition->Set_ID(Comp_ID(index));
        EXPECT_EQ(sys().Insert_At(competition, index), index);
        Days(*competition, days);
        calendar().Set_Entry_Dates(sys());
        cKT_Comp_Calendar::Advance_Season_Dates(*competition, TODAY);
        return *competition;
    }
    // More days for the competition, its dates unchanged.
    void Days(cKT_Competition& competition, const std::vector<std::pair<int32_t, uint32_t>>& days, int32_t extra = 0) {
        for (const auto& [cell, type] : days) {
            cKT_Comp_Day_Entry day;
            day.day_index = cell;
            day.day_type = type;
            day.extra = extra;
            competition.calendar.push_back(day);
        }
        EXPECT_TRUE(calendar().Add_Entries(competition));
    }
    // A season from the first Saturday of August 2002 (cell 214) to 17 May 2003 (cell 502).
    cRecordingComp& Season(uint16_t index) { return Add(index, {{214, KT_DAY_START}, {502, KT_DAY_END}}); }
};

TEST_F(CompCalendar, RunningDatesMapOntoCellsByTheYearOfTheirSeasonKeepingTheWeekday) {
    cRecordingComp& season = Season(1);
    // The 2002-2003 season runs from 2011: August 2011 lies in its first year, spring 2012 in its second.
    ASSERT_EQ(Packed_Year(season.season_start), 2011u);
    ASSERT_EQ(Packed_Year(season.season_end), 2012u);
    cRecordingComp& late = Add(2, {{366 + 30, KT_DAY_START}, {366 + 100, KT_DAY_END}});
    ASSERT_EQ(Packed_Year(late.season_start), 2012u);  // a season wholly in 2003 lies a year ahead

    const struct {
        const cKT_Competition* competition;
        BPC_PackedTime date;
        bool second_year;
    } cases[] = {
        {&season, Make_Packed_Time(10, 8, 2011), false},
        {&season, Make_Packed_Time(15, 3, 2012), true},
        {&season, Make_Packed_Time(10, 8, 2013), false},
        {&season, Make_Packed_Time(1, 3, 2010), true},  // before the season: a year back is still its other year
        {&late, Make_Packed_Time(10, 2, 2012), true},
        {&late, Make_Packed_Time(10, 2, 2013), false},
    };
    for (const auto& c : cases) {
        const int32_t cell = cKT_Comp_Calendar::Get_Cell_Index(c.date, *c.competition);
        const std::string shown = std::to_string(Packed_Day(c.date)) + "." + std::to_string(Packed_Month(c.date)) +
                                  "." + std::to_string(Packed_Year(c.date));
        ASSERT_GE(cell, 0) << shown;
        ASSERT_LE(cell, cKT_Comp_Calendar::LAST_DAY_CELL) << shown;
        EXPECT_EQ(cell >= cKT_Comp_Calendar::SECOND_YEAR_CELL, c.second_year) << shown;
        BPC_PackedTime reference = Cell_Date(cell);
        BPC_PackedTime date = c.date;
        EXPECT_EQ(Get_Day_Of_Week(&reference), Get_Day_Of_Week(&date)) << shown;
        const int32_t apart = std::abs(Get_Day_Of_Year(&reference) - Get_Day_Of_Year(&date));
        // Keeping the weekday moves a date by up to a week.
        EXPECT_TRUE(apart <= 7 || apart >= 358) << shown << " cell " << cell;
    }

    // Fixed dates keep their day and month in the season's own reference year.
    EXPECT_EQ(cKT_Comp_Calendar::Get_Fixed_Cell(Make_Packed_Time(25, 12, 2011), season), 358);
    EXPECT_EQ(cKT_Comp_Calendar::Get_Fixed_Cell(Make_Packed_Time(25, 12, 2012), season), 358);
    EXPECT_EQ(cKT_Comp_Calendar::Get_Fixed_Cell(Make_Packed_Time(2, 1, 2012), season), 1);
}

TEST_F(CompCalendar, TheEntriesOfACompetitionAreFoundCountedAndWalked) {
    cRecordingComp& season = Season(1);
    Season(2);
    Days(season, {{220, KT_DAY_MATCH}, {230, KT_DAY_LATER_MATCH}, {240, KT_DAY_SPARE}, {731, KT_DAY_MATCH},
                  {250, KT_DAY_REPLAY}, {260, KT_DAY_REPLAY | KT_DAY_MATCH}});
    Days(*sys().Get_Competition(2), {{225, KT_DAY_MATCH}});

    EXPECT_EQ(calendar().Get_Match_Day(Comp_ID(1), 0)->day_index, 220);
    EXPECT_EQ(calendar().Get_Match_Day(Comp_ID(1), 1)->day_index, 230);
    EXPECT_EQ(calendar().Get_Match_Day(Comp_ID(1), 2)->day_index, 260);
    EXPECT_EQ(calendar().Get_Match_Day(Comp_ID(1), 3)->day_index, 731);
    EXPECT_EQ(calendar().Get_Match_Day(Comp_ID(1), 4), nullptr);
    // Cell 731 is never counted.
    EXPECT_EQ(calendar().Count_Entries(nullptr, season, KT_DAY_MATCH | KT_DAY_LATER_MATCH), 3);
    const cKT_Comp_Day_Entry* spare = calendar().Find_Next_Entry(nullptr, Comp_ID(1), KT_DAY_SPARE);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->day_index, 240);
    EXPECT_EQ(calendar().Find_Next_Entry(spare, Comp_ID(1), KT_DAY_SPARE), nullptr);
    EXPECT_EQ(calendar().Find_Previous_Spare(calendar().Find_In_Cell(250, Comp_ID(1)), Comp_ID(1)), spare);
    cBPC_Filter<cKT_Comp_Day_Entry*> replays;
    EXPECT_EQ(calendar().List_Replay_Days(&replays, Comp_ID(1)), 2);
    EXPECT_EQ(replays.GetItems()[1]->day_index, 260);
    // From a running date: only the entries from its cell on.
    const BPC_PackedTime date = Make_Packed_Time(14, 8, 2011);
    const int32_t cell = cKT_Comp_Calendar::Get_Cell_Index(date, season);
    ASSERT_GT(cell, 220);
    ASSERT_LT(cell, 230);
    EXPECT_EQ(calendar().Count_Entries(&date, season, KT_DAY_MATCH | KT_DAY_LATER_MATCH), 2);
    EXPECT_EQ(calendar().Find_Entry(date, season, false), nullptr);
    EXPECT_EQ(calendar().Find_In_Cell(214, Comp_ID(2))->competition, Comp_ID(2));
}

TEST_F(CompCalendar, ADayRunsItsFixedEntryThenItsOwnEntryThenLooksAtTomorrow) {
    cRecordingComp& season = Season(1);
    const BPC_PackedTime date = Make_Packed_Time(10, 8, 2011);
    const int32_t today_cell = cKT_Comp_Calendar::Get_Cell_Index(date, season);
    const int32_t fixed_cell = cKT_Comp_Calendar::Get_Fixed_Cell(date, season);
    ASSERT_NE(today_cell, fixed_cell);
    // The end day moves the season on before tomorrow's cell is looked up.
    cKT_Competition moved;
    moved.first_date = season.first_date;
    moved.last_date = season.last_date;
    moved.season_start = season.season_start;
    cKT_Comp_Calendar::Advance_Season_Dates(moved, date);
    BPC_PackedTime tomorrow = date;
    Increment_Day(&tomorrow);
    const int32_t tomorrow_cell = cKT_Comp_Calendar::Get_Cell_Index(tomorrow, moved);

    Days(season, {{fixed_cell, KT_DAY_FIXED | KT_DAY_DRAW}});
    Days(season, {{today_cell, KT_DAY_DRAW | KT_DAY_START | KT_DAY_END | KT_DAY_SPLIT}}, 7);
    Days(season, {{tomorrow_cell, KT_DAY_MATCH}});
    core().clock.flags = KT_CLOCK_WEEK_MARK | KT_CLOCK_NEW_MONTH;
    season.failing = {"draw", "tomorrow"};

    DebugCapture capture;
    EXPECT_EQ(season.Process_Day(date), BPC_ERR_OK);
    EXPECT_EQ(season.own_log, (std::vector<std::string>{"draw", "week", "month", "start", "draw", "split", "end",
                                                        "hook", "week", "month", "tomorrow"}));
    EXPECT_TRUE(Printed(capture, "Problem processing DRAW for competition ["));
    EXPECT_TRUE(Printed(capture, "Problem processing MATCH DAY TOMORROW for competition ["));
    EXPECT_FALSE(Printed(capture, "Problem processing START DAY"));
    EXPECT_EQ(Packed_Year(season.season_start), 2012u);

    // A day without entries does nothing; tomorrow's day is not a match day for a spare day.
    season.own_log.clear();
    EXPECT_EQ(season.Process_Day(Make_Packed_Time(20, 10, 2011)), BPC_ERR_OK);
    EXPECT_TRUE(season.own_log.empty());
}

TEST_F(CompCalendar, ADayIndexOfTheCellCountOrPastItRefusesTheWholeCalendar) {
    const struct {
        int32_t cell;
        bool taken;
    } cases[] = {{0, true}, {732, true}, {733, false}, {734, false}, {-1, false}};
    DebugCapture capture;
    uint16_t index = 1;
    for (const auto& c : cases) {
        auto* competition = new cRecordingComp();
        competition->Set_ID(Comp_ID(index));
        ASSERT_EQ(sys().Insert_At(competition, index), index);
        for (const int32_t cell : {214, c.cell}) {
            cKT_Comp_Day_Entry day;
            day.day_index = cell;
            day.day_type = cell == 214 ? KT_DAY_START : KT_DAY_MATCH;
            competition->calendar.push_back(day);
        }
        EXPECT_EQ(calendar().Add_Entries(*competition), c.taken) << c.cell;
        // A refused calendar leaves none of its days in the cells, not even the good one.
        EXPECT_EQ(calendar().Find_In_Cell(214, Comp_ID(index)) != nullptr, c.taken) << c.cell;
        EXPECT_EQ(calendar().Find_In_Cell(c.cell, Comp_ID(index)) != nullptr, c.taken) << c.cell;
        ++index;
    }
}

class CompReschedule : public CompCalendar {
protected:
    void SetUp() override {
        CompCalendar::SetUp();
        ASSERT_EQ(fixtures.Initialise(), 1);
        KT_Set_Fixtures(&fixtures);
        KT_Set_Comp_Queries(&comps);
        comps.Add_Competition(1, 0);
    }
    void TearDown() override {
        KT_Set_Comp_Queries(nullptr);
        KT_Set_Fixtures(nullptr);
        CompCalendar::TearDown();
    }
    // The club plays on the running date of the cell (the season runs from 2011).
    void Busy(int32_t cell, uint16_t club) {
        BPC_PackedTime date = Cell_Date(cell);
        Shift_Time_To_Year(&date, 2011);
        ++made;
        ASSERT_NE(fixtures.Create_Fixture(0, 1, fixtures.Get_Or_Create_Day(date), fix_test::Fixture_ID(made),
                                          Club_ID(club), Club_ID(static_cast<uint16_t>(100 + made))),
                  nullptr);
    }
    cKT_Fix_System fixtures;
    fix_test::cFakeFixComps comps;
    uint16_t made = 0;
};

TEST_F(CompReschedule, AClashingFixtureMovesForwardThenBackToAFreeDay) {
    cRecordingComp& season = Season(1);
    Days(season, {{230, KT_DAY_SPARE}, {250, KT_DAY_MATCH}, {260, KT_DAY_SPARE}, {270, KT_DAY_SPARE},
                  {280, KT_DAY_REPLAY | KT_DAY_MATCH}, {290, KT_DAY_REPLAY}, {300, KT_DAY_SPARE}});
    calendar().Set_Entry_Dates(sys());
    const cKT_Comp_Day_Entry* clash = calendar().Find_In_Cell(250, Comp_ID(1));
    const cKT_Comp_Day_Entry* replay = calendar().Find_In_Cell(280, Comp_ID(1));

    // Both clubs free on the next spare day.
    EXPECT_EQ(season.Reschedule(clash, Club_ID(1), Club_ID(2))->day_index, 260);
    // Club 1 plays then, club 2 on the one after: the next free spare day.
    Busy(260, 1);
    Busy(270, 2);
    EXPECT_EQ(season.Reschedule(clash, Club_ID(1), Club_ID(2))->day_index, 300);
    // A replay day looks for replay days forward, then spare days back.
    EXPECT_EQ(season.Reschedule(replay, Club_ID(1), Club_ID(2))->day_index, 290);
    Busy(290, 2);
    EXPECT_EQ(season.Reschedule(replay, Club_ID(1), Club_ID(2))->day_index, 230);
    // Nowhere free: reported and none.
    Busy(300, 1);
    Busy(230, 1);
    DebugCapture capture;
    EXPECT_EQ(season.Reschedule(clash, Club_ID(1), Club_ID(2)), nullptr);
    EXPECT_TRUE(Printed(capture, "RESCHED ERROR: Cant find a free Resched day between clubs [1] [2] in competition ["));
    // Another club's fixture on those days is no clash.
    EXPECT_EQ(season.Reschedule(clash, Club_ID(3), Club_ID(4))->day_index, 260);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

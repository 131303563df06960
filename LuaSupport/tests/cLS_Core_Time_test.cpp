/** @file cLS_Core_Time_test.cpp The scripts' clock: date parts, transfer windows, dates checked whole, the forced clock. */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "BPC_Bytes.h"
#include "BPC_Time.h"
#include "LS_ScriptTable.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Checks the script functions that read or force the game's clock. A test puts the core on a
// chosen date with Today, then hands RunTable script calls together with the results, printed text
// or errors they must give. The clock holds its time twice, as minutes in now and as a packed date
// in packed_now; Today keeps the two in step, and some tests move one alone to show which of them
// a function reads. The core has to stand before the clock can be set, and it is dropped before
// the session ends.
class LSCoreTime : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        // The year table outlives a single test, so it is built only when an earlier test has not
        // done so. The date conversions below come after it.
        if (Get_Year_Table() == nullptr) Initialise_Time();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        Initialise();
    }
    void TearDown() override {
        core.reset();
        LS_Session::TearDown();
    }
    // The clock on that date at 10:30.
    void Today(uint32_t day, uint32_t month, uint32_t year) {
        // The packed date is written first and now is worked out from it, so both name the same
        // minute. The 10:30 matters: it lies 630 minutes after the value Midnight gives for that
        // day.
        core->clock.packed_now = Make_Packed_Time(day, month, year, 10, 30);
        core->clock.now = Recompose_Time(&core->clock.packed_now);
    }
    static KT_GameTime Midnight(uint32_t day, uint32_t month, uint32_t year) {
        const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
        return Recompose_Time(&packed);
    }
    std::unique_ptr<cKT_Core> core;
};

TEST_F(LSCoreTime, DatePartsAndTransferWindowsFollowTheClock) {
    // The dates stand on both sides of each edge: 23 and 24 June, 27 and 28 August, 24 and 26
    // December, 27 and 28 January. The window for transfers opens later than the plain one, so 24
    // June gives "true, false" and 1 July "true, true".
    const struct {
        uint32_t day, month, year;
        const char* safe;
        const char* for_transfers;
    } dates[] = {
        {20, 6, 2011, "false", "false"},  {23, 6, 2011, "false", "false"}, {24, 6, 2011, "true", "false"},
        {1, 7, 2011, "true", "true"},     {27, 8, 2011, "true", "true"},   {28, 8, 2011, "false", "false"},
        {24, 12, 2011, "false", "false"}, {26, 12, 2011, "true", "false"}, {1, 1, 2012, "true", "true"},
        {27, 1, 2012, "true", "true"},    {28, 1, 2012, "false", "false"}, {31, 1, 2012, "false", "false"},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(std::to_string(d.day) + "." + std::to_string(d.month));
        Today(d.day, d.month, d.year);
        // The rows keep bare pointers into these strings, so both strings must live until RunTable
        // returns.
        const std::string window = std::string(d.safe) + ", " + d.for_transfers;
        const std::string date = std::to_string(d.day) + ", " + std::to_string(d.month) + ", " + std::to_string(d.year);
        const LS_ScriptRow rows[] = {
            {.call = "cKT_Time_SafeTransferWindow(), cKT_Time_SafeTransferWindowForTransfers()", .results = window.c_str()},
            {.call = "cKT_Time_DayOfMonth(), cKT_Time_Month(), cKT_Time_Year()", .results = date.c_str()},
        };
        RunTable(rows);
    }
    // 27 January at the clock's own time of day is the last safe minute; one minute on is not.
    Today(27, 1, 2012);
    const LS_ScriptRow last[] = {{.call = "cKT_Time_SafeTransferWindowForTransfers()", .results = "true"}};
    RunTable(last);
    // Only the minutes move here, to 10:31; packed_now still says 10:30. The answer turning false
    // shows that the window is measured against now.
    core->clock.now += 1;
    const LS_ScriptRow after[] = {{.call = "cKT_Time_SafeTransferWindowForTransfers()", .results = "false"}};
    RunTable(after);
}

TEST_F(LSCoreTime, WeekdaysAndNames) {
    Today(20, 6, 2011);
    // GetAsNumber knows no time of day, so its answer is the day's midnight and not the clock's
    // 10:30.
    const std::string monday = std::to_string(Midnight(20, 6, 2011));
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Time_DayOfWeek()", .results = "1"},
        // Without the core's strings the names are the table's own answer.
        {.call = "cKT_Time_GAS_DayOfWeek(), cKT_Time_GAS_Month()",
         .results = "\"***NOT LOCALISED***\", \"***NOT LOCALISED***\""},
        {.call = "cKT_Time_GAS_Date() == cKT_Time_GAS_Date(cKT_Time_PresentAsNumber())", .results = "true"},
        {.call = "cKT_Time_GetAsNumber(20, 6, 2011)", .results = monday.c_str()},
    };
    RunTable(rows);
    Today(26, 6, 2011);
    const LS_ScriptRow sunday[] = {{.call = "cKT_Time_DayOfWeek()", .results = "0"}};
    RunTable(sunday);
    // Month 13 goes into the packed date alone while now stays on 26 June, so the nil shows that
    // the month's name is taken from packed_now.
    core->clock.packed_now = Make_Packed_Time(1, 13, 2011);
    const LS_ScriptRow no_month[] = {{.call = "cKT_Time_GAS_Month()", .results = "nil"}};
    RunTable(no_month);
}

// Month m is core string 7 + m; weekday d (Monday 1) is string d, and Sunday string 7.
TEST_F(LSCoreTime, MonthAndWeekdayNamesAreTheirCoreStrings) {
    std::string text, offsets;
    for (int32_t i = 0; i < 20; ++i) {
        uint8_t word[4];
        // The offset is noted before its text is appended, so entry i points at the start of
        // string i. "s0" to "s9" take three bytes each with their closing zero, which puts "s10"
        // at 30 and "s11" at 34.
        BPC_PutU32(word, static_cast<uint32_t>(text.size()));
        offsets.append(reinterpret_cast<const char*>(word), 4);
        text += "s" + std::to_string(i) + '\0';
    }
    const std::string sin = Write("core.sin", text);
    Write("core.sof", offsets);
    cKT_Strings strings;
    ASSERT_EQ(strings.Initialise(sin.c_str()), 1);
    // The strings live on this test's stack while the pointer is process-wide. An ASSERT added
    // between here and the line that restores it would return early and leave the pointer
    // dangling.
    cKT_Strings* const saved = KT_CoreStrings;
    KT_CoreStrings = &strings;
    // Sunday needs its own case: cKT_Time_DayOfWeek calls it 0, yet its name is string 7, not
    // string 0.
    const struct {
        uint32_t day, month, year;
        const char* names;
    } dates[] = {
        {26, 6, 2011, "\"s13\", \"s7\""},   // a Sunday in June
        {31, 12, 2011, "\"s19\", \"s6\""},  // a Saturday in December
        {1, 1, 2012, "\"s8\", \"s7\""},     // a Sunday in January
        {20, 6, 2011, "\"s13\", \"s1\""},   // a Monday
    };
    for (const auto& d : dates) {
        Today(d.day, d.month, d.year);
        const LS_ScriptRow row[] = {{.call = "cKT_Time_GAS_Month(), cKT_Time_GAS_DayOfWeek()", .results = d.names}};
        RunTable(row);
    }
    KT_CoreStrings = saved;
}

TEST_F(LSCoreTime, DatesAreCheckedWholeAndTheForcedClockKeepsThePreviousTime) {
    Today(20, 6, 2011);
    const KT_GameTime before = core->clock.now;
    const std::string december = std::to_string(Midnight(25, 12, 2011));
    const std::string leap = std::to_string(Midnight(29, 2, 2012));
    const std::string out_of_range = std::to_string(BPC_TIME_OUT_OF_RANGE);
    // Mistakes end in two ways. A date that does not exist records a syntax error and prints the
    // row's line, while an argument that is no finite number raises a Lua error. Fractions are
    // cut, not rounded: 29.9, 2.5, 2012.7 is read as 29 February 2012, a leap day.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Time_GetAsNumber(1, 5, 1899)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(32, 5, 2011)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(31, 4, 2011)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(1, 13, 2011)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(29, 2, 2011)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(1, 0, 2011)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(29.9, 2.5, 2012.7)", .results = leap.c_str()},
        {.call = "cKT_Time_GetAsNumber(25, 12, 2011)", .results = december.c_str()},
        {.call = "cKT_Time_DEBUGForce(1, 5, 1989)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Time_GetAsNumber(\"../x\", 1, 2011)", .raises = "number expected"},
        {.call = "cKT_Time_GetAsNumber(\"cKT_Time_DEBUGForce\", 1, 2011)", .raises = "number expected"},
        {.call = "cKT_Time_DEBUGForce(0/0, 1, 2011)", .raises = "number out of range"},
        {.call = "cKT_Time_GAS_Date(1/0)", .raises = "number out of range"},
        // 2400 passes the check but lies past the calendar's table, which answers for itself.
        {.call = "cKT_Time_GetAsNumber(31, 12, 2400)", .results = out_of_range.c_str(), .prints = "Date out of tabled Range"},
    };
    const std::set<std::string> globals = GlobalNames();
    RunTable(rows);
    EXPECT_EQ(GlobalNames(), globals);
    EXPECT_EQ(core->clock.now, before);

    lua_State* L = State();
    // One chunk reads the date and then forces the clock, so gOld is the date just before the
    // change, and DEBUGForce has to return that same date.
    ASSERT_EQ(luaL_dostring(L, "gOld = cKT_Time_GAS_Date() gForced = cKT_Time_DEBUGForce(25, 12, 2011)"), 0);
    EXPECT_EQ(Global("gForced"), Global("gOld"));
    EXPECT_EQ(core->clock.now, Midnight(25, 12, 2011));
    EXPECT_EQ(core->clock.previous, before);
    // No day is processed: the packed date follows at the next advance.
    EXPECT_EQ(Packed_Month(core->clock.packed_now), 6u);
    // Does by hand what the next advance would do, after which the month and day functions see 25
    // December.
    Decompose_Time(core->clock.now, &core->clock.packed_now);
    const LS_ScriptRow forced[] = {{.call = "cKT_Time_Month(), cKT_Time_DayOfMonth()", .results = "12, 25"}};
    RunTable(forced);
}

TEST_F(LSCoreTime, WithoutACoreTheClockFunctionsAnswerNothing) {
    core.reset();
    // The functions were registered while a core stood, so they must look for it at each call.
    // GetAsNumber works from its arguments alone and still answers, here for 1900, the year after
    // the 1899 refused above.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Time_DayOfWeek()"},
        {.call = "cKT_Time_PresentAsNumber()"},
        {.call = "cKT_Time_SafeTransferWindow()"},
        {.call = "cKT_Time_DEBUGForce(1, 1, 2011)"},
        {.call = "cKT_Time_GetAsNumber(1, 1, 1900) > 0", .results = "true"},
    };
    RunTable(rows);
}

}  // namespace KT_UNITY_FILE
}  // namespace

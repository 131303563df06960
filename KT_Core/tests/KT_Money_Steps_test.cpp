/** @file KT_Money_Steps_test.cpp Money steps around every band edge of both tables, and the scripts' step functions. */
#include <gtest/gtest.h>

#include <string>

#include "KT_Money_Steps.h"
#include "KT_ScriptedTest.h"
#include "KT_Script_Functions.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

TEST(MoneySteps, EachBandEdgeRoundsAndStepsByItsOwnStep) {
    const struct {
        int32_t table;
        uint32_t amount, nearest, up, down;
    } cases[] = {
        {0, 0, 0, 250, 0},
        {0, 2400, 2500, 2750, 2250},
        {0, 5000, 5000, 5250, 4750},  // a threshold belongs to the band below it
        {0, 5001, 5000, 6000, 4000},
        {0, 50001, 50000, 52500, 47500},
        {0, 75001, 75000, 80000, 70000},
        {0, 99999, 100000, 105000, 95000},
        {0, 100001, 100000, 101000, 99000},  // 1,000 between 100,000 and 500,000
        {0, 500001, 500000, 510000, 490000},
        {0, 1000001, 1000000, 1025000, 975000},
        {0, UINT32_MAX, UINT32_MAX, UINT32_MAX, 4294950000u},  // held at the top of the word
        {1, 500, 500, 1000, 0},
        {1, 10000, 10000, 10500, 9500},
        {1, 10001, 10000, 11000, 9000},
        {1, 20001, 20000, 25000, 15000},
        {1, 100001, 100000, 110000, 90000},
        {1, 500001, 500000, 525000, 475000},
        {1, 2400000, 2400000, 2500000, 2300000},
        {1, 10000001, 10000000, 10250000, 9750000},
        {1, 20000001, 20000000, 20500000, 19500000},
        {5, 2400, 2500, 2750, 2250},  // any other table reads as table 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + ": " + std::to_string(c.amount));
        EXPECT_EQ(Round_To_Step(c.table, c.amount), c.nearest);
        EXPECT_EQ(Step_Up(c.table, c.amount), c.up);
        EXPECT_EQ(Step_Down(c.table, c.amount), c.down);
        // The planning's rounding is the same rounding over the same tables.
        if (c.amount != 0 && c.amount < 2000000000u) {
            EXPECT_EQ(Step_Money(c.table, static_cast<int32_t>(c.amount)), static_cast<int32_t>(c.nearest));
            EXPECT_EQ(Step_Money_Up(c.table, static_cast<int32_t>(c.amount)), static_cast<int32_t>(c.up));
        }
    }
}

TEST(MoneySteps, DecValueCountsZeroAsTheSmallestStep) {
    EXPECT_EQ(Dec_Value(0, 0), 0u);
    EXPECT_EQ(Dec_Value(1, 0), 0u);
    EXPECT_EQ(Dec_Value(0, 2400), 2250u);
    EXPECT_EQ(Dec_Value(1, 1200), 500u);
}

class MoneyStepScripts : public kt_test::ScriptedTest {};

TEST_F(MoneyStepScripts, TheStepFunctionsRoundTheirNumberAndPickTheTableByTheFlag) {
    for (const luaL_Reg* f = KT_Money_Step_Script_Functions(); f->name != nullptr; ++f)
        lua_register(LUA_MainState(), f->name, f->func);
    RunScript("steps.lua", R"(
        gRound = cRoundValue(2399.6)
        gRoundBig = cRoundValue(2400000, true)
        gRoundZero = cRoundValue(0)
        gIncZero = cIncValue(0)
        gIncZeroBig = cIncValue(0, true)
        gInc = cIncValue(2400, false)
        gDec = cDecValue(2400.4)
        gDecBig = cDecValue(500, true)
        gDecZero = cDecValue(0)
        gNegative = cRoundValue(-900)
        gMissing = (cRoundValue() == nil and cIncValue() == nil and cDecValue() == nil) and 1 or 0
        gNotANumber = cIncValue("x")
        gHalfToEven = cRoundValue(124.5)
        gHuge = cIncValue(1e12, true)
    )");
    const struct {
        const char* name;
        double value;
    } expected[] = {
        {"gRound", 2500},  {"gRoundBig", 2400000}, {"gRoundZero", 250}, {"gIncZero", 500},
        {"gIncZeroBig", 1000}, {"gInc", 2750},     {"gDec", 2250},      {"gDecBig", 0},
        {"gDecZero", 0},   {"gNegative", 250},     {"gMissing", 1},
        {"gNotANumber", 500}, {"gHalfToEven", 0}, {"gHuge", 4294967295.0},
    };
    for (const auto& e : expected) EXPECT_EQ(Global(e.name), e.value) << e.name;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

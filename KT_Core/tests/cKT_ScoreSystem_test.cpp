/** @file cKT_ScoreSystem_test.cpp Score kinds registered by a script, awards and periods, levels and the SCORESYS block. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "KT_SaveHarness.h"
#include "KT_ScriptedTest.h"
#include "cKT_ScoreSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks how awards add up per category and per period, how closing a period moves them into the
// total, and how the score is turned into a level, saved and read back. Awards go in through Lua
// scripts or direct calls, and the results are read from the system's public fields. Most tests
// share the one global KT_ScoreSystem(), so SetUp and TearDown both clear it, or kinds and sums
// from one test would count in the next.
class ScoreTest : public kt_test::ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        KT_ScoreSystem().Reset();
        // Reset empties the kinds only the first time it runs on a system, so later tests need
        // this explicit Clear.
        KT_ScoreSystem().Kinds().Clear();
    }
    void TearDown() override {
        KT_ScoreSystem().Reset();
        // The script test expects a previous total of 0 after its first close, so a value left by
        // the save tests must go too.
        KT_ScoreSystem().previous_total = 0.0;
        KT_ScoreSystem().Kinds().Clear();
        ScriptedTest::TearDown();
    }
    static cKT_ScoreSystem& Scores() { return KT_ScoreSystem(); }
};

// A win is worth 10 in category 2 and a levelup 2.5 in category 5, so two wins and a levelup give
// 20 + 2.5 = 22.5. The number 12345 belongs to no registered kind and adds nothing. The table is a
// Lua global so that the second script can still reach the win's handle.
TEST_F(ScoreTest, AScriptsAwardsCollectByCategoryUntilThePeriodCloses) {
    RunScript("scores.lua", R"(
        gScoreTable = { match = {}, staff = {} }
        gScoreTable.match.win = cKT_Score_Register("win", 2, 10)
        gScoreTable.staff.levelup = cKT_Score_Register("levelup", 5, 2.5)
        cKT_Score_Add(gScoreTable.match.win)
        cKT_Score_Add(gScoreTable.match.win)
        cKT_Score_Add(gScoreTable.staff.levelup)
        cKT_Score_Add(12345)
    )");
    EXPECT_EQ(Scores().Kinds().GetCount(), 2);
    EXPECT_DOUBLE_EQ(Scores().category_sums[2], 20.0);
    EXPECT_DOUBLE_EQ(Scores().category_sums[5], 2.5);
    EXPECT_DOUBLE_EQ(Scores().period_sum, 22.5);
    EXPECT_DOUBLE_EQ(Scores().total, 0.0);

    // Closing adds 22.5 to the total, keeps the old total of 0 as the previous one and empties the
    // category sums. The win awarded afterwards belongs to the new period: category 2 holds 10
    // again, while the period sum goes from 22.5 to 32.5.
    RunScript("close.lua", "gNewTotal = cKT_Score_Complete() cKT_Score_Add(gScoreTable.match.win)");
    EXPECT_DOUBLE_EQ(Global("gNewTotal"), 22.5);
    EXPECT_DOUBLE_EQ(Scores().total, 22.5);
    EXPECT_DOUBLE_EQ(Scores().previous_total, 0.0);
    EXPECT_DOUBLE_EQ(Scores().category_sums[2], 10.0);
    EXPECT_DOUBLE_EQ(Scores().category_sums[5], 0.0);
    EXPECT_DOUBLE_EQ(Scores().period_sum, 32.5) << "the period sum runs on until a reset";
    EXPECT_EQ(Scores().closed, 1);
}

TEST_F(ScoreTest, RegisteringWithoutANameOrOutsideTheSixCategoriesIsRefused) {
    // The null name comes with a valid category, and the bad categories lie just outside the range
    // 0 to 5, so each case can fail for one reason only.
    const struct {
        const char* name;
        int32_t category;
    } CASES[] = {{nullptr, 1}, {"below", -1}, {"above", 6}};
    for (const auto& c : CASES) {
        // Cleared for each case, so that the code read below was raised by this call and not by
        // the one before.
        BPC_Error().ResetForTests();
        EXPECT_EQ(Scores().Kinds().Register(c.name, c.category, 5.0), nullptr) << c.category;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS) << c.category;
    }
    BPC_Error().ResetForTests();
    EXPECT_EQ(Scores().Kinds().GetCount(), 0);
    // Both ends of the range are accepted, and so is a second kind with a name already in use.
    ASSERT_NE(Scores().Kinds().Register("edge", 0, 1.0), nullptr);
    ASSERT_NE(Scores().Kinds().Register("edge", 5, 1.0), nullptr);
}

TEST_F(ScoreTest, LevelsFollowTheSinglePrecisionThresholds) {
    const struct {
        double score;
        int32_t level;
    } CASES[] = {
        {0.0, 1}, {800.0, 1}, {1000.0, 2}, {2249.0, 2}, {2400.0, 3}, {1351000.0, 49},
        {1419000.0, 50}, {1500000.0, 50}, {9e9, 50}, {-5.0, 1},
    };
    for (const auto& c : CASES) EXPECT_EQ(Scores().Get_Level(c.score), c.level) << c.score;
    Scores().total = 2400.0;
    // CURRENT is passed in place of a score and makes Get_Level rank the system's own total, here
    // 2400 and so level 3.
    EXPECT_EQ(Scores().Get_Level(cKT_ScoreSystem::CURRENT), 3);
}

TEST_F(ScoreTest, ResetClearsTheScoreAndEmptiesTheKindsOnlyTheFirstTime) {
    // A system of its own is needed, because SetUp has already used up the global one's first
    // reset.
    auto owned = std::make_unique<cKT_ScoreSystem>();  // the registry is too large for the stack
    cKT_ScoreSystem& system = *owned;
    ASSERT_NE(system.Kinds().Register("win", 1, 3.0), nullptr);
    system.total = 7.0;
    system.Reset();
    EXPECT_EQ(system.Kinds().GetCount(), 0);
    ASSERT_NE(system.Kinds().Register("win", 1, 3.0), nullptr);
    // The first kind registered after the emptying has index 1. The award gives the second reset a
    // category sum and a period sum to clear.
    system.Award(cID(KTCORE_TYPEID_ScoreReg, 1));
    system.Reset();
    EXPECT_EQ(system.Kinds().GetCount(), 1) << "kinds the scripts registered after the first reset stay";
    EXPECT_DOUBLE_EQ(system.category_sums[1], 0.0);
    EXPECT_DOUBLE_EQ(system.period_sum, 0.0);
    EXPECT_DOUBLE_EQ(system.total, 0.0);
}

TEST_F(ScoreTest, TheScoreSavesAndLoadsWithoutThePeriodSum) {
    Scores().total = 1234.5;
    Scores().previous_total = 1000.25;
    Scores().reserved = 0;
    // The six sums run from 0 to 7.5 and all differ, so a swapped or shifted category would show
    // after loading.
    for (int32_t i = 0; i < 6; ++i) Scores().category_sums[i] = i * 1.5;
    Scores().period_sum = 99.0;
    ASSERT_EQ(Save([] { return KT_ScoreSystem().Serialise_Out(); }), BPC_ERR_OK);

    Scores().Reset();
    // The period sum is not part of the block, so this 42 must survive the load; the closed flag,
    // set to 0 here, must come back as 1.
    Scores().period_sum = 42.0;
    Scores().closed = 0;
    EXPECT_EQ(Load([] { return KT_ScoreSystem().Serialise_In(); }), BPC_ERR_OK);
    EXPECT_DOUBLE_EQ(Scores().total, 1234.5);
    EXPECT_DOUBLE_EQ(Scores().previous_total, 1000.25);
    for (int32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(Scores().category_sums[i], i * 1.5);
    EXPECT_DOUBLE_EQ(Scores().period_sum, 42.0);
    EXPECT_EQ(Scores().closed, 1);
}

TEST_F(ScoreTest, AnEmptyBlockWarnsAndKeepsTheScore) {
    // The record size is right but the record count is 0, so only the missing data can cause the
    // warning.
    ASSERT_EQ(SaveBlock("SCORESYS", cKT_ScoreSystem::RECORD_SIZE, 0, ""), BPC_ERR_OK);
    Scores().total = 77.0;
    EXPECT_EQ(Load([] { return KT_ScoreSystem().Serialise_In(); }), BPC_ERR_SS_NO_DATA);
    EXPECT_DOUBLE_EQ(Scores().total, 77.0);
}

// A score that is not a number (or infinite) would show as such and rank the manager at the top level for good.
TEST_F(ScoreTest, ABlockWithAScoreThatIsNoNumberIsRefusedAndChangesNothing) {
    // The high word of a little-endian double lies four bytes after its start. The total starts at
    // 0, the previous total at 8 and the sums at 24, so the sixth sum starts at 24 + 5 * 8 = 64
    // and its high word is at 68.
    const struct {
        size_t offset;  // of the high word of the double
        uint32_t high;
    } cases[] = {
        {4, 0x7FF80000u},   // total NaN
        {4, 0xFFF00000u},   // total minus infinity
        {12, 0x7FF00000u},  // previous total infinity
        {28, 0x7FF80000u},  // first category sum NaN
        {68, 0x7FF00000u},  // last category sum infinity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> record(cKT_ScoreSystem::RECORD_SIZE, 0);
        BPC_PutU32(record.data() + c.offset, c.high);
        ASSERT_EQ(SaveStream(kt_test::StreamOf({{"SCORESYS", cKT_ScoreSystem::RECORD_SIZE, 1, record}})), BPC_ERR_OK);
        // Both ends of the block's fields get known values before each load, so a partly applied
        // record would be noticed.
        Scores().total = 500.0;
        Scores().previous_total = 400.0;
        Scores().category_sums[0] = 3.0;
        Scores().category_sums[5] = 4.0;
        EXPECT_EQ(Load([] { return KT_ScoreSystem().Serialise_In(); }), BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_DOUBLE_EQ(Scores().total, 500.0);
        EXPECT_DOUBLE_EQ(Scores().previous_total, 400.0);
        EXPECT_DOUBLE_EQ(Scores().category_sums[0], 3.0);
        EXPECT_DOUBLE_EQ(Scores().category_sums[5], 4.0);
        EXPECT_EQ(Scores().Get_Level(cKT_ScoreSystem::CURRENT), 1);
    }
}

TEST_F(ScoreTest, SeededMutationsOfTheBlockAreRefusedOrReadWhole) {
    Scores().total = 500.0;
    Scores().category_sums[3] = 8.0;
    std::string good;
    {
        std::vector<uint8_t> record(cKT_ScoreSystem::RECORD_SIZE, 0);
        BPC_PutU32(record.data() + 4, 0x40600000u);  // total 128.0
        good = kt_test::StreamOf({{"SCORESYS", cKT_ScoreSystem::RECORD_SIZE, 1, record}});
    }
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(2718);
    for (int round = 0; round < 80; ++round) {
        const std::string bytes = kt_test::DamageStream(good, random, round, {0, 1, 2, 72, 0xFFFFFFFFu, 0x7FF00000u});
        ASSERT_EQ(SaveStream(bytes), BPC_ERR_OK);
        // Set again every round, because an accepted block overwrites it; 500 also differs from
        // the 128 in the undamaged block.
        Scores().total = 500.0;
        const int32_t result = Load([] { return KT_ScoreSystem().Serialise_In(); });
        if (result == BPC_ERR_OK) {
            EXPECT_EQ(Scores().closed, 1);
            EXPECT_TRUE(std::isfinite(Scores().total) && std::isfinite(Scores().previous_total)) << "round " << round;
        } else {
            EXPECT_DOUBLE_EQ(Scores().total, 500.0) << "round " << round << ": a refused block changes nothing";
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

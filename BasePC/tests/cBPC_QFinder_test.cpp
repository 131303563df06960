/** @file cBPC_QFinder_test.cpp Sizing, overflow and key search of the quick finder. */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_QFinder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks cBPC_QFinder, which maps int32_t keys to pointers, in the order its users follow:
// Initialise with a size, Add pairs, Sort, then Find. The fixture captures debug output in
// g_prints and resets the shared error object around each test, so a message or error seen belongs
// to that test.
std::vector<std::string> g_prints;
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }

class QFinder : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_prints.clear();
        saved = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
    }
    void TearDown() override {
        BPC_DebugOutput = saved;
        BPC_Error().ResetForTests();
    }
    BPC_OutputFunction saved = nullptr;
};
}  // namespace

TEST_F(QFinder, SizeOutOfRangeIsFatal) {
    // Values below the range and above it. After a refusal the finder has capacity 0, and Find
    // answers null.
    for (int32_t n : {0, -1, 10000001}) {
        BPC_Error().ResetForTests();
        cBPC_QFinder f;
        EXPECT_EQ(f.Initialise(n), BPC_ERR_OUT_OF_RANGE) << n;
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_QFinder");
        EXPECT_EQ(f.GetCapacity(), 0u);
        EXPECT_EQ(f.Find(1), nullptr);
    }
}

TEST_F(QFinder, HoldsAsManyPairsAsAskedFor) {
    cBPC_QFinder f;
    ASSERT_EQ(f.Initialise(3), BPC_ERR_OK);
    int a = 0, b = 0, c = 0, d = 0;
    f.Add(&a, 30);
    f.Add(&b, 10);
    f.Add(&c, 20);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_TRUE(g_prints.empty());
    // The fourth pair exceeds the requested 3: it is dropped, the count stays at 3 and an error is
    // raised.
    f.Add(&d, 40);
    EXPECT_EQ(f.GetCount(), 3u);
    // Must stop the test on a mismatch, because the next line indexes the list.
    ASSERT_EQ(g_prints.size(), 3u);  // framed print
    EXPECT_EQ(g_prints[1], "Adding too many items to the QFinder");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_QFinder");
}

TEST_F(QFinder, FindsKeysAfterSorting) {
    // Sized once up front, so the addresses handed to Add stay valid.
    std::vector<int> nodes(200);
    cBPC_QFinder f;
    ASSERT_EQ(f.Initialise(200), BPC_ERR_OK);
    // Keys far apart would overflow a subtracting comparator.
    const int32_t extremes[] = {INT_MIN, INT_MAX, -1, 0};
    for (int i = 0; i < 4; ++i) f.Add(&nodes[static_cast<size_t>(i)], extremes[i]);
    // 7919 and 1000 share no factor, so the 196 keys are all different, scattered over 1..1000 and
    // clear of the four extremes; i = 4 gives 31676 % 1000 + 1 = 677.
    for (int i = 4; i < 200; ++i) f.Add(&nodes[static_cast<size_t>(i)], (i * 7919) % 1000 + 1);
    f.Sort();
    EXPECT_TRUE(f.GetFlags() & cBPC_QFinder::QFINDER_SORTED);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.Find(extremes[i]), &nodes[static_cast<size_t>(i)]);
    for (int i = 4; i < 200; ++i) {
        EXPECT_EQ(f.Find((i * 7919) % 1000 + 1), &nodes[static_cast<size_t>(i)]) << i;
    }
    // 1001 and -2 lie just outside the keys that were added.
    EXPECT_EQ(f.Find(1001), nullptr);
    EXPECT_EQ(f.Find(-2), nullptr);

    ASSERT_EQ(f.Initialise(1), BPC_ERR_OK);  // re-initialising starts empty
    EXPECT_EQ(f.Find(INT_MIN), nullptr);
    f.RequestRebuild();
    EXPECT_TRUE(f.GetFlags() & cBPC_QFinder::QFINDER_REBUILD);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cBPC_Filter_test.cpp Owned and wrapped item lists: sizing, bounds, copying and random picks. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "cBPC_Filter.h"
#include "cID.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Messages caught by Capture, which the tests read through Printed or by checking that the list is
// empty. It sits outside the fixture because Capture receives only the text and has no way to
// reach a test object.
std::vector<std::string> g_prints;
// Null text is stored as an empty string, since building a std::string from a null pointer is
// undefined.
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }

class Filter : public ::testing::Test {
protected:
    void SetUp() override {
        g_prints.clear();
        // The old output function must be read before Capture replaces it, or TearDown would put
        // Capture back.
        saved = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        // The seed is global, so it is reset on both sides of a test to keep picks independent of
        // the order in which tests run.
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    void TearDown() override {
        BPC_DebugOutput = saved;
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    // Matches a whole message, not a part of it, so callers must spell out the brackets and the
    // index.
    bool Printed(const std::string& text) const {
        return std::find(g_prints.begin(), g_prints.end(), text) != g_prints.end();
    }
    BPC_OutputFunction saved = nullptr;
};

struct Record {
    int32_t a;
    int32_t b;
    bool operator==(const Record&) const = default;
};
}  // namespace

TEST_F(Filter, StartsEmpty) {
    cBPC_Filter<int32_t> f;
    EXPECT_EQ(f.GetItems(), nullptr);
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.GetCapacity(), 0);
    EXPECT_EQ(f.GetPosition(), -1);
    EXPECT_FALSE(f.Add(1));
    // A refused size, zero or negative, leaves the filter in its starting state: no array and
    // position -1.
    EXPECT_FALSE(f.Allocate(nullptr, 0));
    EXPECT_FALSE(f.Allocate(nullptr, -4));
    EXPECT_EQ(f.GetItems(), nullptr);
    EXPECT_EQ(f.GetPosition(), -1);
}

TEST_F(Filter, WrapsACallersBufferWithoutOwningIt) {
    int32_t buffer[5] = {9, 9, 9, 9, 9};
    {
        // The inner block destroys the filter before the last check reads the buffer.
        cBPC_Filter<int32_t> f;
        ASSERT_TRUE(f.Allocate(buffer, 3));
        EXPECT_TRUE(f.IsExternal());
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[2], 0);
        EXPECT_EQ(buffer[3], 9);  // only n elements are zeroed
        EXPECT_TRUE(f.Add(4));
        EXPECT_EQ(buffer[0], 4);
        f.Clear();
        EXPECT_EQ(f.GetItems(), nullptr);
    }
    EXPECT_EQ(buffer[0], 4);  // neither Clear nor the destructor freed it (ASan would see a bad free)
}

TEST_F(Filter, AddStopsAtTheCapacity) {
    cBPC_Filter<int32_t> f;
    ASSERT_TRUE(f.Allocate(nullptr, 2));
    EXPECT_TRUE(f.Add(10));
    EXPECT_TRUE(f.Add(20));
    EXPECT_FALSE(f.Add(30));
    EXPECT_EQ(f.GetCount(), 2);
    EXPECT_TRUE(g_prints.empty());
    // Reset zeroes the elements but keeps the array: slot 0 goes from 10 to 0 while the capacity
    // stays 2.
    f.Reset();
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.GetAt(0), 0);
    EXPECT_EQ(f.GetCapacity(), 2);
}

TEST_F(Filter, IndexesAreBoundedByTheCapacity) {
    cBPC_Filter<int32_t> f;
    ASSERT_TRUE(f.Allocate(nullptr, 4));
    f.Add(7);
    EXPECT_EQ(f.GetAt(0), 7);
    EXPECT_EQ(f.GetAt(3), 0);  // beyond the count but inside the capacity: no message
    EXPECT_TRUE(g_prints.empty());

    // With a capacity of 4, -1 and 4 are the nearest indexes outside the range 0 to 3.
    const struct {
        int32_t index;
    } bad[] = {{-1}, {4}, {1000}};
    for (const auto& c : bad) {
        // Cleared before each call so that an earlier message cannot satisfy the next check.
        g_prints.clear();
        EXPECT_EQ(f.GetAt(c.index), 0);
        EXPECT_TRUE(Printed("Filter Index Error - Getting"));
        g_prints.clear();
        EXPECT_EQ(f.ItemAt(c.index), nullptr);
        EXPECT_TRUE(Printed("FILTER ERROR: Indexing with Bad ID [" + std::to_string(c.index) + "]"));
    }
    ASSERT_NE(f.ItemAt(3), nullptr);
    *f.ItemAt(3) = 5;
    EXPECT_EQ(f.GetAt(3), 5);
}

TEST_F(Filter, ResizeAndReallocateReplaceTheArray) {
    cBPC_Filter<int32_t> f;
    ASSERT_TRUE(f.Allocate(nullptr, 2));
    f.Add(1);
    // Resizing does not carry elements over: the stored 1 is gone and the count is back to 0.
    ASSERT_TRUE(f.Resize(5));  // the old owned array is freed (LeakSanitizer checks)
    EXPECT_EQ(f.GetCapacity(), 5);
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.GetAt(0), 0);
    ASSERT_TRUE(f.Reallocate(3));
    EXPECT_EQ(f.GetCapacity(), 3);
    // A false result does not mean nothing changed: the capacity falls from 3 to 0.
    EXPECT_FALSE(f.Reallocate(0));
    EXPECT_EQ(f.GetCapacity(), 0);
    EXPECT_FALSE(f.Resize(-1));

    int32_t buffer[2] = {};
    ASSERT_TRUE(f.Allocate(buffer, 2));
    ASSERT_TRUE(f.Resize(4));  // leaves the caller's buffer alone and owns a new array
    EXPECT_FALSE(f.IsExternal());
    EXPECT_NE(f.GetItems(), buffer);
}

TEST_F(Filter, CopyAppendsAndResizesToTheSource) {
    cBPC_Filter<Record> source;
    ASSERT_TRUE(source.Allocate(nullptr, 4));
    source.Add({1, 2});
    source.Add({3, 4});
    source.Add({5, 6});

    // Equal capacities append: one element plus three from the source exactly fills the four
    // slots.
    cBPC_Filter<Record> same;
    ASSERT_TRUE(same.Allocate(nullptr, 4));
    same.Add({9, 9});
    EXPECT_TRUE(cBPC_Filter<Record>::Copy(source, same));
    EXPECT_EQ(same.GetCount(), 4);  // appended after the element already there
    EXPECT_EQ(same.GetAt(0), (Record{9, 9}));
    EXPECT_EQ(same.GetAt(3), (Record{5, 6}));

    // Capacities differ, 1 against 4, so the target is resized to 4 and its own {8, 8} is lost
    // before the three source elements arrive.
    cBPC_Filter<Record> other;
    ASSERT_TRUE(other.Allocate(nullptr, 1));
    other.Add({8, 8});
    EXPECT_TRUE(cBPC_Filter<Record>::Copy(source, other));
    EXPECT_EQ(other.GetCapacity(), 4);
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_EQ(other.GetAt(0), (Record{1, 2}));

    // Three elements are already in place, so only {1, 2} fits in the last slot.
    cBPC_Filter<Record> full;
    ASSERT_TRUE(full.Allocate(nullptr, 4));
    for (int i = 0; i < 3; ++i) full.Add({0, i});
    cBPC_Filter<Record>::Copy(source, full);
    EXPECT_EQ(full.GetCount(), 4);  // the rest is dropped
    EXPECT_EQ(full.GetAt(3), (Record{1, 2}));
}

TEST_F(Filter, RandomItemStepsTheGameSeedOnce) {
    // Capacity 10 with five elements tells the two divisors apart: modulo 10 the pick would be
    // slot 7, which is unused and holds 0.
    cBPC_Filter<int32_t> f;
    ASSERT_TRUE(f.Allocate(nullptr, 10));
    for (int32_t i = 0; i < 5; ++i) f.Add(100 + i);
    // 54321 steps to 912973047; 912973047 mod 5 = 2.
    EXPECT_EQ(f.Random_Item(), 102);
    EXPECT_EQ(Game_Random_Seed, 912973047);

    // Covers both ways of having nothing to pick, no array and an array with a count of 0; each
    // gives 0 without a message.
    cBPC_Filter<int32_t> empty;
    EXPECT_EQ(empty.Random_Item(), 0);
    ASSERT_TRUE(empty.Allocate(nullptr, 3));
    EXPECT_EQ(empty.Random_Item(), 0);
    EXPECT_TRUE(g_prints.empty());
}

TEST_F(Filter, SetAtCountsTheValidIDs) {
    cBPC_Filter<cID> ids;
    ASSERT_TRUE(ids.Allocate(nullptr, 4));
    EXPECT_TRUE(ids.SetAt(3, cID(7003, 9)));
    EXPECT_EQ(ids.GetCount(), 1);  // counted over the whole capacity, wherever they sit
    EXPECT_TRUE(ids.SetAt(0, cID(7014, 2)));
    EXPECT_TRUE(ids.SetAt(1, cID(7014, 0)));  // no item index: not counted
    EXPECT_TRUE(ids.SetAt(2, cID(0, 5)));     // no type: not counted
    EXPECT_EQ(ids.GetCount(), 2);
    // Overwriting slot 3 with a default ID takes it off the count, leaving only slot 0.
    EXPECT_TRUE(ids.SetAt(3, cID()));
    EXPECT_EQ(ids.GetCount(), 1);
    for (int32_t index : {-1, 4}) {
        g_prints.clear();
        EXPECT_FALSE(ids.SetAt(index, cID(7003, 1)));
        EXPECT_TRUE(Printed("Filter Index Error - Setting"));
    }
    // The refused writes carried a valid ID, so an unchanged count shows that they stored nothing.
    EXPECT_EQ(ids.GetCount(), 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cBPC_UIDSystem_test.cpp The index bitmap: capacity rules, allocation order, reserve, release. */
#include <gtest/gtest.h>

#include "DebugCapture.h"
#include "cBPC_UIDSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(UIDSystem, MinimumCapacityUpToFull) {
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(10, false));
    EXPECT_EQ(uid.GetCapacity(), 32u);  // below the minimum
    EXPECT_TRUE(uid.IsUsed(0));         // taken at initialisation, not counted
    EXPECT_EQ(uid.GetUsed(), 0);
    EXPECT_EQ(uid.Checksum(), 33u);  // index 0's bit + the capacity
    for (int32_t i = 1; i <= 31; ++i) ASSERT_EQ(uid.Allocate(), i);
    EXPECT_EQ(uid.GetUsed(), 31);
    EXPECT_EQ(uid.GetHighest(), 31u);
    const uint32_t before = uid.Checksum();
    // Index 32 would equal the capacity: refused, and nothing changes.
    EXPECT_EQ(uid.Allocate(), -1);
    EXPECT_EQ(uid.Checksum(), before);
    EXPECT_FALSE(uid.IsUsed(32));
    EXPECT_EQ(uid.GetUsed(), 31);
    EXPECT_EQ(uid.GetHighest(), 31u);
    // A freed index is handed out again, lowest first.
    uid.Release(7);
    uid.Release(3);
    EXPECT_EQ(uid.Allocate(), 3);
    EXPECT_EQ(uid.Allocate(), 7);
}

TEST(UIDSystem, FailedAllocationWithKeepCountsLeavesNoTrace) {
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(32, true));
    for (int32_t i = 1; i <= 31; ++i) ASSERT_EQ(uid.Allocate(), i);
    EXPECT_EQ(uid.Allocate(), -1);
    EXPECT_EQ(uid.GetHighest(), 31u);
    EXPECT_EQ(uid.GetUsed(), 31);
    uid.Release(5);
    EXPECT_EQ(uid.Allocate(), 5);  // still served after a refusal
}

TEST(UIDSystem, ReleaseOfTheHighest) {
    const struct {
        bool keep_counts;
        uint32_t highest_after;
        int32_t used_after;
    } cases[] = {{false, 4u, 3}, {true, 9u, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep_counts);
        cBPC_UIDSystem uid;
        ASSERT_TRUE(uid.Initialise(100, c.keep_counts));
        uid.Reserve(2);
        uid.Reserve(3);
        uid.Reserve(4);
        uid.Reserve(9);
        EXPECT_EQ(uid.GetHighest(), 9u);
        uid.Release(9);
        EXPECT_FALSE(uid.IsUsed(9));
        EXPECT_EQ(uid.GetHighest(), c.highest_after);
        EXPECT_EQ(uid.GetUsed(), c.used_after);
    }
}

TEST(UIDSystem, ReserveAndReleaseRefusals) {
    DebugCapture prints;
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(64, false));
    uid.Reserve(65);
    EXPECT_TRUE(prints.Has("ID is too high for the UID System [65]"));
    uid.Reserve(0);
    EXPECT_TRUE(prints.Has("ID is ZERO bad Index for UID system"));
    uid.Release(70);
    EXPECT_EQ(prints.Get().size(), 3u);
    uid.Release(0);  // silently ignored
    EXPECT_EQ(prints.Get().size(), 3u);
    EXPECT_EQ(uid.GetUsed(), 0);
    EXPECT_TRUE(uid.IsUsed(0));

    // Reserving twice counts once; the capacity itself may be reserved.
    uid.Reserve(64);
    uid.Reserve(64);
    EXPECT_EQ(uid.GetUsed(), 1);
    EXPECT_EQ(uid.GetHighest(), 64u);
    EXPECT_FALSE(uid.IsUsed(65));
    EXPECT_FALSE(uid.IsUsed(-1));
    // RecalcHighest looks only below the capacity.
    EXPECT_EQ(uid.RecalcHighest(), 0u);
}

TEST(UIDSystem, LockedChangesNothing) {
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(32, false));
    EXPECT_EQ(uid.Allocate(), 1);
    uid.SetLocked(true);
    EXPECT_EQ(uid.Allocate(), -1);
    uid.Reserve(5);
    uid.Release(1);
    EXPECT_FALSE(uid.IsUsed(5));
    EXPECT_TRUE(uid.IsUsed(1));
    uid.SetLocked(false);
    EXPECT_EQ(uid.Allocate(), 2);
}

TEST(UIDSystem, TooManyIsOnlyAWarning) {
    DebugCapture prints;
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(500001, false));
    EXPECT_TRUE(prints.Has("Too many UID's"));
    EXPECT_EQ(uid.GetCapacity(), 500001u);
    uid.Reserve(500000);
    EXPECT_EQ(uid.GetHighest(), 500000u);
    prints.Clear();
    cBPC_UIDSystem fits;
    ASSERT_TRUE(fits.Initialise(500000, false));
    EXPECT_TRUE(prints.Get().empty());
}

TEST(UIDSystem, FullBitmapAndReset) {
    // Capacity 63: bits 0-63 fill both words exactly once the capacity itself is reserved.
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(63, false));
    for (int32_t i = 1; i <= 62; ++i) ASSERT_EQ(uid.Allocate(), i);
    uid.Reserve(63);
    EXPECT_EQ(uid.Allocate(), 0);
    EXPECT_EQ(uid.Checksum(), 0xFFFFFFFFu + 0xFFFFFFFFu + 63u);
    EXPECT_TRUE(uid.Reset());
    EXPECT_EQ(uid.GetUsed(), 0);
    EXPECT_EQ(uid.GetHighest(), 0u);
    EXPECT_EQ(uid.Allocate(), 1);
}

TEST(UIDSystem, EmptyAndFreed) {
    cBPC_UIDSystem uid;
    EXPECT_EQ(uid.Checksum(), 0u);
    EXPECT_EQ(uid.Allocate(), -1);
    EXPECT_FALSE(uid.IsUsed(0));
    ASSERT_TRUE(uid.Initialise(40, true));
    uid.Free();
    EXPECT_TRUE(uid.GetKeepCounts());  // survives Free
    EXPECT_EQ(uid.GetCapacity(), 0u);
    EXPECT_EQ(uid.Checksum(), 0u);
}

TEST(UIDSystem, Extra) {
    cBPC_UIDSystem uid;
    ASSERT_TRUE(uid.Initialise(32, false));
    int item = 0;
    EXPECT_EQ(uid.GetExtra(1), nullptr);  // no table
    ASSERT_TRUE(uid.CreateExtra());
    const int32_t index = uid.Allocate();
    uid.SetExtra(index, &item);
    EXPECT_EQ(uid.GetExtra(index), &item);
    EXPECT_EQ(uid.GetExtra(0), nullptr);
    EXPECT_EQ(uid.GetExtra(index + 1), nullptr);  // above the highest
}

}  // namespace KT_UNITY_FILE
}  // namespace

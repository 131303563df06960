/** @file cKTME_Cache_test.cpp The look-ahead queue: appends at the limit, the displayed state, bounds reports. */
#include <gtest/gtest.h>

#include "DebugCapture.h"
#include "cKTME_Cache.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

KTME_PlayState State(int32_t period, float start = 0.0f) {
    KTME_PlayState s;
    s.period = period;
    s.start_time = start;
    s.duration = 10.0f;
    return s;
}

struct LookAhead {
    explicit LookAhead(bool on) { KTME_Look_Ahead = on ? 1 : 0; }
    ~LookAhead() { KTME_Look_Ahead = 0; }
};

}  // namespace

TEST(KTME_Cache, AppendsCountUpToTheLimitAndKeepTheNewestFirst) {
    struct Case {
        bool cleared;
        int32_t appends;
        int32_t index;
        int32_t oldest_period;  // of entry index - 1
    };
    const Case cases[] = {
        {false, 1, 1, 1},   // never cleared: limit 1
        {false, 5, 1, 5},   // ... only the newest survives
        {true, 1, 1, 1},
        {true, 25, 25, 1},
        {true, 26, 25, 2},  // at the limit the oldest usable entry is dropped
        {true, 40, 25, 16},
    };
    for (const Case& c : cases) {
        cKTME_Cache<KTME_PlayState> cache;
        if (c.cleared) cache.Clear();
        for (int32_t i = 1; i <= c.appends; ++i) cache.Append(State(i));
        SCOPED_TRACE(c.appends);
        EXPECT_EQ(cache.Get_Index(), c.index);
        EXPECT_EQ(cache.Get_At(0).period, c.appends);
        EXPECT_EQ(cache.Displayed().period, c.oldest_period);
        // Entries past the usable ones are always zero.
        DebugCapture capture;
        for (int32_t i = cache.Get_Limit(); i < 26; ++i) EXPECT_EQ(cache.Get_At(i).period, 0) << i;
    }
}

TEST(KTME_Cache, DisplayedStateFollowsTheLookAheadFlag) {
    cKTME_Cache<KTME_PlayState> cache;
    cache.Clear();
    EXPECT_EQ(cache.Displayed().period, 0);  // empty: entry 0, cleared
    cache.Live() = State(7);
    cache.Append(cache.Live());
    cache.Live() = State(8);
    cache.Append(cache.Live());
    cache.Live() = State(9);
    EXPECT_EQ(cache.Displayed().period, 7);
    EXPECT_EQ(cache.Newest_Completed().period, 9);
    {
        LookAhead on(true);
        EXPECT_EQ(cache.Displayed().period, 9);
        EXPECT_EQ(cache.Newest_Completed().period, 8);
    }
    cache.Consume();
    EXPECT_EQ(cache.Displayed().period, 8);
    cache.Consume();
    cache.Consume();  // not below 0
    EXPECT_EQ(cache.Get_Index(), 0);
    EXPECT_EQ(cache.Displayed().period, 8);  // entry 0 again
}

TEST(KTME_Cache, PositionsOutsideTheEntriesAreReportedAndNeverRead) {
    cKTME_Cache<KTME_PlayState> cache;
    cache.Clear();
    cache.Append(State(3));
    DebugCapture capture;
    for (int32_t i : {-1, 26, 1000, INT32_MIN}) {
        capture.Clear();
        EXPECT_EQ(cache.Get_At(i).period, 0);
        cache.Set_At(i, State(99));
        EXPECT_EQ(capture.Get().size(), 2u);
        EXPECT_TRUE(capture.Has("cKTME_Cache::GetAt - invalid index " + std::to_string(i)));
    }
    // At or past the limit the position is reported but still inside the entries.
    cKTME_Cache<KTME_PlayerState> built;  // limit 1
    capture.Clear();
    EXPECT_EQ(built.Get_At(1).move_time, 1.0f);
    EXPECT_TRUE(capture.Has("cKTME_Cache::GetAt - invalid index 1"));
    EXPECT_EQ(cache.Get_At(0).period, 3);
}

TEST(KTME_Cache, ClearCopyAndPlayerStates) {
    cKTME_Cache<KTME_PlayerState> a;
    a.Clear();
    KTME_PlayerState s;
    s.end = {1.0f, 2.0f, 3.0f};
    s.move_time = 4.0f;
    a.Append(s);
    a.Append(s);
    cKTME_Cache<KTME_PlayerState> b;
    b.Copy(a);
    EXPECT_EQ(b.Get_Index(), 2);
    EXPECT_EQ(b.Get_Limit(), 25);
    EXPECT_TRUE(b.Get_At(1).end == s.end);
    a.Live() = s;
    a.Clear();
    EXPECT_EQ(a.Get_Index(), 0);
    EXPECT_EQ(a.Live().move_time, 1.0f);
    EXPECT_EQ(a.Get_At(0).move_time, 1.0f);
    EXPECT_TRUE(a.Get_At(0).end == ZVec3f{});
}

}  // namespace KT_UNITY_FILE
}  // namespace

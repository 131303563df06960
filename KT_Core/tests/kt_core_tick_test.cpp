/** @file kt_core_tick_test.cpp The core's tick: requests, the day's stages in order, failures, hooks and the done mark. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_CoreWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using core_test::Calls;
using core_test::CoreWorld;
using core_test::Raises;
using Texts = std::vector<std::string>;

namespace {
// The stages of one day in calling order. Places counted from 0 match day_stage for emotions_day
// (2), players_day (9) and pnp_competitions_day (12), but busmen_day is at place 14 with stage
// number 15, so do not work out a number from this list.
const Texts DAY = {"missions_process", "ai_transfer_targets", "emotions_day", "loans_day", "transfers_day",
                   "contracts_trigger", "stadiums_day", "cities_day", "countries_day", "players_day", "users_day",
                   "fixtures_day", "pnp_competitions_day", "clubs_day", "busmen_day", "informer_day"};

// The hooks capture nothing and so cannot hold a test's own list; they reach this static one
// instead. It is shared by all tests here, which is why Set_Hooks clears it.
Texts& Hook_Calls() {
    static Texts calls;
    return calls;
}
void Set_Hooks(cKT_Core& c) {
    Hook_Calls().clear();
    c.before_day_hook = [] { Hook_Calls().push_back("before"); };
    c.after_day_hook = [] { Hook_Calls().push_back("after"); };
    c.refresh_hook = [] { Hook_Calls().push_back("refresh"); };
    c.flagged_hook = [] { Hook_Calls().push_back("flagged"); };
    // Needed by flagged_hook alone; the other three run without it.
    c.hook_enable = 1;
}
}  // namespace

TEST_F(CoreWorld, ADayRunsItsStagesInOrderThenTheHooks) {
    cKT_Core& c = Started_Core();
    Set_Hooks(c);
    // Starts at a value of its own, so the mark can be seen to be written.
    int32_t done = 1;
    c.done_marker = &done;
    const KT_GameTime before = c.clock.now;
    EXPECT_EQ(c.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_OK);
    EXPECT_EQ(Calls(), DAY);
    EXPECT_EQ(Hook_Calls(), (Texts{"before", "after", "refresh", "flagged"}));
    EXPECT_EQ(done, cKT_Core::DONE_MARK);
    // The pointer is dropped after one use. It points at a local variable here, and a later tick
    // must not write through it.
    EXPECT_EQ(c.done_marker, nullptr);
    EXPECT_EQ(c.clock.now, before + cKT_Core::DAY_MINUTES);
    EXPECT_EQ(c.day_stage, 0);
    EXPECT_EQ(c.busy, KT_CORE_IDLE);
    EXPECT_NE(c.clock.flags & KT_CLOCK_DAY_COMPLETED, 0u);

    // The flagged hook needs its switch.
    c.clock.flags = 0;
    c.hook_enable = 0;
    Hook_Calls().clear();
    c.Tick(cKT_Core::DAY_MINUTES);
    EXPECT_EQ(Hook_Calls(), (Texts{"before", "after", "refresh"}));
}

// The day ends at the failing stage with day_stage left on its number. The later hooks, the done
// mark and the completed flag are all held back, so nobody takes the day for finished.
TEST_F(CoreWorld, AFatalErrorInAStageStopsTheDayAndKeepsTheCoreBusy) {
    struct Case {
        const char* stage;
        int32_t number;
    };
    const Case cases[] = {{"emotions_day", 2}, {"players_day", 9}, {"pnp_competitions_day", 12}, {"busmen_day", 15}};
    for (const Case& k : cases) {
        BPC_Error().ResetForTests();
        cKT_Core& c = Started_Core();
        Set_Hooks(c);
        int32_t done = 1;
        c.done_marker = &done;
        Raises().clear();
        Raises()[k.stage] = BPC_ERR_GENERIC;
        EXPECT_EQ(c.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_GENERIC) << k.stage;
        ASSERT_FALSE(Calls().empty());
        EXPECT_EQ(Calls().back(), k.stage);
        EXPECT_EQ(c.day_stage, k.number) << k.stage;
        EXPECT_EQ(c.busy, KT_CORE_TICKING) << k.stage;
        EXPECT_EQ(Hook_Calls(), Texts{"before"}) << k.stage;
        EXPECT_EQ(done, 1) << k.stage;
        EXPECT_EQ(c.clock.flags & KT_CLOCK_DAY_COMPLETED, 0u) << k.stage;
        // Locked for good.
        Calls().clear();
        // Leaves no pending flag that could explain the refusal: the tick must stay shut because
        // of the failure itself.
        c.clock.flags = 0;
        c.Tick(cKT_Core::DAY_MINUTES);
        EXPECT_TRUE(Calls().empty()) << k.stage;
    }
}

// Only a fatal error breaks the chain. With a lesser one all stages still run and the core goes
// back to idle.
TEST_F(CoreWorld, AnErrorBelowFatalInAStageDoesNotStopTheDay) {
    cKT_Core& c = Started_Core();
    Raises()["loans_day"] = BPC_ERR_WRONG_LOCALE;  // an error below fatal
    c.Tick(cKT_Core::DAY_MINUTES);
    EXPECT_EQ(Calls(), DAY);
    EXPECT_EQ(c.busy, KT_CORE_IDLE);
    EXPECT_EQ(c.day_stage, 0);
}

// Covers three questions in one table: whether a tick may run at all, how far the clock moves, and
// what becomes of the target.
TEST_F(CoreWorld, WhenATickAdvancesTime) {
    struct Case {
        const char* what;
        int32_t busy;
        uint32_t flags;
        int32_t minutes;
        int32_t target_ahead;  // target = now + this, 0 = none
        int32_t advanced;      // minutes the clock moved
        int32_t target_after;  // target - old now, 0 = cleared
    };
    // A target ahead moves the clock even with zero minutes, but by one day at most: 3000 ahead
    // advances 1440 and keeps the target, 600 ahead advances 600 and clears it. A target already
    // passed is cleared and the given 45 minutes count. A short tick of 30 minutes still runs all
    // the day's stages.
    const Case cases[] = {
        {"one day", 0, 0, 1440, 0, 1440, 0},
        {"a few minutes", 0, 0, 30, 0, 30, 0},
        {"ticking", KT_CORE_TICKING, 0, 1440, 0, 0, 0},
        {"saving", KT_CORE_SAVING, 0, 1440, 0, 0, 0},
        {"loading", KT_CORE_LOADING, 0, 1440, 0, 0, 0},
        {"part 2", KT_CORE_PART2, 0, 1440, 0, 0, 0},
        {"day event pending", 0, KT_CLOCK_DAY_EVENT, 1440, 0, 0, 0},
        {"week event pending", 0, KT_CLOCK_WEEK_EVENT, 1440, 0, 0, 0},
        {"month event pending", 0, KT_CLOCK_MONTH_EVENT, 1440, 0, 0, 0},
        {"year event pending", 0, KT_CLOCK_YEAR_EVENT, 1440, 0, 0, 0},
        {"event 0x200 pending", 0, KT_CLOCK_EVENT_200, 1440, 0, 0, 0},
        {"event 0x400 pending", 0, KT_CLOCK_EVENT_400, 1440, 0, 0, 0},
        {"day not acknowledged", 0, KT_CLOCK_DAY_COMPLETED, 1440, 0, 0, 0},
        {"zero minutes", 0, 0, 0, 0, 0, 0},
        {"negative minutes", 0, 0, -5, 0, 0, 0},
        {"target farther than a day", 0, 0, 0, 3000, 1440, 3000},
        {"target nearer than a day", 0, 0, 0, 600, 600, 0},
        {"target passed", 0, 0, 45, -10, 45, 0},
        {"new-day flag alone does not block", 0, KT_CLOCK_NEW_DAY, 1440, 0, 1440, 0},
    };
    for (const Case& k : cases) {
        BPC_Error().ResetForTests();
        cKT_Core& c = Started_Core();
        Set_Hooks(c);
        const KT_GameTime start = c.clock.now;
        c.busy = k.busy;
        c.clock.flags = k.flags;
        // 0 is kept for "no target", so the offset is added only when the row has one; -10 gives a
        // target ten minutes before the start.
        c.clock.target = k.target_ahead != 0 ? start + static_cast<KT_GameTime>(k.target_ahead) : 0;
        EXPECT_EQ(c.Tick(k.minutes), BPC_ERR_OK) << k.what;
        EXPECT_EQ(c.clock.now - start, static_cast<KT_GameTime>(k.advanced)) << k.what;
        // Measured from the old time, not the new one: a kept target still reads 3000 after the
        // clock has moved 1440.
        EXPECT_EQ(c.clock.target == 0 ? 0 : static_cast<int32_t>(c.clock.target - start), k.target_after) << k.what;
        EXPECT_EQ(c.busy, k.busy) << k.what;
        const bool ran = k.advanced != 0;
        EXPECT_EQ(Calls() == DAY, ran) << k.what;
        EXPECT_EQ(Hook_Calls().empty(), !ran) << k.what;
        // The flag is there after a run, or because the row itself set it; a refused tick neither
        // adds nor removes it.
        EXPECT_EQ((c.clock.flags & KT_CLOCK_DAY_COMPLETED) != 0, ran || k.flags == KT_CLOCK_DAY_COMPLETED) << k.what;
    }
}

TEST_F(CoreWorld, ATickChangesNothingOnACoreNotStartedOrNeverRun) {
    // Part 1 did not finish.
    cKT_Core& c = Make_Core();
    Set_Hooks(c);
    c.clock.now = 100;
    EXPECT_EQ(c.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_OK);
    EXPECT_EQ(c.clock.now, 100u);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Hook_Calls().empty());

    // A clock that was reset and never started: back to idle, only the first hook ran.
    cKT_Core& s = Started_Core();
    Set_Hooks(s);
    // Making previous equal to now is how this test imitates a clock that never started. The tick
    // calls the first hook, then gives up before any stage.
    s.clock.previous = s.clock.now;
    const KT_GameTime now = s.clock.now;
    EXPECT_EQ(s.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_OK);
    EXPECT_EQ(s.clock.now, now);
    EXPECT_EQ(s.busy, KT_CORE_IDLE);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Hook_Calls(), Texts{"before"});
}

TEST_F(CoreWorld, TheDeferredJobRunsAloneAndWaitsForTheAcknowledgement) {
    cKT_Core& c = Started_Core();
    const KT_GameTime now = c.clock.now;
    c.clock.flags = KT_CLOCK_DAY_COMPLETED;
    ASSERT_EQ(c.Request_Deferred_Job(), 1);
    // Zero minutes would move no time, but a request is served by any tick that is let through.
    // The completed day holds this one back, and the request stays queued.
    c.Tick(0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(c.request, KT_REQUEST_DEFERRED_JOB);
    c.clock.flags = 0;
    c.Tick(0);
    // The one call shows that no day stage ran beside the job; the clock does not move either.
    EXPECT_EQ(Calls(), Texts{"fixtures_play_user_competition"});
    EXPECT_EQ(c.request, KT_REQUEST_NONE);
    EXPECT_EQ(c.busy, KT_CORE_IDLE);
    EXPECT_EQ(c.clock.now, now);
}

}  // namespace KT_UNITY_FILE
}  // namespace

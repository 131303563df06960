/** @file cUI_Clock_test.cpp The UI clock: speed modes, frame-rate scaling, holds, the wrap and time jumps. */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A scene with one recording element: every time step that reaches the elements is kept.
class StepScene : public cUI_Scene {
public:
    using Step = StepRecord;
    StepScene() : element(new RecordingElement()) {
        // The element writes into the scene's own vector, which is already constructed when this
        // body runs.
        element->SetSteps(&steps);
        GetElements().push_back(element);
    }
    RecordingElement* element;
    std::vector<Step> steps;
};

// The clock's callbacks are plain functions, so their counts live outside the fixture and a test
// must zero them itself.
int g_starts = 0;
int g_stops = 0;
void CountStart() { ++g_starts; }
void CountStop() { ++g_stops; }

class UIClock : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake time is static and shared by the tests, so it has to go back to zero for each
        // of them.
        FakeTime::Zero();
        ui.SetFlow(&flow);
        ui.SetDataStores(&stores);
        clock().SetSources(FakeTime::Ticks, FakeTime::Stamp);
    }
    cUI_Clock& clock() { return ui.GetClock(); }
    // One frame of `seconds` and the clock's update.
    void Frame(double seconds) {
        // Time moves before the update, so the clock sees a frame of exactly this length.
        // `advanced` starts at 0, which makes the 1 below the clock's own answer.
        FakeTime::Advance(seconds);
        int32_t advanced = 0;
        clock().Update(&scene, &advanced);
        EXPECT_EQ(advanced, 1);
    }

    FakeFlow flow;
    FakeDataStores stores;
    // Declared after the links it uses, so it goes first.
    cUI_System ui;
    StepScene scene;
};
}  // namespace

TEST_F(UIClock, SpeedModes) {
    const std::pair<uint32_t, float> table[] = {{0, 0},     {1, 1},      {2, -1},    {3, 4},  {4, -4},
                                                {5, 0.5f},  {6, -0.5f},  {7, 2},     {8, -2}, {9, 0.25f},
                                                {10, -0.25f}, {12, 0}};
    for (const auto& [mode, speed] : table) {
        // Mode 7 leaves speed 2 behind, so a mode that failed to set its speed would show, except
        // for 7 itself.
        clock().Reset(7);
        clock().Reset(mode);
        EXPECT_FLOAT_EQ(clock().GetSpeed(), speed) << "mode " << mode;
        EXPECT_EQ(clock().GetMode(), mode);
    }
    for (uint32_t keeps : {11u, 13u, 40u}) {
        // Mode 3 sets speed 4. The modes in this list leave that speed alone, yet their number is
        // still stored as the current mode.
        clock().Reset(3);
        clock().Reset(keeps);
        EXPECT_FLOAT_EQ(clock().GetSpeed(), 4) << "mode " << keeps;
        EXPECT_EQ(clock().GetMode(), keeps);
    }
}

TEST_F(UIClock, StartAndStopCallbacks) {
    g_starts = g_stops = 0;
    clock().SetCallbacks(CountStart, CountStop);
    clock().Reset(1);  // 0 -> 1
    clock().Reset(3);  // 1 -> 4: no call
    clock().Reset(0);  // stop
    clock().Reset(12); // stop again
    // Starting is reported only on the change from standing to running. Stopping is reported for
    // each reset to speed 0, even if the clock already stands, as with mode 12.
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(g_stops, 2);
}

TEST_F(UIClock, FrameRateScalesFromThe33rdUpdate) {
    struct Case {
        double fps;
        // The expected step is 50 divided by the frame rate: 25 frames a second give 2, 100 give
        // 0.5.
        float per_frame;
    };
    for (const Case c : {Case{25.0, 2.0f}, Case{100.0, 0.5f}, Case{50.0, 1.0f}}) {
        clock().Clear();
        clock().Reset(1);
        FakeTime::Zero();
        Frame(1.0 / c.fps);
        // The first 32 updates move the time by 1 whatever the frame rate, and the measured rate
        // takes effect after them.
        for (int i = 2; i <= 32; ++i) {
            const float before = clock().GetTime();
            Frame(1.0 / c.fps);
            EXPECT_NEAR(clock().GetTime() - before, 1.0f, 1e-4) << "update " << i << " at " << c.fps;
        }
        for (int i = 33; i <= 40; ++i) {
            const float before = clock().GetTime();
            Frame(1.0 / c.fps);
            EXPECT_NEAR(clock().GetTime() - before, c.per_frame, 1e-3) << "update " << i << " at " << c.fps;
        }
        EXPECT_NEAR(clock().GetAverageRate(), c.fps, 1e-3);
    }
}

TEST_F(UIClock, SameStampTwiceDoesNotStopTheClock) {
    clock().Reset(1);
    // Frames of no length would give an endless rate. Running 40 of them goes past the 32nd
    // update, so the scale is proven to stay 1 there too.
    for (int i = 0; i < 40; ++i) Frame(0.0);
    EXPECT_FLOAT_EQ(clock().GetFrameScale(), 1.0f);
    EXPECT_FLOAT_EQ(clock().GetTime(), 40.0f);
}

TEST_F(UIClock, NegativeSpeedStopsAtZero) {
    clock().SetAveraging(false);
    // At speed -1 the step would lead from 0.5 to -0.5; the time is held at 0 instead and stays
    // there in the next frame.
    clock().SetTimes(0, 0.5f);
    clock().Reset(2);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock().GetTime(), 0.0f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock().GetTime(), 0.0f);
}

TEST_F(UIClock, WrapsPastTheRange) {
    clock().SetAveraging(false);
    // One step leads to 1620000.5, past the end of the range. The time restarts from 0 and takes
    // the whole step, so it reads 1 and not 0.5. The wrapped flag lasts for that one update.
    clock().SetTimes(0, 1619999.5f);
    clock().Reset(1);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock().GetTime(), 1.0f);
    EXPECT_EQ(clock().GetWrapped(), 1u);
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock().GetTime(), 2.0f);
    EXPECT_EQ(clock().GetWrapped(), 0u);
}

TEST_F(UIClock, HoldsWhileTheFlowFadesAndResetsTheBudget) {
    clock().SetAveraging(false);
    clock().Reset(1);
    Frame(0.02);
    flow.holds = true;
    const float frame_ticks_before = clock().GetFrameTicks();
    Frame(0.02);
    EXPECT_FLOAT_EQ(clock().GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(clock().GetFrameTicks(), frame_ticks_before);
    flow.holds = false;
    Frame(0.02);
    // The time goes on from 1 to 2, so the held frame is not made up for later.
    EXPECT_FLOAT_EQ(clock().GetTime(), 2.0f);
    EXPECT_EQ(stores.budget, 500);
    // Three frames ran and one of them was held, so the budget is reset on held frames too.
    EXPECT_EQ(stores.budget_resets, 3);
}

TEST_F(UIClock, SetTimeRangeChecks) {
    clock().SetTimes(0, 5.0f);
    // These are the time the clock already has, one below zero and one past the range. None may
    // reach the elements or move the clock.
    for (float refused : {5.0f, -0.5f, 1620000.5f}) {
        clock().SetTime(&scene, refused);
        EXPECT_TRUE(scene.steps.empty()) << refused;
        EXPECT_FLOAT_EQ(clock().GetTime(), 5.0f);
    }
    clock().SetTime(&scene, 7.0f);
    // From 5 to 7 is two steps of one unit each.
    EXPECT_EQ(scene.steps.size(), 2u);
    EXPECT_FLOAT_EQ(clock().GetTime(), 7.0f);
    // SetUp names no current scene, so it is SetTime that made this one current.
    EXPECT_EQ(ui.GetCurrentScene(), &scene);
}

TEST_F(UIClock, JumpsRunInStepsOfAtMostOneUnit) {
    struct Case {
        float from, to;
        std::vector<StepScene::Step> steps;
    };
    // Each record holds the time before the step, the signed step and a flag set on the first step
    // only. From 3 to 1.5 the clock steps -1 at 3, then -0.5 at 2.
    const Case cases[] = {
        {0, 2.5f, {{0, 1, 1}, {1, 1, 0}, {2, 0.5f, 0}}},
        {4, 3.75f, {{4, -0.25f, 1}}},
        {0, 3, {{0, 1, 1}, {1, 1, 0}, {2, 1, 0}}},
        {3, 1.5f, {{3, -1, 1}, {2, -0.5f, 0}}},
    };
    for (const Case& c : cases) {
        scene.steps.clear();
        clock().SetTimes(0, c.from);
        // The target comes first and the starting time second.
        scene.StepTime(c.to, c.from);
        ASSERT_EQ(scene.steps.size(), c.steps.size()) << c.from << " -> " << c.to;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_FLOAT_EQ(scene.steps[i].time, c.steps[i].time);
            EXPECT_FLOAT_EQ(scene.steps[i].step, c.steps[i].step);
            EXPECT_EQ(scene.steps[i].first, c.steps[i].first);
        }
        EXPECT_FLOAT_EQ(clock().GetTime(), c.to);
    }
}

TEST_F(UIClock, TransitionRestartsTheClock) {
    flow.transition = true;
    FakeTime::ms = 1000;
    clock().SetTimes(0, 10.0f);
    scene.StepTime(12.0f, 10.0f);
    // Each step put the clock back to 0 instead of reaching the elements; the scene still ends at the target.
    EXPECT_TRUE(scene.steps.empty());
    EXPECT_FLOAT_EQ(clock().GetPreviousTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock().GetTime(), 12.0f);
    flow.transition = false;
    scene.StepTime(13.0f, 12.0f);
    // With the transition over, the jump from 12 to 13 is an ordinary single step again and its
    // starting time is kept as the previous one.
    EXPECT_FLOAT_EQ(clock().GetPreviousTime(), 12.0f);
    EXPECT_EQ(scene.steps.size(), 1u);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cZE_Display_test.cpp The GL display on a stand-in window and a recording GL: opening, sizes, timing. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DebugCapture.h"
#include "FakeWindowHost.h"
#include "RecordingGL.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Display_GL.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Drives a cZE_Display_GL through opening, presenting, resizing and closing, with time and the
// window under the test's control. FakeClock returns g_now, so a test moves time by adding to it
// before calling Present. Window host calls land in the same recording as GL calls, which lets a
// test check both kinds, and their order, in one list. gl.Take hands over what was recorded so
// far, and tests also call it to discard the calls of their preparation.
double g_now = 0.0;
double FakeClock() { return g_now; }

// The user pointer must be the int passed to OpenHosted; it has to outlive the presents that count
// into it.
void CountSwap(void* user) { ++*static_cast<int*>(user); }

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        // The clock is installed for the whole process, so TearDown has to remove it again for
        // tests that follow.
        ZE_SetTimeSource(FakeClock);
        g_now = 100.0;
    }
    void TearDown() override { ZE_SetTimeSource(nullptr); }
    RecordingGL gl;
};
}  // namespace

// The scale is relative to 50 frames a second: 25 gives 2, 100 gives 0.5 and 10 gives 5. Until
// present 32 it is held at exactly 1, and the measured rate shows from present 33.
TEST_F(DisplayTest, FrameTimeScaleIsOneForThirtyTwoPresentsThenFollowsTheRate) {
    for (double rate : {25.0, 50.0, 100.0, 10.0}) {
        SCOPED_TRACE(testing::Message() << rate << " frames a second");
        cZE_Display_GL display;
        int swaps = 0;
        display.OpenHosted(640, 480, CountSwap, &swaps);
        for (int present = 1; present <= 40; ++present) {
            // Time moves before the present, so the display sees one full frame interval between
            // two presents.
            g_now += 1.0 / rate;
            display.Present();
            if (present <= 32)
                ASSERT_EQ(display.GetFrameTimeScale(), 1.0f) << "present " << present;
            else
                ASSERT_NEAR(display.GetFrameTimeScale(), 50.0 / rate, 1e-4) << "present " << present;
        }
        EXPECT_EQ(swaps, 40);
        // The counter starts at 1, so 40 presents leave it at 41.
        EXPECT_FLOAT_EQ(display.GetFrameCounter(), 41.0f);
    }
}

// One step is 0.03 times the scale, for scales above 0 and below 5: 4.9 gives 0.147. At 0, at 5,
// below 0 or for NaN the step falls back to 0.03, as if the scale were 1.
TEST_F(DisplayTest, EngineTimeAdvancesByTheScaleInsideItsRange) {
    struct Case {
        float scale;
        float step;
    };
    for (const Case& c : {Case{1.0f, 0.03f}, Case{2.0f, 0.06f}, Case{0.5f, 0.015f}, Case{4.9f, 0.147f},
                          Case{0.0f, 0.03f}, Case{5.0f, 0.03f}, Case{-2.0f, 0.03f}, Case{NAN, 0.03f}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        ZE_EngineTime = 10.0f;
        ZE_AdvanceEngineTimeBy(c.scale);
        EXPECT_NEAR(ZE_EngineTime, 10.0f + c.step, 1e-5f);
    }
    // The frame loop's form reads the current display: a steady 25 frames a second gives 0.06 a frame.
    cZE_Display_GL display;
    display.OpenHosted(640, 480, nullptr, nullptr);
    // Forty presents pass the 32 during which the scale is held at 1, so the measured scale of 50
    // / 25 = 2 is in force and the step is 2 * 0.03.
    for (int i = 0; i < 40; ++i) g_now += 0.04, display.Present();
    ZE_EngineTime = 0.0f;
    ZE_AdvanceEngineTime();
    EXPECT_NEAR(ZE_EngineTime, 0.06f, 1e-5f);
}

// A context can be created and still be refused: a core profile, version 1.4 or a missing version
// string each give BPC_ERR_DISPLAY_DC, and the samples read 0 although the host offered 4.
TEST_F(DisplayTest, OpeningOnAWindowReportsEveryWayItFails) {
    struct Case {
        const char* what;
        cZE_WindowHost::OpenResult result;
        int samples_offered;
        const char* version;
        int error;
        int samples;
        bool open;
    };
    const Case cases[] = {
        {"four samples", cZE_WindowHost::OPEN_OK, 4, "2.1 Mesa", BPC_ERR_OK, 4, true},
        {"two samples", cZE_WindowHost::OPEN_OK, 2, "4.5 (Compatibility Profile) Mesa", BPC_ERR_OK, 2, true},
        {"no multisampling", cZE_WindowHost::OPEN_OK, 0, "3.1 Mesa", BPC_ERR_OK, 0, true},
        {"no pixel format", cZE_WindowHost::OPEN_NO_PIXEL_FORMAT, 0, "2.1", BPC_ERR_DISPLAY_PIXEL_FORMAT, 0, false},
        {"no context", cZE_WindowHost::OPEN_NO_CONTEXT, 0, "2.1", BPC_ERR_DISPLAY_DC, 0, false},
        {"a core profile", cZE_WindowHost::OPEN_OK, 4, "4.5 (Core Profile) Mesa", BPC_ERR_DISPLAY_DC, 0, false},
        {"too old", cZE_WindowHost::OPEN_OK, 4, "1.4 Mesa", BPC_ERR_DISPLAY_DC, 0, false},
        {"no version at all", cZE_WindowHost::OPEN_OK, 4, nullptr, BPC_ERR_DISPLAY_DC, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        if (c.version)
            gl.strings[GL_VERSION] = c.version;
        else
            gl.strings.erase(GL_VERSION);
        // The profile mask has to agree with the version text, so both are derived from the same
        // case.
        gl.integers[GL_CONTEXT_PROFILE_MASK] =
            std::string(c.version ? c.version : "").find("Core") != std::string::npos ? GL_CONTEXT_CORE_PROFILE_BIT
                                                                                    : GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
        FakeWindowHost host;
        host.result = c.result;
        host.samples_offered = c.samples_offered;
        cZE_Display_GL display;
        display.OpenOnWindow(false, &host, nullptr, nullptr);
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        EXPECT_EQ(display.IsOpen(), c.open);
        EXPECT_EQ(display.GetSamples(), c.samples);
        EXPECT_EQ(display.IsMultisample(), c.samples > 0);
        if (c.open) {
            EXPECT_EQ(display.GetWidth(), 1280);
            EXPECT_EQ(display.GetHeight(), 720);
            ASSERT_EQ(display.GetModes().GetCount(), 7);
            EXPECT_EQ(display.GetModes().GetAt(0).width, 1920);
            EXPECT_EQ(display.GetModes().GetAt(6).width, 2560);
            EXPECT_EQ(display.GetRequestedMode().height, 1600);
        }
        // For a refused context this reset must not close a second time; the count below covers
        // the opening and the reset together.
        display.Reset();
        // A context the display made is closed exactly once, whether it was refused or closed by the reset.
        int closes = 0;
        for (const GLCall& call : gl.Take()) closes += call.name == "host.Close";
        // When the host itself reports a failure there is no context to close, so zero closes are
        // expected.
        EXPECT_EQ(closes, c.result == cZE_WindowHost::OPEN_OK ? 1 : 0);
    }
    BPC_Error().ResetForTests();
    cZE_Display_GL display;
    // A null window host is reported as an error, the same one as for a missing context.
    display.OpenOnWindow(false, nullptr, nullptr, nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_DISPLAY_DC);
}

// With the first argument true the host is opened once, with 0, and nothing else is recorded. The
// list is compared whole, so an extra GL or host call would fail the test.
TEST_F(DisplayTest, AWindowThatHasItsFormatIsNotProbed) {
    FakeWindowHost host;
    cZE_Display_GL display;
    display.OpenOnWindow(true, &host, nullptr, nullptr);
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("host.Open", {0})}));
    EXPECT_FALSE(display.IsMultisample());
}

// With resize set, 1280 x 720 is accepted although it is not in the mode list; without it the same
// mode is refused. The depth counts too: 1024 x 768 passes at 32 and fails at 16. A refused mode
// still reaches the window, as a request for size 0 x 0.
TEST_F(DisplayTest, SetModeSizesOnlyTheWindow) {
    struct Case {
        const char* what;
        ZE_DisplayMode mode;
        bool resize;
        int size_asked[2];
        int error;
    };
    const Case cases[] = {
        {"resize to the mode", {1280, 720, 32, 0}, true, {1280, 720}, BPC_ERR_OK},
        {"a size in the list", {1024, 768, 32, 0}, false, {1024, 768}, BPC_ERR_OK},
        {"the screen's own size", {1920, 1080, 32, 0}, false, {1920, 1080}, BPC_ERR_OK},
        {"a size not in the list", {1280, 720, 32, 0}, false, {0, 0}, BPC_ERR_DISPLAY_BAD_RES},
        {"wrong depth", {1024, 768, 16, 0}, false, {0, 0}, BPC_ERR_DISPLAY_BAD_RES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        // The host is declared before the display, so it is destroyed after it and the display's
        // pointer stays valid throughout.
        FakeWindowHost host;
        cZE_Display_GL display;
        display.OpenOnWindow(true, &host, nullptr, nullptr);
        gl.Take();
        display.SetMode(c.mode, c.resize);
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        // Starts false so that no request at all also fails; if there are several, the last one
        // decides.
        bool asked = false;
        for (const GLCall& call : gl.Take())
            if (call.name == "host.SetClientSize")
                asked = call.args == std::vector<double>{double(c.size_asked[0]), double(c.size_asked[1])};
        EXPECT_TRUE(asked);
        if (c.error == BPC_ERR_OK && !c.resize) {
            EXPECT_EQ(display.GetRequestedMode().width, c.mode.width);
        }
    }
}

TEST_F(DisplayTest, SetSizeSetsViewportAspectAndAsksFor2DProjectionAgain) {
    cZESH_Manager shaders;
    shaders.Set2DProjectionBuilt();
    // Forgets cached GL state, so the exact call list below does not depend on what an earlier
    // test left there.
    ZE_GL().ResetCache();
    cZE_Display_GL display;
    display.OpenHosted(100, 100, nullptr, nullptr);
    gl.Take();
    display.SetSize(1280, 720);
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glViewport", {0, 0, 1280, 720})}));
    EXPECT_FLOAT_EQ(display.GetAspect(), 1280.0f / 720.0f);
    EXPECT_EQ(display.GetWidth(), 1280);
    // The display was never handed this manager, yet SetSize clears its flag: the 2D projection
    // depends on the size and has to be built again.
    EXPECT_FALSE(shaders.Is2DProjectionBuilt());
    display.SetClearColourBytes(255, 255, 0, 51);
    // The first byte does not appear among the colours; 255, 0 and 51 become 1, 0 and 51 / 255 =
    // 0.2.
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glClearColor", {1, 0, 0.2f, 1})}));
}

TEST_F(DisplayTest, AHostedDisplayNeverClosesTheCallersContext) {
    FakeWindowHost host;
    cZE_Display_GL display;
    display.OpenOnWindow(false, &host, nullptr, nullptr);
    display.OpenHosted(800, 600, nullptr, nullptr);  // closes the window's context first
    EXPECT_TRUE(display.IsHosted());
    EXPECT_EQ(display.GetWidth(), 800);
    display.Present();
    display.Reset();
    std::vector<std::string> names;
    for (const GLCall& call : gl.Take()) names.push_back(call.name);
    // The single close belongs to the window's context. Present with no swap callback and Reset on
    // the hosted display add nothing to the recording.
    EXPECT_EQ(names, (std::vector<std::string>{"host.Open", "host.Close"}));
}

}  // namespace KT_UNITY_FILE
}  // namespace

/*
 * Checks the overlay's arithmetic with no GL fixture: each case builds a cFR_Overlay on the stack,
 * sets its public fields, steps it and compares the results. A fade moves level towards target and
 * ends by changing the state bits, while a flip moves an angle from which the scales and the
 * sideways offset follow. Those values meet in Quad_Vertices, which turns scale, offset, depth,
 * mode and picture into the bytes of four vertices. Steps depend on the frame scale passed in, not
 * on a clock, so the step counts are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "cFR_Overlay.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Each step leaves 0.8 of the distance, so the gap is 0.8^23, about 0.0059, after step 23 and
// 0.8^24, about 0.0047, after step 24. The snap threshold must lie between the two; moving it
// outside changes the length of every fade at scale 1.
TEST(Overlay, AFadeCoversAFifthOfTheDistanceAndSnapsAtTheTwentyFourthStep) {
    cFR_Overlay in;
    in.state_bits = cFR_Overlay::ON;
    in.target = 1.0f;
    const float first[] = {0.2f, 0.36f, 0.488f};
    for (int step = 1; step <= 24; ++step) {
        in.Update_Fade(1.0f);
        if (step <= 3) {
            EXPECT_NEAR(in.level, first[step - 1], 1e-6f) << step;
        }
        EXPECT_EQ(in.Is_Full(), step == 24) << step;
    }
    EXPECT_EQ(in.level, 1.0f);

    // The way down mirrors the way up. Is_On is read before each step, so the overlay has to stay
    // on through step 23 and drop its bit in step 24, together with level reaching exactly 0.
    cFR_Overlay out;
    out.Show();
    EXPECT_TRUE(out.Is_Full());
    out.Fade_Out();
    for (int step = 1; step <= 24; ++step) {
        EXPECT_TRUE(out.Is_On()) << step;
        out.Update_Fade(1.0f);
    }
    EXPECT_FALSE(out.Is_On()) << "switched off at 0";
    EXPECT_FALSE(out.Is_Full());
    EXPECT_EQ(out.level, 0.0f);

    // Fade_Out must not switch on an overlay that is off. The target is then set to 1 by hand so
    // that a wrongly taken step would show as a level of 0.2.
    cFR_Overlay off;
    off.Fade_Out();
    off.target = 1.0f;
    off.Update_Fade(1.0f);
    EXPECT_EQ(off.level, 0.0f) << "no step while off";
}

// The accepted range is open at both ends. At scale 5 a step would cover 5 * 0.2 = 1, the whole
// distance, and above that it would overshoot. NaN fails every ordered comparison, so the range
// test has to be one that NaN does not pass.
TEST(Overlay, FrameScalesOutsideTheRangeCountAsOne) {
    const struct {
        float given, taken;
    } cases[] = {{0.0f, 1.0f}, {-2.0f, 1.0f}, {5.0f, 1.0f}, {9.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                 {0.5f, 0.5f}, {4.9f, 4.9f}};
    for (const auto& c : cases) {
        EXPECT_EQ(cFR_Overlay::Step_Scale(c.given), c.taken) << c.given;
        cFR_Overlay o;
        o.state_bits = cFR_Overlay::ON;
        o.target = 1.0f;
        o.Update_Fade(c.given);
        EXPECT_NEAR(o.level, 0.2f * c.taken, 1e-6f) << c.given;
    }
}

// Mode 7 stands for an unknown mode and behaves as plain. The fx values are read after one step,
// at level 0.2: fx1 equals the level in mode 1 and ten times it in mode 2.
TEST(Overlay, TheModeDecidesTheShaderValues) {
    const struct {
        int32_t mode;
        float value, fx1, fx2;
    } cases[] = {{0, 0.0f, 0.0f, 0.0f}, {1, 100.0f, 0.2f, 0.1f}, {2, 200.0f, 2.0f, 0.1f}, {7, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        cFR_Overlay o;
        o.mode = c.mode;
        EXPECT_EQ(o.Get_Mode_Value(), c.value) << c.mode;
        o.state_bits = cFR_Overlay::ON;
        o.target = 1.0f;
        o.Update_Fade(1.0f);
        EXPECT_NEAR(o.fx1, c.fx1, 1e-6f) << c.mode;
        EXPECT_NEAR(o.fx2, c.fx2, 1e-6f) << c.mode;
    }
}

TEST(Overlay, AFlipTurnsThirtyStepsAndHalvesTheImageAtAQuarterTurn) {
    cFR_Overlay in;
    in.Start_Flip_In();
    // The first update only arms the turn and sets the starting width; the thirty counted steps
    // begin with the next call.
    EXPECT_EQ(in.Update_Flip(1.0f), cFR_Overlay::TURNING_IN);
    EXPECT_EQ(in.scale_x, 0.1f);
    for (int step = 1; step <= 30; ++step) {
        const int32_t state = in.Update_Flip(1.0f);
        if (step == 15) {
            // Thirty steps cover 180 degrees, 6 a step, and a turn in runs down to 0: 180 - 15 * 6
            // = 90.
            EXPECT_NEAR(in.flip_angle, 90.0f, 1e-3f);
            EXPECT_NEAR(in.scale_x, 0.5f, 1e-4f);
            EXPECT_NEAR(in.scale_y, 0.5f, 1e-4f);
            EXPECT_NEAR(in.x_offset, 320.0f, 1e-2f);
        }
        EXPECT_EQ(state, step == 30 ? cFR_Overlay::FACING : cFR_Overlay::TURNING_IN) << step;
    }
    EXPECT_EQ(in.flip_angle, 0.0f);
    EXPECT_NEAR(in.scale_x, 1.0f, 1e-6f);
    EXPECT_NEAR(in.x_offset, 0.0f, 1e-3f);
    EXPECT_EQ(in.Update_Flip(1.0f), cFR_Overlay::FACING) << "nothing more until the menu reacts";

    cFR_Overlay out;
    out.flip_state = cFR_Overlay::FLIP_OUT;
    // A leftover angle, which the arming update must clear so that the turn away starts from 0.
    out.flip_angle = 33.0f;
    EXPECT_EQ(out.Update_Flip(1.0f), cFR_Overlay::TURNING_AWAY);
    EXPECT_EQ(out.flip_angle, 0.0f);
    for (int step = 1; step <= 30; ++step) {
        const int32_t state = out.Update_Flip(1.0f);
        if (step == 15) {
            EXPECT_NEAR(out.x_offset, -320.0f, 1e-2f) << "the other way";
        }
        EXPECT_EQ(state, step == 30 ? cFR_Overlay::TURNED_AWAY : cFR_Overlay::TURNING_AWAY) << step;
    }
    EXPECT_TRUE(out.quad_stale);

    // At scale 2 a step is 12 degrees, so 180 degrees take 15 steps after the arming one.
    cFR_Overlay twice;
    twice.Start_Flip_In();
    twice.Update_Flip(2.0f);
    for (int step = 1; step < 15; ++step) EXPECT_EQ(twice.Update_Flip(2.0f), cFR_Overlay::TURNING_IN) << step;
    EXPECT_EQ(twice.Update_Flip(2.0f), cFR_Overlay::FACING) << "twice the scale, half the steps";
}

// Float n of vertex v.
float QuadFloat(const uint8_t (&quad)[cFR_Overlay::QUAD_BYTES], size_t v, size_t n) {
    // Copied out rather than read through a cast pointer, as the byte array promises no float
    // alignment.
    float f = 0.0f;
    std::memcpy(&f, quad + v * cFR_Overlay::VERTEX_BYTES + n * 4, 4);
    return f;
}

// The half-size case scales about the display's centre and then slides: the centre moves from 640
// to 960, and half of the 640 width either side gives 640 to 1280; vertically 360 +/- 180 gives
// 180 to 540. A captured picture has v = 1 at the top because GL's texture origin is at the
// bottom, while a fixed one has v = 0 there.
TEST(Overlay, TheQuadCoversThePicturesRectangleWithItsModeValue) {
    cZE_Texture page_part;
    const struct {
        const char* what;
        bool fixed;
        int32_t mode;
        float scale, x_offset;
        float left, top, right, bottom;  // in a 1280 x 720 display
        float u0, v0, u2, v2;           // texture coordinates of the first and third corners
        float m;
    } cases[] = {
        {"captured, full size", false, 0, 1.0f, 0.0f, 0, 0, 1280, 720, 0, 1, 1, 0, 0},
        {"captured, blurred", false, 2, 1.0f, 0.0f, 0, 0, 1280, 720, 0, 1, 1, 0, 200},
        {"sepia", false, 1, 1.0f, 0.0f, 0, 0, 1280, 720, 0, 1, 1, 0, 100},
        {"half size, slid aside", false, 0, 0.5f, 320.0f, 640, 180, 1280, 540, 0, 1, 1, 0, 0},
        {"a fixed picture", true, 0, 1.0f, 0.0f, 0, 0, 1280, 720, 0, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        cFR_Overlay o;
        o.width = 1280;
        o.height = 720;
        o.mode = c.mode;
        o.scale_x = o.scale_y = c.scale;
        o.x_offset = c.x_offset;
        o.depth = 0.5f;
        o.texture = c.fixed ? &page_part : nullptr;
        // Left uninitialised, so the zero expected at float 12 holds only if Quad_Vertices clears
        // what it does not fill.
        uint8_t quad[cFR_Overlay::QUAD_BYTES];
        o.Quad_Vertices(quad, 1280.0f, 720.0f);
        EXPECT_EQ(QuadFloat(quad, 0, 0), c.left) << c.what;
        EXPECT_EQ(QuadFloat(quad, 0, 1), c.top) << c.what;
        EXPECT_EQ(QuadFloat(quad, 2, 0), c.right) << c.what;
        EXPECT_EQ(QuadFloat(quad, 2, 1), c.bottom) << c.what;
        EXPECT_EQ(QuadFloat(quad, 1, 0), c.right) << c.what << ": (right, top) second";
        EXPECT_EQ(QuadFloat(quad, 3, 1), c.bottom) << c.what << ": (left, bottom) last";
        EXPECT_EQ(QuadFloat(quad, 0, 2), 0.5f) << c.what;
        EXPECT_EQ(QuadFloat(quad, 0, 3), 1.0f) << c.what;
        EXPECT_EQ(QuadFloat(quad, 0, 4), c.u0) << c.what;
        EXPECT_EQ(QuadFloat(quad, 0, 5), c.v0) << c.what;
        EXPECT_EQ(QuadFloat(quad, 2, 4), c.u2) << c.what;
        EXPECT_EQ(QuadFloat(quad, 2, 5), c.v2) << c.what;
        for (size_t v = 0; v < 4; ++v) {
            EXPECT_EQ(QuadFloat(quad, v, 8), 1.0f) << c.what << ": white";
            EXPECT_EQ(QuadFloat(quad, v, 11), 1.0f) << c.what << ": opaque";
            EXPECT_EQ(QuadFloat(quad, v, 12), 0.0f) << c.what << ": not written";
            EXPECT_EQ(QuadFloat(quad, v, 20), 1.0f) << c.what;
            // Float 23 is byte 92, the fourth component of the set that starts at byte 80.
            EXPECT_EQ(QuadFloat(quad, v, 23), c.m) << c.what << ": the mode value";
            EXPECT_EQ(QuadFloat(quad, v, 35), 1.0f) << c.what;
        }
    }
}

TEST(Overlay, ResetKeepsTheModeAndThePicture) {
    cFR_Overlay o;
    o.Show();
    o.mode = cFR_Overlay::MODE_BLUR;
    o.flip_state = cFR_Overlay::TURNING_IN;
    o.scale_x = 0.3f;
    o.x_offset = 12.0f;
    // Any non-null address will do here, as the picture is only compared with null afterwards.
    o.texture = reinterpret_cast<cZE_Texture*>(&o);
    o.Reset();
    EXPECT_FALSE(o.Is_On());
    EXPECT_EQ(o.level, 0.0f);
    EXPECT_EQ(o.flip_state, 0);
    EXPECT_EQ(o.scale_x, 1.0f);
    EXPECT_EQ(o.x_offset, 0.0f);
    EXPECT_EQ(o.mode, cFR_Overlay::MODE_BLUR);
    EXPECT_NE(o.texture, nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cFR_Overlay_draw_test.cpp The overlay's picture drawn on the recording GL without a shader set: the program
 * kind chosen by mode and state, the quad's arrays and its one draw, the flip stepped for a captured picture and not
 * for a fixed one. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cFR_Overlay.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class OverlayDraw : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        gl.integers[GL_MAX_TEXTURE_SIZE] = 2048;
        overlay.Reset();
    }
    // The picture captured once (an empty capture is enough for the GL side).
    void Capture() {
        ASSERT_TRUE(overlay.Begin_Capture());
        overlay.End_Capture();
        gl.Take();
    }
    static std::vector<GLCall> Named(const std::vector<GLCall>& calls, const std::string& name) {
        std::vector<GLCall> out;
        for (const GLCall& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    zplane::SizedDisplay display{640, 480};
    cFR_Overlay overlay;
};

TEST_F(OverlayDraw, NothingIsDrawnBeforeACapture) {
    overlay.flip_state = cFR_Overlay::TURNING_IN;
    overlay.flip_angle = 90.0f;
    EXPECT_EQ(overlay.Draw(), cFR_Overlay::TURNING_IN);
    EXPECT_TRUE(Named(gl.Take(), "glDrawArrays").empty());
    EXPECT_EQ(overlay.flip_angle, 90.0f) << "no flip step without a picture";
}

TEST_F(OverlayDraw, TheModeAndStatePickTheProgramAndTheQuadIsDrawnOnceFromItsBuffer) {
    constexpr int32_t textured = 20, sepia = 14;  // the shader set's kinds
    const struct {
        int32_t mode;
        bool shown;
        int32_t kind;
        float mode_value;
    } cases[] = {
        {cFR_Overlay::MODE_PLAIN, false, textured, 0.0f},
        {cFR_Overlay::MODE_BLUR, true, textured, 200.0f},
        {cFR_Overlay::MODE_SEPIA, true, sepia, 100.0f},
        {cFR_Overlay::MODE_SEPIA, false, textured, 100.0f},  // sepia only while the still picture shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.shown ? " shown" : " live"));
        overlay.Reset();
        overlay.mode = c.mode;
        Capture();
        if (c.shown) overlay.Show();
        EXPECT_EQ(overlay.ShaderKind(), c.kind);
        EXPECT_EQ(overlay.Draw(), cFR_Overlay::FLIP_NONE);
        const std::vector<GLCall> calls = gl.Take();
        const std::vector<GLCall> draws = Named(calls, "glDrawArrays");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args, (std::vector<double>{GL_QUADS, 0, 4}));
        // The mode value reaches the program in the first set (unit 1, byte 80 of each 144-byte vertex).
        const std::vector<GLCall> pointers = Named(calls, "glTexCoordPointer");
        EXPECT_NE(std::find(pointers.begin(), pointers.end(), C_("glTexCoordPointer", {4, GL_FLOAT, 144, 80})),
                  pointers.end());
        const std::vector<uint8_t>& bytes = gl.buffers.at(overlay.quad_buffer);
        for (size_t v = 0; v < 4; ++v) {
            float m = -1;
            std::memcpy(&m, bytes.data() + v * cFR_Overlay::VERTEX_BYTES + 80 + 12, 4);
            EXPECT_EQ(m, c.mode_value) << "vertex " << v;
        }
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

// A live menu frozen blurred (under a dialog or the hub) keeps its quad; the next draw carries the blur's value.
TEST_F(OverlayDraw, AModeSetAfterTheQuadWasBuiltReachesTheNextDraw) {
    Capture();
    overlay.Draw();
    overlay.mode = cFR_Overlay::MODE_BLUR;
    overlay.Show();
    overlay.Draw();
    float m = -1;
    std::memcpy(&m, gl.buffers.at(overlay.quad_buffer).data() + 80 + 12, 4);
    EXPECT_EQ(m, 200.0f);
}

TEST_F(OverlayDraw, ACapturedPictureTurnsAsItIsDrawnAndAFixedOneStandsStill) {
    Capture();
    overlay.Start_Flip_In();
    EXPECT_EQ(overlay.Draw(), cFR_Overlay::TURNING_IN);
    int32_t state = cFR_Overlay::TURNING_IN;
    for (int i = 0; i < 15; ++i) state = overlay.Draw();
    EXPECT_EQ(state, cFR_Overlay::TURNING_IN);
    EXPECT_NEAR(overlay.flip_angle, 90.0f, 1e-3f);
    // Drawn at the step's narrowing: half size, 320 pixels aside.
    uint8_t want[cFR_Overlay::QUAD_BYTES];
    overlay.Quad_Vertices(want, 640, 480);
    EXPECT_EQ(gl.buffers.at(overlay.quad_buffer), std::vector<uint8_t>(want, want + cFR_Overlay::QUAD_BYTES));
    float left = 0;
    std::memcpy(&left, want, 4);
    EXPECT_NEAR(left, 320.0f + 320.0f - 160.0f, 1.5f);

    cZE_Texture fixed;
    fixed.AdoptGLName(77, 64, 64);
    cFR_Overlay backdrop;
    backdrop.texture = &fixed;
    backdrop.flip_state = cFR_Overlay::TURNING_IN;
    backdrop.flip_angle = 90.0f;
    gl.Take();
    EXPECT_EQ(backdrop.Draw(), cFR_Overlay::TURNING_IN);
    EXPECT_EQ(backdrop.flip_angle, 90.0f);
    const std::vector<GLCall> calls = gl.Take();
    EXPECT_EQ(Named(calls, "glDrawArrays").size(), 1u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), C_("glBindTexture", {GL_TEXTURE_2D, 77})), calls.end());
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cFR_Overlay_capture_test.cpp The overlay's GL side on the recording GL: its frame buffer made once at the
 * overlay's size, drawing sent into it and back, sizes the GL cannot hold refused without an error; its quad's
 * buffer. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cFR_Overlay.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class OverlayCapture : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        gl.integers[GL_MAX_TEXTURE_SIZE] = 2048;
    }
};

TEST_F(OverlayCapture, TheFirstCaptureMakesTheBufferAtTheOverlaysSizeAndLaterOnesReuseIt) {
    cFR_Overlay overlay;
    overlay.width = 640;
    overlay.height = 480;
    EXPECT_EQ(overlay.Picture(), nullptr) << "nothing captured yet";
    ASSERT_TRUE(overlay.Begin_Capture());
    ASSERT_NE(overlay.frame_buffer, nullptr);
    const cZE_FrameBuffer_GL* made = overlay.frame_buffer.get();
    EXPECT_EQ(made->GetWidth(), 640);
    EXPECT_EQ(made->GetHeight(), 480);
    EXPECT_EQ(ZE_GL().GetRenderTarget(), made) << "drawing goes into the picture";
    EXPECT_TRUE(made->IsBound());
    overlay.End_Capture();
    EXPECT_EQ(ZE_GL().GetRenderTarget(), nullptr) << "and back to the window";
    EXPECT_FALSE(made->IsBound());
    EXPECT_EQ(overlay.Picture(), made->GetTexture());

    ASSERT_TRUE(overlay.Begin_Capture());
    EXPECT_EQ(overlay.frame_buffer.get(), made) << "made once";
    overlay.End_Capture();
    overlay.End_Capture();  // an unpaired end pops nothing
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // A fixed picture is shown before the captured one; a reset destroys the buffer and keeps the picture.
    cZE_Texture fixed;
    overlay.texture = &fixed;
    EXPECT_EQ(overlay.Picture(), &fixed);
    overlay.Reset();
    EXPECT_EQ(overlay.frame_buffer, nullptr);
    EXPECT_EQ(overlay.Picture(), &fixed);
}

TEST_F(OverlayCapture, ASizeTheGLCannotHoldMakesNoBufferAndLeavesDrawingWhereItWas) {
    const struct {
        uint32_t width, height;
    } cases[] = {{0, 0}, {640, 0}, {0, 480}, {4096, 480}, {640, 2049}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        cFR_Overlay overlay;
        overlay.width = c.width;
        overlay.height = c.height;
        EXPECT_FALSE(overlay.Begin_Capture());
        EXPECT_EQ(overlay.frame_buffer, nullptr);
        EXPECT_EQ(ZE_GL().GetRenderTarget(), nullptr);
        overlay.End_Capture();
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
    cFR_Overlay largest;
    largest.width = 2048;
    largest.height = 2048;
    EXPECT_TRUE(largest.Create_Frame_Buffer()) << "the limit itself is taken";
}

// The quad's buffer holds the quad's vertices, is made once and rebuilt in place, and a reset deletes it.
TEST_F(OverlayCapture, TheQuadsBufferHoldsItsVerticesUntilReleased) {
    cFR_Overlay overlay;
    overlay.mode = cFR_Overlay::MODE_BLUR;
    ASSERT_TRUE(overlay.Build_Quad(640, 480));
    const uint32_t name = overlay.quad_buffer;
    ASSERT_NE(name, 0u);
    EXPECT_FALSE(overlay.quad_stale);
    uint8_t want[cFR_Overlay::QUAD_BYTES];
    overlay.Quad_Vertices(want, 640, 480);
    EXPECT_EQ(gl.buffers[name], std::vector<uint8_t>(want, want + cFR_Overlay::QUAD_BYTES));
    // Turned half way: the same buffer takes the narrowed quad.
    overlay.scale_x = 0.5f;
    overlay.x_offset = 320.0f;
    ASSERT_TRUE(overlay.Build_Quad(640, 480));
    EXPECT_EQ(overlay.quad_buffer, name);
    overlay.Quad_Vertices(want, 640, 480);
    EXPECT_EQ(gl.buffers[name], std::vector<uint8_t>(want, want + cFR_Overlay::QUAD_BYTES));
    gl.Take();
    overlay.Reset();
    EXPECT_EQ(overlay.quad_buffer, 0u);
    EXPECT_TRUE(overlay.quad_stale);
    const std::vector<GLCall> calls = gl.Take();
    const GLCall deleted{"glDeleteBuffersARB", {1, static_cast<double>(name)}};
    EXPECT_NE(std::find(calls.begin(), calls.end(), deleted), calls.end()) << "deleted through the GL layer";
}

}  // namespace KT_UNITY_FILE
}  // namespace

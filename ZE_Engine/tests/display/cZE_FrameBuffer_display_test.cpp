/** @file cZE_FrameBuffer_display_test.cpp Frame buffers and textures on a real GL context in a window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GlxWindow.h"
#include "ImageFixtures.h"
#include "cBPC_Error.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_RenderDisplay.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Stands in for the window's display: says whether it drew on a multisample pixel format.
class SampleDisplay : public cZE_RenderDisplay {
public:
    // Becomes the current display as soon as it is built, which is how the frame buffer code comes
    // to see the chosen sample format.
    explicit SampleDisplay(bool multisample) : multisample(multisample) { SetCurrent(this); }
    // Leaves no current display instead of bringing back an earlier one, so two of these should
    // not overlap.
    ~SampleDisplay() override { SetCurrent(nullptr); }
    void RecreateFrameBuffer() override {}
    void ClearMultisample() override { multisample = false; }
    bool HasMultisampleFormat() const override { return multisample; }
    bool multisample;
};

// Copies level 0 of a texture back into tightly packed bytes. The format and bytes_per_pixel must
// agree, because the vector's size is worked out from the latter alone.
std::vector<uint8_t> ReadTexture(GLuint name, int32_t width, int32_t height, GLenum format, int32_t bytes_per_pixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * bytes_per_pixel), 0);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL pads rows to 4 bytes by default. Two rows of three BGR pixels take 9 bytes each, 18 in
    // all, but padding would start the second row at byte 12 and run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The binding was changed behind the layer's back, so its remembered texture must not be
    // relied on for the next bind.
    ZE_GL().ForgetBoundTexture();
    return pixels;
}

class FrameBufferDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        // This is the viewport that the first test expects to find again once a render target has
        // been popped.
        ZE_GL().SetViewport(0, 0, 64, 48);
    }
    void TearDown() override { ZE_GL().ResetCache(); }
    // Pushes the buffer, clears it to the colour and pops it; returns its texture's pixels.
    std::vector<uint8_t> ClearAndRead(cZE_FrameBuffer_GL& buffer, float r, float g, float b) {
        ZE_GL().PushRenderTarget(&buffer);
        ZE_GL().SetClearColour(r, g, b, 1.0f);
        ZE_GL().ClearRenderTarget();
        ZE_GL().PopRenderTarget();
        // Read only after the pop, by when a multisampled buffer has been resolved into its
        // texture. The size comes from the buffer itself, so this also works after a Resize.
        return ReadTexture(buffer.GetTexture()->GetGLName(), buffer.GetWidth(), buffer.GetHeight(), GL_RGBA, 4);
    }
    GlxWindow& window = GlxWindow::Shared();
};

TEST_F(FrameBufferDisplay, AClearedFrameBufferShowsInItsTextureAndTheViewportComesBack) {
    // Must exist before Create, which takes the sample format from it. Create gets the same 4.0f
    // as in the multisample test, so the display's answer makes the difference.
    SampleDisplay display(false);
    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(16, 8, 4.0f), BPC_ERR_OK);
    EXPECT_EQ(buffer.GetFlags() & (cZE_FrameBuffer_GL::FLAG_MULTISAMPLE_ASKED | cZE_FrameBuffer_GL::FLAG_MULTISAMPLE), 0u)
        << "a single-sample display gets a single-sample buffer";
    const std::vector<uint8_t> pixels = ClearAndRead(buffer, 1.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 255);
        ASSERT_EQ(pixels[i + 1], 0);
        ASSERT_EQ(pixels[i + 2], 255);
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Asked of GL itself: the pop has to bring back 64 by 48 in place of the buffer's own 16 by 8.
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 48);
    // Starts at -1 so that a query which writes nothing cannot pass for frame buffer 0.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);

    // The same size again keeps every GL object.
    const GLuint framebuffer = buffer.GetFramebufferName(), colour = buffer.GetTexture()->GetGLName();
    buffer.Resize(16, 8, 1.0f);
    EXPECT_EQ(buffer.GetFramebufferName(), framebuffer);
    EXPECT_EQ(buffer.GetTexture()->GetGLName(), colour);
    buffer.Resize(8, 8, 1.0f);
    // Clearing and reading again shows that the buffer still works at its new size; index 1 is the
    // first pixel's green.
    EXPECT_EQ(ClearAndRead(buffer, 0.0f, 1.0f, 0.0f)[1], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(FrameBufferDisplay, AMultisampledBufferIsResolvedIntoItsTexture) {
    SampleDisplay display(true);
    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(8, 8, 4.0f), BPC_ERR_OK);
    ASSERT_NE(buffer.GetFlags() & cZE_FrameBuffer_GL::FLAG_MULTISAMPLE, 0u);
    const std::vector<uint8_t> pixels = ClearAndRead(buffer, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    // The last pixel's blue: 8 x 8 x 4 is 256 bytes, so this is index 254. Together with the first
    // pixel it shows that the resolve reached both ends of the image.
    EXPECT_EQ(pixels[pixels.size() - 2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferDisplay, TexturesUploadWhatTheirFilesHold) {
    // Three BGR pixels a row: rows that are not whole words.
    const WB_DDSImage file = CountingDDS(WB_DDSFormat::BGR24, 3, 2, 0, false, 0);
    const std::vector<uint8_t> dds = WB_EncodeDDS(file);
    cZE_Texture rows;
    ASSERT_EQ(rows.LoadFromMemory(dds.data(), static_cast<int32_t>(dds.size()), "rows.dds", 0), BPC_ERR_OK);
    EXPECT_EQ(ReadTexture(rows.GetGLName(), 3, 2, GL_BGR, 3), file.levels[0]);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows of 9 bytes cannot be uploaded at GL's default alignment of 4, so the loader has to
    // change it and put it back, or later uploads would inherit the change.
    EXPECT_EQ(alignment, 4);

    const uint8_t rgba[8] = {200, 100, 50, 128, 10, 20, 30, 255};
    const std::vector<uint8_t> png = WB_EncodePNG(rgba, 2, 1, 4);
    cZE_Texture flag;
    flag.SetPremultiplied(true);
    ASSERT_EQ(flag.LoadFromMemory(png.data(), static_cast<int32_t>(png.size()), "flag.png", 1), BPC_ERR_OK);
    // Premultiplying would have turned the first red, 200 at alpha 128, into about 100; getting
    // 200 back shows the colours were left alone.
    EXPECT_EQ(ReadTexture(flag.GetGLName(), 2, 1, GL_RGBA, 4), std::vector<uint8_t>({200, 100, 50, 128, 10, 20, 30, 255}))
        << "from memory the premultiplied flag is not passed on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

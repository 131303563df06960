/** @file cZE_Font_display_test.cpp A line of text from a small generated font drawn in a real window. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <GL/glx.h>

#include "BPC_TypeIDs.h"
#include "GlxWindow.h"
#include "LayerShading.h"
#include "TextLine.h"
#include "TestFolder.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_TextZPlaneSink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Draws the string "ab" with a font made on the spot and checks single pixels of the window. The
// page image, its metrics and a font list are written to a temporary folder and loaded by the font
// manager. A TextLine then submits its glyph quads through the text sink into a layer batch, which
// the layer system draws with a small shader. The line must have its batch before Draw, since
// TextLine writes nothing without one.
TEST(FontDisplay, GlyphsShowTheirTexelsAndTheGapBetweenThemStaysClear) {
    BPC_Error().ResetForTests();
    BPC_System();
    cBPC_TypeID_System types;
    ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
    GlxWindow& window = GlxWindow::Shared();
    ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);

    // A 16 × 16 page: 'a' (texels 0..5 across, rows 0..7) opaque in its left half only; 'b' (8..13) opaque.
    TestFolder folder;
    // Starts as all zeros, so texels that the loop skips stay fully transparent.
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 14; ++x)
            if (x < 3 || x >= 8)
                for (int k = 0; k < 4; ++k) pixels[static_cast<size_t>((y * 16 + x) * 4 + k)] = 255;
    const std::string dir = folder.Path() + "/";
    ASSERT_TRUE(WB_WritePNG((dir + "line.png").c_str(), pixels.data(), 16, 16, 4));
    // Each glyph is 6 wide but moves the pen by 10, which leaves a gap of 4. From a pen at x 10,
    // 'a' covers 10..15, the gap 16..19 and 'b' 20..25.
    folder.Write("line.met", WB_MetText("line.png", 0, 0, {{'a', 0, 0, 6, 8, 10.0f, 0, 0}, {'b', 8, 0, 6, 8, 10.0f, 0, 0}}));
    WB_FontListWriter list;
    list.Font("line.met", 8, "MET");
    ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
    cZE_FontManager fonts;
    cZE_TextZPlaneSink sink;
    fonts.SetQuadSink(&sink);
    ASSERT_EQ(fonts.LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_OK);
    cZE_Font* font = fonts.GetFont(fonts.FindFont("line.met", 8, ZE_TYPEID_Font_Bitmap));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);

    LayerShading shading(
        "#version 120\nuniform sampler2D glyphs;\n"
        "void main() { gl_FragColor = texture2D(glyphs, gl_TexCoord[0].xy) * gl_Color; }\n");
    ASSERT_TRUE(shading.IsReady());
    ZE_SetZPlaneShading(&shading);
    zplane::SizedDisplay display(64, 48);
    ClearLayerView();

    const std::vector<uint8_t> block = zplane::Block({{10, 0, 0, {{11005, 1, 0}}}});
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System layers;
    ASSERT_EQ(layers.Load(cursor), BPC_ERR_OK);
    TextLine line(*font, sink, "ab", 10, 30);
    line.SetTexture(font->GetTexture());
    // Red and blue stay 0, so an opaque white texel times this colour reads back as (0, 255, 0)
    // and a clear one as black.
    line.colour = 0x000000FFu | (0xFFu << 16);  // alpha, green
    layers.AssignBatch(&line);
    ASSERT_NE(line.batch, nullptr);
    layers.Draw();
    glFinish();
    // One quad for each of the two glyphs; the clear half of 'a' is still part of its quad.
    EXPECT_EQ(sink.GetStaticWritten(), 2u);

    // 'a' covers x 10..15 and y 21..29, 'b' x 20..25.
    EXPECT_EQ(LayerPixel(11, 25), (std::vector<int>{0, 255, 0})) << "an opaque texel of 'a'";
    // Pixel 14 is texel 4 of 'a', beyond its opaque texels 0..2, while pixel 11 above is texel 1.
    EXPECT_EQ(LayerPixel(14, 25), (std::vector<int>{0, 0, 0})) << "a clear texel of 'a'";
    EXPECT_EQ(LayerPixel(18, 25), (std::vector<int>{0, 0, 0})) << "the gap between the glyphs";
    EXPECT_EQ(LayerPixel(22, 25), (std::vector<int>{0, 255, 0})) << "inside 'b'";
    EXPECT_EQ(LayerPixel(22, 12), (std::vector<int>{0, 0, 0})) << "above the line";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    layers.ReleaseBuffers();
    line.Reset();
    fonts.Clear();
    // The layer code was given the address of a local object, so it is taken back before that
    // object goes out of scope.
    ZE_SetZPlaneShading(nullptr);
    ZE_GL().ResetCache();
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cWB_Fonts_display_test.cpp A line of every built font of both sets drawn in a real window. */
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "BuiltFonts.h"
#include "GlxWindow.h"
#include "LayerShading.h"
#include "TextLine.h"
#include "ZPlaneFixtures.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_TextZPlaneSink.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Loads the built font files through the engine's font manager, draws one short line of text per
// font under each of two code pages, and measures the pixels that come back. The test sets up a
// window, the atlas texture and a text shader, then for each font draws through a layer batch.
// Frame reduces the window to its green channel and Glyphs cuts that into runs of lit columns,
// whose rows are checked against the pen's baseline. Shader, language and font manager state
// outlive a single font, so they are set before the loops and put back after them.
constexpr int WIDTH = 512, HEIGHT = 80;
constexpr float PEN_X = 10.0f, PEN_Y = 64.0f;

// Green of every pixel, rows from the top.
std::vector<uint8_t> Frame() {
    std::vector<uint8_t> rgba(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> green(static_cast<size_t>(WIDTH) * HEIGHT);
    // OpenGL returns the bottom row first, so the rows are flipped here: output row 0 comes from
    // buffer row 79. The + 1 picks green out of each RGBA texel.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            green[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)] =
                rgba[(static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4 + 1];
    return green;
}

struct Glyph {
    // All four bounds are inclusive, so a glyph's height is bottom - top + 1.
    int x0, x1, top, bottom;
};

// Runs of lit columns, each with its lowest lit row.
std::vector<Glyph> Glyphs(const std::vector<uint8_t>& green) {
    std::vector<Glyph> out;
    bool in = false;
    for (int x = 0; x < WIDTH; ++x) {
        // These start values mean "nothing lit": a blank column leaves bottom at -1, which ends
        // the current run.
        int top = HEIGHT, bottom = -1;
        for (int y = 0; y < HEIGHT; ++y)
            if (green[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)] > 96) top = std::min(top, y), bottom = y;
        if (bottom < 0) {
            in = false;
            continue;
        }
        if (!in) out.push_back({x, x, top, bottom});
        in = true;
        out.back().x1 = x;
        // The run's extremes count, not one column's: the outer columns of a T hold only its
        // crossbar, and its stem brings bottom down to the baseline.
        out.back().top = std::min(out.back().top, top);
        out.back().bottom = std::max(out.back().bottom, bottom);
    }
    return out;
}

TEST(FontsDisplay, EveryFontOfBothSetsDrawsItsLineOnOneBaseline) {
    BPC_Error().ResetForTests();
    // The platform's own registry, so the suites after this one in the program find it current.
    cBPC_TypeID_System& types = BPC_System().GetTypes();
    ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
    // Never deleted, so the window and its context outlast the test. It has to exist before the GL
    // set-up below.
    static GlxWindow* const window = new GlxWindow(WIDTH, HEIGHT);
    ASSERT_TRUE(window->IsReady()) << "no GL window: run under a virtual X server";
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);

    const BuiltFonts& built = BuiltFonts::Get();
    const std::string& png = built.files.at(cWB_Fonts::ATLAS_FILE);
    cZE_Texture atlas;
    ASSERT_EQ(atlas.LoadFromMemory(png.data(), static_cast<int32_t>(png.size()), "atlas.png", 0), BPC_ERR_OK);
    cZE_FontManager fonts;
    cZE_TextZPlaneSink sink;
    fonts.SetQuadSink(&sink);
    // The lambda holds a reference, which stays valid because atlas is declared before fonts and
    // so is destroyed after it.
    fonts.SetAtlasSource([&atlas] { return &atlas; });
    LayerShading shading(
        "#version 120\nuniform sampler2D glyphs;\n"
        "void main() { gl_FragColor = texture2D(glyphs, gl_TexCoord[0].xy) * gl_Color; }\n");
    ASSERT_TRUE(shading.IsReady());
    ZE_SetZPlaneShading(&shading);
    zplane::SizedDisplay display(WIDTH, HEIGHT);
    // Kept so that the language can be put back after the loop has switched it.
    const int32_t language = BPC_System().GetLanguage();

    // Flat-bottomed capitals with spaces between them: each glyph is a run of columns of its own.
    const struct {
        int32_t code_page;
        std::string text;
    } sets[] = {{1252, "H I T E"}, {1251, "\xCD \xCF \xD2 \xC5"}};
    for (const auto& set : sets) {
        // Must come before LoadFonts: no argument of that call names the set, so the language is
        // what tells the two passes apart.
        BPC_System().SetLanguage(set.code_page == 1251 ? cBPC_CharMap::LANGUAGE_RUSSIAN : 0);
        const std::string folder = built.Bitmap();
        ASSERT_EQ(fonts.LoadFonts(folder.c_str(), folder.c_str()), BPC_ERR_OK);
        for (const WB_FontDef& def : built.fonts.fonts) {
            cZE_Font* font = fonts.GetFont(fonts.FindFont(def.name.c_str(), def.size, ZE_TYPEID_Font_Bitmap));
            ASSERT_NE(font, nullptr) << def.name;
            ClearLayerView(WIDTH, HEIGHT);
            const std::vector<uint8_t> block = zplane::Block({{10, 0, 0, {{11005, 1, 0}}}});
            cBPC_Reader cursor(block.data(), block.size());
            cZE_ZPlane_System layers;
            ASSERT_EQ(layers.Load(cursor), BPC_ERR_OK);
            TextLine line(*font, sink, set.text, PEN_X, PEN_Y);
            line.SetTexture(font->GetTexture());
            // Comes to 0x00FF00FF. Full green with no red or blue suits Frame, which reads green
            // alone.
            line.colour = 0x000000FFu | (0xFFu << 16);  // alpha, green
            layers.AssignBatch(&line);
            ASSERT_NE(line.batch, nullptr);
            layers.Draw();
            glFinish();

            const std::vector<Glyph> glyphs = Glyphs(Frame());
            // One run per capital; touching glyphs would give fewer, a broken or extra one more.
            ASSERT_EQ(glyphs.size(), 4u) << def.name << " " << set.code_page;
            for (const Glyph& g : glyphs) {
                // The baseline at 64 is the edge between rows 63 and 64, so a glyph standing on it
                // has 63 as its lowest lit row.
                EXPECT_EQ(g.bottom, static_cast<int>(PEN_Y) - 1) << def.name << " " << set.code_page << " at " << g.x0;
                // Capitals stand about three quarters of the em tall.
                EXPECT_GE(g.bottom - g.top + 1, def.size / 2) << def.name << " " << set.code_page << " at " << g.x0;
            }
            EXPECT_GE(glyphs.front().x0, static_cast<int>(PEN_X)) << def.name;
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            layers.ReleaseBuffers();
            line.Reset();
        }
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    BPC_System().SetLanguage(language);
    fonts.Clear();
    // The shading is a local object, so the engine's pointer to it is cleared before it goes out
    // of scope.
    ZE_SetZPlaneShading(nullptr);
    ZE_GL().ResetCache();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

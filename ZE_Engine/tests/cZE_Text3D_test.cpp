/** @file cZE_Text3D_test.cpp 3D text of both font kinds: GL buffers, draws per pass and the text's shader values. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "ShaderPaths.h"
#include "TestFolder.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZESH_Manager.h"
#include "cZESH_Pass.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_PolyFont.h"
#include "cZE_TexFont.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Recorded GL calls hold their arguments as doubles, so an enum has to be converted before it can
// stand in an expected call.
double E(GLenum e) { return static_cast<double>(e); }

// The layer program stands in declaring every value text sets, so the stand-in runtime records their uploads.
constexpr const char* kTextProgram =
    "uniform mat4 ZESH_Matrix_2D; uniform sampler2D ZESH_Texture_Diffuse; uniform vec4 ZESH_Text_Colour;\n"
    "uniform vec2 ZESH_Text_Advance; uniform float ZESH_zonefade; uniform vec4 ZESH_zone_inner, ZESH_zone_outer;\n";

// The points are running numbers and not a real letter shape: point i is (i, i + 0.5), three to a
// triangle, so 2 triangles give 6 points from (0, 0.5) to (5, 5.5). The height is 10 even when the
// width is 0.
WB_PolyGlyph Outline(uint16_t code, float advance, uint32_t width, size_t triangles) {
    WB_PolyGlyph g;
    g.code = code;
    g.advance = advance;
    g.width = width;
    g.height = 10;
    for (size_t i = 0; i < triangles * 3; ++i) {
        g.xy.push_back(float(i));
        g.xy.push_back(float(i) + 0.5f);
    }
    return g;
}

class Text3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        BPC_System();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        // The recorder must have its answers ready before the GL layer initialises against it on
        // the next line.
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, folder.Path("shaders") + "/");
        for (const auto& entry : std::filesystem::directory_iterator(KT_SHADER_FOLDER))
            folder.Write("shaders/" + entry.path().filename().string(), TestFolder::Read(entry.path().string()));
        folder.Write("shaders/ZPlane.cgv", kTextProgram);
        ASSERT_EQ(shaders.Initialise((folder.Path("shaders") + "/").c_str()), BPC_ERR_OK);

        const std::string dir = folder.Path() + "/";
        const std::vector<uint8_t> pixels(64 * 32 * 4, 255);
        ASSERT_TRUE(WB_WritePNG((dir + "glyphs.png").c_str(), pixels.data(), 64, 32, 4));
        // 'a' at texel (0, 0) and 'b' at (8, 4) with offsets (1, 2); 8 × 12 texels advancing 10; the space 5.
        folder.Write("glyphs.met", WB_MetText("glyphs.png", 0, 0,
                                              {{'a', 0, 0, 8, 12, 10.0f, 0, 0},
                                               {'b', 8, 4, 8, 12, 9.6f, 1, 2},
                                               {' ', 0, 0, 0, 0, 5.0f, 0, 0}}));
        // The three outlines differ where the drawing depends on it: 'A' has an advance that is
        // not whole, and '-' has a triangle and an advance but no width.
        const std::vector<uint8_t> poly = WB_PolyBytes(
            {Outline('A', 12.4f, 10, 2), Outline('_', 8.0f, 10, 1), Outline('-', 6.0f, 0, 1)});
        folder.Write("outline.poly", std::string(poly.begin(), poly.end()));
        WB_FontListWriter list;
        list.Font("glyphs.met", 12, "MET");
        list.Font("outline.poly", 20, "poly");
        ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
        ASSERT_EQ(fonts.LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_OK);
        // The casts are not checked at run time, so the type ID given to FindFont must agree with
        // the class. The outline font is listed with size 20 but looked up with 0, and that lookup
        // must succeed too.
        bitmap = static_cast<cZE_TexFont*>(fonts.GetFont(fonts.FindFont("glyphs.met", 12, ZE_TYPEID_Font_Bitmap)));
        outline = static_cast<cZE_PolyFont*>(fonts.GetFont(fonts.FindFont("outline.poly", 0, ZE_TYPEID_Font_Poly)));
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(outline, nullptr);
        // Drops the calls and uploads made while loading, so that a test sees just what its own
        // drawing sends.
        gl.Take();
        runtime.uploads.clear();
    }
    void TearDown() override {
        // The GL layer leaves out calls that would not change the state it remembers. Without this
        // reset the next test's new recorder could miss calls because of state set here.
        ZE_GL().ResetCache();
        BPC_Error().ResetForTests();
    }

    // Reads a recorded buffer back as floats. The copy avoids reading bytes through a float
    // pointer, and at() throws for a buffer name the recorder does not hold.
    std::vector<float> Floats(GLuint buffer) {
        const std::vector<uint8_t>& bytes = gl.buffers.at(buffer);
        std::vector<float> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }
    // The draws made, as (first, count), and every upload of one value.
    std::vector<std::vector<double>> Draws(const std::vector<GLCall>& calls) {
        std::vector<std::vector<double>> out;
        // The arguments are kept whole, so an entry is the mode, the first vertex and the vertex
        // count.
        for (const GLCall& c : calls)
            if (c.name == "glDrawArrays") out.push_back(c.args);
        return out;
    }
    std::vector<std::vector<double>> Uploads(const std::string& name) {
        std::vector<std::vector<double>> out;
        for (const auto& u : runtime.uploads)
            if (u.name == name) out.push_back(u.values);
        return out;
    }
    // Gives the index of the first equal call, or calls.size() when there is none. Comparing the
    // result with calls.size() therefore tests for presence, and a missing call can never count as
    // being before a draw.
    static size_t Find(const std::vector<GLCall>& calls, const GLCall& call) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return i;
        return calls.size();
    }

    cBPC_TypeID_System types;
    // Members are destroyed in reverse order, so the fonts and shaders go first and the recorder
    // is still there for GL calls made by their destructors.
    RecordingGL gl;
    FakeShaderBackend runtime;
    TestFolder folder;
    cZESH_Manager shaders;
    cZE_FontManager fonts;
    // Both pointers come from the font manager and are not deleted here. They must be fetched
    // again whenever the fonts are loaded again.
    cZE_TexFont* bitmap = nullptr;
    cZE_PolyFont* outline = nullptr;
};

TEST_F(Text3DTest, BitmapGlyphBufferHoldsTwoClockwiseTrianglesPerGlyph) {
    ASSERT_NE(bitmap->GetGlyphBuffer(), 0u);
    const std::vector<float> v = Floats(bitmap->GetGlyphBuffer());
    // Three glyphs of 6 vertices with 5 floats (x, y, z, u, v) make 90. The space has no size but
    // still takes its 6 vertices, which is why 'b' starts at vertex 12.
    ASSERT_EQ(v.size(), 3u * 6 * 5) << "space, 'a', 'b' in code order";
    EXPECT_EQ(bitmap->GetTable().glyphs[uint8_t{'b'}].first_vertex, 12u);
    // 'b': corners x 1..9, y 2 down to -11; rows flipped: v1 at the baseline corner.
    const float u0 = 8.0f / 64, u1 = 16.0f / 64, v0 = 4.0f / 32, v1 = 17.0f / 32;
    // Takes floats 60 to 89, the six vertices of 'b'. Its height on the quad is 13, the 12 texels
    // and one more row, so y goes from 2 to -11 and v1 is (4 + 12 + 1) / 32. The width has no
    // extra texel: u1 is (8 + 8) / 64.
    const std::vector<float> b(v.begin() + 12 * 5, v.begin() + 18 * 5);
    // The order is clockwise when y is counted downwards: (1, 2), then (9, -11), then (9, 2).
    EXPECT_EQ(b, (std::vector<float>{1, 2, 0, u0, v1, 9, -11, 0, u1, v0, 9, 2, 0, u1, v1,  //
                                     1, 2, 0, u0, v1, 1, -11, 0, u0, v0, 9, -11, 0, u1, v0}));
}

TEST_F(Text3DTest, BitmapTextDrawsGlyphByGlyphWithThePenAsTheAdvance) {
    // The text settings point at these arrays, so they have to live until the drawing is done.
    const float inner[4] = {1, 2, 3, 4}, outer[4] = {5, 6, 7, 8};
    cZE_Text3D how;
    how.position[0] = 100;
    how.position[1] = 50;
    how.scale[0] = 2;
    how.size = 24;  // twice the font's size
    how.colour = 0x336699FFu;  // alpha 0xFF, red 0x99, green 0x66, blue 0x33
    how.zone_inner = inner;
    how.zone_outer = outer;
    bitmap->SetBox(0, 0, 100, 0);
    bitmap->SetBoxAlignment(2);
    // Depth testing and depth writes are turned on first, so that turning them off is a real
    // change which the GL layer passes on. The Take below removes these two calls from the record.
    ZE_GL().Enable(GL_DEPTH_TEST);
    ZE_GL().SetDepthMask(true);
    gl.Take();
    bitmap->DrawText3D("ab a", how, true);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // Take hands the calls over and empties the record, so the list is kept for both the draw
    // check and the order checks below.
    const std::vector<GLCall> calls = gl.Take();
    EXPECT_EQ(Draws(calls), (std::vector<std::vector<double>>{
                                {E(GL_TRIANGLES), 6, 6}, {E(GL_TRIANGLES), 12, 6}, {E(GL_TRIANGLES), 6, 6}}));
    // Pens 0, 10, 25: each whole advance; the space only moves the pen.
    EXPECT_EQ(Uploads("ZESH_Text_Advance"), (std::vector<std::vector<double>>{{0, 0}, {10, 0}, {25, 0}}));
    // Giving the two zones switches the fade on; the outline test gives none and expects 0.
    EXPECT_EQ(runtime.Last("main", "ZESH_zonefade"), (std::vector<double>{1}));
    EXPECT_EQ(runtime.Last("main", "ZESH_zone_outer"), (std::vector<double>{5, 6, 7, 8}));
    const std::vector<double> colour = runtime.Last("main", "ZESH_Text_Colour");
    ASSERT_EQ(colour.size(), 4u);
    EXPECT_FLOAT_EQ(colour[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(colour[1], 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_FALSE(runtime.Last("main", "ZESH_Texture_Diffuse").empty());
    // Scale 2 × 2 across, 2 down; the right-aligned start: the box's 100 less the text's 35, from x 100.
    const std::vector<double> m = runtime.Last("main", "ZESH_Matrix_2D");
    ASSERT_EQ(m.size(), 16u);
    // The across scale is 2 from how.scale times 24 / 12 from the size, which makes 4; down there
    // is just the 2 from the size.
    EXPECT_EQ(m[0], 4);
    EXPECT_EQ(m[5], 2);
    // The start is 100 + (100 - 35) = 165. The text's width of 35 is the final pen, 10 + 10 + 5 +
    // 10, and the shift of 65 goes in without the scale of 4.
    EXPECT_EQ(m[12], 165);
    EXPECT_EQ(m[13], 50);

    const size_t first_draw = Find(calls, C_("glDrawArrays", {E(GL_TRIANGLES), 6, 6}));
    EXPECT_LT(Find(calls, C_("glFrontFace", {E(GL_CW)})), first_draw);
    EXPECT_LT(Find(calls, C_("glEnable", {E(GL_MULTISAMPLE)})), first_draw);
    EXPECT_LT(Find(calls, C_("glDisable", {E(GL_DEPTH_TEST)})), first_draw);
    EXPECT_LT(Find(calls, C_("glDepthMask", {0})), first_draw);
    // Find returns the first match, so an earlier switch-off would be caught too. With three draws
    // the last one is at first_draw + 2 or later.
    const size_t off = Find(calls, C_("glDisable", {E(GL_MULTISAMPLE)}));
    EXPECT_LT(off, calls.size());
    EXPECT_GT(off, first_draw + 2) << "multisampling goes off after the last draw";
}

// The string form places the glyphs while filling one buffer, where the text form moves the pen
// between draws. The buffer is kept in the font and replaced by the next string.
TEST_F(Text3DTest, BitmapStringIsOneBufferDrawnOncePerPass) {
    cZE_Text3D how;
    bitmap->DrawString3D("ab", how, true);
    const GLuint first = bitmap->GetStringBuffer();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Draws(gl.Take()), (std::vector<std::vector<double>>{{E(GL_TRIANGLES), 0, 12}}));
    // 'b' sits at the pen, 10: its corners from x 11.
    const std::vector<float> v = Floats(first);
    ASSERT_EQ(v.size(), 12u * 5);
    // Vertex 6 is the first of 'b': x is the pen's 10 plus the offset 1, and y is the offset 2.
    EXPECT_EQ(v[6 * 5], 11);
    EXPECT_EQ(v[6 * 5 + 1], 2);
    // The pens are already in the vertices, so the advance is sent once, as zero; a pen here would
    // move the glyphs twice.
    EXPECT_EQ(Uploads("ZESH_Text_Advance"), (std::vector<std::vector<double>>{{0, 0}}));

    bitmap->DrawString3D("a", how, true);
    const std::vector<GLCall> calls = gl.Take();
    EXPECT_LT(Find(calls, C_("glDeleteBuffersARB", {1, double(first)})), calls.size())
        << "the last string's buffer is freed";
    EXPECT_NE(bitmap->GetStringBuffer(), 0u);
    EXPECT_EQ(Draws(calls), (std::vector<std::vector<double>>{{E(GL_TRIANGLES), 0, 6}}));
    // One glyph: 6 vertices of 5 floats at 4 bytes, 120 bytes.
    EXPECT_EQ(gl.buffers.at(bitmap->GetStringBuffer()).size(), 6u * 5 * 4);

    // A second pass draws the string again, with the text's values on it too.
    cZESH_Pass* second = shaders.GetShader(13)->GetCurrentTechnique()->AddPass();
    const int32_t local[2] = {41, 0};
    ASSERT_EQ(cZESH_Pass::Setup("SECOND", second, "VP_ZPlane", "FP_ZPlane", local), BPC_ERR_OK);
    runtime.events.clear();
    // Only the lowest byte, the alpha, is set, so the upload must be (0, 0, 0, 1).
    how.colour = 0x000000FFu;
    bitmap->DrawString3D("a", how, true);
    EXPECT_EQ(Draws(gl.Take()).size(), 2u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    const std::vector<double> black = runtime.Last("main", "ZESH_Text_Colour");
    EXPECT_EQ(black, (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(Text3DTest, PolygonTextDrawsEachOutlineWithWidthCounterClockwise) {
    cZE_Text3D how;
    outline->DrawText3D("A-_A", how, true);
    const std::vector<GLCall> calls = gl.Take();
    // Vertices in code order: '-' 0..2, 'A' 3..8, '_' 9..11; '-' has no width and is not drawn.
    EXPECT_EQ(Draws(calls), (std::vector<std::vector<double>>{
                                {E(GL_TRIANGLES), 3, 6}, {E(GL_TRIANGLES), 9, 3}, {E(GL_TRIANGLES), 3, 6}}));
    // Advances are rounded to whole units: 12.4 counts as 12, then '-' adds 6 to reach 18 without
    // being drawn, and '_' adds 8 to reach 26.
    EXPECT_EQ(Uploads("ZESH_Text_Advance"), (std::vector<std::vector<double>>{{0, 0}, {18, 0}, {26, 0}}));
    EXPECT_LT(Find(calls, C_("glFrontFace", {E(GL_CCW)})), calls.size());
    // Outline vertices are three floats, 12 bytes apart, with no texture coordinates beside them.
    EXPECT_LT(Find(calls, C_("glVertexPointer", {3, E(GL_FLOAT), 12, 0})), calls.size());
    EXPECT_EQ(runtime.Last("main", "ZESH_zonefade"), (std::vector<double>{0}));

    // The string form draws the same outlines.
    runtime.uploads.clear();
    outline->DrawString3D("A-_A", how, true);
    // Unlike the bitmap font, the outline font still makes one draw for each visible glyph in its
    // string form.
    EXPECT_EQ(Draws(gl.Take()).size(), 3u);
}

TEST_F(Text3DTest, NothingIsDrawnWithoutFlagBuffersOrPasses) {
    cZE_Text3D how;
    // Each case takes away one thing and leaves the others working, so the missing draw can be put
    // down to that one. The error is the one that must be current after both calls; only the
    // technique without passes reports any.
    struct Case {
        const char* what;
        bool draw;
        bool reset;
        bool passes;
        int32_t error;
    };
    const Case cases[] = {
        {"the draw flag clear", false, false, true, BPC_ERR_OK},
        {"a font without buffers", true, true, true, BPC_ERR_OK},
        {"a technique without passes", true, false, false, BPC_ERR_CGFX_TECHNIQUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads fonts and shaders afresh, which undoes the Reset or Clear of the case before and
        // renews both font pointers. The first case therefore runs on a second set-up.
        SetUp();
        if (c.reset) {
            bitmap->Reset();
            outline->Reset();
        }
        if (!c.passes) shaders.GetShader(13)->GetCurrentTechnique()->Clear();
        for (cZE_Font* font : {static_cast<cZE_Font*>(bitmap), static_cast<cZE_Font*>(outline)}) {
            // An error stays current until it is reset, so without this the outline font could
            // pass on the error the bitmap font left.
            BPC_Error().ResetForTests();
            font->DrawText3D("ab", how, c.draw);
            font->DrawString3D("ab", how, c.draw);
            EXPECT_TRUE(Draws(gl.Take()).empty());
            EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

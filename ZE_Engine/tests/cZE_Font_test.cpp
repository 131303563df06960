/** @file cZE_Font_test.cpp Font files, the font list, text measuring and layout into 2D quads. */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_PolyFont.h"
#include "cZE_TexFont.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// One captured quad. The quad is copied, so a test can inspect it after the font's call has
// returned. The batch pointer is stored for comparison and is not followed.
struct SentQuad {
    cZE_TextQuad quad;
    cZE_ZPlane_Texture* batch;
    bool dynamic;
};

// Takes the place of a real 2D layer: the fixture hands it to the font manager, and the quads a
// font submits pile up in call order. Tests rely on that order, for example a highlight before its
// glyphs, and clear the log themselves between submissions.
class QuadLog : public cZE_TextQuadSink {
public:
    void SubmitStatic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override {
        sent.push_back({quad, batch, false});
    }
    void SubmitDynamic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override {
        sent.push_back({quad, batch, true});
    }
    std::vector<SentQuad> sent;
};

// Letters advance 10 (8 × 12 texels); 'a' sits at (8, 16) with offsets (1, 2); 'p' and 'q' advance 7.4 and 7.6.
std::vector<WB_MetGlyph> TestGlyphs() {
    std::vector<WB_MetGlyph> glyphs;
    // 'a' is left out because it gets its own entry below. Starting at 'b' makes a letter's index
    // its distance from 'b', which the two advance lines rely on: 'p' is entry 14.
    for (int c = 'b'; c <= 'z'; ++c) glyphs.push_back({c, 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
    glyphs.push_back({'a', 8, 16, 8, 12, 10.0f, 1.0f, 2.0f});
    glyphs[static_cast<size_t>('p' - 'b')].advance = 7.4f;
    glyphs[static_cast<size_t>('q' - 'b')].advance = 7.6f;
    // The space has an advance but no size, so it moves the pen without giving a quad. The dot's
    // advance of 4 is what the ellipsis sums below count in.
    glyphs.push_back({' ', 0, 0, 0, 0, 5.0f, 0.0f, 0.0f});
    glyphs.push_back({'.', 0, 0, 2, 2, 4.0f, 0.0f, 0.0f});
    return glyphs;
}

// Fills one glyph record for the POLY writer. The outline is a flat list of x, y values, so six
// floats are three vertices. Each pair takes 8 bytes, numbered from 1, so one pair holds the bytes
// 1 to 8.
WB_PolyGlyph PolyGlyph(uint16_t code, float advance, std::vector<float> xy, size_t pairs) {
    WB_PolyGlyph g;
    g.code = code;
    g.advance = advance;
    g.width = 10;
    g.height = 14;
    g.xy = std::move(xy);
    for (size_t i = 0; i < pairs * 8; ++i) g.pairs.push_back(static_cast<uint8_t>(i + 1));
    return g;
}

// Two glyphs with 2 and 3 vertices. '_' stands first in the file although 'A' has the lower code,
// so a test can tell file order from code order.
std::vector<uint8_t> TestPoly() {
    return WB_PolyBytes({PolyGlyph('_', 10.0f, {0, 0, 1, 0}, 0), PolyGlyph('A', 12.0f, {0, 0, 1, 0, 0, 1}, 1)});
}

std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Gives each test a fresh folder, registry, recorded GL and manager. Members are destroyed in
// reverse order, so the manager and its fonts go before the GL recorder, the folder and the
// registry they were made with.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // The platform object builds its own type registry on first use: it comes before ours.
        BPC_System();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        // The recorder's answers must be in place before the GL layer initialises on the next
        // line, as no real driver stands behind it.
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        // The trailing slash matters: tests build paths by plain concatenation, such as dir +
        // "fonts.txt".
        dir = folder.Path() + "/";
        // An opaque white 64 × 64 RGBA image. The texture coordinate checks below divide by this
        // 64.
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        ASSERT_TRUE(WB_WritePNG((dir + "test.png").c_str(), pixels.data(), 64, 64, 4));
        folder.Write("test.met", WB_MetText("test.png", 1.5f, 2.5f, TestGlyphs()));
        // The default bitmap font is requested later as KT_ARIAL_18.MET, and the atlas test lists
        // it as KT_Arial_18.met. Both must reach this lower-case file.
        folder.Write("kt_arial_18.met", WB_MetText("test.png", 0.0f, 0.0f, TestGlyphs()));
        folder.Write("test.poly", Str(TestPoly()));
        // Later LoadFonts calls keep this sink, so tests can reload the list and still receive
        // quads here.
        manager.SetQuadSink(&log);
        // The folders fonts are read from; no list yet.
        manager.LoadFonts(dir.c_str(), dir.c_str());
        // Clears whatever the load without a list raised, so that a test's error checks see its
        // own errors.
        BPC_Error().ResetForTests();
    }
    void TearDown() override { ZE_GL().ResetCache(); }

    // The bitmap test font through the list, no atlas.
    cZE_Font& TestFont() {
        WB_FontListWriter list;
        list.Font("test.met", 10, "MET");
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // this method must return a reference.
        EXPECT_TRUE(list.Write((dir + "fonts.txt").c_str()));
        manager.LoadFonts(dir.c_str(), dir.c_str());
        cZE_Font* font = manager.GetFont(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap));
        // A reference cannot be null, so a failed load throws, and gtest reports the exception as
        // a failure of the calling test.
        if (font == nullptr) throw std::runtime_error("the test font did not load");
        return *font;
    }

    cBPC_TypeID_System types;
    TestFolder folder;
    std::string dir;
    RecordingGL gl;
    cZE_FontManager manager;
    QuadLog log;
};

// The sheet is 64 texels square and 'a' is 8 × 12 at (8, 16), so its right edge is (8 + 8) / 64.
// The bottom edge takes one extra texel row: (16 + 12 + 1) / 64.
TEST_F(FontTest, MetFileGivesGlyphRectanglesMetricsAndLineHeight) {
    cZE_Font& font = TestFont();
    const cZE_FontTable& t = font.GetTable();
    EXPECT_EQ(t.texture_name, "test.png");
    EXPECT_FLOAT_EQ(t.header[0], 1.5f);
    EXPECT_FLOAT_EQ(t.header[1], 2.5f);
    // The letters' height. The dot's 2 and the space's 0 do not pull it down.
    EXPECT_FLOAT_EQ(t.line_height, 12.0f);
    const cZE_Glyph& a = t.glyphs[uint8_t{'a'}];
    EXPECT_EQ(a.code, 'a');
    EXPECT_FLOAT_EQ(a.u0, 8.0f / 64);
    EXPECT_FLOAT_EQ(a.v0, 16.0f / 64);
    EXPECT_FLOAT_EQ(a.u1, 16.0f / 64);
    EXPECT_FLOAT_EQ(a.v1, 28.0f / 64 + 1.0f / 64);
    EXPECT_FLOAT_EQ(a.x_offset, 1.0f);
    EXPECT_FLOAT_EQ(a.y_offset, 2.0f);
    // Code 0 marks a slot the file did not fill. The test glyphs have no capitals.
    EXPECT_EQ(t.glyphs[uint8_t{'A'}].code, 0);
    ASSERT_NE(font.GetTexture(), nullptr);
    EXPECT_EQ(font.GetTexture()->GetWidth(), 64);
}

TEST_F(FontTest, MetReaderRefusesWhatItCannotUse) {
    struct Case {
        const char* text;
        int32_t error;
    };
    // An empty text is a file error, while one that breaks off or holds a bad number is a format
    // error. 1e60 is a valid number but too large for a float, so it counts as infinite. The last
    // row shows that values are checked before the code is: a line for code 300 with finite values
    // is passed over, but with an infinite one it refuses the whole file.
    const Case cases[] = {
        {"", BPC_ERR_FONT_FILE},
        {"title only\n", BPC_ERR_FONT_MET},
        {"title\ntex.png\nc\n", BPC_ERR_FONT_MET},
        {"title\ntex.png\nc\nnot a float\n2\n", BPC_ERR_FONT_MET},
        {"title\ntex.png\nc\n1\n", BPC_ERR_FONT_MET},
        // No font holds a value that is not a number, in its header or in a glyph line.
        {"title\ntex.png\nc\nnan\n2\n", BPC_ERR_FONT_MET},
        {"title\ntex.png\nc\n1\n-inf\n", BPC_ERR_FONT_MET},
        {"t\ntex.png\nc\n1\n2\n66 1 2 3 4 nan 6 7\n", BPC_ERR_FONT_MET},
        {"t\ntex.png\nc\n1\n2\n66 1 2 3 4 5 1e60 7\n", BPC_ERR_FONT_MET},
        {"t\ntex.png\nc\n1\n2\n300 1 2 3 4 5 6 infinity\n", BPC_ERR_FONT_MET},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cZE_FontTable table;
        EXPECT_FALSE(table.ReadMET(c.text, static_cast<int32_t>(std::string(c.text).size()))) << c.text;
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error) << c.text;
        // Most rows do name a texture, so this checks that a refused read leaves none of it in the
        // table.
        EXPECT_TRUE(table.texture_name.empty());
    }
    // Short glyph lines and codes outside the table are passed over.
    cZE_FontTable table;
    // The line for 65 has six fields where a full one has eight, and 300 lies outside the table.
    // The line for 66 comes last, which shows that reading goes on after both.
    const std::string text = "t\ntex.png\nc\n1\n2\n65 1 2 3 4 5\n300 1 2 3 4 5 6 7\n66 1 2 3 4 5 6 7\n";
    ASSERT_TRUE(table.ReadMET(text.data(), static_cast<int32_t>(text.size())));
    EXPECT_EQ(table.glyphs[65].code, 0);
    EXPECT_EQ(table.glyphs[66].code, 66);
    // x 1 plus width 3. A table read on its own still holds texels; the division by the texture's
    // size shows up once a font has its image.
    EXPECT_FLOAT_EQ(table.glyphs[66].u1, 4.0f);
}

TEST_F(FontTest, PolyFileGivesOutlinesAndHalvesTheUnderscoreForTheSpace) {
    const uint32_t handle = manager.AddFont("test.poly", 24, false, ZE_TYPEID_Font_Poly);
    ASSERT_NE(handle, 0u);
    // A handle carries the font kind's type ID in its upper 16 bits and the font's slot number in
    // the lower 16.
    EXPECT_EQ(handle >> 16, static_cast<uint32_t>(ZE_TYPEID_Font_Poly));
    auto* font = static_cast<cZE_PolyFont*>(manager.GetFont(handle));
    const cZE_FontTable& t = font->GetTable();
    // The file has no space glyph. Its advance is half of the underscore's: 10 / 2 = 5.
    EXPECT_FLOAT_EQ(t.glyphs[uint8_t{' '}].advance, 5.0f);
    EXPECT_FLOAT_EQ(t.glyphs[uint8_t{'A'}].advance, 12.0f);
    EXPECT_FLOAT_EQ(t.line_height, 14.0f);
    EXPECT_EQ(t.glyphs[uint8_t{'A'}].vertex_count, 3);
    EXPECT_EQ(t.glyphs[uint8_t{'A'}].pair_count, 1);
    EXPECT_EQ(t.GetVertexCount(), 5u);
    // 'A' comes before '_': its triangle flips y and swaps its first two vertices.
    cZE_FontTable copy;
    copy.ReadPOLY(TestPoly().data(), static_cast<int32_t>(TestPoly().size()));
    const std::vector<float> v = cZE_PolyFont::GlyphVertices(copy);
    // Three floats for each vertex, with z at 0. 'A' has (0,0), (1,0), (0,1) in the file and comes
    // out as (1,0), (0,0), (0,-1). The two vertices of '_' follow in their file order.
    const std::vector<float> expected = {1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
    // Glyphs are laid out in code order, so '_' starts after the three vertices of 'A', although
    // its record comes first in the file.
    EXPECT_EQ(copy.glyphs[uint8_t{'_'}].first_vertex, 3u);
    std::vector<double> sizes;
    for (const GLCall& c : gl.calls)
        if (c.name == "glBufferDataARB" || c.name == "glBufferData") sizes.push_back(c.args[1]);
    // The second argument of glBufferData is the size in bytes: 5 vertices × 3 floats × 4 bytes =
    // 60, then the 8 bytes of the one pair. Either name of the entry point is accepted.
    EXPECT_EQ(sizes, (std::vector<double>{60, 8}));
}

// Each file has one count that does not fit its bytes, or is too short for a header. All must be
// refused with a file error, and none may leave a font behind.
TEST_F(FontTest, PolyCountsThatRunPastTheFileAreRefused) {
    std::vector<uint8_t> zero = TestPoly();
    // Byte 68 is the low byte of the glyph count, which is 2 in the good file. Zero glyphs are
    // refused, and so is the 3 set below, since no third record follows.
    zero[68] = 0;
    std::vector<uint8_t> extra = TestPoly();
    extra[68] = 3;
    std::vector<uint8_t> long_vertices = TestPoly();
    // Skips the 80-byte header, the 36-byte record of '_' and its two vertices of 8 bytes, then
    // goes 4 bytes into the record of 'A'. 200 vertices would need 1600 bytes, far past the end.
    long_vertices[80 + 36 + 16 + 4] = 200;  // the second record's vertex count
    // The last entry is one byte shorter than the 80-byte header.
    const std::vector<uint8_t> files[] = {zero, extra, long_vertices, std::vector<uint8_t>(79, 0)};
    for (const auto& bytes : files) {
        BPC_Error().ResetForTests();
        folder.Write("bad.poly", Str(bytes));
        EXPECT_EQ(manager.AddFont("bad.poly", 24, false, ZE_TYPEID_Font_Poly), 0u);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FONT_FILE);
    }
    EXPECT_EQ(manager.FindFont("bad.poly", 24, ZE_TYPEID_Font_Poly), 0u);
}

// Global because the debug output hook is a plain function that receives nothing but the text.
std::string g_font_printed;
void FontCapturePrint(const char* text) { g_font_printed += std::string(text ? text : "") + "\n"; }

TEST_F(FontTest, PolyFloatsThatAreNotNumbersAreRefusedWithTheFieldNamed) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Each row spoils one float and names the field the message must blame. A negated NaN is still
    // a NaN, so its sign must not change the wording.
    const struct {
        const char* what;
        std::vector<WB_PolyGlyph> glyphs;
        const char* named;
    } cases[] = {
        {"NaN advance", {PolyGlyph('_', 10.0f, {0, 0, 1, 0}, 0), PolyGlyph('A', nan, {0, 0, 1, 0, 0, 1}, 1)},
         "\"glyph advance\": NaN"},
        {"infinite vertex x", {PolyGlyph('_', 10.0f, {0, 0, inf, 0}, 0)}, "\"glyph vertex x\": an infinite"},
        {"NaN vertex y", {PolyGlyph('A', 12.0f, {0, 0, 1, 0, 0, -nan}, 1)}, "\"glyph vertex y\": NaN"},
        {"minus infinite vertex y", {PolyGlyph('A', 12.0f, {0, -inf, 1, 0, 0, 1}, 1)}, "\"glyph vertex y\": an infinite"},
    };
    // The hook is shared by the whole process, so it is put back after the loop. The checks in the
    // loop are EXPECTs, because an ASSERT would return early and leave the capture in place.
    const BPC_OutputFunction saved = BPC_DebugOutput;
    BPC_DebugOutput = FontCapturePrint;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        g_font_printed.clear();
        const std::vector<uint8_t> bytes = WB_PolyBytes(c.glyphs);
        cZE_FontTable table;
        EXPECT_FALSE(table.ReadPOLY(bytes.data(), static_cast<int32_t>(bytes.size())));
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FONT_FILE);
        EXPECT_NE(g_font_printed.find(std::string("POLY font refused: ") + c.named), std::string::npos) << g_font_printed;
        // Earlier glyphs and vertices of a file may be sound, yet none of them may stay in the
        // table after a refusal.
        EXPECT_EQ(table.GetVertexCount(), 0u);
        // Nothing of the file is kept, and a font of it is never made.
        folder.Write("bad.poly", Str(bytes));
        EXPECT_EQ(manager.AddFont("bad.poly", 24, false, ZE_TYPEID_Font_Poly), 0u);
    }
    BPC_DebugOutput = saved;
    BPC_Error().ResetForTests();
}

TEST_F(FontTest, TextWidthRoundsEachAdvanceAndStopsAtTheEllipsis) {
    cZE_Font& font = TestFont();
    struct Case {
        const char* text;
        uint32_t flags;
        float box_width;
        float width;
    };
    // In the first row 7.4 and 7.6 round to 7 and 8; cutting off the fractions would give 14. In a
    // box of 36 the dots begin once the pen reaches 28: three letters bring it to 30, then dots of
    // 4 take it to 34 and 38. In a box of 30 the third letter already ends at 30, so no dot
    // follows. Without the flag the box has no effect.
    const Case cases[] = {
        {"pq", 0, 0, 15},                        // 7 + 8
        {"a a", 0, 0, 25},
        {"", 0, 0, 0},
        {"aa", cZE_Font::TEXT_ELLIPSIS, 36, 20},  // fits: no dots
        {"aaaaaaa", cZE_Font::TEXT_ELLIPSIS, 36, 38},  // 30, then dots from the limit 28 until the room 36
        {"aaaaaaa", cZE_Font::TEXT_ELLIPSIS, 30, 30},  // the pen lands on the room: no dot past the box
        {"aaaaaaa", 0, 36, 70},
    };
    for (const Case& c : cases) {
        font.SetBox(0, 0, c.box_width, 0);
        EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, -1.0f, c.flags), c.width) << c.text;
    }
    EXPECT_FLOAT_EQ(font.GetTextWidth(nullptr, -1.0f, 0), 0.0f);
}

TEST_F(FontTest, AlignmentOffsets) {
    cZE_Font& font = TestFont();
    struct Case {
        int32_t alignment;
        float width, size, x;
    };
    // The text is 3 × 10 = 30 wide. At width 50 and size -1, alignment 1 gives half the
    // difference, (30 - 50) / 2 = -10, and alignment 2 gives all of it, -20. At width 25 the half
    // is 2.5, and the fraction is dropped.
    const Case cases[] = {{0, 50, -1, 0}, {1, 50, -1, -10}, {2, 50, -1, -20}, {2, 50, 20, 10}, {1, 25, -1, 2}};
    for (const Case& c : cases) {
        // Both start values are chosen to show what is written: 99 must be replaced by the x
        // offset, and 3.7 must lose its fraction for alignments 1 and 2 or become 0 for alignment
        // 0.
        float out[2] = {99.0f, 3.7f};
        font.AlignOffset(c.alignment, out, "aaa", c.width, c.size, 0);
        EXPECT_FLOAT_EQ(out[0], c.x) << c.alignment << " " << c.width;
        EXPECT_FLOAT_EQ(out[1], c.alignment == 0 ? 0.0f : 3.0f);
    }
    font.SetBox(0, 0, 50, 20);
    font.SetBoxAlignment(2);
    float out[2] = {0, 0};
    font.AlignOffsetInBox(out, "aaa", 30.0f);  // a bitmap font is not scaled
    // 30 - 50 = -20, the same as without a size: the 30 passed as size does not change the text's
    // width.
    EXPECT_FLOAT_EQ(out[0], -20.0f);
}

TEST_F(FontTest, OneLinePlacesGlyphQuadsWithFlippedTextureRows) {
    cZE_Font& font = TestFont();
    // Two distinct addresses are enough here, since the log compares batch pointers without
    // following them.
    int batches[2];
    auto* static_batch = reinterpret_cast<cZE_ZPlane_Texture*>(&batches[0]);
    auto* dynamic_batch = reinterpret_cast<cZE_ZPlane_Texture*>(&batches[1]);
    for (const char* nothing : {"", " "}) font.SubmitString(nothing, 0, 0, static_batch, nullptr, nullptr, false, 0, 0, nullptr);
    EXPECT_TRUE(log.sent.empty());

    // Two words go with each drawn glyph and none with the space: 'a' starts at 11 and 'b' ends at
    // 14.
    const uint32_t words[4] = {11, 12, 13, 14};
    const float clip[4] = {1, 2, 3, 4};
    font.SubmitString("a b", 100, 50, static_batch, dynamic_batch, words, true, 0, 0x11223344u, clip);
    ASSERT_EQ(log.sent.size(), 2u);
    const cZE_TextQuad& a = log.sent[0].quad;
    EXPECT_TRUE(log.sent[0].dynamic);
    EXPECT_EQ(log.sent[0].batch, dynamic_batch);
    EXPECT_EQ(a.position[0], 101);
    EXPECT_EQ(a.position[1], 52);
    EXPECT_EQ(a.position[2], 109);
    // The quad runs from y 52 up to 52 - 13 = 39. The height is 13 and not 12 because of the extra
    // texel row in the glyph's lower texture edge.
    EXPECT_EQ(a.position[3], 39);
    EXPECT_FLOAT_EQ(a.tex[0], 8.0f / 64);
    // The glyph's lower edge, (16 + 12 + 1) / 64, comes first and its upper edge, 16 / 64, last,
    // to match the position, whose first y is the bottom.
    EXPECT_FLOAT_EQ(a.tex[1], 29.0f / 64);
    EXPECT_FLOAT_EQ(a.tex[2], 16.0f / 64);
    EXPECT_FLOAT_EQ(a.tex[3], 16.0f / 64);
    EXPECT_EQ(a.texture, font.GetTexture());
    EXPECT_EQ(a.colour, 0x11223344u);
    EXPECT_EQ(a.quad_flags, cZE_TextQuad::FLAG_TOP_LEFT | cZE_TextQuad::FLAG_CORNERS | cZE_TextQuad::FLAG_PARAM_A);
    EXPECT_EQ(a.param_a[3], 4.0f);
    EXPECT_EQ(a.user[0], 11u);
    const cZE_TextQuad& b = log.sent[1].quad;
    EXPECT_EQ(b.position[0], 115);  // pen 10 + space 5
    EXPECT_EQ(b.user[1], 14u);

    // Without the dynamic flag the static batch takes them.
    log.sent.clear();
    // Both batches are passed, so the flag alone decides which one gets the quad.
    font.SubmitString("a", 0, 0, static_batch, dynamic_batch, nullptr, false, 0, 0, nullptr);
    ASSERT_EQ(log.sent.size(), 1u);
    EXPECT_EQ(log.sent[0].batch, static_batch);
    EXPECT_FALSE(log.sent[0].dynamic);
    // Without a clip rectangle the parameter flag must stay off.
    EXPECT_EQ(log.sent[0].quad.quad_flags & cZE_TextQuad::FLAG_PARAM_A, 0u);
}

TEST_F(FontTest, HighlightAndUnderlineComeBeforeWhiteGlyphs) {
    cZE_Font& font = TestFont();
    font.SubmitString("ab", 10, 40, nullptr, nullptr, nullptr, false,
                      cZE_Font::TEXT_HIGHLIGHT | cZE_Font::TEXT_UNDERLINE, 0x80402010u, nullptr);
    // One highlight, one underline and two glyphs, in that order, so that the letters are drawn
    // over the highlight.
    ASSERT_EQ(log.sent.size(), 4u);
    const cZE_TextQuad& high = log.sent[0].quad;
    // The highlight has a fixed colour of its own, packed with the first channel in the lowest
    // byte. The colour passed in appears in none of the four quads.
    EXPECT_EQ(high.colour, 1u | 94u << 8 | 172u << 16 | 178u << 24);
    EXPECT_EQ(high.position[1], 28);
    // This is a width, 2 × 10, and not a right edge, which would be 10 + 20 = 30. The y above it
    // is the pen's 40 less the line height of 12.
    EXPECT_EQ(high.position[2], 20);
    EXPECT_FLOAT_EQ(high.position[3], 4.5f);
    EXPECT_FLOAT_EQ(high.tex[0], 0.987060546875f);
    const cZE_TextQuad& under = log.sent[1].quad;
    EXPECT_EQ(under.quad_flags & cZE_TextQuad::FLAG_CORNERS, 0u);
    EXPECT_EQ(under.colour, 0xFFFFFFFFu);
    EXPECT_EQ(under.position[3], 4096);  // the whole default strip
    EXPECT_EQ(log.sent[2].quad.colour, 0xFFFFFFFFu);
    EXPECT_EQ(log.sent[3].quad.colour, 0xFFFFFFFFu);
}

TEST_F(FontTest, EllipsisWhileDrawingReplacesTheTailWithDots) {
    cZE_Font& font = TestFont();
    font.SetBox(0, 0, 36, 0);
    font.SubmitString("abcdefg", 0, 0, nullptr, nullptr, nullptr, false, cZE_Font::TEXT_ELLIPSIS, 0, nullptr);
    // a b c at pens 0, 10, 20; from pen 30 (limit 28) two dots until the pen reaches 36.
    ASSERT_EQ(log.sent.size(), 5u);
    // A width of 2 shows that this is a dot; a letter would be 8 wide.
    EXPECT_EQ(log.sent[3].quad.position[2] - log.sent[3].quad.position[0], 2);
    // The first dot starts at 30 and advances 4. After this second one the pen is at 38, past the
    // room of 36, so no third follows.
    EXPECT_EQ(log.sent[4].quad.position[0], 34);
}

TEST_F(FontTest, BlockWrapsAtTheLastBlankAndAligns) {
    cZE_Font& font = TestFont();
    font.SetBox(0, 0, 45, 100);
    // With the last argument true the block is measured and not drawn. "aaa " takes 35 of the 45,
    // and the second 'b' would end at 55, so the whole word moves down: two lines of 12.
    EXPECT_FLOAT_EQ(font.SubmitTextBlock("aaa bbb", nullptr, 0, 0, nullptr, nullptr, nullptr, false, true), 24.0f);
    EXPECT_TRUE(log.sent.empty());
    struct Case {
        int32_t alignment;
        float first_line_x;
    };
    // The first line is 30 wide in a box of 45. Centred it starts at 15 / 2 = 7.5, cut to 7, and
    // right-aligned at 15.
    for (const Case c : {Case{0, 0}, Case{1, 7}, Case{2, 15}}) {
        log.sent.clear();
        EXPECT_FLOAT_EQ(font.SubmitTextBlock("aaa bbb", nullptr, 7, c.alignment, nullptr, nullptr, nullptr, false,
                                             false),
                        24.0f);
        // Second line first ("bbb"), then the first; 'a' sits one pixel in.
        ASSERT_EQ(log.sent.size(), 6u);
        // The lines are drawn 10 apart, at -90 and -80, while the returned height counts 12 for
        // each. The extra 2 on the first line is the y offset of 'a'.
        EXPECT_EQ(log.sent[0].quad.position[1], -80);
        EXPECT_EQ(log.sent[3].quad.position[0], c.first_line_x + 1) << c.alignment;
        EXPECT_EQ(log.sent[3].quad.position[1], -90 + 2);
        EXPECT_EQ(log.sent[3].quad.colour, 7u);
    }
}

TEST_F(FontTest, BlockLineBreakingCases) {
    cZE_Font& font = TestFont();
    struct Case {
        const char* text;
        float width, height;
        float lines;
        size_t quads;
    };
    // At width 25 two letters take 20 and a third would reach 30, so five letters split into 2, 2
    // and 1. A height of 15 holds one line of 12, and a second would need 24.
    const Case cases[] = {
        {"aaaaa", 25, 100, 3, 5},          // a word wider than the box is cut where it stops fitting
        {"aa\r\n  bb", 100, 100, 2, 4},     // CR LF and the blanks after it
        {"aaa bbb ccc", 45, 15, 1, 3},     // only one line fits the box's height
        {"a\n\n\n", 100, 100, 1, 1},       // trailing breaks open no line
    };
    for (const Case& c : cases) {
        log.sent.clear();
        font.SetBox(0, 0, c.width, c.height);
        EXPECT_FLOAT_EQ(font.SubmitTextBlock(c.text, nullptr, 0, 0, nullptr, nullptr, nullptr, false, false),
                        c.lines * 12)
            << c.text;
        EXPECT_EQ(log.sent.size(), c.quads) << c.text;
    }
    // The CR LF case's second line starts at the box's left edge with 'b'.
    font.SetBox(0, 0, 100, 100);
    log.sent.clear();
    font.SubmitTextBlock("aa\r\n  bb", nullptr, 0, 0, nullptr, nullptr, nullptr, false, false);
    // The last line is sent first, so entry 0 is the first 'b'. Had the two blanks been kept, it
    // would stand at 10.
    EXPECT_EQ(log.sent[0].quad.position[0], 0);
}

// The list mixes good entries, a font whose file does not exist and a line that is no entry. Slots
// are given to fonts that load, so a failure uses up no number.
TEST_F(FontTest, FontListAddsEachKindSkipsFailuresAndPicksTheDefault) {
    WB_FontListWriter list;
    list.Font("test.met", 10, "MET");
    list.Font("test.poly", 30, "PoLy");
    list.Font("test.met", 12, "MET");
    list.Font("missing.met", 10, "MET");
    list.Line("odd line 1");
    list.Font("test.poly", 40, "poly");
    list.Font("test.poly", 50, "POLY");
    ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
    // The missing font is reported; the ones after it still load.
    EXPECT_EQ(manager.LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_FONT_FILE);
    EXPECT_TRUE(manager.IsInitialised());
    const uint32_t first = manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap);
    EXPECT_EQ(first, 1u | static_cast<uint32_t>(ZE_TYPEID_Font_Bitmap) << 16);
    // A polygon font is found whatever size is asked for, and the first one listed under the name
    // wins. A bitmap font needs its exact size, as the lookup with 11 below shows.
    EXPECT_EQ(manager.FindFont("test.poly", 99, ZE_TYPEID_Font_Poly) & 0xFFFF, 2u);
    EXPECT_EQ(manager.FindFont("test.met", 12, ZE_TYPEID_Font_Bitmap) & 0xFFFF, 3u);
    // The lookup compares names with their case, even though the kind in the list may be written
    // in mixed case.
    EXPECT_EQ(manager.FindFont("TEST.MET", 10, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(manager.FindFont("test.met", 11, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Poly), 0u);
    EXPECT_EQ(manager.FindFont("", 10, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(manager.FindFont("missing.met", 10, ZE_TYPEID_Font_Bitmap), 0u);
    ASSERT_NE(manager.GetDefaultFont(), nullptr);
    // The sizes loaded are 10, 30, 12, 40 and 50. The font that failed is not counted.
    EXPECT_EQ(manager.GetDefaultFont()->GetSize(), 50);  // the fifth font that loaded
    EXPECT_EQ(manager.GetFont(0), nullptr);
    EXPECT_EQ(manager.GetFont(999), nullptr);
    EXPECT_EQ(manager.GetFont(0xFFFF), nullptr);

    // The default bitmap font is added on first request and found after.
    BPC_Error().ResetForTests();
    cZE_Font* fallback = manager.GetDefaultFont(ZE_TYPEID_Font_Bitmap);
    ASSERT_NE(fallback, nullptr);
    // The font keeps the name it was requested by, not the lower-case name of the file on disk.
    EXPECT_EQ(fallback->GetName(), "KT_ARIAL_18.MET");
    EXPECT_EQ(manager.GetDefaultFont(ZE_TYPEID_Font_Bitmap), fallback);

    manager.Clear();
    EXPECT_EQ(manager.GetFont(first), nullptr);
    EXPECT_EQ(manager.GetDefaultFont(), nullptr);
}

TEST_F(FontTest, FontListFallsBackToThePolygonFolder) {
    std::filesystem::create_directories(dir + "poly");
    WB_FontListWriter list;
    list.Font("test.poly", 30, "poly");
    ASSERT_TRUE(list.Write((dir + "poly/fonts.txt").c_str()));
    folder.Write("poly/test.poly", Str(TestPoly()));
    // The first folder does not exist, so the list has to come from the second one.
    manager.LoadFonts((dir + "empty/").c_str(), (dir + "poly/").c_str());
    EXPECT_NE(manager.FindFont("test.poly", 30, ZE_TYPEID_Font_Poly), 0u);
}

// With Russian set, the list, the glyph file and its image are all read from the 1251 subfolder,
// and the main folder's list is not loaded as well.
TEST_F(FontTest, CyrillicFontsComeFromTheirOwnSubfolder) {
    std::filesystem::create_directories(dir + "1251");
    WB_FontListWriter list;
    list.Font("test.met", 10, "MET");
    ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
    WB_FontListWriter cyrillic;
    cyrillic.Font("cyr.met", 10, "MET");
    ASSERT_TRUE(cyrillic.Write((dir + "1251/fonts.txt").c_str()));
    folder.Write("1251/cyr.met", WB_MetText("cyr.png", 0, 0, TestGlyphs()));
    const std::vector<uint8_t> pixels(16 * 4, 255);
    ASSERT_TRUE(WB_WritePNG((dir + "1251/cyr.png").c_str(), pixels.data(), 4, 4, 4));

    const int32_t language = BPC_System().GetLanguage();
    BPC_System().SetLanguage(cBPC_CharMap::LANGUAGE_RUSSIAN);
    manager.LoadFonts(dir.c_str(), dir.c_str());
    // The language belongs to the shared platform object. It is restored before the checks, so
    // that a failure cannot carry Russian into other tests.
    BPC_System().SetLanguage(language);
    EXPECT_NE(manager.FindFont("cyr.met", 10, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap), 0u);

    manager.LoadFonts(dir.c_str(), dir.c_str());
    EXPECT_NE(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap), 0u);
}

// Before the type registry numbers the font kinds, a list's fonts cannot be made: the load says so.
TEST_F(FontTest, AListReadBeforeTheFontKindsAreNumberedIsAnError) {
    WB_FontListWriter list;
    list.Font("test.met", 10, "MET");
    list.Font("test.poly", 24, "POLY");
    ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
    const uint16_t bitmap = ZE_TYPEID_Font_Bitmap, poly = ZE_TYPEID_Font_Poly;
    // These IDs are globals that the whole program uses. They are zeroed for this one load and put
    // back before any check can end the test.
    ZE_TYPEID_Font_Bitmap = ZE_TYPEID_Font_Poly = 0;
    const int32_t result = manager.LoadFonts(dir.c_str(), dir.c_str());
    ZE_TYPEID_Font_Bitmap = bitmap;
    ZE_TYPEID_Font_Poly = poly;
    EXPECT_EQ(result, BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap), 0u);

    BPC_Error().ResetForTests();
    // The same manager and the same list load once the kinds have their numbers, so the failed
    // attempt leaves nothing behind that blocks a retry.
    EXPECT_EQ(manager.LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_OK);
    EXPECT_NE(manager.FindFont("test.met", 10, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_NE(manager.FindFont("test.poly", 24, ZE_TYPEID_Font_Poly), 0u);
}

TEST_F(FontTest, AtlasFontsShareTheAtlasAndTakeTheirUnderlineStrip) {
    cZE_Texture atlas;
    // The atlas is a bare GL name with a size; the font needs no pixels from it.
    atlas.AdoptGLName(77, 4096, 4096);
    manager.SetAtlasSource([&atlas] { return &atlas; });
    WB_FontListWriter list;
    list.AtlasFont("KT_Arial_18.met", 18, "MET", 128, 256);
    ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
    manager.LoadFonts(dir.c_str(), dir.c_str());
    cZE_Font* font = manager.GetFont(manager.FindFont("KT_Arial_18.met", 18, ZE_TYPEID_Font_Bitmap));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetGLName(), 77u);
    EXPECT_TRUE(font->GetTexture()->IsShared());
    const cZE_Glyph& a = font->GetTable().glyphs[uint8_t{'a'}];
    // The list entry places the font's sheet at (128, 256) in the atlas, so 'a' moves from (8, 16)
    // to (136, 272). Its lower edge is 272 + 12 + 1 = 285. The division is now by the atlas's
    // 4096.
    EXPECT_FLOAT_EQ(a.u0, 136.0f / 4096);
    EXPECT_FLOAT_EQ(a.v0, 272.0f / 4096);
    EXPECT_FLOAT_EQ(a.v1, 285.0f / 4096);
    const float* strip = font->GetUnderlineStrip();
    EXPECT_FLOAT_EQ(strip[0], 104.0f / 4096);
    EXPECT_FLOAT_EQ(strip[1], 751.0f / 4096);
    EXPECT_FLOAT_EQ(strip[2], 105.0f / 4096);
    EXPECT_FLOAT_EQ(strip[3], 753.0f / 4096);
    font->SubmitString("a", 0, 0, nullptr, nullptr, nullptr, false, cZE_Font::TEXT_UNDERLINE, 0, nullptr);
    ASSERT_EQ(log.sent.size(), 2u);
    // The underline's height is that of its strip: 753 - 751 = 2.
    EXPECT_EQ(log.sent[0].quad.position[3], 2);
    EXPECT_EQ(log.sent[0].quad.texture, &atlas);

    // An atlas that is not loaded refuses the font.
    BPC_Error().ResetForTests();
    cZE_Texture empty;
    manager.SetAtlasSource([&empty] { return &empty; });
    manager.LoadFonts(dir.c_str(), dir.c_str());
    // The reload also drops the font that the first atlas had given, so the lookup finds nothing.
    EXPECT_EQ(manager.FindFont("KT_Arial_18.met", 18, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FONT_UV);
}

// Each way to fail is tried on its own with the error reset in between. An absent file is a file
// error, while an empty name, an unknown kind or a null folder counts as a bad parameter.
TEST_F(FontTest, MissingFilesAndNamesAreRefused) {
    EXPECT_EQ(manager.AddFont("none.met", 10, false, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FONT_FILE);
    BPC_Error().ResetForTests();
    EXPECT_EQ(manager.AddFont("", 10, false, ZE_TYPEID_Font_Bitmap), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    folder.Write("notex.met", WB_MetText("absent.png", 0, 0, TestGlyphs()));
    EXPECT_EQ(manager.AddFont("notex.met", 10, false, ZE_TYPEID_Font_Bitmap), 0u);
    BPC_Error().ResetForTests();
    EXPECT_EQ(manager.AddFont("test.met", 10, false, 12345), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    EXPECT_EQ(manager.LoadFonts(nullptr, dir.c_str()), BPC_ERR_BAD_PARAMS);
}

// Flips, truncations and oversized counts; the reader either refuses or gives a consistent table.
template <typename Load>
void Mutate(const std::string& good, uint32_t seed, int rounds, Load load) {
    // A given seed yields the same sequence on every platform, so a failing round can be repeated.
    std::mt19937 random(seed);
    int refused = 0, loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string bytes = good;
        switch (round % 3) {
            // The remainder is below the current size, so at least one byte is cut off, and the
            // result may be empty.
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                for (unsigned flips = 1 + random() % 4; flips > 0; --flips) {
                    const size_t at = random() % bytes.size();
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                }
                break;
            default: {
                const size_t at = random() % bytes.size();
                // Half of the rounds write 0xFF, which turns a byte of a count into a very large
                // one.
                bytes[at] = static_cast<char>(random() % 2 ? 0xFF : random() % 256);
                break;
            }
        }
        BPC_Error().ResetForTests();
        (load(bytes) ? loaded : refused)++;
    }
    // Both outcomes must occur. If all rounds were refused or all were accepted, the mutations
    // would test one side of the reader.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// What code that draws from a table relies on: a slot is empty or holds its own code, and its
// arrays cover its counts, with 3 floats for each vertex and 8 bytes for each pair. It must hold
// for refused tables too.
bool Consistent(const cZE_FontTable& t) {
    for (int i = 0; i < cZE_FontTable::GLYPHS; ++i) {
        const cZE_Glyph& g = t.glyphs[i];
        if (g.code != 0 && g.code != i) return false;
        if (g.vertices.size() < static_cast<size_t>(g.vertex_count) * 3) return false;
        if (g.pairs.size() < static_cast<size_t>(g.pair_count) * 8) return false;
    }
    return true;
}

TEST_F(FontTest, SeededMutationsOfMetFiles) {
    Mutate(WB_MetText("test.png", 1, 2, TestGlyphs()), 780001u, 1500, [](const std::string& bytes) {
        cZE_FontTable table;
        const bool ok = table.ReadMET(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(Consistent(table));
        return ok;
    });
}

TEST_F(FontTest, SeededMutationsOfPolyFiles) {
    Mutate(Str(TestPoly()), 780002u, 1500, [](const std::string& bytes) {
        cZE_FontTable table;
        const bool ok = table.ReadPOLY(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(Consistent(table));
        if (!ok) {
            EXPECT_EQ(table.GetVertexCount(), 0u);
        } else {
            // The result is dropped: the point is that a table accepted from mutated bytes can be
            // turned into vertices.
            cZE_PolyFont::GlyphVertices(table);
        }
        return ok;
    });
}

TEST_F(FontTest, SeededMutationsOfTheFontList) {
    WB_FontListWriter list;
    list.Font("test.met", 10, "MET");
    list.Font("test.poly", 30, "POLY");
    list.AtlasFont("test.met", 12, "MET", 4, 8);
    // The mutated list is written over the same file and loaded into the same manager, so each
    // round also tests a reload over the fonts of the round before.
    Mutate(list.Text(), 780003u, 300, [this](const std::string& bytes) {
        folder.Write("fonts.txt", bytes);
        manager.LoadFonts(dir.c_str(), dir.c_str());
        int fonts = 0;
        for (uint32_t i = 1; i < 10; ++i) {
            const cZE_Font* font = manager.GetFont(i);
            if (font == nullptr) continue;
            ++fonts;
            // A font's slot number and the lower half of its handle must agree, however many
            // entries the mutated list lost.
            EXPECT_EQ(font->GetHandle() & 0xFFFF, i);
            EXPECT_FALSE(font->GetName().empty());
        }
        // A round counts as loaded when all three fonts are there; a list that gave fewer counts
        // as refused.
        return fonts == 3;
    });
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

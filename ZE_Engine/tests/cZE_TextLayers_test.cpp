/** @file cZE_TextLayers_test.cpp Laid-out text reaching a menu's 2D layers through the engine root's text sink. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZE_Font.h"
#include "cZE_System.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// 'a' at texel (0, 0), 'b' at (8, 0) with offsets (1, 2); both 8 × 12 texels advancing 10, in a 64 × 64 page.
std::vector<WB_MetGlyph> Glyphs() {
    return {{'a', 0, 0, 8, 12, 10.0f, 0.0f, 0.0f}, {'b', 8, 0, 8, 12, 10.0f, 1.0f, 2.0f}, {' ', 0, 0, 0, 0, 5.0f, 0, 0}};
}

class TextLayersTest : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        BPC_System();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        const std::string dir = folder.Path() + "/";
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        ASSERT_TRUE(WB_WritePNG((dir + "glyphs.png").c_str(), pixels.data(), 64, 64, 4));
        folder.Write("glyphs.met", WB_MetText("glyphs.png", 0.0f, 0.0f, Glyphs()));
        WB_FontListWriter list;
        list.Font("glyphs.met", 12, "MET");
        ASSERT_TRUE(list.Write((dir + "fonts.txt").c_str()));
        cZE_FontManager& fonts = engine.GetFontManager();
        ASSERT_EQ(fonts.LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_OK);
        font = fonts.GetFont(fonts.FindFont("glyphs.met", 12, ZE_TYPEID_Font_Bitmap));
        ASSERT_NE(font, nullptr);
        const std::vector<uint8_t> block = zplane::Block({{10, 1, 1, {}}});
        cBPC_Reader cursor(block.data(), block.size());
        ASSERT_EQ(layers.Load(cursor), BPC_ERR_OK);
        batch = layers.GetDefaultBatch(10);
        ASSERT_NE(batch, nullptr);
        gl.Take();
    }
    // One vertex's floats from a buffer the recording GL holds.
    std::vector<float> Vertex(GLuint buffer, size_t index) {
        std::vector<float> out(ZE_ZPLANE_VERTEX_FLOATS);
        std::memcpy(out.data(), gl.buffers.at(buffer).data() + index * ZE_ZPLANE_VERTEX_BYTES, ZE_ZPLANE_VERTEX_BYTES);
        return out;
    }
    // Corners 0 and 2 of the quad at `first`: x0, y0, x1, y1 with the texture coordinates s0, t0, s1, t1.
    void ExpectQuad(GLuint buffer, size_t first, const float (&corners)[4], const float (&tex)[4]) {
        const std::vector<float> v0 = Vertex(buffer, first), v2 = Vertex(buffer, first + 2);
        EXPECT_FLOAT_EQ(v0[0], corners[0]);
        EXPECT_FLOAT_EQ(v0[1], corners[1]);
        EXPECT_FLOAT_EQ(v2[0], corners[2]);
        EXPECT_FLOAT_EQ(v2[1], corners[3]);
        EXPECT_FLOAT_EQ(v0[4], tex[0]);
        EXPECT_FLOAT_EQ(v0[5], tex[1]);
        EXPECT_FLOAT_EQ(v2[4], tex[2]);
        EXPECT_FLOAT_EQ(v2[5], tex[3]);
    }

    cBPC_TypeID_System types;
    TestFolder folder;
    cZE_System engine;
    zplane::SizedDisplay display{640, 480};
    cZE_ZPlane_System layers;
    cZE_ZPlane_Texture* batch = nullptr;
    cZE_Font* font = nullptr;
};

constexpr float V_A1 = 13.0f / 64;  // 'a' rows 0..12 plus one texel

TEST_F(TextLayersTest, StaticTextFillsTheElementsQuadSlotsAndDropsWhatHasNoSlot) {
    ASSERT_EQ(engine.GetFontManager().GetQuadSink(), &engine.GetTextSink());
    zplane::QuadStrip element(2);
    element.GetTransform()[12] = 30.0f;
    layers.AssignBatch(&element);
    ASSERT_EQ(element.GetQuadSlotCount(), 2u);
    cZE_TextZPlaneSink& sink = engine.GetTextSink();
    sink.BeginStatic(element);
    const uint32_t ink = 0x80FF4020u;  // alpha 0x20, red 0x40, green 0xFF, blue 0x80
    font->SubmitString("ab a", 100, 50, batch, nullptr, nullptr, false, 0, ink, nullptr);
    sink.EndStatic();
    EXPECT_EQ(sink.GetStaticWritten(), 2u);
    EXPECT_EQ(sink.GetStaticDropped(), 1u) << "the third glyph has no slot";

    const GLuint vbo = batch->GetVertexBuffer();
    ASSERT_NE(vbo, 0u);
    ExpectQuad(vbo, 0, {100, 50, 108, 37}, {0, V_A1, 8.0f / 64, 0});
    ExpectQuad(vbo, 4, {111, 52, 119, 39}, {8.0f / 64, V_A1, 16.0f / 64, 0});
    const std::vector<float> v = Vertex(vbo, 4);
    EXPECT_FLOAT_EQ(v[3], 1.0f) << "textured";
    EXPECT_FLOAT_EQ(v[8], 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(v[9], 1.0f);
    EXPECT_FLOAT_EQ(v[10], 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(v[11], 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(v[32], 30.0f) << "the element's transform";
    EXPECT_FLOAT_EQ(v[7], 0.0f) << "no clip rectangle";

    // Without slots nothing is written.
    gl.Take();
    font->SubmitString("a", 0, 0, batch, nullptr, nullptr, false, 0, ink, nullptr);
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_EQ(sink.GetStaticDropped(), 2u);
}

TEST_F(TextLayersTest, DynamicTextGathersInItsBatchWithTheClipRectangle) {
    zplane::QuadStrip element(1, true);
    batch->BeginDynamic();
    const float clip[4] = {5, 6, 200, 100};
    const uint32_t words[4] = {7, 8, 9, 10};
    font->SubmitString("ba", 20, 40, nullptr, batch, words, true, 0, 0xFFFFFFFFu, clip);
    EXPECT_EQ(batch->GetDynamicQuadCount(), 2u);
    const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GLuint name = cZE_ZPlane_System::FlushDynamic(batch, transform, &element);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(element.GetVertexCount(), 8);
    ExpectQuad(name, 0, {21, 42, 29, 29}, {8.0f / 64, V_A1, 16.0f / 64, 0});
    ExpectQuad(name, 4, {30, 40, 38, 27}, {0, V_A1, 8.0f / 64, 0});
    const std::vector<float> v = Vertex(name, 0);
    EXPECT_FLOAT_EQ(v[7], 1.0f) << "the clip flag";
    // Parameter rectangle A goes to unit 6 as (a0, a2, a1, a3).
    EXPECT_FLOAT_EQ(v[12], 5);
    EXPECT_FLOAT_EQ(v[13], 200);
    EXPECT_FLOAT_EQ(v[14], 6);
    EXPECT_FLOAT_EQ(v[15], 100);

    // A static submission with the dynamic flag but no dynamic batch goes to the static batch.
    batch->BeginDynamic();
    font->SubmitString("a", 0, 0, batch, nullptr, nullptr, true, 0, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(batch->GetDynamicQuadCount(), 0u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

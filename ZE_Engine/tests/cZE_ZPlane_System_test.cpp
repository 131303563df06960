/** @file cZE_ZPlane_System_test.cpp The 2D layer system against a recording GL: layout, look-ups, vertices, drawing. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "RecordingGL.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using zplane::Block;
using zplane::QuadStrip;

namespace {
// Feeds layout blocks built in memory to the layer system and checks what comes out: planes,
// batches, vertex floats and the GL calls a recorder keeps. Loading creates planes and their
// batches, assigning a primitive picks its batch and reserves its room, and drawing fills the
// buffers and issues the draw calls, so the tests keep to that order. Taking the recorder's calls
// also empties it, which is why many tests take once and drop the result just before the step they
// measure. The current engine error and the shading and panel texture hooks are shared by the
// whole process, so tests that touch them reset or clear them.
double E(GLenum e) { return static_cast<double>(e); }

// Matches a part of a captured line, so a check holds whatever else the message says around that
// text.
bool Logged(const DebugCapture& log, const std::string& text) {
    for (const std::string& line : log.Get())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Records the techniques the batches ask for.
class TechniqueLog : public cZE_ZPlane_Shading {
public:
    // Construction installs the object as the shading hook and destruction sets the hook to null,
    // without restoring an earlier one. Keep one alive at a time, and keep it alive for every draw
    // it should observe.
    TechniqueLog() { ZE_SetZPlaneShading(this); }
    ~TechniqueLog() override { ZE_SetZPlaneShading(nullptr); }
    void SetPassMatrix2D(const char*) override {}
    void SetDiffuseTexture(cZE_Texture*) override {}
    // Keeps the first effect value of the latest call, so a check on it speaks for the last batch
    // member that set effect values.
    void SetEffectValues(float fx1, float, const float*, const float*) override { effect = fx1; }
    bool BeginTechnique(const char* technique) override {
        // The name is stored before the answer is given, so a technique that reports no passes is
        // listed as well.
        begun.push_back(technique);
        return passes;
    }
    // Counts closings. With one pass per technique, this total must equal the number of names in
    // begun.
    void NextPass(const char*) override { ++ended; }
    std::vector<std::string> begun;
    size_t ended = 0;
    bool passes = true;
    float effect = 0;
};

class ZPlaneTest : public zplane::RecordingTest {
protected:
    // The reader is local and its end position is lost. A test that needs the position afterwards
    // makes its own reader.
    int32_t Load(const std::vector<uint8_t>& bytes) {
        cBPC_Reader cursor(bytes.data(), bytes.size());
        return system.Load(cursor);
    }
    // A texture with a GL name of its own (adopted, so no image is read).
    static void Named(cZE_Texture& t, GLuint name, int32_t w = 64, int32_t h = 64) { t.AdoptGLName(name, w, h); }
    // The range is given in vertices, not bytes. A buffer name the recorder doesn't know throws
    // from at(), and the caller must ask for vertices inside the recorded data.
    std::vector<float> Floats(GLuint buffer, size_t first_vertex, size_t vertices) {
        std::vector<float> out(vertices * ZE_ZPLANE_VERTEX_FLOATS);
        const std::vector<uint8_t>& bytes = gl.buffers.at(buffer);
        std::memcpy(out.data(), bytes.data() + first_vertex * ZE_ZPLANE_VERTEX_BYTES, out.size() * 4);
        return out;
    }
    // The length comes from the batch's index count, not from the size of the buffer, so bytes
    // behind a shortened list don't enter the comparison. Indices are 16 bits wide.
    std::vector<uint16_t> Indices(const cZE_ZPlane_Texture& batch) {
        std::vector<uint16_t> out(batch.GetIndexCount());
        std::memcpy(out.data(), gl.buffers.at(batch.GetIndexBuffer()).data(), out.size() * 2);
        return out;
    }

    // The 1280 and 720 expected in the vertex tests are this size. It is declared before the
    // system, so it is built first and destroyed last.
    zplane::SizedDisplay display{1280, 720};
    cZE_ZPlane_System system;
};

TEST_F(ZPlaneTest, LoadMakesPlanesInFileOrderAndDefaultBatchesOnlyWithCapacity) {
    // The first record reads layer 10, dynamic 2, static 3, then its batches as key, static,
    // dynamic. The second has neither capacity, so it gets no default batch. The third repeats
    // layer 10 to show which plane the layer table keeps.
    ASSERT_EQ(Load(Block({{10, 2, 3, {{11005, 4, 1}, {11006, 0, 2}}}, {4, 0, 0, {{5001, 1, 0}}}, {10, 0, 1, {}}})),
              BPC_ERR_OK);
    ASSERT_EQ(system.GetPlaneCount(), 3u);
    cZE_ZPlane* first = system.GetPlane(0);
    ASSERT_NE(first->GetDefaultBatch(), nullptr);
    EXPECT_EQ(first->GetDefaultBatch()->GetStaticCapacity(), 3u) << "the plane record gives dynamic first";
    EXPECT_EQ(first->GetDefaultBatch()->GetDynamicCapacity(), 2u);
    EXPECT_EQ(first->GetBatch(0)->GetKey(), 11005u);
    EXPECT_EQ(first->GetBatch(0)->GetStaticCapacity(), 4u) << "the batch record gives static first";
    EXPECT_EQ(first->GetBatch(0)->GetDynamicCapacity(), 1u);
    EXPECT_EQ(first->GetBatch(1)->GetLayer(), 10);
    EXPECT_EQ(system.GetPlane(1)->GetDefaultBatch(), nullptr);
    EXPECT_EQ(system.GetPlaneOfLayer(4), system.GetPlane(1));
    EXPECT_EQ(system.GetPlaneOfLayer(10), system.GetPlane(2)) << "a later plane on a layer takes the table entry";
    EXPECT_EQ(system.GetPlaneOfLayer(0), nullptr);
}

TEST_F(ZPlaneTest, LoadRefusesBadBlocksAndLeavesNothingBuilt) {
    std::vector<uint8_t> huge_planes;
    zplane::PutU32(huge_planes, 0x10000000u);
    std::vector<uint8_t> huge_batches = Block({{10, 1, 1, {}}});
    // The block starts with a 4-byte plane count, followed by layer, dynamic and static capacity
    // at 4, 8 and 12, which puts the batch count at 16. Fields are little-endian, so 0xFF in its
    // first byte makes 255.
    huge_batches[16] = 0xFF;  // batch count 255 with no records behind it
    std::vector<uint8_t> truncated = Block({{10, 1, 1, {{11005, 1, 1}}}});
    // Cuts the last 4-byte field in half, so the counts are plausible but the final record can't
    // be read whole.
    truncated.resize(truncated.size() - 2);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"layer 21", Block({{21, 1, 1, {}}})},
        {"layer -1", Block({{0xFFFFFFFFu, 1, 1, {}}})},
        {"plane count beyond the bytes", huge_planes},
        {"batch count beyond the bytes", huge_batches},
        {"truncated batch record", truncated},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // A good layout goes in first. Without it, the zero planes checked below would only show
        // that nothing had been built, not that a refusal also clears the layout from before.
        ASSERT_EQ(Load(Block({{3, 1, 1, {}}})), BPC_ERR_OK);
        DebugCapture log;
        EXPECT_EQ(Load(c.bytes), BPC_ERR_FILE_LOAD) << c.what;
        EXPECT_EQ(system.GetPlaneCount(), 0u) << c.what;
        // The layer table is checked apart from the plane count, because an entry left behind
        // would point at a plane that is gone.
        for (int32_t layer = 0; layer < cZE_ZPlane_System::LAYER_COUNT; ++layer)
            EXPECT_EQ(system.GetPlaneOfLayer(layer), nullptr) << c.what;
        EXPECT_TRUE(Logged(log, "ZPlane block refused")) << c.what;
    }
}

TEST_F(ZPlaneTest, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    const std::vector<uint8_t> valid =
        Block({{10, 2, 3, {{11005, 4, 1}, {11006, 0, 2}}}, {4, 0, 0, {{5001, 1, 0}}}, {20, 1, 0, {}}});
    // The fixed seed gives the same sequence of mutations on each run, so a failure can be
    // repeated.
    std::mt19937 rng(75);
    for (int i = 0; i < 1500; ++i) {
        BPC_Error().ResetForTests();
        std::vector<uint8_t> bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // Three kinds of damage: a random byte, a cut to any length from 0 to the present one,
            // or a flipped top bit in the first byte of a 4-byte field. For the last, 20 bytes
            // give a factor of 0 to 5 and an offset of 0 to 20, and the modulus folds 20 back to
            // 0.
            switch (rng() % 3) {
                case 0: bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng()); break;
                case 1: bytes.resize(rng() % (bytes.size() + 1)); break;
                default: bytes[(rng() % (bytes.size() / 4 + 1)) * 4 % bytes.size()] ^= 0x80; break;
            }
            // A cut may leave no bytes, and the next edit would then take a remainder by zero.
            if (bytes.empty()) break;
        }
        cBPC_Reader cursor(bytes.data(), bytes.size());
        const int32_t result = system.Load(cursor);
        // Either result is allowed for a mutated block, since some edits leave it valid. A refusal
        // must leave no plane; an accepted block must pass the checks below.
        if (result != BPC_ERR_OK) {
            EXPECT_EQ(system.GetPlaneCount(), 0u);
            continue;
        }
        for (uint32_t p = 0; p < system.GetPlaneCount(); ++p) {
            const int32_t layer = system.GetPlane(p)->GetLayer();
            // These two stop the test at a bad layer before it is used for a table look-up.
            ASSERT_GE(layer, 0);
            ASSERT_LE(layer, 20);
            // Checks for some plane rather than for this one, because a mutation can put two
            // planes on one layer and the later one then holds the entry.
            EXPECT_NE(system.GetPlaneOfLayer(layer), nullptr);
        }
        EXPECT_LE(cursor.Position(), bytes.size());
    }
}

TEST_F(ZPlaneTest, BatchLookUpByKeyOrTexture) {
    ASSERT_EQ(Load(Block({{10, 8, 8, {{11005, 8, 8}, {11006, 8, 8}}}, {3, 0, 0, {{4001, 8, 8}}}, {5, 0, 0, {}}})),
              BPC_ERR_OK);
    cZE_ZPlane* p10 = system.GetPlaneOfLayer(10);
    // page_a and same_as_a are separate objects that share GL name 7, so a match between them
    // shows that names are compared, not addresses. The texture called unnamed gets no name and
    // ends in the default batch even while both keyed batches are free.
    cZE_Texture page_a, page_b, same_as_a, unnamed;
    Named(page_a, 7);
    Named(page_b, 8);
    Named(same_as_a, 7);
    // A key holds the layer plus one in its thousands and the batch in the rest: 11005 is on layer
    // 10, 2001 on layer 1, and 999 in the rest asks for the default batch. A key that finds its
    // batch overrides the primitive's own layer, which is why those rows give layer 3.
    const struct {
        const char* what;
        uint32_t key;
        int32_t layer;
        cZE_Texture* texture;
        cZE_ZPlane_Texture* expected;
    } cases[] = {
        {"999 is the default batch", 11999, 3, nullptr, p10->GetDefaultBatch()},
        {"keyed batch", 11005, 3, nullptr, p10->GetBatch(0)},
        {"key on a layer without plane: own layer's default", 2001, 10, nullptr, p10->GetDefaultBatch()},
        {"unknown key: texture search", 11007, 10, &unnamed, p10->GetDefaultBatch()},
        {"first texture takes the first free batch", 0, 10, &page_a, p10->GetBatch(0)},
        {"same GL name joins it", 0, 10, &same_as_a, p10->GetBatch(0)},
        {"a new texture takes the next free batch", 0, 10, &page_b, p10->GetBatch(1)},
        {"no free batch left", 0, 10, &unnamed, p10->GetDefaultBatch()},
        {"textured on a plane without batches", 0, 5, &page_a, nullptr},
        {"untextured on a plane without default", 0, 3, nullptr, nullptr},
        {"key 999 on a plane without default", 4999, 3, nullptr, nullptr},
        {"no plane at all", 0, 7, nullptr, nullptr},
    };
    // The rows depend on their order. A batch keeps its texture after its member has left, so
    // page_a occupies batch 0 and page_b batch 1 for the rows that follow.
    for (const auto& c : cases) {
        QuadStrip p;
        p.SetPlaneKey(c.key);
        p.SetLayer(c.layer);
        p.SetTexture(c.texture);
        system.AssignBatch(&p);
        EXPECT_EQ(p.batch, c.expected) << c.what;
        if (c.expected != nullptr) {
            // The batch takes over the texture of the member that joined last, even when it joined
            // through an equal GL name: after the same_as_a row, batch 0 points at same_as_a and
            // no longer at page_a.
            EXPECT_EQ(c.expected->GetTexture(), c.texture) << c.what;
        }
        // The strip dies at the end of this round, so its batch must not keep a pointer to it.
        system.RemovePrimitive(&p);
    }
    cZE_Texture page_c;
    Named(page_c, 9);
    // This search reports failure with null. Falling back to the default batch is left to
    // AssignBatch.
    EXPECT_EQ(cZE_ZPlane_System::FindBatchForTexture(p10, &page_c), nullptr) << "both batches hold a texture";
}

TEST_F(ZPlaneTest, StaticMembersReserveConsecutiveVertexRangesWithinTheirLimits) {
    ASSERT_EQ(Load(Block({{10, 0, 3, {}}})), BPC_ERR_OK);
    cZE_ZPlane_Texture* batch = system.GetDefaultBatch(10);
    // A strip that is given no layer or key joins layer 10's default batch. The static capacity of
    // 3 counts members, not quads, so the strip of three quads uses one entry and 12 vertices, in
    // slots starting at 0, 4 and 8.
    QuadStrip three(3), one(1), spare(1), over(1);
    system.AssignBatch(&three);
    system.AssignBatch(&one);
    ASSERT_EQ(three.GetQuadSlotCount(), 3u);
    EXPECT_EQ(three.GetQuadSlots()[2].first_vertex, 8u);
    EXPECT_EQ(one.GetQuadSlots()[0].first_vertex, 12u) << "the next member starts 12 vertices on";
    EXPECT_EQ(batch->GetVertexCount(), 16u);

    DebugCapture log;
    // 12,500 quads need 50,000 vertices, and with the 16 already reserved the sum is 50,016. The
    // refusal is logged without raising an engine error and uses up no entry, so spare still gets
    // the third one and over finds the array full.
    QuadStrip huge(12500);
    system.AssignBatch(&huge);
    EXPECT_EQ(huge.batch, nullptr) << "50,000 vertices is the batch's limit";
    EXPECT_TRUE(Logged(log, "would pass 50000 vertices"));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    system.AssignBatch(&spare);
    system.AssignBatch(&over);
    EXPECT_NE(spare.batch, nullptr);
    EXPECT_EQ(over.batch, nullptr) << "a full member array takes no more";
}

TEST_F(ZPlaneTest, StaticVerticesOfASubTextureQuadFollowTheVertexLayout) {
    ASSERT_EQ(Load(Block({{10, 0, 0, {{11005, 1, 0}}}})), BPC_ERR_OK);
    cZE_Texture page, sub;
    Named(page, 7, 256, 128);
    sub.ShareRectangle(page, 64, 32, 128, 64);  // rectangle (0.25, 0.25, 0.5, 0.5)
    QuadStrip p(1);
    p.SetPlaneKey(11005);
    p.SetTexture(&sub);
    system.AssignBatch(&p);
    ASSERT_NE(p.batch, nullptr);
    // The values differ so that a swapped row or column shows. The vertices carry the matrix
    // instead of being multiplied by it: units 1 to 3 each take every fourth value, such as 2, 5,
    // 8 from places 0, 4 and 8, and unit 4 takes the translation 11, 12, 13.
    const float m[16] = {2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 10, 0, 11, 12, 13, 1};
    std::memcpy(p.GetTransform(), m, sizeof m);
    cZE_ZPlane_Quad q;
    q.position[0] = 100;  // centre
    q.position[1] = 50;
    q.position[2] = 20;
    q.position[3] = 10;
    // Left, top, right and bottom edges within the sub-texture. They are mapped into its rectangle
    // on the page, so the top edge 0.5 becomes 0.5 * 0.5 + 0.25 = 0.5 and the bottom edge 1
    // becomes 0.75.
    q.tex[0] = 0.0f;
    q.tex[1] = 0.5f;
    q.tex[2] = 1.0f;
    q.tex[3] = 1.0f;
    q.texture = &sub;
    // Four different numbers in each set expose the order in the vertex: the second and third
    // change places, so 1, 2, 3, 4 is expected as 1, 3, 2, 4.
    q.param_a[0] = 1, q.param_a[1] = 2, q.param_a[2] = 3, q.param_a[3] = 4;
    q.param_b[0] = 5, q.param_b[1] = 6, q.param_b[2] = 7, q.param_b[3] = 8;
    q.extra = 0.75f;
    // The first two flags let 0.75 and 1 through as the third and fourth floats of unit 0. The
    // number stored from bit 5 upwards, here 2, is expected as the fourth float of unit 1.
    q.quad_flags = cZE_ZPlane_Quad::FLAG_EXTRA | cZE_ZPlane_Quad::FLAG_UNIT0_W | (2u << 5);
    q.SetAllCorners(0x20406080u);  // alpha 0x80, red 0x60, green 0x40, blue 0x20
    // One corner differs from the others, so a colour copied from a single corner to the whole
    // quad would fail.
    q.colours.corner[2][1] = 255;  // red of corner 2
    q.first_vertex = 0;
    gl.Take();
    cZE_ZPlane_System::SubmitStatic(q, p.batch, p.GetTransform());
    const GLuint vbo = p.batch->GetVertexBuffer();
    // The first submission creates the buffer at the full size of the batch's reserved range, 4
    // vertices of 144 bytes, and then writes the quad's 576 bytes at its own offset, here 0.
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glGenBuffersARB", {1}),
        C_("glBindBufferARB", {E(GL_ARRAY_BUFFER_ARB), double(vbo)}),
        C_("glBufferDataARB", {E(GL_ARRAY_BUFFER_ARB), 4 * 144, 0, E(GL_STATIC_DRAW_ARB)}),
        C_("glBufferSubDataARB", {E(GL_ARRAY_BUFFER_ARB), 0, 576, 1}),
    }));
    // The position is a centre and a size: 100 plus or minus half of 20, and 50 plus or minus half
    // of 10. Corners run top left, top right, bottom right, bottom left.
    const float xs[4] = {90, 110, 110, 90}, ys[4] = {45, 45, 55, 55};
    // s' = s * 0.5 + 0.25, t' = t * 0.5 + 0.25.
    const float ss[4] = {0.25f, 0.75f, 0.75f, 0.25f}, ts[4] = {0.5f, 0.5f, 0.75f, 0.75f};
    const std::vector<float> v = Floats(vbo, 0, 4);
    for (int k = 0; k < 4; ++k) {
        const float red = k == 2 ? 1.0f : 0x60 / 255.0f;
        const std::vector<float> expected = {
            xs[k], ys[k], 0, 1,                                  // position, textured
            ss[k], ts[k], 0.75f, 1,                              // unit 0
            red, 0x40 / 255.0f, 0x20 / 255.0f, 0x80 / 255.0f,    // colour
            1, 3, 2, 4,                                          // unit 6
            5, 7, 6, 8,                                          // unit 7
            2, 5, 8, 2,                                          // unit 1
            3, 6, 9, 1280,                                       // unit 2
            4, 7, 10, 720,                                       // unit 3
            11, 12, 13, 1,                                       // unit 4
        };
        for (int i = 0; i < ZE_ZPLANE_VERTEX_FLOATS; ++i)
            EXPECT_FLOAT_EQ(v[static_cast<size_t>(k * ZE_ZPLANE_VERTEX_FLOATS + i)], expected[static_cast<size_t>(i)])
                << "corner " << k << " float " << i;
    }
}

TEST_F(ZPlaneTest, UntexturedSecondCoordinateDiffersBetweenStaticAndDynamic) {
    cZE_ZPlane_Quad q;
    q.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    q.position[1] = 30;
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 40, 0, 1};
    float out[4][ZE_ZPLANE_VERTEX_FLOATS];
    // BuildVertices needs no batch and makes no buffer, so it can be called alone. Here the second
    // coordinate is the full display height, although the matrix moves the quad by 40 and its
    // position adds 30.
    cZE_ZPlane_System::BuildVertices(q, m, false, out);
    EXPECT_EQ(out[0][5], 720.0f);
    EXPECT_EQ(out[0][3], 0.0f) << "an untextured position's fourth value is 0";
    // With true, both offsets are taken off the display height: 720 - (40 + 30) = 650. A change to
    // one branch must not be carried over to the other.
    cZE_ZPlane_System::BuildVertices(q, m, true, out);
    EXPECT_EQ(out[3][5], 720.0f - (40.0f + 30.0f));
}

TEST_F(ZPlaneTest, StaticQuadsBeyondTheReservedRangeAreNotWritten) {
    ASSERT_EQ(Load(Block({{10, 0, 1, {}}})), BPC_ERR_OK);
    QuadStrip p(1);
    system.AssignBatch(&p);
    cZE_ZPlane_Quad q;
    // One quad reserves vertices 0 to 3, so 4 is the first start outside the range. The check
    // comes before any GL work: not even the buffer is created.
    q.first_vertex = 4;
    DebugCapture log;
    gl.Take();
    cZE_ZPlane_System::SubmitStatic(q, p.batch, p.GetTransform());
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_TRUE(Logged(log, "Adding too many vertices to the static ZPlane system"));
}

TEST_F(ZPlaneTest, HidingAMemberRebuildsTheIndexListAndOneCallDrawsTheBatch) {
    ASSERT_EQ(Load(Block({{10, 0, 3, {}}})), BPC_ERR_OK);
    QuadStrip a(2), b(1), c(1);
    for (QuadStrip* p : {&a, &b, &c}) system.AssignBatch(p);
    cZE_ZPlane_Texture* batch = system.GetDefaultBatch(10);
    // This first draw writes the quads of all three strips: a has vertices 0 to 7, b 8 to 11 and c
    // 12 to 15. The later check for no rewriting would mean nothing without it.
    system.Draw();
    EXPECT_EQ(Indices(*batch), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    b.shown = false;
    gl.Take();
    system.Draw();
    EXPECT_EQ(Indices(*batch), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15}));
    int range_draws = 0;
    for (const GLCall& call : gl.Take()) {
        if (call.name == "glDrawRangeElements") {
            ++range_draws;
            // The vertex range stays 0 to 15 while the count drops to 8 + 4 = 12. The gap left by
            // b lies in the index list, so one call still covers both runs.
            EXPECT_TRUE(SameCalls({call}, {C_("glDrawRangeElements", {E(GL_QUADS), 0, 15, 12, E(GL_UNSIGNED_SHORT), 0})}));
        }
        EXPECT_NE(call.name, "glBufferSubDataARB") << "unchanged quads are not written again";
        EXPECT_NE(call.name, "glDrawArrays");
    }
    EXPECT_EQ(range_draws, 1);
    EXPECT_EQ(b.draws, 1) << "a hidden member is not drawn";

    a.shown = b.shown = c.shown = false;
    gl.Take();
    system.Draw();
    for (const GLCall& call : gl.Take()) EXPECT_NE(call.name, "glDrawRangeElements") << "no indices, no draw";
}

// A pass left open keeps its programs bound for whatever draws next (a 3D viewport then draws nothing), so every
// pass a batch begins is ended, whether or not it had anything to draw.
TEST_F(ZPlaneTest, EveryPassABatchBeginsIsEndedEvenWithNothingToDraw) {
    const struct {
        const char* what;
        bool join, shown;
        int draws;
    } cases[] = {{"a shown member", true, true, 1}, {"hidden members only", true, false, 0},
                 {"no member joined", false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A system of its own for each case, so no member, buffer or index list carries over from
        // the case before.
        cZE_ZPlane_System layers;
        const std::vector<uint8_t> block = Block({{10, 0, 2, {}}, {11, 1, 0, {}}});
        cBPC_Reader cursor(block.data(), block.size());
        ASSERT_EQ(layers.Load(cursor), BPC_ERR_OK);
        TechniqueLog techniques;
        QuadStrip still(1), moving(1, true);
        moving.SetLayer(11);
        still.shown = c.shown;
        if (c.join) layers.AssignBatch(&still);
        // The dynamic strip on layer 11 joins in all three cases, so at least one pass has
        // something to draw. The static batch on layer 10 must begin and end its pass too, which
        // explains the minimum of two techniques.
        layers.AssignBatch(&moving);
        gl.Take();
        layers.Draw();
        int range_draws = 0;
        // Adds 1 for each indexed draw. The dynamic strip is drawn with glDrawArrays and so
        // doesn't disturb this count.
        for (const GLCall& call : gl.Take()) range_draws += call.name == "glDrawRangeElements";
        EXPECT_EQ(range_draws, c.draws);
        EXPECT_GE(techniques.begun.size(), 2u);
        EXPECT_EQ(techniques.ended, techniques.begun.size());
    }
}

TEST_F(ZPlaneTest, DynamicMembersFlushIntoANewBufferAndDrawWithTheirTechnique) {
    ASSERT_EQ(Load(Block({{10, 4, 0, {}}})), BPC_ERR_OK);
    TechniqueLog techniques;
    cZE_Texture page;
    Named(page, 7);
    QuadStrip solid(2, true), textured(1, true), sepia(1, true), elsewhere(1, true);
    textured.SetTexture(&page);
    // The key names layer 10's default batch directly, so the textured strip shares a batch with
    // the two untextured ones and the technique is seen to be chosen by member, not by batch.
    textured.SetPlaneKey(11999);
    sepia.SetEffectCode(cZE_Primitive::EFFECT_SEPIA);
    sepia.SetEffectValue(0, 0.25f);
    for (QuadStrip* p : {&solid, &textured, &sepia}) system.AssignBatch(p);
    system.Draw();
    const GLuint first = solid.GetDynamicBuffer();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(solid.GetVertexCount(), 8);
    EXPECT_EQ(techniques.begun, (std::vector<std::string>{"ZPLANESOLID", "ZPLANETEXTURED", "ZPLANE_MFX_SEPIA"}));
    EXPECT_EQ(techniques.effect, 0.25f);

    gl.Take();
    system.Draw();
    // A dynamic member gets a fresh buffer on each draw that has quads, and its previous one is
    // deleted. A buffer name read before a draw is therefore stale after it.
    EXPECT_NE(solid.GetDynamicBuffer(), first);
    std::vector<GLCall> arrays, deletes;
    for (const GLCall& call : gl.Take()) {
        if (call.name == "glDrawArrays") arrays.push_back(call);
        if (call.name == "glDeleteBuffersARB") deletes.push_back(call);
    }
    EXPECT_TRUE(SameCalls(arrays, {C_("glDrawArrays", {E(GL_QUADS), 0, 8}), C_("glDrawArrays", {E(GL_QUADS), 0, 4}),
                                   C_("glDrawArrays", {E(GL_QUADS), 0, 4})}));
    ASSERT_EQ(deletes.size(), 3u) << "each member's previous buffer goes";
    EXPECT_EQ(deletes[0].args[1], first);

    // Kept for the end, because it leaves an engine error set.
    techniques.passes = false;
    system.Draw();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_CGFX_TECHNIQUE) << "a technique without passes is reported";
}

// A panel's caption shares its font's batch with texts bound before the panel's picture: the marked text batch
// draws after the picture's, whatever their keys; a new layout forgets the mark with the texture.
TEST_F(ZPlaneTest, BatchesOfTextDrawOverThePicturesOfTheirLayer) {
    ASSERT_EQ(Load(Block({{10, 0, 0, {{11001, 4, 4}, {11002, 4, 4}, {11003, 4, 4}}}})), BPC_ERR_OK);
    cZE_Texture font_page, panel_page, icon_page;
    Named(font_page, 7);
    Named(panel_page, 8);
    Named(icon_page, 9);
    QuadStrip heading(1, true), panel(1, true), icon(1, true);
    heading.SetTexture(&font_page);
    panel.SetTexture(&panel_page);
    icon.SetTexture(&icon_page);
    // The order of assignment decides the batches: each new texture takes the next free one, so
    // the font gets batch 0, the panel 1 and the icon 2.
    for (QuadStrip* p : {&heading, &panel, &icon}) system.AssignBatch(p);
    cZE_ZPlane* plane = system.GetPlaneOfLayer(10);
    ASSERT_EQ(heading.batch, plane->GetBatch(0)) << "the text bound the first batch";
    // Lists the textures bound since the last take, leaving out unbinding with name 0. It empties
    // the recorder, so each use covers just the draw before it.
    const auto bound_order = [&] {
        std::vector<double> names;
        for (const GLCall& call : gl.Take())
            if (call.name == "glBindTexture" && call.args.size() == 2 && call.args[1] != 0) names.push_back(call.args[1]);
        return names;
    };
    gl.Take();
    system.Draw();
    EXPECT_EQ(bound_order(), (std::vector<double>{7, 8, 9})) << "unmarked batches draw in their order";

    plane->GetBatch(0)->MarkDrawnOver();
    system.Draw();
    EXPECT_EQ(bound_order(), (std::vector<double>{8, 9, 7})) << "the text over the panel and the icon";

    // The rebuild frees the batches of their textures. The panel is the first to be assigned
    // afterwards and so lands in batch 0, where the font was; a mark that survived would draw this
    // picture over the others.
    system.RebuildStatic();
    EXPECT_FALSE(plane->GetBatch(0)->IsDrawnOver()) << "the mark goes with the texture the batch was bound to";
    panel.SetTexture(&panel_page);
    system.AssignBatch(&panel);
    EXPECT_EQ(panel.batch, plane->GetBatch(0));
    EXPECT_FALSE(plane->GetBatch(0)->IsDrawnOver()) << "a picture binding the batch anew draws in its order";
}

TEST_F(ZPlaneTest, EmptyFlushKeepsTheOldBufferAndTooManyQuadsAreDropped) {
    ASSERT_EQ(Load(Block({{10, 1, 0, {}}})), BPC_ERR_OK);
    QuadStrip p(1, true);
    system.AssignBatch(&p);
    p.Draw();
    const GLuint kept = p.GetDynamicBuffer();
    // Starts a submission and adds no quad. The flush then returns 0 and must leave the member's
    // buffer and its 4 vertices alone, so the last picture stays drawable.
    p.batch->BeginDynamic();
    EXPECT_EQ(cZE_ZPlane_System::FlushDynamic(p.batch, p.GetTransform(), &p), 0u);
    EXPECT_EQ(p.GetDynamicBuffer(), kept);
    EXPECT_EQ(p.GetVertexCount(), 4);

    DebugCapture log;
    QuadStrip many(2001, true);
    // Set by hand, because the batch has a single dynamic entry and p holds it. Drawing needs just
    // the batch pointer: 2,000 of the 2,001 quads are kept, giving 8,000 vertices, and the rest is
    // logged without an engine error.
    many.batch = p.batch;
    many.Draw();
    EXPECT_EQ(many.GetVertexCount(), 2000 * 4);
    EXPECT_TRUE(Logged(log, "more than 2000 dynamic quads"));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    log.Clear();
    // The flush in the draw above ended the submission and emptied the list, so this quad arrives
    // outside one and is counted as 1, not added to the earlier 2,000.
    cZE_ZPlane_System::SubmitDynamic(cZE_ZPlane_Quad(), p.batch);
    EXPECT_TRUE(Logged(log, "Submitting without starting the dynamic submission"));
    EXPECT_EQ(p.batch->GetDynamicQuadCount(), 1u) << "the quad is taken all the same";
}

TEST_F(ZPlaneTest, ARemovedMembersEntryIsReusedButALiveOneNeverIs) {
    ASSERT_EQ(Load(Block({{10, 2, 0, {}}})), BPC_ERR_OK);
    QuadStrip a(1, true), b(1, true), c(1, true), d(1, true);
    system.AssignBatch(&a);
    system.AssignBatch(&b);
    cZE_ZPlane_Texture* batch = system.GetDefaultBatch(10);
    // Removal empties entry 1 in place instead of moving others up, so the entries of the
    // remaining members don't shift.
    system.RemovePrimitive(&b);
    EXPECT_EQ(batch->GetDynamicMember(1), nullptr);
    system.AssignBatch(&c);
    EXPECT_EQ(batch->GetDynamicMember(0), &a) << "the live member keeps its entry";
    EXPECT_EQ(batch->GetDynamicMember(1), &c);
    d.batch = nullptr;
    // Both entries now hold live members, so d finds no room and must not push out a or c.
    system.AssignBatch(&d);
    EXPECT_EQ(batch->GetDynamicMember(0), &a);
    EXPECT_EQ(batch->GetDynamicMember(1), &c);
}

TEST_F(ZPlaneTest, TextureUsesCountPerLayerAndRefuseThe300thTexture) {
    // Static storage lets the lambda read the names without a capture.
    static GLuint panel[2] = {50, 51};
    ZE_SetPanelTextureSource([](int32_t set) { return panel[set]; });
    auto table = std::make_unique<ZE_TextureUseTable>();
    table->layers[2].untextured.key = 3999;
    table->layers[2].entries[0].key = 3001;
    QuadStrip p;
    // GL name 0 counts as untextured and goes to the layer's separate record. The key found is
    // both returned and written into the primitive when one is given.
    EXPECT_EQ(cZE_ZPlane_System::AddTextureUse(table.get(), 2, 0, true, &p), 3999u);
    EXPECT_EQ(p.GetPlaneKey(), 3999u);
    // Name 50 is the first set's panel texture and is stored as 51, the second set's. The next
    // call with 51 therefore finds the same entry, which ends with one static and one dynamic use.
    EXPECT_EQ(cZE_ZPlane_System::AddTextureUse(table.get(), 2, 50, false, nullptr), 3001u);
    EXPECT_EQ(table->layers[2].entries[0].gl_name, 51u) << "the first set's panel texture counts as the second's";
    EXPECT_EQ(cZE_ZPlane_System::AddTextureUse(table.get(), 2, 51, true, nullptr), 3001u);
    EXPECT_EQ(table->layers[2].entries[0].static_uses, 1u);
    EXPECT_EQ(table->layers[2].entries[0].dynamic_uses, 1u);
    EXPECT_EQ(table->layers[2].untextured.dynamic_uses, 1u);
    EXPECT_EQ(table->layers[2].total, 3u);
    EXPECT_EQ(table->grand_total, 3u);
    // One entry is in use, so 298 new names from 1000 upwards bring the layer to its limit of 299.
    for (GLuint name = 1000; table->layers[2].entry_count < 299; ++name)
        cZE_ZPlane_System::AddTextureUse(table.get(), 2, name, false, nullptr);
    DebugCapture log;
    // The refused texture gets key 0, and that also replaces the 3999 the primitive got earlier.
    // The entry count stays as it was.
    EXPECT_EQ(cZE_ZPlane_System::AddTextureUse(table.get(), 2, 9999, false, &p), 0u);
    EXPECT_EQ(table->layers[2].entry_count, 299u);
    EXPECT_EQ(p.GetPlaneKey(), 0u);
    EXPECT_TRUE(Logged(log, "TOO MANY INDIVIDUAL TEXTURES ON ZPLANE"));
    // The source is a global hook, so it is cleared here before other tests run.
    ZE_SetPanelTextureSource(nullptr);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file ZPlaneFixtures.h Layer blocks, a sized display and a quad-drawing primitive for the 2D layer tests. */
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGL.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Display.h"
#include "cZE_Primitive.h"
#include "cZE_ZPlane_System.h"

namespace zplane {

// A test on a recording GL with every extension group of the layer.
class RecordingTest : public ::testing::Test {
protected:
    // The GL answers must be in place before Initialise asks for them. Take then drops the calls
    // that start-up recorded, so a test sees only its own, and next_name is set last so that
    // start-up cannot shift the names a test expects.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        gl.Take();
        gl.next_name = 100;
    }
    // The object behind ZE_GL() outlives the fixture, so state cached from this test's GL would
    // otherwise carry over into the next test.
    void TearDown() override { ZE_GL().ResetCache(); }
    RecordingGL gl;
};

// A display that only has a size.
class SizedDisplay : public cZE_Display {
public:
    SizedDisplay(int32_t w, int32_t h) { SetSize(w, h); }
    int32_t SetMode(const ZE_DisplayMode&, bool) override { return 0; }
};

// Block writes these fields one by one in this order: static before dynamic, the reverse of the
// defaults in PlaneRecord.
struct BatchRecord {
    uint32_t key, static_capacity, dynamic_capacity;
};
struct PlaneRecord {
    uint32_t layer, default_dynamic, default_static;
    std::vector<BatchRecord> batches;
};

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The layer block as a menu file carries it.
inline std::vector<uint8_t> Block(const std::vector<PlaneRecord>& planes) {
    std::vector<uint8_t> out;
    // Each count precedes its records. One plane with two batches takes 4 + 16 + 2 * 12 = 44
    // bytes, and an empty list gives just four zero bytes.
    PutU32(out, static_cast<uint32_t>(planes.size()));
    for (const PlaneRecord& p : planes) {
        PutU32(out, p.layer);
        PutU32(out, p.default_dynamic);
        PutU32(out, p.default_static);
        PutU32(out, static_cast<uint32_t>(p.batches.size()));
        for (const BatchRecord& b : p.batches) {
            PutU32(out, b.key);
            PutU32(out, b.static_capacity);
            PutU32(out, b.dynamic_capacity);
        }
    }
    return out;
}

// A primitive of `quads` rectangles laid out left to right, drawn static or dynamic as told.
class QuadStrip : public cZE_Primitive {
public:
    explicit QuadStrip(int32_t quads = 1, bool dynamic = false) : quads(quads), dynamic(dynamic) {}
    int32_t IsShown() override { return shown ? 1 : 0; }
    int32_t IsDynamic() override { return dynamic ? 1 : 0; }
    int32_t GetQuadCount() override { return quads; }
    cZE_ZPlane_Texture* GetBatch() override { return batch; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* b) override { batch = b; }
    int32_t Draw() override {
        // Counted before the early returns, so a test can tell that Draw was called even when
        // nothing was submitted.
        ++draws;
        // Leaves the dirty flag as it is, so a static strip still submits its quads once a batch
        // has been attached.
        if (batch == nullptr) return 0;
        if (dynamic) {
            batch->BeginDynamic();
            for (int32_t i = 0; i < quads; ++i) cZE_ZPlane_System::SubmitDynamic(MakeQuad(i), batch);
            // The transform is given once for the whole gathered run here, whereas the static path
            // below passes it with each quad.
            cZE_ZPlane_System::FlushDynamic(batch, transform, this);
            return 0;
        }
        if (!(flags & FLAG_VERTICES_DIRTY)) return 0;
        AllocQuads(static_cast<uint32_t>(quads));
        for (uint32_t i = 0; i < GetQuadSlotCount(); ++i) {
            cZE_ZPlane_Quad q = MakeQuad(static_cast<int32_t>(i));
            // MakeQuad knows nothing of buffers, so the place and the batch come from the slot
            // that AllocQuads obtained.
            q.first_vertex = GetQuadSlots()[i].first_vertex;
            q.batch = GetQuadSlots()[i].batch;
            cZE_ZPlane_System::SubmitStatic(q, q.batch, transform);
        }
        flags &= ~FLAG_VERTICES_DIRTY;
        return 0;
    }
    // Quads start 10 units apart from x. With the defaults that is 0, 10, 20, and the size of 8
    // leaves a gap of 2 between neighbours.
    cZE_ZPlane_Quad MakeQuad(int32_t i) const {
        cZE_ZPlane_Quad q;
        q.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
        q.position[0] = x + 10.0f * static_cast<float>(i);
        q.position[1] = y;
        q.position[2] = q.position[3] = size;
        q.texture = texture;
        q.SetAllCorners(colour);
        return q;
    }

    int32_t quads;
    bool dynamic;
    bool shown = true;
    float x = 0, y = 0, size = 8;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t draws = 0;
    cZE_ZPlane_Texture* batch = nullptr;
};

}  // namespace zplane

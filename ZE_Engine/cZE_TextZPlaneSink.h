/** @file cZE_TextZPlaneSink.h Laid-out text into a menu's 2D layers: glyph quads as layer quads, static or dynamic. */
#pragma once

#include <cstdint>

#include "ZE_TextQuads.h"

class cZE_Primitive;
class cZE_ZPlane_Quad;
struct ZE_QuadSlot;

class cZE_TextZPlaneSink : public cZE_TextQuadSink {
public:
    // The static quads that follow fill the primitive's quad slots in order, under its transform.
    void BeginStatic(cZE_Primitive& primitive) override;
    // The same with slots and a transform of the caller's (null: the identity).
    void BeginStatic(ZE_QuadSlot* slots, uint32_t slot_count, const float* transform);
    // Forgets the slots; static quads submitted without them are dropped.
    void EndStatic() override;
    uint32_t GetStaticWritten() const { return written; }
    // Static quads that found no free slot: the element asked for fewer quads than its text needs.
    uint32_t GetStaticDropped() const { return dropped; }

    // Writes the quad into the next slot's vertices (its batch, else `batch`).
    void SubmitStatic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override;
    // Gathers the quad in the batch until its primitive flushes.
    void SubmitDynamic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override;

    static void ToLayerQuad(const cZE_TextQuad& text, cZE_ZPlane_Quad& out);

private:
    ZE_QuadSlot* slots = nullptr;
    uint32_t slot_count = 0;
    uint32_t next = 0;
    uint32_t written = 0;
    uint32_t dropped = 0;
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

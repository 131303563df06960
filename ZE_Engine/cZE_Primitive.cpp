/** @file cZE_Primitive.cpp The drawable base: reset, quad slots, visibility and joining a batch. */
#include "cZE_Primitive.h"

#include <cstring>

#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Keeps the state that all drawables share and connects them to batches. AttachToBatch sends a
// dynamic primitive whole to the batch and a static one with its quad count. For static ones
// AppendQuadIndices later passes each filled slot's first vertex to the batch named in that slot.
// Changes of visibility or slot count are reported to the batch from GetBatch.
constexpr float kPrimitiveIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

cZE_Primitive::cZE_Primitive() {
    for (auto& colour : effect_colour)
        for (float& c : colour) c = 1.0f;
    flags = (flags & ~FLAG_REBUILD_OFF) | FLAG_VERTICES_DIRTY;
    ResetBase();
}

cZE_Primitive::~cZE_Primitive() { ResetBase(); }

void cZE_Primitive::Reset() { ResetBase(); }

// Not virtual, so the constructor, the destructor and Reset can share it. Layer, effect code,
// plane key and FLAG_REBUILD_OFF keep their values.
void cZE_Primitive::ResetBase() {
    slots.reset();
    slot_count = 0;
    reserved_word = 0;
    std::memcpy(transform, kPrimitiveIdentity, sizeof transform);
    std::memset(spare, 0, sizeof spare);
    texture = nullptr;
    update_mode = 0;
    dynamic_vertex_count = 0;
    flags &= ~(FLAG_REBUILD | FLAG_BIT2 | FLAG_SEEN_SHOWN | FLAG_BIT5);
    flags |= FLAG_VERTICES_DIRTY;
    effect_value[0] = effect_value[1] = 0.0f;
    for (auto& colour : effect_colour)
        for (float& c : colour) c = 1.0f;
    DeleteDynamicBuffer();
}

void cZE_Primitive::DeleteDynamicBuffer() {
    if (dynamic_buffer == 0) return;
    ZE_GL().DeleteBuffers(1, &dynamic_buffer);
    dynamic_buffer = 0;
    dynamic_vertex_count = 0;
}

void cZE_Primitive::ReleaseVertexBuffer() { DeleteDynamicBuffer(); }

void cZE_Primitive::InvalidateVertexBuffer() {
    if (dynamic_buffer != 0)
        DeleteDynamicBuffer();
    else
        flags |= FLAG_VERTICES_DIRTY;
}

int32_t cZE_Primitive::PreRender() { return BPC_Error().GetCurrent(); }

int32_t cZE_Primitive::Prepare(int32_t) { return BPC_Error().GetCurrent(); }

int32_t cZE_Primitive::AppendQuadIndices() {
    if (IsDynamic()) return 1;
    if (!slots) return 0;
    for (uint32_t i = 0; i < slot_count; ++i)
        if (slots[i].batch != nullptr) slots[i].batch->AddQuadIndices(slots[i].first_vertex);
    return 1;
}

// FLAG_SEEN_SHOWN holds the last answer of IsShown, so the batch is asked to rebuild only when the
// answer changes, not on each call.
void cZE_Primitive::UpdateVisibility() {
    if (IsDynamic()) return;
    const bool shown = IsShown() != 0;
    if (shown == ((flags & FLAG_SEEN_SHOWN) != 0)) return;
    flags = shown ? (flags | FLAG_SEEN_SHOWN) : (flags & ~FLAG_SEEN_SHOWN);
    if (cZE_ZPlane_Texture* batch = GetBatch()) batch->RequestRebuild();
}

int32_t cZE_Primitive::AllocQuads(uint32_t n) {
    if (IsDynamic()) {
        slots.reset();
        slot_count = 0;
        return 1;
    }
    // Asking for 4 slots while holding 4 keeps them and their contents. With n of 0 there is no
    // array, so the call goes on and returns 1.
    if (n == slot_count && slots) return 0;
    slots.reset();
    slot_count = n;
    if (cZE_ZPlane_Texture* batch = GetBatch()) batch->MarkChanged();
    if (n > 0) {
        flags |= FLAG_VERTICES_DIRTY;
        slots = std::make_unique<ZE_QuadSlot[]>(n);
    } else {
        slot_count = 0;
    }
    return 1;
}

void cZE_Primitive::AttachToBatch(cZE_ZPlane_Texture* batch) {
    if (batch == nullptr) return;
    batch->SetTexture(texture);
    BeforeAttach(batch);
    if (IsDynamic()) {
        // Sub-primitives follow only when the batch accepted this one.
        if (batch->JoinDynamic(this)) AttachSubPrimitives(batch);
        return;
    }
    if (batch->JoinStatic(this, static_cast<uint32_t>(GetQuadCount()))) AttachSubPrimitives(batch);
}

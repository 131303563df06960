/** @file cZE_Primitive.h Base of everything the 2D layer system draws: transform, layer, texture, quad slots. */
#pragma once

#include <cstdint>
#include <memory>

#include "ZE_GLDispatch.h"
#include "cID.h"

// Defines the interface and state through which the layer system handles a drawable. The base is a
// static, always shown primitive with no quads and no batch; derived classes override the queries
// to change that. IsDynamic selects between two kinds of storage: quad slots that point into a
// batch's vertex buffer, or a GL buffer of the primitive's own. The flags word carries rebuild,
// dirty and visibility state between calls.
class cZE_Texture;
class cZE_ZPlane_Texture;
class cZE_ZPlane_System;
struct ZE_TextureUseTable;

// Where one quad of a static primitive lives: its first vertex in the batch's vertex buffer, and the batch.
struct ZE_QuadSlot {
    uint32_t first_vertex = 0;
    cZE_ZPlane_Texture* batch = nullptr;
};

class cZE_Primitive {
public:
    enum : uint32_t {
        // Overrules FLAG_REBUILD in NeedsRebuild, and a reset leaves it as it is.
        FLAG_REBUILD_OFF = 1u << 0,
        FLAG_REBUILD = 1u << 1,
        FLAG_BIT2 = 1u << 2,
        FLAG_VERTICES_DIRTY = 1u << 3,
        // The visibility that UpdateVisibility saw last, not necessarily the present one.
        FLAG_SEEN_SHOWN = 1u << 4,
        FLAG_BIT5 = 1u << 5,
    };
    static constexpr int32_t DEFAULT_LAYER = 10;
    static constexpr int32_t EFFECT_SEPIA = 12;

    cZE_Primitive();
    virtual ~cZE_Primitive();
    // A copy would hold the same GL buffer name, and both destructors would delete it.
    cZE_Primitive(const cZE_Primitive&) = delete;
    cZE_Primitive& operator=(const cZE_Primitive&) = delete;

    virtual void Reset();
    virtual int32_t IsShown() { return 1; }
    virtual void ReleaseVertexBuffer();
    virtual void InvalidateVertexBuffer();
    // With only FLAG_REBUILD set (flags 2) the answer is 1; with FLAG_REBUILD_OFF as well (flags
    // 3) it is 0.
    virtual int32_t NeedsRebuild() { return (flags & FLAG_REBUILD) && !(flags & FLAG_REBUILD_OFF) ? 1 : 0; }
    virtual int32_t IsUILocked() { return 0; }
    virtual int32_t PreRender();
    virtual int32_t Prepare(int32_t argument);
    virtual float GetDepth() { return 0.0f; }
    virtual void SetLayer(int32_t new_layer) { layer = new_layer; }
    virtual int32_t Draw() { return 0; }
    virtual int32_t AppendQuadIndices();
    virtual int32_t IsDynamic() { return 0; }
    virtual int32_t IsDynamicNow() { return 0; }
    virtual int32_t IsTiledTextured() { return 0; }
    virtual int32_t IsTiledSolid() { return 0; }
    virtual int32_t UsesPlaneShader() { return 0; }
    virtual void SetUpdateMode(int32_t mode) { update_mode = mode; }
    virtual void AttachSubPrimitives(cZE_ZPlane_Texture*) {}
    virtual void BeforeAttach(cZE_ZPlane_Texture*) {}
    virtual void DetachFromPlanes(cZE_ZPlane_System*) {}
    virtual void RegisterTextures(ZE_TextureUseTable*) {}
    virtual void Unbind() {}
    virtual int32_t IsEnabled() { return 1; }
    virtual GLenum GetBlendSrc() { return GL_SRC_ALPHA; }
    virtual GLenum GetBlendDst() { return GL_ONE_MINUS_SRC_ALPHA; }
    virtual int32_t IsDrawnElsewhere() { return 0; }
    virtual GLint GetTextureFilter() { return GL_NEAREST; }
    virtual int32_t GetVertexCount() { return dynamic_vertex_count; }
    virtual void SetVertexCount(int32_t n) { dynamic_vertex_count = n; }
    virtual void UpdateVisibility();
    virtual void GetID(cID& out) { out = cID(); }
    // While this is null, UpdateVisibility and AllocQuads still change the primitive's own state
    // but notify no batch.
    virtual cZE_ZPlane_Texture* GetBatch() { return nullptr; }
    virtual int32_t GetQuadCount() { return 0; }

    // Joins a batch: dynamic primitives into its dynamic members, static ones with their quads' vertex ranges.
    void AttachToBatch(cZE_ZPlane_Texture* batch);
    // 1 when the slot array was (re)made or dropped, 0 when it already held n slots.
    int32_t AllocQuads(uint32_t n);

    uint32_t GetFlags() const { return flags; }
    // Replaces the whole word, so start from GetFlags to keep the dirty and visibility bits.
    void SetFlags(uint32_t value) { flags = value; }
    int32_t GetLayer() const { return layer; }
    int32_t GetEffectCode() const { return effect_code; }
    void SetEffectCode(int32_t code) { effect_code = code; }
    cZE_Texture* GetTexture() const { return texture; }
    void SetTexture(cZE_Texture* t) { texture = t; }
    float* GetTransform() { return transform; }
    const float* GetTransform() const { return transform; }
    uint32_t GetPlaneKey() const { return plane_key; }
    void SetPlaneKey(uint32_t key) { plane_key = key; }
    GLuint GetDynamicBuffer() const { return dynamic_buffer; }
    // The primitive owns the name from here on and deletes it on reset, release or destruction; 0
    // means no buffer.
    void SetDynamicBuffer(GLuint name) { dynamic_buffer = name; }
    int32_t GetUpdateMode() const { return update_mode; }
    uint32_t GetQuadSlotCount() const { return slot_count; }
    ZE_QuadSlot* GetQuadSlots() { return slots.get(); }
    // The mask keeps the index within the two entries: 2 reads entry 0 and 3 reads entry 1.
    float GetEffectValue(int32_t i) const { return effect_value[i & 1]; }
    void SetEffectValue(int32_t i, float v) { effect_value[i & 1] = v; }
    const float* GetEffectColour(int32_t i) const { return effect_colour[i & 1]; }
    float* GetSpareValues() { return spare; }

protected:
    uint32_t flags = 0;
    uint32_t reserved_word = 0;
    int32_t effect_code = 0;
    // Not owned: a reset only forgets the pointer.
    cZE_Texture* texture = nullptr;
    // Has no initialiser here; the constructor's ResetBase makes it the identity.
    float transform[16];
    float spare[8];
    int32_t layer = DEFAULT_LAYER;
    float effect_value[2] = {0, 0};
    float effect_colour[2][4];
    GLuint dynamic_buffer = 0;
    int32_t update_mode = 0;
    int32_t dynamic_vertex_count = 0;
    std::unique_ptr<ZE_QuadSlot[]> slots;
    // Length of slots, and 0 whenever there is no array; loops over the slots rely on it.
    uint32_t slot_count = 0;
    uint32_t plane_key = 0;

private:
    void DeleteDynamicBuffer();
    void ResetBase();
};

/** @file cZE_ZPlane_Texture.h A texture batch of a 2D layer: one texture page, its members and its GL buffers. */
#pragma once

#include <cstdint>
#include <vector>

#include "ZE_GLDispatch.h"

class cZE_Primitive;
class cZE_Texture;
class cZE_ZPlane_System;

// One ZPlane vertex: nine groups of four floats (144 bytes).
constexpr int32_t ZE_ZPLANE_VERTEX_FLOATS = 36;
constexpr int32_t ZE_ZPLANE_VERTEX_BYTES = ZE_ZPLANE_VERTEX_FLOATS * 4;
constexpr int32_t ZE_ZPLANE_QUAD_BYTES = ZE_ZPLANE_VERTEX_BYTES * 4;

class cZE_ZPlane_Texture {
public:
    // 16-bit indices, and the rebuild's lowest-index start value, keep a batch within this many vertices.
    static constexpr uint32_t MAX_VERTICES = 50000;

    // A plane's default batch: zero-filled member arrays of the given capacities.
    cZE_ZPlane_Texture(uint32_t static_capacity, uint32_t dynamic_capacity);
    // An entry of a plane's batch array; Load gives it its key and members.
    cZE_ZPlane_Texture();
    virtual ~cZE_ZPlane_Texture();
    cZE_ZPlane_Texture(const cZE_ZPlane_Texture&) = delete;
    cZE_ZPlane_Texture& operator=(const cZE_ZPlane_Texture&) = delete;

    virtual void Clear();
    void Load(uint32_t batch_key, uint32_t static_capacity, uint32_t dynamic_capacity, int32_t plane_layer);

    void BeginDynamic() {
        dynamic_quads = 0;
        dynamic_begun = 1;
    }
    void AddQuadIndices(uint32_t first);
    void RemovePrimitive(cZE_Primitive* primitive);
    void ReleaseBuffers();
    void ResetForLayout();
    void Draw(cZE_ZPlane_System* system);
    void DrawStatic();
    void DrawDynamic();
    void DrawVertices(int32_t count, bool indexed);
    void PrepareMembers();
    void RebuildIndices();
    void UnbindMembers();

    // Joining, as cZE_Primitive::AttachToBatch does it; false when the member was not taken.
    bool JoinDynamic(cZE_Primitive* primitive);
    // The member's slots get consecutive 4-vertex ranges from the vertex cursor.
    bool JoinStatic(cZE_Primitive* primitive, uint32_t quad_count);

    uint32_t GetKey() const { return key; }
    int32_t GetLayer() const { return layer; }
    void SetLayer(int32_t l) { layer = l; }
    cZE_Texture* GetTexture() const { return texture; }
    void SetTexture(cZE_Texture* t) { texture = t; }
    // A batch of text drawn over its panels' pictures: its plane draws it after the batches not so marked. The mark
    // goes with the texture the batch is bound to.
    void MarkDrawnOver() { drawn_over = 1; }
    bool IsDrawnOver() const { return drawn_over != 0; }
    void MarkChanged() { changed = 1; }
    void ClearChanged() { changed = 0; }
    bool IsChanged() const { return changed != 0; }
    void RequestRebuild() { rebuild = 1; }
    bool IsRebuildRequested() const { return rebuild != 0; }
    GLuint GetVertexBuffer() const { return vertex_buffer; }
    GLuint GetIndexBuffer() const { return index_buffer; }
    uint32_t GetVertexCount() const { return vertex_count; }
    uint32_t GetVertexCursor() const { return vertex_cursor; }
    uint32_t GetIndexCount() const { return index_count; }
    uint32_t GetLowestIndex() const { return lowest; }
    uint32_t GetHighestIndex() const { return highest; }
    uint32_t GetStaticCapacity() const { return static_cast<uint32_t>(static_members.size()); }
    uint32_t GetDynamicCapacity() const { return static_cast<uint32_t>(dynamic_members.size()); }
    uint32_t GetStaticCount() const { return static_count; }
    uint32_t GetDynamicCount() const { return dynamic_count; }
    cZE_Primitive* GetStaticMember(uint32_t i) const { return i < static_members.size() ? static_members[i] : nullptr; }
    cZE_Primitive* GetDynamicMember(uint32_t i) const {
        return i < dynamic_members.size() ? dynamic_members[i] : nullptr;
    }
    bool IsDynamicBegun() const { return dynamic_begun != 0; }
    uint32_t GetDynamicQuadCount() const { return dynamic_quads; }
    // Vertices drawn by every batch since the count was last taken.
    static uint32_t TakeDrawnVertices();

private:
    friend class cZE_ZPlane_System;
    void DeleteBuffers();
    void UnmapIndices();

    uint32_t key = 0;
    int32_t changed = 0;
    int32_t rebuild = 1;
    cZE_Texture* texture = nullptr;
    GLuint vertex_buffer = 0;
    uint32_t vertex_count = 0;
    uint32_t lowest = MAX_VERTICES;
    uint32_t highest = 0;
    uint32_t vertex_cursor = 0;
    uint16_t* mapped = nullptr;
    GLuint index_buffer = 0;
    uint32_t index_count = 0;
    float staging[4][ZE_ZPLANE_VERTEX_FLOATS];
    int32_t staging_flag = 0;
    int32_t layer = 10;
    int32_t dynamic_begun = 0;
    int32_t drawn_over = 0;
    std::vector<cZE_Primitive*> static_members;
    uint32_t static_count = 0;
    std::vector<cZE_Primitive*> dynamic_members;
    uint32_t dynamic_count = 0;
    uint32_t dynamic_quads = 0;
    int32_t dropped_logged = 0;
    static inline uint32_t drawn_vertices = 0;
};

/** @file cZE_Vertexes.h One vertex set: interleaved vertex buffer and 16-bit index buffer drawn as index groups. */
#pragma once

#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "cZE_Base.h"

class cBPC_Reader;

struct cZE_IndexGroup {
    uint32_t primitive = 0;  // 0 triangles, 1 fan, other strip
    uint32_t count = 0;
    uint16_t lowest = 0;
    uint16_t highest = 0;
    uint16_t first = 0;  // where the group starts in the index buffer
};

class cZE_Vertexes : public cZE_Base {
public:
    static constexpr int32_t FLAG_POSITION = 1 << 0;
    static constexpr int32_t FLAG_NORMAL = 1 << 1;
    static constexpr int32_t FLAG_UV = 1 << 2;
    static constexpr int32_t FLAG_SECOND = 1 << 3;
    // All index groups of one vertex set together.
    static constexpr uint32_t MAX_INDICES = 65004;

    cZE_Vertexes() = default;
    ~cZE_Vertexes() override { Reset(); }

    void Reset();
    // The vertex block and `group_count` index groups, uploaded through mapped GL buffers; returns the error index.
    int32_t Load(cBPC_Reader& cursor, uint32_t group_count);
    int32_t Draw();

    int32_t GetFlags() const { return flags; }
    int32_t GetVertexSize() const { return vertex_size; }
    int32_t GetVertexCount() const { return vertex_count; }
    GLuint GetVertexBuffer() const { return vertex_buffer; }
    GLuint GetIndexBuffer() const { return index_buffer; }
    const std::vector<cZE_IndexGroup>& GetGroups() const { return groups; }

private:
    int32_t flags = 0;
    int32_t vertex_size = 0;
    int32_t vertex_count = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    std::vector<cZE_IndexGroup> groups;
};

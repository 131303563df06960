/** @file cZE_Vertexes.cpp Vertex blocks and index groups of scene files into GL buffers, and their draw. */
#include "cZE_Vertexes.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_GL.h"
#include "cZE_Interface.h"

namespace {
// Turns one vertex set of a scene file into a pair of GL buffers and draws it group by group. Load
// parses and checks everything into local containers first, then uploads, and fills the members
// only once the needed buffers exist, so a refused file leaves the set empty. Draw relies on what
// Load stored: the flags give the layout of a vertex, and each group gives its range in the shared
// index buffer. Both need a current GL context, as does Reset when there are buffers to delete.
constexpr int32_t COMPONENT_BYTES[4] = {12, 12, 8, 12};

// Fills a new static buffer of `target` through a mapping; 0 when GL gives no name or no mapping.
GLuint UploadBuffer(GLenum target, const uint8_t* bytes, size_t size) {
    ZEGL& layer = ZE_GL();
    GLuint name = 0;
    layer.GenBuffers(1, &name);
    if (name == 0) return 0;
    layer.BindBuffer(target, name);
    layer.BufferData(target, static_cast<GLsizeiptrARB>(size), nullptr, GL_STATIC_DRAW_ARB);
    auto* mapped = static_cast<uint8_t*>(layer.MapBuffer(target, GL_WRITE_ONLY_ARB));
    if (mapped != nullptr) {
        // Little-endian file words become host words one by one (all fields are 4 or 2 bytes).
        std::memcpy(mapped, bytes, size);
        // GL_FALSE means the contents were lost while mapped, so the buffer is treated like one
        // that never mapped and is deleted below.
        if (layer.UnmapBuffer(target) == GL_FALSE) mapped = nullptr;
    }
    layer.BindBuffer(target, 0);
    if (mapped == nullptr) {
        layer.DeleteBuffers(1, &name);
        return 0;
    }
    return name;
}
}  // namespace

void cZE_Vertexes::Reset() {
    flags = 0;
    vertex_size = 0;
    vertex_count = 0;
    if (vertex_buffer != 0) ZE_GL().DeleteBuffers(1, &vertex_buffer);
    if (index_buffer != 0) ZE_GL().DeleteBuffers(1, &index_buffer);
    // Zeroed names keep a second Reset, such as the destructor's, from deleting the buffers again.
    vertex_buffer = index_buffer = 0;
    groups.clear();
}

int32_t cZE_Vertexes::Load(cBPC_Reader& cursor, uint32_t group_count) {
    // Old buffers go first, so any failure below leaves an empty set rather than the previous one.
    Reset();
    const uint32_t size = cursor.U32("vertex size");
    const uint32_t count = cursor.U32("vertex count");
    int32_t present = 0, expected = 0;
    // Builds the flags and the vertex size they imply: position and UV alone give flags 5 and 12 +
    // 8 = 20 bytes, which the file's own size must match.
    for (int32_t i = 0; i < 4; ++i)
        if (cursor.U32("vertex component") & 1u) present |= 1 << i, expected += COMPONENT_BYTES[i];
    if (cursor.IsOK() && size != static_cast<uint32_t>(expected)) cursor.Fail("vertex size", "differs from the components present");
    if (cursor.IsOK() && count > 65536) cursor.Fail("vertex count", "more vertices than 16-bit indices reach");
    // Every component is floats: decoded from little-endian bytes into host order, NaN and infinity refused.
    std::vector<float> vertex_values;
    // The bytes must be there before the vector is sized, so a huge count in a damaged file does
    // not cause a huge allocation.
    if (cursor.Holds("vertices", count, size)) {
        vertex_values.resize(size_t{count} * size / 4);
        for (size_t i = 0; i < vertex_values.size() && cursor.IsOK(); ++i) vertex_values[i] = cursor.F32("vertex value");
    }
    // Every group header is 16 bytes, so a count the file cannot hold is refused before anything is kept.
    cursor.Holds("index groups", group_count, 16);

    std::vector<cZE_IndexGroup> read_groups;
    std::vector<uint8_t> index_bytes;
    uint32_t total = 0;
    for (uint32_t g = 0; g < group_count && cursor.IsOK(); ++g) {
        cZE_IndexGroup group;
        group.primitive = cursor.U32("group primitive");
        group.count = cursor.U32("group index count");
        group.lowest = cursor.U16("group lowest index");
        group.highest = cursor.U16("group highest index");
        cursor.Skip("group spare", 4);
        // Comparing with the room left avoids an overflowing sum, and total never passes
        // MAX_INDICES, so the subtraction cannot wrap. With 65000 indices taken, a group of 5 is
        // refused.
        if (cursor.IsOK() && group.count > MAX_INDICES - total) {
            cursor.Fail("group index count", "more than 65004 indices in one vertex set");
            break;
        }
        const uint8_t* indices = cursor.Holds("group indices", group.count, 2) ? cursor.Bytes("group indices", group.count * 2u) : nullptr;
        // Groups are padded to a multiple of 4 bytes: 3 indices take 6 bytes plus 2 of padding.
        if (group.count % 2 != 0) cursor.Skip("group padding", 2);
        for (uint32_t i = 0; indices != nullptr && i < group.count; ++i) {
            const uint16_t index = BPC_GetU16(indices + i * 2);
            // An index past the vertices would have GL read outside the vertex buffer.
            if (index >= count) {
                cursor.Fail("group indices", "names a vertex the set does not have");
                break;
            }
        }
        // Counted in indices, not bytes. The cap of 65004 on the total keeps it within 16 bits.
        group.first = static_cast<uint16_t>(total);
        total += group.count;
        if (indices != nullptr) index_bytes.insert(index_bytes.end(), indices, indices + group.count * 2u);
        read_groups.push_back(group);
    }
    if (cursor.Failed()) {
        BPC_WarningPrintf("Scene vertex set refused: %s", cursor.Why());
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    // Tested after parsing, so a damaged file reports a load error even on a driver without buffer
    // objects.
    if (!ZE_GL().HasVertexBuffers()) {
        cursor.Fail("vertices", "the driver has no vertex buffer objects");
        BPC_WarningPrintf("Scene vertex set refused: %s", cursor.Why());
        return BPC_SETERROR(BPC_ERR_NO_INTERFACE);
    }

    // 16-bit indices: decoded from little-endian bytes into host order.
    std::vector<uint8_t> vertex_host(vertex_values.size() * 4);
    if (!vertex_host.empty()) std::memcpy(vertex_host.data(), vertex_values.data(), vertex_host.size());
    for (size_t at = 0; at < index_bytes.size(); at += 2) {
        const uint16_t value = BPC_GetU16(index_bytes.data() + at);
        std::memcpy(index_bytes.data() + at, &value, 2);
    }
    if (!vertex_host.empty()) vertex_buffer = UploadBuffer(GL_ARRAY_BUFFER_ARB, vertex_host.data(), vertex_host.size());
    if (!index_bytes.empty()) index_buffer = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_bytes.data(), index_bytes.size());
    // An empty block is no failure: its buffer name stays 0 and Draw refuses the set. If only one
    // of two uploads worked, Reset deletes that one.
    if ((!vertex_host.empty() && vertex_buffer == 0) || (!index_bytes.empty() && index_buffer == 0)) {
        Reset();
        cursor.Fail("vertices", "a GL buffer could not be made or mapped");
        BPC_WarningPrintf("Scene vertex set refused: %s", cursor.Why());
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    // From here nothing can fail, so the members always describe the buffers just made.
    flags = present;
    vertex_size = static_cast<int32_t>(size);
    vertex_count = static_cast<int32_t>(count);
    groups = std::move(read_groups);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Vertexes::Draw() {
    if (vertex_buffer == 0 || index_buffer == 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    ZEGL& layer = ZE_GL();
    layer.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
    layer.BindBuffer(GL_ARRAY_BUFFER_ARB, vertex_buffer);
    // Byte offset of the next component after the 12-byte position. With a normal, UV starts at 24
    // and the second set after it at 32; without one they start at 12 and 20.
    intptr_t offset = 12;
    if (flags & FLAG_NORMAL) {
        layer.SetNormalPointer(GL_FLOAT, vertex_size, reinterpret_cast<const void*>(intptr_t{12}));
        layer.EnableClientState(GL_NORMAL_ARRAY);
        offset = 24;
    } else {
        layer.DisableClientState(GL_NORMAL_ARRAY);
    }
    // Texture coordinate arrays are kept per unit, so the unit must be selected before its pointer
    // and enable calls. UV goes to unit 0 and the second set to unit 6.
    layer.SetClientActiveTexture(0);
    if (flags & FLAG_UV) {
        layer.SetTexCoordPointer(2, GL_FLOAT, vertex_size, reinterpret_cast<const void*>(offset));
        layer.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        offset += 8;
    } else {
        layer.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    layer.SetClientActiveTexture(6);
    if (flags & FLAG_SECOND) {
        layer.SetTexCoordPointer(3, GL_FLOAT, vertex_size, reinterpret_cast<const void*>(offset));
        layer.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        layer.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (flags & FLAG_POSITION) {
        // With a buffer bound to GL_ARRAY_BUFFER_ARB the pointer is an offset into it, so null
        // means the start of the vertex.
        layer.SetVertexPointer(3, GL_FLOAT, vertex_size, nullptr);
        layer.EnableClientState(GL_VERTEX_ARRAY);
    } else {
        layer.DisableClientState(GL_VERTEX_ARRAY);
    }
    const cZE_Interface* ui = cZE_Interface::GetCurrent();
    const bool wire = ui != nullptr && ui->IsOverrideOn();
    for (const cZE_IndexGroup& group : groups) {
        GLenum mode = group.primitive == 0 ? GL_TRIANGLES : group.primitive == 1 ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP;
        if (wire) {
            layer.Enable(GL_CULL_FACE);
            layer.SetCullFace(GL_BACK);
            layer.Enable(GL_DEPTH_TEST);
            layer.SetDepthFunc(GL_LEQUAL);
            mode = GL_LINES;
        }
        // The last argument is a byte offset into the bound index buffer, hence the doubling: a
        // group with first 300 starts at byte 600.
        layer.DrawRangeElements(mode, group.lowest, group.highest, static_cast<GLsizei>(group.count), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(static_cast<intptr_t>(group.first) * 2));
    }
    // Unbinding matters to later draws from client memory, whose pointers GL would otherwise take
    // as offsets into these buffers.
    layer.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    layer.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    layer.DisableClientState(GL_NORMAL_ARRAY);
    layer.DisableClientState(GL_COLOR_ARRAY);
    layer.DisableClientState(GL_VERTEX_ARRAY);
    layer.SetClientActiveTexture(0);
    layer.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    layer.SetClientActiveTexture(6);
    layer.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    return BPC_Error().GetCurrent();
}

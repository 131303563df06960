/** @file WB_SceneWriter.cpp "ZEIO" scene images: header, lights, material slots, cameras, meshes, nodes. */
#include "WB_SceneWriter.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Turns a scene description into one byte image, and builds simple shapes to put into such a
// scene. WB_BuildScene appends to a growing vector through the small put helpers, so the order of
// the calls is the file layout: counts first, then lights, material records, cameras, meshes and
// nodes. Nodes refer to the other parts by key, and the keys are written without a check that they
// exist. The shape builders add vertices first, then indices over them, and return a sub-mesh
// ready for a mesh's parts.
constexpr size_t MATERIAL_RECORD = 340;

// The place is held as an offset and the pointer taken after resize, because growing the vector
// may move its bytes.
void U32(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    BPC_PutU32(out.data() + at, v);
}
void U16(std::vector<uint8_t>& out, uint16_t v) {
    const size_t at = out.size();
    out.resize(at + 2);
    BPC_PutU16(out.data() + at, v);
}
void F32(std::vector<uint8_t>& out, float v) {
    const size_t at = out.size();
    out.resize(at + 4);
    BPC_PutF32(out.data() + at, v);
}
void Zeros(std::vector<uint8_t>& out, size_t n) { out.resize(out.size() + n, 0); }

// Writes nine header words, the interleaved vertices, then the index groups. The vertex count
// comes from the positions alone, so any other component that is not empty must have an entry for
// each of those vertices.
void PutSubMesh(std::vector<uint8_t>& out, const WB_SceneSubMesh& part) {
    const uint32_t count = static_cast<uint32_t>(part.VertexCount());
    const bool has[4] = {!part.positions.empty(), !part.normals.empty(), !part.uvs.empty(), !part.second.empty()};
    const uint32_t sizes[4] = {12, 12, 8, 12};
    uint32_t stride = 0;
    // Only components present add to the stride: positions, normals and uvs give 12 + 12 + 8 = 32
    // bytes.
    for (int i = 0; i < 4; ++i) stride += has[i] ? sizes[i] : 0;
    U32(out, 0);
    F32(out, part.depth_bias);
    U32(out, static_cast<uint32_t>(part.groups.size()));
    U32(out, stride);
    U32(out, count);
    for (bool h : has) U32(out, h ? 1 : 0);
    for (uint32_t v = 0; v < count; ++v) {
        // Positions need no presence test: without them the count is 0 and this loop never runs.
        for (int k = 0; k < 3; ++k) F32(out, part.positions[v * 3 + k]);
        for (int k = 0; has[1] && k < 3; ++k) F32(out, part.normals[v * 3 + k]);
        for (int k = 0; has[2] && k < 2; ++k) F32(out, part.uvs[v * 2 + k]);
        for (int k = 0; has[3] && k < 3; ++k) F32(out, part.second[v * 3 + k]);
    }
    for (const WB_SceneGroup& group : part.groups) {
        U32(out, group.primitive);
        U32(out, static_cast<uint32_t>(group.indices.size()));
        // In an empty group both iterators are the end one and must not be read, hence the tests
        // below that write 0 instead.
        const auto [lo, hi] = std::minmax_element(group.indices.begin(), group.indices.end());
        U16(out, group.indices.empty() ? 0 : *lo);
        U16(out, group.indices.empty() ? 0 : *hi);
        U32(out, 0);
        for (uint16_t index : group.indices) U16(out, index);
        // An odd count gets one spare index, so the next group or sub-mesh starts on a multiple of
        // four: 3 indices take 6 bytes plus 2. The count written above leaves it out.
        if (group.indices.size() % 2 != 0) U16(out, 0);
    }
}
}  // namespace

// The header takes 32 bytes, the four letters and seven words. Its counts are not in the order of
// the sections: the light count comes sixth among the words, though the lights are written first.
std::vector<uint8_t> WB_BuildScene(const WB_Scene& scene) {
    std::vector<uint8_t> out = {'Z', 'E', 'I', 'O'};
    U32(out, 0);
    U32(out, scene.material_records);
    U32(out, static_cast<uint32_t>(scene.meshes.size()));
    U32(out, static_cast<uint32_t>(scene.cameras.size()));
    U32(out, 0);
    U32(out, static_cast<uint32_t>(scene.lights.size()));
    U32(out, static_cast<uint32_t>(scene.nodes.size()));
    for (const WB_SceneLight& light : scene.lights) {
        U32(out, light.key);
        U32(out, light.type);
        out.insert(out.end(), light.argb, light.argb + 4);
        Zeros(out, 4);
        for (float p : light.params) F32(out, p);
        U32(out, light.on);
        for (float v : light.vector) F32(out, v);
    }
    Zeros(out, MATERIAL_RECORD * scene.material_records);
    for (const WB_SceneCamera& camera : scene.cameras) {
        U32(out, camera.key);
        F32(out, camera.fov);
        F32(out, camera.second_angle);
        Zeros(out, 20);
        for (float v : camera.values) F32(out, v);
        U32(out, camera.projection);
    }
    for (const WB_SceneMesh& mesh : scene.meshes) {
        U32(out, mesh.number);
        U32(out, 0);
        U32(out, static_cast<uint32_t>(mesh.parts.size()));
        U32(out, mesh.key);
        for (const WB_SceneSubMesh& part : mesh.parts) PutSubMesh(out, part);
    }
    for (const WB_SceneNode& node : scene.nodes) {
        U32(out, node.word);
        const size_t at = out.size();
        Zeros(out, 64);
        // The limit is one below the field's 64 bytes, so the last byte stays the zero written
        // above however long the name is.
        BPC_PutText(out.data() + at, 63, node.name.c_str());
        U32(out, node.key);
        U32(out, node.parent);
        for (float v : node.matrix) F32(out, v);
        U32(out, static_cast<uint32_t>(node.cameras.size()));
        U32(out, static_cast<uint32_t>(node.lights.size()));
        U32(out, static_cast<uint32_t>(node.meshes.size()));
        // The three lists follow in the order of their counts, with nothing between them to mark
        // where one ends.
        for (uint32_t key : node.cameras) U32(out, key);
        for (uint32_t key : node.lights) U32(out, key);
        for (const WB_SceneMeshInstance& instance : node.meshes) {
            U32(out, 0);
            U32(out, instance.mesh_key);
            U32(out, static_cast<uint32_t>(instance.materials.size()));
            for (uint32_t id : instance.materials) U32(out, id);
        }
    }
    return out;
}

bool WB_WriteScene(const char* path, const WB_Scene& scene) {
    const std::vector<uint8_t> image = WB_BuildScene(scene);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    return file.Close();
}

namespace {
// Adds to three components at once, which keeps them at one entry per vertex as PutSubMesh needs.
void AddVertex(WB_SceneSubMesh& part, const float p[3], const float n[3], float u, float v) {
    part.positions.insert(part.positions.end(), p, p + 3);
    part.normals.insert(part.normals.end(), n, n + 3);
    part.uvs.push_back(u);
    part.uvs.push_back(v);
}
// Two triangles over a row-major (columns + 1) x (rows + 1) vertex lattice starting at `first`.
void AddLattice(WB_SceneSubMesh& part, int32_t first, int32_t columns, int32_t rows) {
    // The group is made once and then shared, so the six faces of a box end up in a single group.
    if (part.groups.empty()) part.groups.push_back({});
    std::vector<uint16_t>& out = part.groups.back().indices;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // Indices are 16 bits wide, so a part can address 65536 vertices: a grid of 255 x 255
            // squares just fits. With first 4 and one column, a square gives the triangles 4, 6, 5
            // and 5, 6, 7.
            const auto at = [&](int32_t rr, int32_t cc) { return static_cast<uint16_t>(first + rr * (columns + 1) + cc); };
            out.insert(out.end(), {at(r, c), at(r + 1, c), at(r, c + 1), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
        }
}
constexpr float PI = 3.14159265358979f;
}  // namespace

// Each face has its own four corners, since a corner shared by three faces would need three
// normals: 24 vertices and 36 indices in all.
WB_SceneSubMesh WB_MeshBox(float sx, float sy, float sz) {
    WB_SceneSubMesh part;
    const float h[3] = {sx / 2, sy / 2, sz / 2};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // v x u is the face's axis: the lattice's triangles then turn anticlockwise seen from outside.
            const int u = (axis + 2) % 3, v = (axis + 1) % 3;
            float n[3] = {0, 0, 0};
            n[axis] = static_cast<float>(sign);
            const int32_t first = part.VertexCount();
            for (int r = 0; r <= 1; ++r)
                for (int c = 0; c <= 1; ++c) {
                    float p[3];
                    p[axis] = sign * h[axis];
                    // The sign mirrors u on the negative faces. Without it their triangles would
                    // turn the same way as those of the opposite face and so face inwards.
                    p[u] = (c ? 1.0f : -1.0f) * h[u] * static_cast<float>(sign);
                    p[v] = (r ? 1.0f : -1.0f) * h[v];
                    AddVertex(part, p, n, static_cast<float>(c), static_cast<float>(r));
                }
            AddLattice(part, first, 1, 1);
        }
    return part;
}

WB_SceneSubMesh WB_MeshGrid(float width, float depth, int32_t cells) {
    WB_SceneSubMesh part;
    // At least one cell, because the divisions below are by this number.
    cells = std::max(cells, 1);
    const float n[3] = {0, 1, 0};
    for (int32_t r = 0; r <= cells; ++r)
        for (int32_t c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / cells, v = static_cast<float>(r) / cells;
            // Moves 0..1 to -0.5..0.5 to centre the grid: width 4 with 2 cells gives x = -2, 0 and
            // 2.
            const float p[3] = {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth};
            AddVertex(part, p, n, u, v);
        }
    AddLattice(part, 0, cells, cells);
    return part;
}

WB_SceneSubMesh WB_MeshSphere(float radius, int32_t slices, int32_t stacks) {
    WB_SceneSubMesh part;
    // Three slices and two stacks are the fewest that enclose a volume.
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    // The last column repeats the first one's positions with u = 1 instead of 0, so the texture
    // does not run backwards across the seam. Rows go from the top pole, phi 0, to the bottom one.
    for (int32_t r = 0; r <= stacks; ++r)
        for (int32_t c = 0; c <= slices; ++c) {
            const float u = static_cast<float>(c) / slices, v = static_cast<float>(r) / stacks;
            // Round the other way from x to z, so the triangles face outwards.
            const float theta = -u * 2 * PI, phi = v * PI;
            const float n[3] = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // Around the origin the unit normal is also the direction of the vertex, so scaling it
            // gives the position.
            const float p[3] = {n[0] * radius, n[1] * radius, n[2] * radius};
            AddVertex(part, p, n, u, v);
        }
    AddLattice(part, 0, slices, stacks);
    return part;
}

WB_SceneSubMesh WB_MeshCylinder(float radius, float height, int32_t slices) {
    WB_SceneSubMesh part;
    slices = std::max(slices, 3);
    for (int32_t r = 0; r <= 1; ++r)
        for (int32_t c = 0; c <= slices; ++c) {
            // The angle grows here, unlike in the sphere, because these rows go from bottom to
            // top. Reversing only one of the two would turn the wall inside out.
            const float u = static_cast<float>(c) / slices, theta = u * 2 * PI;
            const float n[3] = {std::cos(theta), 0.0f, std::sin(theta)};
            const float p[3] = {n[0] * radius, (r - 0.5f) * height, n[2] * radius};
            AddVertex(part, p, n, u, static_cast<float>(r));
        }
    AddLattice(part, 0, slices, 1);
    // Closed at both ends, so a short one is a disc.
    for (int32_t end = 0; end <= 1; ++end) {
        const float up = end ? 1.0f : -1.0f;
        const float n[3] = {0.0f, up, 0.0f};
        const float y = up * height / 2;
        const float centre[3] = {0.0f, y, 0.0f};
        // The caps cannot reuse the wall's rim, whose normals point sideways. With 6 slices the
        // wall has 14 vertices, so the bottom centre is 14 with its rim at 15 to 21, and the top
        // centre is 22.
        const int32_t first = part.VertexCount();
        AddVertex(part, centre, n, 0.5f, 0.5f);
        for (int32_t c = 0; c <= slices; ++c) {
            const float theta = static_cast<float>(c) / slices * 2 * PI;
            const float p[3] = {std::cos(theta) * radius, y, std::sin(theta) * radius};
            // Maps the rim to a circle of radius 0.5 around the middle of the texture.
            AddVertex(part, p, n, 0.5f + std::cos(theta) / 2, 0.5f + std::sin(theta) / 2);
        }
        // Relies on AddLattice above having made the group.
        std::vector<uint16_t>& out = part.groups.back().indices;
        for (int32_t c = 0; c < slices; ++c) {
            // Skips the centre vertex. The rim has slices + 1 points, so k + 1 needs no wrap at
            // the last triangle.
            const auto at = [&](int32_t k) { return static_cast<uint16_t>(first + 1 + k); };
            // The top turns from z to x seen from above, the bottom from x to z seen from below.
            if (end)
                out.insert(out.end(), {static_cast<uint16_t>(first), at(c + 1), at(c)});
            else
                out.insert(out.end(), {static_cast<uint16_t>(first), at(c), at(c + 1)});
        }
    }
    return part;
}

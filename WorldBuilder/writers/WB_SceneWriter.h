/** @file WB_SceneWriter.h "ZEIO" 3D scene files: lights, cameras, meshes and a node tree, plus simple shapes. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WB_SceneLight {
    uint32_t key = 1;
    uint32_t type = 0;  // 0 ambient, 1..3 the other kinds
    uint8_t argb[4] = {255, 0, 0, 0};
    float params[6] = {45.0f, 2.0f, 45.0f, 1.5f, 0.5f, 0.2f};
    uint32_t on = 1;
    float vector[3] = {0.0f, 0.0f, -1.0f};
};

struct WB_SceneCamera {
    uint32_t key = 1;
    float fov = 45.0f;
    float second_angle = 0.0f;
    float values[3] = {0.0f, 0.0f, 0.0f};
    uint32_t projection = 0;  // 1 orthographic
};

// One index group; its lowest and highest vertex are worked out from the indices.
struct WB_SceneGroup {
    uint32_t primitive = 0;  // 0 triangles, 1 fan, other strip
    std::vector<uint16_t> indices;
};

// Vertex components, each either empty or one entry set per vertex (3, 3, 2 and 3 floats).
struct WB_SceneSubMesh {
    float depth_bias = 0.0f;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<float> second;
    std::vector<WB_SceneGroup> groups;
    int32_t VertexCount() const { return static_cast<int32_t>(positions.size() / 3); }
};

struct WB_SceneMesh {
    uint32_t number = 0;
    uint32_t key = 1;
    std::vector<WB_SceneSubMesh> parts;
};

struct WB_SceneMeshInstance {
    uint32_t mesh_key = 1;
    std::vector<uint32_t> materials;  // material resource IDs, one per sub-mesh
};

struct WB_SceneNode {
    uint32_t word = 0;
    std::string name;
    uint32_t key = 0;
    uint32_t parent = 0;  // 0: no parent
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<uint32_t> cameras;
    std::vector<uint32_t> lights;
    std::vector<WB_SceneMeshInstance> meshes;
};

struct WB_Scene {
    std::vector<WB_SceneLight> lights;
    uint32_t material_records = 0;  // written as zero-filled records the scene reader skips
    std::vector<WB_SceneCamera> cameras;
    std::vector<WB_SceneMesh> meshes;
    std::vector<WB_SceneNode> nodes;
};

// Node keys are shaped like IDs: both halves non-zero.
constexpr uint32_t WB_SceneNodeKey(uint16_t n) { return (0x4E00u << 16) | n; }

std::vector<uint8_t> WB_BuildScene(const WB_Scene& scene);
bool WB_WriteScene(const char* path, const WB_Scene& scene);

// Shapes with normals and texture coordinates, as triangle lists in one group, centred on the origin; every
// triangle turns anticlockwise seen from the side its normals face (the engine culls the others).
WB_SceneSubMesh WB_MeshBox(float sx, float sy, float sz);
// A flat grid in the x-z plane, `cells` x `cells` squares.
WB_SceneSubMesh WB_MeshGrid(float width, float depth, int32_t cells);
WB_SceneSubMesh WB_MeshSphere(float radius, int32_t slices, int32_t stacks);
// Upright along y, closed at both ends.
WB_SceneSubMesh WB_MeshCylinder(float radius, float height, int32_t slices);

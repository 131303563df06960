/** @file cZE_Scene_load.cpp The scene file reader: header, lights, cameras, meshes, nodes, then parent links. */
#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Builds a scene's lights, cameras, meshes and nodes from a block of ZEIO bytes in one forward
// pass. LoadZEIO reads the whole file and hands its bytes to LoadZEIOBytes, which checks the
// magic, runs ReadRecords and turns a reader failure into a load error. The sections must be read
// in file order, since the cursor's position is all that tells where the next one starts. Parent
// links come last, because a node may name a parent whose record follows its own.
constexpr size_t HEADER_SIZE = 32;
constexpr size_t MATERIAL_RECORD = 340;
// A lower bound that rules out impossible counts before the loop: with 160 bytes left, at most 10
// meshes can be there.
constexpr size_t MESH_RECORD_MIN = 16;
}  // namespace

int32_t cZE_Scene::LoadZEIO(const char* path) {
    // Cleared before the first early return, so a failed load does not keep the true of an earlier
    // one.
    file_read = false;
    if (path == nullptr || path[0] == '\0') return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_READ_BINARY) == nullptr || !file.IsOpen()) return BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
    const int32_t size = file.GetSize();
    const char* data = file.ReadAll();
    if (data == nullptr || size < 0) {
        BPC_WarningPrintf("Scene file [%s] could not be read whole", path);
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    return LoadZEIOBytes(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

int32_t cZE_Scene::LoadZEIOBytes(const uint8_t* data, size_t size) {
    file_read = false;
    key_comparisons = 0;
    cBPC_Reader cursor(data, size);
    const uint8_t* magic = cursor.Bytes("magic", 4);
    if (magic == nullptr || std::memcmp(magic, "ZEIO", 4) != 0) {
        BPC_WarningPrintf("Scene [%s] refused: not a ZEIO file", name.c_str());
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    const int32_t result = ReadRecords(cursor);
    // The reader keeps its own failure state and reason, so it is asked even though ReadRecords
    // has returned a result.
    if (cursor.Failed()) {
        BPC_WarningPrintf("Scene [%s] refused: %s", name.c_str(), cursor.Why());
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    file_read = !BPC_ISFATAL();
    return result;
}

int32_t cZE_Scene::ReadRecords(cBPC_Reader& cursor) {
    cursor.Skip("header word", 4);
    const uint32_t material_count = cursor.U32("material count");
    const uint32_t mesh_count = cursor.U32("mesh count");
    const uint32_t camera_count = cursor.U32("camera count");
    cursor.Skip("header word", 4);
    const uint32_t light_count = cursor.U32("light count");
    const uint32_t node_count = cursor.U32("node count");
    // The magic and seven words of 4 bytes make 4 + 28 = 32; another position means the reads
    // above no longer match the header.
    if (cursor.Failed() || cursor.Position() != HEADER_SIZE) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    // Every count is checked against the bytes left before anything is made.
    if (!cursor.Holds("light records", light_count, cZE_Light::RECORD_SIZE)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    if (node_count > MAX_NODES - 1) {
        cursor.Fail("node count", "more nodes than a scene holds");
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }

    for (uint32_t i = 0; i < light_count; ++i) {
        auto* light = new cZE_Light();
        light->Read(cursor);
        if (BPC_ISFATAL() || cursor.Failed()) {
            delete light;
            return BPC_SETERROR(BPC_ERR_FILE_LOAD);
        }
        // The ambient light also stays in the list like the others; if there are several, the last
        // one sets the colour.
        if (light->IsAmbientRecord()) std::memcpy(environment.ambient, light->GetColour(), 4);
        // The size before the push is the position this light is about to get. lights and
        // lights_taken must grow together, as one index serves both.
        light_index.emplace(static_cast<uint32_t>(light->GetKey()), lights.size());
        lights.push_back(light);
        lights_taken.push_back(false);
    }
    if (!cursor.Holds("material records", material_count, MATERIAL_RECORD)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    // Widened before the multiplication: 13,000,000 records of 340 bytes are 4,420,000,000, which
    // would wrap in 32 bits.
    cursor.Skip("material records", size_t{material_count} * MATERIAL_RECORD);
    if (!cursor.Holds("camera records", camera_count, cZE_Camera::RECORD_SIZE)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    for (uint32_t i = 0; i < camera_count; ++i) {
        auto* camera = new cZE_Camera();
        camera->Read(cursor);
        if (BPC_ISFATAL() || cursor.Failed()) {
            // Not in the list yet, so it has to be deleted here.
            delete camera;
            return BPC_SETERROR(BPC_ERR_FILE_LOAD);
        }
        camera_index.emplace(static_cast<uint32_t>(camera->GetKey()), cameras.size());
        cameras.push_back(camera);
        cameras_taken.push_back(false);
    }
    if (!cursor.Holds("mesh records", mesh_count, MESH_RECORD_MIN)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    for (uint32_t i = 0; i < mesh_count; ++i) {
        auto* mesh = new cZE_Mesh();
        mesh->SetHandle(handle);
        // Listed before it is read, so a failed read leaves the mesh with the scene and the error
        // path must not delete it. This is also why the index below is the size minus one.
        meshes.push_back(mesh);
        mesh->Read(cursor);
        if (BPC_ISFATAL() || cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
        mesh_index.emplace(static_cast<uint32_t>(mesh->GetSecondKey()), meshes.size() - 1);
    }
    if (!cursor.Holds("node records", node_count, cZE_Node::RECORD_HEADER)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);

    std::vector<cZE_Node*> read_nodes;
    for (uint32_t i = 0; i < node_count; ++i) {
        cZE_Node* node = nullptr;
        // The first record fills a root the scene already has; no second root is made and no new
        // id is taken.
        if (i == 0 && root != nullptr) {
            node = root;
        } else {
            node = new cZE_Node();
            if (!AllocateNodeID(node)) {
                delete node;
                cursor.Fail("node count", "more nodes than a scene holds");
                return BPC_SETERROR(BPC_ERR_FILE_LOAD);
            }
            node->SetScene(this);
            // A first record without a root becomes the root.
            if (i == 0) {
                root = node;
                top_level[node->GetIndex()] = node;
            }
        }
        const int32_t result = node->ReadRecord(this, cursor);
        if (cursor.Failed() || BPC_ISFATAL()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
        // A node whose record gives a non-fatal error stays in the scene but takes no part in the
        // linking below, neither as child nor as parent.
        if (result == BPC_ERR_OK) read_nodes.push_back(node);
    }

    int32_t sub_meshes = 0;
    for (cZE_Node* node : read_nodes) {
        if (!node->HasParentKey()) continue;
        // The root stays on top, and a link that would close a loop is not made.
        for (cZE_Node* other : read_nodes) {
            if (node == root || other == node || other->GetOwnKey() != node->GetParentKey()) continue;
            bool loop = false;
            // Walks up from the wanted parent. If B already hangs under A and A names B, the walk
            // goes B, A, meets the node itself and the link is dropped. The walk ends because the
            // links made so far hold no loop.
            for (const cZE_Node* up = other; up != nullptr && !loop; up = up->GetParent()) loop = up == node;
            // The child comes first, then its parent.
            if (!loop) cZE_Node::AddChild(node, other);
            // The first node with the wanted key decides, even when its link was refused.
            break;
        }
        for (const cZE_Instance* instance : node->GetInstances())
            if (instance->IsMesh()) {
                const cZE_Mesh* mesh = static_cast<const cZE_InstanceMesh*>(instance)->GetMesh();
                if (mesh != nullptr) sub_meshes += static_cast<int32_t>(mesh->GetSubMeshes().size());
            }
    }
    return render_list.Reserve(sub_meshes, sub_meshes);
}

/** @file cZE_Scene.h One loaded 3D model: node tables, cameras, lights, meshes, render list and animation time. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cBPC_String.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"
#include "cZE_Base.h"
#include "cZE_ZMatSort.h"

class cBPC_Reader;
class cZE_Camera;
class cZE_InstanceCamera;
class cZE_InstanceLight;
class cZE_Light;
class cZE_Material;
class cZE_Mesh;
class cZE_Node;
class cZE_RenderTarget;
class cZE_SceneView;

// Finds the loaded material of a material resource ID; the material library answers, null when missing.
using ZE_SceneMaterialLookup = cZE_Material* (*)(uint32_t resource_id);

// Equality of keys that counts its uses, so that the work of matching a file's keys can be measured.
struct cZE_SceneKeyEqual {
    uint64_t* count = nullptr;
    bool operator()(uint32_t a, uint32_t b) const {
        ++*count;
        return a == b;
    }
};
// A file's keys are its maker's choice: the standard hash of an integer is the integer, so keys spaced by the
// table's bucket count would share one chain. The key is mixed (a 32-bit finaliser) before it picks a bucket.
struct cZE_SceneKeyHash {
    size_t operator()(uint32_t key) const {
        key ^= key >> 16;
        key *= 0x7FEB352Du;
        key ^= key >> 15;
        key *= 0x846CA68Bu;
        key ^= key >> 16;
        return key;
    }
};
// Key to the position of the first record of the list that has it.
using cZE_SceneKeyIndex = std::unordered_map<uint32_t, size_t, cZE_SceneKeyHash, cZE_SceneKeyEqual>;

// What a scene needs of the animation it plays.
class cZE_SceneAnimation {
public:
    virtual ~cZE_SceneAnimation() = default;
    virtual double GetLength() const = 0;
};

struct cZE_SceneEnvironment {
    uint8_t ambient[4] = {255, 0, 0, 0};  // alpha, red, green, blue
    std::vector<cZE_InstanceLight*> lights;
    void Reset() {
        ambient[0] = 255;
        ambient[1] = ambient[2] = ambient[3] = 0;
        lights.clear();
    }
};

class cZE_Scene : public cZE_Base {
public:
    static constexpr int32_t TYPE_ID = 0x5343;
    static constexpr int32_t MAX_NODES = 1500;
    static constexpr uint32_t FLAG_CLEARED = 1u << 0;
    static constexpr uint32_t FLAG_DEFAULT_CAMERA = 1u << 1;
    static constexpr uint32_t FLAG_PLAIN_PASS = 1u << 2;
    static constexpr uint32_t FLAG_EXTRA_STEP = 1u << 3;
    static constexpr uint32_t FLAG_CLOCK_STOPPED = 1u << 7;

    cZE_Scene();
    ~cZE_Scene() override;

    int32_t GetTypeID() const override { return TYPE_ID; }
    const char* GetTypeName() const override { return "ZESCENE"; }

    // Reads a scene file; returns the error index. A refused file leaves IsFileRead false (the loader then
    // deletes the scene).
    int32_t LoadZEIO(const char* path);
    bool IsFileRead() const { return file_read; }
    // The same from bytes already in memory.
    int32_t LoadZEIOBytes(const uint8_t* data, size_t size);
    int32_t CreateDefaultCamera();
    // Makes this scene an instance of `source`: copied nodes, lights and cameras, shared meshes.
    int32_t CopyFrom(const cZE_Scene* source);
    void Clear();

    cZE_Node* CreateNode();
    // False when no index is free.
    bool AllocateNodeID(cZE_Node* node);
    bool AdoptNode(cZE_Node* node);
    bool DeleteNode(cID id);
    bool IsNodeID(cID id) const;
    cZE_Node* GetNode(cID id) const;
    cZE_Node* FindNode(const char* name) const;
    int32_t GetNodeIDs(std::vector<cID>& out) const;
    void ClearNodes();
    int32_t GetNodeCount() const;

    cZE_InstanceCamera* GetActiveCamera();
    bool SetActiveCamera(cID camera_id);
    void UseDefaultCamera();
    void UpdateAnimation();
    void SubmitNodes(cZE_Node* first);
    // One frame: animation, render list emptied, the plain or the shader pass, then the list sorted and drawn.
    int32_t Draw(int32_t camera_flag);
    // The plain pass: with the default camera active, every instance of the top-level nodes at pass 4.
    int32_t RenderPass();
    // The shader pass's node walk: top-level nodes without a parent key whose ancestry is visible.
    int32_t RenderNodes();
    // The scene as the shader system reads it.
    cZE_SceneView* GetView() const { return view.get(); }

    // The reader's access to the scene's lists, through indexes built while reading: the first record with the
    // key answers. A light or camera goes to the one instance that claims it; a second claim of it fails `cursor`.
    cZE_Camera* ClaimCamera(uint32_t key, cBPC_Reader& cursor);
    cZE_Light* ClaimLight(uint32_t key, cBPC_Reader& cursor);
    cZE_Mesh* FindMesh(uint32_t key) const;
    // Key comparisons made while the last file was read: they grow with the file, never with its square.
    uint64_t GetKeyComparisons() const { return key_comparisons; }
    void AddCameraInstance(cZE_InstanceCamera* instance) { camera_instances.push_back(instance); }
    void AddLightInstance(cZE_InstanceLight* instance) { environment.lights.push_back(instance); }
    static void SetMaterialLookup(ZE_SceneMaterialLookup lookup);
    static cZE_Material* LookUpMaterial(uint32_t resource_id);

    uint32_t GetFlags() const { return flags; }
    void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    int32_t GetHandle() const { return handle; }
    void SetHandle(int32_t value) { handle = value; }
    cZE_Node* GetRoot() const { return root; }
    const cBPC_String& GetName() const { return name; }
    void SetName(const char* text) { name.Set(text); }
    cZE_SceneEnvironment& GetEnvironment() { return environment; }
    const cZE_SceneEnvironment& GetEnvironment() const { return environment; }
    cZE_ZMatSort& GetRenderList() { return render_list; }
    cZE_InstanceCamera* GetDefaultCamera() const { return default_camera; }
    const std::vector<cZE_InstanceCamera*>& GetCameraInstances() const { return camera_instances; }
    const std::vector<cZE_Light*>& GetLights() const { return lights; }
    const std::vector<cZE_Camera*>& GetCameras() const { return cameras; }
    const std::vector<cZE_Mesh*>& GetMeshes() const { return meshes; }
    double GetAnimationTime() const { return animation_time; }
    void SetAnimationTime(double value) { animation_time = value; }
    void SetLastClock(double value) { last_clock = value; }
    cZE_SceneAnimation* GetAnimation() const { return animation; }
    void SetAnimation(cZE_SceneAnimation* value) { animation = value; }
    cZE_RenderTarget* GetRenderTarget() const { return render_target; }
    void SetRenderTarget(cZE_RenderTarget* value) { render_target = value; }
    cID GetLookAt() const { return look_at; }
    void SetLookAt(cID value) { look_at = value; }

private:
    int32_t ReadRecords(cBPC_Reader& cursor);
    void ReleaseResources();
    // Takes the nodes of a subtree out of both tables and frees their indexes.
    void ForgetSubtree(cZE_Node* node);
    void StoreNode(cZE_Node* node, bool top_level);
    void UpdateNodeList(cZE_Node* first, bool forced);

    std::unique_ptr<cZE_SceneView> view;
    uint32_t flags = 0;
    bool file_read = false;
    int32_t handle = 0;
    cZE_Node* root = nullptr;
    std::vector<cZE_Node*> top_level;
    cBPC_UIDSystem node_ids;
    std::vector<cZE_InstanceCamera*> camera_instances;
    cZE_InstanceCamera* default_camera = nullptr;
    cZE_SceneEnvironment environment;
    cZE_ZMatSort render_list;
    cBPC_String name;
    double animation_time = 0.0;
    double second_time = 0.0;
    double last_clock = 0.0;
    std::vector<cZE_Node*> node_table;
    cID look_at;
    cZE_RenderTarget* render_target = nullptr;
    cZE_SceneAnimation* animation = nullptr;
    std::vector<cZE_Light*> lights;
    std::vector<cZE_Camera*> cameras;
    std::vector<cZE_Mesh*> meshes;
    // Whether an instance took each read light and camera; the scene deletes those left over.
    std::vector<bool> lights_taken;
    std::vector<bool> cameras_taken;
    uint64_t key_comparisons = 0;
    cZE_SceneKeyIndex light_index;
    cZE_SceneKeyIndex camera_index;
    cZE_SceneKeyIndex mesh_index;
};

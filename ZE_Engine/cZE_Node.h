/** @file cZE_Node.h A node of a 3D scene: local and derived matrices, flags, instances and child nodes. */
#pragma once

#include <cstdint>
#include <vector>

#include "ZVec3f.h"
#include "Zmat4f.h"
#include "cBPC_String.h"
#include "cID.h"
#include "cZE_Base.h"

class cBPC_Reader;
class cZE_AniDriver;
class cZE_Instance;
class cZE_Node;
class cZE_Scene;

// Moves a node's local matrix over time (the animation driver); marks the node dirty when it does.
class cZE_NodeDriver {
public:
    virtual ~cZE_NodeDriver() = default;
    virtual void Apply(cZE_Node& node, float time) = 0;
};

class cZE_Node : public cZE_Base {
public:
    static constexpr uint16_t TYPE_INDEX = 0x4E44;
    static constexpr int32_t TYPE_ID = 0x4E44;
    static constexpr uint32_t FLAG_COPIED = 1u << 0;
    static constexpr uint32_t FLAG_DIRTY = 1u << 1;
    static constexpr uint32_t FLAG_VISIBLE = 1u << 2;
    static constexpr uint32_t FLAG_RENDERABLE = 1u << 3;
    static constexpr uint32_t FLAG_COLOUR_KEY = 1u << 4;
    static constexpr uint32_t FLAG_INHERIT = 1u << 5;
    static constexpr int32_t NAME_SIZE = 64;
    // Header of a node record before its camera keys.
    static constexpr int32_t RECORD_HEADER = 152;

    cZE_Node();
    // Copies `source` and its subtree into `scene`, keeping every node's index (used by scene copies).
    cZE_Node(const cZE_Node& source, cZE_Scene* scene);
    ~cZE_Node() override;
    static cZE_Node* NewCopy(const cZE_Node& source, cZE_Scene* scene) { return new cZE_Node(source, scene); }

    int32_t GetTypeID() const override { return TYPE_ID; }
    const char* GetTypeName() const override { return "ZENODE"; }

    // Deletes instances and children; matrices identity; flags dirty, visible, renderable and inherit.
    void Reset();
    // One node record with its camera, light and mesh instances; returns the error index.
    int32_t ReadRecord(cZE_Scene* scene, cBPC_Reader& cursor);
    static void AddChild(cZE_Node* child, cZE_Node* parent);
    // Takes the child out of this node's children without deleting it.
    void RemoveChild(cZE_Node* child);
    int32_t AddInstance(cZE_Instance* instance);
    // True when the matrices were recomputed.
    bool UpdateTransform(float time, bool forced);
    void UpdateWorldMatrix();
    bool IsVisibleInHierarchy() const;
    void SubmitInstances(cZE_Scene* scene, int32_t pass, bool no_recurse);
    void RenderAllInstances(cZE_Scene* scene);
    uint32_t GetColourKey() const;
    // Takes the driver off `first`, its subtree and its following siblings with theirs; matrices stay as they are.
    static void ClearBindingRecursive(cZE_Node* first);
    // Moves the node by the driver's channels at `time`: position, the three rotations about the bind pose,
    // scale, then matrix. Returns the current error index.
    static int32_t ApplyAnimation(cZE_Node* node, cZE_AniDriver* driver, float time);

    uint32_t GetFlags() const { return flags; }
    void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    bool IsVisible() const { return (flags & FLAG_VISIBLE) != 0; }
    bool IsRenderable() const { return (flags & FLAG_RENDERABLE) != 0; }
    void MarkDirty() { flags |= FLAG_DIRTY; }
    cID GetID() const { return id; }
    void SetID(cID value) { id = value; }
    uint16_t GetIndex() const { return static_cast<uint16_t>(id.GetValue() & 0xFFFF); }
    uint32_t GetOwnKey() const { return own_key; }
    uint32_t GetParentKey() const { return parent_key; }
    void SetParentKey(uint32_t value) { parent_key = value; }
    // A parent key whose upper or lower half is 0 names no parent.
    bool HasParentKey() const { return (parent_key & 0xFFFF) != 0 && (parent_key >> 16) != 0; }
    uint32_t GetWord() const { return word; }
    const cBPC_String& GetName() const { return name; }
    void SetName(const char* text) { name.Set(text); }
    cZE_Scene* GetScene() const { return scene; }
    void SetScene(cZE_Scene* value) { scene = value; }
    cZE_NodeDriver* GetDriver() const { return driver; }
    void SetDriver(cZE_NodeDriver* value) { driver = value; }

    cZE_Node* GetParent() const { return parent; }
    cZE_Node* GetFirstChild() const { return first_child; }
    cZE_Node* GetLastChild() const { return last_child; }
    cZE_Node* GetNext() const { return next; }
    cZE_Node* GetPrevious() const { return previous; }
    const std::vector<cZE_Instance*>& GetInstances() const { return instances; }

    const ZVec3f& GetScale() const { return scale; }
    Zmat4f& GetBindMatrix() { return bind; }
    Zmat4f& GetLocalMatrix() { return local; }
    const Zmat4f& GetWorldMatrix() const { return world; }
    const Zmat4f& GetInverseWorld() const { return inverse_world; }
    const Zmat4f& GetNormalMatrix() const { return normal; }
    Zmat4f& GetWorldViewProjection() { return world_view_projection; }
    void SetColour(float r, float g, float b, float a) { colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a; }
    const float* GetColour() const { return colour; }
    // A factor the node's shader receives as "ZESH_Scaler"; 1 when built.
    float GetScaler() const { return scaler; }
    void SetScaler(float value) { scaler = value; }
    void SetFade(float value) { fade = value; }
    void SetPositionOffset(const ZVec3f& value) { offset = value; }
    const ZVec3f& GetPositionOffset() const { return offset; }

private:
    void AddCameraInstance(uint32_t key, cZE_Scene* scene, cBPC_Reader& cursor);
    void AddLightInstance(uint32_t key, cZE_Scene* scene, cBPC_Reader& cursor);
    void AddMeshInstance(cZE_Scene* scene, cBPC_Reader& cursor);
    void ComputeScale();

    cZE_Node* next = nullptr;
    cZE_Node* previous = nullptr;
    uint32_t flags = 0;
    cZE_Node* first_child = nullptr;
    cZE_Node* last_child = nullptr;
    cZE_Node* parent = nullptr;
    uint32_t word = 0;
    cID id;
    uint32_t own_key = 0;
    uint32_t parent_key = 0;
    cBPC_String name;
    ZVec3f scale;
    Zmat4f bind, local, world, inverse_world, normal, world_view_projection;
    std::vector<cZE_Instance*> instances;
    cZE_Scene* scene = nullptr;
    cZE_NodeDriver* driver = nullptr;
    float colour[4] = {1, 1, 1, 1};
    float scaler = 1.0f;
    float fade = 1.0f;
    ZVec3f offset;
};

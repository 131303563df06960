/** @file cZE_Scene.cpp Scene tables, cameras, copies and the per-frame animation and transform walk. */
#include "cZE_Scene.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Mesh.h"
#include "cZE_Node.h"
#include "cZE_SceneView.h"

namespace {
// Holds a scene's nodes, cameras, lights and meshes and moves its animation on. Nodes are found by
// the index inside their ID, through node_table and node_ids, which must agree; top_level lists
// the nodes where the transform walk starts. Cameras and lights are claimed once by key and then
// belong to the claiming instance, while meshes stay with the scene and can be found any number of
// times. Deleting nodes therefore means clearing the tables and instance lists first, because
// these hold plain pointers.
ZE_SceneMaterialLookup material_lookup = nullptr;
}

void cZE_Scene::SetMaterialLookup(ZE_SceneMaterialLookup lookup) { material_lookup = lookup; }
// Null as well while no lookup has been set.
cZE_Material* cZE_Scene::LookUpMaterial(uint32_t resource_id) {
    return material_lookup != nullptr ? material_lookup(resource_id) : nullptr;
}

// The three indexes keep a pointer to this scene's key_comparisons, so their counting is tied to
// this object's address. The ID pool must be initialised before Clear, which resets it.
cZE_Scene::cZE_Scene()
    : view(std::make_unique<cZE_SceneView>(*this)),
      top_level(MAX_NODES, nullptr),
      node_table(MAX_NODES, nullptr),
      light_index(0, cZE_SceneKeyHash(), cZE_SceneKeyEqual{&key_comparisons}),
      camera_index(0, cZE_SceneKeyHash(), cZE_SceneKeyEqual{&key_comparisons}),
      mesh_index(0, cZE_SceneKeyHash(), cZE_SceneKeyEqual{&key_comparisons}) {
    node_ids.Initialise(MAX_NODES, false);
    environment.Reset();
    Clear();
}

cZE_Scene::~cZE_Scene() {
    Clear();
    render_list.Free();
}

// The render list is emptied and the nodes deleted before ReleaseResources frees the meshes and
// unclaimed objects that they could still refer to.
void cZE_Scene::Clear() {
    render_list.Clear();
    handle = 0;
    file_read = false;
    ClearNodes();
    environment.Reset();
    camera_instances.clear();
    delete default_camera;
    default_camera = nullptr;
    flags = (flags & ~(FLAG_DEFAULT_CAMERA | FLAG_PLAIN_PASS | FLAG_EXTRA_STEP)) | FLAG_CLEARED;
    name.Clear();
    animation_time = second_time = last_clock = 0.0;
    look_at.Clear();
    render_target = nullptr;
    animation = nullptr;
    // Together with the earlier flag line this leaves the low eight bits at 0x11: FLAG_CLEARED and
    // bit 4. Higher bits are kept.
    flags = (flags & ~((1u << 5) | (1u << 6) | FLAG_CLOCK_STOPPED)) | (1u << 4);
    std::fill(node_table.begin(), node_table.end(), nullptr);
    ReleaseResources();
}

void cZE_Scene::ReleaseResources() {
    // Instances own the lights and cameras they show; the ones no node took are the scene's.
    for (size_t i = 0; i < lights.size(); ++i)
        if (!lights_taken[i]) delete lights[i];
    for (size_t i = 0; i < cameras.size(); ++i)
        if (!cameras_taken[i]) delete cameras[i];
    lights.clear();
    cameras.clear();
    lights_taken.clear();
    cameras_taken.clear();
    // Meshes have no taken list because FindMesh hands them out without passing on ownership.
    for (cZE_Mesh* mesh : meshes) delete mesh;
    meshes.clear();
    light_index.clear();
    camera_index.clear();
    mesh_index.clear();
}

void cZE_Scene::ClearNodes() {
    if (root != nullptr) {
        // Must come before the delete, since it reads the indexes and child links of the live
        // nodes.
        ForgetSubtree(root);
        delete root;
        root = nullptr;
    }
    // Nodes the reader left outside the root's tree are deleted with their own subtrees.
    for (cZE_Node*& node : node_table)
        if (node != nullptr && node->GetParent() == nullptr) {
            // The loop variable is a reference into node_table, and ForgetSubtree sets that entry
            // to null; without this copy the delete would get a null pointer. Descendants lose
            // their entries in the same call, so the loop does not meet them after they are gone.
            cZE_Node* doomed = node;
            ForgetSubtree(doomed);
            delete doomed;
        }
    std::fill(top_level.begin(), top_level.end(), nullptr);
    std::fill(node_table.begin(), node_table.end(), nullptr);
    node_ids.Reset();
}

void cZE_Scene::ForgetSubtree(cZE_Node* node) {
    const uint16_t index = node->GetIndex();
    // The entry must be this very node. A node that was never stored, or whose index belongs to
    // another node, must not free that other node's place.
    if (index > 0 && index < MAX_NODES && node_table[index] == node) {
        node_table[index] = nullptr;
        top_level[index] = nullptr;
        node_ids.Release(index);
    }
    for (cZE_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) ForgetSubtree(child);
}

// Does no range check: callers pass only nodes whose index is from 1 to MAX_NODES - 1.
void cZE_Scene::StoreNode(cZE_Node* node, bool top) {
    const uint16_t index = node->GetIndex();
    node_table[index] = node;
    if (top) top_level[index] = node;
}

bool cZE_Scene::AllocateNodeID(cZE_Node* node) {
    if (node == nullptr) return false;
    const int32_t index = node_ids.Allocate();
    // Index 0 is not used for nodes, so 1 to 1499 are valid. A higher index from the pool is given
    // back before the call fails.
    if (index <= 0 || index >= MAX_NODES) {
        if (index > 0) node_ids.Release(index);
        return false;
    }
    node->SetID(cID(cZE_Node::TYPE_INDEX, static_cast<uint16_t>(index)));
    node_table[static_cast<size_t>(index)] = node;
    return true;
}

// The scene's ID must be granted first; when the table is full, the new node is deleted again and
// the caller gets null.
cZE_Node* cZE_Scene::CreateNode() {
    auto* node = new cZE_Node();
    if (!AllocateNodeID(node)) {
        BPC_ErrorPrintf("Scene [%s] cannot hold more than %d nodes", name.c_str(), MAX_NODES - 1);
        delete node;
        return nullptr;
    }
    node->SetScene(this);
    StoreNode(node, true);
    return node;
}

// For a node that already carries its index. An occupied place is refused rather than overwritten,
// and the index is reserved so that AllocateNodeID cannot hand it out again.
bool cZE_Scene::AdoptNode(cZE_Node* node) {
    if (node == nullptr) return false;
    const uint16_t index = node->GetIndex();
    if (index == 0 || index >= MAX_NODES || node_table[index] != nullptr) return false;
    node_ids.Reserve(index);
    StoreNode(node, true);
    return true;
}

// The upper 16 bits must be the node type and the lower 16 an index in use. The range test comes
// before the pool is asked, and it also lets GetNode index the table directly.
bool cZE_Scene::IsNodeID(cID id) const {
    const uint32_t value = id.GetValue();
    const uint32_t index = value & 0xFFFF;
    return (value >> 16) == cZE_Node::TYPE_INDEX && index != 0 && index < MAX_NODES &&
           node_ids.IsUsed(static_cast<int32_t>(index));
}

cZE_Node* cZE_Scene::GetNode(cID id) const {
    return IsNodeID(id) ? node_table[id.GetValue() & 0xFFFF] : nullptr;
}

// Deletes the node with its whole subtree. IDs are released and instances collected while the tree
// is still linked; only then is the node cut from its parent and deleted.
bool cZE_Scene::DeleteNode(cID id) {
    cZE_Node* node = GetNode(id);
    if (node == nullptr) return false;
    ForgetSubtree(node);
    // Instances going with the subtree leave the scene's lists first.
    std::vector<const cZE_Instance*> going;
    // The lambda receives itself as an argument, since it cannot otherwise name itself to recurse.
    const auto collect = [&](auto&& self, const cZE_Node* n) -> void {
        for (const cZE_Instance* instance : n->GetInstances()) going.push_back(instance);
        for (const cZE_Node* c = n->GetFirstChild(); c != nullptr; c = c->GetNext()) self(self, c);
    };
    collect(collect, node);
    const auto gone = [&](const cZE_Instance* i) { return std::find(going.begin(), going.end(), i) != going.end(); };
    // Both lists hold plain pointers, which would dangle once the subtree is deleted.
    std::erase_if(camera_instances, gone);
    std::erase_if(environment.lights, gone);
    if (node->GetParent() != nullptr) node->GetParent()->RemoveChild(node);
    if (node == root) root = nullptr;
    delete node;
    return true;
}

// When several nodes share a name, the one with the lowest index is returned.
cZE_Node* cZE_Scene::FindNode(const char* text) const {
    if (text == nullptr || text[0] == '\0') return nullptr;
    for (cZE_Node* node : node_table)
        if (node != nullptr && node->GetName() == cBPC_String(text)) return node;
    return nullptr;
}

int32_t cZE_Scene::GetNodeCount() const {
    return static_cast<int32_t>(std::count_if(node_table.begin(), node_table.end(), [](cZE_Node* n) { return n != nullptr; }));
}

int32_t cZE_Scene::GetNodeIDs(std::vector<cID>& out) const {
    out.clear();
    out.reserve(static_cast<size_t>(GetNodeCount()) + 1);
    for (cZE_Node* node : node_table)
        if (node != nullptr) out.push_back(node->GetID());
    return static_cast<int32_t>(out.size());
}

int32_t cZE_Scene::CreateDefaultCamera() {
    delete default_camera;
    auto* camera = new cZE_Camera();
    default_camera = new cZE_InstanceCamera(camera);
    camera->SetCameraFlag(cZE_Camera::FLAG_ORTHOGRAPHIC, false);
    camera->SetPlanes(0.01f, 1000.0f);
    camera->SetViewportRect(0, 0, 1, 1);
    camera->SetColour(255, 50, 50, 50);
    camera->SetActive(true);
    // An existing root is reused, and the lines below overwrite elements 12 to 14 of its local
    // matrix with 0, 0 and 15.
    if (root == nullptr) root = CreateNode();
    if (root == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    root->GetLocalMatrix().m[12] = 0.0f;
    root->GetLocalMatrix().m[13] = 0.0f;
    root->GetLocalMatrix().m[14] = 15.0f;
    root->MarkDirty();
    // Forced, so the world transform is current before the first animation walk.
    root->UpdateTransform(0.0f, true);
    flags |= FLAG_DEFAULT_CAMERA;
    return render_list.Reserve(100, 100);
}

// The first active camera in list order wins. The default camera is switched off for the search
// and switched on again only if no instance is active, so calling this can change camera state.
// Without camera instances the default camera is returned as it is, which may be null.
cZE_InstanceCamera* cZE_Scene::GetActiveCamera() {
    if (camera_instances.empty()) return default_camera;
    cZE_Camera* fallback = default_camera != nullptr ? default_camera->GetCamera() : nullptr;
    if (fallback != nullptr) fallback->SetActive(false);
    for (cZE_InstanceCamera* instance : camera_instances)
        if (instance->GetCamera() != nullptr && instance->GetCamera()->IsActive()) return instance;
    if (fallback != nullptr) fallback->SetActive(true);
    return default_camera;
}

void cZE_Scene::UseDefaultCamera() {
    for (cZE_InstanceCamera* instance : camera_instances)
        if (instance->GetCamera() != nullptr) instance->GetCamera()->SetActive(false);
    if (default_camera != nullptr && default_camera->GetCamera() != nullptr) default_camera->GetCamera()->SetActive(true);
}

bool cZE_Scene::SetActiveCamera(cID camera_id) {
    // Starting from the default camera means that an unknown ID returns false and still leaves one
    // camera active, if a default exists.
    UseDefaultCamera();
    for (cZE_InstanceCamera* instance : camera_instances) {
        cZE_Camera* camera = instance->GetCamera();
        if (camera == nullptr || camera->GetID() != camera_id) continue;
        camera->SetActive(true);
        if (default_camera != nullptr && default_camera->GetCamera() != nullptr)
            default_camera->GetCamera()->SetActive(false);
        return true;
    }
    return false;
}

int32_t cZE_Scene::CopyFrom(const cZE_Scene* source) {
    if (source == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // Covers the plain-pass and extra-step flags and bits 4 to 6. FLAG_DEFAULT_CAMERA and
    // FLAG_CLOCK_STOPPED lie outside the mask, so this scene keeps its own.
    const uint32_t copied = 0x7Cu;  // bits 2 to 6
    flags = (flags & ~copied) | (source->flags & copied) | FLAG_CLEARED;
    animation_time = source->animation_time;
    second_time = source->second_time;
    last_clock = source->last_clock;
    name.Assign(source->name);
    name.Append("-INSTANCE");
    look_at.Clear();
    render_target = nullptr;
    animation = nullptr;
    render_list.Reserve(std::max(source->render_list.GetOpaqueCapacity(), 1), source->render_list.GetBlendedCapacity());
    // Goes through DeleteNode so that the old tree's instances also leave the camera and light
    // lists.
    if (root != nullptr) DeleteNode(root->GetID());
    root = nullptr;
    if (source->root != nullptr) root = cZE_Node::NewCopy(*source->root, this);
    for (int i = 0; i < 4; ++i) environment.ambient[i] = source->environment.ambient[i];
    return BPC_Error().GetCurrent();
}

namespace {
// The one object of `list` with `key` for its first claimer. Copying it for each further key would let a file of
// keys grow without bound, and sharing it would leave it owned twice: a second claim fails the file instead.
template <class T>
T* SceneClaim(const cZE_SceneKeyIndex& index, const std::vector<T*>& list, std::vector<bool>& taken, uint32_t key,
              cBPC_Reader& cursor, const char* field) {
    const auto found = index.find(key);
    // An unknown key gives null without failing the file; only a second claim of the same record
    // does that.
    if (found == index.end()) return nullptr;
    if (taken[found->second]) {
        cursor.Fail(field, "names a record that an earlier key already took");
        return nullptr;
    }
    taken[found->second] = true;
    return list[found->second];
}
}  // namespace

cZE_Camera* cZE_Scene::ClaimCamera(uint32_t key, cBPC_Reader& cursor) {
    return SceneClaim(camera_index, cameras, cameras_taken, key, cursor, "node camera key");
}

cZE_Light* cZE_Scene::ClaimLight(uint32_t key, cBPC_Reader& cursor) {
    return SceneClaim(light_index, lights, lights_taken, key, cursor, "node light key");
}

cZE_Mesh* cZE_Scene::FindMesh(uint32_t key) const {
    const auto found = mesh_index.find(key);
    return found == mesh_index.end() ? nullptr : meshes[found->second];
}

// With an animation and a running clock, time grows by the clock's advance since the last call.
// With the clock stopped the time stays where it is, and without an animation it is held at 0.
void cZE_Scene::UpdateAnimation() {
    if ((flags & FLAG_CLOCK_STOPPED) == 0 && animation != nullptr) {
        const double clock = ZE_GetTime();
        animation_time += clock - last_clock;
        last_clock = clock;
        // Restarts at 0 and drops the excess: with a length of 2.0, a time of 1.95 plus a step of
        // 0.1 gives 2.05 and so 0.0, not 0.05.
        if (animation_time > animation->GetLength()) animation_time = 0.0;
    } else if (animation == nullptr) {
        animation_time = second_time = 0.0;
    }
    // Limits the walk to indexes handed out so far and keeps it inside the table.
    const uint32_t highest = std::min<uint32_t>(node_ids.GetHighest(), MAX_NODES - 1);
    for (uint32_t i = 0; i <= highest; ++i) {
        cZE_Node* node = top_level[i];
        if (node == nullptr || node->HasParentKey() || !node->IsVisibleInHierarchy()) continue;
        UpdateNodeList(node, false);
        if (BPC_ISFATAL()) return;
    }
}

void cZE_Scene::UpdateNodeList(cZE_Node* first, bool forced) {
    for (cZE_Node* node = first; node != nullptr; node = node->GetNext()) {
        if (!node->IsVisibleInHierarchy()) continue;
        // The result becomes the forced argument for the children, so they are recomputed when
        // their parent moved even if nothing of their own changed. A hidden node is skipped with
        // its whole subtree.
        const bool changed = node->UpdateTransform(static_cast<float>(animation_time), forced);
        UpdateNodeList(node->GetFirstChild(), changed);
        if (BPC_ISFATAL()) return;
    }
}

// Follows the sibling chain from the given node and does not descend to children itself. A node
// needs to be visible and, if it has a parent, to have a visible ancestry.
void cZE_Scene::SubmitNodes(cZE_Node* first) {
    for (cZE_Node* node = first; node != nullptr; node = node->GetNext())
        if (node->IsVisible() && (node->GetParent() == nullptr || node->GetParent()->IsVisibleInHierarchy()))
            node->SubmitInstances(this, 4, false);
}

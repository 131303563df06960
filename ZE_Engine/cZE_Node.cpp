/** @file cZE_Node.cpp Node records, transform updates, copies and submission of a node's instances. */
#include "cZE_Node.h"

#include <cmath>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_LiveHandles.h"
#include "cBPC_Reader.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Light.h"
#include "cZE_Mesh.h"
#include "cZE_Scene.h"

// Keeps a tree of scene nodes, each owning its instances and its children. ReadRecord fills a node
// from a scene file and asks the scene for the cameras, lights and meshes its instances refer to;
// the copy constructor duplicates a whole subtree instead. UpdateTransform derives the world,
// inverse and normal matrices from the local one and the parent's world matrix, so parents must be
// updated before children. The Submit and Render methods then hand the instances on for drawing.
cZE_Node::cZE_Node() {
    Reset();
    BPC_LiveHandles().Enter(BPC_HANDLE_ZE_NODE, this);
}

// Works depth first: the node's own fields, then clones of its instances, then its children
// through this same constructor. The driver is not copied, so the new node stands still until it
// is given one.
cZE_Node::cZE_Node(const cZE_Node& source, cZE_Scene* owner) : cZE_Base() {
    Reset();
    BPC_LiveHandles().Enter(BPC_HANDLE_ZE_NODE, this);
    id = source.id;
    own_key = source.own_key;
    word = source.word;
    scene = owner;
    // Only the copied and inherit bits come from the source. A hidden source therefore gives a
    // visible, renderable copy, and the dirty bit makes the next UpdateTransform recompute its
    // matrices.
    flags = (source.flags & (FLAG_COPIED | FLAG_INHERIT)) | FLAG_DIRTY | FLAG_VISIBLE | FLAG_RENDERABLE;
    bind = source.bind;
    local = source.local;
    world = source.world;
    inverse_world = source.inverse_world;
    normal = source.normal;
    name.Assign(source.name);
    for (int i = 0; i < 4; ++i) colour[i] = source.colour[i];
    scaler = source.scaler;
    offset = source.offset;
    scale = ZVec3f{1.0f, 1.0f, 1.0f};
    for (const cZE_Instance* instance : source.instances) {
        cZE_Instance* clone = instance->Clone();
        if (owner != nullptr && clone->IsLight()) owner->AddLightInstance(static_cast<cZE_InstanceLight*>(clone));
        if (owner != nullptr && clone->IsCamera()) owner->AddCameraInstance(static_cast<cZE_InstanceCamera*>(clone));
        clone->SetNode(this);
        instances.push_back(clone);
    }
    // The node is adopted before its children are built, so the scene receives parents ahead of
    // their children.
    if (owner != nullptr) owner->AdoptNode(this);
    for (const cZE_Node* child = source.first_child; child != nullptr; child = child->next) {
        cZE_Node* copy = new cZE_Node(*child, owner);
        // The constructor call copies the child's whole subtree, so this loop only links direct
        // children. Each copy's parent key is then set from this node's ID.
        copy->parent_key = id.GetValue();
        AddChild(copy, this);
    }
}

// Does not unlink the node from its parent. A child that is to be deleted on its own must first go
// through RemoveChild, or the parent's list keeps a dangling pointer.
cZE_Node::~cZE_Node() {
    BPC_LiveHandles().Leave(this);
    Reset();
}

void cZE_Node::Reset() {
    bind.SetIdentity();
    local.SetIdentity();
    world.SetIdentity();
    inverse_world.SetIdentity();
    normal.SetIdentity();
    world_view_projection.SetIdentity();
    flags = FLAG_DIRTY | FLAG_VISIBLE | FLAG_RENDERABLE | FLAG_INHERIT;
    // The driver is only forgotten, not deleted, because the node does not own it.
    driver = nullptr;
    word = own_key = parent_key = 0;
    name.Clear();
    SetColour(1, 1, 1, 1);
    fade = 1.0f;
    offset = ZVec3f{};
    scale = ZVec3f{1.0f, 1.0f, 1.0f};
    for (cZE_Instance* instance : instances) delete instance;
    instances.clear();
    for (cZE_Node* child = first_child; child != nullptr;) {
        // Read before the delete, since the child's memory is gone afterwards. Deleting the child
        // runs its own Reset, which takes the rest of the subtree with it.
        cZE_Node* following = child->next;
        delete child;
        child = following;
    }
    first_child = last_child = nullptr;
    scene = nullptr;
}

// Appends at the end, so children keep the order in which they were added. The child must not
// still be linked elsewhere, because its old links are overwritten without being repaired.
void cZE_Node::AddChild(cZE_Node* child, cZE_Node* parent) {
    if (child == nullptr || parent == nullptr) return;
    child->parent = parent;
    child->next = nullptr;
    child->previous = parent->last_child;
    if (parent->last_child != nullptr)
        parent->last_child->next = child;
    else
        parent->first_child = child;
    parent->last_child = child;
}

void cZE_Node::RemoveChild(cZE_Node* child) {
    if (child == nullptr || child->parent != this) return;
    if (child->previous != nullptr) child->previous->next = child->next; else first_child = child->next;
    if (child->next != nullptr) child->next->previous = child->previous; else last_child = child->previous;
    child->next = child->previous = child->parent = nullptr;
}

int32_t cZE_Node::AddInstance(cZE_Instance* instance) {
    if (instance != nullptr) instances.push_back(instance);
    return BPC_Error().GetCurrent();
}

// Takes each axis scale as the length of a row of the bind matrix: a row of 0, 3, 4 gives 5. A
// zero row gives 1, so no axis ends up with a scale of 0.
void cZE_Node::ComputeScale() {
    float* s[3] = {&scale.x, &scale.y, &scale.z};
    for (int row = 0; row < 3; ++row) {
        const float* m = bind.m + row * 4;
        const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        *s[row] = length > 0.0f ? length : 1.0f;
    }
}

int32_t cZE_Node::ReadRecord(cZE_Scene* owner, cBPC_Reader& cursor) {
    if (owner == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // The fixed part is 4 + 64 + 4 + 4 + 64 + 12 = 152 bytes, which is RECORD_HEADER; the fields
    // must be read in this order.
    word = cursor.U32("node word");
    // A name that fills its field is cut to 63 characters.
    std::string text = cursor.Text("node name", NAME_SIZE);
    if (text.size() >= NAME_SIZE) text.resize(NAME_SIZE - 1);
    own_key = cursor.U32("node key");
    parent_key = cursor.U32("node parent key");
    for (float& v : local.m) v = cursor.F32("node matrix");
    const uint32_t camera_count = cursor.U32("node camera count");
    const uint32_t light_count = cursor.U32("node light count");
    const uint32_t mesh_count = cursor.U32("node mesh count");
    // Checks both counts against the remaining bytes before the key loops run, so a damaged count
    // fails here instead of driving a long loop.
    cursor.Holds("node camera keys", camera_count, 4);
    cursor.Holds("node light keys", light_count, 4);
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    name.Set(text.c_str());
    // The record's matrix becomes the rest pose that animation starts from. ComputeScale reads
    // bind, so it has to come after this copy.
    bind = local;
    ComputeScale();
    MarkDirty();
    for (uint32_t i = 0; i < camera_count && cursor.IsOK(); ++i)
        AddCameraInstance(cursor.U32("node camera key"), owner, cursor);
    if (cZE_InstanceCamera* active = owner->GetActiveCamera(); active != nullptr && active->GetCamera() != nullptr)
        active->GetCamera()->SetActive(true);
    for (uint32_t i = 0; i < light_count && cursor.IsOK(); ++i)
        AddLightInstance(cursor.U32("node light key"), owner, cursor);
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    // Each mesh-instance record is at least 12 bytes.
    if (!cursor.Holds("node mesh instances", mesh_count, 12)) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    for (uint32_t i = 0; i < mesh_count && cursor.IsOK(); ++i) AddMeshInstance(owner, cursor);
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    return BPC_Error().GetCurrent();
}

void cZE_Node::AddCameraInstance(uint32_t key, cZE_Scene* owner, cBPC_Reader& cursor) {
    cZE_Camera* camera = owner->ClaimCamera(key, cursor);
    // A key that yields no camera adds no instance and sets no error here.
    if (camera == nullptr) return;
    auto* instance = new cZE_InstanceCamera(camera);
    instance->SetNode(this);
    instances.push_back(instance);
    owner->AddCameraInstance(instance);
}

void cZE_Node::AddLightInstance(uint32_t key, cZE_Scene* owner, cBPC_Reader& cursor) {
    cZE_Light* light = owner->ClaimLight(key, cursor);
    if (light == nullptr) return;
    auto* instance = new cZE_InstanceLight(light);
    instance->SetNode(this);
    owner->AddLightInstance(instance);
    instances.push_back(instance);
}

void cZE_Node::AddMeshInstance(cZE_Scene* owner, cBPC_Reader& cursor) {
    cursor.Skip("mesh instance word", 4);
    const uint32_t mesh_key = cursor.U32("mesh instance key");
    const uint32_t material_count = cursor.CountOf("mesh instance material count", 4);
    if (cursor.Failed()) return;
    cZE_Mesh* mesh = owner->FindMesh(mesh_key);
    if (mesh == nullptr) {
        // An unknown mesh is not an error, but its material IDs, 4 bytes each, must be passed over
        // so that the cursor stands at the next mesh instance.
        cursor.Skip("mesh instance materials", size_t{material_count} * 4);
        return;
    }
    auto* instance = new cZE_InstanceMesh(mesh);
    instance->SetNode(this);
    for (uint32_t i = 0; i < material_count; ++i) {
        cZE_Material* material = cZE_Scene::LookUpMaterial(cursor.U32("mesh instance material"));
        if (material == nullptr) BPC_ErrorPrintf("Node has Submesh which has not got a material - [%s]\n", name.c_str());
        // Called for a missing material too, because cZE_Mesh::Render pairs sub-mesh i with
        // material i and leaving one out would shift those after it.
        instance->AddMaterial(material);
    }
    instances.push_back(instance);
}

bool cZE_Node::UpdateTransform(float time, bool forced) {
    // Runs before the dirty test because the driver is what marks a moving node dirty.
    if (driver != nullptr) driver->Apply(*this, time);
    if ((flags & FLAG_DIRTY) == 0 && !forced) return false;
    if (parent == nullptr) {
        world = local;
    } else {
        Zmat4f::Multiply(world, local, parent->world);
        // Without the inherit flag the node keeps its own rotation and scale but still follows the
        // parent's position. Under a parent scaled by 2 at the origin, a local x of 3 lands at 6
        // while the node keeps its size.
        if ((flags & FLAG_INHERIT) == 0)
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) world.m[row * 4 + column] = local.m[row * 4 + column];
    }
    // Added after the parent's matrix, so the offset is in world space and is not turned or scaled
    // by the parent.
    world.m[12] += offset.x;
    world.m[13] += offset.y;
    world.m[14] += offset.z;
    Zmat4f inverse;
    // A matrix that cannot be inverted, such as one with a zero scale, leaves the previous inverse
    // and normal matrices in place.
    if (Zmat4f::Invert(world, inverse)) {
        inverse_world = inverse;
        for (int row = 0; row < 3; ++row) {
            // The transposed inverse keeps normals perpendicular under uneven scaling: an axis
            // stretched by 2 gets a factor of 0.5.
            for (int column = 0; column < 3; ++column) normal.m[row * 4 + column] = inverse.m[column * 4 + row];
            normal.m[row * 4 + 3] = 0.0f;
        }
        normal.m[12] = inverse.m[12];
        normal.m[13] = inverse.m[13];
        normal.m[14] = inverse.m[14];
        normal.m[15] = 1.0f;
    }
    flags &= ~FLAG_DIRTY;
    return true;
}

// Puts the subtree back to its bind pose, or to time 0 of its drivers, working from parent to
// child because each child multiplies by its parent's world matrix.
void cZE_Node::UpdateWorldMatrix() {
    local = bind;
    if (driver != nullptr) driver->Apply(*this, 0.0f);
    if ((flags & FLAG_DIRTY) != 0) UpdateTransform(0.0f, true);
    for (cZE_Node* child = first_child; child != nullptr; child = child->next) child->UpdateWorldMatrix();
}

bool cZE_Node::IsVisibleInHierarchy() const {
    for (const cZE_Node* node = this; node != nullptr; node = node->parent)
        if (!node->IsVisible()) return false;
    return true;
}

// The renderable flag holds back only this node's own instances; its children are still visited. A
// child that is hidden or not renderable is skipped with its whole subtree, and a hidden ancestor
// above the starting node stops the children as well.
void cZE_Node::SubmitInstances(cZE_Scene* owner, int32_t pass, bool no_recurse) {
    if (IsRenderable())
        for (cZE_Instance* instance : instances) instance->Render(pass, owner);
    if (no_recurse) return;
    for (cZE_Node* child = first_child; child != nullptr; child = child->next)
        if (child->IsVisible() && child->IsRenderable() && child->IsVisibleInHierarchy())
            child->SubmitInstances(owner, pass, false);
}

// Ignores the visible and renderable flags and does not descend to children.
void cZE_Node::RenderAllInstances(cZE_Scene* owner) {
    for (cZE_Instance* instance : instances) instance->Render(4, owner);
}

namespace {
// Truncation toward zero; a script may set any number, and a cast of one outside int's range is undefined.
uint32_t TruncatedBits(float value) {
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0u;
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}
}  // namespace

uint32_t cZE_Node::GetColourKey() const {
    uint32_t packed = 0;
    const int shifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha
    // Colour 1, 0.5, 0 with alpha 1 packs to 0xFFFF7F00, as 127.5 is truncated to 127. Values
    // above 1 wrap instead of saturating: 2 gives 510, which keeps 254.
    for (int i = 0; i < 4; ++i) packed |= (TruncatedBits(colour[i] * 255.0f) & 0xFFu) << shifts[i];
    if (flags & FLAG_COLOUR_KEY) packed += 13771u;
    packed += TruncatedBits(fade * 171717.0f);
    return packed;
}

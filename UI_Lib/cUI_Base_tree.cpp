/** @file cUI_Base_tree.cpp Element base: the element tree, transforms, anchoring, position/scale/rotation setters. */
#include <algorithm>
#include <cmath>

#include "UI_NameHash.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"

namespace {
constexpr float kBaseTreePi = 3.1415927f;
constexpr float kRadians = kBaseTreePi / 180.0f;

bool UIReady() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr && ui->IsReady();
}
// Removes the first match and keeps the order of the rest. False means the element was not in the
// list.
bool Erase(std::vector<cUI_Base*>& list, const cUI_Base* element) {
    const auto it = std::find(list.begin(), list.end(), element);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
// An element moved into another scene's tree answers to that scene, with everything below it.
void SetSceneDown(cUI_Base* e, cUI_Scene* scene) {
    e->SetScene(scene);
    for (cUI_Base* child : e->GetChildren()) SetSceneDown(child, scene);
}
// A subtree leaving the tree is forgotten by the scene that holds the tree and by the one it names, if another.
void ForgetInScenes(cUI_Base* root, cUI_Scene* holder) {
    // The two scenes can differ, and each may hold pointers into the subtree. A scene that is both
    // is asked once.
    if (holder != nullptr) holder->ForgetTree(root);
    if (root->GetScene() != nullptr && root->GetScene() != holder) root->GetScene()->ForgetTree(root);
}
// The layer system of the nearest menu above `e` (itself included) that draws through its own, if any.
cZE_ZPlane_System* OwnLayersAbove(cUI_Base* e) {
    // Starts at the element passed in, so a caller that wants only the menus above must pass the
    // parent.
    for (; e != nullptr; e = e->GetParent())
        if (cZE_ZPlane_System* own = e->GetOwnLayerSystem()) return own;
    return nullptr;
}
// A subtree about to move out of a menu drawing through its own layers gives them up first, while its batches are
// still found there; such menus attach their subtrees again.
bool LeaveOwnLayersBeforeMove(cUI_Base* e) {
    // Only the root of the subtree is tested. The result tells the caller whether the subtree has
    // to join the scene's layers once it is in its new place.
    if ((e->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES) == 0) return false;
    e->LeaveOwnLayers(OwnLayersAbove(e->GetParent()));
    if (e->GetScene() != nullptr) e->GetScene()->MarkStaticLayersForRebuild();
    return true;
}
ZVec3f Mul(const ZVec3f& a, const ZVec3f& b) { return ZVec3f{a.x * b.x, a.y * b.y, a.z * b.z}; }
// The divisor must be nonzero in each component. The callers divide by a parent's world scale.
ZVec3f Div(const ZVec3f& a, const ZVec3f& b) { return ZVec3f{a.x / b.x, a.y / b.y, a.z / b.z}; }
ZVec3f Add(const ZVec3f& a, const ZVec3f& b) { return ZVec3f{a.x + b.x, a.y + b.y, a.z + b.z}; }
ZVec3f Sub(const ZVec3f& a, const ZVec3f& b) { return ZVec3f{a.x - b.x, a.y - b.y, a.z - b.z}; }
}  // namespace

// --- tree ---

bool cUI_Base::HasAncestorID(cID ancestor) const {
    for (const cUI_Base* up = parent; up != nullptr; up = up->parent)
        if (up->id == ancestor) return true;
    return false;
}

bool cUI_Base::IsUnder(cID ancestor) const { return parent != nullptr && (parent->id == ancestor || parent->HasAncestorID(ancestor)); }

// Searches depth first, testing a child before what lies below it, so the first match in that
// order wins. The outputs are written only on success, and the owner is the direct parent of the
// match.
bool cUI_Base::FindChildNode(cID child_id, cUI_Base** found, cUI_Base** owner) {
    if (found == nullptr || owner == nullptr) return false;
    for (cUI_Base* child : children) {
        if (child->id == child_id) {
            *found = child;
            *owner = this;
            return true;
        }
        if (child->FindChildNode(child_id, found, owner)) return true;
    }
    return false;
}

cUI_Base* cUI_Base::FindChildByID(cID child_id) {
    // An incomplete ID is refused up front, so it cannot match an element whose ID is equally
    // incomplete.
    if (child_id.GetTypeIndex() == 0 || child_id.GetItemIndex() == 0) return nullptr;
    cUI_Base* found = nullptr;
    cUI_Base* owner = nullptr;
    return FindChildNode(child_id, &found, &owner) ? found : nullptr;
}

cUI_Base* cUI_Base::FindChildByName(const char* name) {
    // Names are compared by hash alone, so two names with the same hash count as equal. A hash of
    // 0 finds nothing.
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return nullptr;
    for (cUI_Base* child : children) {
        if (child->name_hash == hash) return child;
        if (cUI_Base* below = child->FindChildByName(name)) return below;
    }
    return nullptr;
}

cUI_Base* cUI_Base::FindChildByFocusOrder(int16_t order) {
    for (cUI_Base* child : children) {
        if (child->focus_order == order) return child;
        if (cUI_Base* below = child->FindChildByFocusOrder(order)) return below;
    }
    return nullptr;
}

// Looks at direct children only, unlike FindChildByID, which searches the whole subtree.
cUI_Base* cUI_Base::FindChildNodeByID(cID child_id) const {
    for (cUI_Base* child : children)
        if (child->id == child_id) return child;
    return nullptr;
}

// An element with a parent is taken from the parent's list, and a top-level one from the scene's
// list. The scene argument matters only in the second case, and the element's own scene pointer is
// kept in both.
bool cUI_Base::Unlink(cUI_Scene* in_scene) {
    if (parent != nullptr) {
        const bool found = Erase(parent->children, this);
        parent = nullptr;
        return found;
    }
    cUI_Scene* where = in_scene != nullptr ? in_scene : scene;
    return where != nullptr && Erase(where->GetElements(), this);
}

// Moves the child to the end of this element's list. A refused child gives null and leaves both
// trees unchanged.
cUI_Base* cUI_Base::AddChild(cUI_Base* child, cUI_Scene* in_scene) {
    if (child == nullptr || child->id.GetTypeIndex() == 0 || child->id.GetItemIndex() == 0) return nullptr;
    // An element never goes under itself or under one of its own descendants.
    for (const cUI_Base* up = this; up != nullptr; up = up->parent)
        if (up == child) return nullptr;
    // Saved now because SetSceneDown overwrites it, and the old scene still has to forget the
    // subtree.
    cUI_Scene* const old_scene = child->scene;
    // Has to come before Unlink: the old menu's layer system is found by walking up from the
    // child's parent.
    const bool left_own_layers = LeaveOwnLayersBeforeMove(child);
    child->Unlink(in_scene != nullptr ? in_scene : scene);
    children.push_back(child);
    child->parent = this;
    child->SetParentID(id);
    // When this element has no scene, the child keeps the scene it had.
    if (scene != nullptr && old_scene != scene) {
        if (old_scene != nullptr) old_scene->ForgetTree(child);
        SetSceneDown(child, scene);
    }
    if (child->scene != nullptr) child->scene->MarkChanged();
    if (GetKind() == UILIB_TYPEID::Menu && (GetMenuFlags() & 0x40u) != 0 && scene != nullptr) scene->MarkStaticLayersForRebuild();
    // Comes last, because joining reads the scene the subtree has just been given.
    if (left_own_layers) child->JoinSceneLayers();
    return child;
}

// Takes a descendant at any depth out of the tree without deleting it. The caller receives the
// pointer and decides what becomes of the element.
cUI_Base* cUI_Base::DetachChild(cID child_id) {
    cUI_Base* found = nullptr;
    cUI_Base* owner = nullptr;
    if (!FindChildNode(child_id, &found, &owner)) return nullptr;
    // Needs the parent link, which is cleared two steps below.
    LeaveOwnLayersBeforeMove(found);
    Erase(owner->children, found);
    found->parent = nullptr;
    // Out of the tree it is out of the scene's lists too (the bound list is rebuilt at the next update).
    ForgetInScenes(found, scene);
    return found;
}

// Deletes a descendant at any depth and returns 0 if none has the ID. The order is unlink, forget,
// delete, so neither the owner's list nor the scenes are left with a pointer to freed memory.
int32_t cUI_Base::DeleteChild(cID child_id) {
    cUI_Base* found = nullptr;
    cUI_Base* owner = nullptr;
    if (!FindChildNode(child_id, &found, &owner)) return 0;
    Erase(owner->children, found);
    found->parent = nullptr;
    // The scene's lists and other elements' bindings must not keep pointing at the deleted elements.
    ForgetInScenes(found, scene);
    delete found;
    if (scene != nullptr) scene->MarkChanged();
    return 1;
}

void cUI_Base::SetParent(cUI_Base* new_parent, cUI_Scene* in_scene, bool keep_local) {
    // A parent that is the element or lies below it would close a loop: the element stays where it is.
    for (const cUI_Base* up = new_parent; up != nullptr; up = up->parent)
        if (up == this) return;
    // The world values from before the move are handed to MoveUnder, which turns them into local
    // ones so that the element stays where it appears.
    const ZVec3f old_world_scale = world_scale;
    const ZVec3f old_world_position = world_position;
    if (new_parent == parent) return;
    // The old layers are left while the old parent is still linked, and the scene's are joined
    // after the move.
    const bool left_own_layers = LeaveOwnLayersBeforeMove(this);
    MoveUnder(new_parent, in_scene, keep_local, old_world_scale, old_world_position);
    if (left_own_layers) JoinSceneLayers();
}

// Relinks the element and, unless keep_local is set, recalculates its local values from the old
// world ones. A null parent makes it a top-level element of the given scene, or of its own scene
// if none is given.
void cUI_Base::MoveUnder(cUI_Base* new_parent, cUI_Scene* in_scene, bool keep_local, const ZVec3f& old_world_scale,
                         const ZVec3f& old_world_position) {
    // Static layers are marked here for the menu being entered.
    if (new_parent != nullptr && new_parent->GetKind() == UILIB_TYPEID::Menu && (new_parent->GetMenuFlags() & 0x40u) != 0 &&
        new_parent->scene != nullptr)
        new_parent->scene->MarkStaticLayersForRebuild();
    cUI_Scene* where = in_scene != nullptr ? in_scene : scene;
    if (parent != nullptr) {
        if (!keep_local) {
            if (GetInherit(2)) scale = Mul(scale, parent->world_scale);
            if (GetInherit(0)) position = Add(position, parent->world_position);
        }
        Erase(parent->children, this);
        parent = nullptr;
    } else if (where != nullptr) {
        Erase(where->GetElements(), this);
    }
    if (new_parent != nullptr) {
        new_parent->children.push_back(this);
        parent = new_parent;
        parent_id = new_parent->id;
        if (!keep_local) {
            // The parent's contribution is taken out again. World x 150 under a parent at 100 with
            // scale 2 becomes local 25, and a world scale of 3 becomes 1.5. A value the element
            // does not inherit is left alone.
            const ZVec3f s = Div(old_world_scale, new_parent->world_scale);
            const ZVec3f p = Div(Sub(old_world_position, new_parent->world_position), new_parent->world_scale);
            if (GetInherit(0)) SetLocalPositionIfChanged(p);
            if (GetInherit(2)) SetLocalScaleIfChanged(s);
        }
        return;
    }
    parent_id.Clear();
    if (where != nullptr) where->GetElements().push_back(this);
    if (!keep_local) {
        // With no parent, local and world values are the same, so the old world ones go in
        // unconverted.
        SetLocalPositionIfChanged(old_world_position);
        SetLocalScaleIfChanged(old_world_scale);
    }
}

// Finds the nearest menu above, never the element itself. The focus test applies to the direct
// parent only, since the recursion passes false.
cUI_Base* cUI_Base::GetMenu(bool skip_unfocusable) const {
    if (parent == nullptr) return nullptr;
    if (parent->GetKind() == UILIB_TYPEID::Menu && (!skip_unfocusable || parent->focus_order != -1)) return parent;
    return parent->GetMenu(false);
}

// Checks each menu up to the root, so a nearer menu without the flag does not end the search.
bool cUI_Base::IsInFlaggedMenu() const {
    for (const cUI_Base* up = parent; up != nullptr; up = up->parent)
        if (up->GetKind() == UILIB_TYPEID::Menu && (up->GetMenuFlags() & 0x20u) != 0) return true;
    return false;
}

// Changes the descendants only. The element's own visibility is left to the caller.
void cUI_Base::SetVisibleRecursive(int32_t on) {
    for (cUI_Base* child : children) {
        child->SetVisible(on);
        child->SetVisibleRecursive(on);
    }
}

// --- transforms ---

void cUI_Base::UpdateTree(uint32_t changes, const Zmat4f* parent_matrix, const ZVec3f* parent_position,
                          const ZVec3f* parent_scale, const ZVec3f* parent_rotation) {
    // The element's own flags are merged in before PropagateChanges clears them. Otherwise the
    // children would never learn that their parent had moved.
    changes |= change_flags;
    // The state itself, not the mark SetActive leaves: the mark goes with the next wholesale change of flags, and
    // a switched-off group must keep its elements hidden on every frame after.
    if (!IsActive() || (change_flags & CH_INACTIVE) != 0) {
        // Returning here leaves the element's own change flags set, so its pending changes are
        // still there when it becomes active again.
        SetVisibleRecursive(0);
        return;
    }
    SetVisible(1);
    PropagateChanges(changes, parent_matrix, parent_position, parent_scale, parent_rotation);
    // The children get the world values just calculated. A rotation the element does not inherit
    // goes down as its local one.
    const ZVec3f p = world_position;
    const ZVec3f s = world_scale;
    const ZVec3f r = GetRotation();
    for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateTree(changes, &matrix, &p, &s, &r);
}

// Turns the parent's changes into the element's own flags as far as it inherits them, then
// recalculates only the flagged world values. The matrix is rebuilt if position, rotation or scale
// is flagged.
int32_t cUI_Base::PropagateChanges(uint32_t changes, const Zmat4f* parent_matrix, const ZVec3f* parent_position,
                                   const ZVec3f* parent_scale, const ZVec3f* parent_rotation) {
    const cUI_System* ui = cUI_System::Get();
    // A resized screen outdates everything, whatever the parent reported.
    if (ui != nullptr && ui->IsResized()) changes = CH_EVERYTHING;
    uint32_t& own = change_flags;
    if ((changes & CH_PARENT_REDRAW) != 0) own |= CH_REDRAW;
    if ((changes & CH_COLOUR) != 0 && GetInherit(3)) own |= CH_COLOUR;
    if ((changes & CH_POSITION) != 0 && GetInherit(0)) own |= CH_POSITION;
    // A turned or scaled parent also shifts where the child's offset lands, so position is flagged
    // along with rotation or scale.
    if ((changes & CH_ROTATION) != 0 && GetInherit(1)) own |= CH_ROTATION | CH_POSITION;
    if ((changes & CH_SCALE) != 0 && GetInherit(2)) own |= CH_SCALE | CH_POSITION;
    if ((own & CH_COLOUR) != 0 && IsTransparent() && scene != nullptr) scene->SetTableRebuilt();
    // Nothing has moved, so the matrix stays valid and CH_MATRIX is not raised.
    if ((own & (CH_POSITION | CH_ROTATION | CH_SCALE)) == 0) return 1;
    // A translation that differs from the world position counts as a move. Truncation is enough
    // for that: 10.5 is stored in the matrix as 10.
    if (matrix[12] != world_position.x || matrix[13] != world_position.y || matrix[14] != world_position.z) own |= CH_POSITION;
    if ((own & CH_SCALE) != 0) {
        own |= CH_SIZE;
        // Starts from the local scale on each pass, so the parent's factor is applied once and
        // does not build up over frames.
        world_scale = scale;
        if (GetInherit(2) && parent_scale != nullptr) world_scale = Mul(world_scale, *parent_scale);
    }
    if ((own & CH_POSITION) != 0) {
        const float old_z = world_position.z;
        world_position = position;
        if (GetInherit(0) && parent_position != nullptr) {
            const Zmat4f m = parent_matrix != nullptr ? *parent_matrix : Zmat4f{};
            const ZVec3f& l = position;
            // The parent's matrix turns and scales the offset. With a parent at x 100 and scale 2,
            // a local x of 10 lands on 120. The starting point is the parent's world position and
            // not the matrix translation, so truncation does not add up from level to level.
            world_position = ZVec3f{parent_position->x + m[0] * l.x + m[4] * l.y + m[8] * l.z,
                                    parent_position->y + m[1] * l.x + m[5] * l.y + m[9] * l.z,
                                    parent_position->z + m[2] * l.x + m[6] * l.y + m[10] * l.z};
        }
        // A change of depth makes the scene rebuild its table, while moves in x and y do not.
        if (world_position.z != old_z && scene != nullptr) scene->SetTableRebuilt();
    }
    if ((own & CH_ROTATION) != 0) {
        world_rotation = rotation;
        // Angles are in degrees and simply add up: 30 under a parent at 45 gives 75.
        if (GetInherit(1) && parent_rotation != nullptr) world_rotation = Add(world_rotation, *parent_rotation);
    }
    Zmat4f rot;
    // Only the z angle enters this matrix. ApplyRotation is the method that uses all three.
    rot.SetRotation(0, 0, world_rotation.z * kRadians);
    Zmat4f diag;
    diag[0] = world_scale.x;
    diag[5] = world_scale.y;
    diag[10] = world_scale.z;
    Zmat4f::Multiply(matrix, rot, diag);
    const ZVec3f a = GetAlignedPosition();
    // The matrix gets whole numbers while world_position keeps its fraction, so small movements
    // still accumulate.
    matrix[12] = std::trunc(a.x + world_position.x);
    matrix[13] = std::trunc(2 * a.y + world_position.y);
    matrix[14] = std::trunc(a.z + world_position.z);
    if ((changes & CH_ACTIVITY) != 0) {
        if (scene != nullptr) scene->MarkChanged();
        own &= ~CH_ACTIVITY;
    }
    // The inputs are used up, and CH_MATRIX stays set to tell the drawing code that its transform
    // is out of date.
    own &= ~(CH_POSITION | CH_ROTATION | CH_SCALE);
    own |= CH_MATRIX;
    return 1;
}

// Gives the shift that keeps the aligned edge fixed while the element scales about its centre.
// Width 100 at scale 2 would move the left edge from -50 to -100, so left alignment returns +50
// and right alignment -50. Left wins over right and top over bottom if both bits are set.
ZVec3f cUI_Base::GetAlignedPosition() const {
    const uint32_t a = GetAlignment();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    ZVec3f out;
    if ((a & ALIGN_LEFT) != 0) {
        out.x = scale.x * w / 2 - w / 2;
    } else if ((a & ALIGN_RIGHT) != 0) {
        out.x = w / 2 - scale.x * w / 2;
    }
    if ((a & ALIGN_TOP) != 0) {
        out.y = scale.y * h / 2 - h / 2;
    } else if ((a & ALIGN_BOTTOM) != 0) {
        out.y = h / 2 - scale.y * h / 2;
    }
    return out;
}

// Multiplies up the whole chain without asking the inherit flags, so it can differ from the stored
// world_scale.
ZVec3f cUI_Base::GetWorldScale() const { return parent != nullptr ? Mul(scale, parent->GetWorldScale()) : scale; }

ZVec3f cUI_Base::GetWorldRotation() const { return parent != nullptr ? Add(rotation, parent->GetWorldRotation()) : rotation; }

// Returns the stored world rotation only for an element that has a parent and inherits from it.
// Otherwise the local rotation is the answer.
ZVec3f cUI_Base::GetRotation() const { return parent != nullptr && GetInherit(1) ? world_rotation : rotation; }

ZVec3f cUI_Base::GetWorldPosition() const {
    // The alignment shift is added before the parent's scale and rotation are applied, so it is
    // scaled and turned along with the position.
    const ZVec3f local = Add(GetAlignedPosition(), position);
    if (parent == nullptr || !GetInherit(0)) return local;
    const ZVec3f p = Mul(parent->GetWorldScale(), local);
    const ZVec3f r = parent->GetWorldRotation();
    Zmat4f m;
    m.SetRotation(r.x * kRadians, r.y * kRadians, r.z * kRadians);
    const ZVec3f turned{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                        m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    return Add(turned, parent->GetPositionEx(false));
}

// An equal value raises no flag, which spares the subtree a needless recalculation.
void cUI_Base::SetLocalPositionIfChanged(const ZVec3f& p) {
    if (p == position) return;
    position = p;
    change_flags |= CH_POSITION;
}

void cUI_Base::SetLocalScaleIfChanged(const ZVec3f& s) {
    if (s == scale) return;
    scale = s;
    change_flags |= CH_SCALE;
}

void cUI_Base::SetPositionEx(const ZVec3f& p, bool screen) {
    if (!UIReady()) return;
    const ZVec3f old = world_position;
    const ZVec3f a = GetAlignedPosition();
    if (GetInherit(0) && parent != nullptr) {
        // Takes the parent's position, its scale and then the alignment shift out of the requested
        // point. A target x of 130 under a parent at 100 with scale 2 and a shift of 5 gives local
        // 10.
        position = Sub(Div(Sub(p, parent->world_position), parent->world_scale), a);
    } else {
        position = Sub(p, a);
        // The scene's origin is added only for an element that is not placed relative to a parent.
        if (screen && scene != nullptr) position = Add(position, scene->GetOrigin());
    }
    world_position = position;
    if (!(old == position)) change_flags |= CH_POSITION;
}

// The distance is in world units, so 10 under a parent of scale 2 moves the local position by 5.
// CH_POSITION is raised even for a distance of zero.
void cUI_Base::AddPosition(const ZVec3f& d) {
    if (!UIReady()) return;
    change_flags |= CH_POSITION;
    position = Add(position, parent != nullptr ? Div(d, parent->world_scale) : d);
}

// Works before the UI is ready, unlike SetPositionEx and SetRotation.
void cUI_Base::SetScale(const ZVec3f& s) {
    const ZVec3f previous = world_scale;
    scale = s;
    if (parent != nullptr && GetInherit(2)) world_scale = s;
    if (!(s == previous)) change_flags |= CH_SCALE;
}

void cUI_Base::SetRotation(const ZVec3f& r) {
    if (!UIReady()) return;
    // Compared before the assignments, because GetRotation may read world_rotation, which is
    // overwritten two lines down.
    if (!(r == GetRotation())) change_flags |= CH_ROTATION;
    rotation = r;
    world_rotation = r;
}

void cUI_Base::ApplyRotation(float x, float y, float z) {
    SetRotationF(x, y, z);
    // SetIdentity wipes the translation, so it is saved here and put back at the end. The matrix
    // then holds rotation and translation without scale.
    const float t[3] = {matrix[12], matrix[13], matrix[14]};
    const ZVec3f r = GetRotation();
    matrix.SetIdentity();
    matrix.SetRotation(r.x * kRadians, r.y * kRadians, r.z * kRadians);
    matrix[12] = t[0];
    matrix[13] = t[1];
    matrix[14] = t[2];
}

void cUI_Base::AddRotation(const ZVec3f& d) {
    const ZVec3f r = GetRotation();
    // Works in whole degrees, and fmod keeps the sign: 350.6 plus 20.9 becomes 370 and then 10,
    // while -10 plus -355 becomes -5.
    const ZVec3f n{std::fmod(std::trunc(r.x) + std::trunc(d.x), 360.0f), std::fmod(std::trunc(r.y) + std::trunc(d.y), 360.0f),
                   std::fmod(std::trunc(r.z) + std::trunc(d.z), 360.0f)};
    rotation = n;
    ApplyRotation(n.x, n.y, n.z);
}

// Raises no change flag. The next update that finds the element moved builds the matrix anew and
// replaces this one.
void cUI_Base::SetMatrix(const Zmat4f& m) {
    matrix = m;
    matrix[0] *= scale.x;
    matrix[5] *= scale.y;
    matrix[10] *= scale.z;
}

void cUI_Base::SetAspect(int32_t a, int32_t b) {
    // Only the pair 1 and 0 shrinks the element. Any other pair uses factors of 1.
    const bool narrow = a == 1 && b == 0;
    const float fx = narrow ? 0.5625f : 1.0f;
    const float fy = narrow ? 0.8f : 1.0f;
    // The factors apply to the current position, so a second call shrinks it again: x 640 becomes
    // 360 and then 202.5.
    const ZVec3f moved{position.x * fx, position.y * fy, position.z};
    SetLocalPositionIfChanged(moved);
    SetWidth(GetScaledWidth() * fx);
    SetHeight(GetScaledHeight() * fy);
    if (event_system != nullptr) event_system->SetAspect(a, b);
}

// An unrotated element is tested by its scaled size around its world position. A rotated one has
// its corners run through the matrix. Touching the screen's edge counts as being on it in both
// cases.
bool cUI_Base::IsOnScreen() const {
    const cUI_System* ui = cUI_System::Get();
    float W = ui != nullptr ? ui->GetWidth() : 640.0f;
    float H = ui != nullptr ? ui->GetHeight() : 480.0f;
    const ZVec3f r = GetRotation();
    if (!(r == ZVec3f{})) {
        const cZE_System* engine = cZE_System::GetCurrent();
        if (engine == nullptr || !engine->IsStarted()) {
            W = 640.0f;
            H = 512.0f;
        }
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // Corners are measured from the element's centre and unscaled, since the matrix brings in
        // the scale.
        const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
        float left = 0, right = 0, top = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            const float z = matrix[14];
            const float x = matrix[0] * corners[i][0] + matrix[4] * corners[i][1] + matrix[8] * z + matrix[12];
            const float y = matrix[1] * corners[i][0] + matrix[5] * corners[i][1] + matrix[9] * z + matrix[13];
            if (x >= 0 && x <= W && y >= 0 && y <= H) return true;
            // The first corner seeds the bounds. Starting from the zeros would pull the screen's
            // corner into the box.
            left = i == 0 ? x : std::min(left, x);
            right = i == 0 ? x : std::max(right, x);
            top = i == 0 ? y : std::min(top, y);
            bottom = i == 0 ? y : std::max(bottom, y);
        }
        // No corner lies on the screen, but the element may still span it, so the box around the
        // corners decides. It can report true for a rotated element whose box overlaps the screen
        // while its own area does not.
        if (right < 0 || left > W || bottom < 0) return false;
        return !(top > H);
    }
    const float hw = GetScaledWidth() / 2;
    const float hh = GetScaledHeight() / 2;
    // With x at -30, a scaled width of 50 puts the right edge at -5 and the element is off. A
    // width of 60 puts it at 0, which still counts as on.
    if (world_position.x + hw < 0 || world_position.x - hw > W || world_position.y + hh < 0) return false;
    return !(world_position.y - hh > H);
}

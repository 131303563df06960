/** @file cUI_Base.cpp Element base: construction, reset, loading from the node header, copy, flags and colours. */
#include "cUI_Base.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_LiveHandles.h"
#include "cUI_DeleteWatch.h"
#include "cUI_EventSystem.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Source code 5 and destination code 6, which BlendFactor turns into GL_SRC_ALPHA and
// GL_ONE_MINUS_SRC_ALPHA, the usual alpha blending.
constexpr uint32_t kBlendReset = 5u | (6u << 8) | (7u << 18);
constexpr const char* kBaseNotLocalised = "Not Localised";

// Header flag bit -> element flag bit, for the bits copied one to one.
struct FlagMap {
    int32_t header;
    int32_t element;
};
// For example header bit 20 lands on element bit 28, which is EF_FOCUSABLE, and header bit 22 on
// bit 31, EF_PRIMER_COLOUR.
constexpr FlagMap kElementBits[] = {{16, 19}, {17, 20}, {18, 21}, {19, 22}, {20, 28}, {21, 24}, {22, 31}};
constexpr FlagMap kStateBits[] = {{23, 0}, {24, 2}, {25, 4}, {26, 6}, {27, 8}, {29, 10}};

int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(BPC_GetU16(p)); }
}  // namespace

cUI_Base::cUI_Base() {
    std::memset(spare, 0, sizeof spare);
    blend = kBlendReset;
    element_flags = EF_CLICKABLE | EF_ACTIVE | EF_VISIBLE;
    // Qualified because a derived override cannot run while the base is being built. There are no
    // children and no event system yet, so the call mainly sets defaults.
    cUI_Base::ReleaseMembers();
    BPC_LiveHandles().Enter(BPC_HANDLE_UI_ELEMENT, this);
}

cUI_Base::~cUI_Base() {
    // The element leaves the live handles before anything is torn down, so a lookup made during
    // the teardown does not find a half-destroyed object.
    BPC_LiveHandles().Leave(this);
    cUI_DeleteWatch::NoteDeleted(this);
    // The open tool tip and the UI's focus are plain pointers to elements, so they are cleared
    // here if they name this one; otherwise they would dangle.
    if (UI_OpenToolTip == this) UI_OpenToolTip = nullptr;
    if (cUI_System* ui = cUI_System::Get()) {
        if (ui->GetFocusedElement() == this) ui->SetFocusedElement(nullptr);
    }
    // Must come before the event system is deleted, because ReleaseMembers still resets its
    // blocks. It also deletes the children.
    cUI_Base::ReleaseMembers();
    delete event_system;
    event_system = nullptr;
    data_parameter = 0;
    binding.Reset();
    callback_name.clear();
}

void cUI_Base::SetEventSystem(cUI_EventSystem* system) {
    // Passing the system already held must do nothing, as the delete below would destroy the
    // object being kept. Null simply drops the old system.
    if (system == event_system) return;
    delete event_system;
    event_system = system;
}

void cUI_Base::DeleteChildren() {
    // Taken out first: a child's destructor never sees a list that still names it.
    std::vector<cUI_Base*> old;
    old.swap(children);
    for (cUI_Base* child : old) {
        // The link upwards is cut before the delete. Each child's destructor deletes its own
        // children in turn, so the whole subtree goes.
        child->parent = nullptr;
        delete child;
    }
}

// Returns the element to its default state for reuse. The scene pointer, resource_id and the event
// system object stay, the last with its blocks reset. The parent pointer is merely dropped: the
// parent's child list is not touched, so unlinking is up to the caller.
void cUI_Base::ReleaseMembers() {
    cUI_System* ui = cUI_System::Get();
    // The item number goes back to the pool while id still holds it, as id is cleared further
    // down. An ID with a zero half is not released.
    if (ui != nullptr && id.GetTypeIndex() != 0 && id.GetItemIndex() != 0) ui->GetElementPool().Release(id.GetItemIndex());
    callback_count = 0;
    callback_name.clear();
    state_flags &= ~SF_DRIVES_LINKED;
    element_flags &= ~EF_OPTION24;
    position = ZVec3f{};
    scale = ZVec3f{1, 1, 1};
    matrix.SetIdentity();
    rotation = ZVec3f{};
    width = 0;
    height = 0;
    id.Clear();
    parent = nullptr;
    DeleteChildren();
    element_flags &= ~(EF_ALIGN_MASK | EF_ANCHOR_MASK);
    element_flags |= 5u << EF_ANCHOR_SHIFT;
    name_hash = 0;
    change_flags = CH_EVERYTHING;
    if (event_system != nullptr) event_system->ResetBlocks(this);
    state_flags &= ~(0xFu | SF_SILENT);
    focus_order = -1;
    element_flags |= EF_CLICKABLE | EF_ACTIVE | EF_VISIBLE | (1u << 18) | (1u << 23);
    element_flags &= ~(EF_BIT17 | EF_PRIMER_COLOUR);
    // The low 24 bits return to the default blend and the top byte is kept, as LoadBase does too.
    blend = (blend & 0xFF000000u) | kBlendReset;
    second_order = -1;
    colours = cZE_QuadColours();
    colours.flags |= cZE_QuadColours::CHANGED;
    // Position, scale, rotation and clipping are inherited by default; colour, index 3, is not.
    SetInherit(0, 1);
    SetInherit(2, 1);
    SetInherit(1, 1);
    SetInherit(3, 0);
    SetInherit(4, 1);
    element_flags |= (1u << 19) | (1u << 21) | (1u << 22) | EF_NEEDS_REFRESH | (1u << 27);
    element_flags &= ~((1u << 20) | EF_FOCUSABLE | EF_FOCUSED | EF_MARK);
    parent_id.Clear();
    data_result = 0;
    data_index = 0;
    binding.Reset();
    state_flags &= ~(1u << 5);
    element_flags &= ~EF_PRIMED;
    data_id.Clear();
    data_parameter = 0;
    world_position = ZVec3f{1, 1, 1};
    world_scale = ZVec3f{1, 1, 1};
    world_rotation = ZVec3f{};
    frame_offset[0] = frame_offset[1] = 4;
    frame_factor = 1;
    state_flags &= ~(SF_OPTION8 | SF_KEEP_OUT_OF_PLANES);
    cZE_Primitive::Reset();
    state_flags &= ~(SF_CLIPPING | (1u << 7));
    change_flags |= CH_EVERYTHING;
}

cUI_Base& cUI_Base::Assign(const cUI_Base& source) {
    if (&source != this) {
        // CopyFrom overwrites id and appends to children, so without this release the old item
        // number would stay taken and the old children would remain beside the copies. The source
        // must not lie below this element, since the release deletes its descendants.
        ReleaseMembers();
        CopyFrom(source);
    }
    return *this;
}

int32_t cUI_Base::LoadBase(const uint8_t* node, cUI_Scene* in_scene) {
    ReleaseMembers();
    // A null scene keeps the one the element already has.
    if (in_scene != nullptr) scene = in_scene;
    binding.SetFromNodeHeader(node);
    plane_key = BPC_GetU32(node + 48);
    // A key whose layer lies outside 0..20 names no batch.
    if (plane_key != 0 && (plane_key < 1000 || (plane_key - 1000) / 1000 > 20)) plane_key = 0;
    id = cID::FromValue(BPC_GetU32(node + 52));
    cUI_System* ui = cUI_System::Get();
    // The number from the node is reserved in the same pool from which CopyFrom draws new numbers,
    // so that a copy is not given an ID already in use.
    if (ui != nullptr && id.GetItemIndex() != 0) ui->GetElementPool().Reserve(id.GetItemIndex());
    parent_id = cID::FromValue(BPC_GetU32(node + 56));
    position = ZVec3f{BPC_GetF32(node + 64), BPC_GetF32(node + 68), 0};
    const int32_t file_layer = BPC_GetI32(node + 72);
    // A layer outside 0..20 falls back to 10.
    SetLayer(file_layer < 0 || file_layer > 20 ? 10 : file_layer);
    SetUpdateMode(BPC_GetI32(node + 76));
    scale = ZVec3f{BPC_GetF32(node + 80), BPC_GetF32(node + 84), BPC_GetF32(node + 88)};
    rotation = ZVec3f{BPC_GetF32(node + 92), BPC_GetF32(node + 96), BPC_GetF32(node + 100)};
    frame_offset[0] = BPC_GetF32(node + 104);
    frame_offset[1] = BPC_GetF32(node + 108);
    frame_factor = BPC_GetF32(node + 112);
    width = ReadI16(node + 116);
    height = ReadI16(node + 118);
    // Sixteen bytes from offset 120, four for each corner: byte 3 of corner 2 is at 120 + 8 + 3 =
    // 131.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) colours.corner[c][i] = node[120 + 4 * c + i];
    colours.flags |= cZE_QuadColours::CHANGED;
    blend = (blend & 0xFF000000u) | (BPC_GetU32(node + 144) & 0x00FFFFFFu);
    focus_order = ReadI16(node + 148);
    second_order = ReadI16(node + 152);
    const uint16_t name_index = BPC_GetU16(node + 156);
    // Index 0 means no callback. A non-zero index without a scene or a string gives the
    // placeholder name instead of an empty one, so GetCallbackName does not answer null.
    if (name_index != 0) {
        const char* text = in_scene != nullptr ? in_scene->GetString(name_index) : nullptr;
        callback_name = text != nullptr ? text : kBaseNotLocalised;
    }
    resource_id = cID::FromValue(BPC_GetU32(node + 160));
    // Without a positive value here, an event system from an earlier load stays in place with its
    // blocks reset. Without a maker the old one is deleted and none replaces it.
    if (ReadI16(node + 164) > 0) {
        UI_EventSystemMaker maker = UI_GetEventSystemMaker();
        SetEventSystem(maker != nullptr ? maker(this) : nullptr);
    }
    name_hash = BPC_GetI32(node + 168);
    data_parameter = BPC_GetU32(node + 60);

    // The flag word: bits 0-3 alignment, 4-8 anchor, 10-14 the five inherit switches, 16-22
    // element flags, 23-27 and 29 state flags, 28 the primitive's flag bit 0.
    const uint32_t word = BPC_GetU32(node + 172);
    SetAlignment(BPC_Bits(word, 0, 4));
    const uint32_t anchor = BPC_Bits(word, 4, 5);
    // Anchor 0 is replaced by 5, the same default that ReleaseMembers sets.
    SetAnchor(anchor == 0 ? 5 : anchor);
    for (int32_t i = 0; i < 5; ++i) SetInherit(i, static_cast<int32_t>(BPC_Bits(word, 10 + i, 1)));
    for (const FlagMap& m : kElementBits) SetElementBit(1u << m.element, static_cast<int32_t>(BPC_Bits(word, m.header, 1)));
    for (const FlagMap& m : kStateBits) SetStateBit(1u << m.element, static_cast<int32_t>(BPC_Bits(word, m.header, 1)));
    flags = BPC_PutBits(flags, 0, 1, BPC_Bits(word, 28, 1));
    // These two bits do not come from the header: a loaded element starts with EF_BIT17 off and is
    // clickable.
    element_flags &= ~EF_BIT17;
    element_flags |= EF_CLICKABLE;
    return 1;
}

void cUI_Base::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUI_System* ui = cUI_System::Get();
    // The copy gets an item number of its own under the source's type, as two elements must not
    // share an ID. Without a UI system, or with a number that does not fit 16 bits, the item is 0,
    // which ReleaseMembers will not hand back. The old id is not released here, so the element
    // should be new or already released, as in Assign.
    int32_t item = ui != nullptr ? ui->GetElementPool().Allocate() : 0;
    if (item < 0 || item > 0xFFFF) item = 0;
    id = cID(source.id.GetTypeIndex(), static_cast<uint16_t>(item));
    parent = nullptr;
    scale = source.scale;
    // Rotation is copied as it stands; the rotation setter would drop it while the UI is not ready.
    if (!(rotation == source.rotation)) change_flags |= CH_ROTATION;
    rotation = source.rotation;
    world_rotation = source.rotation;
    matrix = source.matrix;
    SetWidth(source.GetWidth());
    SetHeight(source.GetHeight());
    flags = BPC_PutBits(flags, 0, 1, BPC_Bits(source.flags, 0, 1));
    resource_id = source.resource_id;
    SetAnchor(source.GetAnchor());
    scene = source.scene;
    // Cloned rather than shared, because each element deletes its own event system.
    SetEventSystem(source.event_system != nullptr ? source.event_system->Clone(this) : nullptr);
    for (int32_t i = 0; i < 5; ++i) SetInherit(i, source.GetInherit(i) ? 1 : 0);
    SetParentID(source.parent_id);
    position = source.position;
    // Bits 17 to 22 are copied as a block. Active, visible and focused are left out, so the copy
    // keeps its own state for them; anchor and inherit switches were copied by the setters above.
    constexpr uint32_t kCopiedElement =
        EF_CLICKABLE | EF_ALIGN_MASK | (0x3Fu << 17) | EF_OPTION24 | EF_FOCUSABLE | EF_PRIMER_COLOUR;
    element_flags = (element_flags & ~kCopiedElement) | (source.element_flags & kCopiedElement);
    data_result = source.data_result;
    constexpr uint32_t kCopiedState = SF_NODE23 | SF_NO_INFO | SF_DRIVES_LINKED | SF_CLIPPING | SF_OPTION8 | SF_SILENT;
    state_flags = (state_flags & ~kCopiedState) | (source.state_flags & kCopiedState);
    blend = source.blend;
    SetFocusOrder(source.focus_order);
    frame_offset[0] = source.frame_offset[0];
    frame_offset[1] = source.frame_offset[1];
    frame_factor = source.frame_factor;
    change_flags = CH_EVERYTHING;
    colours = source.colours;
    second_order = source.second_order;
    for (const cUI_Base* child : source.children) {
        // The base Clone answers null, so a child whose class does not override it is left out
        // together with its subtree.
        cUI_Base* copy = child->Clone();
        if (copy == nullptr) continue;
        copy->parent = this;
        // The cloned child still carries the ID of the source's parent, so it is pointed at the
        // new one. This needs id to have been set before the loop.
        copy->parent_id = id;
        children.push_back(copy);
    }
    binding.Assign(source.binding);
    std::memcpy(transform, Zmat4f{}.m, sizeof transform);
    SetLayer(source.layer);
    SetUpdateMode(source.update_mode);
    flags |= FLAG_VERTICES_DIRTY;
    texture = source.texture;
    ReleaseVertexBuffer();
    change_flags |= CH_EVERYTHING;
}

void cUI_Base::SetInherit(int32_t index, int32_t on) {
    if (index < 0 || index > 4) return;
    // Index 0 to 4 selects element flags 3 to 7; index 3, for example, is bit 6,
    // EF_INHERIT_COLOUR.
    const uint32_t bit = EF_INHERIT_POSITION << index;
    const bool was = (element_flags & bit) != 0;
    if (on != 0) {
        element_flags |= bit;
    } else {
        element_flags &= ~bit;
    }
    // For indices 0 to 3 the shift gives CH_POSITION, CH_ROTATION, CH_SCALE and CH_COLOUR. Index
    // 4, clipping, is excluded because 1 << 4 would be CH_REDRAW.
    if (was != (on != 0) && index < 4) change_flags |= 1u << index;
}

bool cUI_Base::GetInherit(int32_t index) const {
    // An index out of range is answered as index 0, whereas SetInherit ignores it.
    const int32_t bit = index >= 1 && index <= 4 ? index : 0;
    return (element_flags & (EF_INHERIT_POSITION << bit)) != 0;
}

int32_t cUI_Base::SetStateBit(uint32_t bit, int32_t on) {
    state_flags = on != 0 ? (state_flags | bit) : (state_flags & ~bit);
    return on;
}

void cUI_Base::SetElementBit(uint32_t bit, int32_t on) { element_flags = on != 0 ? (element_flags | bit) : (element_flags & ~bit); }

void cUI_Base::SetAnchor(uint32_t code) {
    element_flags = (element_flags & ~EF_ANCHOR_MASK) | ((code & 0x1Fu) << EF_ANCHOR_SHIFT);
}

int32_t cUI_Base::SetVisible(int32_t on) {
    SetElementBit(EF_VISIBLE, on);
    return on;
}

void cUI_Base::SetActive(int32_t on) {
    // Repeating the present state has no effect, so the scene is marked as changed just on a real
    // switch.
    if (IsActive() == (on != 0)) return;
    SetElementBit(EF_ACTIVE, on);
    if (on != 0) {
        change_flags &= ~CH_INACTIVE;
        change_flags |= CH_POSITION | CH_ROTATION | CH_SCALE;
    } else {
        change_flags |= CH_POSITION | CH_ROTATION | CH_SCALE | CH_INACTIVE | CH_ACTIVITY;
    }
    if (scene != nullptr) scene->MarkChanged();
}

namespace {
// Truncated toward zero and kept inside a 16-bit size; a value that is no number gives 0.
int16_t SizeOf(float value) {
    // An infinity also gives 0 here and does not reach the clamps. The clamps come before the
    // cast, so 40000 becomes 32767 instead of overflowing.
    if (!std::isfinite(value)) return 0;
    const float t = std::trunc(value);
    if (t > 32767.0f) return 32767;
    if (t < -32768.0f) return -32768;
    return static_cast<int16_t>(t);
}
}  // namespace

void cUI_Base::SetWidth(float value) {
    const int16_t w = SizeOf(value);
    // Compared after truncation: going from 100 to 100.9 leaves 100 and asks for no redraw.
    if (w == width) return;
    width = w;
    change_flags |= CH_REDRAW | CH_SIZE;
}

void cUI_Base::SetHeight(float value) {
    const int16_t h = SizeOf(value);
    if (h == height) return;
    height = h;
    change_flags |= CH_REDRAW | CH_SIZE;
}

void cUI_Base::SetColour(uint32_t argb) {
    // The lowest byte goes first, so 0x11223344 is stored as 0x44, 0x33, 0x22, 0x11 in all four
    // corners.
    for (auto& corner : colours.corner)
        for (int i = 0; i < 4; ++i) corner[i] = static_cast<uint8_t>(argb >> (8 * i));
    colours.flags |= cZE_QuadColours::CHANGED;
    change_flags |= CH_COLOUR;
}

void cUI_Base::SetCornerColours(const cZE_QuadColours& c) {
    colours = c;
    change_flags |= CH_COLOUR;
}

void cUI_Base::GetCornerColour(int32_t corner, uint8_t out[4]) {
    // The corner number wraps to 0..3, so 5 reads corner 1.
    const int32_t c = corner & 3;
    colours.flags |= cZE_QuadColours::CHANGED;
    if (parent == nullptr || !GetInherit(3)) {
        for (int i = 0; i < 4; ++i) out[i] = colours.corner[c][i];
        return;
    }
    float f[4];
    for (int i = 0; i < 4; ++i) f[i] = colours.corner[c][i] / 255.0f;
    // Multiplies in the colour of one ancestor after another. The first ancestor that does not
    // inherit colour still counts, and the walk ends there.
    for (cUI_Base* up = parent; up != nullptr; up = up->parent) {
        for (int i = 0; i < 4; ++i) f[i] *= up->colours.corner[c][i] / 255.0f;
        up->colours.flags |= cZE_QuadColours::CHANGED;
        if (!up->GetInherit(3)) break;
    }
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::trunc(f[i] * 255.0f));
}

void cUI_Base::GetCornerColourF(float out[4], int32_t corner) {
    uint8_t c[4];
    GetCornerColour(corner, c);
    // Byte 0 of the stored colour goes last, bytes 1 to 3 move up one place, and each is scaled to
    // 0..1.
    out[0] = c[1] / 255.0f;
    out[1] = c[2] / 255.0f;
    out[2] = c[3] / 255.0f;
    out[3] = c[0] / 255.0f;
}

void cUI_Base::GetColours(cZE_QuadColours& out) {
    out = colours;
    if (parent == nullptr || !GetInherit(3)) return;
    // The same walk as in GetCornerColour, but truncated at each level, so results can differ by
    // one. A byte of 101 under two ancestors of 200 gives 79 and then 61 here, against 62 there.
    for (cUI_Base* up = parent; up != nullptr; up = up->parent) {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                out.corner[c][i] = static_cast<uint8_t>(out.corner[c][i] * up->colours.corner[c][i] / 255);
        out.flags |= cZE_QuadColours::CHANGED;
        if (!up->GetInherit(3)) break;
    }
}

bool cUI_Base::IsTransparent() {
    auto clear = [](const cZE_QuadColours& q) {
        return q.corner[0][0] == 0 && q.corner[1][0] == 0 && q.corner[2][0] == 0 && q.corner[3][0] == 0;
    };
    // Byte 0 is the factor that GetCornerColourF puts last. If it is zero in all four corners of
    // the element, or of an ancestor whose colour reaches it, the product is zero as well.
    if (clear(colours)) return true;
    for (const cUI_Base* e = this; e->parent != nullptr && e->GetInherit(3); e = e->parent) {
        if (clear(e->parent->colours)) return true;
    }
    return false;
}

int32_t cUI_Base::RemoveFromPlanes(cUI_Base* element) {
    if (element == nullptr) return 0;
    if (element->scene != nullptr) element->scene->GetLayerSystem().RemovePrimitive(element);
    // Returning 0 for a non-null element means it has been deleted, so the caller must not use the
    // pointer again.
    if (element != UI_OpenToolTip) return 1;
    UI_OpenToolTip = nullptr;
    delete element;
    return 0;
}

GLenum cUI_Base::BlendFactor(uint32_t code) {
    switch (code) {
        case 1: return GL_ZERO;
        case 2: return GL_ONE;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_SRC_COLOR;
        case 6:
        case 13: return GL_ONE_MINUS_SRC_ALPHA;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_DST_COLOR;
        case 10: return GL_ONE_MINUS_DST_COLOR;
        case 11: return GL_SRC_ALPHA_SATURATE;
        // Code 5, code 0 and other codes not listed end up here.
        default: return GL_SRC_ALPHA;
    }
}

// The two bits 22-23 must equal 1 for linear filtering; the default blend word leaves them 0,
// giving nearest.
GLint cUI_Base::GetTextureFilter() { return BPC_Bits(blend, 22, 2) == 1 ? GL_LINEAR : GL_NEAREST; }

int32_t cUI_Base::AppendQuadIndices() {
    cZE_Primitive::AppendQuadIndices();
    return 1;
}

void cUI_Base::SetUpdateMode(int32_t mode) {
    if (mode != update_mode) update_mode = mode;
}

int32_t cUI_Base::IsDynamic() {
    if (IsTiledTextured() != 0 || IsTiledSolid() != 0 || NeedsRebuild() != 0) return 1;
    // Size counts too: an element scaled above 250 in either direction is dynamic whatever its
    // update mode.
    if (GetScaledWidth() > 250.0f || GetScaledHeight() > 250.0f) return 1;
    if (binding.HasContextOrField()) return 1;
    return update_mode != 0 && update_mode != 1 ? 1 : 0;
}

cZE_ZPlane_Texture* cUI_Base::GetBatch() {
    cZE_ZPlane_System* layers = GetDrawingLayerSystem();
    if (layers == nullptr) return nullptr;
    if (plane_key != 0) {
        // Key 4005 gives layer 3. The subtraction relies on LoadBase having turned keys below 1000
        // into 0, and the key's layer is used in place of the element's own. If no batch has that
        // key, the search falls back to the element's layer and texture.
        const int32_t key_layer = static_cast<int32_t>((plane_key - 1000) / 1000);
        cZE_ZPlane_Texture* batch = cZE_ZPlane_System::FindBatch(layers->GetPlaneOfLayer(key_layer), plane_key);
        if (batch != nullptr) {
            batch->SetTexture(texture);
            return batch;
        }
    }
    return cZE_ZPlane_System::FindBatchForTexture(layers->GetPlaneOfLayer(layer), texture);
}

int32_t cUI_Base::Invalidate() {
    change_flags |= CH_REDRAW;
    // A title's text is marked too, so it is laid out again.
    if (cZE_Primitive* title = GetTextPrimitive()) title->SetFlags(title->GetFlags() | cZE_Primitive::FLAG_BIT2);
    return 1;
}

int32_t cUI_Base::InvalidateBuffers() {
    InvalidateVertexBuffer();
    change_flags |= CH_REDRAW;
    return 1;
}

void cUI_Base::MarkForRefreshRecursive(bool needs_refresh, bool redraw) {
    if (needs_refresh) element_flags |= EF_NEEDS_REFRESH;
    // 0x17 is position, rotation, scale and redraw; colour, 0x8, is left out.
    if (redraw) change_flags |= 0x17;
    for (cUI_Base* child : children) child->MarkForRefreshRecursive(needs_refresh, redraw);
}

int32_t cUI_Base::AdvanceTime(float time, float step, int32_t first, uint32_t state) {
    if (event_system != nullptr) event_system->RunStep(time, step, first);
    // Walks by index and reads the size anew each time, because events may add or remove children
    // while the loop runs and would invalidate iterators.
    for (size_t i = 0; i < children.size(); ++i) {
        if (scene != nullptr && scene->IsDispatchStopped()) break;
        cUI_Base* child = children[i];
        // An inactive or hidden child is skipped with its whole subtree, so the events below it
        // stand still.
        if (child->IsActive() && child->IsVisible()) child->AdvanceTime(time, step, first, state);
    }
    return 1;
}

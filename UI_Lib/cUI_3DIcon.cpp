/** @file cUI_3DIcon.cpp The 3D icon: node look-up, push and spring, the toggled value and the idle loop. */
#include "cUI_3DIcon.h"

#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "UI_WidgetHelpers.h"
#include "cNDS_Prime.h"
#include "cUI_SceneLink.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Every icon draws its idle phase from the same stream, so icons shown together do not move in step.
int32_t widget_seed = BPC_RANDOM_START_SEED;

// Changes only the z of the node's position offset and keeps its x and y. Animate uses it to land
// exactly on the target once the spring is close enough.
void SetOffsetZ(cZE_Node& node, float z) {
    ZVec3f offset = node.GetPositionOffset();
    offset.z = z;
    node.SetPositionOffset(offset);
    node.MarkDirty();
}
}  // namespace

cUI_3DIcon::cUI_3DIcon() { ResetIcon(); }

// Shared by the constructor and ReleaseMembers. IF_RESET covers bits 0 to 5, so the IF_ACCEPTS and
// IF_ALWAYS_RENDER options set by Load go too, and a released icon takes no accept key until it is
// loaded again or copied into.
void cUI_3DIcon::ResetIcon() {
    icon_flags &= ~IF_RESET;
    ForgetNodes();
    pushed = 0;
    value = 1;
    pending_select = 0;
    target = 0.0f;
    base = 0.0f;
    width = 64;
    height = 64;
    SetFieldOfView(39.0f);
}

// The node pointers lead into the current scene, so this has to run before that scene is replaced
// or dropped. Clearing looked_up lets the nodes be searched for again in the next scene.
void cUI_3DIcon::ForgetNodes() {
    inactive_node = nullptr;
    icon_node = nullptr;
    looked_up = false;
    RestartClock();
}

void cUI_3DIcon::ReleaseMembers() {
    cUI_ViewPort::ReleaseMembers();
    ResetIcon();
}

int32_t cUI_3DIcon::Load(cUI_Base* element, cUI_Scene* in_scene, const uint8_t* node, cBPC_Reader& file) {
    const int32_t read = cUI_ViewPort::Load(element, in_scene, node, file);
    auto* icon = static_cast<cUI_3DIcon*>(element);
    // The icon's option word lies right behind the viewport's part of the record. It is taken from
    // the node and not from the reader, so the viewport's result is returned unchanged.
    const uint32_t options = BPC_GetU32(node + NODE_HEADER_SIZE + cUI_ViewPort::RECORD_SIZE);
    // Both options are cleared first, so loading into a used element cannot leave an old option
    // on.
    icon->icon_flags &= ~(IF_ACCEPTS | IF_ALWAYS_RENDER);
    if ((options & 1u) != 0) icon->icon_flags |= IF_ACCEPTS;
    if ((options & 2u) != 0) icon->icon_flags |= IF_ALWAYS_RENDER;
    return read;
}

cUI_Base* cUI_3DIcon::Clone() const {
    auto* copy = new cUI_3DIcon();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_3DIcon::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The viewport's copy replaces the scene the nodes belong to.
    ForgetNodes();
    cUI_ViewPort::CopyFrom(source);
    const auto* other = dynamic_cast<const cUI_3DIcon*>(&source);
    // A source of another kind gives only its viewport part; value and flags stay as they were.
    if (other == nullptr) return;
    value = other->value;
    // Only the two load options are taken over; push, spring and movement stay this icon's own.
    // With own flags 0x10 and source flags 0x29 the result is 0x10 | 0x28 = 0x38.
    constexpr uint32_t copied = IF_ACCEPTS | IF_ALWAYS_RENDER;
    icon_flags = (icon_flags & ~copied) | (other->icon_flags & copied);
    pending_select = 0;
}

int32_t cUI_3DIcon::OnSetBitmap(const cUI_Picture& picture) {
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    // Asked before the viewport takes the picture, because afterwards the old scene may be gone
    // while the node pointers still lead into it.
    if (DropsScene(picture)) ForgetNodes();
    cUI_ViewPort::OnSetBitmap(picture);
    cZE_Scene* shown = Get3DScene();
    if (shown != nullptr && GetAnimation() != nullptr) {
        // The draw is scaled to the loop, so 0.5 would start the animation about 8.33 seconds in.
        // The scene is set to that time at once and does not wait for the first Animate.
        StartClockAt(static_cast<double>(Random_Float(&widget_seed)) * LOOP_LENGTH);
        shown->SetAnimationTime(clock);
    }
    // Both a scene and a complete scene ID are needed to keep the nodes. Otherwise the icon also
    // drops its pushed state and any quads it holds; the result is 1 either way.
    if (shown != nullptr && UI_IsComplete(scene_id)) return 1;
    ForgetNodes();
    pushed = 0;
    if (GetQuadSlotCount() > 0) ReleaseVertexBuffer();
    return 1;
}

// Sets only the target; the node slides there over the following frames in Animate.
int32_t cUI_3DIcon::OnFocusGained() {
    const int32_t r = cUI_ViewPort::OnFocusGained();
    target = FOCUS_TARGET;
    return r;
}

int32_t cUI_3DIcon::OnFocusLost() {
    const int32_t r = cUI_ViewPort::OnFocusLost();
    pushed = 0;
    target = 0.0f;
    return r;
}

// A press (state not 0) and its release (state 0) arrive as two calls. The press sets the target
// to PUSH_DEPTH below base, so a base of 0.0 gives -0.1, and flips the value; the release plays
// the sound, springs to FOCUS_TARGET and leaves through Exit. Without IF_ACCEPTS neither changes
// anything.
int32_t cUI_3DIcon::OnAccept(int32_t state, float amount) {
    if ((icon_flags & IF_ACCEPTS) == 0) return 0;
    if (state != 0) {
        target = base - PUSH_DEPTH;
        icon_flags |= IF_PUSHED;
        pushed = 1;
        // Flips between 1 and 0. ResetIcon starts it at 1, so the first press gives 0 and the
        // second 1.
        value = 1 - value;
        return 0;
    }
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, ACCEPT_SOUND));
    cUI_Base::OnAccept(state, amount);
    element_flags |= EF_NEEDS_REFRESH;
    // Swapping the two flags moves Animate from its push step to its spring step.
    icon_flags = (icon_flags & ~IF_PUSHED) | IF_SPRINGING;
    pushed = 0;
    // Stays set until ClearPendingSelect, a copy into this icon or a reset takes it back.
    pending_select = 1;
    target = FOCUS_TARGET;
    SetRefreshUnbudgeted(1);
    cUI_Base::RefreshNDS();
    // EF_PRIMED is set after this icon's own refresh. A cUI_3DSpinner linked to this element looks
    // for the flag in its RefreshNDS and then asks for a refresh itself.
    element_flags |= EF_PRIMED;
    return Exit();
}

bool cUI_3DIcon::NeedsRender() {
    if ((icon_flags & IF_ALWAYS_RENDER) != 0) return true;
    return (icon_flags & IF_MOVING) != 0;
}

void cUI_3DIcon::FindNodes(cZE_Scene& shown) {
    const UI_WidgetNodeName names[] = {{"INACTIVE-node", &inactive_node, false}, {"Icon-node", &icon_node, false}};
    UI_FindWidgetNodes(shown, names, sizeof names / sizeof names[0], "3DICON");
    std::vector<cID> ids;
    shown.GetNodeIDs(ids);
    for (cID node_id : ids) {
        cZE_Node* node = shown.GetNode(node_id);
        // The match is on part of the name, so every node whose name contains this text is hidden,
        // not just one.
        if (node != nullptr && std::strstr(node->GetName().c_str(), "Area_Max-node") != nullptr)
            node->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    }
    if (inactive_node != nullptr) {
        inactive_node->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    } else {
        BPC_WarningPrintf("3DICON --> Using a Scene without an INACTIVE Node");
    }
    if (icon_node != nullptr) {
        // Element 14 is the z of the matrix's translation. OnAccept measures the push depth from
        // this base.
        base = icon_node->GetBindMatrix()[14];
        target = base;
    } else {
        BPC_WarningPrintf("3DICON --> Using a Scene without an ICON Node");
    }
    clock = 0.0;
}

void cUI_3DIcon::Render() {
    // BeginFrame comes first because it may yield no scene, in which case nothing is animated or
    // drawn. A disabled icon is still drawn, but its node and clock stand still.
    cZE_Scene* shown = BeginFrame(icon_node != nullptr);
    if (shown == nullptr) return;
    // Without its icon node the scene is shown still.
    if (IsEnabled() != 0 && icon_node != nullptr) Animate(*shown);
    cUI_ViewPort::Render();
}

// The caller must have checked icon_node. Push wins over spring, and spring over the plain slide,
// each with its own rate (0.6, 0.4 and 0.25).
void cUI_3DIcon::Animate(cZE_Scene& shown) {
    if ((icon_flags & IF_PUSHED) != 0) {
        UI_ApproachOffsetZ(*icon_node, target, 0.6f);
    } else if ((icon_flags & IF_SPRINGING) != 0) {
        // Within 0.01 of the target the node is set exactly onto it and the spring ends, so the
        // next frame takes the plain slide.
        if (UI_ApproachOffsetZ(*icon_node, target, 0.4f) <= SETTLED) {
            SetOffsetZ(*icon_node, target);
            icon_flags &= ~IF_SPRINGING;
        }
    } else {
        const bool moving = UI_ApproachOffsetZ(*icon_node, target, 0.25f) > SETTLED;
        icon_flags = moving ? (icon_flags | IF_MOVING) : (icon_flags & ~IF_MOVING);
    }
    // Runs in all three cases, so the idle loop goes on during a push or spring.
    AdvanceClock(shown, LOOP_LENGTH);
}

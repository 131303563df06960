/** @file cUI_Base_behaviour.cpp What an element does by default: focus, input handlers, event blocks, callbacks, scene entry. */
#include "UI_TypeIDs.h"
#include "cUI_Base.h"
#include "cUI_DeleteWatch.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
// Both halves must be non-zero, so an ID that has a type but no item still counts as incomplete.
bool Base_Behaviour_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// Only elements of the flow's active menu take the focus; elements without a scene, or a UI without a flow, always may.
bool InActiveMenu(const cUI_Scene* scene) {
    const cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    if (scene == nullptr || flow == nullptr) return true;
    cUI_FlowNode* node = scene->GetFlowNode();
    // In overlay mode the node's own active state decides, and a scene without a node is refused.
    // Otherwise the node must be the one active menu, so a scene without a node passes only while
    // no menu is active.
    if (flow->IsOverlayMode()) return node != nullptr && node->IsActive();
    return flow->Get_Active_Menu() == node;
}
}  // namespace

// Searches depth first for the highest focus_order; on a tie the earlier element stays. An
// inactive or hidden element is skipped with its whole subtree. Order 999 wins at once, even
// without IsFocusable().
cUI_Base* cUI_Base::FindDefaultFocus(const std::vector<cUI_Base*>& list, cUI_Base* best) {
    for (cUI_Base* e : list) {
        if (!e->IsActive() || !e->IsVisible()) continue;
        if (e->focus_order == 999) return e;
        if (e->IsFocusable() && (best == nullptr || e->focus_order > best->focus_order)) best = e;
        // Once a candidate is known, the first subtree entered ends the search.
        if (!e->children.empty()) {
            // The recursion hands back at least the best it was given. With siblings A (order 5,
            // has children) and B (order 10), A or one of its descendants is returned and B is
            // never compared.
            if (cUI_Base* found = FindDefaultFocus(e->children, best)) return found;
        }
    }
    return best;
}

// The binding is asked first, then the context of the scene's flow node. An ID of another type is
// rejected, so callers get either the requested type or a default cID.
cID cUI_Base::GetContextID(uint16_t type) {
    const cID resolved = binding.ResolveContextID(type, this);
    if (resolved.GetTypeIndex() == type) return resolved;
    if (scene != nullptr && scene->GetFlowNode() != nullptr) {
        const cID context = scene->GetFlowNode()->Get_Context_ID();
        if (context.GetTypeIndex() == type) return context;
    }
    return cID();
}

int32_t cUI_Base::OnFocusGained() {
    cUI_System* ui = cUI_System::Get();
    // Both the system's record and the element's own flag must agree; if only one is set, the full
    // sequence runs and brings them back in line.
    if (ui != nullptr && ui->GetFocusedElement() == this && IsFocused()) return 1;
    if (!InActiveMenu(scene)) return 0;
    if (binding.HasKeyBit(cNDS_ID::KEY_FOCUS_TAKES_LINKED)) {
        // An incomplete data_id is filled from the linked element first, because the scene
        // selection and the active menu's context below both receive it.
        if (!Base_Behaviour_Complete(data_id)) {
            if (cUI_Base* linked = binding.GetLinkedElement(scene)) data_id = linked->data_id;
        }
        if (scene != nullptr) scene->SetSelectedID(data_id);
        cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
        if (cUI_FlowNode* active = flow != nullptr ? flow->Get_Active_Menu() : nullptr) active->SetContextID(data_id);
        element_flags |= EF_PRIMED;
        if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
    }
    // 302 is the focus-lost block and 301 the focus-gained one; OnFocusLost() restarts the same
    // pair with the running values swapped.
    RestartEventBlock(302, 0);
    RestartEventBlock(301, 1);
    element_flags |= EF_FOCUSED;
    if (ui != nullptr) ui->SetFocusedElement(this);
    if (DrivesLinked()) {
        element_flags |= EF_NEEDS_REFRESH;
        const cID target_id = binding.GetTargetID();
        cUI_Base* target = Base_Behaviour_Complete(target_id) && scene != nullptr ? scene->FindElementByID(target_id) : nullptr;
        if (target != nullptr) {
            // The target takes over this element's data_id as source, data and linked value, and
            // is flagged so that it redraws and refreshes with it.
            target->binding.SetSourceID(data_id);
            target->data_id = data_id;
            target->binding.SetLinkedValue(data_id.GetValue());
            target->change_flags |= CH_REDRAW;
            target->element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
        }
    }
    return 1;
}

int32_t cUI_Base::OnFocusLost() {
    if (!IsFocused()) return 1;
    RestartEventBlock(301, 0);
    RestartEventBlock(302, 1);
    element_flags &= ~EF_FOCUSED;
    cUI_System* ui = cUI_System::Get();
    // Cleared only while the system still points here; otherwise the focus of another element that
    // has already taken over would be wiped out.
    if (ui != nullptr && ui->GetFocusedElement() == this) ui->SetFocusedElement(nullptr);
    return 1;
}

int32_t cUI_Base::OnAccept(int32_t, float) {
    // The scene clears its context table at every draw; a slot outside 0..99 names none.
    if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
    return 0;
}

int32_t cUI_Base::OnAltClick(int32_t state, float, float y) {
    // OnCancel() runs only if OnInfo() returns 0; any other result is passed on unchanged.
    const int32_t taken = OnInfo(state, y);
    return taken != 0 ? taken : OnCancel(state);
}

int32_t cUI_Base::OnMouseHover() {
    const cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || !ui->IsReady()) return 0;
    cUI_SceneLink& link = UI_GetSceneLink();
    // An element that already holds its group's focus is not focused again, yet the hover still
    // returns 1.
    if (scene != nullptr && !link.IsGroupFocus(*scene, *this)) link.SetFocus(*scene, *this);
    return 1;
}

int32_t cUI_Base::Activate() {
    if (event_system == nullptr) return 0;
    event_system->Activate();
    return 1;
}

int32_t cUI_Base::Exit() {
    return binding.HasKeyBit(cNDS_ID::KEY_EXCEPTION_EXIT) ? Flow_ExitException() : Flow_Exit(-1);
}

void cUI_Base::OnSceneEnter() {
    id = UI_TranslateElementID(id);
    parent_id = UI_TranslateElementID(parent_id);
    binding.Rebind();
    if (event_system != nullptr) event_system->Rearm();
}

// Rewrites references only: the parent, the binding and the event blocks. The element's own id and
// its children are left alone.
void cUI_Base::ReplaceID(cID from, cID to) {
    if (parent_id == from) SetParentID(to);
    binding.ReplaceElementID(from, to);
    if (event_system != nullptr) event_system->ReplaceID(from, to);
}

cUI_EVB* cUI_Base::FindEventBlock(int32_t block_id) {
    // Valid block numbers are 1 to 999.
    if (event_system == nullptr || block_id <= 0 || block_id >= 1000) return nullptr;
    return event_system->FindBlock(block_id);
}

int32_t cUI_Base::IsEvent401Running() { return event_system != nullptr && event_system->IsRunning(401) ? 1 : 0; }

int32_t cUI_Base::RestartEventBlock(int32_t block_id, int32_t running) {
    // A found block also proves that event_system is not null, which the next line relies on.
    if (FindEventBlock(block_id) == nullptr) return 0;
    return event_system->Restart(block_id, running != 0) ? 1 : 0;
}

void cUI_Base::RestartEventBlockRecursive(int32_t block_id, int32_t running) {
    // The result is ignored, so an element without this block does not stop its children from
    // being reached.
    RestartEventBlock(block_id, running);
    for (size_t i = 0; i < children.size(); ++i) children[i]->RestartEventBlockRecursive(block_id, running);
}

UI_ScreenCallback cUI_Base::FindCallback() const { return UI_FindScreenCallback(GetCallbackName()); }

void cUI_Base::CallEnterCallback() {
    if (const UI_ScreenCallback callback = FindCallback()) callback(this, 0);
}

void cUI_Base::CallLeaveCallback() {
    // Reset before the call, so the next frame callback sends 0 again and no member is touched
    // after a callback that may delete the element.
    callback_count = 0;
    if (const UI_ScreenCallback callback = FindCallback()) callback(this, 2);
}

void cUI_Base::CallFrameCallback() {
    const UI_ScreenCallback callback = FindCallback();
    if (callback == nullptr) return;
    // Read before the call: the value stored at the end builds on this copy and overwrites any
    // change the callback makes to callback_count.
    const int32_t count = callback_count;
    // Must exist before the callback runs, since afterwards `this` may be gone and its members
    // can't be read to find out.
    const cUI_DeleteWatch watch;
    callback(this, count == 0 ? 0 : 1);
    // A callback that deleted its element leaves no element to count for.
    if (watch.WasDeleted(this)) return;
    // Where the count would wrap round or reach 0 it goes on at 1: "entered" is only ever sent once.
    callback_count = count == INT32_MAX || count == -1 ? 1 : count + 1;
}

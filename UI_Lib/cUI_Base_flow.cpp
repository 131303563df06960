/** @file cUI_Base_flow.cpp Leaving a menu through the front end's flow: plug exits, exception exits, closing exception menus. */
#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cUI_Base.h"
#include "cUI_DeleteWatch.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
constexpr uint16_t kBaseFlowSoundKind = 4;
constexpr uint16_t kExitSound = 14006;
constexpr uint16_t kBaseFlowBackSound = 14003;
constexpr int32_t kBaseFlowReentry = 538;

// Both halves of an ID must be nonzero before it is used for a lookup or as a context.
bool Base_Flow_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

cUI_FlowLink* Base_Flow_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

// Every top-level element restarts its re-entry block (time 0, one step) and passes the event to its children.
void ReenterScene(cUI_Scene& scene) {
    // The list is copied so that an event which adds or removes top-level elements cannot
    // invalidate the iteration.
    const std::vector<cUI_Base*> top = scene.GetElements();
    for (cUI_Base* e : top) {
        if (e->GetEventSystem() != nullptr && e->FindEventBlock(kBaseFlowReentry) != nullptr) e->GetEventSystem()->RestartBlock(kBaseFlowReentry);
        cUI_Scene::BroadcastEvent(e->GetChildren(), kBaseFlowReentry, true, false);
    }
}

}  // namespace

// Follows the output numbered by the plug, where -1 stands for the offset in the element's
// binding. A plug of 0 or less does nothing and returns 0. Ordinary menus get 1 once handled,
// while most exits from an exception menu return the state given by UI_LeaveExceptionMenu.
int32_t cUI_Base::Flow_Exit(int32_t plug) {
    if (plug == -1) plug = binding.Get_Offset();
    if (plug <= 0) return 0;
    cUI_SceneLink& link = UI_GetSceneLink();
    if ((state_flags & SF_SILENT) == 0) link.PlaySound(cID(kBaseFlowSoundKind, kExitSound));
    link.ClearKeyLatches();
    cUI_FlowNode* node = scene != nullptr ? scene->GetFlowNode() : nullptr;
    cUI_FlowLink* flow = Base_Flow_Flow();
    if (node == nullptr || flow == nullptr) return 0;
    const bool exception = flow->Is_Exception_Node(node->GetID());
    // Opening or processing a menu may delete this element: afterwards only its scene is asked.
    cUI_Scene* const own_scene = scene;
    const cUI_DeleteWatch watch;
    // The watch has to exist before anything can delete the element. If the element is gone, its
    // scene pointer comes from the local copy, since FlowState would read it from the deleted
    // object.
    auto state_after = [&]() { return watch.WasDeleted(this) ? UI_LeaveExceptionMenu(own_scene) : FlowState(); };
    if (exception) flow->ClearPendingHub();

    cID target_id;
    // An unlinked plug opens nothing. An ordinary menu with F_BIT5 is finished by it, and one
    // without the bit stays as it is.
    if (!node->Find_Output(plug, target_id)) {
        if (exception) return FlowState();
        if (node->HasFlag(cUI_FlowNode::F_BIT5)) node->SetFlag(cUI_FlowNode::F_FINISHED, true);
        return 1;
    }
    cUI_FlowNode* target = flow->Find_Node_By_ID(target_id);
    if (target == nullptr) {
        if (exception) return FlowState();
        BPC_WarningPrintf("cUI_Base::Flow_Exit Plug links to nothing!!");
        return 0;
    }
    // The element's own data takes precedence as context, and the node's context stands in when
    // data_id has no type. The target gets it before any of the paths below can enter it.
    target->SetContextID(data_id.GetTypeIndex() != 0 ? data_id : node->Get_Context_ID());

    if (exception) {
        if (UI_ReturnToOpenMenu(flow, target->GetID())) return state_after();
    }

    // A plug that leads back to its own menu restarts the elements in place and leaves the node's
    // shown and finished flags alone.
    if (target == node) {
        if (exception) return 1;
        link.PostMessage(*scene, kBaseFlowReentry);
        ReenterScene(*scene);
        return 1;
    }

    // A menu with F_BIT6 takes the exception menus that are shown down with it. Those not shown
    // keep their flags.
    if (node->HasFlag(cUI_FlowNode::F_BIT6)) {
        for (int32_t i = 0; i < flow->ExceptionCount(); ++i) {
            cUI_FlowNode* raised = flow->GetExceptionMenu(i);
            if (raised == nullptr || !raised->HasFlag(cUI_FlowNode::F_SHOWN)) continue;
            raised->SetFlag(cUI_FlowNode::F_FINISHED, true);
            raised->SetFlag(cUI_FlowNode::F_BIT1, false);
        }
    }
    node->MarkLeaving();
    // A node with F_BIT1 and without F_BIT5 is not finished here: it stays shown only if the
    // target has F_BIT5 or is a FlowIf. Any other ordinary node is finished unless the target has
    // F_BIT5.
    if (node->HasFlag(cUI_FlowNode::F_BIT1) && !node->HasFlag(cUI_FlowNode::F_BIT5)) {
        node->SetFlag(cUI_FlowNode::F_SHOWN,
                      target->HasFlag(cUI_FlowNode::F_BIT5) || target->GetID().GetTypeIndex() == UILIB_TYPEID::FlowIf);
    } else if (!exception && !target->HasFlag(cUI_FlowNode::F_BIT5)) {
        node->SetFlag(cUI_FlowNode::F_FINISHED, true);
    }
    // Read before Open_Menu, because data_id may no longer exist once that call has deleted the
    // element.
    const cID own_context = data_id.GetTypeIndex() != 0 ? data_id : node->Get_Context_ID();
    cUI_FlowNode* opened = flow->Open_Menu(this, own_context, target);
    const cID forced = flow->Get_Forced_Context();
    cID context = own_context;
    // A forced context overrides the element's own for one exit and is then cleared. An incomplete
    // one is ignored and left in place.
    if (Base_Flow_Complete(forced)) {
        context = forced;
        flow->Set_Forced_Context(cID());
    }
    if (opened != nullptr) opened->SetContextID(context);
    if (exception) return state_after();
    return 1;
}

// Finishes this exception menu and brings back the one below it. With no menu below, nothing
// changes and the result is 1.
int32_t cUI_Base::Flow_ExitException() {
    cUI_FlowNode* node = scene != nullptr ? scene->GetFlowNode() : nullptr;
    cUI_FlowLink* flow = Base_Flow_Flow();
    if (node == nullptr || flow == nullptr) return 0;
    cUI_FlowNode* below = UI_Get_Menu_Below_Top(flow);
    if (below == nullptr) return 1;
    cUI_SceneLink& link = UI_GetSceneLink();
    if ((state_flags & SF_SILENT) == 0) link.PlaySound(cID(kBaseFlowSoundKind, kBaseFlowBackSound));
    // The menu below's callback may close this menu and delete this element: nothing of it is read after.
    const bool broadcasts = binding.HasKeyBit(cNDS_ID::KEY_EXIT_BROADCASTS);
    // The flags of both menus are switched before the callback runs, so the callback already finds
    // the lower menu shown and this one finished.
    node->SetFlag(cUI_FlowNode::F_FINISHED, true);
    node->SetFlag(cUI_FlowNode::F_BIT1, false);
    below->SetFlag(cUI_FlowNode::F_SHOWN, true);
    below->SetFlag(cUI_FlowNode::F_FINISHED, false);
    // The scene is asked for again at each use. A missing scene or an incomplete ID gives null,
    // which the focus call below then receives.
    auto in_below = [below](cID id) -> cUI_Base* {
        cUI_Scene* in = below->GetScene();
        return in != nullptr && Base_Flow_Complete(id) ? in->FindElementByID(id) : nullptr;
    };
    if (cUI_Base* element = in_below(below->GetCallbackElementID())) {
        if (const UI_ScreenCallback callback = element->FindCallback()) callback(element, kBaseFlowReentry);
    }
    if (cUI_System* ui = cUI_System::Get()) ui->SetFocusedElement(in_below(below->GetRememberedFocusID()));
    below->Process();
    // Fetched after Process, so the broadcast goes to the scene the node holds at that point.
    cUI_Scene* below_scene = below->GetScene();
    if (below_scene != nullptr && broadcasts) {
        link.SendMessage(*below_scene, kBaseFlowReentry);
        ReenterScene(*below_scene);
        flow->Broadcast_Event(kBaseFlowReentry);
        cUI_FlowNode* active = flow->Get_Active_Menu();
        if (active != nullptr && active->GetScene() != nullptr) link.RestartFocus(*active->GetScene());
    }
    return 1;
}

// Reads the element's own scene, so it may be called only while the element exists.
int32_t cUI_Base::FlowState() { return UI_LeaveExceptionMenu(scene); }

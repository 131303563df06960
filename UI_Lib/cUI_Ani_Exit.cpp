/** @file cUI_Ani_Exit.cpp The flow commands, through the front end's flow. */
#include "cUI_Ani_Exit.h"

#include <vector>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_EVB_S.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
// Moves the front end from menu to menu through three commands: leaving by a numbered plug, going
// back to a menu beneath, and leaving an exception menu. The exit finds the node behind its plug,
// gives it a context, asks it first if it is a condition, then restarts the same menu or opens the
// next. Which menus are finished or shown is kept as flags on the flow nodes, and `pending`
// carries an unanswered condition from one step to the next. All of them change menus only while
// menus run.
constexpr int32_t kAniExitReentry = cUI_Message::MESSAGE_ON_REENTRY;
constexpr uint16_t kAniExitSoundKind = 4;
constexpr uint16_t kAniExitBackSound = 14003;

cUI_FlowLink* Ani_Exit_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

bool Valid(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// Each top-level element restarts its re-entry block and passes the event to its children.
void Reenter(cUI_Scene& scene, bool mark) {
    // The list is copied, so the loop is not disturbed if a handler changes the scene's own list.
    const std::vector<cUI_Base*> top = scene.GetElements();
    for (cUI_Base* e : top) {
        if (e->HasEvents() && e->FindEventBlock(kAniExitReentry) != nullptr) e->GetEventSystem()->RestartBlock(kAniExitReentry);
        if (mark) e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        cUI_Scene::BroadcastEvent(e->GetChildren(), kAniExitReentry, mark, false);
    }
}

// Going back sends the event at once; an exit that leads to the same menu posts it.
void PostReentry(cUI_Scene& scene, bool at_once) {
    const cID user(UILIB_TYPEID::User, 1);
    const cID global(UILIB_TYPEID::Global, 1);
    if (at_once)
        scene.GetMessages().SendMessage(kAniExitReentry, user, global, cID(), 0, 0, 0, -1);
    else
        scene.GetMessages().PostMessage(kAniExitReentry, user, global, cID(), 0, 0, 0, -1);
}

// The block whose step runs the command: clock 0, no longer running.
void StopOwnBlock(const cUI_Ani_Sys* sequence) {
    cUI_EVB_S* block = sequence != nullptr ? sequence->GetRunningBlock() : nullptr;
    if (block == nullptr) return;
    block->SetClock(0);
    block->SetRunning(false);
}
}  // namespace

void cUI_Ani_Exit::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    // `pending` is not copied: a question under way belongs to the command that asked it.
    if (const auto* set = dynamic_cast<const cUI_Ani_Exit*>(&other)) plug = set->plug;
}

void cUI_Ani_Exit::Reset() {
    cUI_Ani::Reset();
    plug = 0;
    pending = nullptr;
}

void cUI_Ani_Exit::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    plug = payload.U32("exit plug");
}

int32_t cUI_Ani_Exit::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    cUI_Base* own = GetElement();
    cUI_Scene* scene = own != nullptr ? own->GetScene() : nullptr;
    cUI_FlowNode* from = scene != nullptr ? scene->GetFlowNode() : nullptr;
    cUI_FlowLink* flow = Ani_Exit_Flow();
    if (from == nullptr || flow == nullptr) {
        ApplyInstant();
        return RESULT_GO_ON;
    }
    if (from->GetID().GetTypeIndex() == UILIB_TYPEID::FlowIf) {
        BPC_WarningPrintf("IF has got onto the normal stack");
        return RESULT_ERROR;
    }
    // Holds back the scene's events while the menus change. A pending condition and a plain return
    // to the same menu let them go on again.
    scene->SetDispatchStopped(true);
    // For an exception menu, a plug without output, a target that is not found, a pending
    // condition, a return to an open menu and a newly opened menu all end in
    // UI_LeaveExceptionMenu, whose answer becomes this run's.
    const bool exception = flow->Is_Exception_Node(from->GetID());

    cID target_id;
    if (!from->Find_Output(static_cast<int32_t>(plug), target_id)) {
        if (exception) return UI_LeaveExceptionMenu(scene);
        if (from->HasFlag(cUI_FlowNode::F_BIT5)) from->SetFlag(cUI_FlowNode::F_FINISHED, true);
        StopOwnBlock(GetSequence());
        return RESULT_GO_ON;
    }
    cUI_FlowNode* to = flow->Find_Node_By_ID(target_id);
    if (to == nullptr) {
        if (exception) return UI_LeaveExceptionMenu(scene);
        BPC_WarningPrintf("Plug links to nothing!!");
        ApplyInstant();
        return RESULT_REWIND;
    }
    const cID own_data = own->GetLinkedField();
    const cID forced = flow->Get_Forced_Context();
    // A forced context wins over the others and is cleared once used, so that it serves one exit
    // only. Otherwise the element's linked field is taken if its type is set, and the context of
    // the menu being left if not.
    if (Valid(forced)) {
        to->SetContextID(forced);
        flow->Set_Forced_Context(cID());
    } else {
        to->SetContextID(own_data.GetTypeIndex() != 0 ? own_data : from->Get_Context_ID());
    }
    if (to->HasFlag(cUI_FlowNode::F_BIT5)) from->MarkLeaving();

    if (to->GetID().GetTypeIndex() == UILIB_TYPEID::FlowIf) {
        // The first run asks the node behind the plug; later ones ask the node that was still
        // waiting.
        cUI_FlowNode* asked = pending != nullptr ? pending : to;
        const int32_t answer = flow->ProcessCondition(asked, to);
        if (answer == cUI_FlowLink::FLOW_IF_PENDING) {
            // Asked again at every step, holding the rest of the sequence, until the question answers.
            scene->SetDispatchStopped(false);
            // The flow may name the node that waits further down a chain of conditions: it is asked next.
            pending = to != nullptr ? to : asked;
            if (exception) return UI_LeaveExceptionMenu(scene);
            // Puts the clock back to the start of this command's window, so that the next step
            // reaches it again instead of running past it.
            if (GetSequence() != nullptr) GetSequence()->SetClock(static_cast<float>(GetStartTime()));
            return RESULT_GO_ON;
        }
        // The question was open in an earlier step and is now answered, so events go on and the
        // next pass asks from the plug's own node again.
        if (pending != nullptr) scene->SetDispatchStopped(false);
        pending = nullptr;
        // The condition answered without naming a menu, so nothing opens and only the block is
        // stopped.
        if (to == nullptr) {
            StopOwnBlock(GetSequence());
            return RESULT_GO_ON;
        }
    }

    if (exception) {
        if (UI_ReturnToOpenMenu(flow, to->GetID())) return UI_LeaveExceptionMenu(scene);
    }

    if (to->GetID() == from->GetID()) {
        cUI_Scene* again = from->GetScene() != nullptr ? from->GetScene() : scene;
        if (!exception) {
            PostReentry(*again, false);
            Reenter(*again, false);
            // The menu stays: its events go on (a condition may have answered with it at once).
            again->SetDispatchStopped(false);
            scene->SetDispatchStopped(false);
        }
    } else {
        // Finishes every open menu before the next one opens. This also clears F_BIT1, so if the
        // menu being left is among them it fails the test below and takes the second branch.
        if (from->HasFlag(cUI_FlowNode::F_BIT6)) {
            for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
                if (cUI_FlowNode* menu = flow->GetOpenMenu(i)) {
                    menu->SetFlag(cUI_FlowNode::F_FINISHED, true);
                    menu->SetFlag(cUI_FlowNode::F_BIT1, false);
                }
            }
        }
        // A menu with F_BIT1 but not F_BIT5 is not finished here: it stays shown under a target
        // with F_BIT5 and is hidden under any other. The rest are finished, unless the target has
        // F_BIT5 or this is an exception menu.
        if (from->HasFlag(cUI_FlowNode::F_BIT1) && !from->HasFlag(cUI_FlowNode::F_BIT5)) {
            const bool overlay = to->HasFlag(cUI_FlowNode::F_BIT5);
            from->SetFlag(cUI_FlowNode::F_SHOWN, overlay);
            // A condition may have replaced `to` since the earlier check, so the mark is made here
            // too.
            if (overlay) from->MarkLeaving();
        } else if (!exception && !to->HasFlag(cUI_FlowNode::F_BIT5)) {
            from->SetFlag(cUI_FlowNode::F_FINISHED, true);
        }
        cUI_FlowNode* opened = flow->Open_Menu(own, to->Get_Context_ID(), to);
        if (to->IsMenuNode()) to->ClearTransitionWord();
        // Looked at a second time, since a context may have been forced after the first look.
        // Without one, the opened menu gets the fallback context only if it has no valid one of
        // its own.
        const cID forced_now = flow->Get_Forced_Context();
        if (Valid(forced_now)) {
            to->SetContextID(forced_now);
            flow->Set_Forced_Context(cID());
        } else if (opened != nullptr && !Valid(opened->Get_Context_ID())) {
            opened->SetContextID(own_data.GetTypeIndex() != 0 ? own_data : from->Get_Context_ID());
        }
        if (exception) return UI_LeaveExceptionMenu(scene);
    }
    StopOwnBlock(GetSequence());
    return RESULT_GO_ON;
}

void cUI_Ani_Nav_Back::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Nav_Back*>(&other)) reentry = set->reentry;
}

void cUI_Ani_Nav_Back::Reset() {
    cUI_Ani::Reset();
    reentry = 1;
}

void cUI_Ani_Nav_Back::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // Only bit 0 counts: a word of 3 asks for the re-entry event, 2 does not.
    reentry = payload.U32("back word") & 1u;
}

int32_t cUI_Ani_Nav_Back::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    cUI_Base* own = GetElement();
    cUI_Scene* scene = own != nullptr ? own->GetScene() : nullptr;
    cUI_FlowNode* from = scene != nullptr ? scene->GetFlowNode() : nullptr;
    cUI_FlowLink* flow = Ani_Exit_Flow();
    if (from == nullptr) {
        ApplyInstant();
        return RESULT_GO_ON;
    }
    // A screen opened from a list kept beneath it (the squad under its player) goes back to that list.
    cUI_FlowNode* below = UI_Get_Kept_Opener(flow);
    if (below == nullptr) below = UI_Get_Menu_Below_Top(flow);
    // The menus change below: this command's own fields are read before anything can delete it.
    const bool broadcast = reentry != 0;
    // With no menu beneath, the command changes nothing and only the instant rule applies.
    if (below != nullptr) {
        cUI_SceneLink& link = UI_GetSceneLink();
        link.PlaySound(cID(kAniExitSoundKind, kAniExitBackSound));
        // The flags are set on both nodes before the menu below is processed: this one finished,
        // that one shown and no longer finished.
        from->SetFlag(cUI_FlowNode::F_FINISHED, true);
        from->SetFlag(cUI_FlowNode::F_BIT1, false);
        below->SetFlag(cUI_FlowNode::F_SHOWN, true);
        below->SetFlag(cUI_FlowNode::F_FINISHED, false);
        if (cUI_Scene* back = below->GetScene()) {
            if (cUI_Base* screen = back->GetScreenElement()) {
                if (const UI_ScreenCallback callback = screen->FindCallback()) callback(screen, kAniExitReentry);
            }
            // Focus returns to the element the menu below remembered, before that menu is
            // processed.
            if (cUI_System* ui = cUI_System::Get()) ui->SetFocusedElement(back->GetFocusSystem().GetRemembered());
        }
        UI_Input.last_released_code = 0;
        below->Process();
        // Asked for again, so that a scene present only after Process gets the event as well.
        cUI_Scene* back = below->GetScene();
        if (back != nullptr && broadcast) {
            PostReentry(*back, true);
            // Unlike an exit to the same menu, going back also marks the elements as needing a
            // refresh.
            Reenter(*back, true);
            flow->Broadcast_Event(kAniExitReentry);
            link.RestartFocus(*back);
        }
    }
    ApplyInstant();
    return RESULT_GO_ON;
}

int32_t cUI_Ani_Exit_Exception::Run(float, float) {
    // The flow is tested before the menu state, so without a flow the sequence stops even when no
    // menus run.
    if (Ani_Exit_Flow() == nullptr) return RESULT_STOP;
    if (!MenusRun()) return RESULT_GO_ON;
    const cUI_Base* own = GetElement();
    // The answer is not passed on, unlike in the exit command: this run stops its own block and
    // goes on.
    UI_LeaveExceptionMenu(own != nullptr ? own->GetScene() : nullptr);
    StopOwnBlock(GetSequence());
    return RESULT_GO_ON;
}

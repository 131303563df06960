/** @file cFR_IF.cpp Routing of an IF node on the menu stack and down a chain of IF nodes. */
#include "cFR_IF.h"

#include "BPC_Debug.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cR2_Section.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"

namespace {
// Route's answer for a node already finished: it leaves the stack without asking.
constexpr int32_t kIF_Finished = -FR_ROUTED;
}  // namespace

cFR_Base* cFR_IF::Clone() const { return Clone_Of(*this); }

void cFR_IF::Clear() {
    cFR_Base::Clear();
    question = 0;
    flip = 0;
}

// The outputs are read even when the common part reports a problem, and Read_Result combines the
// two results. A node without "q_index" gets question 0, which Route refuses as missing.
int32_t cFR_IF::Read(cR2_Section& node) {
    const int32_t common = Read_Common(node);
    question = FR_ReadInt(node, "q_index", 0);
    return Read_Result(common, Read_Outputs(node));
}

void cFR_IF::Copy_Kind_To(cFR_Base& dst) const {
    Copy_To(*this, dst);
    if (auto* other = dynamic_cast<cFR_IF*>(&dst)) other->question = question;
}

// Changes nothing on the stack; Process and Chain act on the result. The target is set only
// together with FR_ROUTED, except that a failed lookup leaves it null.
int32_t cFR_IF::Route(cFR_Base*& target) {
    target = nullptr;
    cFR_Flow* flow = cFR_Flow::Get();
    // An empty question table counts as pending, not as failure, so the node can be asked again
    // once the table is set. This comes first, so even a finished node answers pending until then.
    if (flow == nullptr || flow->Get_Question_Slots() < 1) return FR_PENDING;
    if (Is_Finished()) return kIF_Finished;
    if (!Is_Active()) return FR_INACTIVE;
    if (question == 0) {
        BPC_ErrorPrintf("Missing Question in Event");
        return FR_FAILED;
    }
    const FR_QuestionFunction ask = flow->Get_Question(question);
    if (ask == nullptr) {
        BPC_ErrorPrintf("cFR_IF :: Process - unhandled question [ %d ]", question);
        return FR_FAILED;
    }
    const int32_t answer = ask(nullptr, this);
    if (answer == FR_PENDING) return FR_PENDING;
    const FR_Output* output = Find_Output_By_Result(answer);
    // An answer of 3 with no output for 3 falls back to the output found for 0; only when that is
    // missing too does the route fail.
    if (output == nullptr) {
        BPC_Printf("Question has returned a result which is not supported by an IF statement - taking OK route");
        output = Find_Output(0);
    }
    if (output == nullptr) {
        BPC_ErrorPrintf(
            "Question cannot navigate as it has not got support for the returned result and it has not got an OK/Default "
            "handler either");
        return FR_FAILED;
    }
    target = flow->Find_Node(output->target);
    if (target == nullptr) {
        BPC_ErrorPrintf("Node has a connection ID which is not in the system");
        return FR_FAILED;
    }
    return FR_ROUTED;
}

void cFR_IF::Pass_Flip(cFR_Base& target) const {
    if (flip == 0) return;
    if (auto* menu = dynamic_cast<cFR_Menu*>(&target)) {
        menu->Get_Overlay().Start_Flip_In();
    } else if (auto* next = dynamic_cast<cFR_IF*>(&target)) {
        next->flip = flip;
    }
}

int32_t cFR_IF::Process(cFR_Base*& out) {
    cFR_Base* target = nullptr;
    const int32_t routed = Route(target);
    if (routed == kIF_Finished) return FR_ROUTED;
    if (routed != FR_ROUTED) return routed;
    // Not null here: Route gives FR_ROUTED only after it has found the flow.
    cFR_Flow* flow = cFR_Flow::Get();
    cUI_Base* element = Get_Source_Element();
    if (element != nullptr) {
        const cID linked = element->GetLinkedField();
        cUI_Scene* scene = element->GetScene();
        const cUI_FlowNode* owner = scene != nullptr ? scene->GetFlowNode() : nullptr;
        // The element's linked field wins when it has a type; otherwise the context of the menu
        // showing the element is used.
        if (linked.GetTypeIndex() != 0) {
            target->Set_Context_ID(linked);
        } else if (owner != nullptr) {
            target->Set_Context_ID(owner->Get_Context_ID());
        }
    }
    // An exception node is not opened here: `out` stays as the caller left it and the result is
    // still FR_ROUTED.
    if (!flow->Get_System().Is_Exception_Node(target->Get_ID())) {
        cFR_Base* opened = flow->Get_System().Open_Menu(target, element, cID());
        out = opened;
        if (opened != nullptr) {
            opened->Set_Context_ID(Get_Context_ID());
            Pass_Flip(*opened);
        }
    }
    if (target->Is_Dialog() && element != nullptr && element->GetScene() != nullptr) {
        if (cUI_FlowNode* below = element->GetScene()->GetFlowNode()) below->SetFlag(FR_ACTIVE, true);
    }
    return FR_ROUTED;
}

int32_t cFR_IF::Process_Chain(cFR_Base*& out) { return Chain(out, 0); }

int32_t cFR_IF::Chain(cFR_Base*& out, int32_t depth) {
    cFR_Base* target = nullptr;
    const int32_t routed = Route(target);
    if (routed == FR_PENDING) {
        out = this;
        return FR_PENDING;
    }
    if (routed == kIF_Finished) return FR_ROUTED;
    if (routed != FR_ROUTED) return routed;
    target->Set_Context_ID(Get_Context_ID());
    if (auto* next = dynamic_cast<cFR_IF*>(target)) {
        // The first node runs at depth 0, so with a limit of 64 the node at depth 63 may still
        // route to a menu, but not to another IF node.
        if (depth + 1 >= CHAIN_LIMIT) {
            BPC_ErrorPrintf("IF nodes lead to one another in a loop - [ %u ]", Get_ID().GetValue());
            return FR_FAILED;
        }
        // Assigned directly because Pass_Flip skips 0: a flag left on the next node from an
        // earlier walk is overwritten as well.
        next->flip = flip;
        return next->Chain(out, depth + 1);
    }
    out = target;
    Pass_Flip(*target);
    return FR_ROUTED;
}

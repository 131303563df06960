/** @file UI_FlowHelpers.cpp The UI's small walks over the front end's flow: the menu below the top, the selection toggle, leaving
 * exception menus, event broadcasts. */
#include <cstring>
#include <vector>

#include "cUI_FlowLink.h"
#include "UI_TypeIDs.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Walks the flow's open, exception and selected menus, then answers with a menu or changes the
// flow, its scenes or its elements. The menu walks go by index and skip null slots; a later index
// counts as higher, so the last active menu is the top one. Leaving, finishing and keeping menus
// work through node flags and the flow's own calls, while broadcasts go from the flow to each open
// menu's scene and on to that scene's elements. An exception record also owns one menu node, which
// it deletes when the node is replaced or reset.
cUI_FlowNode* UI_Get_Menu_Below_Top(cUI_FlowLink* flow) {
    if (flow == nullptr) return nullptr;
    cUI_FlowNode* below = nullptr;
    cUI_FlowNode* top = nullptr;
    for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
        cUI_FlowNode* node = flow->GetOpenMenu(i);
        if (node == nullptr || !node->IsActive()) continue;
        // Shifts the pair at each active menu: with A, B and C active it ends at top = C and below
        // = B. With a single active menu, below stays null.
        below = top;
        top = node;
    }
    return below;
}

// Starts from the last active menu, takes the scene of the element it came from, and looks for
// another open menu on that scene.
cUI_FlowNode* UI_Get_Kept_Opener(cUI_FlowLink* flow) {
    if (flow == nullptr) return nullptr;
    cUI_FlowNode* top = nullptr;
    for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
        cUI_FlowNode* node = flow->GetOpenMenu(i);
        if (node != nullptr && node->IsActive()) top = node;
    }
    const cUI_Base* source = top != nullptr ? top->GetSourceElement() : nullptr;
    const cUI_Scene* scene = source != nullptr ? source->GetScene() : nullptr;
    if (scene == nullptr) return nullptr;
    for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
        cUI_FlowNode* node = flow->GetOpenMenu(i);
        if (node == nullptr || node == top || node->GetScene() != scene) continue;
        const bool kept = node->HasFlag(cUI_FlowNode::F_BIT1) && !node->HasFlag(cUI_FlowNode::F_FINISHED);
        // The first other menu on the scene decides: if it is active, finished or lacks F_BIT1 the
        // answer is null, and later menus are not tried.
        return kept && !node->IsActive() ? node : nullptr;
    }
    return nullptr;
}

// Answers 1 when the menu was added, 0 when it was removed or no menu is active, -1 when it is not
// selectable, -2 for the three excluded items.
int32_t UI_ToggleSelection(cUI_FlowLink* flow) {
    cUI_FlowNode* menu = flow != nullptr ? flow->Get_Active_Menu() : nullptr;
    if (menu == nullptr) return 0;
    const cID id = menu->GetID();
    const uint16_t item = id.GetItemIndex();
    if (item == 4066 || item == 4067 || item == 4068) return -2;
    if ((menu->GetOptionWord() & cUI_FlowNode::OPTION_SELECTABLE) == 0) return -1;
    const cID context = menu->Get_Context_ID();
    // The entry is the pair of menu and context, so the same menu under another context is
    // selected separately.
    if (flow->SelectionFind(id, context) < 0) {
        flow->SelectionAdd(id, context);
        return 1;
    }
    flow->SelectionRemove(id, context);
    return 0;
}

void cFR_RTException::Reset() {
    delete menu;
    menu = nullptr;
    for (int32_t& w : words) w = 0;
    title[0] = '\0';
}

void cFR_RTException::Set(cUI_FlowNode* node, const char* text) {
    // Setting the node already held must not delete it, or the record would keep a dangling
    // pointer; a different node replaces the old one, which is deleted.
    if (node != menu) delete menu;
    menu = node;
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
    // longer text is cut.
    std::strncpy(title, text != nullptr ? text : "", sizeof title - 1);
    title[sizeof title - 1] = '\0';
}

// Answers 3 without a UI system or flow, otherwise 1, whether or not a menu was left.
int32_t UI_LeaveExceptionMenu(const cUI_Scene* scene) {
    const cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    if (flow == nullptr) return 3;
    if (ui->GetState() != cUI_System::STATE_MENUS) return 1;
    for (int32_t i = 0; i < flow->ExceptionCount(); ++i) {
        cUI_FlowNode* menu = flow->GetExceptionMenu(i);
        if (menu != nullptr && menu->GetScene() == scene) {
            flow->Exit_Menu(i);
            break;
        }
    }
    return 1;
}

void UI_BroadcastSceneEvent(cUI_Scene& scene, int32_t id) {
    // A copy: an activation may change the top level.
    const std::vector<cUI_Base*> top = scene.GetElements();
    for (cUI_Base* e : top) {
        // Creation activates the element instead of restarting a block; other IDs restart one only
        // if they lie in the block range and the element has that block.
        if (id == cUI_Message::MESSAGE_ON_CREATE) {
            e->Activate();
        } else if (id >= cUI_Message::FIRST_BLOCK_ID && id <= cUI_Message::LAST_BLOCK_ID && e->GetEventSystem() != nullptr &&
                   e->FindEventBlock(id) != nullptr) {
            e->GetEventSystem()->RestartBlock(id);
        }
        // Set for every event, even one the element has no block for. The children hear the event
        // after their parent.
        e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        cUI_Scene::BroadcastEvent(e->GetChildren(), id, true, false);
    }
}

void UI_BroadcastEvent(cUI_FlowLink* flow, int32_t id) {
    if (flow == nullptr) return;
    for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
        cUI_FlowNode* menu = flow->GetOpenMenu(i);
        if (cUI_Scene* scene = menu != nullptr ? menu->GetScene() : nullptr) UI_BroadcastSceneEvent(*scene, id);
    }
}

bool UI_ReturnToOpenMenu(cUI_FlowLink* flow, cID id) {
    const int32_t open = flow->OpenMenuCount();
    for (int32_t i = 0; i < open; ++i) {
        cUI_FlowNode* menu = flow->GetOpenMenu(i);
        if (menu == nullptr || menu->GetID().GetTypeIndex() != UILIB_TYPEID::FlowBox || menu->GetID() != id) continue;
        // Menus opened after the found one are finished and lose F_BIT1, so UI_Get_Kept_Opener no
        // longer answers with them.
        for (int32_t j = i + 1; j < open; ++j) {
            if (cUI_FlowNode* later = flow->GetOpenMenu(j)) {
                later->SetFlag(cUI_FlowNode::F_FINISHED, true);
                later->SetFlag(cUI_FlowNode::F_BIT1, false);
            }
        }
        menu->SetFlag(cUI_FlowNode::F_SHOWN, true);
        menu->Process();
        return true;
    }
    return false;
}

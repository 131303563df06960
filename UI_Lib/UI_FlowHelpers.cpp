/** @file UI_FlowHelpers.cpp The UI's small walks over the front end's flow: the menu below the top, the selection toggle. */
#include <cstring>

#include "cUI_FlowLink.h"

cUI_FlowNode* UI_Get_Menu_Below_Top(cUI_FlowLink* flow) {
    if (flow == nullptr) return nullptr;
    cUI_FlowNode* below = nullptr;
    cUI_FlowNode* top = nullptr;
    for (int32_t i = 0; i < flow->OpenMenuCount(); ++i) {
        cUI_FlowNode* node = flow->GetOpenMenu(i);
        if (node == nullptr || !node->IsActive()) continue;
        below = top;
        top = node;
    }
    return below;
}

int32_t UI_ToggleSelection(cUI_FlowLink* flow) {
    cUI_FlowNode* menu = flow != nullptr ? flow->Get_Active_Menu() : nullptr;
    if (menu == nullptr) return 0;
    const cID id = menu->GetID();
    const uint16_t item = id.GetItemIndex();
    if (item == 4066 || item == 4067 || item == 4068) return -2;
    if ((menu->GetOptionWord() & cUI_FlowNode::OPTION_SELECTABLE) == 0) return -1;
    const cID context = menu->Get_Context_ID();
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
    if (node != menu) delete menu;
    menu = node;
    std::strncpy(title, text != nullptr ? text : "", sizeof title - 1);
    title[sizeof title - 1] = '\0';
}

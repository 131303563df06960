/** @file cUI_ToolTipLink.cpp Opening and closing an element's tool tip through the panel library's link. */
#include "cUI_ToolTipLink.h"

#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"

cUI_Base* UI_OpenToolTip = nullptr;

namespace {
cUI_ToolTipLink* g_tooltiplink_link = nullptr;
// The holder of the open tip: only it may delete the tip, so closing from elsewhere goes through it.
cUI_ToolTipHolder* g_tooltiplink_opener = nullptr;
constexpr float kTipDepth = cUI_ToolTipHolder::DEPTH;

bool Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
}  // namespace

void UI_SetToolTipLink(cUI_ToolTipLink* link) { g_tooltiplink_link = link; }
cUI_ToolTipLink* UI_GetToolTipLink() { return g_tooltiplink_link; }

void UI_CloseOpenToolTip() {
    if (g_tooltiplink_opener != nullptr) g_tooltiplink_opener->Close();
}

void cUI_ToolTipHolder::Close() {
    if (g_tooltiplink_opener == this) g_tooltiplink_opener = nullptr;
    cUI_Base* closing = tip;
    tip = nullptr;
    // The open tip is deleted by its removal; another one is ours to delete.
    if (cUI_Base::RemoveFromPlanes(closing) != 0) delete closing;
}

int32_t cUI_ToolTipHolder::Toggle(cUI_Base& element, float x, float y) {
    return ToggleAt(element, [x, y](const cUI_Base&) { return ZVec3f{x, y, kTipDepth}; });
}

int32_t cUI_ToolTipHolder::ToggleAt(cUI_Base& element, const std::function<ZVec3f(const cUI_Base& tip)>& place) {
    if (g_tooltiplink_link == nullptr || !g_tooltiplink_link->UserHasClub() || (element.GetStateFlags() & cUI_Base::SF_NO_INFO) != 0) return 0;
    if (tip != nullptr) {
        Close();
        return 1;
    }
    // What to explain: the element's own item, its linked element's, or its menu's context.
    cUI_Scene* scene = element.GetScene();
    cID item = element.GetLinkedField();
    if (!Complete(item)) {
        if (cUI_Base* linked = element.GetNDSID().GetLinkedElement(scene)) item = linked->GetLinkedField();
    }
    if (!Complete(item) && scene != nullptr && scene->GetFlowNode() != nullptr) item = scene->GetFlowNode()->Get_Context_ID();
    tip = g_tooltiplink_link->ShowForElement(item, element);
    if (tip == nullptr) return 1;
    UI_OpenToolTip = tip;
    g_tooltiplink_opener = this;
    tip->SetPositionEx(place(*tip), false);
    g_tooltiplink_link->Place(*tip);
    tip->SetFocused(1);
    return 1;
}

int32_t cUI_ToolTipHolder::Accept(float amount) {
    if (tip == nullptr) return 0;
    const int32_t answer = tip->OnAccept(0, amount);
    if (answer == 0) return 0;
    Close();
    return answer;
}

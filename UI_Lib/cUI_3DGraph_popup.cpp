/** @file cUI_3DGraph_popup.cpp The 3D graph's information pop-up: following the selected bar and showing its data. */
#include "cUI_3DGraph.h"

#include <cstdio>

#include "UI_TypeIDs.h"
#include "cUI_Menu.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cZE_Camera.h"
#include "cZE_Node.h"

namespace {
template <class Element>
Element* FindOfKind(cUI_Scene* scene, cID id, uint16_t kind) {
    // The type index is tested before the search and the cast after it, so an ID of the wrong kind
    // gives null, as does one for which no element is found.
    if (scene == nullptr || !UI_IsComplete(id) || id.GetTypeIndex() != kind) return nullptr;
    return dynamic_cast<Element*>(scene->FindElementByID(id));
}
}  // namespace

void cUI_3DGraph::ShowPopup() {
    const cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || ui->GetState() != cUI_System::STATE_MENUS) return;
    auto* popup = FindOfKind<cUI_Menu>(scene, popup_menu_id, UILIB_TYPEID::Menu);
    if (popup == nullptr) return;
    // Clearing the flag here makes the next opening count as new, so the list data below is reset
    // and a refresh asked for once per opening.
    if (!popup->IsActive() || !popup->IsVisible()) {
        graph_flags &= ~GF_POPUP_SHOWN;
        return;
    }
    if ((graph_flags & GF_POPUP_SHOWN) == 0) {
        for (cUI_Base* e : {popup_parent, static_cast<cUI_Base*>(this)}) {
            if (e == nullptr) continue;
            e->SetListData(0);
            e->SetElementFlags(e->GetElementFlags() | EF_NEEDS_REFRESH);
        }
        graph_flags |= GF_POPUP_SHOWN;
    }
    const int32_t index = data_index;
    cZE_Node* info = index >= 0 && index < BARS ? info_nodes[index] : nullptr;
    if (info != nullptr && camera != nullptr) {
        camera->SetPlanes(1.0f, 10.0f);
        const Zmat4f& world = info->GetWorldMatrix();
        const float point[3] = {world[12], world[13], world[14]};
        float projected[2] = {0, 0};
        camera->ProjectPoint(point, projected);
        // The event block restarts only when the side changes; restarting it at each frame would
        // keep it at its beginning. A projected x of 0 counts as right.
        if (projected[0] >= 0.0f && popup_side != 1) {
            popup_side = 1;
            popup->RestartEventBlock(POPUP_RIGHT_BLOCK, 1);
        } else if (projected[0] < 0.0f && popup_side != 2) {
            popup_side = 2;
            popup->RestartEventBlock(POPUP_LEFT_BLOCK, 1);
        }
        const ZVec3f at = GetPosition();
        // Unlike a label's place, this adds no half size: with a scaled width of 128, a projected
        // x of 0.25 puts the pop-up 32 to the right of the graph's position.
        popup->SetPositionF(at.x + GetScaledWidth() * projected[0], at.y + GetScaledHeight() * projected[1], 0.0f);
    }
    if (bar_ids.empty()) {
        popup->SetActive(0);
    } else {
        popup->SetActive(1);
        const bool selects_bar = index >= 0 && static_cast<size_t>(index) < bar_ids.size();
        // The pop-up is refreshed only when the selected bar differs from the one it holds, not at
        // each frame. The linked field and the NDS ID both take the new bar before Refresh runs.
        if (selects_bar && popup->GetLinkedField() != bar_ids[static_cast<size_t>(index)]) {
            const cID bar = bar_ids[static_cast<size_t>(index)];
            popup->SetLinkedField(bar);
            popup->GetNDSID().SetLinkedValue(bar.GetValue());
            popup->SetElementFlags(popup->GetElementFlags() | EF_NEEDS_REFRESH | EF_PRIMED);
            popup->Refresh();
            // Flags 25 and the position, rotation, scale and redraw changes, on the pop-up and every child.
            popup->MarkForRefreshRecursive(true, true);
            element_flags |= EF_PRIMED;
        }
    }
    auto* text = FindOfKind<cUI_Text>(scene, text_id, UILIB_TYPEID::Text);
    const bool floats = store.Get_FLOAT_List() != nullptr;
    if (text == nullptr || (!floats && store.Get_INT_List() == nullptr)) return;
    char shown[48];
    // The difference is taken in 64 bits: a scale set by hand may lie far from the items.
    if (floats) {
        // The distance below the scale, counted from 1: with a scale of 20, an item of 20 shows
        // 1.00 and one of 18 shows 3.00.
        std::snprintf(shown, sizeof shown, "%.02f", static_cast<double>(scale) - static_cast<double>(store.Get_Float(index)) + 1.0);
    } else {
        std::snprintf(shown, sizeof shown, "%lld",
                      static_cast<long long>(scale) - static_cast<long long>(store.Get_Int(index)) + 1);
    }
    if (text->GetText() != shown) text->SetText(shown);
}

/** @file cAPP_Panels.cpp The row drags the game view starts and ends on the user's line-up spreadsheet, and the
 * game's panel kinds that the view's keys, wheel and drags act on. */
#include "cAPP_Panels.h"

#include "cUIP_DragIcon.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUIP_TabList.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"

void cAPP_Panels::Start_Row_Drag(cUI_Base* sheet, float x, float y) {
    // The cast gives null for a null pointer or another kind of element, and the call then does
    // nothing.
    if (auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet)) list->OnMouseMoveRow(x, y);
}

void cAPP_Panels::Clear_Held_Row(cUI_Base* sheet) {
    // Row -1 stands for no held row.
    if (auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet)) list->SetHeldRow(-1);
}

void cAPP_Game_Panels::Next_Tab(cUI_Base* tab_list) {
    // Stops at the last tab without wrapping: with 4 tabs and tab 3 current, 3 + 1 < 4 fails. An
    // empty list fails too.
    if (auto* tabs = dynamic_cast<cUIP_TabList*>(tab_list); tabs != nullptr && tabs->GetCurrent() + 1 < tabs->GetTabCount())
        tabs->MoveRight(1, 1.0f);
}

void cAPP_Game_Panels::Prev_Tab(cUI_Base* tab_list) {
    if (auto* tabs = dynamic_cast<cUIP_TabList*>(tab_list); tabs != nullptr && tabs->GetCurrent() > 0) tabs->MoveLeft(1, 1.0f);
}

void cAPP_Game_Panels::Select_Box_Wheel(cUI_Base* box) {
    auto* select = dynamic_cast<cUIP_SelectBox*>(box);
    if (select == nullptr) return;
    // The flag is added to those already set, even when the box is empty or has no scene.
    select->SetElementFlags(select->GetElementFlags() | cUI_Base::EF_PRIMED);
    // Only a box with entries becomes the scene's element for its context slot.
    if (cUI_Scene* scene = select->GetScene(); scene != nullptr && select->GetStore()->GetCount() > 0)
        scene->SetContextElement(select->GetNDSID().GetContextSlot(), select);
}

void cAPP_Game_Panels::Cancel_Row_Drag(cUI_Base* sheet) {
    auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet);
    if (list == nullptr) return;
    // The icon is reset only if it carries this sheet, so a drag from another element goes on; the
    // held row is cleared either way.
    if (UI_DragIcon().GetDragged() == sheet) UI_DragIcon().Reset();
    Clear_Held_Row(list);
}

void cAPP_Game_Panels::Scroll_Line(cUI_Base* sheet, bool up) {
    if (auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet)) list->ScrollLine(up);
}

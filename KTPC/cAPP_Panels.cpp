/** @file cAPP_Panels.cpp The row drags the game view starts and ends on the user's line-up spreadsheet. */
#include "cAPP_Panels.h"

#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"

void cAPP_Panels::Start_Row_Drag(cUI_Base* sheet, float x, float y) {
    if (auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet)) list->OnMouseMoveRow(x, y);
}

void cAPP_Panels::Clear_Held_Row(cUI_Base* sheet) {
    if (auto* list = dynamic_cast<cUIP_SpreadSheet*>(sheet)) list->SetHeldRow(-1);
}

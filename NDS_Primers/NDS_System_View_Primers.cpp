/** @file NDS_System_View_Primers.cpp The system context's widget rows (a widget by ID, the placed widgets by slot)
 * and the rows that show what the binding's linked element holds: a spreadsheet's page name and its number. */
#include <cstdio>
#include <vector>

#include "NDS_Player_Common.h"
#include "NDS_System_Primers.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "UI_TypeIDs.h"
#include "cUIP_Column.h"
#include "cUIP_Frame.h"
#include "cUIWGT_System.h"
#include "cUI_Base.h"


namespace {
constexpr int32_t NDS_SYSTEM_VIEW_CONTEXT = 19;
// The core text for no text: the unnamed number field shows its value alone.
constexpr int32_t NDS_SYSTEM_VIEW_STRING_NO_TEXT = 0;

const cUIWGT_Widget* NDS_System_View_Widget(cID id) {
    const cUIWGT_System* widgets = cUIWGT_System::Get();
    return widgets != nullptr ? widgets->FindWidget(id) : nullptr;
}

// The widget's name and its menu as the icon; `link` as the linked ID.
void NDS_System_View_Show(const cUIWGT_Widget& widget, const char* name, cID link, cNDS_Prime* p) {
    p->text = name;
    p->linked_id = link;
    p->picture.SetIconID(widget.GetMenuID());
}

int32_t NDS_System_View_Pick_Widget(cNDS_Prime* p) {
    const cUIWGT_Widget* widget = NDS_System_View_Widget(p->source_id);
    if (widget == nullptr) return 0;
    NDS_System_View_Show(*widget, widget->GetName1(), widget->GetMenuID(), p);
    if (p->IsSubmission()) cUIWGT_System::Get()->PlaceInGroup(NDS_System_Fields().widget_slot, p->source_id);
    return 1;
}

template <bool SECOND_NAME>
int32_t NDS_System_View_Widget_Name(cNDS_Prime* p) {
    const cUIWGT_Widget* widget = NDS_System_View_Widget(p->source_id);
    if (widget == nullptr) return 0;
    NDS_System_View_Show(*widget, SECOND_NAME ? widget->GetName2() : widget->GetName1(), p->source_id, p);
    return 1;
}

// The widget placed in the slot the binding's row offset names, which becomes the chosen slot.
int32_t NDS_System_View_Placed_Widget(cNDS_Prime* p) {
    const int32_t slot = p->element != nullptr ? p->element->GetNDSID().GetExtraOffset() : -1;
    if (slot < 0 || slot >= cUIWGT_System::GROUP_SIZE) return 0;
    NDS_System_Fields().widget_slot = slot;
    const cUIWGT_System* widgets = cUIWGT_System::Get();
    std::vector<cID> placed;
    if (widgets == nullptr || widgets->ListWidgetsOfGroup(&placed) <= slot) return 0;
    const cUIWGT_Widget* widget = widgets->FindWidget(placed[static_cast<size_t>(slot)]);
    if (widget == nullptr) return 0;
    NDS_System_View_Show(*widget, widget->GetName1(), widget->GetMenuID(), p);
    return 1;
}

cUI_Base* NDS_System_View_Linked(const cNDS_Prime* p) {
    return p->element != nullptr ? p->element->GetNDSID().GetLinkedElement(p->element->GetScene()) : nullptr;
}

int32_t NDS_System_View_Page_Name(cNDS_Prime* p) {
    cUI_Base* linked = NDS_System_View_Linked(p);
    if (linked == nullptr) return 0;
    // Only a spreadsheet keeps pages.
    if (linked->GetKind() == UILIB_TYPEID::PCSpreadSheet)
        if (const cUIP_Page* page = static_cast<cUIP_Frame*>(linked)->GetCurrentPage()) p->text = page->GetName();
    return 1;
}

template <bool NUMBER_TEXT>
int32_t NDS_System_View_Linked_Number(cNDS_Prime* p) {
    cUI_Base* linked = NDS_System_View_Linked(p);
    if (linked == nullptr) return 0;
    const int32_t* number = linked->GetValuePtr();
    p->sort_value = number != nullptr ? *number : 0;
    if (NUMBER_TEXT) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", p->sort_value);
        p->text = text;
    } else {
        p->text = NDS_Core_String(NDS_SYSTEM_VIEW_STRING_NO_TEXT);
    }
    return 1;
}

struct NDS_System_View_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};
constexpr NDS_System_View_Entry kNDS_System_View_Entries[] = {
    {1194, NDS_System_View_Pick_Widget},
    {1195, NDS_System_View_Placed_Widget},
    {1190, NDS_System_View_Widget_Name<false>},
    {1193, NDS_System_View_Widget_Name<true>},
    {531, NDS_System_View_Page_Name},
    {1031, NDS_System_View_Linked_Number<true>},
    {1032, NDS_System_View_Linked_Number<false>},
};
}  // namespace

void NDS_Register_System_View_Primers(cNDS_System& nds) {
    for (const NDS_System_View_Entry& e : kNDS_System_View_Entries)
        nds.Register_Primer(NDS_SYSTEM_VIEW_CONTEXT, e.field, e.primer);
}

/** @file cUI_ElementKinds.cpp The element-kind table and the shared part of the kinds' loaders. */
#include "cUI_ElementKinds.h"

#include <vector>

#include "BPC_Bytes.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cUIP_Box.h"
#include "cUIP_Button.h"
#include "cUIP_FreqBonus.h"
#include "cUIP_Level.h"
#include "cUIP_Line_Graph.h"
#include "cUIP_Scaler.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_SelectBox.h"
#include "cUIP_Spinner.h"
#include "cUIP_SpreadSheet.h"
#include "cUIP_TabList.h"
#include "cUIP_TickBox.h"
#include "cUI_3DGraph.h"
#include "cUI_3DIcon.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "cUI_3DSpinner.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_Menu.h"
#include "cUI_Poly.h"
#include "cUI_SceneControl.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"

namespace {
using K = UILIB_TYPEID;
// In the order the factory tests them.
constexpr struct {
    // The type half of an element ID, compared for equality when an entry is looked up.
    uint16_t kind;
    uint32_t extra;
    // Zero in most rows, which equals ROLE_NONE; the tab list and scene control rows carry a role
    // of their own.
    uint32_t role;
} kFactory[] = {
    {K::PCTabList, 24, cUI_ElementKind::ROLE_TAB_LIST}, {K::PCSelectBox, 52, 0}, {K::PCScaler, 64, 0},
    {K::PCLevel, 56, 0}, {K::PCTickBox, 100, 0}, {K::PCButton, 28, 0}, {K::PCBox, 56, 0}, {K::PCScrollBar, 20, 0},
    {K::PCLineGraph, 48, 0}, {K::PCFreqBonus, 36, 0}, {K::PCSpinner, 36, 0}, {K::PCSpreadSheet, 56, 0},
    {K::Menu, 152, 0}, {K::Texture, 20, 0}, {K::Text, 68, 0}, {K::Poly, 0, 0}, {K::PCViewPort, 28, 0},
    {K::Icon3D, 32, 0}, {K::Spinner3D, 32, 0}, {K::Graph3D, 60, 0}, {K::Pent3D, 28, 0}, {K::PieChart3D, 28, 0},
    {K::PCSceneControl, 0, cUI_ElementKind::ROLE_SCENE_CONTROL},
};
// Also the border inside the live list: TableKinds pushes one entry per row and registration only
// appends or overwrites, so an index below this count is a table row and a higher one was
// registered from outside.
constexpr size_t kFactoryCount = sizeof kFactory / sizeof kFactory[0];

// Builds a fresh list in kFactory order, copying size and role from the row and then filling in
// the maker and loader of the class that matches its kind. A row added to kFactory without a
// matching test below keeps null functions, so UI_LookUpElementKind finds it but
// UI_FindElementKind answers null.
std::vector<cUI_ElementKind> TableKinds() {
    std::vector<cUI_ElementKind> kinds;
    for (const auto& f : kFactory) {
        cUI_ElementKind k;
        k.kind = f.kind;
        k.extra_size = f.extra;
        k.role = f.role;
        // The classes built so far.
        if (f.kind == K::Texture) {
            // Maker and loader are set as a pair here and in the tests below, since an entry with
            // only one of them does not count as built.
            k.create = cUI_Texture::Create;
            k.load = cUI_Texture::Load;
        }
        if (f.kind == K::Text) {
            k.create = cUI_Text::Create;
            k.load = cUI_Text::Load;
        }
        if (f.kind == K::Menu) {
            k.create = cUI_Menu::Create;
            k.load = cUI_Menu::Load;
        }
        if (f.kind == K::Poly) {
            k.create = cUI_Poly::Create;
            k.load = cUI_Poly::Load;
        }
        if (f.kind == K::PCViewPort) {
            k.create = cUI_ViewPort::Create;
            k.load = cUI_ViewPort::Load;
        }
        if (f.kind == K::Icon3D) {
            k.create = cUI_3DIcon::Create;
            k.load = cUI_3DIcon::Load;
        }
        if (f.kind == K::Spinner3D) {
            k.create = cUI_3DSpinner::Create;
            k.load = cUI_3DSpinner::Load;
        }
        if (f.kind == K::PCSceneControl) {
            k.create = cUI_SceneControl::Create;
            k.load = cUI_SceneControl::Load;
        }
        if (f.kind == K::Pent3D) {
            k.create = cUI_3DPent::Create;
            k.load = cUI_3DPent::Load;
        }
        if (f.kind == K::PieChart3D) {
            k.create = cUI_3DPieChart::Create;
            k.load = cUI_3DPieChart::Load;
        }
        if (f.kind == K::PCLevel) {
            k.create = cUIP_Level::Create;
            k.load = cUIP_Level::Load;
        }
        if (f.kind == K::PCTickBox) {
            k.create = cUIP_TickBox::Create;
            k.load = cUIP_TickBox::Load;
        }
        if (f.kind == K::PCScaler) {
            k.create = cUIP_Scaler::Create;
            k.load = cUIP_Scaler::Load;
        }
        if (f.kind == K::PCButton) {
            k.create = cUIP_Button::Create;
            k.load = cUIP_Button::Load;
        }
        if (f.kind == K::PCSelectBox) {
            k.create = cUIP_SelectBox::Create;
            k.load = cUIP_SelectBox::Load;
        }
        if (f.kind == K::PCBox) {
            k.create = cUIP_Box::Create;
            k.load = cUIP_Box::Load;
        }
        if (f.kind == K::PCTabList) {
            k.create = cUIP_TabList::Create;
            k.load = cUIP_TabList::Load;
        }
        if (f.kind == K::PCFreqBonus) {
            k.create = cUIP_FreqBonus::Create;
            k.load = cUIP_FreqBonus::Load;
        }
        if (f.kind == K::PCSpinner) {
            k.create = cUIP_Spinner::Create;
            k.load = cUIP_Spinner::Load;
        }
        if (f.kind == K::PCLineGraph) {
            k.create = cUIP_Line_Graph::Create;
            k.load = cUIP_Line_Graph::Load;
        }
        if (f.kind == K::PCScrollBar) {
            k.create = cUIP_ScrollBar::Create;
            k.load = cUIP_ScrollBar::Load;
        }
        if (f.kind == K::PCSpreadSheet) {
            k.create = cUIP_SpreadSheet::Create;
            k.load = cUIP_SpreadSheet::Load;
        }
        if (f.kind == K::Graph3D) {
            k.create = cUI_3DGraph::Create;
            k.load = cUI_3DGraph::Load;
        }
        kinds.push_back(k);
    }
    return kinds;
}
// The list is built on the first call, so a registration made during static initialisation
// elsewhere still finds the table filled. The reference is to the one shared list, which
// registering and clearing change in place.
std::vector<cUI_ElementKind>& Kinds() {
    static std::vector<cUI_ElementKind> kinds = TableKinds();
    return kinds;
}
}  // namespace

// Replaces the entry of a kind already listed or appends a new one, so a kind is never listed
// twice. For example, registering K::Texture with an extra_size of 99 changes its two functions,
// but the size stays 20 because the row lies inside the factory part.
void UI_RegisterElementKind(const cUI_ElementKind& entry) {
    std::vector<cUI_ElementKind>& kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        cUI_ElementKind& k = kinds[i];
        if (k.kind != entry.kind) continue;
        // Size and role of a factory kind belong to the table, so only the functions are taken
        // over; a kind from outside has no table row to protect and is replaced whole.
        if (i < kFactoryCount) {
            k.create = entry.create;
            k.load = entry.load;
        } else {
            k = entry;
        }
        return;
    }
    // Appending may move the list's storage, so entry pointers handed out earlier must not be used
    // after a new kind is registered.
    kinds.push_back(entry);
}

// The result points into the shared list and is not owned by the caller; it lasts only until a new
// kind is appended or the table is reset.
const cUI_ElementKind* UI_LookUpElementKind(uint16_t kind) {
    for (const cUI_ElementKind& k : Kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

// Narrows the plain lookup to entries that have both functions, so a caller may call create and
// load on the result without testing them.
const cUI_ElementKind* UI_FindElementKind(uint16_t kind) {
    const cUI_ElementKind* k = UI_LookUpElementKind(kind);
    return k != nullptr && k->create != nullptr && k->load != nullptr ? k : nullptr;
}

// Kinds registered from outside disappear and replaced functions go back to those set in
// TableKinds. Entry pointers obtained before the call become invalid.
void UI_ClearElementKinds() { Kinds() = TableKinds(); }

// The 0 returned for a refused value lets a loader go on reading its other fields without a NaN
// spreading. The refusal itself stays recorded in the file, where UI_ReadEventBlocks finds it and
// returns 0.
float UI_NodeF32(cBPC_Reader& file, const char* field, const uint8_t* p) {
    const float value = BPC_GetF32(p);
    if (const char* why = BPC_NotFiniteWhy(value)) {
        file.Fail(field, why);
        return 0.0f;
    }
    return value;
}

int32_t UI_ReadEventBlocks(cUI_Base* element, const uint8_t* node, cBPC_Reader& file) {
    if (file.Failed()) return 0;
    // The count sits at byte 164 of the node header and is taken as signed: 0xFFFF becomes -1,
    // which the next test treats as having no blocks, not as 65535 of them.
    const int16_t count = static_cast<int16_t>(BPC_GetU16(node + 164));
    if (count <= 0) return 1;
    // Blocks have no size of their own: without an event system to read them nothing after them can be found.
    cUI_EventSystem* events = element->GetEventSystem();
    if (events == nullptr) {
        file.Fail("event blocks", "no event system can read them");
        return 0;
    }
    // Both the reader's answer and the file's state must be good, so a failure recorded while the
    // blocks were read refuses the element too.
    return events->ReadBlocks(file, count) && file.IsOK() ? 1 : 0;
}

// The result is that of the event-block step alone, and a file that had already failed still gets
// LoadBase before 0 is returned.
int32_t UI_LoadElementBase(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    element->LoadBase(node, scene);
    return UI_ReadEventBlocks(element, node, file);
}

/** @file cUI_ElementKinds.cpp The element-kind table and the shared part of the kinds' loaders. */
#include "cUI_ElementKinds.h"

#include <vector>

#include "BPC_Bytes.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"

namespace {
std::vector<cUI_ElementKind>& Kinds() {
    static std::vector<cUI_ElementKind> kinds;
    return kinds;
}
}  // namespace

void UI_RegisterElementKind(const cUI_ElementKind& entry) {
    for (cUI_ElementKind& k : Kinds()) {
        if (k.kind == entry.kind) {
            k = entry;
            return;
        }
    }
    Kinds().push_back(entry);
}

const cUI_ElementKind* UI_FindElementKind(uint16_t kind) {
    for (const cUI_ElementKind& k : Kinds())
        if (k.kind == kind && k.create != nullptr && k.load != nullptr) return &k;
    return nullptr;
}

void UI_ClearElementKinds() { Kinds().clear(); }

int32_t UI_ReadEventBlocks(cUI_Base* element, const uint8_t* node, cBPC_Reader& file) {
    const int16_t count = static_cast<int16_t>(BPC_GetU16(node + 164));
    if (count <= 0) return 1;
    // Blocks have no size of their own: without an event system to read them nothing after them can be found.
    cUI_EventSystem* events = element->GetEventSystem();
    if (events == nullptr) {
        file.Fail("event blocks", "no event system can read them");
        return 0;
    }
    return events->ReadBlocks(file, count) && file.IsOK() ? 1 : 0;
}

int32_t UI_LoadElementBase(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    element->LoadBase(node, scene);
    return UI_ReadEventBlocks(element, node, file);
}

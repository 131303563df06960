/** @file cUI_ElementKinds.h The element-kind table the menu loader builds elements from: size, maker and loader per kind. */
#pragma once

#include <cstdint>

class cBPC_Reader;
class cUI_Base;
class cUI_Scene;

struct cUI_ElementKind {
    enum : uint32_t { ROLE_NONE = 0, ROLE_TAB_LIST = 1, ROLE_SCENE_CONTROL = 2 };

    uint16_t kind = 0;        // the type half of the element's cID
    uint32_t extra_size = 0;  // bytes of the kind's block behind the 176-byte node header
    cUI_Base* (*create)() = nullptr;
    // Reads the element from `node` (header and extra block) and, at the file's position, its variable data and
    // event blocks. 0 refuses the record; the file's failure then says why.
    int32_t (*load)(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) = nullptr;
    uint32_t role = ROLE_NONE;
};

// The factory's kinds come in a fixed order with fixed extra-block sizes (tab lists first, scene controls last);
// each kind's class registers its maker and loader, which keeps the table's size and role. Kinds outside the
// table (the tests' own) are taken as registered. A kind registered again replaces its functions.
void UI_RegisterElementKind(const cUI_ElementKind& entry);
// The entry that builds the kind, or null when the kind is unknown or its class is not built.
const cUI_ElementKind* UI_FindElementKind(uint16_t kind);
// The entry whether its class is built or not (null for a kind the factory never builds).
const cUI_ElementKind* UI_LookUpElementKind(uint16_t kind);
// Back to the table with no class registered.
void UI_ClearElementKinds();

// The part of every kind's loader that reads no kind data: the node header, then the event blocks.
// A float of a node's record at `p`: a NaN or infinite one fails `file` with the field's name and reads as 0.
float UI_NodeF32(cBPC_Reader& file, const char* field, const uint8_t* p);
int32_t UI_LoadElementBase(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);
// Reads the element's event blocks (count from its node header) at the file's position; 0 when they cannot be read
// or when the file has already failed (a field of the kind record refused).
int32_t UI_ReadEventBlocks(cUI_Base* element, const uint8_t* node, cBPC_Reader& file);

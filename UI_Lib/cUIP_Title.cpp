/** @file cUIP_Title.cpp The title primitive: reset, its block, copy and colour. */
#include "cUIP_Title.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"

void cUIP_Title::Reset() {
    cZE_Primitive::Reset();
    std::memset(colour, 255, sizeof colour);
    layout[0] = -200;
    layout[1] = 15;
    layout[2] = layout[3] = 1;
    options[0] = 255;
    options[1] = options[2] = options[3] = 0;
    title_flags = (title_flags & ~TF_OPTIONS_MASK) | TF_INVALID | TF_OPTION4;
    text.clear();
}

void cUIP_Title::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

int32_t cUIP_Title::Load(const uint8_t* block, cUI_Base* element, cBPC_Reader& file) {
    if (element == nullptr) return 0;
    SetLayer(element->GetLayer());
    SetPlaneKey(BPC_GetU32(block + 24));
    owner = element;
    const cUI_Scene* scene = element->GetScene();
    const uint16_t index = BPC_GetU16(block + 28);
    const char* s = scene != nullptr && index < scene->GetStringCount() ? scene->GetString(index) : nullptr;
    text = s != nullptr ? s : "Not Localised";
    std::memcpy(colour, block, sizeof colour);
    const uint16_t bits = BPC_GetU16(block + 30);
    title_flags = (title_flags & ~(TF_OPTIONS_MASK | TF_OPTION4)) | (bits & TF_OPTIONS_MASK) | ((bits & 4u) != 0 ? TF_OPTION4 : 0u);
    for (int i = 0; i < 4; ++i) layout[i] = UI_NodeF32(file, "title layout", block + 4 + 4 * i);
    std::memcpy(options, block + 20, sizeof options);
    return file.IsOK() ? 1 : 0;
}

void cUIP_Title::CopyFrom(const cUIP_Title& source) {
    if (&source == this) return;
    std::memcpy(colour, source.colour, sizeof colour);
    title_flags = source.title_flags;
    std::memcpy(layout, source.layout, sizeof layout);
    std::memcpy(options, source.options, sizeof options);
    text = source.text;
}

void cUIP_Title::SetColour(const uint8_t c[4]) {
    std::memcpy(colour, c, sizeof colour);
    title_flags |= TF_COLOURS;
}

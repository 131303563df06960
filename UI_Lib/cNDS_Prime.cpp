/** @file cNDS_Prime.cpp The primer record's reset state and its typed-ID look-up. */
#include "cNDS_Prime.h"

#include "cUI_Base.h"

void cNDS_Prime::Reset() {
    element = nullptr;
    store = nullptr;
    text = "-";
    sort_value = 0;
    second_value = 0;
    linked_id.Clear();
    source_id.Clear();
    // The texture slots outlive a reset: a primer that fills a view port's textures once keeps them.
    int32_t textures[cUI_Picture::TEXTURE_COUNT];
    for (int32_t i = 0; i < cUI_Picture::TEXTURE_COUNT; ++i) textures[i] = picture.words[cUI_Picture::TEXTURES + i];
    picture = cUI_Picture();
    for (int32_t i = 0; i < cUI_Picture::TEXTURE_COUNT; ++i) picture.words[cUI_Picture::TEXTURES + i] = textures[i];
    selection_index = 0;
    step = STEP_NONE;
    for (uint8_t& c : colour) c = 255;
    flags &= ~FLAG_SUBMIT;
    previous_value = NO_PREVIOUS_VALUE;
    previous_text.clear();
}

cID cNDS_Prime::Get_Typed_ID(uint16_t type) const {
    if (source_id.GetTypeIndex() == type) return source_id;
    if (element != nullptr) return element->GetContextID(type);
    return cID();
}

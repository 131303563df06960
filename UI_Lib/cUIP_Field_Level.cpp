/** @file cUIP_Field_Level.cpp The level cell: priming and its row of icons on texture page 2. */
#include "cUIP_Field_Level.h"

#include "UI_KindHelpers.h"
#include "ZE_TextQuads.h"

namespace {
// Draws a level of one to eight as that many equal icons side by side. TakePrimed stores the
// number, and the tint too when the field takes its colour from data; Draw then submits the icons
// together. The tint is not copied, so a clone starts white.
constexpr float kFieldLevelPageSize = 512;
}

cUIP_Field_Level::cUIP_Field_Level() : cUIP_Field(KIND_LEVEL) {}

cUIP_Field_Level::~cUIP_Field_Level() = default;

void cUIP_Field_Level::Reset() {
    cUIP_Field::Reset();
    kind = KIND_LEVEL;
    for (uint8_t& b : level_colour) b = 255;
}

void cUIP_Field_Level::CopyFrom(const cUIP_Field& source) {
    if (&source != this) cUIP_Field::CopyFrom(source);
}

std::unique_ptr<cUIP_Field> cUIP_Field_Level::Clone() const {
    auto copy = std::make_unique<cUIP_Field_Level>();
    copy->CopyFrom(*this);
    return copy;
}

bool cUIP_Field_Level::TakePrimed(const Primed& primed) {
    value = primed.in_store ? primed.value : 0;
    linked_id = primed.in_store ? primed.linked_id : cID();
    if (primed.in_store && (flags & FF_COLOUR_FROM_DATA) != 0)
        for (int32_t i = 0; i < 4; ++i) level_colour[i] = primed.colour[i];
    // The submit request is used up here without posting anything.
    flags &= ~FF_SUBMIT;
    return true;
}

int32_t cUIP_Field_Level::Draw(int32_t, float px, float py) {
    if (value < 1 || value > MAX_LEVEL) return 0;
    cZE_Texture* texture = PageTexture(2);
    if (texture == nullptr) return 0;
    PlaceAt(px, py);
    const float iw = (ICON_UV[2] - ICON_UV[0]) * kFieldLevelPageSize;
    const float ih = (ICON_UV[3] - ICON_UV[1]) * kFieldLevelPageSize;
    // Eight icons of 14 pixels are centred; fewer start at the same left edge. In a 200-pixel cell
    // the first centre is 100 - 49 = 51, so level 3 puts its icons at 44, 58 and 72.
    const float first_centre = GetWidth() / 2 - 3.5f * iw;
    const float top = GetHeight() / 2 - ih / 2;
    uint8_t c[4];
    UI_MultiplyColour(c, colours.corner[0], level_colour);
    const Submission s = BeginQuads(static_cast<uint32_t>(value), texture);
    for (int32_t i = 0; i < value; ++i)
        Emit(s, MakeQuad(first_centre + static_cast<float>(i) * iw - iw / 2, top, iw, ih, texture, ICON_UV, PackColour(c)));
    EndQuads(s);
    ClearDirty();
    return 1;
}

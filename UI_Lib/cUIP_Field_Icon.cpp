/** @file cUIP_Field_Icon.cpp The icon cell: priming, texture look-up and its one centred quad. */
#include "cUIP_Field_Icon.h"

#include "UI_KindHelpers.h"
#include "ZE_TextQuads.h"
#include "cZE_Texture.h"

// Draws one icon centred in a list cell at its texture's own pixel size. TakePrimed picks between
// two sources, a rectangle on a numbered texture page or a whole texture found by ID, and Draw
// turns that choice into a texture and submits one quad. A copy takes over the base members only,
// so a clone holds the default icon state until it is primed.
cUIP_Field_Icon::cUIP_Field_Icon() : cUIP_Field(KIND_ICON) { Defaults(); }

cUIP_Field_Icon::~cUIP_Field_Icon() = default;

void cUIP_Field_Icon::Defaults() {
    icon_id.Clear();
    icon_index = 0;
    texture = nullptr;
    uv[0] = uv[1] = 0;
    uv[2] = uv[3] = 1;
    page_index = 0;
    for (uint8_t& b : icon_colour) b = 255;
}

void cUIP_Field_Icon::Reset() {
    cUIP_Field::Reset();
    kind = KIND_ICON;
    Defaults();
}

void cUIP_Field_Icon::CopyFrom(const cUIP_Field& source) {
    if (&source != this) cUIP_Field::CopyFrom(source);
}

std::unique_ptr<cUIP_Field> cUIP_Field_Icon::Clone() const {
    auto copy = std::make_unique<cUIP_Field_Icon>();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Field_Icon::SetNeedsPriming(bool on) {
    cUIP_Field::SetNeedsPriming(on);
    if (!on) return;
    // A page icon keeps its old texture pointer, but its page number is zeroed below, so Draw goes
    // by icon_id until the next priming.
    if (page_index <= 0) {
        icon_id.Clear();
        texture = nullptr;
    }
    page_index = 0;
}

bool cUIP_Field_Icon::TakePrimed(const Primed& primed) {
    const float whole[4] = {0, 0, 1, 1};
    const float* rect = whole;
    texture = nullptr;
    if (!primed.in_store) {
        value = 0;
        linked_id.Clear();
        icon_id = cID::FromValue(DEFAULT_ICON);
        page_index = 0;
    } else {
        value = primed.value;
        linked_id = primed.linked_id;
        if ((flags & FF_COLOUR_FROM_DATA) != 0)
            for (int32_t i = 0; i < 4; ++i) icon_colour[i] = primed.colour[i];
        page_index = primed.view_mode;
        if (page_index != 0) {
            rect = primed.uv;
            icon_id.Clear();
        } else {
            icon_id = primed.icon_id;
        }
    }
    for (int32_t i = 0; i < 4; ++i) uv[i] = rect[i];
    return true;
}

int32_t cUIP_Field_Icon::Draw(int32_t, float px, float py) {
    if (page_index > 0)
        texture = PageTexture(page_index);
    else if (!UI_FindTexture(icon_id, -1, &texture, nullptr))
        texture = nullptr;
    if (texture == nullptr) return 0;
    PlaceAt(px, py);
    const float whole[4] = {0, 0, 1, 1};
    const float* rect = page_index > 0 ? uv : whole;
    const float iw = (rect[2] - rect[0]) * static_cast<float>(texture->GetWidth());
    const float ih = (rect[3] - rect[1]) * static_cast<float>(texture->GetHeight());
    const float q = GetHeight() / 4;
    // The inset q cancels out, so an icon larger than the inset area still centres: in a 100 x 40
    // cell q is 10, and a 32 x 32 icon lands at x = 10 + (80 - 32) / 2 = 34 and y = 10 + (20 - 32)
    // / 2 = 4.
    const float ix = q + (GetWidth() - 2 * q - iw) / 2;
    const float iy = q + (GetHeight() - 2 * q - ih) / 2;
    const Submission s = BeginQuads(1, texture);
    Emit(s, MakeQuad(ix, iy, iw, ih, texture, rect, PackColour(icon_colour)));
    EndQuads(s);
    ClearDirty();
    return 1;
}

/** @file cUIP_Field_Progress.cpp The progress-bar cell: record, priming, band colours and its quads on texture page 2. */
#include "cUIP_Field_Progress.h"

#include "ZE_TextQuads.h"
#include "cBPC_Reader.h"
#include "cNDS_ID.h"
#include "cUIP_Frame.h"

// Draws a percentage as a horizontal bar, with an optional shadow behind it and an optional second
// bar over it. TakePrimed supplies both numbers and the second bar's colour, while ApplyColours
// fills the main bar's corners from the value bands. The band flag has to stay set for this kind,
// so construction, Reset and CopyFrom each set it again.
cUIP_Field_Progress::cUIP_Field_Progress() : cUIP_Field(KIND_PROGRESS) { flags |= FF_VALUE_BANDS; }

cUIP_Field_Progress::~cUIP_Field_Progress() = default;

void cUIP_Field_Progress::Reset() {
    cUIP_Field::Reset();
    kind = KIND_PROGRESS;
    options = PO_SHADOW;
    second_value = 0;
    for (uint8_t& b : second_colour) b = 255;
    flags |= FF_VALUE_BANDS;
}

void cUIP_Field_Progress::CopyFrom(const cUIP_Field& source) {
    if (&source == this) return;
    cUIP_Field::CopyFrom(source);
    if (const auto* from = dynamic_cast<const cUIP_Field_Progress*>(&source)) options = from->options & 3u;
    flags |= FF_VALUE_BANDS;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Progress::Clone() const {
    auto copy = std::make_unique<cUIP_Field_Progress>();
    copy->CopyFrom(*this);
    return copy;
}

// The last field of the template chain decides, so SetOptions on a cell that has a template does
// not change this result.
uint32_t cUIP_Field_Progress::GetOptions() const {
    const auto* last = dynamic_cast<const cUIP_Field_Progress*>(&Last());
    return (last != nullptr ? last : this)->options;
}

bool cUIP_Field_Progress::HasBinding() const {
    const cUIP_Frame* list = GetOwner();
    return nds_field != 0 && list != nullptr && const_cast<cUIP_Frame*>(list)->GetNDSID().GetContext() != 0;
}

bool cUIP_Field_Progress::TakePrimed(const Primed& primed) {
    if (!primed.in_store) {
        value = 0;
        linked_id.Clear();
        return true;
    }
    value = primed.value;
    // A missing second number becomes 1, so the second bar still shows as a sliver. Its colour is
    // taken whether or not the field asks for colour from data.
    second_value = primed.value_2 == NO_NUMBER ? 1 : primed.value_2;
    for (int32_t i = 0; i < 4; ++i) second_colour[i] = primed.colour[i];
    return true;
}

void cUIP_Field_Progress::ApplyColours(const cZE_QuadColours& block) {
    TakeColourBlock(block);
    // An override keeps the block just taken; the bands must not paint over it.
    if (HasOverride()) return;
    for (int32_t k = 0; k < 4; ++k) GetBandColour(k, colours.corner[k]);
    colours.flags |= cZE_QuadColours::CHANGED;
}

int32_t cUIP_Field_Progress::Draw(int32_t, float px, float py) {
    cZE_Texture* texture = PageTexture(2);
    if (texture == nullptr) return 0;
    PlaceAt(px, py);
    const float cell_w = GetWidth(), cell_h = GetHeight();
    const float q = cell_h / 4;
    const float inner_w = cell_w - cell_h / 2;
    const float bar_h = cell_h - cell_h / 2;
    const float shown = static_cast<float>(value == NO_NUMBER ? 1 : value);
    const bool shadow = (GetOptions() & PO_SHADOW) != 0 && inner_w > 10;
    const auto* model = dynamic_cast<const cUIP_Field_Progress*>(template_field);
    const bool second = model != nullptr && (model->options & PO_SECOND_BAR) != 0;
    // The count given here has to match the quads emitted below: shadow, bar, second bar.
    const Submission s = BeginQuads((shadow ? 1u : 0u) + 1u + (second ? 1u : 0u), texture);
    if (shadow) {
        const uint8_t black[4] = {SHADOW_ALPHA, 0, 0, 0};
        // In a 200 x 20 cell a full bar covers x 3 to 191 and y 5 to 15, and the shadow x 1 to 193
        // and y 3 to 17: two pixels more on each side.
        Emit(s, MakeQuad(q - 4, q - 2, inner_w + 2, bar_h + 4, texture, SOLID_UV, PackColour(black)));
    }
    cZE_TextQuad bar = MakeQuad(q - 2, q, (inner_w - 2) * shown / 100, bar_h, texture, SOLID_UV, 0xFFFFFFFFu);
    bar.per_corner = true;
    // Quad corners 0 and 3 take band colour 1, corners 1 and 2 take band colour 0.
    constexpr int32_t kBarCorner[4] = {1, 0, 0, 1};
    for (int32_t k = 0; k < 4; ++k) bar.corner_colours[k] = PackColour(colours.corner[kBarCorner[k]]);
    Emit(s, bar);
    if (second) {
        float w2 = inner_w * static_cast<float>(second_value) / 100;
        if (w2 < 2) w2 = 2;
        Emit(s, MakeQuad(q - 2, q, w2, bar_h, texture, SOLID_UV, PackColour(second_colour)));
    }
    EndQuads(s);
    ClearDirty();
    return 1;
}

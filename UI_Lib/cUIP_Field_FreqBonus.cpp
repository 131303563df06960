/** @file cUIP_Field_FreqBonus.cpp The frequency-bonus cell: priming, the number's glyphs and the bonus icon. */
#include "cUIP_Field_FreqBonus.h"

#include <cmath>
#include <cstdio>

#include "ZE_TextQuads.h"
#include "cZE_Font.h"
#include "cZE_FontTable.h"

namespace {
// The icon rectangles are drawn at this many pixels per unit of texture coordinate.
constexpr float kBonusIconScale = 256;
// A following icon makes the number this much wider for its alignment.
constexpr float kBonusIconRoom = 16;
}  // namespace

cUIP_Field_FreqBonus::cUIP_Field_FreqBonus() : cUIP_Field(KIND_FREQ_BONUS) { flags |= FF_VALUE_BANDS; }

cUIP_Field_FreqBonus::~cUIP_Field_FreqBonus() = default;

// CopyFrom in the base resets the cell first, so the kind, centred alignment and value bands have
// to be put back here after the base defaults.
void cUIP_Field_FreqBonus::Reset() {
    cUIP_Field::Reset();
    kind = KIND_FREQ_BONUS;
    options = ALIGN_CENTRE;
    bonus = 0;
    flags |= FF_VALUE_BANDS;
}

// Copying a cell onto itself must stop here, before the base reset wipes it. The bonus is not
// copied: it is row data that the next priming supplies. A source of another kind leaves the
// alignment centred.
void cUIP_Field_FreqBonus::CopyFrom(const cUIP_Field& source) {
    if (&source == this) return;
    cUIP_Field::CopyFrom(source);
    if (const auto* from = dynamic_cast<const cUIP_Field_FreqBonus*>(&source)) options = from->options & 3u;
}

std::unique_ptr<cUIP_Field> cUIP_Field_FreqBonus::Clone() const {
    auto copy = std::make_unique<cUIP_Field_FreqBonus>();
    copy->CopyFrom(*this);
    return copy;
}

// The template at the end of the chain decides the alignment; the cell's own options count only
// when that last field is of another kind.
uint32_t cUIP_Field_FreqBonus::GetOptions() const {
    const auto* last = dynamic_cast<const cUIP_Field_FreqBonus*>(&Last());
    return (last != nullptr ? last : this)->options;
}

// A row past the store's count is zeroed, so a reused cell can't keep the previous row's number or
// icon. Nothing is compared with the old values, hence each priming asks for a rebuild.
bool cUIP_Field_FreqBonus::TakePrimed(const Primed& primed) {
    value = primed.in_store ? primed.value : 0;
    bonus = primed.in_store ? primed.value_2 : 0;
    linked_id = primed.in_store ? primed.linked_id : cID();
    flags &= ~FF_SUBMIT;
    return true;
}

int32_t cUIP_Field_FreqBonus::Draw(int32_t, float px, float py) {
    cZE_Font* font = DefaultFont();
    if (font == nullptr) return 0;
    const bool unknown = value == NO_NUMBER;
    // These bounds also guard the BONUS_UV lookup below, which uses bonus - 1.
    const bool with_icon = !unknown && bonus >= 1 && bonus <= BONUS_ICONS;
    cZE_Texture* page = with_icon ? PageTexture(1) : nullptr;
    // Both early returns come before ClearDirty, so the cell stays marked for rebuild and a later
    // draw can try again.
    if (with_icon && page == nullptr) return 0;
    PlaceAt(px, py);
    char text[16] = {UNKNOWN_CHARACTER, '\0'};
    if (!unknown) std::snprintf(text, sizeof text, "%d", value);
    uint8_t c[4] = {255, 255, 255, 255};
    if (!unknown) GetBandColour(0, c);
    const float cell_w = GetWidth(), cell_h = GetHeight();
    const float w = font->GetTextWidth(text, -1.0f, 0);
    // For a 110-wide cell, 20-wide text and an icon, laid_w is 36 and margin 3: centred text
    // starts at 37, right-aligned at 71.
    const float laid_w = w + (with_icon ? kBonusIconRoom : 0);
    const float margin = std::trunc(cell_w * 0.03f);
    float tx = (cell_w - laid_w) / 2;
    if (GetOptions() == ALIGN_LEFT) tx = margin;
    if (GetOptions() == ALIGN_RIGHT) tx = cell_w - laid_w - margin;
    const float ty = cell_h / 2 + font->GetTable().line_height / 2 + 1;
    // The static path needs one quad slot per character, reserved before the string is submitted.
    uint32_t glyphs = 0;
    for (const char* p = text; *p != '\0'; ++p) ++glyphs;
    const Submission s = BeginQuads(glyphs, font->GetTexture());
    font->SubmitString(text, tx, ty, s.dynamic ? nullptr : s.batch, s.dynamic ? s.batch : nullptr, nullptr, s.dynamic, 0,
                       PackColour(c), nullptr);
    EndQuads(s);
    if (with_icon) {
        const float* uv = BONUS_UV[bonus - 1];
        // For bonus 1 the rectangle comes to 14.5 by 15 pixels.
        cZE_TextQuad icon = MakeQuad(tx + w + 10, ty + 11 - cell_h, (uv[2] - uv[0]) * kBonusIconScale,
                                     (uv[3] - uv[1]) * kBonusIconScale, page, uv, 0xFFFFFFFFu);
        icon.per_corner = true;
        for (int32_t k = 0; k < 4; ++k) {
            uint8_t band[4];
            GetBandColour(k, band);
            icon.corner_colours[k] = PackColour(band);
        }
        // The icon uses another texture than the glyphs, so it needs the second drawable.
        const Submission second = BeginQuads(1, page, true);
        Emit(second, icon);
        EndQuads(second);
    }
    ClearDirty();
    return 1;
}

/** @file cUI_Ani_Text_Set.cpp The text-set command. */
#include "cUI_Ani_Text_Set.h"

#include <cmath>

#include "BPC_Debug.h"
#include "cBPC_CharMap.h"
#include "cBPC_Reader.h"
#include "cUI_Text.h"

namespace {
// The float's hundredths truncated toward zero, kept to 26 bits as they are stored.
uint32_t Hundredths(float size) {
    const double h = std::trunc(static_cast<double>(size) * 100.0);
    // The range test comes before the cast, because converting a NaN, an infinity or a value
    // beyond int32_t to an integer is undefined in C++. Such sizes are stored as 0.
    if (!std::isfinite(h) || std::fabs(h) > 2147483647.0) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(h)) & cUI_Ani_Text_Set::SIZE_MASK;
}
}  // namespace

void cUI_Ani_Text_Set::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    // CopyBase takes the part common to commands. If other is a different kind of command the cast
    // gives null, and the fields below keep their present values.
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Text_Set*>(&other)) {
        size_hundredths = set->size_hundredths;
        font = set->font;
        layout = set->layout;
        upper = set->upper;
        mode = set->mode;
        text = set->text;
    }
}

void cUI_Ani_Text_Set::Reset() {
    cUI_Ani::Reset();
    // Hundredths, so 20 stands for a size of 0.20, the same default as the member's initialiser.
    size_hundredths = 20;
    font = cID();
    layout = mode = 0;
    upper = false;
    text = "Not Def";
}

void cUI_Ani_Text_Set::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    size_hundredths = Hundredths(payload.F32("text size"));
    font = cID::FromValue(payload.U32("font ID"));
    const uint32_t word = payload.U32("text word");
    // Bits 0-15 of the word pick the text, 16-17 the layout, 18 upper case, 19-21 the mode. For
    // example 0x001D0007 gives text 7, layout 1, upper true and mode 3.
    layout = static_cast<uint8_t>((word >> 16) & 3u);
    upper = ((word >> 18) & 1u) != 0;
    mode = static_cast<uint8_t>((word >> 19) & 7u);
    bool has_text = true;
    ResolveText(word & 0xFFFFu, text, has_text);
}

int32_t cUI_Ani_Text_Set::Run(float, float) {
    cUI_Base* own = GetElement();
    if (own == nullptr) return RESULT_ERROR;
    auto* e = own->GetKind() == UILIB_TYPEID::Text ? dynamic_cast<cUI_Text*>(own) : nullptr;
    if (e == nullptr) {
        BPC_WarningPrintf("Trying to set the text of a none text item [ %d ]", own->GetElementID().GetItemIndex());
        return RESULT_GO_ON;
    }
    // Compared first, so that an element already aligned this way is not marked for redraw and a
    // new matrix on each run.
    if (static_cast<uint32_t>(e->GetAlignmentMode()) != layout) {
        e->SetTextFlags((e->GetTextFlags() & ~cUI_Text::TXF_ALIGN_MASK) | layout);
        e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX);
    }
    e->SetFontID(font);
    e->SetTextMode(mode);
    e->SetTextSize(static_cast<float>(size_hundredths) / 100.0f);
    // Only a single blank is shown as given; any other text blanks the element.
    if (text == " ") {
        // MakeUpper writes in place, so it gets a copy and the command keeps its own text for
        // later runs and copies.
        std::string shown = text;
        if (upper) cBPC_CharMap::MakeUpper(shown.data());
        e->SetText(shown.c_str());
    } else {
        e->SetText(" ");
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

/** @file cUIP_Field_Text.cpp The text cell: record, chain reads, priming, colours and its glyph quads. */
#include "cUIP_Field_Text.h"

#include "BPC_TypeIDs.h"
#include "ZE_TextQuads.h"
#include "UI_KindHelpers.h"
#include "cBPC_CharMap.h"
#include "cBPC_Reader.h"
#include "cNDS_ID.h"
#include "cNDS_System.h"
#include "cUIP_Frame.h"
#include "cUIP_ToolTip.h"
#include "cUI_Scene.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"

namespace {
// Shows one string in a list cell. Priming hands the string, value, link and colour to the cell;
// options, font and, as a rule, colour are then read through the template chain, so many cells can
// share one template's look. Draw places a single line itself and cuts it to the cell, while
// DrawSimple leaves the layout to the font's text block and also serves the tool tip.
// ReadTextRecord fills the same members from a file.
constexpr const char* kFieldTextDefault = "Not Def";
// An ID counts as usable when both its type and its item index are nonzero.
bool FieldText_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
}  // namespace

cUIP_Field_Text::cUIP_Field_Text() : cUIP_Field(KIND_TEXT) { Defaults(); }

cUIP_Field_Text::~cUIP_Field_Text() = default;

void cUIP_Field_Text::Defaults() {
    options = ALIGN_CENTRE << TO_ALIGN_SHIFT;
    font_id.Clear();
    text = kFieldTextDefault;
    record_floats[0] = record_floats[1] = 0;
    const uint8_t black[4] = {255, 0, 0, 0};
    const uint8_t white[4] = {255, 255, 255, 255};
    for (int32_t i = 0; i < 4; ++i) {
        shadow_colour[i] = black[i];
        text_colour[i] = white[i];
    }
    display_kind = 0;
    reserved_word = 0;
    flags &= ~FF_VALUE_BANDS;
}

void cUIP_Field_Text::Reset() {
    cUIP_Field::Reset();
    kind = KIND_TEXT;
    Defaults();
}

void cUIP_Field_Text::CopyFrom(const cUIP_Field& source) {
    if (&source == this) return;
    cUIP_Field::CopyFrom(source);
    // A source of another kind gives its base members only; the text, font and colours here stay
    // as they were.
    const auto* from = dynamic_cast<const cUIP_Field_Text*>(&source);
    if (from == nullptr) return;
    options = from->options & 0xFu;
    record_floats[0] = from->record_floats[0];
    record_floats[1] = from->record_floats[1];
    for (int32_t i = 0; i < 4; ++i) {
        shadow_colour[i] = from->shadow_colour[i];
        text_colour[i] = from->text_colour[i];
    }
    font_id = from->font_id;
    text = from->text;
    display_kind = from->display_kind;
    reserved_word = from->reserved_word;
}

std::unique_ptr<cUIP_Field> cUIP_Field_Text::Clone() const {
    auto copy = std::make_unique<cUIP_Field_Text>();
    copy->CopyFrom(*this);
    return copy;
}

const cUIP_Field_Text& cUIP_Field_Text::LastText() const {
    const auto* last = dynamic_cast<const cUIP_Field_Text*>(&Last());
    return last != nullptr ? *last : *this;
}

cZE_Font* cUIP_Field_Text::GetFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    // The default font is written into the last field of the chain, not into this cell, so other
    // cells ending in the same template find it there and skip the fallback.
    auto& last = const_cast<cUIP_Field_Text&>(LastText());
    if (last.font_id.GetTypeIndex() == 0 || last.font_id.GetItemIndex() == 0) {
        cZE_Font* fallback = fonts->GetDefaultFont();
        if (fallback == nullptr) fallback = fonts->GetDefaultFont(ZE_TYPEID_Font_Bitmap);
        if (fallback == nullptr) return nullptr;
        last.font_id = cID::FromValue(fallback->GetHandle());
    }
    return fonts->GetFont(last.font_id.GetItemIndex());
}

void cUIP_Field_Text::GetTextColour(uint8_t out[4]) const {
    const cUIP_Field* f = this;
    const cUIP_Field_Text* chosen = nullptr;
    // The limit of 64 steps ends the walk even if the templates form a loop.
    for (int32_t i = 0; i < 64 && f != nullptr; ++i, f = f->GetTemplate()) {
        const auto* t = dynamic_cast<const cUIP_Field_Text*>(f);
        if (t != nullptr && (t->GetFlags() & FF_COLOUR_FROM_DATA) != 0) {
            chosen = t;
            break;
        }
    }
    if (chosen == nullptr) chosen = &LastText();
    for (int32_t i = 0; i < 4; ++i) out[i] = chosen->text_colour[i];
}

void cUIP_Field_Text::SetTextColour(const uint8_t c[4]) {
    for (int32_t i = 0; i < 4; ++i) text_colour[i] = c[i];
}

bool cUIP_Field_Text::SetText(const char* t) {
    if (t == nullptr) return false;
    if (t[0] == '\0') {
        const bool changed = !text.empty();
        // Swapping with a temporary releases the buffer, which clear() need not do. This path
        // returns without resetting the primitive, since Draw submits nothing for an empty text.
        std::string().swap(text);
        return changed;
    }
    std::string next = t;
    // Upper-casing comes before the comparison: with \"abc\" passed in and \"ABC\" stored, the
    // text counts as unchanged and the drawable is kept.
    if ((GetOptions() & TO_UPPER) != 0) cBPC_CharMap::MakeUpper(next.data());
    if (next == text) return false;
    text = std::move(next);
    primitive.Reset();
    return true;
}

bool cUIP_Field_Text::TakePrimed(const Primed& primed) {
    if (!primed.in_store) {
        value = 0;
        linked_id.Clear();
        return SetText("");
    }
    // A null primed text leaves the old string standing, while the value and link below are still
    // replaced.
    const bool changed = SetText(primed.text);
    value = primed.value;
    linked_id = primed.linked_id;
    if ((flags & FF_COLOUR_FROM_DATA) != 0) SetTextColour(primed.colour);
    cUIP_Frame* list = GetOwner();
    // A submitted row posts its linked item to the owner list's write channel. It needs a complete
    // link, an owner and a channel other than 255, which stands for none here.
    if (primed.submitted && FieldText_Complete(linked_id) && list != nullptr) {
        const uint8_t channel = list->GetNDSID().GetWriteContext();
        cNDS_System* nds = cNDS_System::Get();
        if (channel != 255 && nds != nullptr) nds->Post_Channel(channel, linked_id);
    }
    flags &= ~FF_SUBMIT;
    return changed;
}

void cUIP_Field_Text::ApplyColours(const cZE_QuadColours& block) {
    TakeColourBlock(block);
    if (HasOverride()) return;
    uint8_t c[4];
    // Value bands win here even over a colour from data; DrawColour ranks the two the other way
    // round.
    if (UsesValueBands())
        GetBandColour(0, c);
    else if ((flags & FF_COLOUR_FROM_DATA) != 0 || template_field == nullptr)
        for (int32_t i = 0; i < 4; ++i) c[i] = text_colour[i];
    else
        GetTextColour(c);
    cZE_QuadColours corners;
    if (cUIP_Frame* list = GetOwner()) list->GetColours(corners);
    // Each corner is the list's colour for that corner multiplied by the text colour, so a
    // gradient on the list carries over to its cells.
    for (int32_t k = 0; k < 4; ++k) UI_MultiplyColour(colours.corner[k], corners.corner[k], c);
    colours.flags |= cZE_QuadColours::CHANGED;
}

bool cUIP_Field_Text::OwnerFocused(bool& row_cursor) const {
    const cUIP_Frame* list = GetOwner();
    // Written even when the list lacks the focus, so callers may read it after either result.
    row_cursor = list != nullptr && (list->GetPanelFlags() & PANEL_ROW_CURSOR) != 0;
    return list != nullptr && list->IsFocused();
}

uint32_t cUIP_Field_Text::DrawColour(int32_t row) const {
    uint8_t c[4];
    if (UsesValueBands() && (flags & FF_COLOUR_FROM_DATA) == 0)
        GetBandColour(0, c);
    else
        GetTextColour(c);
    // The first byte is alpha. Whatever alpha the colour carried is replaced, so a text colour
    // cannot make the text translucent.
    c[0] = IsDimmedSquadPlayer(row) ? DIMMED_ALPHA : 255;
    return PackColour(c);
}

int32_t cUIP_Field_Text::Draw(int32_t row, float px, float py) {
    PlaceAt(px, py);
    drawn_x = px;
    drawn_y = py;
    bool row_cursor = false;
    // OwnerFocused sets row_cursor before the last operand reads it, so the order of these tests
    // matters. For a cell that is not current the call is skipped and row_cursor stays false.
    const bool keeps_drawing = IsCurrent() && OwnerFocused(row_cursor) && !row_cursor;
    if (text.empty()) {
        ClearDirty();
        // Asked for after ClearDirty, so that clearing the marks cannot take the request away
        // again.
        if (keeps_drawing) SetNeedsRebuild(true);
        return 1;
    }
    cZE_Font* font = GetFont();
    if (font == nullptr) return 0;
    const float cell_w = GetWidth(), cell_h = GetHeight();
    // A text wider than its whole cell is cut after its last whole letter that fits and drawn from the cell's left
    // edge: the cells are drawn in one batch, which no scissor keeps out of the next column.
    std::string shown = text;
    float w = font->GetTextWidth(shown.c_str(), -1.0f, 0);
    const bool cut = cell_w > 0 && w > cell_w;
    // Trailing spaces go as well once a text is cut. The loop can empty the string, hence the test
    // before back().
    while (cut && !shown.empty() && (w > cell_w || shown.back() == ' ')) {
        shown.pop_back();
        w = font->GetTextWidth(shown.c_str(), -1.0f, 0);
    }
    // In a 100-pixel cell a 60-pixel text starts at 50 - 30 = 20 when centred, at 3 when
    // left-aligned and at 100 - 60 - 3 = 37 when right-aligned.
    float tx = cell_w / 2 - w / 2;
    if (GetAlignment() == ALIGN_LEFT) tx = 3;
    if (GetAlignment() == ALIGN_RIGHT) tx = cell_w - w - 3;
    if (cut) tx = 0;
    const float baseline = cell_h / 2 + font->GetTable().line_height / 2 - 2;
    const bool link_bar = ShowsSelection() && FieldText_Complete(linked_id);
    uint32_t quads = link_bar ? 1 : 0;
    // Spaces take no quad and the link bar takes one: \"A BC\" with a link needs 1 + 3 = 4. The
    // count must follow the shortened string, as that is what gets submitted.
    for (char ch : shown)
        if (ch != ' ') ++quads;
    const Submission s = BeginQuads(quads, font->GetTexture());
    font->SubmitString(shown.c_str(), tx, baseline, s.dynamic ? nullptr : s.batch, s.dynamic ? s.batch : nullptr, nullptr,
                       s.dynamic, link_bar ? cZE_Font::TEXT_UNDERLINE : 0u, DrawColour(row), nullptr);
    EndQuads(s);
    ClearDirty();
    // A focused current cell keeps redrawing while the list has the focus.
    if (keeps_drawing) SetNeedsRebuild(true);
    return 1;
}

int32_t cUIP_Field_Text::DrawSimple(int32_t row, float px, float py) {
    bool row_cursor = false;
    const bool focused_current = IsCurrent() && OwnerFocused(row_cursor);
    PlaceAt(px, py);
    cZE_Font* font = text.empty() ? nullptr : GetFont();
    if (font != nullptr) {
        font->SetBox(0, 0, GetWidth(), GetHeight());
        uint32_t quads = 0;
        for (char ch : text)
            if (ch != ' ') ++quads;
        const Submission s = BeginQuads(quads, font->GetTexture());
        font->SubmitTextBlock(text.c_str(), s.dynamic ? nullptr : s.batch, DrawColour(row),
                              static_cast<int32_t>(GetAlignment()), nullptr, s.dynamic ? s.batch : nullptr, nullptr,
                              s.dynamic, false);
        EndQuads(s);
    }
    ClearDirty();
    OfferToolTip(px, py);
    if (focused_current && !row_cursor) SetNeedsRebuild(true);
    // An empty text counts as drawn; 0 means there was text but no font. Even then the dirty mark
    // has been cleared and the tool tip offered.
    return font != nullptr || text.empty() ? 1 : 0;
}

void cUIP_Field_Text::OfferToolTip(float px, float py) {
    cUIP_Frame* list = GetOwner();
    cUI_Scene* in = list != nullptr ? list->GetScene() : nullptr;
    cUIP_ToolTip* tip = in != nullptr ? in->GetToolTip() : nullptr;
    if (tip == nullptr) return;
    // The reserved word against the chain's width less 6: nothing fills the word, so only a cell narrower than 6
    // pixels asks for the tip.
    const bool wide = static_cast<float>(reserved_word) > GetWidth() - 6.0f;
    if (IsCurrent() && wide && ShowsSelection() && list->IsFocused()) {
        const ZVec3f at = list->GetPositionEx(false);
        // The tip is anchored at the cell's horizontal centre, 6 pixels above its bottom edge, in
        // the list's coordinates plus the draw offset.
        tip->ShowText(text.c_str(), this, at.x + px + GetWidth() / 2, at.y + py + GetHeight() - 6.0f);
        return;
    }
    tip->HideFor(this);
}

bool cUIP_Field_Text::ReadTextRecord(cBPC_Reader& file, const cUI_Scene* strings) {
    if (!ReadBaseRecord(file)) return false;
    const uint32_t word = file.U32("text string and options");
    // The reads go through locals in file order, so a short record leaves the text members
    // untouched, although ReadBaseRecord has already run by then.
    uint8_t shadow[4], ink[4];
    file.CopyBytes("text shadow colour", shadow, 4);
    file.CopyBytes("text colour", ink, 4);
    const float f0 = file.F32("text kept float 1");
    const float f1 = file.F32("text kept float 2");
    const int32_t shown_as = file.I32("text display kind");
    const uint32_t font = file.U32("text font");
    if (file.Failed()) return false;
    // The word holds the string index in its low half and the options in bits 16 to 19: 0x000A0005
    // means string 5, centred and upper-cased. The options must be stored before SetText below,
    // which reads the chain's options and may find this very field at its end.
    options = (word >> 16) & 0xFu;
    for (int32_t i = 0; i < 4; ++i) {
        shadow_colour[i] = shadow[i];
        text_colour[i] = ink[i];
    }
    record_floats[0] = f0;
    record_floats[1] = f1;
    display_kind = shown_as;
    font_id = cID::FromValue(font);
    const uint32_t index = word & 0xFFFFu;
    const char* s = nullptr;
    if (index == 0)
        s = " ";
    else if (strings != nullptr)
        s = strings->GetString(index);
    SetText(s != nullptr ? s : NOT_LOCALISED);
    return true;
}

bool cUIP_Field_Text::ReadTextRecord(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings) {
    cBPC_Reader file(data, size);
    file.Seek("text field record", offset);
    if (!ReadTextRecord(file, strings)) return false;
    // The offset moves on success only, so after a failure the caller still has the start of the
    // record.
    offset += TEXT_RECORD_SIZE;
    return true;
}

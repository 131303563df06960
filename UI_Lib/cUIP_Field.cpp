/** @file cUIP_Field.cpp The cell field base: defaults, copying, the template chain, value bands, records, priming, quads. */
#include "cUIP_Field.h"

#include <cmath>

#include "ZE_TextQuads.h"
#include "cBPC_Reader.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Field_FreqBonus.h"
#include "cUIP_Field_Icon.h"
#include "cUIP_Field_Level.h"
#include "cUIP_Field_Progress.h"
#include "cUIP_Field_Text.h"
#include "cUIP_Frame.h"
#include "cUIP_GameLink.h"
#include "cUI_SceneLink.h"
#include "BPC_TypeIDs.h"
#include "UI_KindHelpers.h"
#include "cRM_TexPage.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// A template chain longer than this is taken to loop back on itself and ends there.
constexpr int32_t kFieldChainLimit = 64;
constexpr uint8_t kFieldWhite[4] = {255, 255, 255, 255};
}  // namespace

// The list answers for its cells: whether they are dynamic or shown, and how they blend and
// filter. A primitive without an owner is not dynamic.
int32_t cUIP_FieldPrimitive::IsDynamic() {
    return owner != nullptr ? const_cast<cUI_Base*>(owner)->IsDynamic() : 0;
}

// Unlike the dynamic test, a missing owner counts as yes here.
int32_t cUIP_FieldPrimitive::IsShown() { return owner != nullptr ? const_cast<cUI_Base*>(owner)->IsShown() : 1; }

GLenum cUIP_FieldPrimitive::GetBlendSrc() {
    return owner != nullptr ? const_cast<cUI_Base*>(owner)->GetBlendSrc() : cZE_Primitive::GetBlendSrc();
}

GLenum cUIP_FieldPrimitive::GetBlendDst() {
    return owner != nullptr ? const_cast<cUI_Base*>(owner)->GetBlendDst() : cZE_Primitive::GetBlendDst();
}

GLint cUIP_FieldPrimitive::GetTextureFilter() {
    return owner != nullptr ? const_cast<cUI_Base*>(owner)->GetTextureFilter() : cZE_Primitive::GetTextureFilter();
}

cUIP_Field::cUIP_Field(uint32_t own_kind) : kind(own_kind), flags(FF_REBUILD | FF_MARKED | FF_MOVED) {}

cUIP_Field::~cUIP_Field() = default;

std::unique_ptr<cUIP_Field> cUIP_Field::Create(uint32_t of_kind) {
    switch (of_kind) {
        case KIND_TEXT: return std::make_unique<cUIP_Field_Text>();
        case KIND_PROGRESS: return std::make_unique<cUIP_Field_Progress>();
        case KIND_ICON: return std::make_unique<cUIP_Field_Icon>();
        case KIND_FREQ_BONUS: return std::make_unique<cUIP_Field_FreqBonus>();
        case KIND_LEVEL: return std::make_unique<cUIP_Field_Level>();
        // An unknown kind gives null, which callers must check; the column then goes without a
        // template or cells.
        default: return nullptr;
    }
}

// These sizes must agree with the record each kind is read from when a column loads its template.
// An unknown kind has size 0.
size_t cUIP_Field::RecordSize(uint32_t of_kind) {
    switch (of_kind) {
        case KIND_TEXT: return TEXT_RECORD_SIZE;
        case KIND_PROGRESS:
        case KIND_FREQ_BONUS: return OPTION_RECORD_SIZE;
        case KIND_ICON:
        case KIND_LEVEL: return BASE_RECORD_SIZE;
        default: return 0;
    }
}

void cUIP_Field::Reset() {
    SetOwner(nullptr);
    x = y = 0;
    width = height = 1;
    keep_colours = 0;
    colours = cZE_QuadColours();
    value = 0;
    // The kind stays, and so does the needs-priming flag, which CopyFrom raises by itself.
    flags &= ~(FF_SHOWS_SELECTION | FF_VALUE_BANDS | FF_CURRENT | FF_BIT7 | FF_SUBMIT | FF_COLOUR_FROM_DATA | FF_BIT10);
    flags |= FF_REBUILD | FF_MARKED | FF_MOVED;
    template_field = nullptr;
    nds_field = nds_context = 0;
    linked_id.Clear();
    drawn_x = drawn_y = 0;
    primitive.Reset();
    second_primitive.Reset();
}

// The kind is not copied, so a field can take over the base properties of one of another kind.
// Owner and template are shared pointers in the plain sense: neither field owns them.
void cUIP_Field::CopyFrom(const cUIP_Field& source) {
    if (&source == this) return;
    Reset();
    SetOwner(source.owner);
    x = source.x;
    y = source.y;
    width = source.width;
    height = source.height;
    keep_colours = source.keep_colours;
    // The submit flag is not among the copied bits, so the copy starts with it cleared by Reset.
    constexpr uint32_t kCopied = FF_SHOWS_SELECTION | FF_VALUE_BANDS | FF_CURRENT | FF_BIT7 | FF_COLOUR_FROM_DATA | FF_BIT10;
    flags = (flags & ~kCopied) | (source.flags & kCopied);
    template_field = source.template_field;
    nds_field = source.nds_field;
    nds_context = source.nds_context;
    colours = source.colours;
    linked_id = source.linked_id;
    primitive.Reset();
    // No quads come over from the source, so the copy has to be primed, built and placed for
    // itself.
    flags |= FF_REBUILD | FF_MARKED | FF_MOVED | FF_NEEDS_PRIMING;
}

cUIP_Field& cUIP_Field::Assign(const cUIP_Field& source) {
    // Without this test, assigning a field to itself would reset it before its values were read.
    if (&source == this) return *this;
    Reset();
    CopyFrom(source);
    return *this;
}

void cUIP_Field::SetOwner(cUIP_Frame* list) {
    owner = list;
    // Both primitives ask the list for their drawing state, so they have to change owner together
    // with the field.
    primitive.SetOwner(list);
    second_primitive.SetOwner(list);
}

// Follows the template pointers to the field that has none. A field without a template is its own
// last, so the result is valid in any case; when the limit is reached, it is the field arrived at
// by then.
const cUIP_Field& cUIP_Field::Last() const {
    const cUIP_Field* f = this;
    for (int32_t i = 0; i < kFieldChainLimit && f->template_field != nullptr; ++i) f = f->template_field;
    return *f;
}

cUIP_Field& cUIP_Field::Last() { return const_cast<cUIP_Field&>(static_cast<const cUIP_Field*>(this)->Last()); }

// Only the last byte varies, falling as the value rises. The limits are exclusive: 60 gives 250,
// 61 gives 200, 90 still gives 100 and 91 gives 50. Negative values fall in the lowest band.
void cUIP_Field::BandColourOf(int32_t v, uint8_t out[4]) {
    const int32_t percent = v > 100 ? 100 : v;
    uint8_t blue = 250;
    if (percent > 90)
        blue = 50;
    else if (percent > 80)
        blue = 100;
    else if (percent > 70)
        blue = 150;
    else if (percent > 60)
        blue = 200;
    out[0] = 255;
    out[1] = 254;
    out[2] = 252;
    out[3] = blue;
}

void cUIP_Field::GetBandColour(int32_t, uint8_t out[4]) const {
    // The bands colour all four corners alike.
    if (UsesValueBands()) {
        BandColourOf(value, out);
    } else {
        for (int32_t i = 0; i < 4; ++i) out[i] = kFieldWhite[i];
    }
}

void cUIP_Field::TakeColourBlock(const cZE_QuadColours& block) {
    // A field with an override keeps the colours it has, whatever block is offered.
    if (!HasOverride()) colours = block;
}

// The base has nothing of its own to show: it drops outdated quads and marks the field as up to
// date.
int32_t cUIP_Field::DrawSimple(int32_t, float, float) {
    if (NeedsRebuild()) primitive.Reset();
    ClearDirty();
    return 1;
}

void cUIP_Field::SetCurrent(bool on) {
    SetFlag(FF_CURRENT, on);
    // Only switching on asks for a rebuild, and it does so even if the field was current already.
    if (on) SetNeedsRebuild(true);
}

void cUIP_Field::ResetPrimitive() {
    primitive.Reset();
    second_primitive.Reset();
    // The moved flag gets PlaceAt, which calls this first, past its early return, so that the
    // emptied primitive is given a transform again.
    flags |= FF_REBUILD | FF_MOVED;
}

// Looks at the row alone. The cursor's column and the row-cursor mode are weighed in
// cUIP_Column::IsSelectedRow.
bool cUIP_Field::IsSelectedRow(int32_t row) const {
    cUIP_Frame* list = GetOwner();
    if (!ShowsSelection() || list == nullptr) return false;
    return static_cast<int64_t>(row) + list->GetDataIndex() == list->GetSelectedRow();
}

bool cUIP_Field::IsDimmedSquadPlayer(int32_t row) const {
    cUIP_Frame* list = GetOwner();
    if (list == nullptr || list->GetNDSID().GetField() != SQUAD_LIST_FIELD) return false;
    const cUIP_GameLink* link = UI_GetGameLink();
    if (link == nullptr || !link->IsUserSidePlaying()) return false;
    const UIP_SquadPlayerFacts facts = link->FindSquadPlayer(linked_id);
    // A player the game does not know is left undimmed, whereas one found without a side is dimmed
    // below.
    if (!facts.found) return false;
    // Rows count from 0, so from the twelfth row on players are dimmed once three substitutions
    // are made: with three, row 11 is dimmed and row 10 is not, unless its player was substituted
    // or has no side.
    return !facts.has_side || facts.substituted || (row >= 11 && link->CountUserSubstitutions() >= 3);
}

bool cUIP_Field::HasBinding() const { return nds_field != 0 && nds_context != 0; }

// Answers 1 when the cell's data is current or has just been fetched, and 0 when it could not be
// fetched. In the second case the priming flag stays up, so the next call tries again.
int32_t cUIP_Field::Update(int32_t row, int32_t) {
    cUIP_Frame* list = GetOwner();
    // A field that primes with submit cannot rely on its own flag alone: when the list's linked
    // element has been primed, the cell's data is fetched anew.
    if (PrimesWithSubmit() && list != nullptr) {
        const cUI_Base* linked = list->GetNDSID().GetLinkedElement(list->GetScene());
        if (linked != nullptr && (linked->GetElementFlags() & cUI_Base::EF_PRIMED) != 0) SetNeedsPriming(true);
    }
    if (!NeedsPriming()) return 1;
    if (list == nullptr || !HasBinding()) return 0;
    const cNDS_Store* store = list->GetStore();
    const int32_t count = store != nullptr ? store->GetCount() : 0;
    // Fields that need an item wait while the list is empty; others go on and are told below that
    // their row is not in the store.
    if (NeedsStoreItem() && count == 0) return 0;
    cNDS_System* nds = cNDS_System::Get();
    if (nds == nullptr) return 0;
    const int64_t list_row = static_cast<int64_t>(row) + list->GetDataIndex();
    Primed primed;
    // Declared outside the branch because `primed.text` points into its string, which must live
    // until TakePrimed has run.
    cNDS_Prime record;
    if (list_row >= 0 && list_row < count) {
        const int32_t at = static_cast<int32_t>(list_row);
        cNDS_ID binding;
        binding.SetContextField(nds_context, nds_field);
        binding.SetDataOffset(at);
        // The binding carries both the list index and the value stored there, so the request names
        // the item as well as its place.
        binding.SetLinkedValue(store->GetAt(at));
        record.element = list;
        if (PrimesWithSubmit()) {
            primed.submitted = (flags & FF_SUBMIT) != 0;
            // Set or cleared explicitly, so the record's default for this bit never decides.
            record.flags = primed.submitted ? (record.flags | cNDS_Prime::FLAG_SUBMIT) : (record.flags & ~cNDS_Prime::FLAG_SUBMIT);
            record.selection_index = at;
        }
        record.data_parameter = PrimeDisplayKind();
        nds->Submit(binding, 0, record);
        primed.text = record.text.c_str();
        primed.value = record.sort_value;
        primed.value_2 = record.second_value;
        primed.linked_id = record.linked_id;
        for (int32_t i = 0; i < 4; ++i) primed.colour[i] = record.colour[i];
        primed.view_mode = record.picture.ViewMode();
        primed.icon_id = record.picture.IconID();
        for (int32_t i = 0; i < 4; ++i) primed.uv[i] = record.picture.uv[i];
    } else {
        // A row outside the list still reaches TakePrimed, which lets the field deal with data
        // that is no longer there.
        primed.in_store = false;
    }
    const bool rebuild = TakePrimed(primed);
    SetNeedsPriming(false);
    // New data leads to new quads only when TakePrimed asks for it.
    if (rebuild) SetNeedsRebuild(true);
    return 1;
}

bool cUIP_Field::ReadBaseRecord(cBPC_Reader& file) {
    // The values go into locals first, so a record that is short, out of range or of another kind
    // leaves the field untouched.
    const uint32_t word = file.U32("field flags");
    const float fx = file.F32("field x");
    const float fy = file.F32("field y");
    const float fw = file.F32("field width");
    const float fh = file.F32("field height");
    // Not used, but it has to be passed over for the NDS numbers to be read from their right
    // place.
    file.Skip("field kept word", 4);
    const uint32_t field = file.U32In("field NDS field", 0, cNDS_System::FIELDS - 1);
    const uint32_t context = file.U32In("field NDS context", 0, cNDS_System::CONTEXTS - 1);
    // The column makes the field its record names: another kind's record here is a damaged file.
    if (file.IsOK() && RecordKind(word) != kind) file.Fail("field kind", "the record is of another kind");
    if (file.Failed()) return false;
    // Bits 0, 1, 7 and 8 of the word are taken here. With 0x181, for instance, the field shows
    // selection, keeps its colours and takes its colour from data, but has no value bands.
    SetFlag(FF_SHOWS_SELECTION, (word & 1u) != 0);
    SetFlag(FF_VALUE_BANDS, (word & 2u) != 0);
    keep_colours = (word >> 7) & 1u;
    SetFlag(FF_COLOUR_FROM_DATA, (word & (1u << 8)) != 0);
    x = fx;
    y = fy;
    width = fw;
    height = fh;
    nds_field = field;
    nds_context = context;
    return true;
}

bool cUIP_Field::ReadBaseRecord(const uint8_t* data, size_t size, size_t& offset) {
    cBPC_Reader file(data, size);
    file.Seek("field record", offset);
    if (!ReadBaseRecord(file)) return false;
    // Moves on by the fixed record size, and only after a good read, so a failed one leaves the
    // caller at the record's start.
    offset += BASE_RECORD_SIZE;
    return true;
}

bool cUIP_Field::ReadOptionRecord(cBPC_Reader& file) {
    if (!ReadBaseRecord(file)) return false;
    const uint32_t word = file.U32("field options");
    // By now the base values are in place, so a failure here leaves the field half loaded; the
    // caller should discard it, as LoadColumn does with its template.
    if (file.Failed()) return false;
    TakeRecordOptions(word);
    return true;
}

bool cUIP_Field::ReadOptionRecord(const uint8_t* data, size_t size, size_t& offset) {
    cBPC_Reader file(data, size);
    file.Seek("field record", offset);
    if (!ReadOptionRecord(file)) return false;
    offset += OPTION_RECORD_SIZE;
    return true;
}

void cUIP_Field::PlaceAt(float px, float py) {
    // Must precede the moved test, since the reset raises the moved flag.
    if (NeedsRebuild()) ResetPrimitive();
    const cUIP_Frame* list = GetOwner();
    // When the list itself is being redrawn its matrix may differ, so cells that did not move
    // within it are placed again too.
    const bool owner_redraws = list != nullptr && (list->GetChangeFlags() & cUI_Base::CH_REDRAW) != 0;
    if (!IsMoved() && !owner_redraws) return;
    float* t = primitive.GetTransform();
    const Zmat4f m = list != nullptr ? list->GetMatrix() : Zmat4f{};
    // Owner elements sit at their centre: the cell's place is measured from the owner's top left.
    const float lx = px - (list != nullptr ? list->GetScaledWidth() / 2 : 0);
    const float ly = py - (list != nullptr ? list->GetScaledHeight() / 2 : 0);
    for (int32_t i = 0; i < 16; ++i) t[i] = m.m[i];
    // The offset from the list's centre goes through its matrix and is cut to whole pixels. With
    // an unrotated, unscaled matrix at 500, a list 400 wide and no draw offset, a cell at 0 lands
    // on 500 - 200 - 1 = 299.
    t[12] = std::trunc(lx * m.m[0] + ly * m.m[4] + m.m[12] - 1 - UI_DrawOffset[0]);
    t[13] = std::trunc(lx * m.m[1] + ly * m.m[5] + m.m[13] - UI_DrawOffset[1]);
    t[14] = std::trunc(m.m[14]);
}

// Opens a run of quads: each Emit must follow with the returned submission, and EndQuads has to
// close it. The quad count is used only to reserve static storage.
cUIP_Field::Submission cUIP_Field::BeginQuads(uint32_t quads, cZE_Texture* texture, bool second) {
    Submission s;
    cUIP_Frame* list = GetOwner();
    s.drawable = second ? &second_primitive : &primitive;
    s.drawable->SetTexture(texture);
    if (list != nullptr) s.drawable->SetLayer(list->GetLayer());
    // The second drawable sits exactly where the first does, so PlaceAt must have run before this.
    if (second) {
        const float* from = primitive.GetTransform();
        float* to = second_primitive.GetTransform();
        for (int32_t i = 0; i < 16; ++i) to[i] = from[i];
    }
    s.batch = list != nullptr ? list->GetCellBatch(*s.drawable, texture) : nullptr;
    // A dynamic list without a batch falls back to static quads, as does a field without a list.
    s.dynamic = list != nullptr && list->IsDynamic() != 0 && s.batch != nullptr;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    cZE_TextQuadSink* sink = fonts != nullptr ? fonts->GetQuadSink() : nullptr;
    if (s.dynamic) {
        s.batch->BeginDynamic();
    } else {
        s.drawable->AllocQuads(quads);
        if (sink != nullptr) sink->BeginStatic(*s.drawable);
    }
    return s;
}

void cUIP_Field::Emit(const Submission& s, const cZE_TextQuad& quad) const {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    cZE_TextQuadSink* sink = fonts != nullptr ? fonts->GetQuadSink() : nullptr;
    // Without a font manager or a sink the quad is silently dropped.
    if (sink == nullptr) return;
    if (s.dynamic)
        sink->SubmitDynamic(quad, s.batch);
    else
        sink->SubmitStatic(quad, s.batch);
}

void cUIP_Field::EndQuads(const Submission& s) {
    if (s.dynamic) {
        // Dynamic quads are drawn from the batch with this drawable's transform, so they are
        // flushed before another drawable uses the batch.
        cZE_ZPlane_System::FlushDynamic(s.batch, s.drawable->GetTransform(), s.drawable);
        return;
    }
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (cZE_TextQuadSink* sink = fonts != nullptr ? fonts->GetQuadSink() : nullptr) sink->EndStatic();
}

void cUIP_Field::ApplyColours(const cZE_QuadColours& block) {
    TakeColourBlock(block);
    if (HasOverride()) return;
    // One band colour serves all four corners, while the list may give each corner a different
    // one.
    uint8_t band[4];
    GetBandColour(0, band);
    cZE_QuadColours corners;
    if (cUIP_Frame* list = GetOwner()) list->GetColours(corners);
    for (int32_t k = 0; k < 4; ++k) UI_MultiplyColour(colours.corner[k], corners.corner[k], band);
    colours.flags |= cZE_QuadColours::CHANGED;
}

cZE_Font* cUIP_Field::DefaultFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    cZE_Font* font = fonts->GetDefaultFont();
    // If there is no general default font, the default among bitmap fonts is tried; the result can
    // still be null.
    return font != nullptr ? font : fonts->GetDefaultFont(ZE_TYPEID_Font_Bitmap);
}

cZE_Texture* cUIP_Field::PageTexture(int32_t n) {
    cRM_TexPage* page = UI_GetTexPage(n);
    // Null both for a page that does not exist and for one that is not loaded.
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

uint32_t cUIP_Field::PackColour(const uint8_t c[4]) {
    // The first byte ends up lowest: {255, 254, 252, 50} becomes 0x32FCFEFF.
    return static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) | (static_cast<uint32_t>(c[2]) << 16) |
           (static_cast<uint32_t>(c[3]) << 24);
}

cZE_TextQuad cUIP_Field::MakeQuad(float qx, float qy, float w, float h, cZE_Texture* texture, const float uv[4],
                                  uint32_t colour) {
    cZE_TextQuad quad;
    // Position is the top left corner followed by width and height, not the centre. Only the
    // texture pointer is stored, so the texture has to outlive the quad's use.
    quad.quad_flags = cZE_TextQuad::FLAG_TOP_LEFT;
    quad.position[0] = qx;
    quad.position[1] = qy;
    quad.position[2] = w;
    quad.position[3] = h;
    for (int32_t i = 0; i < 4; ++i) quad.tex[i] = uv[i];
    quad.texture = texture;
    quad.colour = colour;
    return quad;
}

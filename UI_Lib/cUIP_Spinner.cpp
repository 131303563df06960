/** @file cUIP_Spinner.cpp The skill badge: its record, its entry and icon, the turning ring, the band and the glow. */
#include "cUIP_Spinner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cBPC_TypeID_System.h"
#include "cRM_TexPage.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// The change bits that make the badge's Draw submit its background again. They are cleared after a
// submit, so a Draw that gives up early leaves a request standing for the next frame.
constexpr uint32_t kSpinnerRequests = cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR;
// Side of the texture page in texels. Dividing by it turns a texel position into a texture
// coordinate from 0 to 1, so texel 64 becomes 0.125.
constexpr float kSpinnerPage = 512.0f;
constexpr float kSpinnerPiF = 3.1415927f;
// No field looked up yet: the next refresh looks the icon up whatever the field.
constexpr cID kSpinnerNoField{0xFFFFu, 0xFFFFu};

// Without a UI system there is no clock to ask, and the scale of 1 lets the ring turn at its plain
// rate.
float Spinner_FrameScale() {
    cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetClock().GetFrameScale() : 1.0f;
}

// One quad centred on (x, y), as large as the texel rectangle, drawn from that rectangle of the page.
void Spinner_Quad(cZE_ZPlane_Quad& quad, const int32_t texels[4], float x, float y, float w, float h) {
    quad.quad_flags = 0;
    quad.position[0] = x;
    quad.position[1] = y;
    quad.position[2] = w;
    quad.position[3] = h;
    for (int32_t k = 0; k < 4; ++k) quad.tex[k] = static_cast<float>(texels[k]) / kSpinnerPage;
}

void Spinner_Identity(float m[16]) {
    // The multiples of 5 below 16 are 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
    for (int32_t i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}
}  // namespace

// The owner pointer stays as it was, but the kind goes back to NONE, for which Draw submits
// nothing. A layer that has been reset needs SetUpClumps to give it its kind again.
void cUIP_SpinnerClump::Reset() {
    cZE_Primitive::Reset();
    word = 1;
    kind = NONE;
}

int32_t cUIP_SpinnerClump::IsShown() { return owner != nullptr ? owner->IsShown() : 1; }

int32_t cUIP_SpinnerClump::IsEnabled() {
    if (owner == nullptr) return 1;
    if (kind == GLOW) return owner->IsShown() != 0 && owner->IsFocused() ? 1 : 0;
    return owner->IsVisible() ? 1 : 0;
}

// A layer answers with its owner's ID, so it can be traced to the badge it belongs to.
void cUIP_SpinnerClump::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

cZE_ZPlane_Texture* cUIP_SpinnerClump::GetBatch() {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr) return nullptr;
    // Keys from 1000 up carry their layer in the thousands: key 3005 gives (3005 - 1000) / 1000 =
    // 2. When the plane of that layer has no batch under the key, the lookup by texture below
    // takes over.
    if (plane_key >= 1000) {
        const int32_t key_layer = static_cast<int32_t>((plane_key - 1000) / 1000);
        if (cZE_ZPlane_Texture* batch = cZE_ZPlane_System::FindBatch(layers->GetPlaneOfLayer(key_layer), plane_key)) return batch;
    }
    return cZE_ZPlane_System::FindBatchForTexture(layers->GetPlaneOfLayer(layer), texture);
}

// The rebuild mark is cleared only at the very end. A draw that stops for want of a texture or a
// batch stays marked and tries again on the next call.
int32_t cUIP_SpinnerClump::Draw() {
    if (owner == nullptr) return 0;
    // A badge that moved to another layer must be drawn again even if nobody marked this clump.
    if (owner->GetLayer() != layer) flags |= FLAG_REBUILD;
    if ((flags & FLAG_REBUILD) == 0) return 0;
    // Nothing is drawn with a null texture.
    if (texture == nullptr) return 0;
    // The ring keeps the matrix that UpdateRing made for it. The other kinds take a fresh copy of
    // the owner's matrix, which also keeps the icon's scaling below from piling up from one draw
    // to the next.
    if (kind != RING) std::memcpy(transform, owner->GetTransform(), sizeof transform);
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    cZE_ZPlane_Quad quad;
    quad.texture = texture;
    quad.batch = batch;
    uint32_t colour = 0xFFFFFFFFu;
    UI_CVEntryFacts facts;
    const bool has_entry = owner->ReadEntry(facts);
    switch (kind) {
        case RING: {
            const int32_t* t = cUIP_Spinner::RING_TEXELS;
            Spinner_Quad(quad, t, 0, 0, static_cast<float>(t[2] - t[0]), static_cast<float>(t[3] - t[1]));
            // Alpha, red, green, blue from the lowest byte: red while the state bit is clear, green once set.
            if (has_entry) colour = (facts.skill_word & cUIP_Spinner::STATE_BIT) != 0 ? 0x00FF00FFu : 0x0000FFFFu;
            break;
        }
        case ICON: {
            // Scales the three axis columns and leaves the translation in elements 12 to 14 alone.
            // The quad's centre is scaled with its size, so the offset of -24 ends up as -14.4
            // units along the badge's own axes.
            for (int32_t i = 0; i < 12; ++i)
                if (i % 4 != 3) transform[i] *= cUIP_Spinner::ICON_SCALE;
            // The background rectangle only fills the texture coordinates for a moment: an icon
            // has a texture of its own, so they are replaced by the full range from 0 to 1 below.
            Spinner_Quad(quad, cUIP_Spinner::BACKGROUND_TEXELS, cUIP_Spinner::ICON_CENTRE, cUIP_Spinner::ICON_CENTRE,
                         static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
            // Eight values of the owner travel with the quad, the first four in param_a and the
            // last four in param_b.
            const float* uv = owner->GetSpareValues();
            quad.tex[0] = 0;
            quad.tex[1] = 0;
            quad.tex[2] = 1;
            quad.tex[3] = 1;
            for (int32_t i = 0; i < 4; ++i) {
                quad.param_a[i] = uv[i];
                quad.param_b[i] = uv[4 + i];
            }
            break;
        }
        case GLOW: {
            // The pulse lives in the owner: it is read out, moved one step and written back. It
            // therefore advances once for each glow draw that gets as far as a batch.
            float value = owner->GetPulseValue(), target = owner->GetPulseTarget();
            cUIP_Frame::StepPulse(value, target);
            owner->SetPulseValue(value);
            owner->SetPulseTarget(target);
            const int32_t* t = cUIP_Spinner::GLOW_TEXELS;
            Spinner_Quad(quad, t, 0, 0, static_cast<float>(t[2] - t[0]), static_cast<float>(t[3] - t[1]));
            // The pulse becomes the alpha in the lowest byte, over full white. A value of 128.7 is
            // cut to 128 and gives 0xFFFFFF80.
            colour = 0xFFFFFF00u | (static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu);
            break;
        }
        case BAND: {
            // BandIndex counts from 1 and the table from 0. Without a readable entry the last band
            // is used, row 8 - 1 = 7.
            const int32_t* t = cUIP_Spinner::BAND_TEXELS[(has_entry ? cUIP_Spinner::BandIndex(facts) : cUIP_Spinner::BANDS) - 1];
            Spinner_Quad(quad, t, 0, 0, static_cast<float>(t[2] - t[0]), static_cast<float>(t[3] - t[1]));
            break;
        }
        case NONE: return 0;
    }
    quad.SetAllCorners(colour);
    batch->BeginDynamic();
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    flags &= ~FLAG_REBUILD;
    return 1;
}

// The layers get their owner before ReleaseMembers runs, because that calls Invalidate, which asks
// the layers for their batches, and GetBatch goes through the owner.
cUIP_Spinner::cUIP_Spinner() {
    SetUpClumps();
    cUIP_Spinner::ReleaseMembers();
}

// The four layers are members and end with the badge, so they leave the planes first. Otherwise a
// plane could keep a pointer to a layer that no longer exists.
cUIP_Spinner::~cUIP_Spinner() {
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) DetachFromPlanes(layers);
}

cZE_Texture* cUIP_Spinner::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

cZE_Texture* cUIP_Spinner::DefaultIcon() {
    cZE_Texture* found = nullptr;
    return UI_FindTexture(cID(3, DEFAULT_ICON), -1, &found, nullptr) ? found : nullptr;
}

// Sets only the owner and the kind, so it can be repeated at no cost to a layer's texture or plane
// key.
void cUIP_Spinner::SetUpClumps() {
    const struct {
        cUIP_SpinnerClump* clump;
        cUIP_SpinnerClump::Kind kind;
    } kinds[] = {{&icon, cUIP_SpinnerClump::ICON}, {&glow, cUIP_SpinnerClump::GLOW}, {&ring, cUIP_SpinnerClump::RING},
                 {&band, cUIP_SpinnerClump::BAND}};
    for (const auto& k : kinds) {
        k.clump->owner = this;
        k.clump->kind = k.kind;
    }
}

// The plane keys are carried over the reset, so that the layers still find their batches by key.
// SetUpClumps must come last, because the reset takes the kinds away.
void cUIP_Spinner::ResetClumps() {
    for (cUIP_SpinnerClump* c : {&ring, &glow, &icon, &band}) {
        const uint32_t key = c->GetPlaneKey();
        c->Reset();
        c->SetPlaneKey(key);
    }
    SetUpClumps();
}

void cUIP_Spinner::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    entry = nullptr;
    shown_field = kSpinnerNoField;
    width = 64;
    height = 64;
    angle = 0.0f;
    SetDrivesLinked(1);
    // Comes before the textures are replaced: Invalidate finds a layer's batch through GetBatch,
    // which may search by the texture the layer holds at that moment.
    Invalidate();
    cache.reset();
    texture = PageTexture();
    for (cUIP_SpinnerClump* c : {&ring, &glow, &band}) c->SetTexture(texture);
    SetUpClumps();
    // May be null when the default icon is not found; the icon layer then draws nothing until
    // RefreshNDS gives it a picture.
    icon.SetTexture(DefaultIcon());
}

// Turns the points into a share of the next level's need and finds the highest threshold reached.
// With 30 points of 100 the ratio is 0.30, which passes 0.25 but not 0.38, so the band is 3. A
// ratio below the first threshold, such as that of 0 points, still gives band 1.
int32_t cUIP_Spinner::BandIndex(const UI_CVEntryFacts& facts) {
    float ratio = 0.0f;
    // A level that needs no points is reached by any.
    if (facts.points > 0.0f) ratio = facts.next_level_points > 0.0f ? std::min(facts.points / facts.next_level_points, 1.0f) : 1.0f;
    for (int32_t i = BANDS - 1; i >= 0; --i)
        if (ratio >= BAND_THRESHOLDS[i]) return i + 1;
    return 1;
}

bool cUIP_Spinner::ReadEntry(UI_CVEntryFacts& out) const {
    const cUI_CVEntryLink* link = UI_GetCVEntryLink();
    return entry != nullptr && link != nullptr && link->ReadCVEntry(entry, out);
}

// Without a readable entry the ring is not marked and keeps its last matrix and angle.
void cUIP_Spinner::UpdateRing() {
    UI_CVEntryFacts facts;
    if (!ReadEntry(facts)) return;
    // The speed grows with the level. At level 10 and a frame scale of 1 the step is 10 / 20 * 3 =
    // 1.5 degrees, which makes a full turn in 240 frames.
    angle += Spinner_FrameScale() * (facts.level / 20.0f * 3.0f);
    // The angle starts again from zero and drops what went beyond the full turn: 359.5 + 1.5
    // becomes 0, not 1.
    if (angle >= 360.0f) angle = 0.0f;
    const float radians = angle * kSpinnerPiF / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    float* m = ring.GetTransform();
    const float* own = transform;
    // The turn about z, then the element's own matrix; the translation the element's, in whole pixels.
    for (int32_t col = 0; col < 4; ++col) {
        m[col * 4 + 0] = c * own[col * 4 + 0] - s * own[col * 4 + 1];
        m[col * 4 + 1] = s * own[col * 4 + 0] + c * own[col * 4 + 1];
        m[col * 4 + 2] = own[col * 4 + 2];
        m[col * 4 + 3] = own[col * 4 + 3];
    }
    // The loop turned the translation column as well, which would swing the ring around the
    // origin. Putting the element's own translation back makes it turn in place.
    m[12] = std::trunc(own[12]);
    m[13] = std::trunc(own[13]);
    m[14] = std::trunc(own[14]);
    ring.MarkRebuild();
}

void cUIP_Spinner::UpdateGlow() {
    // With focus, the mark set below is renewed each frame, and this keeps the pulse stepping in
    // the layer's Draw.
    if (!IsFocused()) return;
    float* m = glow.GetTransform();
    Spinner_Identity(m);
    m[12] = std::trunc(transform[12] - 2.0f);
    m[13] = std::trunc(transform[13] - 2.0f);
    m[14] = transform[14];
    glow.MarkRebuild();
}

void cUIP_Spinner::FrameUpdate() {
    UpdateGlow();
    if (icon.GetTexture() != nullptr) {
        float* m = icon.GetTransform();
        std::memcpy(m, transform, sizeof transform);
        m[12] = std::trunc(m[12] - 2.0f);
        m[13] = std::trunc(m[13] - 2.0f);
    }
    UpdateRing();
    UpdateGlow();
}

int32_t cUIP_Spinner::Draw() {
    // Runs ahead of the early return, so the ring goes on turning in frames where the background
    // has nothing to redraw.
    FrameUpdate();
    if ((change_flags & kSpinnerRequests) == 0 && NeedsRebuild() == 0) return 0;
    // A new background takes the four layers with it, so they pick up the same change.
    for (cUIP_SpinnerClump* c : {&ring, &glow, &icon, &band}) c->MarkRebuild();
    if ((change_flags & CH_MATRIX) != 0) {
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        transform[14] = std::trunc(transform[14]);
        // The transform is up to date now, so the matrix request becomes a plain redraw request.
        // If the texture or batch is missing below, the next call draws without working out the
        // transform again.
        change_flags = (change_flags & ~CH_MATRIX) | CH_REDRAW;
    }
    // Asked for again on each redraw while it is null, so a page that becomes available later is
    // still picked up.
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    const int32_t* t = BACKGROUND_TEXELS;
    cZE_ZPlane_Quad quad;
    // The quad has the size of the background rectangle, 64 - 0 by 132 - 68, which is 64 by 64.
    FillQuad(quad, static_cast<float>(t[2] - t[0]), static_cast<float>(t[3] - t[1]));
    for (int32_t k = 0; k < 4; ++k) quad.tex[k] = static_cast<float>(t[k]) / kSpinnerPage;
    quad.texture = texture;
    quad.batch = batch;
    batch->BeginDynamic();
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~kSpinnerRequests;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}

void cUIP_Spinner::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    cZE_ZPlane_System* layers = GetDrawingLayerSystem();
    if (layers == nullptr) return;
    // Detaching first keeps a repeated attach from entering a layer twice. The layer number is
    // then set before AssignBatch, so that a changed one is already in place.
    DetachFromPlanes(layers);
    for (cUIP_SpinnerClump* c : {&glow, &band, &ring, &icon}) {
        c->SetLayer(layer);
        layers->AssignBatch(c);
    }
}

void cUIP_Spinner::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (layers == nullptr) return;
    for (cUIP_SpinnerClump* c : {&glow, &band, &ring, &icon}) layers->RemovePrimitive(c);
}

void cUIP_Spinner::RegisterTextures(ZE_TextureUseTable* table) {
    for (cUIP_SpinnerClump* c : {&glow, &band, &ring, &icon}) {
        c->SetLayer(layer);
        // The GL name is read from the texture, so a layer without one is passed over.
        if (c->GetTexture() != nullptr) cZE_ZPlane_System::AddTextureUse(table, layer, c->GetTexture()->GetGLName(), true, c);
    }
}

int32_t cUIP_Spinner::RefreshNDS() {
    cUI_Base* linked = binding.GetLinkedElement(scene);
    if (linked != nullptr && (linked->GetElementFlags() & EF_PRIMED) != 0) element_flags |= EF_NEEDS_REFRESH;
    // Remembered here because the base refresh may clear the flag, while the test after it still
    // needs to know whether a refresh was asked for.
    const bool marked = (element_flags & EF_NEEDS_REFRESH) != 0;
    if (marked) change_flags |= CH_REDRAW;
    cUI_Base::RefreshNDS();
    // Nothing asked for and the same field as last time: nothing to look up.
    if (!marked && GetLinkedField() == shown_field) return 1;
    // Stored before the lookup, so a field whose icon cannot be found is not searched for, and
    // reported, again in each frame. The next try comes with a new field or a refresh request.
    shown_field = GetLinkedField();
    cZE_Texture* picture = nullptr;
    const cID field = shown_field;
    if (field.GetTypeIndex() == UI_KTCORE_TYPEID_CVEntry && field.GetItemIndex() != 0) {
        const cBPC_TypeID_System* types = BPC_TypeIDSystem();
        entry = types != nullptr ? types->GetObject(UI_KTCORE_TYPEID_CVEntry, &field) : nullptr;
        const cUI_CVEntryLink* link = UI_GetCVEntryLink();
        cID icon_id;
        // The tests run from left to right and stop at the first failure, so the link is used only
        // once it and the entry are known to exist. On failure the icon layer keeps the picture it
        // had.
        if (entry == nullptr || link == nullptr || !link->SkillIconID(entry, icon_id) ||
            !UI_FindTexture(icon_id, -1, &picture, nullptr) || picture == nullptr) {
            char name[16];
            std::snprintf(name, sizeof name, "%08x", static_cast<unsigned>(icon_id.GetValue()));
            BPC_Printf("SPINNER --> Cant replace texture %s\n", name);
            return 0;
        }
    } else {
        picture = DefaultIcon();
        if (picture == nullptr) return 0;
    }
    icon.SetTexture(picture);
    icon.MarkRebuild();
    return 1;
}

int32_t cUIP_Spinner::Invalidate() {
    // Vertex buffers are released only for layers that currently have a batch.
    for (cUIP_SpinnerClump* c : {&ring, &glow, &icon, &band})
        if (c->GetBatch() != nullptr) c->ReleaseVertexBuffer();
    cUI_Base::Invalidate();
    return 1;
}

int32_t cUIP_Spinner::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_Spinner::Relayout() {
    RefreshLook();
    // The matrix request makes the next Draw work out the transform again, which RefreshLook alone
    // does not ask for.
    change_flags |= CH_MATRIX;
    return 1;
}

int32_t cUIP_Spinner::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    return 1;
}

int32_t cUIP_Spinner::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    return 1;
}

cUI_Base* cUIP_Spinner::Clone() const {
    // The caller owns the new badge.
    auto* copy = new cUIP_Spinner();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Spinner::CopyFrom(const cUI_Base& source) {
    // Copying a badge onto itself would reset its layers and lose their textures before they could
    // be read.
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    change_flags |= CH_REDRAW;
    entry = nullptr;
    shown_field = kSpinnerNoField;
    ResetClumps();
    cache.reset();
    const auto* other = dynamic_cast<const cUIP_Spinner*>(&source);
    // A source of another kind gives only its frame part; the layers stay as ResetClumps left
    // them.
    if (other == nullptr) return;
    texture = other->texture;
    ring.SetTexture(other->ring.GetTexture());
    glow.SetTexture(other->glow.GetTexture());
    icon.SetTexture(other->icon.GetTexture());
    band.SetTexture(other->band.GetTexture());
}

cUIP_Spinner& cUIP_Spinner::operator=(const cUIP_Spinner& source) {
    Assign(source);
    return *this;
}

// The element must be a cUIP_Spinner, since the cast is unchecked. The four plane keys take bytes
// 20 to 35 of the block, in the order glow, band, ring, icon, which is not the order used in most
// loops here.
int32_t cUIP_Spinner::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Spinner*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->glow.SetPlaneKey(BPC_GetU32(block + 20));
    e->band.SetPlaneKey(BPC_GetU32(block + 24));
    e->ring.SetPlaneKey(BPC_GetU32(block + 28));
    e->icon.SetPlaneKey(BPC_GetU32(block + 32));
    e->SetDrivesLinked(1);
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = PageTexture();
    if (e->texture == nullptr) {
        file.Fail("spinner", "texture page 2 is missing");
        return 0;
    }
    // The icon is left out: it does not draw from the page, and RefreshNDS finds its picture.
    for (cUIP_SpinnerClump* c : {&e->ring, &e->glow, &e->band}) c->SetTexture(e->texture);
    return 1;
}

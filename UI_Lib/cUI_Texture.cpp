/** @file cUI_Texture.cpp The picture element: loading, pictures from the data stores, one quad per draw, aspect, copy. */
#include "cUI_Texture.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cNDS_Prime.h"
#include "cRM_TexPage.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_WidgetView.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// Shows one picture as a single textured quad. The texture comes from the loaded resource ID, from
// a picture set later (a whole texture, a page rectangle or a widget's frame) or from a picture
// source, and is noted both in shown and in the primitive's texture. Draw does the real work: it
// settles texture and size, builds the quad and hands it to a static or dynamic batch. The key
// handlers share one tool tip, which gets the keys while it is open.
uint32_t UI_StaticTextureSubmissions = 0;
uint32_t UI_TextureTicks = 0;

namespace {
constexpr int32_t kTextureEffectCode = 13;
constexpr uint16_t kTextureAcceptSound = 14002;
// Both halves of an ID have to be set before a lookup is worth making; type 4 with item 0 counts
// as no ID.
bool Texture_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

UI_WidgetFinder g_widgets = nullptr;
}  // namespace

void UI_SetWidgetFinder(UI_WidgetFinder finder) { g_widgets = finder; }
// With no finder installed every number gives null, and a picture that names a widget then shows
// no texture.
cUI_WidgetView* UI_FindWidget(int32_t number) { return g_widgets != nullptr ? g_widgets(number) : nullptr; }

cUI_Texture::cUI_Texture() {
    blend |= 1u << 19;
    // A new element gets its starting values, the effect code among them, from the release path.
    // picture is already null by its initializer, so the delete in there does nothing.
    cUI_Texture::ReleaseMembers();
}

cUI_Texture::~cUI_Texture() { cUI_Texture::ReleaseMembers(); }

// Frees what the element owns, the tip and the picture source; the texture and the widget are only
// forgotten.
void cUI_Texture::ReleaseMembers() {
    tool_tip.Close();
    // The low twelve bits are the two options, the eight-bit page entry, the pending bit and the
    // no-invalidate bit.
    texture_flags &= ~0xFFFu;
    shown = nullptr;
    spare[0] = spare[1] = 0;
    widget = nullptr;
    uv[0] = uv[1] = 0;
    uv[2] = uv[3] = 1;
    cUI_Base::ReleaseMembers();
    delete picture;
    picture = nullptr;
    effect_code = kTextureEffectCode;
}

void cUI_Texture::ReleaseVertexBuffer() {
    cZE_Primitive::ReleaseVertexBuffer();
    // Without this mark the next Draw could take its early return and never submit the quad again.
    change_flags |= CH_REDRAW;
}

void cUI_Texture::InvalidateVertexBuffer() {
    cZE_Primitive::InvalidateVertexBuffer();
    change_flags |= CH_REDRAW;
}

void cUI_Texture::SetPictureSource(cUI_PictureSource* source) {
    // Setting the source already held must not delete it.
    if (source == picture) return;
    delete picture;
    picture = source;
}

void cUI_Texture::SetTexture(cZE_Texture* t) {
    shown = t;
    texture = t;
    // A null texture leaves the former width and height in place.
    if (t != nullptr) {
        SetWidth(static_cast<float>(t->GetWidth()));
        SetHeight(static_cast<float>(t->GetHeight()));
    }
}

// An element sized by a page entry or picture source gives its stored width, without the world
// scale. Otherwise the texture's width is scaled, so 64 at a scale of 0.5 gives 32, and no texture
// gives 0.
float cUI_Texture::GetScaledWidth() const {
    if (SizedByElement()) return static_cast<float>(width);
    return shown != nullptr ? static_cast<float>(shown->GetWidth()) * world_scale.x : 0.0f;
}

float cUI_Texture::GetScaledHeight() const {
    if (SizedByElement()) return static_cast<float>(height);
    return shown != nullptr ? static_cast<float>(shown->GetHeight()) * world_scale.y : 0.0f;
}

void cUI_Texture::Relayout() {
    if (scene == nullptr) return;
    // Inside a menu drawing through layers of its own, the menu attaches its subtree again.
    if ((state_flags & SF_KEEP_OUT_OF_PLANES) != 0) {
        scene->MarkStaticLayersForRebuild();
    } else {
        scene->MarkLayersForSubmission();
    }
}

int32_t cUI_Texture::Invalidate() {
    if ((texture_flags & TF_NO_INVALIDATE) != 0) return 0;
    return cUI_Base::Invalidate();
}

// The question has a side effect: an open tip is closed whenever it is asked.
int32_t cUI_Texture::CanFocus() {
    tool_tip.Close();
    return 1;
}

int32_t cUI_Texture::PassToTip(int32_t (cUI_Base::*key)(int32_t, float), int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    // The call through the member pointer is still virtual, so the tip's own override runs.
    // Without a tip the key is not taken.
    return tip != nullptr ? (tip->*key)(state, amount) : 0;
}

int32_t cUI_Texture::OnLeft(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    if (tip == nullptr) return 0;
    // Left differs from the other arrows: a tip that does not take it is closed, and the key
    // counts as handled either way.
    if (tip->OnLeft(state, amount) == 0) tool_tip.Close();
    return 1;
}

int32_t cUI_Texture::OnBack(int32_t state) {
    // The tip closes on state 0; other states are just reported as taken. State 0 without a tip
    // gives 0.
    if (state != 0) return 1;
    if (tool_tip.Get() == nullptr) return 0;
    tool_tip.Close();
    return 1;
}

int32_t cUI_Texture::OnInfo(int32_t state, float) {
    if (state != 0) return 1;
    // Elements 12 and 13 are the translation Draw stored last, truncated and with the draw offset
    // taken off.
    return tool_tip.Toggle(*this, transform[12], transform[13]);
}

int32_t cUI_Texture::Tick(int32_t frame) {
    if (frame == -1) return 1;
    ++UI_TextureTicks;
    AppendQuadIndices();
    return 1;
}

cUI_Base* cUI_Texture::Clone() const {
    auto* copy = new cUI_Texture();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_Texture::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUI_Base::CopyFrom(source);
    // A source of another kind gives only its base part. The picture source is never copied,
    // because each element deletes its own and a shared pointer would be freed twice.
    const auto* other = dynamic_cast<const cUI_Texture*>(&source);
    if (other == nullptr) return;
    SetTexture(other->shown);
    SetTextureOption0(other->GetTextureOption0());
    SetTextureOption1(other->GetTextureOption1());
    std::memcpy(uv, other->uv, sizeof uv);
    texture_flags &= ~TF_PENDING;
}

int32_t cUI_Texture::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUI_Texture*>(element);
    e->LoadBase(node, scene);
    if (scene != nullptr && (e->binding.GetContext() == 19 || e->binding.GetField() == 1190)) scene->SetCounterFlag();
    // The block starts with four floats for uv in 16 bytes; the word at offset 16 carries the two
    // options in bits 0 and 1.
    const uint8_t* block = node + NODE_HEADER_SIZE;
    for (int32_t i = 0; i < 4; ++i) e->uv[i] = UI_NodeF32(file, "texture uv", block + 4 * i);
    const uint32_t options = BPC_GetU32(block + 16);
    e->SetTextureOption0((options & 1u) != 0);
    e->SetTextureOption1((options & 2u) != 0);
    if (Texture_Complete(e->resource_id)) {
        cZE_Texture* t = nullptr;
        cID own;
        if (UI_FindTexture(e->resource_id, -1, &t, &own)) {
            // The resource list may have placed it under another number.
            e->resource_id = own;
            e->element_flags &= ~EF_BIT17;
            e->SetTexture(t);
        } else {
            // A missing texture does not fail the load. resource_id stays as it was, so Draw can
            // look it up again.
            BPC_ErrorPrintf("Cant Find Texture Resource [%d]", e->resource_id.GetItemIndex());
        }
    }
    const int32_t read = UI_ReadEventBlocks(e, node, file);
    e->AllocQuads(1);
    return read;
}

// An entry below 1 with a complete ID shows a whole texture or a widget's frame; other non-zero
// entries show a rectangle of a texture page. Entry 0 with an incomplete ID keeps the current
// texture, though the widget is already dropped.
int32_t cUI_Texture::OnSetBitmap(const cUI_Picture& p) {
    Invalidate();
    widget = nullptr;
    const int32_t entry = p.ViewMode();
    const cID picture_id = p.IconID();
    if (entry < 1 && Texture_Complete(picture_id)) {
        // With the page entry back at 0 the texture sizes the element again, unless a picture
        // source is set.
        texture_flags &= ~TF_ENTRY_MASK;
        shown = nullptr;
        resource_id.Clear();
        cZE_Texture* t = nullptr;
        if (picture_id.GetTypeIndex() == UILIB_TYPEID::Widget) {
            widget = UI_FindWidget(picture_id.GetItemIndex());
            t = widget != nullptr ? widget->GetColourTexture() : nullptr;
        } else {
            UI_FindTexture(picture_id, -1, &t, nullptr);
        }
        shown = t;
        texture = t;
        flags |= FLAG_VERTICES_DIRTY;
        uv[0] = uv[1] = 0;
        uv[2] = uv[3] = 1;
        return 1;
    }
    if (entry == 0) return 1;
    // Draw prefers a picture source to shown, so a source left here would hide the page.
    delete picture;
    picture = nullptr;
    // The flags keep entries up to 255: a larger one names no page.
    cRM_TexPage* page = entry <= 255 ? UI_GetTexPage(entry) : nullptr;
    cZE_Texture* t = page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
    shown = t;
    texture = t;
    const uint32_t kept = entry <= 255 ? static_cast<uint32_t>(entry) & 0xFFu : 0u;
    // Entry 5 is stored as 5 << 2, which is 20, and GetPageEntry shifts it back to 5.
    texture_flags = (texture_flags & ~TF_ENTRY_MASK) | (kept << TF_ENTRY_SHIFT);
    resource_id.Clear();
    const float tw = t != nullptr ? static_cast<float>(t->GetWidth()) : 0.0f;
    const float th = t != nullptr ? static_cast<float>(t->GetHeight()) : 0.0f;
    // The element takes the rectangle's size in texels: u from 0.25 to 0.75 on a page 256 wide
    // gives 128. Without a texture the size is 0.
    SetWidth((p.uv[2] - p.uv[0]) * tw);
    SetHeight((p.uv[3] - p.uv[1]) * th);
    std::memcpy(uv, p.uv, sizeof uv);
    flags |= FLAG_VERTICES_DIRTY;
    return 1;
}

int32_t cUI_Texture::OnAccept(int32_t state, float amount) {
    if (state != 0) return 0;
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, kTextureAcceptSound));
    if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
    // An open tip takes the accept in place of the element, so nothing below runs.
    if (tool_tip.Get() != nullptr) return tool_tip.Accept(amount);
    element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    // Set before the refresh and the link, so GetPendingSelect already answers 1 while they run.
    texture_flags |= TF_PENDING;
    RefreshNDS();
    if (scene != nullptr && UI_GetSceneLink().FocusLinked(binding, *this) != 0) return 1;
    return Exit();
}

void cUI_Texture::SetAspect(int32_t a, int32_t b) {
    const bool narrow = a == 1 && b == 0;
    const float fx = narrow ? 0.5625f : 1.0f;
    const float fy = narrow ? 0.8f : 1.0f;
    if (resource_id.GetItemIndex() == FIXED_SIZE_RESOURCE) {
        SetLocalPositionIfChanged(ZVec3f{position.x * fx, position.y * fy, position.z});
        SetLocalScaleIfChanged(ZVec3f{scale.x, scale.y * fx, scale.z});
        return;
    }
    cUI_Base::SetAspect(a, b);
    if (shown == nullptr) return;
    cZE_Texture* t = nullptr;
    // Only the size is taken from the texture found for b; shown itself stays.
    if (UI_FindTexture(resource_id, b, &t, nullptr) && t != nullptr) {
        SetWidth(static_cast<float>(t->GetWidth()));
        SetHeight(static_cast<float>(t->GetHeight()));
    }
}

int32_t cUI_Texture::Draw() {
    if (widget != nullptr) {
        widget->MarkShownByTexture();
        cZE_Texture* frame = widget->GetColourTexture();
        if (!widget->IsReady() && frame == nullptr) {
            // Not rendered yet: tried again next frame.
            change_flags |= CH_REDRAW;
            flags |= FLAG_VERTICES_DIRTY;
            return 0;
        }
        // A ready widget without a frame shows nothing rather than its last frame.
        SetTexture(frame);
    }
    if ((change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    // The picture source goes first, then shown, then a fresh lookup of resource_id for a texture
    // that could not be found earlier.
    cZE_Texture* t = picture != nullptr ? picture->GetTexture() : nullptr;
    if (t == nullptr) t = shown;
    if (t == nullptr && Texture_Complete(resource_id)) UI_FindTexture(resource_id, -1, &t, nullptr);
    if (t == nullptr) return 1;
    shown = t;
    texture = t;
    // The size follows the texture at every draw, unless a page rectangle or a picture source sized the element.
    if (!SizedByElement()) {
        SetWidth(static_cast<float>(t->GetWidth()));
        SetHeight(static_cast<float>(t->GetHeight()));
    }

    std::memcpy(transform, matrix.m, sizeof transform);
    // Only the translation is cut to whole units, towards zero: 10.7 less an offset of 0.5 becomes
    // 10.
    transform[12] = std::trunc(matrix.m[12] - UI_DrawOffset[0]);
    transform[13] = std::trunc(matrix.m[13] - UI_DrawOffset[1]);
    transform[14] = std::trunc(matrix.m[14]);
    // CH_REDRAW stands in for the matrix mark, so leaving through Relayout below keeps the element
    // due for another draw.
    change_flags = (change_flags & ~CH_MATRIX) | CH_REDRAW;
    AllocQuads(1);

    cZE_ZPlane_Quad quad;
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = spare_values()[i];
        quad.param_b[i] = spare_values()[4 + i];
    }
    quad.quad_flags &= ~0x7Fu;
    if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
    const bool dynamic = IsDynamic() != 0;
    // A static quad takes the first vertex and batch of the slot it already has, so a redraw goes
    // to the same place.
    if (!dynamic && GetQuadSlotCount() > 0) {
        quad.first_vertex = GetQuadSlots()[0].first_vertex;
        quad.batch = GetQuadSlots()[0].batch;
    }
    const bool sized = SizedByElement();
    quad.position[0] = 0;
    quad.position[1] = 0;
    // When sized is true these getters return the stored width and height, so world_scale is not
    // applied to the corners in either case.
    quad.position[2] = sized ? GetScaledWidth() : static_cast<float>(t->GetWidth());
    quad.position[3] = sized ? GetScaledHeight() : static_cast<float>(t->GetHeight());
    quad.texture = t;
    // Element corners top-left, top-right, bottom-left, bottom-right go to the quad's corners 0, 1, 3, 2.
    constexpr int32_t kCornerOf[4] = {0, 1, 3, 2};
    for (int32_t k = 0; k < 4; ++k) GetCornerColour(kCornerOf[k], quad.colours.corner[k]);
    std::memcpy(quad.tex, uv, sizeof uv);
    if (effect_code == 11 || effect_code == 12) quad.quad_flags |= 1u << cZE_ZPlane_Quad::FLAG_UNIT1_SHIFT;
    // Kept before a batch is chosen, so it also records a quad that leaves through Relayout.
    last_quad = quad;

    cZE_ZPlane_Texture* batch = GetBatch();
    if (!dynamic && quad.batch != nullptr && batch != nullptr && batch != quad.batch) {
        // A static member keeps the batch it joined, and a batch draws with its one texture: a texture that came
        // or changed since belongs to another batch, which the layers give it when laid out again.
        Relayout();
        return 1;
    }
    if (!dynamic) {
        cZE_ZPlane_Texture* target = quad.batch != nullptr ? quad.batch : batch;
        if (target != nullptr) {
            cZE_ZPlane_System::SubmitStatic(quad, target, transform);
            ++UI_StaticTextureSubmissions;
        }
    } else if (batch != nullptr) {
        // A dynamic quad is begun, submitted and flushed within this call, because the flush uses
        // this element's own transform.
        batch->BeginDynamic();
        quad.batch = batch;
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
        cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    }
    change_flags &= ~(CH_COLOUR | CH_REDRAW);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

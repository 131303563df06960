/** @file cUIP_Box.cpp The box: its record, its pieces of texture page 2, its title band, focus and accept. */
#include "cUIP_Box.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUIP_ColourRect.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Draws a framed panel from rectangles of one texture page and answers the input sent to it. Load
// or the setters fix the piece kinds and flags; Draw then places the box, has CountPieces size the
// quad slots and submits what Pieces lays out. Nothing is rebuilt unless a change request or
// rebuild flag is set, and those are cleared only after a successful flush. The outline takes its
// position, size and alpha from the box, so a redrawn box marks it too. While a pop-up is open it
// gets the accept, direction and back input before the box.
constexpr float kBoxPage = 512.0f;
// Half of one texel on the 512-texel page: 0.5 / 512.
constexpr float kBoxHalfTexel = 1.0f / 1024.0f;
// The requests that make Draw submit again; it clears them together once the batch is flushed.
constexpr uint32_t kBoxRequests = cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR;
// Height of the kind-0 corner, texels 12 to 19 inclusive, which a tab kind draws inside the box.
constexpr float kBoxTab = 8.0f;
// The title band is two rows of 16, so the body fill starts at 32.
constexpr float kBoxBandTop = 32.0f;

// Kinds 3 and 4 are drawn outside the box, above or below a kind-0 corner.
bool BoxIsTab(int32_t kind) { return kind == 3 || kind == 4; }
}  // namespace

cUIP_Box::cUIP_Box() { cUIP_Box::ReleaseMembers(); }

// The outline and its two edge parts are members and die with the box, so they have to leave their
// batches first.
cUIP_Box::~cUIP_Box() {
    tool_tip.Close();
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) outline.Leave(*layers);
}

cZE_Texture* cUIP_Box::PageTexture() const {
    cRM_TexPage* page = UI_GetTexPage(texture_index);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

// Puts back the defaults of a new box, 400 x 200 with kind 0 everywhere. The frame's own reset
// runs first, so the values set here win. The texture is only forgotten; Draw or Load looks it up
// again.
void cUIP_Box::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    texture = nullptr;
    texture_index = DEFAULT_PAGE;
    width = 400;
    height = 200;
    box_flags &= ~(BF_TITLE_BAND | BF_ALWAYS_OUTLINED);
    plain = 0;
    std::fill(piece_kinds, piece_kinds + SIDES, 0);
    outline.Reset();
    outline.SetOwner(this);
    activated = 0;
    dynamic_drawing = true;
    RefreshLook();
    tool_tip.Close();
}

// A side outside 0-4 is ignored. A bad kind becomes 0 because KindUV indexes the texel table with
// it unchecked. Neither the quad slots nor the rebuild flag are touched here; the next CountPieces
// picks the change up.
void cUIP_Box::SetPieceKind(int32_t side, int32_t kind) {
    if (side < 0 || side >= SIDES) return;
    if (kind < 0 || kind > 4) {
        BPC_WarningPrintf("box %08x: piece kind %d of side %d is not 0-4, taken as 0\n", static_cast<unsigned>(id.GetValue()), kind, side);
        kind = 0;
    }
    piece_kinds[side] = kind;
}

cUIP_Box::SideRect cUIP_Box::KindUV(int32_t kind, int32_t side) {
    const int32_t* t = KIND_TEXELS[kind];
    SideRect r{{t[0] / kBoxPage, t[1] / kBoxPage, t[2] / kBoxPage, t[3] / kBoxPage}, 0, 0};
    // The texel bounds are inclusive, hence the + 1: kind 1 runs from 30 to 45 and is 16 wide. The
    // size is taken before mirroring, since the swapped bounds would give |-15 + 1| = 14.
    r.w = std::fabs(std::trunc((r.uv[2] - r.uv[0]) * kBoxPage) + 1);
    r.h = std::fabs(std::trunc((r.uv[3] - r.uv[1]) * kBoxPage) + 1);
    // The art is stored for the top-left corner. Sides 1 and 3 are the right ones and flip across,
    // 2 and 3 the bottom ones and flip down; side 4, the fill, stays as it is.
    if (side == 1 || side == 3) std::swap(r.uv[0], r.uv[2]);
    if (side == 2 || side == 3) std::swap(r.uv[1], r.uv[3]);
    for (float& v : r.uv) v += kBoxHalfTexel;
    return r;
}

cUIP_Box::SideRect cUIP_Box::SideUV(int32_t side) const { return KindUV(piece_kinds[side], side); }

cUIP_Box::SideRect cUIP_Box::TabUV(int32_t side) const { return KindUV(0, side); }

// Does nothing when the kind is already 1, so the outline and CountPieces can call it on every
// pass without causing endless rebuilds. The side is not range-checked. A box that is not drawn
// dynamically also has its scene rebuild the static layers.
void cUIP_Box::SetPieceKind1(int32_t side) {
    if (piece_kinds[side] == 1) return;
    piece_kinds[side] = 1;
    flags |= FLAG_REBUILD;
    if (!IsDynamicDrawing() && scene != nullptr) scene->MarkStaticLayersForRebuild();
}

// Must agree with Pieces: the result is the number of slots allocated for what Pieces returns.
// Pieces may return fewer, as it leaves out a top edge with no width. GetQuadCount comes through
// here as well, so asking for the count can change the top corners and re-allocates the slots.
int32_t cUIP_Box::CountPieces() {
    const bool band = (box_flags & BF_TITLE_BAND) != 0;
    if (band) {
        SetPieceKind1(0);
        SetPieceKind1(1);
    }
    int32_t n = 1;
    if (plain == 0) {
        // Four corners, the top and bottom edges and the body fill. Top kinds 3 and 1 on an
        // otherwise kind-0 box add one for the tab and one for the unequal heights 8 and 16,
        // giving 9.
        n = 7;
        for (int32_t side = 0; side < 4; ++side) n += BoxIsTab(piece_kinds[side]) ? 1 : 0;
        const auto high = [&](int32_t side) { return BoxIsTab(piece_kinds[side]) ? kBoxTab : SideUV(side).h; };
        if (high(0) != high(1)) ++n;
        if (high(2) != high(3)) ++n;
        // The band's four pieces replace the three of the plain top row. Its corners are both kind
        // 1 by now, so they add no tab and no height filler.
        if (band) ++n;
    }
    AllocQuads(static_cast<uint32_t>(n));
    return n;
}

// Lays two rows of 16 at the top of the box: corners with a stretched middle, then a full strip.
// The width is rounded down to a multiple of 8, so 405 gives 400, and two 16-wide corners leave a
// gap of 368.
std::vector<cUIP_Box::Piece> cUIP_Box::TitleBandPieces() const {
    std::vector<Piece> out;
    const float band_width = std::floor(static_cast<float>(width) / 8) * 8;
    const SideRect left = SideUV(0), right = SideUV(1), middle = SideUV(4);
    const float gap = band_width - (left.w + right.w);
    const auto put = [&](float x, float y, float w, float h, const float* uv) {
        Piece p{x, y, w, h, {uv[0], uv[1], uv[2], uv[3]}, true};
        out.push_back(p);
    };
    put(0, 0, left.w, left.h, left.uv);
    if (gap > 0) put(left.w, 0, gap, std::max(left.h, right.h), middle.uv);
    put(left.w + std::max(gap, 0.0f), 0, right.w, right.h, right.uv);
    put(0, 16, band_width, 16, middle.uv);
    return out;
}

// Coordinates are pixels from the box's top-left corner; tabs lie outside it, at negative y or
// from h downwards. The order of the list is the order of submission.
std::vector<cUIP_Box::Piece> cUIP_Box::Pieces(float w, float h) const {
    std::vector<Piece> out;
    const SideRect fill = SideUV(4);
    const auto put = [&](float x, float y, float pw, float ph, const float* uv) {
        Piece p{x, y, pw, ph, {uv[0], uv[1], uv[2], uv[3]}};
        out.push_back(p);
    };
    if (plain != 0) {
        put(0, 0, w, h, fill.uv);
        return out;
    }
    // Each corner: its rectangle and size; a tab kind draws the kind-0 corner and its own rectangle outside.
    SideRect corner[4], tab[4];
    for (int32_t side = 0; side < 4; ++side) {
        tab[side] = SideUV(side);
        corner[side] = BoxIsTab(piece_kinds[side]) ? TabUV(side) : tab[side];
    }
    const bool band = (box_flags & BF_TITLE_BAND) != 0;
    const SideRect &tl = corner[0], &tr = corner[1], &bl = corner[2], &br = corner[3];
    // The taller corner sets the height of its row; the shorter one gets a filler below or above
    // it. With heights 8 and 16 the row is 16 and the filler 8.
    const float top = std::max(tl.h, tr.h), bottom = std::max(bl.h, br.h);
    if (band) {
        out = TitleBandPieces();
        put(0, kBoxBandTop, w, h - bottom - kBoxBandTop, fill.uv);
    } else {
        if (BoxIsTab(piece_kinds[0])) put(0, -tab[0].h, tab[0].w, tab[0].h, tab[0].uv);
        if (BoxIsTab(piece_kinds[1])) put(w - tab[1].w, -tab[1].h, tab[1].w, tab[1].h, tab[1].uv);
        put(0, 0, tl.w, tl.h, tl.uv);
        if (tl.h < tr.h) put(0, tl.h, tl.w, tr.h - tl.h, fill.uv);
        // What the two corners leave for the top edge: 400 wide with 8 + 8 leaves 384. When
        // nothing is left the edge is dropped and the right corner follows directly after the left
        // one.
        float e = w - std::trunc(tl.w + tr.w);
        if (e > 0) {
            put(tl.w, 0, e, top, fill.uv);
        } else {
            e = 0;
        }
        put(tl.w + e, 0, tr.w, tr.h, tr.uv);
        if (tr.h < tl.h) put(tl.w + e, tr.h, tr.w, tl.h - tr.h, fill.uv);
        put(0, top, w, h - top - bottom, fill.uv);
    }
    if (BoxIsTab(piece_kinds[2])) put(0, h, tab[2].w, tab[2].h, tab[2].uv);
    put(0, h - bl.h, bl.w, bl.h, bl.uv);
    if (bl.h < br.h) put(0, h - br.h, bl.w, br.h - bl.h, fill.uv);
    const float f = w - std::trunc(bl.w + br.w);
    put(bl.w, h - bottom, f, bottom, fill.uv);
    put(bl.w + f, h - br.h, br.w, br.h, br.uv);
    if (br.h < bl.h) put(bl.w + f, h - bl.h, br.w, bl.h - br.h, fill.uv);
    if (BoxIsTab(piece_kinds[3])) put(w - tab[3].w, h, tab[3].w, tab[3].h, tab[3].uv);
    return out;
}

// Gives all four corners white at this alpha; byte 0 of a corner is its alpha. The colour request
// makes the next Draw submit the box again.
void cUIP_Box::SetAllCorners(uint8_t alpha) {
    cZE_QuadColours c = colours;
    for (auto& corner : c.corner) {
        corner[0] = alpha;
        corner[1] = corner[2] = corner[3] = 255;
    }
    SetCornerColours(c);
    change_flags |= CH_COLOUR;
}

void cUIP_Box::SubmitPieces(cZE_ZPlane_Texture* batch, float w, float h) {
    uint8_t c[4][4];
    for (int32_t i = 0; i < 4; ++i) GetCornerColour(i, c[i]);
    cUIP_ColourRect blend;
    // The blend spans the whole box and is sampled at each piece's own rectangle, so a colour
    // gradient runs on across the seams between pieces.
    blend.Set(0, 0, w, h, c[0], c[1], c[2], c[3]);
    cZE_ZPlane_Quad quad;
    const float* clip = GetSpareValues();
    // The eight spare values go to the quad as two sets of four, the same for every piece.
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = clip[i];
        quad.param_b[i] = clip[4 + i];
    }
    quad.texture = texture;
    quad.batch = batch;
    quad.extra = BLEND;
    for (const Piece& p : Pieces(w, h)) {
        quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT | cZE_ZPlane_Quad::FLAG_EXTRA;
        if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
        quad.position[0] = p.x;
        quad.position[1] = p.y;
        quad.position[2] = p.w;
        quad.position[3] = p.h;
        std::copy(p.uv, p.uv + 4, quad.tex);
        if (plain != 0) {
            // A plain box is its first colour without green, red and blue a shade darker.
            const uint8_t a = c[0][0], r = static_cast<uint8_t>(c[0][1] * 253 / 255), b = static_cast<uint8_t>(c[0][3] * 253 / 255);
            quad.SetAllCorners(static_cast<uint32_t>(a) | static_cast<uint32_t>(r) << 8 | static_cast<uint32_t>(b) << 24);
        } else if (p.band) {
            // Alpha is the low byte of a packed colour, so passing it alone leaves red, green and
            // blue at 0.
            quad.SetAllCorners(c[0][0]);
        } else {
            blend.Paint(quad.colours, p.x, p.y, p.w, p.h);
        }
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    }
}

int32_t cUIP_Box::Draw() {
    // Comes before the early return, so the outline keeps pulsing while the focused box itself has
    // nothing new to draw.
    if (IsFocused()) {
        outline.MarkRebuild();
        PulseOutline();
    }
    if ((change_flags & kBoxRequests) == 0 && NeedsRebuild() == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if ((change_flags & CH_REDRAW) != 0 || NeedsRebuild() != 0) Invalidate();
    // Still null after a reset or in a fresh clone. If the page is not there yet, the requests
    // stay set and a later draw tries again.
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    if ((change_flags & CH_MATRIX) != 0) {
        // Drawn from its top-left corner in whole pixels, unrotated.
        for (int32_t i = 0; i < 16; ++i) transform[i] = i % 5 == 0 ? 1.0f : 0.0f;
        // The matrix holds the centre: 500 with a scaled width of 400 and no offset puts the left
        // edge at 300.
        transform[12] = std::trunc(matrix.m[12] - GetScaledWidth() / 2 - UI_DrawOffset[0]);
        transform[13] = std::trunc(matrix.m[13] - GetScaledHeight() / 2 - UI_DrawOffset[1]);
        transform[14] = 0;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    const float w = std::trunc(GetScaledWidth()), h = std::trunc(GetScaledHeight());
    batch->BeginDynamic();
    // Has to run before the pieces are submitted: it sizes the quad slots and forces the band's
    // corner kinds that Pieces then reads.
    CountPieces();
    SubmitPieces(batch, w, h);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~kBoxRequests;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    // The outline copies the box's position, size and alpha when it draws, so it has to follow
    // every redraw.
    outline.MarkRebuild();
    return 1;
}

void cUIP_Box::PulseOutline() {
    if (!IsFocused()) return;
    outline.Pulse();
}

void cUIP_Box::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) outline.Join(*layers);
}

void cUIP_Box::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (layers != nullptr) outline.Leave(*layers);
}

void cUIP_Box::RegisterTextures(ZE_TextureUseTable* table) {
    // Once FindPictures has succeeded all three parts have a texture, so the loop below can use
    // them without a null check.
    outline.SetLayer(layer);
    // The outline's three pictures, each a texture of its own beside the page.
    if (!outline.FindPictures()) return;
    cZE_Primitive* const parts[3] = {&outline, &outline.GetPart(cUIP_BoxOutline::HORIZONTAL),
                                     &outline.GetPart(cUIP_BoxOutline::VERTICAL)};
    for (cZE_Primitive* part : parts)
        cZE_ZPlane_System::AddTextureUse(table, layer, part->GetTexture()->GetGLName(), true, part);
}

// Recounts so that the quad slots follow piece kinds and flags set since the last tick; the plain
// setters do not do this.
int32_t cUIP_Box::Tick(int32_t) {
    CountPieces();
    return 1;
}

int32_t cUIP_Box::RefreshLook() {
    Invalidate();
    outline.ReleaseVertexBuffer();
    change_flags |= CH_REDRAW;
    return 1;
}

cUI_Base* cUIP_Box::Clone() const {
    auto* copy = new cUIP_Box();
    copy->CopyFrom(*this);
    return copy;
}

// A source that is not a box hands over only its frame part. Of the box flags only the two named
// bits are taken; other bits of this box survive.
void cUIP_Box::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The page is looked up again by the copy; the pop-up and the submission stay the source's.
    cZE_Texture* own = texture;
    cUIP_Frame::CopyFrom(source);
    texture = own;
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_Box*>(&source);
    if (other == nullptr) return;
    texture_index = other->texture_index;
    std::copy(other->piece_kinds, other->piece_kinds + SIDES, piece_kinds);
    plain = other->plain;
    constexpr uint32_t kCopied = BF_TITLE_BAND | BF_ALWAYS_OUTLINED;
    box_flags = (box_flags & ~kCopied) | (other->box_flags & kCopied);
}

cUIP_Box& cUIP_Box::operator=(const cUIP_Box& source) {
    Assign(source);
    return *this;
}

int32_t cUIP_Box::OnFocusGained() {
    // Tested before the base handler runs, so a box that already has the focus does not play the
    // sound again.
    if (!IsFocused() && (state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, FOCUS_SOUND));
    cUI_Base::OnFocusGained();
    SetAllCorners(255);
    return 1;
}

int32_t cUIP_Box::OnFocusLost() {
    cUI_Base::OnFocusLost();
    // 200 is the resting alpha, the same as Load gives a dynamic box; focus raises it to 255.
    SetAllCorners(200);
    return 1;
}

// Acts when state is 0 and merely consumes other states. The activated mark is set before the
// store is refreshed and stays until ClearActivated. The box exits only if no linked element took
// the focus.
int32_t cUIP_Box::OnAccept(int32_t state, float amount) {
    if (state != 0) return 1;
    cUI_SceneLink& link = UI_GetSceneLink();
    if ((state_flags & SF_SILENT) == 0) link.PlaySound(cID(4, CLICK_SOUND));
    // An open pop-up takes the release; the binding and the exit never see it.
    if (tool_tip.Get() != nullptr) {
        link.ClearKeyLatches();
        tool_tip.Accept(amount);
        return 1;
    }
    cUI_Base::OnAccept(state, amount);
    element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    activated = 1;
    RefreshNDS();
    if (scene != nullptr && link.FocusLinked(binding, *this) != 0) return 1;
    return Exit();
}

int32_t cUIP_Box::OnInfo(int32_t state, float) {
    if (state != 0) return 1;
    tool_tip.Toggle(*this, matrix.m[12], matrix.m[13]);
    return 1;
}

// Directions act on a non-zero state, the reverse of accept. Without a pop-up the answer is 0, not
// handled. A left the pop-up does not handle closes it and still counts as handled; the other
// directions just pass its answer on.
int32_t cUIP_Box::OnLeft(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    if (tip == nullptr) return 0;
    if (tip->OnLeft(state, amount) == 0) tool_tip.Close();
    return 1;
}

int32_t cUIP_Box::OnRight(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    return tip != nullptr ? tip->OnRight(state, amount) : 0;
}

int32_t cUIP_Box::OnUp(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    return tip != nullptr ? tip->OnUp(state, amount) : 0;
}

int32_t cUIP_Box::OnDown(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    return tip != nullptr ? tip->OnDown(state, amount) : 0;
}

int32_t cUIP_Box::OnBack(int32_t state) {
    if (state != 0) return 1;
    if (tool_tip.Get() == nullptr) return 0;
    tool_tip.Close();
    return 1;
}

// The element must already be a box, as the cast is unchecked. Box fields start at byte 20 of the
// block: plain, five kinds at 24 to 40, two flag words, then the plane key at 52, ending at
// EXTRA_SIZE, 56.
int32_t cUIP_Box::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Box*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->plain = BPC_GetI32(block + 20) != 0 ? 1 : 0;
    for (int32_t side = 0; side < SIDES; ++side) e->SetPieceKind(side, BPC_GetI32(block + 24 + 4 * side));
    uint32_t bits = 0;
    if ((BPC_GetU32(block + 44) & 1u) != 0) bits |= BF_TITLE_BAND;
    if ((BPC_GetU32(block + 48) & 1u) != 0) bits |= BF_ALWAYS_OUTLINED;
    e->box_flags = (e->box_flags & ~(BF_TITLE_BAND | BF_ALWAYS_OUTLINED)) | bits;
    e->outline.SetPlaneKey(BPC_GetU32(block + 52));
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    // Runs after the kinds and flags are read, so a title band can force its top corners.
    e->CountPieces();
    e->texture = e->PageTexture();
    if (e->texture == nullptr) {
        file.Fail("box", "texture page 2 is missing");
        return 0;
    }
    // A box that is not drawn dynamically shows its outline at full fade from the start.
    if (!e->dynamic_drawing) e->outline.SetFade(1.0f);
    e->outline.SetLayer(e->layer);
    if (e->dynamic_drawing) e->SetAllCorners(200);
    return 1;
}

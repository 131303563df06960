/** @file cUIP_ScrollBar.cpp The scroll bar: loading, its numbers, the track and thumb, clicks, drags and keys. */
#include "cUIP_ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUIP_Column.h"
#include "cUIP_Focus_System.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Draw returns early unless one of these bits, a rebuild or dirty vertices ask for work. CH_MATRIX
// also recomputes the transform; CH_COLOUR alone resubmits the pieces without Invalidate.
constexpr uint32_t kScrollRequests = cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR;
constexpr uint32_t kScrollWhite = 0xFFFFFFFFu;
// Alpha 127 (the low byte) over white.
constexpr uint32_t kScrollFaded = 0xFFFFFF7Fu;
// Half of 1/512, so sampling starts at the middle of a texel instead of on the border with its
// neighbour.
constexpr float kScrollHalfTexel = 1.0f / 1024.0f;
// The track between the end zones, less the thumb's 4-pixel margins at each end.
constexpr float kScrollTrackLess = 32.0f;

int32_t ScrollBar_Whole(float v) { return static_cast<int32_t>(std::trunc(v)); }
}  // namespace

// Rows follow the piece enum. The middle and the thumb have equal top and bottom v, so one row of
// texels is stretched to whatever height Pieces asks for.
const float cUIP_ScrollBar::UV[PIECE_KINDS][4] = {
    {0.5f, 0.0f, 0.525390625f, 0.021484375f},
    {0.5f, 0.02734375f, 0.525390625f, 0.02734375f},
    {0.5f, 0.033203125f, 0.525390625f, 0.0546875f},
    {0.52734375f, 0.017578125f, 0.55078125f, 0.017578125f},
};

// The qualified call sets the defaults through this class's own version, since virtual dispatch
// does not reach derived classes during construction.
cUIP_ScrollBar::cUIP_ScrollBar() { cUIP_ScrollBar::ReleaseMembers(); }

cUIP_ScrollBar::~cUIP_ScrollBar() = default;

cZE_Texture* cUIP_ScrollBar::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

// The base goes first because the bar's own sizes and flags are laid over what it leaves. With
// last_length and last_offset at -1, a Draw under an owner with real numbers sees a change. The
// owner pointer is left as it is.
void cUIP_ScrollBar::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    last_length = last_offset = -1;
    page_rows = 10;
    range = 1000;
    SetHeight(200);
    SetWidth(WIDTH);
    store.Delete_Store();
    element_flags |= EF_PRIMED;
    RefreshLook();
    if (cZE_Texture* page = PageTexture()) texture = page;
}

int32_t cUIP_ScrollBar::RefreshLook() {
    Invalidate();
    return 1;
}

// Adds the matrix bit to what RefreshLook does, so the next Draw recomputes the position as well
// as the pieces.
int32_t cUIP_ScrollBar::Relayout() {
    RefreshLook();
    change_flags |= CH_MATRIX;
    return 1;
}

cUI_Base* cUIP_ScrollBar::Clone() const {
    auto* copy = new cUIP_ScrollBar();
    copy->CopyFrom(*this);
    return copy;
}

// Takes over the window's numbers but not the owner, the store or the last drawn numbers. A clone
// therefore starts without an owner and works by its own range until SetOwner is called.
void cUIP_ScrollBar::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    const auto* other = dynamic_cast<const cUIP_ScrollBar*>(&source);
    if (other == nullptr) return;
    range = other->range;
    page_rows = other->page_rows;
}

cUIP_ScrollBar& cUIP_ScrollBar::operator=(const cUIP_ScrollBar& source) {
    if (&source == this) return *this;
    ReleaseMembers();
    CopyFrom(source);
    return *this;
}

int32_t cUIP_ScrollBar::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_ScrollBar*>(element);
    e->LoadFrame(node, scene);
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = PageTexture();
    if (e->texture == nullptr) {
        file.Fail("scroll bar", "its texture page is missing");
        return 0;
    }
    // Set after LoadFrame, so the bar is 14 pixels wide whatever width the frame block gave.
    e->SetWidth(WIDTH);
    return 1;
}

// A negative count from the owner or the range becomes 0, so Pieces and DragTo can take the length
// as a plain count.
int32_t cUIP_ScrollBar::ListLength() const {
    const int32_t n = owner != nullptr ? owner->GetDataResult() : range;
    return std::max(n, 0);
}

int32_t cUIP_ScrollBar::ListRows() const { return owner != nullptr ? owner->GetRows() : page_rows; }

int32_t cUIP_ScrollBar::ListOffset() const { return owner != nullptr ? owner->GetDataIndex() : data_index; }

int32_t cUIP_ScrollBar::IsShown() {
    if (owner == nullptr) return IsActive() && IsVisible() ? 1 : 0;
    // A list that shows its empty notice instead has no bar either.
    const cNDS_Store* items = owner->GetStore();
    const cID notice = owner->GetEmptyNoticeID();
    // The notice counts as set when both of its indexes are not 0. An empty store without a notice
    // still leaves the decision to the owner.
    if (items != nullptr && notice.GetTypeIndex() != 0 && notice.GetItemIndex() != 0 && items->GetCount() == 0) return 0;
    return owner->IsShown();
}

// In the menus state the bar can draw without asking the owner; in other states the owner's answer
// decides.
int32_t cUIP_ScrollBar::CanDrawNow() {
    const cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetState() == cUI_System::STATE_MENUS) return 1;
    return owner != nullptr ? owner->CanDrawNow() : 1;
}

// With an owner the bar answers under the owner's ID, so code that looks elements up by ID takes
// the two as one.
void cUIP_ScrollBar::GetID(cID& out) {
    if (owner != nullptr)
        owner->GetID(out);
    else
        out = id;
}

// Builds the three track pieces and, when the list needs one, the thumb, with y measured from the
// bar's centre. At height 200 unscaled the top cap starts at -100, the middle at -86 with height
// 176, and the bottom cap at 92.
std::vector<cUIP_ScrollBar::Piece> cUIP_ScrollBar::Pieces() {
    std::vector<Piece> pieces;
    const float h = GetScaledHeight(), full = GetHeight();
    const int32_t length = ListLength(), rows = ListRows(), offset = ListOffset();
    // Counts both end texels: the thumb's u values span 12 texels, which gives a width of 13
    // pixels.
    const auto pixels = [](const float uv[4], int32_t side) {
        return std::trunc(512.0f * (uv[side + 2] - uv[side]) + 1.0f);
    };
    const auto piece = [&](int32_t kind, float x, float y, float w, float ph, uint32_t colour) {
        Piece p{x, y, w, ph, {}, colour};
        for (int32_t i = 0; i < 4; ++i) p.uv[i] = UV[kind][i] + kScrollHalfTexel;
        pieces.push_back(p);
    };
    // The faded colour marks an owner's list that is shorter than its window; a bar without an
    // owner keeps the full white.
    const uint32_t track = owner != nullptr && length < rows ? kScrollFaded : kScrollWhite;
    float y = -h / 2;
    piece(TOP_CAP, 0, y, WIDTH, END_ZONE, track);
    y += END_ZONE + 2;
    piece(MIDDLE, 0, y, WIDTH, h - 2 * END_ZONE, track);
    y += h - 2 * END_ZONE + 2;
    piece(BOTTOM_CAP, 0, y, WIDTH, END_ZONE, track);

    // An owner's list that just fits gets no thumb, while a bar of its own still shows one when
    // page_rows equals range; that thumb fills the whole travel.
    const bool thumb = owner != nullptr ? rows < length : page_rows <= range;
    if (!thumb) return pieces;
    const float top = std::trunc(0.95f - h / 2);
    const float k = full - kScrollTrackLess;
    float share = 1.0f;
    // The zero checks guard the division and leave the thumb at full length. Without the cap at 1
    // a window larger than its list would give a thumb longer than the track.
    if (rows != 0 && length != 0 && h != 0) share = std::min(static_cast<float>(rows) / static_cast<float>(length), 1.0f);
    float l = std::trunc(k * share + 0.955555f);
    if (l < 3)
        l = 3;
    else if (l > k)
        l = k;
    // Worked in 64 bits because the subtraction could overflow with extreme numbers. With 1000
    // entries, 10 rows and height 200, k is 168, the share of 0.01 gives 2 and the minimum makes
    // it 3. Offset 495 of 990 then gives f = 0.5 and puts the thumb at y 0, the middle of the bar.
    const int64_t spare = static_cast<int64_t>(length) - rows;
    const float f = spare > 0 ? static_cast<float>(offset) / static_cast<float>(spare) : 0.0f;
    piece(THUMB, 1.0f, std::trunc(f * (k - l) + top + END_ZONE + 4 + 0.5f), pixels(UV[THUMB], 0), l, kScrollWhite);
    return pieces;
}

int32_t cUIP_ScrollBar::Draw() {
    // The owner does not tell the bar when its window moves, so its numbers are compared with
    // those last drawn. The owner's own pending redraw or matrix bits also force a rebuild.
    if (owner != nullptr) {
        const int32_t length = owner->GetDataResult(), offset = owner->GetDataIndex();
        if (length != last_length || offset != last_offset || (owner->GetChangeFlags() & (CH_REDRAW | CH_MATRIX)) != 0) {
            last_length = length;
            last_offset = offset;
            Invalidate();
            flags |= FLAG_REBUILD;
        }
    }
    if ((change_flags & kScrollRequests) == 0 && NeedsRebuild() == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if ((change_flags & CH_REDRAW) != 0 || NeedsRebuild() != 0) Invalidate();
    cZE_Texture* page = PageTexture();
    if (page == nullptr) return 0;
    texture = page;
    if ((change_flags & CH_MATRIX) != 0) {
        const Zmat4f& m = GetMatrix();
        for (int32_t i = 0; i < 16; ++i) transform[i] = m.m[i];
        // The origin is the bar's left edge across but its centre down, which is why Pieces starts
        // at x 0 and y -h/2. Truncating keeps the texels on whole pixels.
        const ZVec3f at = GetPositionEx(false);
        transform[12] = std::trunc(at.x - UI_DrawOffset[0] - GetScaledWidth() / 2);
        transform[13] = std::trunc(at.y - UI_DrawOffset[1]);
        transform[14] = 1.0f;
        change_flags &= ~CH_MATRIX;
    }
    // With an owner the quads go into the owner's batch, and the owner's rebuild state decides the
    // extra quad flag below.
    cZE_ZPlane_Texture* batch = owner != nullptr ? owner->GetBatch() : GetBatch();
    if (batch == nullptr) return 0;
    const bool rebuild = (owner != nullptr ? owner->NeedsRebuild() : NeedsRebuild()) != 0;
    batch->BeginDynamic();
    cZE_ZPlane_Quad quad;
    const float* clip = GetSpareValues();
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = clip[i];
        quad.param_b[i] = clip[4 + i];
    }
    quad.texture = page;
    quad.batch = batch;
    for (const Piece& p : Pieces()) {
        quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
        if (rebuild) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
        quad.position[0] = p.x;
        quad.position[1] = p.y;
        quad.position[2] = p.w;
        quad.position[3] = p.h;
        std::copy(p.uv, p.uv + 4, quad.tex);
        quad.SetAllCorners(p.colour);
        cZE_ZPlane_System::SubmitDynamic(quad, batch);
    }
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // Cleared after the flush, so a return for a missing page or batch leaves these bits set for
    // the next Draw.
    change_flags &= ~(CH_REDRAW | CH_COLOUR);
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}

// Maps the pointer to a first row over the same travel the thumb uses. At height 200, with 1000
// entries and 10 rows, the span is 168 and starts 84 above the centre; a pointer at the centre
// gives ratio 0.5 and row 495.
void cUIP_ScrollBar::DragTo(float py) {
    const int64_t spare = static_cast<int64_t>(ListLength()) - ListRows();
    const int32_t m = spare > 0 ? static_cast<int32_t>(std::min<int64_t>(spare, INT32_MAX)) : 0;
    const float top = GetPositionEx(false).y - GetScaledHeight() / 2 + 16;
    const float span = GetHeight() - kScrollTrackLess;
    int32_t r = 0;
    // A bar too short for a track has nowhere to drag along: the window goes to the top.
    if (span > 0) {
        // A pointer below the track is held at ratio 1, the last window; one above gives a
        // negative ratio and leaves r at 0.
        const float ratio = std::min((py - top) / span, 1.0f);
        if (ratio >= 0) r = ScrollBar_Whole(static_cast<float>(m) * ratio);
    }
    cUI_Base& list = List();
    list.SetListData(r);
    if (owner != nullptr) {
        if (cUIP_Page* page = owner->GetCurrentPage()) page->SetChanged(true);
    } else {
        element_flags |= EF_PRIMED;
    }
    list.SetChangeFlags(list.GetChangeFlags() | CH_EVERYTHING);
}

// Focus moves to the bar before the reach test, so a click beyond REACH still takes the focus
// although 0 is returned. Presses in the end zones count as handled but scroll nothing until the
// release.
int32_t cUIP_ScrollBar::OnClick(int32_t state, float px, float py) {
    if (scene != nullptr && scene->GetFocusSystem().GetCurrent() != this) scene->GetFocusSystem().SetFocus(this);
    const ZVec3f at = GetPositionEx(false);
    if (std::fabs(px - at.x) > REACH) return 0;
    const float half = GetScaledHeight() / 2;
    if (py < at.y - half + END_ZONE) {
        if (state == 0) OnUp(1, 1.0f);
        return 1;
    }
    if (py > at.y + half - END_ZONE) {
        if (state == 0) OnDown(1, 1.0f);
        return 1;
    }
    DragTo(py);
    return 1;
}

int32_t cUIP_ScrollBar::OnPointerMove(float px, float py, bool held) {
    const cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || !ui->IsReady() || !held) return 0;
    const ZVec3f at = GetPositionEx(false);
    if (std::fabs(px - at.x) > REACH) return 0;
    const float half = GetScaledHeight() / 2;
    // Holding the button over an end zone is handled without moving the window; OnClick does the
    // stepping there.
    if (py > at.y - half + END_ZONE && py < at.y + half - END_ZONE) DragTo(py);
    return 1;
}

int32_t cUIP_ScrollBar::OnUp(int32_t state, float amount) {
    if (state == 0) return 1;
    if (owner != nullptr) return owner->OnUp(state, amount);
    // The last first row that still fills the window, 990 for a range of 1000 and 10 rows, and 0
    // when the list is shorter than the page. The 64-bit sums cannot wrap before the clamp.
    const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(range) - page_rows);
    const int64_t to = static_cast<int64_t>(data_index) - static_cast<int64_t>(std::trunc(amount));
    SetListData(static_cast<int32_t>(std::clamp<int64_t>(to, 0, last)));
    element_flags |= EF_PRIMED;
    // The thumb follows the key.
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_ScrollBar::OnDown(int32_t state, float amount) {
    if (state == 0) return 1;
    if (owner != nullptr) return owner->OnDown(state, amount);
    const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(range) - page_rows);
    // The fraction of the amount is dropped, so 0.9 moves nothing. From row 985 an amount of 10
    // gives 995, which the clamp holds at 990 in the example above.
    const int64_t to = static_cast<int64_t>(data_index) + static_cast<int64_t>(std::trunc(amount));
    SetListData(static_cast<int32_t>(std::clamp<int64_t>(to, 0, last)));
    element_flags |= EF_PRIMED;
    // The thumb follows the key.
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_ScrollBar::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_ScrollBar::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_ScrollBar::RefreshNDS() {
    // Another element of the scene raised the channel the bar listens to: back to the top.
    cUI_Base* raised = scene != nullptr ? scene->GetContextElement(binding.GetContextSlot()) : nullptr;
    if (raised != nullptr && raised != this) {
        SetListData(0);
        cursor_column = cursor_row = 0;
        element_flags |= EF_PRIMED | EF_NEEDS_REFRESH;
    }
    // EF_NEEDS_REFRESH stays set until a refresh primes the bar, so the window returns to the top
    // on each attempt until then.
    if ((element_flags & EF_NEEDS_REFRESH) != 0) SetListData(0);
    // EF_PRIMED is cleared first so that finding it set afterwards proves the base refresh primed
    // the element; just then is the range taken from the store. Otherwise the earlier bit is put
    // back, so a pending mark is not lost.
    const uint32_t before = element_flags;
    element_flags &= ~EF_PRIMED;
    cUI_Base::RefreshNDS();
    if ((element_flags & EF_PRIMED) != 0) {
        range = store.GetCount();
        change_flags |= CH_REDRAW;
        element_flags &= ~EF_NEEDS_REFRESH;
    } else {
        element_flags |= before & EF_PRIMED;
    }
    return 1;
}

/** @file cUIP_TabList.cpp The tab list: its record, the strip's layout and drawing, moves between tabs and pages. */
#include "cUIP_TabList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cRM_TexPage.h"
#include "cUI_ElementKinds.h"
#include "cUI_EventSystem.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Any one of these three requests makes Draw run, and a completed Draw clears them together.
constexpr uint32_t kTabListRequests = cUI_Base::CH_REDRAW | cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR;
constexpr float kTabListBarHeight = 20.0f;
constexpr float kTabListGap = 4.0f;
// Ten pixels on either side of the caption: DrawTab starts the text at the tab's x plus 10. A
// caption 50 wide gives a tab 70 wide, and with the gap of 4 the next tab starts 74 further on.
constexpr int32_t kTabListPadding = 20;

// Both indices must be set before an ID is looked up or translated; a tab without a complete ID
// simply has no page.
bool TabList_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// The colour (alpha, red, green, blue from the lowest byte) times one corner colour, channel by channel.
uint32_t TabList_Tint(uint32_t colour, const uint8_t corner[4]) {
    uint32_t out = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const uint32_t c = (colour >> (8 * k)) & 0xFFu;
        // The product is cut, not rounded: a corner of 128 on a channel of 200 gives 100.39,
        // stored as 100. A corner of 255 leaves the channel as it is.
        out |= static_cast<uint32_t>(static_cast<int32_t>(corner[k] / 255.0f * static_cast<float>(c))) << (8 * k);
    }
    return out;
}
}  // namespace

cUIP_Tab::cUIP_Tab() {
    drawable.Reset();
    spare_drawable.Reset();
}

cUIP_Tab::~cUIP_Tab() = default;

// Copies the caption, measurements and target, but not the drawing state: both drawables start
// afresh, and of the source's flags TF_KEPT alone survives, joined by requests to redraw and
// place. The target pointer is copied as it stands; the page itself is shared, not duplicated.
cUIP_Tab& cUIP_Tab::operator=(const cUIP_Tab& source) {
    if (&source == this) return *this;
    tab_flags = (source.tab_flags & TF_KEPT) | TF_REDRAW | TF_PLACE;
    drawable.Reset();
    spare_drawable.Reset();
    width = source.width;
    text_width = source.text_width;
    std::memcpy(caption, source.caption, sizeof caption);
    target_id = source.target_id;
    target = source.target;
    strip_x = source.strip_x;
    return *this;
}

// Clears the whole field first, so the caption always ends in a zero and a shorter text leaves
// nothing of the old one behind. At most CAPTION_BYTES - 1 bytes are read, which lets the text
// come from a fixed field without a terminator. The text must not point into the caption itself,
// and null gives an empty caption.
void cUIP_Tab::SetCaption(const char* text, size_t length) {
    std::memset(caption, 0, sizeof caption);
    if (text == nullptr) return;
    length = std::min(length, static_cast<size_t>(CAPTION_BYTES - 1));
    std::memcpy(caption, text, strnlen(text, length));
}

cUIP_TabList::cUIP_TabList() { cUIP_TabList::ReleaseMembers(); }

cUIP_TabList::~cUIP_TabList() {
    tab_count = 0;
    std::fill(tab_table, tab_table + MAX_TABS, nullptr);
    tabs.clear();
}

// Null when the page is not found or has nothing loaded. Callers use it as a test that the page is
// there; the strip's own texture comes from BarTexture.
cZE_Texture* cUIP_TabList::PageTexture() {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

cZE_Texture* cUIP_TabList::BarTexture() {
    cZE_Texture* bar = nullptr;
    if (!UI_FindTexture(cID(3, BAR_TEXTURE), -1, &bar, nullptr)) return nullptr;
    return bar;
}

// Brings the list to the empty state of a new one, and serves as the constructor's body too.
void cUIP_TabList::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    width = 768;
    height = 20;
    current = 0;
    strip_offset = strip_target = strip_overflow = 0.0f;
    tab_font = current_tab_font = nullptr;
    RefreshLook();
    // The table holds bare pointers to objects that tabs owns, so the count and the table are
    // emptied before those objects are freed.
    tab_count = 0;
    std::fill(tab_table, tab_table + MAX_TABS, nullptr);
    tabs.clear();
    // The bars and the captions both come from the font atlas: it is what the strip's quads are drawn with.
    texture = PageTexture() != nullptr ? BarTexture() : nullptr;
}

// The list owns the new tab, but drawing, layout and clicks go through tab_table and don't see it
// until BuildTabTable runs. Each tab is allocated separately, so the returned reference stays good
// when the vector grows.
cUIP_Tab& cUIP_TabList::AddTab(const char* caption, cID target) {
    auto tab = std::make_unique<cUIP_Tab>();
    tab->SetCaption(caption, cUIP_Tab::CAPTION_BYTES - 1);
    tab->target_id = target;
    tabs.push_back(std::move(tab));
    return *tabs.back();
}

// Must follow any change to tabs. Tabs past MAX_TABS stay owned but get no table entry, and
// current is pulled back into range: with 5 tabs a current of 6 becomes 4, with none it becomes 0.
int32_t cUIP_TabList::BuildTabTable() {
    std::fill(tab_table, tab_table + MAX_TABS, nullptr);
    tab_count = static_cast<int32_t>(std::min(tabs.size(), static_cast<size_t>(MAX_TABS)));
    for (int32_t i = 0; i < tab_count; ++i) tab_table[i] = tabs[static_cast<size_t>(i)].get();
    if (current >= tab_count) current = tab_count > 0 ? tab_count - 1 : 0;
    return LayoutTabs();
}

cZE_Font* cUIP_TabList::GetTabFont(int32_t index) {
    // A reference to the member, so that the assignment below fills the cache. The current tab and
    // the others have separate slots, though both are filled with the same font. A failed lookup
    // leaves null and is tried again on the next call.
    cZE_Font*& cache = index == current ? current_tab_font : tab_font;
    if (cache != nullptr) return cache;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    const uint32_t handle = fonts->FindFont("KT_ARIAL_14.MET", 14, ZE_TYPEID_Font_Bitmap);
    cache = handle != 0 ? fonts->GetFont(handle) : nullptr;
    return cache;
}

// Measures the tabs and sets them side by side from 0. Captions 50 and 30 wide give tabs of 70 and
// 50 at 0 and 74, and x ends at 128 with the last gap counted in.
int32_t cUIP_TabList::LayoutTabs() {
    float x = 0.0f;
    for (int32_t i = 0; i < tab_count; ++i) {
        cUIP_Tab& tab = *tab_table[i];
        tab.strip_x = static_cast<int32_t>(x);
        // Without the font a tab is measured as an empty caption.
        cZE_Font* font = GetTabFont(i);
        tab.text_width = font != nullptr ? static_cast<int32_t>(font->GetTextWidth(tab.caption, -1.0f, 0)) : 0;
        tab.width = tab.text_width + kTabListPadding;
        x += static_cast<float>(tab.width) + kTabListGap;
    }
    // How far the strip reaches past the element: 128 in a scaled width of 768 gives -640, so a
    // negative value means that it fits.
    strip_overflow = x - GetScaledWidth();
    return 1;
}

// One quad for the bar and one for each caption byte, so "Map" counts 4. This is an upper limit:
// DrawTab submits nothing for an empty caption and only the bar without a font.
int32_t cUIP_TabList::GetQuadCount() {
    int32_t n = 0;
    for (int32_t i = 0; i < tab_count; ++i) n += 1 + static_cast<int32_t>(strnlen(tab_table[i]->caption, cUIP_Tab::CAPTION_BYTES));
    return n;
}

// Keeps the element's matrix but replaces its translation with the tab's place inside the strip;
// the strip's own place on screen is in the transform that Draw passes to FlushDynamic. Both parts
// of x are whole numbers, so the captions stay on whole pixels.
int32_t cUIP_TabList::PlaceTab(int32_t index) {
    cUIP_Tab* tab = GetTab(index);
    if (tab == nullptr) return 0;
    float* m = tab->drawable.GetTransform();
    std::memcpy(m, matrix.m, sizeof(float) * 16);
    m[12] = std::trunc(static_cast<float>(tab->strip_x) - std::trunc(strip_offset));
    // A height of 20 gives -8, and DrawTab's 26 added to that puts the caption's base line at 18,
    // inside the 20 pixel bar.
    m[13] = std::trunc(-(GetHeight() / 2 - 2));
    m[14] = 1.0f;
    tab->tab_flags &= ~cUIP_Tab::TF_PLACE;
    return 1;
}

// Submits the bar and then the caption's glyphs over it. PlaceTab must have run first, since the
// tab's x and y are read back from its drawable's transform.
int32_t cUIP_TabList::DrawTab(int32_t index) {
    cUIP_Tab* tab = GetTab(index);
    if (tab == nullptr || tab->caption[0] == '\0') return 0;
    // Skipping takes both conditions: without FLAG_BIT2 a tab is drawn even when it has no redraw
    // request.
    if ((tab->tab_flags & cUIP_Tab::TF_REDRAW) == 0 && (flags & FLAG_BIT2) != 0) return 1;
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    uint8_t corners[4][4];
    // Element corners top-left, top-right, bottom-left, bottom-right go to the quad's corners 0, 1, 3, 2.
    constexpr int32_t kCornerOf[4] = {0, 1, 3, 2};
    for (int32_t k = 0; k < 4; ++k) GetCornerColour(kCornerOf[k], corners[k]);
    // Gives the quad one colour, tinted by the element's four corner colours. The glyphs share a
    // single call, as the colours stay in the quad between submits.
    const auto paint = [&](cZE_ZPlane_Quad& quad, uint32_t colour) {
        for (int32_t k = 0; k < 4; ++k) {
            const uint32_t c = TabList_Tint(colour, corners[k]);
            for (int32_t b = 0; b < 4; ++b) quad.colours.corner[k][b] = static_cast<uint8_t>(c >> (8 * b));
        }
        quad.colours.flags |= cZE_QuadColours::CHANGED;
    };
    const float* clip = GetSpareValues();
    // This one quad is refilled for the bar and for each glyph; the clip values and the batch are
    // set here once and hold for all of them.
    cZE_ZPlane_Quad quad;
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = clip[i];
        quad.param_b[i] = clip[4 + i];
    }
    quad.batch = batch;
    const float tab_x = tab->drawable.GetTransform()[12], tab_y = tab->drawable.GetTransform()[13];
    const bool is_current = index == current;

    quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
    quad.position[0] = tab_x;
    // The current bar runs from 0 to 20 and the others from 2 to 20: all end on the same line and
    // the current one stands two pixels higher.
    quad.position[1] = is_current ? 0.0f : 2.0f;
    quad.position[2] = static_cast<float>(tab->text_width + kTabListPadding);
    quad.position[3] = is_current ? kTabListBarHeight : kTabListBarHeight - 2.0f;
    std::copy(BAR_UV, BAR_UV + 4, quad.tex);
    quad.texture = BarTexture();
    paint(quad, is_current ? CURRENT_BAR : OTHER_BAR);
    cZE_ZPlane_System::SubmitDynamic(quad, batch);

    if (cZE_Font* font = GetTabFont(index)) {
        const cZE_FontTable& table = font->GetTable();
        const float ox = tab_x + 10.0f, oy = tab_y + 26.0f;
        float pen = 0.0f;
        // With FLAG_CORNERS the last two position values are the opposite corner, not the width
        // and height that the bar used.
        quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT | cZE_ZPlane_Quad::FLAG_CORNERS;
        if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
        quad.texture = font->GetTexture();
        paint(quad, CAPTION_COLOUR);
        for (const char* c = tab->caption; *c != '\0'; ++c) {
            // Without the cast, bytes above 127 would index before the table wherever char is
            // signed.
            const cZE_Glyph& g = table.glyphs[static_cast<uint8_t>(*c)];
            const float x0 = std::trunc(std::trunc(g.x_offset + pen) + ox);
            const float y0 = std::trunc(std::trunc(g.y_offset + 0.5f) + oy);
            quad.position[0] = x0;
            quad.position[1] = y0;
            quad.position[2] = x0 + g.width;
            // The second corner lies above the first, as y grows downwards, so v1 goes with the
            // first corner and v0 with this one.
            quad.position[3] = y0 - g.height - 1.0f;
            quad.tex[0] = g.u0;
            quad.tex[1] = g.v1;
            quad.tex[2] = g.u1;
            quad.tex[3] = g.v0;
            cZE_ZPlane_System::SubmitDynamic(quad, batch);
            // The advance is rounded to the nearest pixel, 7.6 to 8 and 7.4 to 7, which keeps the
            // pen on whole numbers.
            pen = std::trunc(g.advance + 0.5f) + pen;
        }
    }
    tab->tab_flags = (tab->tab_flags & ~cUIP_Tab::TF_REDRAW) | cUIP_Tab::TF_PLACE;
    return 1;
}

// Does nothing without a request or a rebuild. When the page or the bar texture is missing it
// returns before the requests are cleared, so a later call tries again.
int32_t cUIP_TabList::Draw() {
    if ((change_flags & kTabListRequests) == 0 && NeedsRebuild() == 0) return 0;
    // Has to come before the tabs are placed, because it resets the drawables that PlaceTab writes
    // to. It also sets TF_REDRAW on the tabs, so that DrawTab skips none of them.
    if ((change_flags & CH_REDRAW) != 0 || NeedsRebuild() != 0) Invalidate();
    if (PageTexture() == nullptr) return 0;
    if (texture == nullptr) texture = BarTexture();
    if (texture == nullptr) return 0;
    if ((change_flags & CH_MATRIX) != 0) {
        // The strip is laid out from the element's top-left corner in whole pixels.
        std::memcpy(transform, matrix.m, sizeof transform);
        // From the centre to the left edge: a centre of 512 with a scaled width of 768 and no draw
        // offset gives 128.
        transform[12] = std::trunc(matrix.m[12] - GetScaledWidth() / 2 - UI_DrawOffset[0]);
        transform[13] = std::trunc(matrix.m[13] - GetScaledHeight() / 2 - UI_DrawOffset[1]);
        transform[14] = std::trunc(matrix.m[14]);
        change_flags &= ~CH_MATRIX;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    batch->BeginDynamic();
    // Placing goes before drawing, and both stay between BeginDynamic and FlushDynamic, which
    // gather the quads and send them with the strip's transform.
    for (int32_t i = 0; i < tab_count; ++i) PlaceTab(i);
    for (int32_t i = 0; i < tab_count; ++i) DrawTab(i);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    change_flags &= ~kTabListRequests;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}

int32_t cUIP_TabList::Invalidate() {
    cUI_Base::Invalidate();
    for (int32_t i = 0; i < tab_count; ++i) {
        tab_table[i]->drawable.Reset();
        tab_table[i]->tab_flags |= cUIP_Tab::TF_REDRAW;
    }
    ReleaseVertexBuffer();
    return 1;
}

// Goes further than Invalidate: it resets the spare drawables as well, asks for each tab to be
// placed and raises CH_REDRAW, so the next Draw does the work.
int32_t cUIP_TabList::RefreshLook() {
    for (int32_t i = 0; i < tab_count; ++i) {
        cUIP_Tab& tab = *tab_table[i];
        tab.drawable.Reset();
        tab.spare_drawable.Reset();
        tab.tab_flags |= cUIP_Tab::TF_REDRAW | cUIP_Tab::TF_PLACE;
    }
    ReleaseVertexBuffer();
    change_flags |= CH_REDRAW;
    return 1;
}

// Does not measure the tabs again, which is LayoutTabs' job; CH_MATRIX makes Draw work out the
// strip's corner anew.
int32_t cUIP_TabList::Relayout() {
    RefreshLook();
    change_flags |= CH_MATRIX;
    return 1;
}

int32_t cUIP_TabList::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_TabList::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    change_flags |= CH_REDRAW;
    return 1;
}

ZVec3f cUIP_TabList::GetFocusPosition() const {
    ZVec3f p = GetPositionEx(false);
    // The middle of the current tab instead of the element's centre: a centre of 400, a scaled
    // width of 768 and a tab at 74 that is 50 wide give 400 - 384 + 74 + 25 = 115.
    if (const cUIP_Tab* tab = GetTab(current)) p.x = p.x - GetScaledWidth() / 2 + static_cast<float>(tab->strip_x) + static_cast<float>(tab->width) / 2;
    return p;
}

void cUIP_TabList::MarkTab(int32_t index) {
    if (cUIP_Tab* tab = GetTab(index)) tab->tab_flags |= cUIP_Tab::TF_REDRAW | cUIP_Tab::TF_PLACE;
}

void cUIP_TabList::ClosePopup() { UI_CloseOpenToolTip(); }

// A down value of zero counts as handled and changes nothing; on the first tab or in an empty list
// the result is 0. A count that overshoots is held at the first tab: from tab 2, a count of 5 ends
// on 0 and still switches the page, but plays no sound and leaves a tool tip open.
int32_t cUIP_TabList::MoveLeft(int32_t count, float down) {
    if (down == 0.0f) return 1;
    if (current <= 0) return 0;
    flags |= FLAG_REBUILD;
    // Another bar is the light one: a menu drawn through its own target draws again only on a redraw request.
    change_flags |= CH_REDRAW;
    // The tab that is left and the one that is reached both change their bar, so both are marked.
    MarkTab(current);
    const int32_t old = current;
    current = old - count;
    if (current < 0) {
        current = 0;
    } else {
        if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, LEFT_SOUND));
        ClosePopup();
    }
    MarkTab(current);
    if (current != old) SwitchPage(old, current);
    const cUIP_Tab& tab = *tab_table[current];
    // A tab hidden on the left is brought in at the right edge. At 900 and 70 wide, in a scaled
    // width of 768, the target is 900 - 768 + 70 = 202, held between 0 and strip_overflow.
    if (static_cast<float>(tab.strip_x) - strip_offset < 0.0f)
        strip_target = std::max(0.0f, std::min(static_cast<float>(tab.strip_x) - GetScaledWidth() + static_cast<float>(tab.width), strip_overflow));
    return LayoutTabs();
}

int32_t cUIP_TabList::MoveRight(int32_t count, float down) {
    if (down == 0.0f) return 1;
    // Also turns away an empty list, for which the table lookup further down would find no tab. On
    // the last tab the move goes on but is held there, without a sound or a page switch.
    if (current >= tab_count) return 0;
    flags |= FLAG_REBUILD;
    // Another bar is the light one: a menu drawn through its own target draws again only on a redraw request.
    change_flags |= CH_REDRAW;
    MarkTab(current);
    const int32_t old = current;
    current = old + count;
    if (current >= tab_count) {
        current = tab_count - 1;
    } else {
        if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, RIGHT_SOUND));
        ClosePopup();
    }
    MarkTab(current);
    if (current != old) SwitchPage(old, current);
    const cUIP_Tab& tab = *tab_table[current];
    // A tab cut off on the right is brought to the left edge, as far as the strip reaches: at 740
    // and 70 wide it ends at 810, past 768, and the target is 740, or 300 if strip_overflow is
    // 300.
    if (static_cast<float>(tab.strip_x) - strip_offset + static_cast<float>(tab.width) > GetScaledWidth())
        strip_target = std::max(0.0f, std::min(static_cast<float>(tab.strip_x), strip_overflow));
    return LayoutTabs();
}

int32_t cUIP_TabList::MoveToFirstRow(int32_t down) {
    if (down == 0) return 1;
    MarkTab(current);
    current = 0;
    strip_target = std::min(strip_overflow, 0.0f);
    return LayoutTabs();
}

int32_t cUIP_TabList::MoveToLastRow(int32_t down) {
    if (down == 0) return 1;
    MarkTab(current);
    current = tab_count > 0 ? tab_count - 1 : 0;
    // At an offset of strip_overflow the strip's end meets the element's right edge; a strip that
    // fits has a negative value and stays at 0.
    strip_target = std::max(strip_overflow, 0.0f);
    return LayoutTabs();
}

int32_t cUIP_TabList::OnClick(int32_t state, float x, float) {
    if (state != 0) return 0;
    cUI_SceneLink& link = UI_GetSceneLink();
    // Done before the hit test, so a click beside the tabs still gives the list the focus.
    if (scene != nullptr && !link.IsGroupFocus(*scene, *this)) link.SetFocus(*scene, *this);
    // The click's x measured along the strip: its distance from the element's left edge plus what
    // is scrolled away.
    const float c = strip_offset + (x - (GetPositionEx(false).x - GetScaledWidth() / 2));
    int32_t hit = -1;
    // The first tab whose right edge lies beyond the point wins, so a gap belongs to the tab after
    // it. With tabs at 0 to 70 and 74 to 124, a point at 72 hits the second and one at 130 hits
    // none.
    for (int32_t i = 0; i < tab_count && hit < 0; ++i)
        if (static_cast<float>(tab_table[i]->strip_x + tab_table[i]->width) > c) hit = i;
    if (hit < 0) return 0;
    const int32_t d = hit - current;
    // The 1.0 stands for a pressed key, as the moves ignore zero. A click on the current tab moves
    // nothing and still returns 1.
    if (d < 0) MoveLeft(-d, 1.0f);
    if (d > 0) MoveRight(d, 1.0f);
    return 1;
}

// Looks the page up once and keeps the pointer. While the scene is unset or the element is not
// found the target stays null, and the next call tries again.
void cUIP_TabList::CacheTarget(cUIP_Tab& tab) {
    if (tab.target == nullptr && TabList_Complete(tab.target_id) && scene != nullptr) tab.target = scene->FindElementByID(tab.target_id);
}

// Starts the page's event over, first in the page's own block if it has one, then in its children,
// and then announces it with a message in the scene. Activate asks for the recursive form,
// SwitchPage for the plain one.
void cUIP_TabList::RestartPage(cUI_Base& page, bool recursive) {
    cUI_EventSystem* events = page.GetEventSystem();
    const bool has_block = events != nullptr && events->FindBlock(PAGE_EVENT) != nullptr;
    if (has_block) {
        events->SetBlockClock(PAGE_EVENT, -1.0f);
        events->RestartBlock(PAGE_EVENT);
    }
    cUI_Scene::BroadcastEvent(page.GetChildren(), PAGE_EVENT, false, false);
    if (recursive) {
        const std::vector<cUI_Base*> self{&page};
        cUI_Scene::RestartEventRecursive(self, PAGE_EVENT, -1.0f);
        // The recursive restart begins at the page itself, so its clock is set back to -1
        // afterwards.
        if (has_block) events->SetBlockClock(PAGE_EVENT, -1.0f);
    }
    if (scene != nullptr)
        scene->GetMessages().SendMessage(PAGE_EVENT, cID(UILIB_TYPEID::User, 1), page.GetElementID(),
                                         cID(UILIB_TYPEID::MessAllChildren, 1), 4, 0, 0, 0);
}

void cUIP_TabList::SwitchPage(int32_t from, int32_t to) {
    cUIP_Tab* old_tab = GetTab(from);
    cUIP_Tab* new_tab = GetTab(to);
    if (old_tab != nullptr) CacheTarget(*old_tab);
    if (new_tab != nullptr) CacheTarget(*new_tab);
    // The old page is hidden before the new one is shown; if both tabs lead to the same page it
    // ends up active. The old page is hidden even when the new tab has none.
    if (old_tab != nullptr && old_tab->target != nullptr) old_tab->target->SetActive(0);
    cUI_Base* page = new_tab != nullptr ? new_tab->target : nullptr;
    if (page == nullptr) return;
    page->SetActive(1);
    // The keys reach what the new page shows and nothing of the page it hid.
    if (scene != nullptr) scene->GetFocusSystem().RequestRebuild();
    // A menu page shows what its data says now, before its event runs.
    cUI_SceneLink& link = UI_GetSceneLink();
    if (page->GetKind() == UILIB_TYPEID::Menu) link.RefreshMenu(*page);
    for (cUI_Base* child : page->GetChildren()) child->MarkForRefreshRecursive(false, false);
    cUI_Scene::RefreshMenusRecursive(page->GetChildren());
    RestartPage(*page, false);
}

// Hides the pages of all tabs in the table, then starts on the first. That page is shown only if
// the list itself is active and visible, but its event is restarted either way.
int32_t cUIP_TabList::Activate() {
    if (event_system != nullptr) event_system->Activate();
    if (tab_count == 0) return 0;
    for (int32_t i = 0; i < tab_count; ++i) {
        CacheTarget(*tab_table[i]);
        if (tab_table[i]->target != nullptr) tab_table[i]->target->SetActive(0);
    }
    current = 0;
    if (cUI_Base* page = tab_table[0]->target) {
        if (IsActive() && IsVisible()) page->SetActive(1);
        RestartPage(*page, true);
    }
    flags |= FLAG_REBUILD;
    return 1;
}

void cUIP_TabList::OnSceneEnter() {
    cUIP_Frame::OnSceneEnter();
    // Goes through tabs and not the table, so tabs past MAX_TABS are translated too. Incomplete
    // IDs are left alone.
    for (auto& tab : tabs)
        if (TabList_Complete(tab->target_id)) tab->target_id = UI_TranslateElementID(tab->target_id);
}

void cUIP_TabList::ReplaceID(cID from, cID to) {
    cUIP_Frame::ReplaceID(from, to);
    for (auto& tab : tabs)
        if (tab->target_id == from) tab->target_id = to;
}

int32_t cUIP_TabList::CollectTexts(cUI_TextList& list) {
    int32_t added = 0;
    // Counts only the captions for which AddUnique returns nonzero, so the result can be less than
    // the number of tabs.
    for (int32_t i = 0; i < tab_count; ++i) added += list.AddUnique(tab_table[i]->caption) != 0 ? 1 : 0;
    return added;
}

// The caller owns the new list.
cUI_Base* cUIP_TabList::Clone() const {
    auto* copy = new cUIP_TabList();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_TabList::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The frame's copy may overwrite the texture, so this list's own is put back after it.
    cZE_Texture* own = texture;
    cUIP_Frame::CopyFrom(source);
    texture = own;
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_TabList*>(&source);
    // A source of another kind hands over its frame part and nothing more.
    if (other == nullptr) return;
    current = 0;
    strip_offset = strip_target = 0.0f;
    strip_overflow = other->strip_overflow;
    for (const auto& tab : other->tabs) {
        auto copy = std::make_unique<cUIP_Tab>();
        *copy = *tab;
        tabs.push_back(std::move(copy));
    }
    // The table must point at this list's own copies, not at the source's tabs. The layout it runs
    // also works out strip_overflow for this list.
    BuildTabTable();
}

cUIP_TabList& cUIP_TabList::operator=(const cUIP_TabList& source) {
    Assign(source);
    return *this;
}

// The element must already be a cUIP_TabList, as the cast is unchecked. The order follows the
// record: the frame and the tab count from the node, then the tab records, then the event blocks.
// A 0 refuses the element.
int32_t cUIP_TabList::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_TabList*>(element);
    e->LoadFrame(node, scene);
    const uint32_t count = BPC_GetU32(node + NODE_HEADER_SIZE + 20);
    // The count is checked against the bytes before anything is made: a short record refuses the menu.
    if (!file.Holds("tab records", count, TAB_RECORD)) return 0;
    if (count > static_cast<uint32_t>(MAX_TABS))
        BPC_WarningPrintf("tab list %08x of menu element %08x: %u tabs, the first %d kept\n", static_cast<unsigned>(e->id.GetValue()),
                          static_cast<unsigned>(e->parent_id.GetValue()), static_cast<unsigned>(count), MAX_TABS);
    for (uint32_t i = 0; i < count; ++i) {
        // Surplus records are read as well and then dropped, because the reader has to be past
        // them before the event blocks begin.
        const uint8_t* record = file.Bytes("tab record", TAB_RECORD);
        if (record == nullptr) return 0;
        if (i >= static_cast<uint32_t>(MAX_TABS)) continue;
        // A record starts with the caption field, and the target's ID follows right behind it.
        // AddTab takes at most CAPTION_BYTES - 1 bytes, so a caption that fills its field loses
        // its last byte.
        e->AddTab(reinterpret_cast<const char*>(record), cID::FromValue(BPC_GetU32(record + cUIP_Tab::CAPTION_BYTES)));
    }
    e->BuildTabTable();
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    // Set after LoadFrame, so the strip is 20 high whatever height the record gave.
    e->height = 20;
    if (PageTexture() == nullptr) {
        file.Fail("tab list", "texture page 2 is missing");
        return 0;
    }
    e->texture = BarTexture();
    return 1;
}

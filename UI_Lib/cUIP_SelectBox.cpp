/** @file cUIP_SelectBox.cpp The select box: its record, text and font, stepping, the data exchange, its looks. */
#include "cUIP_SelectBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_Reader.h"
#include "cNDS_Prime.h"
#include "cRM_System.h"
#include "cRM_TexPage.h"
#include "cUIP_Focus_System.h"
#include "cUI_3DGraph.h"
#include "cUI_DataStoreLink.h"
#include "cUI_ElementKinds.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
constexpr float kSelectPage = 512.0f;
// The redraw bits are cleared at the end of a complete Draw, the place bit as soon as the
// transform has been recomputed, so the two are kept apart.
constexpr uint32_t kSelectRedraw = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kSelectPlace = cUI_Base::CH_MATRIX;

// Turns texel positions on the 512-texel page into texture coordinates: texel 128 becomes 0.25.
void Select_Texels(float out[4], float u0, float v0, float u1, float v1) {
    out[0] = u0 / kSelectPage;
    out[1] = v0 / kSelectPage;
    out[2] = u1 / kSelectPage;
    out[3] = v1 / kSelectPage;
}
// A piece's extent in whole pixels: its texels, both ends drawn.
float Select_Pixels(float a, float b) { return std::trunc((b - a) * kSelectPage + 1.0f); }
// The first byte goes lowest: {1, 2, 3, 4} packs to 0x04030201.
uint32_t Select_Argb(const uint8_t c[4]) {
    return static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) | (static_cast<uint32_t>(c[2]) << 16) |
           (static_cast<uint32_t>(c[3]) << 24);
}
// The selection counts from 0 but is shown from 1, so index 2 of 7 reads "3/7". The buffer holds
// two full 32-bit numbers with their signs.
std::string Select_Counter(int32_t selection, int32_t count) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", selection + 1, count);
    return buffer;
}
}  // namespace

// --- the icon beside the text ---

void cUIP_SelectIcon::Reset() {
    cZE_Primitive::Reset();
    // Without an owner the icon is not shown, has no batch and reports an empty ID until Show or
    // Join gives it one.
    owner = nullptr;
    for (int32_t i = 0; i < 4; ++i) {
        rect[i] = i < 2 ? 0.0f : 1.0f;
        place[i] = 0;
    }
}

int32_t cUIP_SelectIcon::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

void cUIP_SelectIcon::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

// Looked up on each call from the owner's layer and the current page, so a change of either leads
// to the right batch without a stored pointer.
cZE_ZPlane_Texture* cUIP_SelectIcon::GetBatch() {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr || texture == nullptr) return nullptr;
    return layers->GetBatchForTexture(owner->GetLayer(), texture);
}

// Records what to draw and marks it; the quad itself is built in Draw. The owner's transform is
// copied here, so the box must have updated its own before calling, and x and y count from the
// box's drawing origin. A null page makes the next Draw remove the icon.
void cUIP_SelectIcon::Show(cUI_Base* element, cZE_Texture* page, const float uv[4], float x, float y, float w, float h) {
    owner = element;
    texture = page;
    if (element != nullptr) {
        SetLayer(element->GetLayer());
        std::copy(element->GetTransform(), element->GetTransform() + 16, transform);
    }
    std::copy(uv, uv + 4, rect);
    place[0] = x;
    place[1] = y;
    place[2] = w;
    place[3] = h;
    flags |= FLAG_VERTICES_DIRTY;
}

// The page and layer are set before AssignBatch because GetBatch depends on them. Without a page
// the icon joins no batch.
void cUIP_SelectIcon::Join(cUI_Base* element, cZE_Texture* page) {
    owner = element;
    texture = page;
    if (texture == nullptr || element == nullptr) return;
    SetLayer(element->GetLayer());
    if (cZE_ZPlane_System* layers = element->GetDrawingLayerSystem()) layers->AssignBatch(this);
}

void cUIP_SelectIcon::Leave(cZE_ZPlane_System* layers) {
    if (layers != nullptr) layers->RemovePrimitive(this);
}

int32_t cUIP_SelectIcon::Draw() {
    if ((flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    flags &= ~FLAG_VERTICES_DIRTY;
    if (texture == nullptr || owner == nullptr) {
        // Dropping the old vertices is what takes an icon off the screen after Show was given no
        // page.
        ReleaseVertexBuffer();
        return 1;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    cZE_ZPlane_Quad quad;
    quad.quad_flags = cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    std::copy(place, place + 4, quad.position);
    std::copy(rect, rect + 4, quad.tex);
    uint8_t corner[4];
    // The tint is read from the box's corner 0 at draw time, so a colour change reaches the icon
    // when it is next marked and drawn.
    owner->GetCornerColour(0, corner);
    quad.SetAllCorners(Select_Argb(corner));
    quad.texture = texture;
    quad.batch = batch;
    batch->BeginDynamic();
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    return 1;
}

// --- the select box ---

cUIP_SelectBox::Style cUIP_SelectBox::style;

// Fills the class-wide style from texel rectangles. The middle bar pieces have equal left and
// right texels, so a single column is stretched over the width. Rectangles count both ends: 178 to
// 196 draws 19 pixels wide and 38 to 60 draws 23 high.
void cUIP_SelectBox::ResetStyle() {
    style.edge = 24;
    style.baseline = 17;
    // The pressed left bar piece is 24 pixels wide where the normal and focused ones are 19.
    // Starting it 5 pixels further left keeps its right edge, and so the middle piece, in place.
    style.pressed_shift = -5;
    style.icon_y = 0;
    // Left piece, middle, right piece: normal, focused, left arrow pressed, right arrow pressed.
    constexpr float kBar[4][3][4] = {
        {{178, 38, 196, 60}, {200, 38, 200, 60}, {204, 38, 222, 60}},
        {{226, 38, 244, 64}, {248, 38, 248, 64}, {252, 38, 272, 64}},
        {{276, 38, 299, 64}, {248, 38, 248, 64}, {252, 38, 272, 64}},
        {{226, 38, 244, 64}, {248, 38, 248, 64}, {307, 38, 332, 64}},
    };
    for (int32_t look = 0; look < 4; ++look)
        for (int32_t piece = 0; piece < 3; ++piece) {
            const float* t = kBar[look][piece];
            Select_Texels(style.bar[look][piece], t[0], t[1], t[2], t[3]);
        }
    // Left and right arrow: normal, then focused for every other look.
    constexpr float kNormal[2][4] = {{438, 39, 457, 68}, {466, 39, 485, 68}};
    constexpr float kFocused[2][4] = {{426, 0, 450, 35}, {455, 0, 478, 35}};
    for (int32_t look = 0; look < 4; ++look)
        for (int32_t side = 0; side < 2; ++side) {
            // Both pressed looks use the focused rectangles; what sets them apart is the shift
            // DrawArrows gives the pressed side.
            const float* t = look == LOOK_NORMAL ? kNormal[side] : kFocused[side];
            Select_Texels(style.arrows[look][side], t[0], t[1], t[2], t[3]);
        }
}

// The style is shared by the whole class, so building a box puts it back to the defaults for
// existing boxes too.
cUIP_SelectBox::cUIP_SelectBox() {
    ResetStyle();
    cUIP_SelectBox::ReleaseMembers();
}

// The text line and the icon are members and are about to be destroyed, so they leave the layers
// first; otherwise the layers would keep pointers to them.
cUIP_SelectBox::~cUIP_SelectBox() {
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) {
        text_line.Leave(layers);
        icon.Leave(layers);
    }
}

cZE_Texture* cUIP_SelectBox::PageTexture() const {
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_SelectBox::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    // Alignment 1 is the centred one in DrawBar; the other bits start off, which means the
    // selection wraps and no arrow is pressed.
    box_flags = 1u << SB_ALIGN_SHIFT;
    step = 0;
    SetWidth(170);
    SetHeight(23);
    column_limit = columns = rows = 1;
    text_width = 0;
    value = 0;
    // Emptied before SetText, which returns early for an unchanged text and would then leave
    // text_width at the 0 set above.
    text.clear();
    SetText("No Data");
    element_flags |= EF_PRIMED;
    item_field = item_context = 0;
    icon_uv[0] = icon_uv[1] = 0;
    icon_uv[2] = icon_uv[3] = 1;
    for (auto& c : text_colours) std::fill(c, c + 4, uint8_t{255});
    font_size = 60.0f;
    text_y = 0;
    Invalidate();
    // Without a resource system the page cannot be asked for yet; Draw looks it up itself when
    // texture is still null.
    texture = cRM_System::GetCurrent() != nullptr ? PageTexture() : nullptr;
}

// Returns the referenced font, else the default one, or null without a font manager. The reference
// is the font's handle in two halves, low half first, and counts when both are not 0.
cZE_Font* cUIP_SelectBox::GetFont() {
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    if (fonts == nullptr) return nullptr;
    if (font_ref[0] != 0 && font_ref[1] != 0) {
        // The cached pointer is reused while its handle's low half still matches the reference; a
        // changed reference leads to a new lookup.
        if (font == nullptr || (font->GetHandle() & 0xFFFFu) != font_ref[0]) font = fonts->GetFont(font_ref[0]);
        // A reference to no loaded font falls back to the default font.
        if (font != nullptr) return font;
    }
    font = fonts->GetDefaultFont();
    if (font != nullptr) {
        // The default font's handle becomes the reference, so later calls find it by the normal
        // path.
        font_ref[0] = static_cast<uint16_t>(font->GetHandle() & 0xFFFFu);
        font_ref[1] = static_cast<uint16_t>(font->GetHandle() >> 16);
    }
    return font;
}

// Stores the text and its width for alignment. Null and empty both clear it. Setting the same text
// again costs no measuring and asks for no redraw.
void cUIP_SelectBox::SetText(const char* value_text) {
    if (value_text == nullptr || value_text[0] == '\0') {
        text.clear();
        text_width = 0;
        change_flags |= CH_REDRAW;
        return;
    }
    std::string copy = value_text;
    // Done before the comparison, because the stored text is already in capitals and would
    // otherwise differ every time.
    if ((box_flags & SB_UPPER) != 0) cBPC_CharMap::MakeUpper(copy.data());
    if (copy == text) return;
    text = copy;
    cZE_Font* f = GetFont();
    const float w = f != nullptr ? f->GetTextWidth(text.c_str(), f->IsPolyFont() ? font_size : -1.0f, 0) : 0.0f;
    // Rounds to the nearest whole pixel, 41.5 to 42, so the positions derived from it are
    // steadier.
    text_width = std::trunc(w + 0.5f);
    change_flags |= CH_REDRAW;
}

// Takes the icon's page and rectangle from the picture. A negative page is refused and the old
// icon stays. No redraw is requested here; RefreshNDS does that after the call.
int32_t cUIP_SelectBox::OnSetBitmap(const cUI_Picture& picture) {
    const int32_t page = picture.ViewMode();
    if (page < 0) return 0;
    const int32_t before = GetIconPage();
    // Compared after storing, through GetIconPage, because the mask may cut the number down to the
    // bits the flags hold.
    box_flags = (box_flags & ~SB_PAGE_MASK) | ((static_cast<uint32_t>(page) << SB_PAGE_SHIFT) & SB_PAGE_MASK);
    // The icon joins the batch of its new page when the layers are laid out again; inside a menu drawing through
    // layers of its own, the menu attaches its subtree again.
    if (GetIconPage() != before && scene != nullptr) {
        if ((state_flags & SF_KEEP_OUT_OF_PLANES) != 0) {
            scene->MarkStaticLayersForRebuild();
        } else {
            scene->MarkLayersForSubmission();
        }
    }
    std::copy(picture.uv, picture.uv + 4, icon_uv);
    return 1;
}

// The icon keeps vertices of its own, so it has to be marked along with the box.
int32_t cUIP_SelectBox::Invalidate() {
    cUI_Base::Invalidate();
    icon.SetFlags(icon.GetFlags() | FLAG_VERTICES_DIRTY);
    ReleaseVertexBuffer();
    return 1;
}

// Field 0 means no binding, while context 0 is a valid one. The upper bounds keep a value loaded
// from the record from being used out of range in the exchange.
bool cUIP_SelectBox::HasItemBinding() const {
    return item_field > 0 && item_field < ITEM_FIELDS && item_context >= 0 && item_context < ITEM_CONTEXTS;
}

bool cUIP_SelectBox::IsRangeField() const {
    cUI_System* ui = cUI_System::Get();
    cUI_DataStoreLink* stores = ui != nullptr ? ui->GetDataStores() : nullptr;
    return stores != nullptr && (stores->GetFieldFlags(binding.GetField()) & cUI_DataStoreLink::FIELD_SUBMIT) != 0;
}

// Hands the selected entry to the target element the binding names and marks that element, so its
// next refresh starts over with the new entry. Returns 0 when no target is named or found.
int32_t cUIP_SelectBox::SendLinked() {
    const cID target_id = binding.GetTargetID();
    if (target_id.GetTypeIndex() == 0 || target_id.GetItemIndex() == 0 || scene == nullptr) return 0;
    cUI_Base* target = scene->FindElementByID(target_id);
    if (target == nullptr) return 0;
    const cID item = cID::FromValue(store.GetSelectedAt(0));
    target->SetLinkedField(item);
    target->GetNDSID().SetLinkedValue(item.GetValue());
    target->GetNDSID().SetSourceID(item);
    target->SetElementFlags(target->GetElementFlags() | EF_NEEDS_REFRESH | EF_PRIMED);
    return 1;
}

// Leaves this box in the scene's context slot. Another box bound to the same slot then finds it
// through PressedElsewhere and goes back to its first entry on refresh.
void cUIP_SelectBox::RecordPress() {
    if (scene != nullptr) scene->SetContextElement(binding.GetContextSlot(), this);
}

bool cUIP_SelectBox::PressedElsewhere() const {
    if (scene == nullptr) return false;
    const cUI_Base* pressed = scene->GetContextElement(binding.GetContextSlot());
    return pressed != nullptr && pressed != this;
}

// Moves the selection by one and prepares the refresh that will show it. With 5 entries, forward
// from 4 goes to 0 and back from 0 goes to 4; under SB_NO_WRAP both stay where they are. An empty
// list stays at 0.
int32_t cUIP_SelectBox::StepSelection(bool forward, int32_t key_state) {
    box_flags = (box_flags & ~(SB_LEFT_PRESSED | SB_RIGHT_PRESSED)) | (forward ? SB_RIGHT_PRESSED : SB_LEFT_PRESSED);
    // A key state of 0 is the release: it changes the look back and leaves the selection alone.
    if (key_state == 0) {
        change_flags |= CH_REDRAW;
        box_flags &= ~(SB_LEFT_PRESSED | SB_RIGHT_PRESSED);
        return 1;
    }
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, STEP_SOUND));
    // Kept until the next exchange in RefreshNDS, which passes the direction on and sets it back
    // to 0.
    step = forward ? cNDS_Prime::STEP_FORWARD : cNDS_Prime::STEP_BACK;
    const int32_t count = data_result;
    const bool wrap = (box_flags & SB_NO_WRAP) == 0;
    int32_t selection = data_index;
    if (forward) {
        if (selection + 1 < count) {
            ++selection;
        } else if (wrap) {
            selection = 0;
        }
    } else if (selection > 0) {
        --selection;
    } else if (wrap && count > 0) {
        selection = count - 1;
    }
    SetListData(std::max(selection, 0));
    // The entries belong to the linked graph or sheet, not to this box's store, so the store and
    // the target are left alone and RefreshLinkedList takes the new index over.
    if ((box_flags & SB_LINKED_LIST) != 0) {
        element_flags |= EF_NEEDS_REFRESH;
        if (!forward) element_flags |= EF_PRIMED;
        return 1;
    }
    if (store.GetTyped() != nullptr) store.GetTyped()->Set_Cursor(0, data_index);
    // Range fields skip this, since their choice travels as an offset and not as an entry of the
    // store.
    if (!IsRangeField()) {
        cUI_System* ui = cUI_System::Get();
        if (cUI_DataStoreLink* stores = ui != nullptr ? ui->GetDataStores() : nullptr)
            stores->SetSharedSelection(static_cast<int32_t>(store.GetSelectedAt(0)));
    }
    element_flags |= EF_PRIMED;
    SendLinked();
    return 1;
}

// These take an amount in place of a key state, with 0 standing for the release. Unlike OnLeft and
// OnRight they do not record the press in the scene.
int32_t cUIP_SelectBox::MoveLeft(int32_t, float amount) { return StepSelection(false, amount != 0.0f ? 1 : 0); }
int32_t cUIP_SelectBox::MoveRight(int32_t, float amount) { return StepSelection(true, amount != 0.0f ? 1 : 0); }

int32_t cUIP_SelectBox::OnLeft(int32_t key_state, float) {
    RecordPress();
    return StepSelection(false, key_state);
}

int32_t cUIP_SelectBox::OnRight(int32_t key_state, float) {
    RecordPress();
    return StepSelection(true, key_state);
}

int32_t cUIP_SelectBox::OnAccept(int32_t key_state, float) {
    // Acts on the release, so holding the key does not leave the scene early. The press is
    // recorded before Exit for the elements that check the context slot.
    if (key_state != 0) return 1;
    if ((state_flags & SF_SILENT) == 0 && binding.Get_Offset() != 0) UI_GetSceneLink().PlaySound(cID(4, CLICK_SOUND));
    RecordPress();
    return Exit();
}

int32_t cUIP_SelectBox::OnStart(int32_t key_state, float) {
    if (key_state == 0 && GetStyle() == STYLE_ARROWS && (state_flags & SF_SILENT) == 0)
        UI_GetSceneLink().PlaySound(cID(4, STEP_SOUND));
    RecordPress();
    // Passes 1 in place of key_state, so StepSelection takes its stepping path whatever the key
    // did.
    return StepSelection(true, 1);
}

int32_t cUIP_SelectBox::OnAuxInput(int32_t key_state, float) {
    if (key_state == 0 && GetStyle() == STYLE_ARROWS && (state_flags & SF_SILENT) == 0)
        UI_GetSceneLink().PlaySound(cID(4, STEP_SOUND));
    RecordPress();
    // The backward counterpart of OnStart, again with a fixed key state of 1.
    return StepSelection(false, 1);
}

int32_t cUIP_SelectBox::OnClick(int32_t key_state, float x, float) {
    if (scene != nullptr && scene->GetFocusSystem().GetCurrent() != this) scene->GetFocusSystem().SetFocus(this);
    const float w = GetScaledWidth();
    // Distance from the box's left edge. At width 170 and edge 24, a click below 24 steps back,
    // one from 122 on steps forward, and one between them does no more than take the focus.
    const float px = x - (GetPositionEx(false).x - w / 2);
    if (px < style.edge) {
        OnLeft(key_state, x);
    } else if (px >= w - 2 * style.edge) {
        OnRight(key_state, x);
    }
    UI_Input.last_released_code = 0;
    return 1;
}

int32_t cUIP_SelectBox::OnFocusGained() {
    cUIP_Frame::OnFocusGained();
    change_flags |= CH_REDRAW;
    // Sends the entry again on focus, so a target shared by several boxes follows the one that is
    // focused.
    SendLinked();
    return 1;
}

int32_t cUIP_SelectBox::OnFocusLost() {
    cUIP_Frame::OnFocusLost();
    change_flags |= CH_REDRAW;
    // The release may go to another element once the focus has moved, so the arrow must not wait
    // for it to lose its pressed look.
    box_flags &= ~(SB_LEFT_PRESSED | SB_RIGHT_PRESSED);
    return 1;
}

// Shows the position in a linked graph as a counter, or a linked sheet's column title, and moves
// that element to the same index. A return of 0 tells RefreshNDS that nothing changed, so it skips
// the redraw. Without a graph or a sheet, the text stays and 1 is returned.
int32_t cUIP_SelectBox::RefreshLinkedList() {
    cUI_Base* linked = binding.GetLinkedElement(scene);
    if (auto* graph = dynamic_cast<cUI_3DGraph*>(linked)) {
        graph->SetSelectOwner(id);
        const int32_t count = graph->GetStore()->GetCount();
        data_result = count;
        graph->SetListData(data_index);
        SetText(Select_Counter(data_index, count).c_str());
        return 1;
    }
    auto* sheet = dynamic_cast<cUIP_SheetColumns*>(linked);
    if (sheet == nullptr) return 1;
    // StepSelection sets this bit on each step and RefreshNDS clears it, so a sheet column is
    // chosen again after a change, not on every refresh.
    if ((element_flags & EF_NEEDS_REFRESH) == 0) return 0;
    data_result = sheet->GetSheetColumnCount();
    sheet->SetCurrentSheetColumn(data_index);
    const char* title = sheet->GetSheetColumnTitle(data_index);
    SetText(title != nullptr && title[0] != '\0' ? title : "Not Defined");
    return 1;
}

int32_t cUIP_SelectBox::RefreshNDS() {
    // Taken before the base refresh, which may refill the store; the comparison further down then
    // detects a list of another length.
    const int32_t old_count = store.GetCount();
    if (PressedElsewhere()) {
        element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
        SetListData(0);
        cursor_column = cursor_row = 0;
    }
    if ((box_flags & SB_LINKED_LIST) != 0) {
        if (RefreshLinkedList() == 0) return 1;
    } else {
        if ((element_flags & EF_NEEDS_REFRESH) != 0) SetListData(0);
        if (cUI_Base::RefreshNDS() == 0) return 0;
        const bool range = IsRangeField();
        // Without an item field or a range field there is nothing to ask the data stores for, so
        // the text stays as it is.
        if (!HasItemBinding() && !range) return 1;
        if (cUI_Base* linked = binding.GetLinkedElement(scene)) {
            if ((linked->GetElementFlags() & EF_PRIMED) != 0) {
                element_flags |= EF_PRIMED;
                // When the list changed length the old index means little, so the linked element's
                // cursor is taken over if it lies inside the new list, else the first entry.
                if (store.GetCount() != old_count) {
                    const cNDS_Store* theirs = linked->GetStore();
                    const int32_t cursor = theirs != nullptr && theirs->GetTyped() != nullptr ? theirs->GetTyped()->Get_Cursor(0) : 0;
                    SetListData(cursor >= 0 && cursor < store.GetCount() ? cursor : 0);
                }
                if (store.GetCount() > 0) store.GetTyped()->Set_Cursor(0, 0);
            }
        }
        // Not primed means that neither a step nor new data calls for an exchange.
        if ((element_flags & EF_PRIMED) == 0) return 1;
        const int32_t selection = data_index;
        // Works on a copy of the binding, so the offset, context field and linked value set for
        // this exchange do not remain in the element.
        cNDS_ID exchange;
        exchange.Assign(binding);
        exchange.SetDataOffset(selection);
        // An item field is looked up by the store entry at the selection, so an empty store ends
        // the refresh here. A range field needs no entry; the selection as data offset is enough.
        if (!range) {
            if (store.GetCount() == 0) return 0;
            exchange.SetContextField(static_cast<uint32_t>(item_context), static_cast<uint32_t>(item_field));
            exchange.SetLinkedValue(store.GetAt(selection));
        }
        cUI_System* ui = cUI_System::Get();
        cUI_DataStoreLink* stores = ui != nullptr ? ui->GetDataStores() : nullptr;
        if (stores == nullptr) return 1;
        // The request and the answer share this record: element, selection, step and parameter go
        // in, and text, picture, sort value and linked ID are read back after Submit.
        cNDS_Prime record;
        record.element = this;
        record.selection_index = selection;
        record.step = step;
        record.data_parameter = static_cast<int32_t>(data_parameter);
        record.flags |= cNDS_Prime::FLAG_SUBMIT;
        stores->Submit(exchange, 0, record);
        value = record.sort_value;
        // Cleared once used, so a later refresh without a key press does not repeat the direction.
        step = 0;
        SetLinkedField(record.linked_id);
        std::string shown = record.text;
        // The counter replaces the text the data stores gave, while the value and the picture
        // still come from the record.
        if ((box_flags & SB_COUNTER) != 0) shown = Select_Counter(selection, data_result);
        SetText(shown.c_str());
        OnSetBitmap(record.picture);
        if (store.GetTyped() != nullptr) store.GetTyped()->Set_Cursor(0, selection);
        const cID target_id = binding.GetTargetID();
        if (scene != nullptr && target_id.GetTypeIndex() != 0 && target_id.GetItemIndex() != 0) {
            if (cUI_Base* target = scene->FindElementByID(target_id)) {
                // Unlike SendLinked, which passes the store's selected entry, this passes the
                // linked ID from the finished exchange.
                target->SetLinkedField(record.linked_id);
                target->GetNDSID().SetLinkedValue(record.linked_id.GetValue());
                target->GetNDSID().SetSourceID(record.linked_id);
                target->SetElementFlags(target->GetElementFlags() | EF_NEEDS_REFRESH | EF_PRIMED);
            }
        }
    }
    change_flags |= CH_REDRAW;
    element_flags &= ~EF_NEEDS_REFRESH;
    return 1;
}

void cUIP_SelectBox::AttachSubPrimitives(cZE_ZPlane_Texture*) {
    // The font decides which page, and so which batch, the text joins. The icon joins its own
    // page's batch, or none without an icon page.
    text_line.Join(this, GetFont());
    icon.Join(this, IconPage());
}

cZE_Texture* cUIP_SelectBox::IconPage() const {
    // Page number 0 stands for no icon. A null result can also mean that the page is not loaded
    // yet, which DrawBar tells apart by checking the number.
    if (GetIconPage() == 0) return nullptr;
    cRM_TexPage* page = UI_GetTexPage(GetIconPage());
    return page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
}

void cUIP_SelectBox::DetachFromPlanes(cZE_ZPlane_System* layers) {
    text_line.Leave(layers);
    icon.Leave(layers);
}

void cUIP_SelectBox::RegisterTextures(ZE_TextureUseTable* table) {
    text_line.RegisterTexture(table, this, GetFont());
    // An icon from a page other than the bar's needs a batch of its own page.
    cZE_Texture* picture = IconPage();
    // A picture on the bar's own page needs no entry here, as it can share the batch the box
    // already uses.
    if (picture != nullptr && picture != texture) cZE_ZPlane_System::AddTextureUse(table, layer, picture->GetGLName(), true, &icon);
}

cUI_Base* cUIP_SelectBox::Clone() const {
    auto* copy = new cUIP_SelectBox();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_SelectBox::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    const auto* other = dynamic_cast<const cUIP_SelectBox*>(&source);
    if (other == nullptr) return;
    // The pressed bits, the icon page and SB_UPPER are left out and stay as the receiving box has
    // them.
    constexpr uint32_t kCopied = SB_ALIGN_MASK | SB_LINKED_LIST | SB_STYLE_MASK | SB_COUNTER | SB_NO_WRAP;
    box_flags = (box_flags & ~kCopied) | (other->box_flags & kCopied);
    text = other->text;
    value = other->value;
    text_width = other->text_width;
    font = other->font;
    item_field = other->item_field;
    item_context = other->item_context;
    std::memcpy(text_colours, other->text_colours, sizeof text_colours);
    font_size = other->font_size;
    text_y = other->text_y;
    Invalidate();
}

cUIP_SelectBox& cUIP_SelectBox::operator=(const cUIP_SelectBox& source) {
    Assign(source);
    return *this;
}

int32_t cUIP_SelectBox::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_SelectBox*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    const uint32_t bits = BPC_GetU32(block + 20);
    e->box_flags &= ~(SB_ALIGN_MASK | SB_LINKED_LIST | SB_STYLE_MASK | SB_UPPER | SB_COUNTER | SB_NO_WRAP);
    // Unpacks the record's bits into box_flags after clearing the old ones. For example 0x151
    // gives alignment 1, style 1, capitals and no wrapping, with the counter and the linked list
    // off.
    e->box_flags |= ((bits & 7u) << SB_ALIGN_SHIFT) | ((bits & 8u) != 0 ? SB_LINKED_LIST : 0u) |
                    (((bits >> 4) & 3u) << SB_STYLE_SHIFT) | ((bits & 0x40u) != 0 ? SB_UPPER : 0u) |
                    ((bits & 0x80u) != 0 ? SB_COUNTER : 0u) | ((bits & 0x100u) != 0 ? SB_NO_WRAP : 0u);
    e->item_field = BPC_GetI32(block + 24);
    e->item_context = BPC_GetI32(block + 28);
    std::memcpy(e->text_colours, block + 32, sizeof e->text_colours);
    e->font_ref[0] = BPC_GetU16(block + 40);
    e->font_ref[1] = BPC_GetU16(block + 42);
    // Forgets the cached font, so GetFont looks up the reference just read.
    e->font = nullptr;
    e->font_size = BPC_GetF32(block + 44);
    e->text_y = BPC_GetF32(block + 48);
    // Sizes and offsets that are not numbers are none.
    if (!std::isfinite(e->font_size)) e->font_size = 60.0f;
    if (!std::isfinite(e->text_y)) e->text_y = 0;
    // The bar style has a fixed height, which replaces the one LoadFrame read; the arrows keep
    // theirs and centre the text by it.
    if (e->GetStyle() == STYLE_BAR) e->SetHeight(23);
    if (UI_ReadEventBlocks(e, node, file) == 0) return 0;
    e->texture = e->PageTexture();
    if (e->texture == nullptr) {
        file.Fail("select box", "texture page 2 is missing");
        return 0;
    }
    return 1;
}

int32_t cUIP_SelectBox::ChooseLook() const {
    // A pressed arrow outranks the focus, since a box being stepped is usually focused as well.
    if ((box_flags & SB_LEFT_PRESSED) != 0) return LOOK_LEFT_PRESSED;
    if ((box_flags & SB_RIGHT_PRESSED) != 0) return LOOK_RIGHT_PRESSED;
    return IsFocused() ? LOOK_FOCUSED : LOOK_NORMAL;
}

void cUIP_SelectBox::ShowText(cZE_Font* f, float x, float y) {
    if (f == nullptr || text.empty()) {
        // Showing no font and no text removes what the text line drew before.
        text_line.Show(this, nullptr, nullptr, 0, 0, 0);
        return;
    }
    uint8_t corner[4], c[4];
    GetCornerColour(0, corner);
    // The text's own colour is tinted by the box's corner 0, so fading the box fades its text too.
    UI_MultiplyColour(c, corner, text_colours[0]);
    text_line.Show(this, f, text.c_str(), std::trunc(x), std::trunc(y), Select_Argb(c));
}

// Submits the three bar pieces from left to right, then places the icon and the text by the
// alignment. At width 170 in the normal look, o is 122: the left piece takes 0 to 19, the middle
// is 150 wide and the right piece starts at 169.
void cUIP_SelectBox::DrawBar(cZE_ZPlane_Texture* batch, cZE_Font* f) {
    const float w = GetScaledWidth();
    // The floor of 10 keeps the middle piece from vanishing or turning negative on a very narrow
    // box.
    const float o = std::max(w - 2 * style.edge, 10.0f);
    const int32_t look = ChooseLook();
    const float (*pieces)[4] = style.bar[look];
    const float h = Select_Pixels(pieces[0][1], pieces[0][3]);
    const float left_x = look == LOOK_LEFT_PRESSED ? style.pressed_shift : 0.0f;
    const float left_w = Select_Pixels(pieces[0][0], pieces[0][2]);
    SubmitPagePiece(batch, pieces[0], left_x, left_w, h);
    const float middle_x = left_x + left_w;
    SubmitPagePiece(batch, pieces[1], middle_x, o + 28, h);
    SubmitPagePiece(batch, pieces[2], middle_x + o + 28, Select_Pixels(pieces[2][0], pieces[2][2]), h);

    const int32_t align = GetTextAlign();
    float icon_w = 0;
    cZE_Texture* picture = GetIconPage() != 0 ? IconPage() : nullptr;
    // A page not (yet) loaded leaves the icon out, not the text: the box is drawn again until the page is there.
    if (GetIconPage() != 0 && picture == nullptr) icon_missing = true;
    if (picture != nullptr) {
        // The icon is drawn at its size in texels on its own page, both ends counted, so it is not
        // scaled.
        icon_w = std::trunc((icon_uv[2] - icon_uv[0]) * static_cast<float>(picture->GetWidth()) + 1.0f);
        const float icon_h = std::trunc((icon_uv[3] - icon_uv[1]) * static_cast<float>(picture->GetHeight()) + 1.0f);
        // For width 170, text 40 wide and an icon 16 wide, the icon goes to 24 on the left, 46
        // centred and 132 on the right.
        const float x = align == 0 ? style.edge
                        : align == 1 ? w / 2 - text_width / 2 - (icon_w + 3)
                                     : style.edge + o - (icon_w - 2);
        icon.Show(this, picture, icon_uv, std::trunc(x), std::trunc(style.icon_y + 3), icon_w, icon_h);
    } else {
        icon.Show(this, nullptr, icon_uv, 0, 0, 0, 0);
    }
    // With the same numbers the text starts at 43, 75 or 87. Without an icon icon_w is 0, and
    // left-aligned text starts at 27.
    const float x = align == 0 ? icon_w + style.edge + 3
                    : align == 1 ? w / 2 - text_width / 2 - 4 + 14
                                 : o + style.edge - text_width - (icon_w + 3);
    ShowText(f, x, text_y + style.baseline);
}

void cUIP_SelectBox::DrawArrows(cZE_ZPlane_Texture* batch, cZE_Font* f) {
    const float w = GetScaledWidth();
    const float o = std::max(w - 2 * style.edge, 10.0f);
    const int32_t look = ChooseLook();
    const float* left = style.arrows[look][0];
    const float* right = style.arrows[look][1];
    const float left_w = Select_Pixels(left[0], left[2]);
    SubmitPagePiece(batch, left, look == LOOK_LEFT_PRESSED ? style.pressed_shift : 0.0f, left_w, Select_Pixels(left[1], left[3]));
    // The right arrow follows the left one's width plus the block between them, and moves 5 pixels
    // outwards while pressed. In the normal look at width 170 it starts at 20 + 122 = 142.
    SubmitPagePiece(batch, right, left_w + o + (look == LOOK_RIGHT_PRESSED ? 5.0f : 0.0f), Select_Pixels(right[0], right[2]),
                Select_Pixels(right[1], right[3]));
    // This style has no icon, so one left from an earlier bar look is removed.
    icon.Show(this, nullptr, icon_uv, 0, 0, 0, 0);
    // Centred in the block between the arrows, across and down.
    const float line = f != nullptr ? f->GetTable().line_height : 0.0f;
    ShowText(f, style.edge + (w - 2 * style.edge) / 2 - text_width / 2, GetScaledHeight() / 2 + line / 2 + text_y);
}

int32_t cUIP_SelectBox::Draw() {
    if ((change_flags & (kSelectRedraw | kSelectPlace)) == 0 && NeedsRebuild() == 0 && (flags & FLAG_VERTICES_DIRTY) == 0)
        return 0;
    // Invalidate also marks the icon, so it is drawn again with the box. A change of place alone
    // does not need it, as Show marks the icon anyway.
    if ((change_flags & kSelectRedraw) != 0 || NeedsRebuild() != 0) Invalidate();
    if (texture == nullptr) texture = PageTexture();
    if (texture == nullptr) return 0;
    // Has to come before the pieces are drawn, because the icon copies this transform when it is
    // shown.
    if ((change_flags & kSelectPlace) != 0) {
        std::copy(matrix.m, matrix.m + 16, transform);
        // Moves the origin from the centre to the bar's left end, half the width and 10 more
        // pixels: a centre at 400 and width 170 give 305 before the draw offset.
        transform[12] = std::trunc(matrix.m[12] - std::trunc(GetScaledWidth()) / 2 - 10 - UI_DrawOffset[0]);
        transform[13] = std::trunc(matrix.m[13] - 13 - UI_DrawOffset[1]);
        transform[14] = 1.0f;
        change_flags &= ~kSelectPlace;
    }
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    icon_missing = false;
    cZE_Font* f = GetFont();
    batch->BeginDynamic();
    if (GetStyle() == STYLE_ARROWS) {
        DrawArrows(batch, f);
    } else {
        DrawBar(batch, f);
    }
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    // The box has been drawn without its icon by now. Returning before the redraw marks are
    // cleared makes the next Draw try again until the page is loaded.
    if (icon_missing) return 0;
    change_flags &= ~kSelectRedraw;
    flags &= ~(FLAG_REBUILD | FLAG_VERTICES_DIRTY);
    return 1;
}

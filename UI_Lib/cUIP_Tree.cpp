/** @file cUIP_Tree.cpp The information pop-up: its fillers and actions, its entries, layout, keys and nested pop-ups. */
#include "cUIP_Tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cUIP_ToolTip.h"
#include "cUI_FlowLink.h"
#include "cUI_LocaleLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Display.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_ZPlane.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Shared by all trees and indexed by kind. Slots 0 and 6 stay null, because SetFiller refuses
// those kinds.
UIP_TreeFiller g_tree_fillers[cUIP_Tree::KINDS] = {};
UIP_TreeActions g_tree_actions = nullptr;
// Room in the pop-ups' batch: a tree and its nested ones take five entries each.
constexpr uint32_t kTreeBatchRoom = 64;
constexpr const char* kTreeNotLocalised = "***NOT LOCALISED***";

bool TreeKindValid(int32_t kind) { return kind >= 1 && kind < cUIP_Tree::KINDS && kind != 6; }
}  // namespace

void UIP_InfoItem::SetText(const char* value) {
    // Clearing the whole field first leaves the last byte zero after a copy of at most 63
    // characters, and makes a null value an empty text. The value must not point into this same
    // field, which is already wiped when the copy starts.
    std::memset(text, 0, sizeof text);
    if (value != nullptr) std::strncpy(text, value, sizeof text - 1);
}

// --- the drawables of the tree's other textures ---

void cUIP_TreeLayer::Reset() {
    cZE_Primitive::Reset();
    SetLayer(cUIP_Tree::PLANE_LAYER);
}

// A layer has no state of its own for these answers: visibility, ID and batch come from the owning
// tree, and a layer without an owner is hidden.
int32_t cUIP_TreeLayer::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

void cUIP_TreeLayer::GetID(cID& out) { out = owner != nullptr ? owner->GetElementID() : cID(); }

cZE_ZPlane_Texture* cUIP_TreeLayer::GetBatch() { return owner != nullptr ? owner->GetBatch() : nullptr; }

// --- fillers and item actions ---

bool cUIP_Tree::SetFiller(int32_t kind, UIP_TreeFiller filler) {
    if (!TreeKindValid(kind)) return false;
    g_tree_fillers[kind] = filler;
    return true;
}

UIP_TreeFiller cUIP_Tree::GetFiller(int32_t kind) { return TreeKindValid(kind) ? g_tree_fillers[kind] : nullptr; }

void cUIP_Tree::SetItemActions(UIP_TreeActions actions) { g_tree_actions = actions; }

int32_t cUIP_Tree::RunItemAction(int32_t action, UIP_InfoItem& item) {
    // These codes are settled here and never reach the front end's function, even when one is set.
    if (action == 2 || action == 12 || action == 13) return 1;
    if (action == 27) return 0;
    return g_tree_actions != nullptr ? g_tree_actions(action, item) : 0;
}

// --- life ---

cUIP_Tree::cUIP_Tree() {
    // Each layer keeps a raw pointer to this tree, so the tree must stay at its address for as
    // long as the layers live.
    for (cUIP_TreeLayer& l : layers) {
        l.SetOwner(this);
        l.Reset();
    }
    cUIP_Tree::ReleaseMembers();
}

cUIP_Tree::~cUIP_Tree() {
    // Out of the pop-ups' plane before the drawables and the box go.
    if (cZE_ZPlane_System* planes = GetDrawingLayerSystem()) planes->RemovePrimitive(this);
    // This also deletes the nested pop-up, whose destructor does the same for its own, so a whole
    // chain goes with its first tree.
    cUIP_Tree::ReleaseMembers();
}

void cUIP_Tree::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    // The array and its count must change together: GetItem checks an index against item_count
    // alone before it reads the array.
    items.reset();
    item_count = 0;
    tree_flags &= ~TF_ITEMS_ALLOCATED;
    CloseChild();
    background.ReleaseMembers();
    background.SetUpdateMode(2);
    // The panel page's light box tinted dark, so that the white entries and the faded ones read on it.
    cZE_QuadColours tint;
    for (auto& corner : tint.corner) std::copy(BACKGROUND_TINT, BACKGROUND_TINT + 4, corner);
    background.SetCornerColours(tint);
    owner = nullptr;
    kind = 0;
    text_width = -1;
    selected = 0;
    visible_rows = DEFAULT_VISIBLE_ROWS;
    placed_left = 0;
    margin_left = 10;
    margin_right = 50;
    row_height = 30;
    margin_top = 30;
    margin_bottom = 50;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    // Both fonts may be null here; LayoutTree then measures every text as 0 wide.
    item_font = title_font = fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
    highlight_offset = 16;
    highlight_inset = 4;
    text_raise = 0;
    list_length = list_offset = 0;
    linked_item.Clear();
    SetFocusable(1);
    SetPlaneKey(PLANE_KEY);
    SetLayer(PLANE_LAYER);
    background.SetPlaneKey(PLANE_KEY);
    background.SetLayer(PLANE_LAYER);
}

void cUIP_Tree::CloseChild() {
    // The member is cleared before the delete, so nothing that runs during the child's destruction
    // can reach it through this tree.
    cUIP_Tree* closing = child;
    child = nullptr;
    delete closing;
}

// Only this tree moves. An open nested pop-up keeps its place until PlaceChild is called again.
void cUIP_Tree::MoveTo(const ZVec3f& p) {
    position = world_position = p;
    matrix.m[12] = p.x;
    matrix.m[13] = p.y;
    matrix.m[14] = p.z;
    change_flags |= CH_EVERYTHING;
}

// Both sizes are 0 when there is neither a display nor a UI.
void cUIP_Tree::DisplaySize(float& w, float& h) {
    if (const cZE_Display* display = cZE_Display::GetCurrent()) {
        w = static_cast<float>(display->GetWidth());
        h = static_cast<float>(display->GetHeight());
        return;
    }
    const cUI_System* ui = cUI_System::Get();
    w = ui != nullptr ? ui->GetWidth() : 0.0f;
    h = ui != nullptr ? ui->GetHeight() : 0.0f;
}

void cUIP_Tree::PlaySound(uint16_t index) const {
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(4, index));
}

// --- building ---

void cUIP_Tree::AllocItems(int32_t count) {
    items.reset();
    // A negative count is taken as 0, which leaves no array and an item_count of 0.
    const int32_t n = std::max(count, 0);
    if (n > 0) items = std::make_unique<UIP_InfoItem[]>(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        items[static_cast<size_t>(i)] = UIP_InfoItem{};
        items[static_cast<size_t>(i)].enabled = 1;
    }
    tree_flags |= TF_ITEMS_ALLOCATED;
    item_count = n;
    // This only lowers the number of rows: from the default 10, a count of 4 gives 4 and a count
    // of 25 leaves 10. A filler that wants more rows sets them itself.
    visible_rows = std::min(visible_rows, n);
}

// The kind, owner, place and scene are set before the filler runs, so it can read them from the
// tree. Layout has to wait until after it, as the sizes depend on the entries and row count it
// leaves. Until the final release the tree is held by a unique_ptr, so the early return after a
// filler's 0 destroys it.
cUIP_Tree* cUIP_Tree::CreateInfoTree(int32_t kind, cUI_Base* owner, const UIP_InfoItem& item, const ZVec3f* position) {
    if (owner == nullptr || !TreeKindValid(kind)) return nullptr;
    UIP_TreeFiller filler = g_tree_fillers[kind];
    if (filler == nullptr) return nullptr;
    auto tree = std::make_unique<cUIP_Tree>();
    tree->MarkForRedraw();
    tree->kind = kind;
    tree->owner = owner;
    if (position != nullptr) {
        tree->MoveTo(*position);
    } else {
        tree->matrix = owner->GetMatrix();
        tree->position = tree->world_position = owner->GetPosition();
    }
    tree->scene = owner->GetScene();
    tree->background.SetScene(tree->scene);
    tree->id = cID(UILIB_TYPEID::PCTree, 1);
    tree->SetUpdateMode(2);
    if (filler(*tree, owner, item) == 0) return nullptr;
    // A filler's text is kept within its 64 bytes, whatever it wrote.
    for (int32_t i = 0; i < tree->item_count; ++i) tree->items[static_cast<size_t>(i)].text[UIP_InfoItem::TEXT_BYTES - 1] = '\0';
    // The filler may have set any row count; the clamp keeps it between 0 and the number of
    // entries, which the height calculation relies on.
    tree->visible_rows = std::clamp(tree->visible_rows, 0, tree->item_count);
    tree->LayoutTree();
    // Ownership passes to the caller. For a nested pop-up that is the parent's child member, which
    // CloseChild deletes.
    return tree.release();
}

// With 10 visible rows and 12 entries, an offset of 5 leaves 7 rows to show. An offset past the
// end gives 0, not a negative count.
int32_t cUIP_Tree::ShownRows() const { return std::max(0, std::min(visible_rows, list_length - list_offset)); }

int32_t cUIP_Tree::LayoutTree() {
    const auto measure = [this](const char* text) {
        return item_font != nullptr ? static_cast<int32_t>(item_font->GetTextWidth(text, -1.0f, 0)) : 0;
    };
    text_width = -1;
    const cUI_LocaleLink* locale = UI_GetLocaleLink();
    const char* title = locale != nullptr ? locale->Core_String(TITLE_STRING) : nullptr;
    // A missing title, or one equal to the not-localised marker, does not widen the box.
    if (title != nullptr && std::strcmp(title, kTreeNotLocalised) != 0) text_width = measure(title) + 1;
    for (int32_t i = 0; i < item_count; ++i) {
        UIP_InfoItem& e = items[static_cast<size_t>(i)];
        e.text[UIP_InfoItem::TEXT_BYTES - 1] = '\0';
        e.text_width = measure(e.text) + 1;
        e.icon_width = 0;
        text_width = std::max(text_width, e.text_width);
    }
    // The smallest multiple of 8 at or above the widest, less 2.
    const int32_t rounded = text_width <= 0 ? 0 : (text_width + 7) / 8 * 8;
    // A widest text of 121 rounds up to 128 and gives 126. With no title and no entries the result
    // is -2, so the tree's width is then slightly less than its two side margins.
    text_width = rounded - 2;
    list_length = item_count;
    list_offset = 0;
    // With the default margins and row height, 10 rows give 30 * 10 + 50 + 30 = 380, and a text
    // width of 126 gives a tree 50 + 10 + 126 = 186 wide.
    SetHeight(static_cast<float>(row_height * visible_rows + margin_bottom + margin_top));
    SetWidth(static_cast<float>(margin_right + margin_left + text_width));
    if (scene != nullptr) {
        cZE_ZPlane_System& planes = scene->GetLayerSystem();
        // The plane is added before the batch is asked for, and then the box joins first, the tree
        // second and its layers last. Keep that order, since the layers' quads are meant to come
        // after the tree's own.
        planes.AddDynamicPlane(PLANE_LAYER, PLANE_KEY, kTreeBatchRoom);
        if (cZE_ZPlane_Texture* batch = GetBatch()) {
            batch->JoinDynamic(&background);
            batch->JoinDynamic(this);
            AttachSubPrimitives(batch);
        }
    }
    // Placement reads the scaled width and height, so it must follow the sizing above, and drawing
    // must follow placement.
    cUIP_ToolTip::Place(*this);
    change_flags |= CH_EVERYTHING;
    Draw();
    return 1;
}

void cUIP_Tree::AttachSubPrimitives(cZE_ZPlane_Texture* batch) {
    if (batch == nullptr) return;
    for (cUIP_TreeLayer& l : layers) batch->JoinDynamic(&l);
}

// Only the box and the layers are taken out here. The destructor removes the tree itself with its
// own RemovePrimitive call.
void cUIP_Tree::DetachFromPlanes(cZE_ZPlane_System* planes) {
    if (planes == nullptr) return;
    planes->RemovePrimitive(&background);
    for (cUIP_TreeLayer& l : layers) planes->RemovePrimitive(&l);
}

void cUIP_Tree::RegisterTextures(ZE_TextureUseTable*) {}

void cUIP_Tree::PlaceChild() {
    if (child == nullptr) return;
    float dw = 0, dh = 0;
    DisplaySize(dw, dh);
    const ZVec3f p = world_position;
    const float cw = child->GetScaledWidth(), ch = child->GetScaledHeight();
    // Only x and y are worked out below; the depth stays the one the child already has.
    ZVec3f at = child->GetPosition();
    at.y = p.y + static_cast<float>(selected * 19);
    // A chain of pop-ups keeps its direction: a tree placed left tries the left side first and
    // turns right only if the child would start below 0. On a display 1000 wide, a tree at 700
    // that is 186 wide would put a child of 200 at 886, ending at 1086 and past 900, so the child
    // goes to 500 and is marked left for its own children.
    bool left = placed_left != 0;
    if (left) {
        at.x = p.x - cw;
        if (at.x < 0) left = false;
    }
    if (!left) {
        at.x = p.x + GetScaledWidth();
        if (at.x + cw > 0.9f * dw) {
            at.x = p.x - cw;
            left = true;
        }
    }
    child->placed_left = left ? 1 : 0;
    // The bottom limit is applied after the top one, so it wins for a child taller than the
    // allowed height.
    if (at.y < 0) at.y = 0;
    if (at.y + ch > 0.92f * dh) at.y = 0.92f * dh - ch;
    child->MoveTo(at);
}

// --- keys and pointer ---

int32_t cUIP_Tree::OnFocusGained() {
    cUI_Base::OnFocusGained();
    MarkForRedraw();
    return 1;
}

int32_t cUIP_Tree::OnFocusLost() {
    cUI_Base::OnFocusLost();
    MarkForRedraw();
    return 1;
}

// Keys go down to the innermost open pop-up, and only that one moves its selection.
int32_t cUIP_Tree::OnDown(int32_t state, float amount) {
    if (child != nullptr) return child->OnDown(state, amount);
    if (state == 0) return 1;
    bool moved = false;
    // The selected value is a row within the visible window and list_offset is the entry in its
    // first row; their sum is the entry chosen. With 12 entries and 10 rows, the selection goes
    // down to row 9, then the offset rises to 2, which ends on entry 11.
    if (selected + 1 < std::min(visible_rows, list_length)) {
        ++selected;
        moved = true;
    } else if (list_offset + 1 <= std::max(0, list_length - visible_rows)) {
        ++list_offset;
        moved = true;
    }
    if (moved) {
        PlaySound(MOVE_SOUND);
        MarkForRedraw();
    }
    return 1;
}

int32_t cUIP_Tree::OnUp(int32_t state, float amount) {
    if (child != nullptr) return child->OnUp(state, amount);
    if (state == 0) return 1;
    bool moved = false;
    // The selection climbs to the first row before the list scrolls back, the reverse of OnDown.
    if (selected > 0) {
        --selected;
        moved = true;
    } else if (list_offset > 0) {
        --list_offset;
        moved = true;
    }
    if (moved) {
        PlaySound(MOVE_SOUND);
        MarkForRedraw();
    }
    return 1;
}

int32_t cUIP_Tree::OnLeft(int32_t state, float amount) {
    if (state == 0) return 1;
    if (child != nullptr) {
        // A 0 from the child means it has nothing of its own left to close, so this tree closes
        // it. A child that has just closed its own nested pop-up answers 1 and stays, so one press
        // closes one level.
        if (child->OnLeft(state, amount) == 0) {
            CloseChild();
            SetFocusable(1);
            MarkForRedraw();
        }
        return 1;
    }
    // A tree with an owner leaves its own closing to whoever passed the key on.
    return owner != nullptr ? 0 : 1;
}

int32_t cUIP_Tree::OnRight(int32_t state, float amount) {
    if (state == 0) return 1;
    if (child != nullptr) return child->OnRight(state, amount);
    UIP_InfoItem* entry = GetSelectedItem();
    if (entry == nullptr || entry->type != UIP_InfoItem::TYPE_NESTED) return 1;
    // The child is created at this tree's place and moved beside it by PlaceChild, which needs the
    // size its layout has measured. A kind without a filler gives null, and the key then changes
    // nothing.
    child = CreateInfoTree(entry->sub_kind, this, *entry, nullptr);
    if (child != nullptr) {
        child->id.SetItemIndex(1);
        PlaceChild();
        child->SetFocusable(1);
        MarkForRedraw();
    }
    return 1;
}

int32_t cUIP_Tree::OnAccept(int32_t state, float amount) {
    // Accept acts on state 0, whereas the arrow keys ignore state 0 and act on the others.
    if (state != 0) return 1;
    if (child != nullptr) return child->OnAccept(state, amount);
    return AcceptSelected(amount);
}

int32_t cUIP_Tree::AcceptSelected(float amount) {
    UIP_InfoItem* entry = GetSelectedItem();
    if (entry == nullptr) return 1;
    if (entry->enabled == 0) return 0;
    // This must be set before the switch, because FollowLink reads linked_item both to resolve the
    // node and to tell the menu what it shows.
    linked_item = entry->linked_id;
    switch (entry->type) {
        case UIP_InfoItem::TYPE_FLOW_LINK: return FollowLink(*entry);
        case UIP_InfoItem::TYPE_ACTION: PlaySound(SELECT_SOUND); return RunItemAction(entry->action, *entry);
        default:
            if (child != nullptr) {
                if (child->OnLeft(1, amount) == 0) {
                    CloseChild();
                    SetFocusable(1);
                    MarkForRedraw();
                }
                return 1;
            }
            // OnRight opens a nested pop-up for a nested entry and does nothing for entries of
            // other types.
            OnRight(1, amount);
            return 1;
    }
}

int32_t cUIP_Tree::FollowLink(const UIP_InfoItem& entry) {
    cID node = cID::FromValue(static_cast<uint32_t>(entry.flow_node));
    // The node is a local copy, so the entry keeps its special value. A linked item with index 31
    // leads to 9996, even if it is a cup, as that test comes first; a cup with index 5 leads to
    // 7154. In other cases the node stays 611.
    if (node.GetItemIndex() == LINK_SPECIAL_NODE) {
        const uint16_t index = linked_item.GetItemIndex();
        if (index == 31 || index == 32)
            node.SetItemIndex(LINK_NODE_31_32);
        else if (linked_item.GetTypeIndex() == UI_KTCORE_TYPEID_Cup && index != 0)
            node.SetItemIndex(LINK_NODE_CUP);
    }
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    cUI_FlowNode* found = flow != nullptr ? flow->Find_Node_By_ID(node) : nullptr;
    // An unknown node, or no flow at all, still counts as handled.
    if (found == nullptr) return 1;
    cUI_FlowNode* opened = nullptr;
    if (found->AsksInfoSound()) {
        PlaySound(INFO_SOUND);
        opened = flow->Open_Menu(this, linked_item, found);
    } else {
        opened = flow->Open_Linked_Menu(this, linked_item, found);
    }
    if (opened != nullptr) opened->SetContextID(linked_item);
    return 1;
}

int32_t cUIP_Tree::OnClick(int32_t state, float x, float y) {
    // The nested pop-up must go first, or OnAccept would pass the click on to it instead of acting
    // on this tree. If the point is on no row, HoverAt leaves the selection alone and the entry
    // selected before is accepted.
    CloseChild();
    // A click on a row acts on that row, selected as the arrows would select it.
    HoverAt(x, y);
    return OnAccept(state, y);
}

int32_t cUIP_Tree::OnMouseHover() {
    cUI_Base::OnMouseHover();
    return 1;
}

int32_t cUIP_Tree::HoverAt(float x, float y) {
    OnMouseHover();
    if (x < GetLeft() || x > GetRight()) return 0;
    // Rows of 32 pixels from 20 below the top edge.
    const float below = y - (GetTop() + 20.0f);
    // Without this test a point up to 32 above the first row would also count as row 0, as the
    // conversion to an integer cuts towards zero.
    if (below < 0) return 0;
    // A point 90 below the top edge is 70 below the start of the rows; 70 / 32 cuts to row 2, the
    // third one shown.
    const int32_t row = static_cast<int32_t>(below / 32.0f);
    if (row >= std::min(visible_rows, item_count)) return 0;
    selected = row;
    MarkForRedraw();
    return 1;
}

int32_t cUIP_Tree::ResetDrawing() {
    background.RefreshLook();
    MarkForRedraw();
    return 1;
}

// This only sets marks. Texts are not measured again and the size stays until LayoutTree runs.
int32_t cUIP_Tree::Relayout() {
    ResetDrawing();
    change_flags |= CH_EVERYTHING;
    return 1;
}

void cUIP_Tree::TakeFocus() {
    cUI_System* ui = cUI_System::Get();
    // The focus is requested only when another element has it, so repeated calls do not set it
    // again.
    if (ui != nullptr && ui->GetFocusedElement() != this) ui->SetFocusedElement(this);
}

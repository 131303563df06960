/** @file cUIP_Tree.h The information pop-up: a boxed list of one-line entries about a game object, built in code. */
#pragma once

#include <cstdint>
#include <memory>

#include "cID.h"
#include "cUIP_Box.h"
#include "cUI_Base.h"

class cZE_Font;
class cZE_Texture;
class cUIP_Tree;

// One entry of a pop-up, as a filler fills it (100 bytes).
struct UIP_InfoItem {
    enum : int32_t { TYPE_FLOW_LINK = 1, TYPE_ACTION = 2, TYPE_NESTED = 3 };
    static constexpr size_t TEXT_BYTES = 64;

    int32_t type;       // 1 flow link, 2 item action, 3 nested pop-up; others only toggle the nested pop-up
    int32_t sub_kind;   // type 3: the nested pop-up's kind
    char text[TEXT_BYTES];
    cID linked_id;      // the object the entry stands for
    int32_t text_width; // measured width of the text + 1 (the layout sets it)
    int32_t icon_width; // set by the layout; not drawn
    int32_t flow_node;  // type 1: the flow node's ID value (low 16 bits 611 are resolved by the linked item)
    int32_t action;     // type 2: the item action 1-34
    int32_t enabled;    // a disabled entry is drawn faded and cannot be accepted
    int32_t show_icon;  // not drawn

    // The text cut to 63 characters and terminated.
    void SetText(const char* value);
};
static_assert(sizeof(UIP_InfoItem) == 100, "an entry is 100 bytes");

// A kind's filler: fills the tree (AllocItems, then the entries) for the owner and the item that asked; 0 when it
// filled nothing.
using UIP_TreeFiller = int32_t (*)(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// The front end's item actions: 0 refused, 1 done, 999 done and the shown game data changed.
using UIP_TreeActions = int32_t (*)(int32_t action, UIP_InfoItem& item);

// One texture's quads of the tree, drawn in the tree's batch after the tree's own (one texture per drawable).
class cUIP_TreeLayer : public cZE_Primitive {
public:
    void Reset() override;
    int32_t IsShown() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    // The owner submits the quads; the layer has nothing to do when its batch draws.
    int32_t Draw() override { return 0; }
    void GetID(cID& out) override;
    cZE_ZPlane_Texture* GetBatch() override;

    void SetOwner(cUIP_Tree* tree) { owner = tree; }

private:
    cUIP_Tree* owner = nullptr;
};

class cUIP_Tree : public cUI_Base {
public:
    static constexpr int32_t KINDS = 12;
    static constexpr int32_t DEFAULT_VISIBLE_ROWS = 10;
    // The topmost plane group (layer 20, its first batch) and the depth pop-ups draw at.
    static constexpr uint32_t PLANE_KEY = 21000;
    static constexpr int32_t PLANE_LAYER = 20;
    static constexpr int32_t DEPTH = 13;
    static constexpr int32_t TITLE_STRING = 487;
    static constexpr int32_t FOOTER_STRING = 513;
    static constexpr uint16_t HEADER_TEXTURE = 10320;
    static constexpr uint16_t KEY_TEXTURE = 10904;
    static constexpr uint16_t MOVE_SOUND = 14005;
    static constexpr uint16_t INFO_SOUND = 14006;
    static constexpr uint16_t SELECT_SOUND = 14002;
    static constexpr int32_t LINK_SPECIAL_NODE = 611;
    static constexpr uint16_t LINK_NODE_31_32 = 9996;
    static constexpr uint16_t LINK_NODE_CUP = 7154;
    static constexpr int32_t ACTION_UNSET = -1;
    // The highlight's colour bytes alpha, red, green, blue.
    static constexpr uint8_t HIGHLIGHT[4] = {255, 0, 150, 0};
    // The background box's corner colour (alpha, red, green, blue).
    static constexpr uint8_t BACKGROUND_TINT[4] = {255, 40, 50, 90};
    enum : uint32_t { TF_ITEMS_ALLOCATED = 1u << 0 };
    enum Layer : int32_t { LAYER_TEXT, LAYER_LINES, LAYER_KEY, LAYERS };

    cUIP_Tree();
    ~cUIP_Tree() override;
    cUIP_Tree(const cUIP_Tree&) = delete;

    // --- the fillers and the item actions the front end sets ---
    // Kinds 1-11; 0, 6 and others refused (false). A null function clears the kind.
    static bool SetFiller(int32_t kind, UIP_TreeFiller filler);
    static UIP_TreeFiller GetFiller(int32_t kind);
    static void SetItemActions(UIP_TreeActions actions);
    // Codes 2, 12 and 13 answer 1 and 27 answers 0 without the front end; others its answer (0 without one).
    static int32_t RunItemAction(int32_t action, UIP_InfoItem& item);

    // A new pop-up of `kind` for `owner`, placed at `position` (null: the owner's place); null when the kind has no
    // filler or it filled nothing (nothing is left of the half-built tree).
    static cUIP_Tree* CreateInfoTree(int32_t kind, cUI_Base* owner, const UIP_InfoItem& item, const ZVec3f* position);
    // `count` cleared entries, each enabled; VisibleRows becomes at most `count`.
    void AllocItems(int32_t count);
    // Measures the texts, sizes the tree, joins its planes, keeps it on the display and draws it. 1.
    int32_t LayoutTree();
    // The open nested pop-up beside this tree at its selected row, within 90% of the display across and 92% down.
    void PlaceChild();

    // --- primitive and element slots ---
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override { return nullptr; }
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t state, float amount) override;
    int32_t OnRight(int32_t state, float amount) override;
    int32_t OnUp(int32_t state, float amount) override;
    int32_t OnDown(int32_t state, float amount) override;
    int32_t OnAccept(int32_t state, float amount) override;
    int32_t OnClick(int32_t state, float x, float y) override;
    int32_t OnMouseHover() override;
    // The pointer at (x, y) of the view: the row under it becomes the selected one.
    int32_t HoverAt(float x, float y);
    int32_t Relayout();
    int32_t ResetDrawing();
    void TakeFocus();
    // Position and matrix translation at once, marked moved and for a redraw (with or without a ready UI).
    void MoveTo(const ZVec3f& p);

    // --- members ---
    uint32_t GetTreeFlags() const { return tree_flags; }
    int32_t GetItemCount() const { return item_count; }
    // Entry i of the list, or null outside it.
    UIP_InfoItem* GetItem(int32_t i) { return i >= 0 && i < item_count ? &items[static_cast<size_t>(i)] : nullptr; }
    UIP_InfoItem* GetSelectedItem() { return GetItem(list_offset + selected); }
    cUI_Base* GetOwner() const { return owner; }
    int32_t GetTreeKind() const { return kind; }
    int32_t GetTextWidth() const { return text_width; }
    int32_t GetSelected() const { return selected; }
    void SetSelected(int32_t row) { selected = row; }
    int32_t GetVisibleRows() const { return visible_rows; }
    void SetVisibleRows(int32_t rows) { visible_rows = rows; }
    int32_t GetListLength() const { return list_length; }
    int32_t GetListOffset() const { return list_offset; }
    void SetListOffset(int32_t offset) { list_offset = offset; }
    cUIP_Tree* GetChild() const { return child; }
    bool IsPlacedLeft() const { return placed_left != 0; }
    void SetPlacedLeft(bool left) { placed_left = left ? 1 : 0; }
    cID GetLinkedItem() const { return linked_item; }
    cUIP_Box& GetBackground() { return background; }
    cUIP_TreeLayer& GetLayer(Layer which) { return layers[which]; }
    int32_t GetRowHeight() const { return row_height; }
    int32_t GetMarginLeft() const { return margin_left; }
    int32_t GetMarginRight() const { return margin_right; }
    int32_t GetMarginTop() const { return margin_top; }
    int32_t GetMarginBottom() const { return margin_bottom; }
    int32_t GetHighlightOffset() const { return highlight_offset; }
    int32_t GetHighlightInset() const { return highlight_inset; }
    // Entries drawn: VisibleRows, or fewer past the end of the list.
    int32_t ShownRows() const;
    bool IsMarkedForRedraw() const { return (change_flags & CH_REDRAW) != 0; }
    void MarkForRedraw() { change_flags |= CH_REDRAW; }
    // A silent pop-up plays no move or select sound.
    void SetSilent(bool on) { SetStateBit(SF_SILENT, on ? 1 : 0); }
    // The display's size the placement keeps to: the current display's, else the UI's view.
    static void DisplaySize(float& width, float& height);

private:
    void CloseChild();
    void PlaySound(uint16_t index) const;
    int32_t AcceptSelected(float amount);
    int32_t FollowLink(const UIP_InfoItem& entry);
    cZE_Texture* AtlasTexture() const;
    void DrawTexts(cZE_ZPlane_Texture* batch, float w);
    void DrawImages(cZE_ZPlane_Texture* batch, float w);

    uint32_t tree_flags = 0;
    int32_t item_count = 0;
    cUI_Base* owner = nullptr;
    std::unique_ptr<UIP_InfoItem[]> items;
    int32_t kind = 0;
    int32_t text_width = -1;
    int32_t selected = 0;
    int32_t visible_rows = DEFAULT_VISIBLE_ROWS;
    cUIP_Tree* child = nullptr;
    int32_t placed_left = 0;
    cUIP_Box background;
    int32_t margin_left = 10;
    int32_t margin_right = 50;
    int32_t row_height = 30;
    int32_t margin_top = 30;
    int32_t margin_bottom = 50;
    cZE_Font* item_font = nullptr;
    cZE_Font* title_font = nullptr;
    int32_t highlight_offset = 16;
    int32_t highlight_inset = 4;
    int32_t text_raise = 0;
    int32_t list_length = 0;
    int32_t list_offset = 0;
    cID linked_item;
    cUIP_TreeLayer layers[LAYERS];
};

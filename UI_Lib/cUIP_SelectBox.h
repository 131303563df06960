/** @file cUIP_SelectBox.h The select box: one entry of a bound list between two arrows, stepped by the side keys. */
#pragma once

#include <cstdint>
#include <string>

#include "cNDS_Store.h"
#include "cUIP_Frame.h"
#include "cUIP_TextLine.h"

class cBPC_Reader;
class cZE_Font;
class cZE_Texture;

// What a select box in linked-list mode steps through when it is linked to a sheet: its columns, one current,
// each with its title. The spreadsheet answers it.
class cUIP_SheetColumns {
public:
    virtual ~cUIP_SheetColumns() = default;
    virtual int32_t GetSheetColumnCount() = 0;
    virtual void SetCurrentSheetColumn(int32_t column) = 0;
    // Null or empty when the column has no title.
    virtual const char* GetSheetColumnTitle(int32_t column) = 0;
};

// The icon a select box shows beside its text: one quad from its own texture page, in that page's batch.
class cUIP_SelectIcon : public cZE_Primitive {
public:
    cUIP_SelectIcon() { cUIP_SelectIcon::Reset(); }
    void Reset() override;
    int32_t IsShown() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void GetID(cID& out) override;
    cZE_ZPlane_Texture* GetBatch() override;
    int32_t Draw() override;
    // The owner's next look: the page's rectangle `uv` at (x, y) of the owner's transform, w x h; none for a null
    // page.
    void Show(cUI_Base* owner, cZE_Texture* page, const float uv[4], float x, float y, float w, float h);
    // Into the batch of the page in the owner's layer; nowhere without a page.
    void Join(cUI_Base* owner, cZE_Texture* page);
    void Leave(cZE_ZPlane_System* layers);
    const float* GetPlace() const { return place; }

private:
    cUI_Base* owner = nullptr;
    float rect[4] = {0, 0, 1, 1};
    float place[4] = {0, 0, 0, 0};
};

class cUIP_SelectBox : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 52;
    static constexpr uint32_t CLICK_SOUND = 14002;  // of sound resources (kind 4)
    static constexpr uint32_t STEP_SOUND = 14005;
    static constexpr int32_t PAGE = 2;
    // Item bindings outside the primer table's contexts and fields are none.
    static constexpr int32_t ITEM_CONTEXTS = 46;
    static constexpr int32_t ITEM_FIELDS = 1278;
    enum : uint32_t {
        SB_RIGHT_PRESSED = 1u << 0,
        SB_LEFT_PRESSED = 1u << 1,
        SB_ALIGN_SHIFT = 2,
        SB_ALIGN_MASK = 7u << 2,
        SB_LINKED_LIST = 1u << 5,
        SB_PAGE_SHIFT = 6,
        SB_PAGE_MASK = 0xFFu << 6,
        SB_STYLE_SHIFT = 14,
        SB_STYLE_MASK = 3u << 14,
        SB_ACTIVATED = 1u << 16,
        SB_UPPER = 1u << 17,
        SB_COUNTER = 1u << 18,
        SB_NO_WRAP = 1u << 19,
    };
    enum : int32_t { STYLE_BAR = 0, STYLE_ARROWS = 1 };
    enum : int32_t { LOOK_NORMAL = 0, LOOK_FOCUSED = 1, LOOK_LEFT_PRESSED = 2, LOOK_RIGHT_PRESSED = 3 };
    // The class-wide look: edge width, text baseline, pressed-arrow shift, icon base, the bar's pieces (left,
    // middle, right) and the arrows (left, right) per look, texture rectangles (u0, v0, u1, v1) of a 512-texel page.
    struct Style {
        float edge;
        float baseline;
        float pressed_shift;
        float icon_y;
        float bar[4][3][4];
        float arrows[4][2][4];
    };
    static Style style;
    static void ResetStyle();

    cUIP_SelectBox();
    ~cUIP_SelectBox() override;

    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    // The data exchange: the press slot, linked-list mode or the element's own refresh and the item binding's
    // submission.
    int32_t RefreshNDS() override;
    cNDS_Store* GetStore() override { return &store; }
    int32_t* GetValuePtr() override { return &value; }
    const char* GetTextPtr() override { return text.c_str(); }
    void SetDataText(const char* value_text) override { SetText(value_text); }
    // The icon page (a negative one is refused) and its rectangle.
    int32_t OnSetBitmap(const cUI_Picture& picture) override;
    int32_t GetPendingSelect() override { return (box_flags & SB_ACTIVATED) != 0 ? 1 : 0; }
    void ClearPendingSelect() override { box_flags &= ~SB_ACTIVATED; }
    int32_t Invalidate() override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t state, float amount) override;
    int32_t OnRight(int32_t state, float amount) override;
    int32_t OnAccept(int32_t state, float amount) override;
    // The step keys: forward (the start slot's key) and back (the auxiliary key) step whatever the key's state.
    int32_t OnStart(int32_t state, float amount) override;
    int32_t OnAuxInput(int32_t state, float amount) override;
    // Left of the left edge steps back, from the right edge on forward; the focus comes here first.
    int32_t OnClick(int32_t state, float x, float y) override;
    int32_t RefreshLook() override { return Invalidate(); }
    int32_t MoveRight(int32_t count, float amount) override;
    int32_t MoveLeft(int32_t count, float amount) override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_SelectBox& operator=(const cUIP_SelectBox& source);

    int32_t Relayout() { return RefreshLook(); }
    // Upper-cased when asked; measured again only when it changed; null or empty: none.
    void SetText(const char* value_text);
    // The font the reference names, else the default font (whose reference is then kept); null without fonts.
    cZE_Font* GetFont();
    // The target element takes the selected item; 1 when there is one.
    int32_t SendLinked();

    const std::string& GetText() const { return text; }
    int32_t GetValue() const { return value; }
    float GetTextWidth() const { return text_width; }
    uint32_t GetBoxFlags() const { return box_flags; }
    void SetBoxFlag(uint32_t bit, bool on) { box_flags = on ? (box_flags | bit) : (box_flags & ~bit); }
    int32_t GetStyle() const { return static_cast<int32_t>((box_flags & SB_STYLE_MASK) >> SB_STYLE_SHIFT); }
    int32_t GetTextAlign() const { return static_cast<int32_t>((box_flags & SB_ALIGN_MASK) >> SB_ALIGN_SHIFT); }
    int32_t GetIconPage() const { return static_cast<int32_t>((box_flags & SB_PAGE_MASK) >> SB_PAGE_SHIFT); }
    int32_t GetItemField() const { return item_field; }
    int32_t GetItemContext() const { return item_context; }
    int32_t GetStep() const { return step; }
    float GetFontSize() const { return font_size; }
    float GetTextY() const { return text_y; }
    const float* GetIconUV() const { return icon_uv; }
    const uint8_t* GetTextColour(int32_t n) const { return text_colours[n & 1]; }
    const uint16_t* GetFontRef() const { return font_ref; }
    void SetFontRef(uint16_t index, uint16_t use) {
        font_ref[0] = index;
        font_ref[1] = use;
    }
    const cUIP_TextLine& GetTextLine() const { return text_line; }
    const cUIP_SelectIcon& GetIcon() const { return icon; }

    static cUI_Base* Create() { return new cUIP_SelectBox(); }
    // The node header and frame block, the record's bits, item binding, colours and font, the event blocks;
    // 0 (the file failed) without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    cZE_Texture* PageTexture() const;
    // The icon's texture page; null for none or a page that is not loaded.
    cZE_Texture* IconPage() const;
    bool HasItemBinding() const;
    bool IsRangeField() const;
    int32_t ChooseLook() const;
    // One step of the selection, the arrow's look set first; 1.
    int32_t StepSelection(bool forward, int32_t key_state);
    // The scene's press slot holds another element: the list starts again.
    bool PressedElsewhere() const;
    void RecordPress();
    void DrawBar(cZE_ZPlane_Texture* batch, cZE_Font* f);
    void DrawArrows(cZE_ZPlane_Texture* batch, cZE_Font* f);
    void ShowText(cZE_Font* f, float x, float y);
    int32_t RefreshLinkedList();

    uint32_t box_flags = 0;
    std::string text;
    int32_t value = 0;
    float text_width = 0;
    cZE_Font* font = nullptr;
    uint16_t font_ref[2] = {0, 0};
    float font_size = 60.0f;
    float text_y = 0;
    cNDS_Store store;
    int32_t item_field = 0;
    int32_t item_context = 0;
    float icon_uv[4] = {0, 0, 1, 1};
    int32_t step = 0;
    uint8_t text_colours[2][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}};
    cUIP_SelectIcon icon;
    cUIP_TextLine text_line;
    // The icon's page failed this draw: the draw ends with 0.
    bool icon_missing = false;
};

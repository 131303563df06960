/** @file cUIP_Button.h The push button: a captioned three-piece bar or an icon, toggled and submitted by accept. */
#pragma once

#include <cstdint>
#include <string>

#include "cUIP_Frame.h"
#include "cUIP_TextLine.h"
#include "cUI_ToolTipLink.h"

class cBPC_Reader;
class cZE_Font;
class cZE_Texture;

class cUIP_Button : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 28;
    static constexpr uint32_t CLICK_SOUND = 14002;  // of sound resources (kind 4)
    static constexpr int32_t NO_MIN_WIDTH = -1;
    enum : uint32_t {
        BF_ACTIVATED = 1u << 0,
        BF_PRESSED = 1u << 1,
        BF_ANCHOR_SHIFT = 2,
        BF_ANCHOR_MASK = 3u << 2,
        BF_STYLE_SHIFT = 4,
        BF_STYLE_MASK = 7u << 4,
        BF_ALIGN_SHIFT = 7,
        BF_ALIGN_MASK = 3u << 7,
        BF_FOCUS_DRAWN = 1u << 9,
    };
    enum : int32_t { STYLE_BAR = 0, STYLE_INFO = 1, STYLE_ICON_FIRST = 2, STYLE_ICON_LAST = 4 };
    enum : int32_t { LOOK_NORMAL = 0, LOOK_PRESSED = 1, LOOK_FOCUSED = 2 };
    // The class-wide look: the bar's pieces (left cap, middle, right cap) per look and the icons' rectangles per
    // icon style and look (normal, focused, pressed), texture rectangles (u0, v0, u1, v1) of a 512-texel page;
    // the caption's baseline lies at 20 plus the offset.
    struct Style {
        float bar[3][3][4];
        float icons[3][3][4];
        float caption_offset;
    };
    static Style style;
    static void ResetStyle();

    cUIP_Button();
    ~cUIP_Button() override;

    // Rebuilds the bar and its caption, or the icon, when asked or when the focus changed since the last draw;
    // 0 when nothing was asked or without the texture page.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // No highlight pulse.
    int32_t Tick(int32_t) override { return 1; }
    int32_t* GetValuePtr() override { return &state; }
    void SetDataValue(int32_t value) override { state = value; }
    // The binding reads the activated bit as its submission and clears it after the exchange.
    int32_t GetPendingSelect() override { return (button_flags & BF_ACTIVATED) != 0 ? 1 : 0; }
    void ClearPendingSelect() override { button_flags &= ~BF_ACTIVATED; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t state, float amount) override;
    int32_t OnRight(int32_t state, float amount) override;
    int32_t OnUp(int32_t state, float amount) override;
    int32_t OnDown(int32_t state, float amount) override;
    // Down: the state flips and the pressed look shows. Up: the click, then the open pop-up's answer, the info
    // style's pop-up, or the submission and the exit.
    int32_t OnAccept(int32_t state, float amount) override;
    int32_t OnBack(int32_t state) override;
    // On the release an info-style button opens its item's information pop-up, or closes the open one.
    int32_t OnInfo(int32_t state, float amount) override;
    int32_t CollectTexts(cUI_TextList& list) override;
    int32_t RefreshLook() override;
    // Not the pop-up, the pressed look or the font; the copy is not activated.
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Button& operator=(const cUIP_Button& source);

    int32_t ClosePopup();
    cUI_Base* GetPopup() const { return popup.Get(); }
    // A new look and a new place.
    int32_t Relayout();
    // Ignored before the resource manager exists; the width of an empty caption is 2, an odd one is made even.
    void SetCaption(const char* text);
    // The middle piece's width without its 4 spare pixels.
    int32_t GetButtonWidth() const { return ButtonWidth(caption_width, min_width); }
    // The caption's width for a measured one: 2 for none, one more when its whole part is odd.
    static float EvenCaptionWidth(float measured, bool empty);
    // No minimum (-1): the caption's whole width; else the larger of the two in whole pixels, rounded down to even.
    static int32_t ButtonWidth(float caption_width, int32_t min_width);
    // The default font, kept from its first use; null without a font manager.
    cZE_Font* GetFont();
    int32_t DrawIcon();

    int32_t GetState() const { return state; }
    uint32_t GetButtonFlags() const { return button_flags; }
    int32_t GetStyle() const { return static_cast<int32_t>((button_flags & BF_STYLE_MASK) >> BF_STYLE_SHIFT); }
    int32_t GetAnchorCode() const { return static_cast<int32_t>((button_flags & BF_ANCHOR_MASK) >> BF_ANCHOR_SHIFT); }
    int32_t GetCaptionAlign() const { return static_cast<int32_t>((button_flags & BF_ALIGN_MASK) >> BF_ALIGN_SHIFT); }
    void SetStyle(int32_t value) { SetField(BF_STYLE_MASK, BF_STYLE_SHIFT, value); }
    void SetAnchorCode(int32_t value) { SetField(BF_ANCHOR_MASK, BF_ANCHOR_SHIFT, value); }
    void SetCaptionAlign(int32_t value) { SetField(BF_ALIGN_MASK, BF_ALIGN_SHIFT, value); }
    const std::string& GetCaption() const { return caption; }
    float GetCaptionWidth() const { return caption_width; }
    int32_t GetMinWidth() const { return min_width; }
    void SetMinWidth(int32_t value) { min_width = value; }
    int32_t GetTextureIndex() const { return texture_index; }
    const cUIP_TextLine& GetCaptionLine() const { return caption_line; }

    static cUI_Base* Create() { return new cUIP_Button(); }
    // The node header and frame block, the caption from the scene's strings, anchor, style, alignment and minimum
    // width, the event blocks; 0 (the file failed) without the texture page.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    cZE_Texture* PageTexture() const;
    void SetField(uint32_t mask, uint32_t shift, int32_t value) {
        button_flags = (button_flags & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
    }
    // The look this draw shows, bit 9 kept as the focus it drew.
    int32_t ChooseLook();

    uint32_t button_flags = 0;
    int32_t state = 1;
    cZE_Font* font = nullptr;
    std::string caption;
    float caption_width = 0;
    int32_t texture_index = 2;
    int32_t min_width = 100;
    cUI_ToolTipHolder popup;
    cUIP_TextLine caption_line;
};

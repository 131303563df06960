/** @file cUI_Text.h The text element: a string in one of the engine's fonts, its modes, editing and the on-screen keyboard. */
#pragma once

#include <string>

#include "cUI_Base.h"
#include "cUI_ToolTipLink.h"

class cBPC_Reader;
class cUIP_Title;
class cZE_Font;

class cUI_Text : public cUI_Base {
public:
    static constexpr uint32_t EXTRA_SIZE = 68;
    static constexpr size_t TYPED_LIMIT = 19;
    static constexpr size_t KEYBOARD_LIMIT = 1023;
    enum : int32_t { MODE_WRAP = 0, MODE_BLOCK = 1, MODE_TICKER = 2, MODE_NORMAL = 3 };
    // Text flags.
    enum : uint32_t {
        TXF_ALIGN_MASK = 3u,
        TXF_MODE_SHIFT = 2,
        TXF_MODE_MASK = 7u << 2,
        TXF_EDITABLE = 1u << 5,
        TXF_COLOUR_REDRAWS = 1u << 6,
        TXF_BOX = 1u << 7,
    };
    // Text options.
    enum : uint32_t {
        TXO_UPPER = 1u << 8,
        TXO_PENDING = 1u << 9,
        TXO_MAX_SHIFT = 10,
        TXO_MAX_MASK = 0x3FFu << 10,
        TXO_EDITED = 1u << 20,
        TXO_CARET = 1u << 21,
        TXO_BIT22 = 1u << 22,
        TXO_BIT23 = 1u << 23,
        TXO_BIT24 = 1u << 24,
    };

    cUI_Text();
    ~cUI_Text() override;

    int32_t Draw() override;                                                   // 11
    int32_t IsDynamic() override;                                              // 13
    int32_t IsDynamicNow() override { return IsDynamic(); }                    // 14
    void BeforeAttach(cZE_ZPlane_Texture* batch) override;                     // 20
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;                 // 21
    int32_t GetQuadCount() override;                                           // 34
    cUI_Base* Clone() const override;                                          // 36
    void ReleaseMembers() override;                                            // 38
    int32_t CanFocus() override;                                               // 67
    const char* GetTextPtr() override { return text.empty() ? nullptr : text.c_str(); }  // 114
    void SetDataText(const char* t) override { SetText(t); }                  // 116
    int32_t GetPendingSelect() override { return (options & TXO_PENDING) != 0 ? 1 : 0; }  // 122
    void ClearPendingSelect() override { options &= ~TXO_PENDING; }           // 123
    int32_t IsNavigable() override;                                            // 138
    int32_t OnFocusGained() override;                                          // 144
    int32_t OnFocusLost() override;                                            // 145
    int32_t OnLeft(int32_t state, float amount) override;                      // 159
    int32_t OnRight(int32_t state, float amount) override;                     // 160
    int32_t OnUp(int32_t state, float amount) override;                        // 161
    int32_t OnDown(int32_t state, float amount) override;                      // 162
    int32_t OnAccept(int32_t state, float amount) override;                    // 163
    int32_t OnBack(int32_t state) override;                                    // 164
    int32_t OnInfo(int32_t state, float amount) override;                      // 166
    void OnSceneEnter() override;                                              // 187
    void ReplaceID(cID from, cID to) override;                                 // 188
    cZE_Primitive* GetTextPrimitive() override;                                // 189
    // Created on first use, on the element's layer.
    cUIP_Title* GetTitle();                                                    // 190
    void DeleteTitle();                                                        // 191
    int32_t ApplyClip() override;                                              // 194
    int32_t CollectTexts(cUI_TextList& list) override;                         // 202
    void SetAspect(int32_t a, int32_t b) override;                             // 204
    void CopyFrom(const cUI_Base& source) override;                            // 206
    float GetTextWidth() const { return text_width; }                          // 208
    void SetTextWidth(float w) { text_width = w; }                             // 209
    // One corner's colour from a word whose bytes are alpha, red, green, blue from the lowest.
    void SetCornerColour(int32_t corner, uint32_t argb);                       // 210
    // The line height, or in wrapped mode the height of the laid-out text (measured once per text).
    float GetTextHeight();                                                     // 211

    // 0 for a null text; an empty one shows a single blank.
    int32_t SetText(const char* t);
    const std::string& GetText() const { return text; }
    // The font by its ID (its item is the font manager's number).
    void SetFontID(cID id);
    cID GetFontID() const { return font_id; }
    cZE_Font* Get_Font();
    void SetTextMode(int32_t mode);
    // The size the sequences give the text.
    float GetTextSize() const { return text_size; }
    void SetTextSize(float size) { text_size = size; }
    int32_t GetTextMode() const { return static_cast<int32_t>((flags_text & TXF_MODE_MASK) >> TXF_MODE_SHIFT); }
    int32_t GetAlignmentMode() const { return static_cast<int32_t>(flags_text & TXF_ALIGN_MASK); }
    uint32_t GetTextFlags() const { return flags_text; }
    uint32_t GetTextOptions() const { return options; }
    void SetTextFlags(uint32_t value) { flags_text = value; }
    void SetTextOptions(uint32_t value) { options = value; }
    // The on-screen keyboard's limit for the text this key types into.
    int32_t GetMaxLength() const { return static_cast<int32_t>((options & TXO_MAX_MASK) >> TXO_MAX_SHIFT); }
    cID GetLinkedTextID() const { return linked_text; }
    // The open tool tip, or null.
    cUI_Base* GetToolTip() const { return tool_tip.Get(); }
    float GetLineHeight() const { return line_height; }
    // Wrapped mode: the text's height laid out in the element's width; other modes the font's line height.
    float MeasureText();
    // 1 when the text (upper-cased as this element would show it) is not wider than the element; also 1 for a
    // null text or without a font.
    int32_t FitsWidth(const char* t);
    // Ticker: the horizontal offset of the text, the first character shown and the part of the text shown.
    float GetScrollOffset() const { return scroll_offset; }
    size_t GetScrollStart() const { return scroll_start; }
    const std::string& GetTickerText() const { return ticker; }
    // A typed character (editable texts only): a byte of the language's code page; 0 stands for a character the
    // page cannot hold, which is refused. The text takes up to its menu's maximum length (19 without one).
    int32_t OnChar(int32_t code);
    // The typed byte as a character of the current map; 0 for none (a byte the map does not hold, or "?").
    static char FilterChar(int32_t code);
    // What the last typed character met: the field says so while it lasts.
    enum TypedNotice : int32_t { TYPED_TAKEN = 0, TYPED_UNHELD = 1, TYPED_FULL = 2 };
    int32_t GetTypedNotice() const { return typed_notice; }
    size_t GetTypedLimit() const { return GetMaxLength() > 0 ? static_cast<size_t>(GetMaxLength()) : TYPED_LIMIT; }

    static cUI_Base* Create() { return new cUI_Text(); }
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    // This element is a key of the on-screen keyboard: types its caption into the linked text.
    void KeyPress();
    void Measure();
    // The ticker moves one frame on (ticker mode only).
    void TickerStep();
    // The glyphs laid out for this text, into the layers' quads.
    void Submit(cZE_Font& f, uint32_t colour);
    // The title follows the element: its transform at the element's position, layer and corner 0's alpha.
    void PlaceTitle(uint8_t alpha);
    // The title off the layers and deleted.
    void DropTitle();

    uint32_t flags_text = 0;
    uint32_t options = 0;
    std::string text;
    float scroll_speed = 1;
    float factors[2] = {1, 1};
    uint8_t option_bytes[4] = {255, 0, 0, 0};
    float measured_height = 0;
    float text_size = 0.2f;
    cID font_id;
    cZE_Font* font = nullptr;
    float text_width = 0;
    cID linked_text;
    float line_height = 23;
    cUIP_Title* title = nullptr;
    cUI_ToolTipHolder tool_tip;
    // Ticker: offset of the first character shown, its index and the characters that fit the box.
    float scroll_offset = 0;
    float scroll_position = 0;
    size_t scroll_start = 0;
    int32_t typed_notice = TYPED_TAKEN;
    std::string ticker;
};

// The game's own string with this number (the placeholder of empty name fields is 328); null when none. The game
// core installs the look-up.
using UI_GameStringFinder = const char* (*)(int32_t number);
void UI_SetGameStringFinder(UI_GameStringFinder finder);

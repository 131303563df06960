/** @file cUIP_Title.h The caption a text element or panel owns: its block from the menu file, its text and its glyph quads. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"
#include "cZE_Primitive.h"

class cBPC_Reader;
class cUI_Base;
class cZE_ZPlane_Texture;

class cUIP_Title : public cZE_Primitive {
public:
    static constexpr uint32_t BLOCK_SIZE = 28;
    // Its own flag word.
    enum : uint32_t {
        TF_OPTIONS_MASK = 3u,
        TF_INVALID = 1u << 2,
        TF_MATRIX = 1u << 3,
        TF_OPTION4 = 1u << 4,
        TF_COLOURS = 1u << 5,
    };

    cUIP_Title() { cUIP_Title::Reset(); }
    ~cUIP_Title() override = default;

    void Reset() override;
    // Shown with its owner (always without one).
    int32_t IsShown() override;
    // Static glyph quads of the UI's default font, rebuilt only when the owner or the title is marked: 1, or 0
    // without a default font.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 0; }
    int32_t IsDynamicNow() override { return 0; }
    void GetID(cID& out) override;
    // The batch of its plane key when the scene has it, else the one of the owner's layer for the font's texture.
    cZE_ZPlane_Texture* GetBatch() override;
    // The characters other than spaces.
    int32_t GetQuadCount() override;
    // Reads the title block (the 28 bytes and the two u16 after them); 0 without an element.
    // A NaN or infinite layout value fails `file` (the element's load) and reads as 0.
    int32_t Load(const uint8_t* block, cUI_Base* element, cBPC_Reader& file);
    // The look, offsets and width of `source`, marked changed, then its text.
    void CopyFrom(const cUIP_Title& source);
    // A null or empty text keeps the present one; otherwise it is measured in the default font and given a quad
    // slot per character.
    void SetText(const char* value);
    float GetTextWidth() const { return text_width; }
    uint32_t GetAlignment() const { return title_flags & TF_OPTIONS_MASK; }
    // Four colour bytes: alpha, red, green, blue.
    void SetColour(const uint8_t colour[4]);
    const uint8_t* GetColour() const { return colour; }
    uint32_t GetTitleFlags() const { return title_flags; }
    void SetTitleFlags(uint32_t value) { title_flags = value; }
    const float* GetLayout() const { return layout; }
    const uint8_t* GetOptions() const { return options; }
    const std::string& GetText() const { return text; }
    cUI_Base* GetOwner() const { return owner; }
    void SetOwner(cUI_Base* element) { owner = element; }

private:
    uint32_t title_flags = 0;
    uint8_t colour[4] = {255, 255, 255, 255};
    float layout[4] = {-200, 15, 1, 1};
    uint8_t options[4] = {255, 0, 0, 0};
    cUI_Base* owner = nullptr;
    std::string text;
    float text_width = 0;
};

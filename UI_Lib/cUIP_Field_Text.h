/** @file cUIP_Field_Text.h The text cell: a primed text in the chain's font, aligned, with a link bar under linked items. */
#pragma once

#include <string>

#include "cUIP_Field.h"

class cUI_Scene;
class cZE_Font;

class cUIP_Field_Text : public cUIP_Field {
public:
    // Options bits.
    enum : uint32_t { TO_BLOCK = 1u << 0, TO_ALIGN_SHIFT = 1, TO_ALIGN_MASK = 3u << 1, TO_UPPER = 1u << 3 };
    enum : uint32_t { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };
    static constexpr const char* NOT_LOCALISED = "Not Localised";

    cUIP_Field_Text();
    ~cUIP_Field_Text() override;

    void CopyFrom(const cUIP_Field& source) override;
    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    void ApplyColours(const cZE_QuadColours& block) override;
    int32_t DrawSimple(int32_t row, float x, float y) override;
    // After a simple draw at (x, y) of the owner: the scene's tool tip shows the text, or hides when it was this cell's.
    void OfferToolTip(float x, float y);
    int32_t Draw(int32_t row, float x, float y) override;

    // The 60-byte text record; the string index is looked up in the scene's string table (0: one space; beyond
    // the table, or without a scene: "Not Localised"). False when the record is short.
    bool ReadTextRecord(cBPC_Reader& file, const cUI_Scene* strings);
    bool ReadTextRecord(const uint8_t* data, size_t size, size_t& offset, const cUI_Scene* strings);

    // A null text is ignored, an empty one frees the string; another text is kept (upper-cased when the chain
    // asks) and the drawable reset. True when the text changed.
    bool SetText(const char* t);
    const std::string& GetText() const { return text; }

    // --- through the template chain ---
    uint32_t GetOptions() const { return LastText().options; }
    uint32_t GetAlignment() const { return (GetOptions() & TO_ALIGN_MASK) >> TO_ALIGN_SHIFT; }
    int32_t GetDisplayKind() const { return LastText().display_kind; }
    // The chain's font; a chain without one takes the UI's default font and keeps it. Null when none is loaded.
    cZE_Font* GetFont();
    cID GetFontID() const { return LastText().font_id; }
    // From the first field of the chain (this one included) that takes its colour from data, else the last.
    void GetTextColour(uint8_t out[4]) const;

    // --- own members ---
    void SetOptions(uint32_t value) { options = value & 0xFu; }
    uint32_t GetOwnOptions() const { return options; }
    void SetFontID(cID id) { font_id = id; }
    void SetDisplayKind(int32_t k) { display_kind = k; }
    void SetTextColour(const uint8_t c[4]);
    const uint8_t* GetOwnTextColour() const { return text_colour; }
    const uint8_t* GetShadowColour() const { return shadow_colour; }
    const float* GetRecordFloats() const { return record_floats; }
    uint32_t GetReservedWord() const { return reserved_word; }

protected:
    bool TakePrimed(const Primed& primed) override;
    bool PrimesWithSubmit() const override { return true; }
    bool NeedsStoreItem() const override { return false; }
    int32_t PrimeDisplayKind() const override { return GetDisplayKind(); }

private:
    void Defaults();
    const cUIP_Field_Text& LastText() const;
    // The drawing colour: the text colour or the band, opaque, dimmed for a squad player the live match dims.
    uint32_t DrawColour(int32_t row) const;
    // The owner list has the focus; `row_cursor`: its cursor covers whole rows.
    bool OwnerFocused(bool& row_cursor) const;

    uint32_t options = 0;
    cID font_id;
    std::string text;
    float record_floats[2] = {0, 0};
    uint8_t shadow_colour[4] = {255, 0, 0, 0};
    uint8_t text_colour[4] = {255, 255, 255, 255};
    int32_t display_kind = 0;
    uint32_t reserved_word = 0;
};

/** @file cUIP_TextLine.h One line of text a panel draws beside itself in a font of its choice, in a batch of the font's page. */
#pragma once

#include <cstdint>
#include <string>

#include "cZE_Primitive.h"

class cUI_Base;
class cZE_Font;
class cZE_ZPlane_System;
struct ZE_TextureUseTable;

class cUIP_TextLine : public cZE_Primitive {
public:
    cUIP_TextLine() { cUIP_TextLine::Reset(); }
    ~cUIP_TextLine() override = default;

    // No text, font or owner.
    void Reset() override;
    // Shown with its owner; never without one.
    int32_t IsShown() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void GetID(cID& out) override;
    // The batch of the font's page in the owner's layer.
    cZE_ZPlane_Texture* GetBatch() override;
    // Rebuilds the glyph quads when the owner handed over a new look; the old ones go when there is no text.
    int32_t Draw() override;

    // The owner's next look: the text at (x, y) of the owner's drawing transform, in the font and colour (bytes
    // alpha, red, green, blue from the lowest). An empty text or a null font shows nothing.
    void Show(cUI_Base* owner, cZE_Font* font, const char* text, float x, float y, uint32_t colour);
    // Joins the owner's layers in the batch of the font's page; off them again; one texture use on the owner's layer.
    void Join(cUI_Base* owner, cZE_Font* font);
    void Leave(cZE_ZPlane_System* layers);
    void RegisterTexture(ZE_TextureUseTable* table, cUI_Base* owner, cZE_Font* font);

    const std::string& GetText() const { return text; }
    float GetX() const { return pen[0]; }
    float GetY() const { return pen[1]; }
    uint32_t GetColour() const { return colour; }
    cZE_Font* GetFont() const { return font; }

private:
    void TakeOwner(cUI_Base* element, cZE_Font* with);

    cUI_Base* owner = nullptr;
    cZE_Font* font = nullptr;
    std::string text;
    float pen[2] = {0, 0};
    uint32_t colour = 0xFFFFFFFFu;
};

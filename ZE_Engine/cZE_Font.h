/** @file cZE_Font.h Base of the font kinds: its glyph table, measuring text and laying it out as 2D quads. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ZE_TextQuads.h"
#include "cZE_Text3D.h"
#include "cZE_Base.h"
#include "cZE_FontTable.h"

class cZE_Texture;

class cZE_Font : public cZE_Base {
public:
    enum : uint32_t { TEXT_UNDERLINE = 0x01, TEXT_HIGHLIGHT = 0x02, TEXT_ELLIPSIS = 0x10 };
    static constexpr int32_t MAX_LINES = 255;

    cZE_Font();
    ~cZE_Font() override;

    // Clears size, name, handle, box and strip; the kinds also free their GL objects and texture.
    virtual void Reset();
    virtual bool IsTextureFont() const { return false; }
    virtual bool IsPolyFont() const { return false; }
    // Returns the current error index; a failed load leaves the font reset.
    virtual int32_t Load(const char* name, int32_t size, bool atlas);
    virtual int32_t LoadTable(const char* path);
    virtual cZE_Texture* GetTexture() const { return nullptr; }
    // 3D text through the shader system, glyph by glyph or (bitmap fonts) from one buffer for the whole
    // string; nothing without the font's GL buffers or the draw flag.
    virtual void DrawText3D(const char*, const cZE_Text3D&, bool) {}
    virtual void DrawString3D(const char*, const cZE_Text3D&, bool) {}

    // Pixels; each glyph adds its advance × scale rounded to a whole number.
    float GetTextWidth(const char* text, float size, uint32_t flags) const;
    // out[0] the x offset, out[1] keeps its value (both truncated).
    void AlignOffset(int32_t alignment, float* out, const char* text, float width, float size, uint32_t flags) const;
    void AlignOffsetInBox(float* out, const char* text, float size) const;

    // One line at (x, y); colour's bytes alpha, red, green, blue from the lowest; clip (x0, y0, x1, y1) or null.
    void SubmitString(const char* text, float x, float y, cZE_ZPlane_Texture* static_batch,
                      cZE_ZPlane_Texture* dynamic_batch, const uint32_t* user_words, bool dynamic, uint32_t flags,
                      uint32_t colour, const float* clip) const;
    // The text wrapped in the layout box; returns the block's height (and draws nothing when measuring).
    float SubmitTextBlock(const char* text, cZE_ZPlane_Texture* static_batch, uint32_t colour, int32_t alignment,
                          const float* clip, cZE_ZPlane_Texture* dynamic_batch, const uint32_t* user_words,
                          bool dynamic, bool measure_only) const;

    void SetBox(float x, float y, float width, float height) {
        box[0] = x;
        box[1] = y;
        box[2] = width;
        box[3] = height;
    }
    const float* GetBox() const { return box; }
    void SetBoxAlignment(uint32_t alignment) { box_alignment = alignment; }
    void SetUnderlineStrip(float u0, float v0, float u1, float v1) {
        strip[0] = u0;
        strip[1] = v0;
        strip[2] = u1;
        strip[3] = v1;
    }
    const float* GetUnderlineStrip() const { return strip; }

    uint16_t GetSize() const { return size; }
    const std::string& GetName() const { return name; }
    uint32_t GetHandle() const { return handle; }
    void SetHandle(uint32_t h) { handle = h; }
    cZE_FontTable& GetTable() { return *table; }
    const cZE_FontTable& GetTable() const { return *table; }

protected:
    // Name, size and the lower-cased name the path is built from; false (BPC_ERR_BAD_PARAMS) for no name.
    bool TakeName(const char* text, int32_t point_size, int32_t line);
    void Emit(const cZE_TextQuad& quad, cZE_ZPlane_Texture* static_batch, cZE_ZPlane_Texture* dynamic_batch,
              bool dynamic) const;
    // The glyph drawn for c in ellipsis mode: "." from the limit on (at most three), null once the pen has
    // reached the room or a fourth "." would follow.
    const cZE_Glyph* EllipsisGlyph(char c, float pen, float room, float limit, int32_t& dots) const;
    // The glyph quad at pen position `pen` of a line starting at (x, y).
    void GlyphQuad(cZE_TextQuad& quad, const cZE_Glyph& g, float pen, float x, float y) const;

    uint16_t size = 0;
    std::string name;
    std::string lower_name;
    std::unique_ptr<cZE_FontTable> table;
    uint32_t handle = 0;
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t box_alignment = 0;
    float strip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

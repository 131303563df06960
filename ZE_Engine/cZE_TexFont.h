/** @file cZE_TexFont.h Bitmap fonts: glyphs cut from a texture, their own or a window of the shared atlas. */
#pragma once

#include <memory>

#include "ZE_GLDispatch.h"
#include "cZE_Font.h"

class cZE_TexFont : public cZE_Font {
public:
    cZE_TexFont();
    ~cZE_TexFont() override;

    void Reset() override;
    int32_t GetTypeID() const override;
    const char* GetTypeName() const override { return "ZETEXFONT"; }
    bool IsTextureFont() const override { return true; }
    // The table from bitmap folder/name (lower-cased); with the atlas flag an empty texture the manager fills,
    // else the font's own texture from bitmap folder + texture name.
    int32_t Load(const char* name, int32_t size, bool atlas) override;
    int32_t LoadTable(const char* path) override;
    cZE_Texture* GetTexture() const override { return texture.get(); }
    bool UsesAtlas() const { return atlas_flag != 0; }
    // Shares the atlas page and moves the rectangles to the font's place in it.
    bool PlaceInAtlas(const cZE_Texture& atlas, float x, float y);
    void DrawText3D(const char* text, const cZE_Text3D& how, bool draw) override;
    void DrawString3D(const char* text, const cZE_Text3D& how, bool draw) override;
    GLuint GetGlyphBuffer() const { return glyph_buffer; }
    GLuint GetStringBuffer() const { return string_buffer; }
    static constexpr int32_t VERTEX_FLOATS = 5;  // x, y, 0, u, v
    // A glyph's two triangles at pen position `pen`, wound clockwise on the y-down 2D view.
    static void GlyphTriangles(const cZE_Glyph& g, float pen, float out[6 * VERTEX_FLOATS]);

private:
    // Six vertices of every defined glyph in code order; each glyph records its first.
    void BuildGlyphBuffer();
    // Binds the buffer with its position and texture-coordinate arrays.
    static void BindVertices(GLuint buffer);

    std::unique_ptr<cZE_Texture> texture;
    uint32_t atlas_flag = 0;
    GLuint glyph_buffer = 0;
    GLuint string_buffer = 0;
};

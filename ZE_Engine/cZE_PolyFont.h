/** @file cZE_PolyFont.h Polygon fonts: glyphs as triangle outlines in one static GL buffer per font. */
#pragma once

#include <vector>

#include "ZE_GLDispatch.h"
#include "cZE_Font.h"

class cZE_PolyFont : public cZE_Font {
public:
    cZE_PolyFont();
    ~cZE_PolyFont() override;

    void Reset() override;
    int32_t GetTypeID() const override;
    const char* GetTypeName() const override { return "ZEPOLYFONT"; }
    bool IsPolyFont() const override { return true; }
    // The table from polygon folder + name, then the vertex and texture-pair buffers.
    int32_t Load(const char* name, int32_t size, bool atlas) override;
    int32_t LoadTable(const char* path) override;
    void DrawText3D(const char* text, const cZE_Text3D& how, bool draw) override;
    // The glyphs already share one static buffer: the same draws as DrawText3D.
    void DrawString3D(const char* text, const cZE_Text3D& how, bool draw) override { DrawText3D(text, how, draw); }
    GLuint GetVertexBuffer() const { return vertex_buffer; }
    GLuint GetPairBuffer() const { return pair_buffer; }
    // Every defined glyph's vertices in code order as (x, -y, 0), each triangle's first two swapped back to
    // its winding; records each glyph's first vertex.
    static std::vector<float> GlyphVertices(cZE_FontTable& table);

private:
    void BuildBuffers();

    GLuint vertex_buffer = 0;
    GLuint pair_buffer = 0;
};

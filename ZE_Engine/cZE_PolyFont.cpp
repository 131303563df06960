/** @file cZE_PolyFont.cpp Loading polygon fonts into their GL buffers. */
#include "cZE_PolyFont.h"

#include <cmath>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZESH_Pass.h"

// Loads a font whose glyphs are triangle lists and draws text from GL buffers. Load resets the
// font, reads the table and lets BuildBuffers pack the vertices of its glyphs into a single
// buffer. GlyphVertices records in the table where each glyph starts, and DrawText3D uses that
// position to draw one character at a time.
cZE_PolyFont::cZE_PolyFont() = default;

cZE_PolyFont::~cZE_PolyFont() { cZE_PolyFont::Reset(); }

int32_t cZE_PolyFont::GetTypeID() const { return ZE_TYPEID_Font_Poly; }

void cZE_PolyFont::Reset() {
    cZE_Font::Reset();
    GLuint names[2] = {vertex_buffer, pair_buffer};
    // Name 0 means no buffer. Both names are cleared afterwards, so a second Reset, such as the
    // destructor's, deletes nothing twice.
    for (GLuint n : names)
        if (n != 0) ZE_GL().DeleteBuffers(1, &n);
    vertex_buffer = pair_buffer = 0;
    table->Reset();
}

int32_t cZE_PolyFont::LoadTable(const char* path) {
    table->Load(ZE_TYPEID_Font_Poly, path);
    return BPC_Error().GetCurrent();
}

int32_t cZE_PolyFont::Load(const char* font_name, int32_t point_size, bool) {
    Reset();
    if (!TakeName(font_name, point_size, 117)) return BPC_Error().GetCurrent();
    const cZE_FontManager* manager = cZE_FontManager::GetCurrent();
    const std::string folder = manager ? manager->GetPolyFolder() : "./";
    if (!table->Load(ZE_TYPEID_Font_Poly, (folder + name).c_str())) {
        // Clears the name already taken and anything partly loaded, so a failed load leaves an
        // empty font that DrawText3D ignores.
        Reset();
        return BPC_Error().GetCurrent();
    }
    BuildBuffers();
    return BPC_Error().GetCurrent();
}

// Also writes first_vertex into the table's glyphs, so it must run on the same table that is later
// used for drawing.
std::vector<float> cZE_PolyFont::GlyphVertices(cZE_FontTable& table) {
    std::vector<float> vertices;
    vertices.reserve(static_cast<size_t>(table.GetVertexCount()) * 3);
    uint32_t first = 0;
    for (cZE_Glyph& g : table.glyphs) {
        if (g.code == 0) continue;
        // Counted in vertices, not floats, as DrawArrays expects: after a glyph of 6 vertices the
        // next starts at 6, although 18 floats were written.
        g.first_vertex = first;
        const size_t start = vertices.size();
        for (size_t v = 0; v < g.vertex_count; ++v) {
            vertices.push_back(g.vertices[v * 3]);
            vertices.push_back(-g.vertices[v * 3 + 1]);
            vertices.push_back(0.0f);
        }
        // The flipped y turns the winding; swapping each triangle's first two vertices turns it back.
        for (size_t tri = 0; tri + 3 <= g.vertex_count; tri += 3)
            for (size_t k = 0; k < 3; ++k)
                std::swap(vertices[start + tri * 3 + k], vertices[start + (tri + 1) * 3 + k]);
        first += g.vertex_count;
    }
    return vertices;
}

void cZE_PolyFont::BuildBuffers() {
    const std::vector<float> vertices = GlyphVertices(*table);
    std::vector<uint8_t> pairs;
    pairs.reserve(static_cast<size_t>(table->GetTexturePairCount()) * 8);
    // Walks the glyphs in the same order and skips the same empty entries as GlyphVertices, with 8
    // bytes for each pair.
    for (const cZE_Glyph& g : table->glyphs)
        if (g.code != 0)
            pairs.insert(pairs.end(), g.pairs.begin(), g.pairs.begin() + static_cast<ptrdiff_t>(g.pair_count) * 8);
    ZEGL& gl = ZE_GL();
    gl.GenBuffers(1, &vertex_buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.GenBuffers(1, &pair_buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, pair_buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pairs.size()), pairs.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void cZE_PolyFont::DrawText3D(const char* text, const cZE_Text3D& how, bool draw) {
    if (!draw || text == nullptr || vertex_buffer == 0) return;
    ZEGL& gl = ZE_GL();
    gl.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    // With a buffer bound, the null pointer means offset 0 in that buffer, so the bind has to come
    // first.
    gl.SetVertexPointer(3, GL_FLOAT, 3 * sizeof(float), nullptr);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.DisableTexCoordArrays();
    ZE_DrawTextPasses(*this, text, how, nullptr, GL_CCW, [&](cZESH_Pass& pass) {
        float pen = 0.0f;
        for (const char* p = text; *p != '\0'; ++p) {
            // The cast keeps characters above 127 from becoming negative indexes where char is
            // signed.
            const cZE_Glyph& g = table->glyphs[static_cast<uint8_t>(*p)];
            // A glyph with nothing to draw, such as a space, still moves the pen below.
            if (g.code != 0 && g.width != 0.0f && g.vertex_count != 0) {
                ZE_SetTextAdvance(pass, pen);
                ZE_GL().DrawArrays(GL_TRIANGLES, static_cast<GLint>(g.first_vertex), g.vertex_count);
            }
            // Rounds the advance to whole units for each character, so 7.6 moves the pen by 8 and
            // 7.4 by 7.
            pen += std::trunc(g.advance + 0.5f);
        }
    });
}

/** @file cZE_TexFont.cpp Loading bitmap fonts and placing them in the atlas. */
#include "cZE_TexFont.h"

#include <cmath>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZESH_Pass.h"
#include "cZE_Texture.h"

// Loads a bitmap font's glyph table and texture and draws its text as two triangles per glyph.
// Load finishes a font with its own texture; an atlas font also needs PlaceInAtlas, because the
// vertices carry texture coordinates that are known only once it has its place. DrawText3D draws
// glyph by glyph from a buffer kept with the font, while DrawString3D builds the whole string into
// a second buffer and draws it in one call. Until the glyph buffer exists, both draw nothing.
cZE_TexFont::cZE_TexFont() = default;

cZE_TexFont::~cZE_TexFont() { cZE_TexFont::Reset(); }

int32_t cZE_TexFont::GetTypeID() const { return ZE_TYPEID_Font_Bitmap; }

void cZE_TexFont::Reset() {
    cZE_Font::Reset();
    GLuint names[2] = {glyph_buffer, string_buffer};
    for (GLuint n : names)
        if (n != 0) ZE_GL().DeleteBuffers(1, &n);
    // Zeroed so that a second Reset does not delete the names again and the draw methods see that
    // there is no buffer.
    glyph_buffer = string_buffer = 0;
    texture.reset();
    atlas_flag = 0;
    table->Reset();
}

// Reads the table alone: no texture and no glyph buffer are made, so this does not make the font
// drawable.
int32_t cZE_TexFont::LoadTable(const char* path) {
    table->Load(ZE_TYPEID_Font_Bitmap, path);
    return BPC_Error().GetCurrent();
}

namespace {
std::string CleanPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    // Takes out one slash and searches again from the start, so longer runs shrink too: "a///b"
    // becomes "a//b", then "a/b".
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//")) path.erase(at, 1);
    return path;
}
}  // namespace

int32_t cZE_TexFont::Load(const char* font_name, int32_t point_size, bool atlas) {
    Reset();
    if (!TakeName(font_name, point_size, 135)) return BPC_Error().GetCurrent();
    atlas_flag = atlas ? 1 : 0;
    const cZE_FontManager* manager = cZE_FontManager::GetCurrent();
    const std::string folder = manager ? manager->GetBitmapFolder() : "./";
    cZE_FontTable& t = *table;
    bool ok = t.Load(ZE_TYPEID_Font_Bitmap, CleanPath(folder + "/" + lower_name).c_str());
    if (ok) {
        texture = std::make_unique<cZE_Texture>();
        // An atlas font keeps its texture object empty for now; PlaceInAtlas requires that object
        // and lets it share the atlas.
        if (!atlas) {
            texture->LoadFromFile((folder + t.texture_name).c_str(), 0);
            // A texture that did not load has no size: the rectangles cannot be normalised.
            ok = t.Normalise(texture->GetWidth(), texture->GetHeight(), 0.0f, 0.0f);
            if (ok) BuildGlyphBuffer();
        }
    }
    // A failure at any step leaves an empty font, not a table without its texture.
    if (!ok) Reset();
    return BPC_Error().GetCurrent();
}

bool cZE_TexFont::PlaceInAtlas(const cZE_Texture& atlas, float x, float y) {
    if (!texture || !atlas.IsLoaded()) {
        BPC_SETERROR(BPC_ERR_FONT_UV);
        return false;
    }
    // The whole atlas is shared; the font's own place in it enters through x and y in Normalise.
    texture->ShareRectangle(atlas, 0.0f, 0.0f, static_cast<float>(atlas.GetWidth()),
                            static_cast<float>(atlas.GetHeight()));
    if (!table->Normalise(atlas.GetWidth(), atlas.GetHeight(), x, y)) return false;
    BuildGlyphBuffer();
    return true;
}

void cZE_TexFont::GlyphTriangles(const cZE_Glyph& g, float pen, float out[6 * VERTEX_FLOATS]) {
    // The 2D quad's corners: the glyph hangs up from its baseline row, rows flipped in the texture.
    const float x0 = std::trunc(g.x_offset + pen);
    // Whole units keep glyphs on the pixel grid: a y_offset of 10.2 gives 10, and a height of 12
    // then puts y1 at 10 - 12 - 1 = -3.
    const float y0 = std::trunc(g.y_offset + 0.5f);
    const float x1 = x0 + g.width;
    const float y1 = y0 - g.height - 1.0f;
    const float corner[4][4] = {{x0, y0, g.u0, g.v1}, {x1, y0, g.u1, g.v1}, {x1, y1, g.u1, g.v0}, {x0, y1, g.u0, g.v0}};
    // Two triangles that share the diagonal from corner 0 to corner 2. Both turn the same way,
    // which has to match the GL_CW the draw methods pass.
    const int order[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) {
        const float* c = corner[order[i]];
        float* v = out + i * VERTEX_FLOATS;
        v[0] = c[0];
        v[1] = c[1];
        v[2] = 0.0f;
        v[3] = c[2];
        v[4] = c[3];
    }
}

void cZE_TexFont::BuildGlyphBuffer() {
    ZEGL& gl = ZE_GL();
    // An atlas font can be placed again, so the buffer with the old coordinates goes first.
    if (glyph_buffer != 0) gl.DeleteBuffers(1, &glyph_buffer);
    glyph_buffer = 0;
    std::vector<float> vertices;
    uint32_t first = 0;
    for (cZE_Glyph& g : table->glyphs) {
        if (g.code == 0) continue;
        // Unused codes get no vertices, so the start cannot be worked out from the table index:
        // the third used glyph starts at vertex 12 wherever it stands.
        g.first_vertex = first;
        first += 6;
        vertices.resize(vertices.size() + 6 * VERTEX_FLOATS);
        // Taken after the resize, which may move the storage; it points at the six vertices just
        // added.
        GlyphTriangles(g, 0.0f, vertices.data() + vertices.size() - 6 * VERTEX_FLOATS);
    }
    if (vertices.empty()) return;
    gl.GenBuffers(1, &glyph_buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, glyph_buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// The pointers below are byte offsets into the bound buffer, so the binding must come first.
// Texture coordinates start 12 bytes in, after x, y and z. The buffer stays bound for the caller's
// draw.
void cZE_TexFont::BindVertices(GLuint buffer) {
    ZEGL& gl = ZE_GL();
    constexpr GLsizei stride = VERTEX_FLOATS * sizeof(float);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.SetVertexPointer(3, GL_FLOAT, stride, nullptr);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.SetClientActiveTexture(0);
    gl.SetTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
}

namespace {
// Rounds to whole units: 7.4 gives 7 and 7.6 gives 8.
float Advance(const cZE_Glyph& g) { return std::trunc(g.advance + 0.5f); }
// A space moves the pen but draws nothing.
bool Drawn(const cZE_Glyph& g) { return g.code != 0 && g.code != ' '; }
}  // namespace

void cZE_TexFont::DrawText3D(const char* text, const cZE_Text3D& how, bool draw) {
    if (!draw || text == nullptr || glyph_buffer == 0) return;
    BindVertices(glyph_buffer);
    ZE_DrawTextPasses(*this, text, how, GetTexture(), GL_CW, [&](cZESH_Pass& pass) {
        // Lives inside the callback, so each run of it starts again at the beginning of the text.
        float pen = 0.0f;
        for (const char* p = text; *p != '\0'; ++p) {
            // The cast keeps the index from going negative where char is signed: byte 0xE9 is 233,
            // not -23.
            const cZE_Glyph& g = table->glyphs[static_cast<uint8_t>(*p)];
            if (Drawn(g)) {
                // The stored glyphs were built with the pen at 0, so the shader has to move each
                // one into place.
                ZE_SetTextAdvance(pass, pen);
                ZE_GL().DrawArrays(GL_TRIANGLES, static_cast<GLint>(g.first_vertex), 6);
            }
            pen += Advance(g);
        }
    });
}

void cZE_TexFont::DrawString3D(const char* text, const cZE_Text3D& how, bool draw) {
    if (!draw || text == nullptr || glyph_buffer == 0) return;
    std::vector<float> vertices;
    float pen = 0.0f;
    for (const char* p = text; *p != '\0'; ++p) {
        const cZE_Glyph& g = table->glyphs[static_cast<uint8_t>(*p)];
        if (Drawn(g)) {
            vertices.resize(vertices.size() + 6 * VERTEX_FLOATS);
            // Here the pen goes into the vertices themselves, so no advance is set when drawing.
            GlyphTriangles(g, pen, vertices.data() + vertices.size() - 6 * VERTEX_FLOATS);
        }
        pen += Advance(g);
    }
    // Text that is empty or only spaces ends here, before the old string buffer is touched.
    if (vertices.empty()) return;
    ZEGL& gl = ZE_GL();
    if (string_buffer != 0) gl.DeleteBuffers(1, &string_buffer);
    gl.GenBuffers(1, &string_buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, string_buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                  GL_STATIC_DRAW);
    BindVertices(string_buffer);
    // Vertices, not floats: three drawn glyphs give 18.
    const auto count = static_cast<GLsizei>(vertices.size() / VERTEX_FLOATS);
    ZE_DrawTextPasses(*this, text, how, GetTexture(), GL_CW,
                      [count](cZESH_Pass&) { ZE_GL().DrawArrays(GL_TRIANGLES, 0, count); });
}

/** @file cWB_FontFace.cpp FreeType behind the font builder: unhinted outlines, an optional shear, 8-bit coverage. */
#include "cWB_FontFace.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

// Opens an outline face at one pixel size and turns characters into tightly packed coverage
// bitmaps. Open fills a Handles, and the lookup, rendering and metric methods then read the face
// it holds. Render works in the face's single glyph slot, which the next load overwrites, so the
// pixels are copied out before it returns. The destructor releases the face before the library
// that made it, and its null checks let Open return early with only part of Handles filled.
struct cWB_FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<cWB_FontFace> cWB_FontFace::Open(const std::string& path, int32_t size, double shear,
                                                 std::string& error) {
    std::unique_ptr<cWB_FontFace> face(new cWB_FontFace());
    face->handles = std::make_unique<Handles>();
    Handles& h = *face->handles;
    if (FT_Init_FreeType(&h.library) != 0) {
        error = "FreeType does not start";
        return nullptr;
    }
    if (FT_New_Face(h.library, path.c_str(), 0, &h.face) != 0) {
        // Null keeps the Handles destructor from releasing a face that was never opened.
        h.face = nullptr;
        error = "cannot be opened as a font face";
        return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both directions.
    if (!FT_IS_SCALABLE(h.face) || FT_Set_Pixel_Sizes(h.face, 0, static_cast<FT_UInt>(size)) != 0) {
        error = "is not a scalable face";
        return nullptr;
    }
    // 16.16 fixed point, as FT_Matrix takes it: a shear of 0.25 becomes 16384.
    face->shear_fixed = std::lround(shear * 65536.0);
    return face;
}

// Defaulted here, not in the header, because unique_ptr needs the complete Handles to delete it.
cWB_FontFace::~cWB_FontFace() = default;

// FreeType gives index 0 to a character the face does not map.
bool cWB_FontFace::Has(uint32_t code) const { return FT_Get_Char_Index(handles->face, code) != 0; }

bool cWB_FontFace::Render(uint32_t code, WB_GlyphImage& out) const {
    FT_Face face = handles->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return false;
    // Unhinted outlines: the bitmaps do not depend on the machine's FreeType settings.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (shear_fixed != 0) {
        // Only x moves: at a shear of 0.25 a point 8 pixels above the baseline goes 2 to the
        // right, and one below it goes left. The advance is read separately and is not slanted.
        FT_Matrix matrix = {0x10000, shear_fixed, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &matrix);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The row copy below counts on one byte per pixel and on the top row coming first, which a
    // negative pitch would reverse.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return false;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // The advance before any rounding: 16.16 of the unhinted width.
    out.advance = static_cast<double>(slot->linearHoriAdvance) / 65536.0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int32_t row = 0; row < out.height; ++row) {
        // FreeType's rows may be padded, so the source steps by pitch while the copy steps by
        // width.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // A blank glyph such as a space has no pixels but still succeeds, with its advance set.
        if (out.width > 0)
            std::memcpy(out.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(out.width), source,
                        static_cast<size_t>(out.width));
    }
    return true;
}

// Size metrics are 26.6 fixed point: 1152 is 18 pixels.
double cWB_FontFace::Ascender() const { return static_cast<double>(handles->face->size->metrics.ascender) / 64.0; }

double cWB_FontFace::Descender() const {
    // FreeType counts the descender as negative below the baseline, so the sign is turned.
    return -static_cast<double>(handles->face->size->metrics.descender) / 64.0;
}

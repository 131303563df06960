/** @file cWB_FontFace.h An outline face opened with FreeType at one pixel size: glyph lookup and rasterising. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One rendered glyph: 8-bit coverage, rows top to bottom, and FreeType's placement of it against the pen.
struct WB_GlyphImage {
    int32_t width = 0, height = 0;
    int32_t left = 0;  // columns from the pen to the bitmap's left edge
    int32_t top = 0;   // rows from the baseline up to the bitmap's top edge
    double advance = 0.0;  // unhinted, in pixels
    std::vector<uint8_t> coverage;  // width * height
};

class cWB_FontFace {
public:
    // The face at `size` pixels per em, its outlines slanted by x += shear * y; null with `error` set when the
    // file does not open as a scalable face.
    static std::unique_ptr<cWB_FontFace> Open(const std::string& path, int32_t size, double shear, std::string& error);
    ~cWB_FontFace();
    cWB_FontFace(const cWB_FontFace&) = delete;
    cWB_FontFace& operator=(const cWB_FontFace&) = delete;

    bool Has(uint32_t code) const;
    // False when the face has no glyph for the character or FreeType refuses it.
    bool Render(uint32_t code, WB_GlyphImage& out) const;
    double Ascender() const;
    double Descender() const;  // below the baseline, positive

private:
    cWB_FontFace() = default;
    struct Handles;
    std::unique_ptr<Handles> handles;
    long shear_fixed = 0;  // 16.16
};

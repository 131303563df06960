/** @file WB_FontWriters.h Writes the font list, bitmap-font metrics (MET) and polygon fonts (POLY). */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WB_FontListWriter {
public:
    // name size kind
    void Font(const std::string& name, int32_t size, const std::string& kind);
    // name size kind atlas-x atlas-y and two further numbers the game does not use.
    void AtlasFont(const std::string& name, int32_t size, const std::string& kind, int32_t x, int32_t y);
    void Line(const std::string& raw) { text_ += raw + "\n"; }
    const std::string& Text() const { return text_; }
    bool Write(const char* path) const;

private:
    std::string text_;
};

struct WB_MetGlyph {
    int32_t code = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    float advance = 0.0f, x_offset = 0.0f, y_offset = 0.0f;
};

// A MET file: title line, texture name, a comment line, two header floats, one line per glyph.
std::string WB_MetText(const std::string& texture_name, float first, float second,
                       const std::vector<WB_MetGlyph>& glyphs);

struct WB_PolyGlyph {
    uint16_t code = 0;
    float advance = 0.0f;
    uint32_t width = 0, height = 0;
    std::vector<float> xy;          // x, y per vertex
    std::vector<uint8_t> pairs;     // 8 bytes per texture pair
};

// A POLY file: 80-byte header with the glyph count at 68, then 36-byte records each followed by its data.
std::vector<uint8_t> WB_PolyBytes(const std::vector<WB_PolyGlyph>& glyphs);

bool WB_WriteFontFile(const char* path, const std::string& bytes);

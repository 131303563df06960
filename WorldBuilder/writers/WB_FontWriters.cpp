/** @file WB_FontWriters.cpp Font list, MET text and POLY binary in the forms the game's font readers take. */
#include "WB_FontWriters.h"

#include <cstdio>

#include "BPC_Bytes.h"
#include "cBPC_File.h"

// Produces font files in memory first and writes them in one go. WB_FontListWriter gathers lines
// in the order of its calls, and its Write passes the text to WB_WriteFontFile, which takes any
// bytes held in a string. WB_MetText and WB_PolyBytes only return their contents and leave the
// writing to the caller.
void WB_FontListWriter::Font(const std::string& name, int32_t size, const std::string& kind) {
    text_ += name + " " + std::to_string(size) + " " + kind + "\n";
}

void WB_FontListWriter::AtlasFont(const std::string& name, int32_t size, const std::string& kind, int32_t x,
                                  int32_t y) {
    text_ += name + " " + std::to_string(size) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y) +
             " 0 0\n";
}

bool WB_FontListWriter::Write(const char* path) const { return WB_WriteFontFile(path, text_); }

std::string WB_MetText(const std::string& texture_name, float first, float second,
                       const std::vector<WB_MetGlyph>& glyphs) {
    std::string text = "Font metrics\n" + texture_name + "\nGlyphs follow\n";
    char line[160];
    std::snprintf(line, sizeof line, "%g\n%g\n", static_cast<double>(first), static_cast<double>(second));
    text += line;
    for (const WB_MetGlyph& g : glyphs) {
        // Five integers and three %g numbers need about a hundred characters at most, so the line
        // buffer holds them. %g keeps six significant digits.
        std::snprintf(line, sizeof line, "%d %d %d %d %d %g %g %g\n", g.code, g.x, g.y, g.width, g.height,
                      static_cast<double>(g.advance), static_cast<double>(g.x_offset),
                      static_cast<double>(g.y_offset));
        text += line;
    }
    return text;
}

std::vector<uint8_t> WB_PolyBytes(const std::vector<WB_PolyGlyph>& glyphs) {
    std::vector<uint8_t> out(80, 0);
    BPC_PutI32(out.data() + 68, static_cast<int32_t>(glyphs.size()));
    for (const WB_PolyGlyph& g : glyphs) {
        // Starts zeroed, so bytes 2-3 and 8-23, which are not set below, go out as zeros.
        uint8_t record[36] = {};
        BPC_PutU16(record, g.code);
        // The counts come from the array sizes: 8 floats are 4 vertices, 16 pair bytes are 2
        // pairs. Pass an even number of floats and a multiple of 8 bytes, because the division
        // drops a remainder while the data is written in full.
        BPC_PutU16(record + 4, static_cast<uint16_t>(g.xy.size() / 2));
        BPC_PutU16(record + 6, static_cast<uint16_t>(g.pairs.size() / 8));
        BPC_PutF32(record + 24, g.advance);
        BPC_PutU32(record + 28, g.width);
        BPC_PutU32(record + 32, g.height);
        out.insert(out.end(), record, record + 36);
        for (const float v : g.xy) {
            uint8_t bytes[4];
            BPC_PutF32(bytes, v);
            out.insert(out.end(), bytes, bytes + 4);
        }
        out.insert(out.end(), g.pairs.begin(), g.pairs.end());
    }
    return out;
}

bool WB_WriteFontFile(const char* path, const std::string& bytes) {
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    file.Write(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
    return file.Close();
}

/** @file cZE_FontTable.cpp Byte-wise readers of the two font file kinds and the texture rectangle normaliser. */
#include "cZE_FontTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cZE_File.h"

// Holds the glyphs of a font, filled from a MET text file or a POLY binary file. Load picks the
// reader by font kind and works out the line height, and Normalise then turns texel rectangles
// into texture coordinates. Both readers start from an empty table and empty it again when they
// refuse a file, so a failed read leaves no half-read font. A glyph counts as defined when its
// code is not 0, and Normalise and the two counters skip the others.
void cZE_FontTable::Reset() {
    for (cZE_Glyph& g : glyphs) g = cZE_Glyph();
    header[0] = header[1] = 0.0f;
    texture_name.clear();
    line_height = 0.0f;
}

bool cZE_FontTable::Load(int32_t kind_type, const char* path) {
    Reset();
    cZE_File file;
    file.LoadBinary(path);
    if (file.GetData() == nullptr || file.GetSize() <= 0) {
        BPC_SETERROR(BPC_ERR_FONT_FILE);
        return false;
    }
    // The bitmap kind is parsed as text. Every other kind value goes to the binary reader, so an
    // unexpected kind is read as POLY.
    const bool ok = kind_type == ZE_TYPEID_Font_Bitmap
                        ? ReadMET(file.GetData(), file.GetSize())
                        : ReadPOLY(reinterpret_cast<const uint8_t*>(file.GetData()), file.GetSize());
    if (!ok) return false;
    // Reset left the line height at 0, so glyph heights of 12, 18 and 15 give 18, and a file
    // without glyphs gives 0.
    for (const cZE_Glyph& g : glyphs) line_height = std::max(line_height, g.height);
    return true;
}

namespace {
// The next line: skip to a letter or digit, then run to CR or LF. False at the end of the buffer.
bool NextLine(const char* data, int32_t size, int32_t& at, std::string& line) {
    while (at < size && !std::isalnum(static_cast<unsigned char>(data[at]))) ++at;
    // Lines without a letter or digit are passed over, so they never count towards the header's
    // line numbers, and a line handed back is never empty.
    if (at >= size) return false;
    const int32_t start = at;
    while (at < size && data[at] != '\r' && data[at] != '\n') ++at;
    line.assign(data + start, static_cast<size_t>(at - start));
    return true;
}

// strtof leaves end at the start of the text when it finds no number. Text after the number is
// ignored, so "18.5 abc" gives 18.5.
bool ScanFloat(const std::string& line, float& out) {
    char* end = nullptr;
    out = std::strtof(line.c_str(), &end);
    return end != line.c_str();
}

// False, with the field named in a warning, for a NaN or infinite value: no font file holds one.
bool FontTable_Finite(const char* kind, const char* field, float value) {
    const char* why = BPC_NotFiniteWhy(value);
    if (why == nullptr) return true;
    BPC_WarningPrintf("%s font refused: \"%s\": %s", kind, field, why);
    return false;
}
}  // namespace

bool cZE_FontTable::ReadMET(const char* data, int32_t size) {
    Reset();
    if (data == nullptr || size <= 0) {
        BPC_SETERROR(BPC_ERR_FONT_FILE);
        return false;
    }
    int32_t at = 0;
    std::string line;
    // Lines 1 to 5: ignored, texture name, ignored, two floats.
    bool has[3] = {false, false, false};
    // A file that ends early leaves its flags in has at false, and the loop below then refuses it.
    for (int32_t number = 1; number <= 5; ++number) {
        if (!NextLine(data, size, at, line)) break;
        if (number == 2) {
            const size_t end = line.find_first_of(" \t\v\f");
            // Without a separator, end is npos and min picks 255, so the name is cut at the first
            // blank or at 255 characters.
            texture_name = line.substr(0, std::min<size_t>(end, 255));
            has[0] = !texture_name.empty();
        } else if (number == 4) {
            has[1] = ScanFloat(line, header[0]) && FontTable_Finite("MET", "first header value", header[0]);
        } else if (number == 5) {
            has[2] = ScanFloat(line, header[1]) && FontTable_Finite("MET", "second header value", header[1]);
        }
    }
    for (const bool present : has) {
        if (!present) {
            Reset();
            BPC_SETERROR(BPC_ERR_FONT_MET);
            return false;
        }
    }
    while (NextLine(data, size, at, line)) {
        int code = 0, x = 0, y = 0, w = 0, h = 0;
        float advance = 0.0f, x_offset = 0.0f, y_offset = 0.0f;
        // All eight fields must convert. A shorter or non-numeric line is skipped without an
        // error.
        if (std::sscanf(line.c_str(), "%d %d %d %d %d %f %f %f", &code, &x, &y, &w, &h, &advance, &x_offset,
                        &y_offset) != 8)
            continue;
        // One glyph with a NaN or infinite metric refuses the whole file, including the glyphs
        // already stored.
        if (!FontTable_Finite("MET", "glyph advance", advance) || !FontTable_Finite("MET", "glyph x offset", x_offset) ||
            !FontTable_Finite("MET", "glyph y offset", y_offset)) {
            Reset();
            BPC_SETERROR(BPC_ERR_FONT_MET);
            return false;
        }
        // A code outside the table names no glyph.
        if (code < 0 || code >= GLYPHS) continue;
        cZE_Glyph& g = glyphs[code];
        g.code = static_cast<uint8_t>(code);
        g.u0 = static_cast<float>(x);
        g.v0 = static_cast<float>(y);
        // The file gives a corner and a size, while the glyph stores both edges: x 10 and w 12
        // become u0 10 and u1 22, still in texels.
        g.u1 = static_cast<float>(x) + static_cast<float>(w);
        g.v1 = static_cast<float>(y) + static_cast<float>(h);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        g.advance = advance;
        g.x_offset = x_offset;
        g.y_offset = y_offset;
    }
    return true;
}

bool cZE_FontTable::ReadPOLY(const uint8_t* data, int32_t size) {
    Reset();
    const auto refuse = [this] {
        Reset();
        BPC_SETERROR(BPC_ERR_FONT_FILE);
        return false;
    };
    // The size check must come before the count is read, because the count lies inside the header.
    if (data == nullptr || size < POLY_HEADER) return refuse();
    const int32_t count = BPC_GetI32(data + POLY_COUNT_AT);
    if (count <= 0) return refuse();
    const size_t total = static_cast<size_t>(size);
    size_t at = POLY_HEADER;
    for (int32_t i = 0; i < count; ++i) {
        // The offset never passes total, so this unsigned subtraction cannot wrap. It also stops a
        // count larger than the file can hold.
        if (total - at < static_cast<size_t>(POLY_RECORD)) return refuse();
        const uint8_t* r = data + at;
        at += POLY_RECORD;
        const uint16_t code = BPC_GetU16(r);
        const uint16_t vertex_count = BPC_GetU16(r + 4);
        const uint16_t pair_count = BPC_GetU16(r + 6);
        if (vertex_count == 0 && pair_count == 0) continue;
        // Such records carry no data.
        if (code == 0) continue;
        const size_t bytes = static_cast<size_t>(vertex_count) * 8 + static_cast<size_t>(pair_count) * 8;
        if (total - at < bytes) return refuse();
        const uint8_t* body = data + at;
        at += bytes;
        // The offset has already moved past the outline, so skipping a code above 255 still leaves
        // the next record aligned.
        if (code >= GLYPHS) continue;
        cZE_Glyph& g = glyphs[code];
        g.code = static_cast<uint8_t>(code);
        g.advance = BPC_GetF32(r + 24);
        if (!FontTable_Finite("POLY", "glyph advance", g.advance)) return refuse();
        g.width = static_cast<float>(BPC_GetU32(r + 28));
        g.height = static_cast<float>(BPC_GetU32(r + 32));
        for (uint16_t v = 0; v < vertex_count; ++v) {
            const float x = BPC_GetF32(body + v * 8);
            const float y = BPC_GetF32(body + v * 8 + 4);
            if (!FontTable_Finite("POLY", "glyph vertex x", x) || !FontTable_Finite("POLY", "glyph vertex y", y)) return refuse();
            g.vertices.push_back(x);
            g.vertices.push_back(y);
            g.vertices.push_back(0.0f);
        }
        const uint8_t* pairs = body + static_cast<size_t>(vertex_count) * 8;
        g.pairs.insert(g.pairs.end(), pairs, pairs + static_cast<size_t>(pair_count) * 8);
        // A code listed twice keeps both outlines; the GL counts stay within their 16 bits.
        g.vertex_count = static_cast<uint16_t>(std::min<size_t>(g.vertices.size() / 3, 0xFFFF));
        g.pair_count = static_cast<uint16_t>(std::min<size_t>(g.pairs.size() / 8, 0xFFFF));
    }
    // The space takes half the underscore's advance, replacing any value its own record gave. It
    // has to wait until all records are read, since the underscore may come after the space.
    glyphs[uint8_t{' '}].advance = glyphs[uint8_t{'_'}].advance * 0.5f;
    return true;
}

// The offset is added in texels before dividing, so u0 10 in a font placed at x 64 of a 256-wide
// page becomes 74 / 256. Run it once per read, because a second pass would divide again.
bool cZE_FontTable::Normalise(int32_t texture_width, int32_t texture_height, float offset_x, float offset_y) {
    if (texture_width <= 0 || texture_height <= 0) {
        BPC_SETERROR(BPC_ERR_FONT_UV);
        return false;
    }
    const float w = static_cast<float>(texture_width);
    const float h = static_cast<float>(texture_height);
    for (cZE_Glyph& g : glyphs) {
        if (g.code == 0) continue;
        g.u0 = (g.u0 + offset_x) / w;
        g.u1 = (g.u1 + offset_x) / w;
        g.v0 = (g.v0 + offset_y) / h;
        // The bottom edge reaches one texel further: y 10 and height 20 on a 256-high texture end
        // at 31 / 256.
        g.v1 = (g.v1 + offset_y) / h + 1.0f / h;
    }
    return true;
}

// The sum fits 32 bits, as each of the 256 glyphs adds at most 65535.
uint32_t cZE_FontTable::GetVertexCount() const {
    uint32_t n = 0;
    for (const cZE_Glyph& g : glyphs)
        if (g.code != 0) n += g.vertex_count;
    return n;
}

uint32_t cZE_FontTable::GetTexturePairCount() const {
    uint32_t n = 0;
    for (const cZE_Glyph& g : glyphs)
        if (g.code != 0) n += g.pair_count;
    return n;
}

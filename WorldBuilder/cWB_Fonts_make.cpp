/** @file cWB_Fonts_make.cpp Rasterising the fonts, packing the atlas, and writing fonts.txt, MET files and PNGs. */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "cWB_Fault.h"
#include "cWB_FontFace.h"
#include "cWB_Fonts.h"
#include "cWB_Text.h"

namespace {

constexpr int32_t FONTS_MAKE_ATLAS = cWB_Fonts::ATLAS_SIZE;
// Glyphs are packed in shelves this wide, each with a clear texel on every side: the quad samples one row
// below its glyph, and filtering reads one texel around it.
constexpr int32_t BLOCK_WIDTH = 1024;
constexpr int32_t PAD = 1;

using CodeTable = std::array<uint32_t, 256>;

// A font's glyphs for every character either code page draws, packed into one block: both sets' MET files
// point into the same block.
struct Font_Block {
    const WB_FontDef* def = nullptr;
    struct Placed {
        int32_t x = 0, y = 0;  // top-left texel in the block
        WB_GlyphImage image;
    };
    std::map<uint32_t, Placed> glyphs;
    int32_t width = 0, height = 0;
    int32_t x = 0, y = 0;  // in the atlas
    double ascender = 0.0, descender = 0.0;
};

// Printable characters only: C0 and C1 controls have no glyph.
bool Drawable(uint32_t code) { return code >= 0x20 && !(code >= 0x7F && code <= 0x9F); }

[[noreturn]] void Fail(const WB_FontDef& def, const std::string& message) {
    throw cWB_Fault(def.file, def.line, def.name + ": " + message);
}

Font_Block MakeBlock(const WB_Fonts& fonts, const WB_FontDef& def, const std::vector<uint32_t>& codes) {
    std::string error;
    const auto face = cWB_FontFace::Open((fonts.faces / def.face).string(), def.size, def.shear, error);
    if (!face) Fail(def, "\"" + def.face + "\" " + error);
    Font_Block block;
    block.def = &def;
    block.ascender = face->Ascender();
    block.descender = face->Descender();
    int32_t x = 0, y = 0, shelf = 0;
    for (const uint32_t code : codes) {
        if (!face->Has(code)) continue;
        Font_Block::Placed placed;
        if (!face->Render(code, placed.image)) {
            char what[32];
            std::snprintf(what, sizeof what, "U+%04X", code);
            Fail(def, std::string("FreeType cannot draw ") + what);
        }
        const int32_t w = placed.image.width + 2 * PAD, h = placed.image.height + 2 * PAD;
        if (placed.image.width > 0 && placed.image.height > 0) {
            if (w > BLOCK_WIDTH) Fail(def, "a glyph is wider than " + std::to_string(BLOCK_WIDTH) + " texels");
            if (x + w > BLOCK_WIDTH) x = 0, y += shelf, shelf = 0;
            placed.x = x + PAD;
            placed.y = y + PAD;
            x += w;
            shelf = std::max(shelf, h);
            block.width = std::max(block.width, x);
        }
        block.glyphs.emplace(code, std::move(placed));
    }
    block.height = y + shelf;
    return block;
}

bool Overlaps(const cWB_Fonts::Rect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    return x < r.x1 && r.x0 < x + w && y < r.y1 && r.y0 < y + h;
}

// Blocks left to right in rows, stepping past the white rectangles.
void PlaceBlocks(std::vector<Font_Block>& blocks) {
    const std::vector<cWB_Fonts::Rect> white = cWB_Fonts::WhiteRects();
    int32_t x = 0, y = 0, row = 0;
    for (Font_Block& block : blocks) {
        if (!block.def->atlas) continue;
        for (;;) {
            if (x + block.width > FONTS_MAKE_ATLAS) x = 0, y += std::max(row, 1), row = 0;
            if (y + block.height > FONTS_MAKE_ATLAS) Fail(*block.def, "no room left in the atlas");
            const auto hit = std::find_if(white.begin(), white.end(), [&](const cWB_Fonts::Rect& r) {
                return Overlaps(r, x, y, block.width, block.height);
            });
            if (hit == white.end()) break;
            x = hit->x1;
        }
        block.x = x;
        block.y = y;
        x += block.width;
        row = std::max(row, block.height);
    }
}

// Grey and alpha: white everywhere, the glyphs' coverage as alpha, so text takes its colour from the quad.
void Blit(std::vector<uint8_t>& image, int32_t image_width, const Font_Block& block, int32_t at_x, int32_t at_y) {
    for (const auto& [code, placed] : block.glyphs) {
        const WB_GlyphImage& g = placed.image;
        for (int32_t row = 0; row < g.height; ++row)
            for (int32_t col = 0; col < g.width; ++col) {
                const size_t texel = static_cast<size_t>(at_y + placed.y + row) * static_cast<size_t>(image_width) +
                                     static_cast<size_t>(at_x + placed.x + col);
                image[texel * 2 + 1] = g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.width) +
                                                  static_cast<size_t>(col)];
            }
    }
}

std::string Png(const std::vector<uint8_t>& image, int32_t width, int32_t height) {
    const std::vector<uint8_t> png =
        WB_EncodePNG(image.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height), 2);
    return std::string(png.begin(), png.end());
}

int32_t PowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n) p *= 2;
    return p;
}

// The MET glyph line of a byte, from FreeType's metrics of the unhinted glyph at the pen: advance =
// linearHoriAdvance / 65536, x offset = bitmap_left, y offset = rows + 1 - bitmap_top - 0.5 (the quad's top lands
// bitmap_top above the baseline; the 0.5 keeps the game's "+ 0.5, whole part" right below zero).
WB_MetGlyph MetGlyph(uint8_t byte, const Font_Block::Placed& placed) {
    const WB_GlyphImage& g = placed.image;
    WB_MetGlyph met;
    met.code = byte;
    met.advance = static_cast<float>(g.advance);
    if (g.width == 0 || g.height == 0) return met;
    met.x = placed.x;
    met.y = placed.y;
    met.width = g.width;
    met.height = g.height;
    met.x_offset = static_cast<float>(g.left);
    met.y_offset = static_cast<float>(g.height + 1 - g.top) - 0.5f;
    return met;
}

std::string PngName(const WB_FontDef& def) {
    const std::string lower = cWB_Text::Lower(def.name);
    return lower.substr(0, lower.size() - 4) + ".png";
}

}  // namespace

std::vector<cWB_Fonts::Rect> cWB_Fonts::WhiteRects() {
    // The underline strips (u0, u1, v0, v1 in texels) and the highlight rectangle the game samples.
    static const int32_t STRIPS[][4] = {{104, 105, 751, 753},  {138, 139, 874, 876},    {912, 913, 644, 647},
                                        {833, 834, 1949, 1955}, {583, 585, 236, 238}, {4043, 4050, 862, 869}};
    std::vector<Rect> out;
    // One texel more on each side: a filtered sample at the edge stays white.
    for (const auto& s : STRIPS) out.push_back({s[0] - 1, s[2] - 1, s[1] + 1, s[3] + 1});
    return out;
}

void cWB_Fonts::Add(std::map<std::string, std::string>& files, const WB_Fonts& fonts) {
    if (fonts.fonts.empty()) return;
    std::vector<CodeTable> tables;
    std::vector<uint32_t> codes;
    for (const CodePage& page : CODE_PAGES) {
        CodeTable table{};
        for (int b = 0x20; b < 256; ++b) {
            const uint32_t code = cWB_Text::CodeOf(static_cast<uint8_t>(b), page.code_page);
            if (!Drawable(code)) continue;
            table[static_cast<size_t>(b)] = code;
            codes.push_back(code);
        }
        tables.push_back(table);
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    std::vector<Font_Block> blocks;
    for (const WB_FontDef& def : fonts.fonts) blocks.push_back(MakeBlock(fonts, def, codes));
    PlaceBlocks(blocks);

    std::vector<uint8_t> atlas(static_cast<size_t>(FONTS_MAKE_ATLAS) * FONTS_MAKE_ATLAS * 2, 0);
    for (size_t i = 0; i < atlas.size(); i += 2) atlas[i] = 255;
    for (const Rect& r : WhiteRects())
        for (int32_t y = r.y0; y < r.y1; ++y)
            for (int32_t x = r.x0; x < r.x1; ++x) atlas[(static_cast<size_t>(y) * FONTS_MAKE_ATLAS + static_cast<size_t>(x)) * 2 + 1] = 255;
    for (const Font_Block& block : blocks) {
        if (block.def->atlas) {
            Blit(atlas, FONTS_MAKE_ATLAS, block, block.x, block.y);
            continue;
        }
        const int32_t width = PowerOfTwo(std::max(block.width, 1)), height = PowerOfTwo(std::max(block.height, 1));
        if (width > FONTS_MAKE_ATLAS || height > FONTS_MAKE_ATLAS) Fail(*block.def, "its glyphs need more than 4096 x 4096 texels");
        std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, 0);
        for (size_t i = 0; i < image.size(); i += 2) image[i] = 255;
        Blit(image, width, block, 0, 0);
        const std::string png = Png(image, width, height);
        for (const CodePage& page : CODE_PAGES) files[fonts.bitmap_folder + page.subfolder + PngName(*block.def)] = png;
    }
    files[ATLAS_FILE] = Png(atlas, FONTS_MAKE_ATLAS, FONTS_MAKE_ATLAS);

    // Atlas fonts never open the texture their MET file names; it names the atlas for the reader.
    const std::string atlas_name = std::filesystem::path(ATLAS_FILE).filename().string();
    for (size_t p = 0; p < std::size(CODE_PAGES); ++p) {
        const std::string folder = fonts.bitmap_folder + CODE_PAGES[p].subfolder;
        WB_FontListWriter list;
        for (const Font_Block& block : blocks) {
            const WB_FontDef& def = *block.def;
            std::vector<WB_MetGlyph> glyphs;
            for (int b = 0; b < 256; ++b) {
                const auto found = block.glyphs.find(tables[p][static_cast<size_t>(b)]);
                if (tables[p][static_cast<size_t>(b)] != 0 && found != block.glyphs.end())
                    glyphs.push_back(MetGlyph(static_cast<uint8_t>(b), found->second));
            }
            // The header's two numbers (the game reads and keeps them): ascender and descender in pixels.
            files[folder + cWB_Text::Lower(def.name)] = WB_MetText(def.atlas ? atlas_name : PngName(def),
                                                         static_cast<float>(block.ascender),
                                                         static_cast<float>(block.descender), glyphs);
            if (def.atlas)
                list.AtlasFont(def.name, def.size, "MET", block.x, block.y);
            else
                list.Font(def.name, def.size, "MET");
        }
        files[folder + "fonts.txt"] = list.Text();
    }
}

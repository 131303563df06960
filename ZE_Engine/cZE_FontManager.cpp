/** @file cZE_FontManager.cpp The font list, adding and finding fonts, atlas placement and underline strips. */
#include "cZE_FontManager.h"

#include <cctype>
#include <filesystem>
#include <cstdio>
#include <cstring>

#include "BPC_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cZE_File.h"
#include "cZE_Font.h"
#include "cZE_PolyFont.h"
#include "cZE_TexFont.h"
#include "cZE_Texture.h"

// Owns the fonts in a fixed array and hands out handles that carry the slot in the low 16 bits and
// the kind above them. LoadFonts empties the array, picks a fonts.txt and passes its lines through
// ReadList and AddListed to AddFont, which creates, loads and files the font. The last manager
// constructed becomes the shared current one, through which fonts reach the atlas and the quad
// sink.
cZE_FontManager::cZE_FontManager() { current = this; }

cZE_FontManager::~cZE_FontManager() {
    Clear();
    // A newer manager may have become current since, and must stay so.
    if (current == this) current = nullptr;
}

void cZE_FontManager::Clear() {
    for (cZE_Font*& font : fonts) {
        delete font;
        font = nullptr;
    }
    default_font = nullptr;
    reset_stamp = ZE_NextResetStamp();
}

cZE_Font* cZE_FontManager::CreateFontOfKind(int32_t kind_type) {
    // Kind numbers that are still 0 would otherwise match the first kind below.
    if (kind_type == 0) return nullptr;
    if (kind_type == ZE_TYPEID_Font_Bitmap) return new cZE_TexFont();
    if (kind_type == ZE_TYPEID_Font_Poly) return new cZE_PolyFont();
    return nullptr;
}

uint32_t cZE_FontManager::AddFont(const char* name, int32_t size, bool atlas, int32_t kind_type) {
    cZE_Font* font = CreateFontOfKind(kind_type);
    if (font == nullptr) {
        // No font kind (also before the type registry has numbered the kinds): a list read then keeps nothing.
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return 0;
    }
    font->Load(name, size, atlas);
    // A failed load leaves the font reset: no name.
    if (font->GetName().empty()) {
        delete font;
        return 0;
    }
    // Slot 0 is left empty, so handle 0 can mean failure and looks up null. Slot 3 with kind 7
    // gives 0x00070003.
    for (int32_t index = 1; index < MAX_FONTS; ++index) {
        if (fonts[index] != nullptr) continue;
        fonts[index] = font;
        const uint32_t handle = static_cast<uint32_t>(index) | static_cast<uint32_t>(kind_type) << 16;
        font->SetHandle(handle);
        return handle;
    }
    delete font;
    return 0;
}

// The name must match exactly, case included. A bitmap font must also match in size, while a poly
// font is found whatever size is asked for, since one can be scaled.
uint32_t cZE_FontManager::FindFont(const char* name, int32_t size, int32_t kind_type) const {
    if (name == nullptr || name[0] == '\0') return 0;
    for (const cZE_Font* font : fonts) {
        if (font == nullptr || font->GetTypeID() != kind_type || font->GetName() != name) continue;
        if (kind_type == ZE_TYPEID_Font_Poly || font->GetSize() == size) return font->GetHandle();
    }
    return 0;
}

cZE_Font* cZE_FontManager::GetFont(uint32_t handle) const {
    const uint32_t index = handle & 0xFFFF;
    return index < static_cast<uint32_t>(MAX_FONTS) ? fonts[index] : nullptr;
}

cZE_Font* cZE_FontManager::GetDefaultFont(int32_t kind_type) {
    uint32_t handle = FindFont(DEFAULT_NAME, DEFAULT_SIZE, kind_type);
    if (handle == 0) handle = AddFont(DEFAULT_NAME, DEFAULT_SIZE, false, kind_type);
    return handle != 0 ? GetFont(handle) : nullptr;
}

int32_t cZE_FontManager::LoadFonts(const char* bitmap, const char* poly) {
    // The check comes before Clear, so a null folder leaves the loaded fonts in place.
    if (bitmap == nullptr || poly == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return BPC_Error().GetCurrent();
    }
    Clear();
    bitmap_folder = bitmap;
    poly_folder = poly;
    // One glyph table serves one code page: Cyrillic text needs the fonts made for it.
    if (cBPC_CharMap::CurrentSlot() == cBPC_CharMap::SlotOf(1251)) {
        std::string cyrillic = bitmap_folder;
        if (!cyrillic.empty() && cyrillic.back() != '/' && cyrillic.back() != '\\') cyrillic += '/';
        cyrillic += "1251/";
        // Given an error code, the test reports a missing folder as false instead of throwing, and
        // the plain folder stays in use.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(cyrillic + "fonts.txt", ignored)) bitmap_folder = cyrillic;
    }
    cZE_File list;
    list.LoadBinary((bitmap_folder + "fonts.txt").c_str());
    if (list.GetData() == nullptr) list.LoadBinary((poly_folder + "fonts.txt").c_str());
    if (list.GetData() != nullptr) ReadList(list.GetData(), list.GetSize());
    default_font = fonts[DEFAULT_INDEX];
    initialised = 1;
    return BPC_Error().GetCurrent();
}

void cZE_FontManager::ReadList(const char* data, int32_t size) {
    int32_t at = 0;
    while (at < size) {
        const int32_t start = at;
        while (at < size && data[at] != '\r' && data[at] != '\n') ++at;
        // The copy gives sscanf the terminating zero that a line inside the buffer lacks.
        const std::string line(data + start, static_cast<size_t>(at - start));
        while (at < size && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        char name[256] = {};
        char kind[256] = {};
        int size_value = 0, x = 0, y = 0, extra[2] = {0, 0};
        // The return value tells the two line forms apart: 3 values for a plain font, 7 for one
        // with a place in the atlas. The width 255 leaves room for the terminator in the 256-byte
        // arrays.
        const int values = std::sscanf(line.c_str(), "%255s %d %255s %d %d %d %d", name, &size_value, kind, &x, &y,
                                       &extra[0], &extra[1]);
        AddListed(name, size_value, kind, values, x, y);
    }
}

namespace {
// The edges are in units of 1/4096 of the atlas, and unused name places are null.
struct StripRow {
    const char* names[6];
    float u0, u1, v0, v1;
};
constexpr StripRow STRIPS[] = {
    {{"kt_arial_12", "kt_arial_14", "kt_arial_18", "kt_arial_24", "kt_arial_b_23", "kt_arial_bi_20"},
     104, 105, 751, 753},
    {{"kt_bisque_24", "kt_arial_50", "kt_bisque_45"}, 138, 139, 874, 876},
    {{"kt_bisque_100"}, 912, 913, 644, 647},
    {{"kt_bisque_198"}, 833, 834, 1949, 1955},
    {{"kt_arial_43"}, 583, 585, 236, 238},
};

bool SameWord(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // True only if both words ended together: "POLY" against "POLYX" stops with a zero facing an
    // "X".
    return *a == *b;
}
}  // namespace

void cZE_FontManager::AddListed(const char* name, int32_t size, const char* kind_word, int32_t values, int32_t x,
                                int32_t y) {
    if (values != 3 && values != 7) return;
    const int32_t kind = SameWord(kind_word, "POLY") ? ZE_TYPEID_Font_Poly : ZE_TYPEID_Font_Bitmap;
    // Without an atlas, a line of seven values loads like one of three.
    cZE_Texture* atlas = values == 7 ? GetAtlas() : nullptr;
    if (atlas == nullptr) {
        AddFont(name, size, false, kind);
        return;
    }
    const uint32_t handle = AddFont(name, size, true, kind);
    cZE_Font* font = GetFont(handle);
    if (font == nullptr || !font->IsTextureFont()) return;
    auto* tex_font = static_cast<cZE_TexFont*>(font);
    if (!tex_font->PlaceInAtlas(*atlas, static_cast<float>(x), static_cast<float>(y))) {
        // A font whose rectangles cannot be placed would draw garbage: it is not kept.
        fonts[handle & 0xFFFF] = nullptr;
        // The slot is emptied first, so the handle finds null rather than a deleted font.
        delete font;
        return;
    }
    std::string lower = font->GetName();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const StripRow& row : STRIPS) {
        for (const char* n : row.names) {
            // The font's name need only contain the listed one, and the first match wins, so the
            // order of the rows matters if a name ever fits two.
            if (n == nullptr || lower.find(n) == std::string::npos) continue;
            font->SetUnderlineStrip(row.u0 / 4096.0f, row.v0 / 4096.0f, row.u1 / 4096.0f, row.v1 / 4096.0f);
            return;
        }
    }
}

/** @file cZE_FontManager.h The engine's font manager: the font list, fonts by handle, name and size. */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ZE_ResetStamp.h"

class cZE_Font;
class cZE_Texture;
class cZE_TextQuadSink;

class cZE_FontManager {
public:
    static constexpr int32_t MAX_FONTS = 1000;
    static constexpr int32_t DEFAULT_INDEX = 5;
    static constexpr const char* DEFAULT_NAME = "KT_ARIAL_18.MET";
    static constexpr int32_t DEFAULT_SIZE = 18;

    // The newest manager is the current one (the engine root owns it).
    cZE_FontManager();
    ~cZE_FontManager();
    cZE_FontManager(const cZE_FontManager&) = delete;
    cZE_FontManager& operator=(const cZE_FontManager&) = delete;
    static cZE_FontManager* GetCurrent() { return current; }

    // Reads fonts.txt from the bitmap folder (the polygon folder when that fails); returns the current error.
    int32_t LoadFonts(const char* bitmap_folder, const char* poly_folder);
    // A handle (index | type << 16), or 0 when the font does not load or the manager is full.
    uint32_t AddFont(const char* name, int32_t size, bool atlas, int32_t kind_type);
    // The first font of the kind with that name and size (any size for polygon fonts); 0 when none.
    uint32_t FindFont(const char* name, int32_t size, int32_t kind_type) const;
    cZE_Font* GetFont(uint32_t handle) const;
    // The 18-point default bitmap font, added when absent.
    cZE_Font* GetDefaultFont(int32_t kind_type);

    // Deletes every loaded font and forgets the default font.
    void Clear();
    // A new, empty font of a font kind; null for any other kind.
    cZE_Font* CreateFontOfKind(int32_t kind_type);

    bool IsInitialised() const { return initialised != 0; }
    void SetInitialised(bool on) { initialised = on ? 1 : 0; }
    cZE_Font* GetDefaultFont() const { return default_font; }
    void SetDefaultFont(cZE_Font* font) { default_font = font; }
    int32_t GetResetStamp() const { return reset_stamp; }
    const std::string& GetBitmapFolder() const { return bitmap_folder; }
    const std::string& GetPolyFolder() const { return poly_folder; }

    // The current set's atlas page (texture 10000); the resource manager provides it.
    void SetAtlasSource(std::function<cZE_Texture*()> source) { atlas_source = std::move(source); }
    cZE_Texture* GetAtlas() const { return atlas_source ? atlas_source() : nullptr; }
    // Where text quads go: the 2D layer system.
    void SetQuadSink(cZE_TextQuadSink* sink) { quad_sink = sink; }
    cZE_TextQuadSink* GetQuadSink() const { return quad_sink; }

private:
    void ReadList(const char* data, int32_t size);
    void AddListed(const char* name, int32_t size, const char* kind_word, int32_t values, int32_t x, int32_t y);

    static inline cZE_FontManager* current = nullptr;
    std::string bitmap_folder = "./";
    std::string poly_folder = "./";
    // Index 0 is never handed out, so no handle is 0.
    std::array<cZE_Font*, MAX_FONTS> fonts{};
    int32_t initialised = 0;
    cZE_Font* default_font = nullptr;
    int32_t reset_stamp = 0;
    std::function<cZE_Texture*()> atlas_source;
    cZE_TextQuadSink* quad_sink = nullptr;
};

/** @file cZE_FontManager.h The engine's font manager; makes no fonts until the font kinds exist. */
#pragma once

#include <cstdint>

#include "ZE_ResetStamp.h"

class cZE_Font;

class cZE_FontManager {
public:
    // Deletes every loaded font (none yet).
    void Clear() { reset_stamp = ZE_NextResetStamp(); }
    // A new, empty font of a font kind; null while no kind is built.
    cZE_Font* CreateFontOfKind(int32_t) { return nullptr; }

    bool IsInitialised() const { return initialised != 0; }
    void SetInitialised(bool on) { initialised = on ? 1 : 0; }
    cZE_Font* GetDefaultFont() const { return default_font; }
    void SetDefaultFont(cZE_Font* font) { default_font = font; }
    int32_t GetResetStamp() const { return reset_stamp; }

private:
    int32_t initialised = 0;
    cZE_Font* default_font = nullptr;
    int32_t reset_stamp = 0;
};

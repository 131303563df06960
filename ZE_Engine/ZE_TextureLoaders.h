/** @file ZE_TextureLoaders.h The resource manager's texture and texture-page loaders, over what they read of a resource. */
#pragma once

#include "cZE_Texture.h"

// What the loaders need of a texture resource; the resource manager fills it from its entry.
struct ZE_TextureSource {
    const char* file_name = nullptr;
    bool premultiplied = false;
    // A "texture2d" entry (nearest filtering) rather than a "texture" entry.
    bool is_2d = false;
    bool has_rectangle = false;
    float rectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // x, y, width, height in texels of the page
    // The current set's default texture page; needed only with a rectangle.
    const cZE_Texture* page = nullptr;
};

// A new texture owned by the caller, or null on a fatal error. A non-fatal error (a missing or unreadable
// file) is cleared and the texture returned empty.
cZE_Texture* RM_LoadTexture(const ZE_TextureSource& source);
// As RM_LoadTexture without the premultiplied flag or filter fields; a non-fatal error stays current.
cZE_Texture* RM_LoadTexturePage(const ZE_TextureSource& source);

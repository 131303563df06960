/** @file cZE_TexFont.cpp Loading bitmap fonts and placing them in the atlas. */
#include "cZE_TexFont.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

cZE_TexFont::cZE_TexFont() = default;

cZE_TexFont::~cZE_TexFont() { cZE_TexFont::Reset(); }

int32_t cZE_TexFont::GetTypeID() const { return ZE_TYPEID_Font_Bitmap; }

void cZE_TexFont::Reset() {
    cZE_Font::Reset();
    GLuint names[2] = {glyph_buffer, string_buffer};
    for (GLuint n : names)
        if (n != 0) ZE_GL().DeleteBuffers(1, &n);
    glyph_buffer = string_buffer = 0;
    texture.reset();
    atlas_flag = 0;
    table->Reset();
}

int32_t cZE_TexFont::LoadTable(const char* path) {
    table->Load(ZE_TYPEID_Font_Bitmap, path);
    return BPC_Error().GetCurrent();
}

namespace {
std::string CleanPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//")) path.erase(at, 1);
    return path;
}
}  // namespace

int32_t cZE_TexFont::Load(const char* font_name, int32_t point_size, bool atlas) {
    Reset();
    if (!TakeName(font_name, point_size, 135)) return BPC_Error().GetCurrent();
    atlas_flag = atlas ? 1 : 0;
    const cZE_FontManager* manager = cZE_FontManager::GetCurrent();
    const std::string folder = manager ? manager->GetBitmapFolder() : "./";
    cZE_FontTable& t = *table;
    bool ok = t.Load(ZE_TYPEID_Font_Bitmap, CleanPath(folder + "/" + lower_name).c_str());
    if (ok) {
        texture = std::make_unique<cZE_Texture>();
        if (!atlas) {
            texture->LoadFromFile((folder + t.texture_name).c_str(), 0);
            // A texture that did not load has no size: the rectangles cannot be normalised.
            ok = t.Normalise(texture->GetWidth(), texture->GetHeight(), 0.0f, 0.0f);
        }
    }
    if (!ok) Reset();
    return BPC_Error().GetCurrent();
}

bool cZE_TexFont::PlaceInAtlas(const cZE_Texture& atlas, float x, float y) {
    if (!texture || !atlas.IsLoaded()) {
        BPC_SETERROR(BPC_ERR_FONT_UV);
        return false;
    }
    texture->ShareRectangle(atlas, 0.0f, 0.0f, static_cast<float>(atlas.GetWidth()),
                            static_cast<float>(atlas.GetHeight()));
    return table->Normalise(atlas.GetWidth(), atlas.GetHeight(), x, y);
}

/** @file ZE_TextureLoaders.cpp Making texture resources: whole files, or windows into the default texture page. */
#include "ZE_TextureLoaders.h"

#include "cBPC_Error.h"

namespace {
// A window into the page; without a usable page the texture stays empty (a non-fatal error).
void ShareFromPage(cZE_Texture& texture, const ZE_TextureSource& source) {
    if (source.page == nullptr || source.page->GetWidth() == 0 || source.page->GetHeight() == 0) {
        BPC_Error().SetError(BPC_ERR_RESOURCE_UNDEFINED, "cZE_Texture", __LINE__);
        return;
    }
    texture.ShareRectangle(*source.page, source.rectangle[0], source.rectangle[1], source.rectangle[2],
                           source.rectangle[3]);
}

cZE_Texture* NamedTexture(const ZE_TextureSource& source) {
    auto* texture = new cZE_Texture();
    texture->SetName(source.file_name);
    return texture;
}

cZE_Texture* KeepUnlessFatal(cZE_Texture* texture) {
    if (!BPC_ISFATAL()) return texture;
    delete texture;
    return nullptr;
}
}  // namespace

cZE_Texture* RM_LoadTexture(const ZE_TextureSource& source) {
    cZE_Texture* texture = NamedTexture(source);
    texture->SetPremultiplied(source.premultiplied);
    if (source.has_rectangle) {
        ShareFromPage(*texture, source);
        const bool mipmapped = texture->IsMipmapped();
        texture->SetLinear(!source.is_2d);
        texture->SetFilterCode(mipmapped ? (source.is_2d ? 4 : 5) : 0);
    } else {
        texture->Prepare(source.is_2d ? 0 : 1);
    }
    texture = KeepUnlessFatal(texture);
    // A missing or unreadable file leaves the game running with this texture empty.
    if (texture != nullptr) BPC_Error().ClearError();
    return texture;
}

cZE_Texture* RM_LoadTexturePage(const ZE_TextureSource& source) {
    cZE_Texture* texture = NamedTexture(source);
    if (source.has_rectangle)
        ShareFromPage(*texture, source);
    else
        texture->Prepare(0);
    return KeepUnlessFatal(texture);
}

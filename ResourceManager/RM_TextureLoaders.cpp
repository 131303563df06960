/** @file RM_TextureLoaders.cpp What the engine's texture loaders read of a texture resource. */
#include "RM_TextureLoaders.h"

#include "ZE_TextureLoaders.h"
#include "cRM_System.h"
#include "cRM_ZTexture.h"

namespace {
// Describes a texture resource in the form the engine's texture loaders take. SourceOf fills the
// description, and the two load callbacks differ only in which engine loader receives it. The page
// is a borrowed pointer to the current default texture's object, null when there is no system, no
// default texture or nothing loaded in it.
ZE_TextureSource SourceOf(const cRM_ZTexture& texture) {
    ZE_TextureSource source;
    source.file_name = texture.GetFileName().c_str();
    source.premultiplied = texture.GetPremultiplied() != 0;
    source.is_2d = texture.Get2D() != 0;
    source.has_rectangle = texture.HasSubRect();
    for (int i = 0; i < 4; ++i) source.rectangle[i] = texture.GetSubRect()[i];
    const cRM_System* system = cRM_System::GetCurrent();
    const cRM_ZTexture* page = system ? system->GetDefaultTexture() : nullptr;
    source.page = page ? static_cast<const cZE_Texture*>(page->GetLoaded()) : nullptr;
    return source;
}

// Both kinds are accepted because the callbacks cast either one to cRM_ZTexture.
bool IsTexture(const cRM_Resource* resource) {
    return resource != nullptr &&
           (resource->GetKind() == RESOURCE_ZTEXTURE || resource->GetKind() == RESOURCE_TEXPAGE);
}
}  // namespace

void* RM_LoadTextureResource(cRM_Resource* resource) {
    if (!IsTexture(resource)) return nullptr;
    return RM_LoadTexture(SourceOf(*static_cast<const cRM_ZTexture*>(resource)));
}

void* RM_LoadTexturePageResource(cRM_Resource* resource) {
    if (!IsTexture(resource)) return nullptr;
    return RM_LoadTexturePage(SourceOf(*static_cast<const cRM_ZTexture*>(resource)));
}

// Serves textures and texture pages alike. It does not test the kind, so the caller must pass a
// resource whose loaded object is a cZE_Texture.
void RM_UnloadTextureResource(cRM_Resource* resource) {
    if (resource == nullptr) return;
    delete static_cast<cZE_Texture*>(resource->GetLoaded());
    resource->SetLoaded(nullptr);
}

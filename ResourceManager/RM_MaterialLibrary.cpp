/** @file RM_MaterialLibrary.cpp Material resources: the library's materials handed to them, and freed with them. */
#include "RM_MaterialLibrary.h"

#include "cRM_Material.h"
#include "cRM_System.h"
#include "cZE_MatLib.h"
#include "cZE_Material.h"
#include "cZE_System.h"
#include "cZE_Texture.h"

// Links the engine's material library to the material resources. RM_StartMaterials installs two
// callbacks and then asks the engine to load the library; both callbacks find their resource by ID
// value in the current resource system and check its kind before casting. Textures have to be
// loaded first, because the texture look-up only returns what a resource already holds.
cZE_Texture* RM_FindMaterialTexture(uint32_t resource_id) {
    const cRM_System* system = cRM_System::GetCurrent();
    const cRM_Resource* found = system != nullptr ? system->FindResource(cID::FromValue(resource_id)) : nullptr;
    if (found == nullptr || found->GetKind() != RESOURCE_ZTEXTURE) return nullptr;
    return static_cast<cZE_Texture*>(found->GetLoaded());
}

// On true the resource owns the material and resource_value holds its prime. On false neither
// argument has been touched, so the material still belongs to the caller.
bool RM_AdoptMaterial(uint32_t resource_id, cZE_Material* material, int32_t& resource_value) {
    const cRM_System* system = cRM_System::GetCurrent();
    cRM_Resource* found = system != nullptr ? system->FindResource(cID::FromValue(resource_id)) : nullptr;
    if (found == nullptr || found->GetKind() != RESOURCE_MATERIAL) return false;
    // A library naming the same material twice keeps the later record.
    delete static_cast<cZE_Material*>(found->GetLoaded());
    found->SetLoaded(material);
    resource_value = static_cast<cRM_Material*>(found)->GetPrime();
    return true;
}

int32_t RM_StartMaterials() {
    ZE_MaterialResources resources;
    resources.find_texture = RM_FindMaterialTexture;
    resources.adopt = RM_AdoptMaterial;
    cZE_MatLib::SetResources(resources);
    return cZE_System::Get()->LoadMaterialLibrary();
}

void* RM_GetMaterialObject(cRM_Resource* resource) { return resource != nullptr ? resource->GetLoaded() : nullptr; }

void RM_UnloadMaterial(cRM_Resource* resource) {
    // The kind check protects the cast below: another kind's object would be deleted as the wrong
    // type.
    if (resource == nullptr || resource->GetKind() != RESOURCE_MATERIAL) return;
    delete static_cast<cZE_Material*>(resource->GetLoaded());
    resource->SetLoaded(nullptr);
}

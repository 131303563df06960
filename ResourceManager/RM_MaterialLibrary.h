/** @file RM_MaterialLibrary.h Material resources: the library's materials handed to them, and freed with them. */
#pragma once

#include <cstdint>

class cRM_Resource;
class cZE_Material;
class cZE_Texture;

// The loaded texture of a texture resource ID of the current set; null when there is none.
cZE_Texture* RM_FindMaterialTexture(uint32_t resource_id);
// The material resource of that ID takes the material (a material it held before is freed); false when the
// resource list declares no such resource.
bool RM_AdoptMaterial(uint32_t resource_id, cZE_Material* material, int32_t& resource_value);
// Reads the material library of the system folder into the material resources; returns the error index.
int32_t RM_StartMaterials();
// The material a material resource holds.
void* RM_GetMaterialObject(cRM_Resource* resource);
// Frees a material resource's material.
void RM_UnloadMaterial(cRM_Resource* resource);

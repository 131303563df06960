/** @file RM_SceneLoaders.h The scene kind's callbacks: load a scene file, make an instance of it, unload it. */
#pragma once

#include <cstdint>

class cRM_Resource;
class cZE_Material;

// A new scene read from the resource's file, or null (the scene is deleted when the file is refused).
void* ZScene_Load(cRM_Resource* resource);
// A new instance of the resource's loaded scene (nodes copied, meshes shared), or null when none is loaded.
void* ZScene_CreateInstance(cRM_Resource* resource);
void ZScene_Unload(cRM_Resource* resource);
// Scene nodes find their materials here: the loaded object of a material resource of that ID value.
cZE_Material* RM_FindSceneMaterial(uint32_t resource_id);

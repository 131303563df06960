/** @file RM_TextureLoaders.h The texture and texture-page kinds' loader callbacks over the engine's texture loaders. */
#pragma once

class cRM_Resource;

// A texture for the resource, a window into the current set's default page when the list gave one.
void* RM_LoadTextureResource(cRM_Resource* resource);
void* RM_LoadTexturePageResource(cRM_Resource* resource);
// Deletes the texture and clears the resource's loaded object.
void RM_UnloadTextureResource(cRM_Resource* resource);

/** @file cAPP_PC_Resources.h The game's engine and resource start-up: sound, engine root, resource lists, stream thread. */
#pragma once

#include <cstdint>

#include "RM_MaterialLibrary.h"
#include "RM_SceneLoaders.h"
#include "RM_TextureLoaders.h"
#include "cRM_Manager.h"
#include "cRM_Settings.h"
#include "cZE_DisplaySettings.h"

// One kind's callbacks; a kind whose system is not built yet keeps them null and loads nothing.
struct cAPP_KindLoaders {
    RM_LoadFunction load = nullptr;
    RM_UnloadFunction unload = nullptr;
    RM_GetObjectFunction get_object = nullptr;
};

// What other systems plug into the start-up: the texture, page, scene and menu kinds' loaders, the material library and its
// unloader (materials have no load callback: the library hands them to their resources).
struct cAPP_ResourceHooks {
    cAPP_KindLoaders textures = {RM_LoadTextureResource, RM_UnloadTextureResource, nullptr};
    cAPP_KindLoaders pages = {RM_LoadTexturePageResource, RM_UnloadTextureResource, nullptr};
    cAPP_KindLoaders scenes = {ZScene_Load, ZScene_Unload, ZScene_CreateInstance};
    cAPP_KindLoaders menus;
    cAPP_KindLoaders materials = {nullptr, RM_UnloadMaterial, RM_GetMaterialObject};
    // Starts the material library and the scene system once the textures are loaded; returns the error index.
    int32_t (*start_materials)() = RM_StartMaterials;
};

class cAPP_PC_Resources {
public:
    static constexpr int32_t PANEL_TEXTURE_1 = 10192;
    static constexpr int32_t PANEL_TEXTURE_2 = 10193;

    // In order, each step returning at once on a fatal error: the console hook, the display settings, sound,
    // the engine root, the resource manager, the engine, the loaders, the list of the quality, the load
    // passes, the material library, the two panel textures, the stream thread. Returns the error index.
    int32_t Init_Resources();
    // The exit's share: the stream thread stopped and joined and the sounds freed before any resource they
    // read from goes, then the resources cleared and the engine ended.
    void Exit_Resources();

    // The view's window, context and swap (and the hosted flag for a window the caller drives).
    cZE_DisplaySettings view;
    // Quality, language, platform and "nosound"; null: the platform's.
    const cRM_Settings* settings = nullptr;
    cAPP_ResourceHooks hooks;
};

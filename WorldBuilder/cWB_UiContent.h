/** @file cWB_UiContent.h The engine's content: resource lists, textures, sounds and materials from World/ui/. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cWB_UiContentMaterials.h"
#include "cWB_UiContentResources.h"
#include "cWB_UiContentSounds.h"
#include "cWB_UiContentTextures.h"

struct WB_World;

struct WB_UiContent {
    bool present = false;  // a world without a ui folder has no engine content
    uint32_t seed = 1;     // the world's: noise and sounds draw from its random stream
    WB_UiResources resources;
    WB_UiTextures textures;
    std::vector<WB_UiSound> sounds;
    WB_UiMaterials materials;
};

class cWB_UiContent {
public:
    // Reads the descriptions in the world's ui folder (resources.toml and those beside it) and checks them; a
    // fault throws cWB_Fault naming the file and line.
    static WB_UiContent Load(const WB_World& world);
    // Makes the content's files and then the resource lists, which must find every file they list among
    // `files`: so this runs after every other maker.
    static void Add(std::map<std::string, std::string>& files, const WB_UiContent& ui);
};

/** @file cWB_UiContentMaterials.h The material library (materials.toml): records with texture slots by resource name. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WB_MaterialWriter.h"
#include "cWB_UiContentResources.h"

struct WB_UiMaterials {
    bool present = false;  // no materials.toml: no library
    std::vector<WB_Material> records;  // in description order
};

class cWB_UiContentMaterials {
public:
    // Reads materials.toml beside resources.toml. Each material is a material resource's record; a record the
    // game would draw with the FLAG, PIN or WIREFRAME program must say so with `program`.
    static WB_UiMaterials Read(const std::string& folder, const WB_UiResources& resources);
    // The program the game picks for a record of that index and switches before anything else, "" for none.
    static std::string SpecialProgram(uint32_t index, const uint8_t switches[6]);
    // matlib.mtl in the system folder.
    static void Add(std::map<std::string, std::string>& files, const WB_UiMaterials& materials,
                    const WB_UiFolders& folders);
};

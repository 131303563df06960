/** @file cZE_MatLib.h The material library: "MATL" files of 340-byte material records handed to the material resources. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cZE_TextureSlot.h"

class cZE_Material;

// What reading the library needs of the resource manager.
struct ZE_MaterialResources {
    // The loaded texture of a texture resource ID (texture slots).
    ZE_TextureLookup find_texture = nullptr;
    // Hands the material to the material resource of that ID and gives the resource's value; false when the
    // list declares no such resource (the material is then released).
    bool (*adopt)(uint32_t resource_id, cZE_Material* material, int32_t& resource_value) = nullptr;
};

namespace cZE_MatLib {
constexpr int32_t HEADER_SIZE = 32;
constexpr uint32_t KIND = 8;

// The resource manager installs its answers before the library is read.
void SetResources(const ZE_MaterialResources& resources);
const ZE_MaterialResources& GetResources();
// Reads a whole library from memory; records whose cID has a zero half are skipped. A record count beyond
// the bytes stops at the last whole record with BPC_ERR_FILE_LOAD. Returns the current error index.
int32_t ReadBytes(const uint8_t* data, size_t size, const ZE_MaterialResources& resources);
// The file at `path` (missing: BPC_ERR_FILE_LOAD after the file's own error).
int32_t ReadFile(const char* path, const ZE_MaterialResources& resources);
}  // namespace cZE_MatLib

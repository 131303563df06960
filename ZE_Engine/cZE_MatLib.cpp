/** @file cZE_MatLib.cpp Reading the material library into the material resources. */
#include "cZE_MatLib.h"

#include <memory>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cZE_File.h"
#include "cZE_Material.h"
#include "cZE_System.h"

namespace {
// Reads the material library file into material objects and offers each one to the resource system
// through callbacks. SetResources stores those callbacks here, so it has to run before
// LoadMaterialLibrary, which builds the path and passes them to ReadFile and on to ReadBytes.
ZE_MaterialResources g_resources;

int32_t Raise(int32_t line) { return BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cZE_System", line); }
}  // namespace

void cZE_MatLib::SetResources(const ZE_MaterialResources& resources) { g_resources = resources; }
const ZE_MaterialResources& cZE_MatLib::GetResources() { return g_resources; }

int32_t cZE_MatLib::ReadBytes(const uint8_t* data, size_t size, const ZE_MaterialResources& resources) {
    cBPC_Reader r(data, size);
    const uint8_t* magic = r.Bytes("library magic", 4);
    // The null test comes first, so data too short for the four magic bytes is rejected without
    // being read.
    if (magic == nullptr || magic[0] != 'M' || magic[1] != 'A' || magic[2] != 'T' || magic[3] != 'L') return Raise(340);
    r.Seek("record count", 8);
    const uint32_t count = r.U32("record count");
    r.Seek("first record", HEADER_SIZE);
    if (r.Failed()) return Raise(340);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = r.Bytes("material record", cZE_Material::RECORD_SIZE);
        if (record == nullptr) {
            BPC_WarningPrintf("matlib.mtl: %s", r.Why());
            return Raise(340);
        }
        // Assembled byte by byte as little-endian, which works for any alignment of the record and
        // any byte order of the machine.
        const uint32_t id = static_cast<uint32_t>(record[12]) | (static_cast<uint32_t>(record[13]) << 8) |
                            (static_cast<uint32_t>(record[14]) << 16) | (static_cast<uint32_t>(record[15]) << 24);
        // Both halves of the id must be non-zero: 0x00050000 and 0x00000012 are skipped.
        if ((id >> 16) == 0 || (id & 0xFFFFu) == 0) continue;
        auto material = std::make_unique<cZE_Material>();
        material->ReadRecord(record, cZE_Material::RECORD_SIZE, resources.find_texture);
        // The upper half is replaced by KIND and only the lower 16 bits are kept, so ids that
        // differ only in their upper half get the same resource id.
        const uint32_t resource_id = (KIND << 16) | (id & 0xFFFFu);
        int32_t value = -1;
        if (resources.adopt == nullptr) continue;
        material->SetResourceID(resource_id);
        cZE_Material* handed = material.get();
        // Set before handing over: the resource may be read at once.
        if (!resources.adopt(resource_id, handed, value)) continue;
        // Ownership is given up only after adopt has accepted the material; when it refuses, the
        // unique_ptr deletes it.
        material.release();
        handed->SetResourceValue(value);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cZE_MatLib::ReadFile(const char* path, const ZE_MaterialResources& resources) {
    cZE_File file;
    if (path == nullptr || file.LoadBinary(path) != BPC_ERR_OK || file.GetData() == nullptr) return Raise(329);
    // The bytes belong to the local file object, which stays alive until ReadBytes has returned.
    return ReadBytes(reinterpret_cast<const uint8_t*>(file.GetData()), static_cast<size_t>(file.GetSize()), resources);
}

int32_t cZE_System::LoadMaterialLibrary() {
    const char* folder = BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]");
    std::string path = std::string(folder != nullptr ? folder : "") + "matlib.mtl";
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    return cZE_MatLib::ReadFile(path.c_str(), cZE_MatLib::GetResources());
}

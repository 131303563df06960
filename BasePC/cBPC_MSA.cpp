/** @file cBPC_MSA.cpp MSA name tables: reading and checking the file, placing records by ID, the string table. */
#include "cBPC_MSA.h"

#include <cstdlib>
#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"

namespace {
constexpr size_t kHeaderSize = 16;
// IDs a table may leave unused beyond twice its record count.
constexpr uint64_t kSpareIds = 1024;

bool Refuse(const char* why) {
    BPC_WarningPrintf("MSA file refused: %s", why);
    BPC_SETERROR(BPC_ERR_FILE);
    return false;
}
}  // namespace

bool BPC_MSA_ReadFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    int32_t size = 0;
    char* data = BPC_LoadFile(path, &size);
    if (data == nullptr) {
        // Not opened, or nothing in it: either way there is no table.
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    out.assign(data, data + size);
    std::free(data);
    return true;
}

bool BPC_MSA_Decode(const uint8_t* data, size_t size, int32_t record_size, int32_t max_id_limit,
                    cBPC_MSAImage& image) {
    image = cBPC_MSAImage();
    if (data == nullptr || size == 0) {
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    cBPC_Reader file(data, size);
    const uint32_t first = file.U32("first record");
    const uint8_t* magic = file.Bytes("magic", 4);
    file.Skip("header", 4);
    const uint32_t count = file.U32("record count");
    if (file.Failed()) return Refuse("shorter than its header");
    if (std::memcmp(magic, "MSA", 4) != 0) {
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    const size_t rsize = static_cast<size_t>(record_size);
    file.Seek("first record", first);
    const uint8_t* records = file.Holds("record count", count, rsize) ? file.Bytes("records", count * rsize) : nullptr;
    if (records == nullptr || count > INT32_MAX) return Refuse("its records reach past the end of the file");

    // The name ends at its terminator, at the records or at the end of the file, whichever comes first.
    const size_t name_end = (first > kHeaderSize && first < size) ? first : size;
    cBPC_Reader name(data, name_end);
    name.Skip("header", kHeaderSize);
    image.name.Set(name.Text("name", name_end - kHeaderSize).c_str());

    int32_t max_id = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = BPC_GetI32(records + i * rsize);
        if (id < 0) return Refuse("a record has a negative ID");
        if (id > max_id_limit) return Refuse("a record's ID is too large");
        if (id > max_id) max_id = id;
    }
    // Records are placed by ID: a few records claiming large IDs would make a small file ask for the whole range.
    if (static_cast<uint64_t>(max_id) > 2 * count + kSpareIds) return Refuse("a record's ID is far above the record count");
    image.placed.assign((static_cast<size_t>(max_id) + 2) * rsize, 0);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records + i * rsize;
        std::memcpy(image.placed.data() + BPC_GetU32(record) * rsize, record, rsize);
    }
    image.count = static_cast<int32_t>(count);
    image.max_id = max_id;
    return true;
}

bool BPC_MSA_LoadStrings(const char* path, cBPC_StringTable& strings) {
    cBPC_String strings_path(path);
    strings_path.SetExtension("mss");
    cBPC_String title;
    cBPC_String(path).GetFileTitle(title);
    strings.Initialise(strings_path.c_str(), title.c_str(), "mss", "mso");
    if (!BPC_ISFATAL()) return true;
    // The error system is locked by the string table's error, which stays the one reported.
    BPC_SETERROR(BPC_ERR_GENERIC);
    return false;
}

bool BPC_MSA_HasBothNames(const cBPC_MSA_PersonRecord* record) {
    return record != nullptr && record->U32At(12) != 0 && record->U32At(16) != 0;
}

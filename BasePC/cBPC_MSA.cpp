/** @file cBPC_MSA.cpp MSA name tables: reading and checking the file, placing records by ID, the string table. */
#include "BPC_Bytes.h"
#include "cBPC_MSA.h"

#include <cstdlib>

#include "BPC_Debug.h"
#include "cBPC_File.h"

namespace {
constexpr size_t kHeaderSize = 16;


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
    if (size < kHeaderSize) return Refuse("shorter than its header");
    if (data[4] != 'M' || data[5] != 'S' || data[6] != 'A' || data[7] != 0) {
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    const uint64_t first = BPC_GetU32(data);
    const uint64_t count = BPC_GetU32(data + 12);
    const uint64_t rsize = static_cast<uint64_t>(record_size);
    if (count > INT32_MAX || first + count * rsize > size) return Refuse("its records reach past the end of the file");

    // The name ends at its terminator, at the records or at the end of the file, whichever comes first.
    const size_t name_end = (first > kHeaderSize && first < size) ? static_cast<size_t>(first) : size;
    std::vector<char> name(data + kHeaderSize, data + name_end);
    name.push_back('\0');
    image.name.Set(name.data());

    int32_t max_id = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t id = static_cast<int32_t>(BPC_GetU32(data + first + i * rsize));
        if (id < 0) return Refuse("a record has a negative ID");
        if (id > max_id_limit) return Refuse("a record's ID is too large");
        if (id > max_id) max_id = id;
    }
    image.placed.assign((static_cast<size_t>(max_id) + 2) * rsize, 0);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* record = data + first + i * rsize;
        const size_t id = BPC_GetU32(record);
        std::copy(record, record + rsize, image.placed.begin() + static_cast<ptrdiff_t>(id * rsize));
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

cBPC_MSA_Countries& BPC_MSA_Countries() {
    static cBPC_MSA_Countries table;
    return table;
}
cBPC_MSA_Cities& BPC_MSA_Cities() {
    static cBPC_MSA_Cities table;
    return table;
}
cBPC_MSA_Clubs& BPC_MSA_Clubs() {
    static cBPC_MSA_Clubs table;
    return table;
}
cBPC_MSA_Persons& BPC_MSA_Players() {
    static cBPC_MSA_Persons table;
    return table;
}
cBPC_MSA_Persons& BPC_MSA_Managers() {
    static cBPC_MSA_Persons table;
    return table;
}
cBPC_MSA_Stadiums& BPC_MSA_Stadiums() {
    static cBPC_MSA_Stadiums table;
    return table;
}
cBPC_MSA_Tactics& BPC_MSA_Tactics() {
    static cBPC_MSA_Tactics table;
    return table;
}
cBPC_MSA_Competitions& BPC_MSA_Competitions() {
    static cBPC_MSA_Competitions table;
    return table;
}

bool BPC_MSA_HasBothNames(const cBPC_MSA_PersonRecord* record) {
    return record != nullptr && record->U32At(12) != 0 && record->U32At(16) != 0;
}

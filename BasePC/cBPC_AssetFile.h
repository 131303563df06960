/** @file cBPC_AssetFile.h The layout most data files share: 16-byte header, record count, fixed-size records. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cBPC_Reader.h"

// A 16-byte header whose little-endian u32 at byte 8 is the record count (no other header byte is read),
// then `count` records of one fixed size from byte 16; bytes after the last record are ignored.
//
//     cBPC_AssetFile file;
//     if (!file.Load(path, 8)) { BPC_WarningPrintf("countries.bin refused: %s", file.Why()); return ...; }
//     for (uint32_t i = 0; i < file.GetCount(); ++i) {
//         cBPC_Reader record = file.Record(i);          // exactly the record's 8 bytes
//         const uint32_t word0 = record.U32("word 0");
//         const uint32_t index = BPC_Bits(word0, 21, 8);
//         ...
//     }
//
// A file that cannot be read, is shorter than its header, or whose count claims more records than its
// bytes hold is refused as a whole (no records); the caller raises its own error with Why().
class cBPC_AssetFile {
public:
    static constexpr size_t HEADER_SIZE = 16;
    static constexpr size_t COUNT_OFFSET = 8;

    cBPC_AssetFile() = default;
    cBPC_AssetFile(const cBPC_AssetFile&) = delete;
    cBPC_AssetFile& operator=(const cBPC_AssetFile&) = delete;

    // Reads the whole file and checks it; false when refused (IsMissing tells a file that could not be read).
    bool Load(const char* path, size_t record_size);
    // Checks bytes the caller keeps alive while records are read; false when refused.
    bool Open(const uint8_t* data, size_t size, size_t record_size);

    uint32_t GetCount() const { return count; }
    size_t GetRecordSize() const { return record_size; }
    // Record `index` as a reader over exactly its bytes (bytes numbered as in the file);
    // outside 0..count-1 an empty, failed reader.
    cBPC_Reader Record(uint32_t index) const;

    bool IsMissing() const { return missing; }
    // Why the file was refused ("" when it was not).
    const char* Why() const { return why.c_str(); }

private:
    void Reset();

    std::vector<uint8_t> owned;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t record_size = 0;
    uint32_t count = 0;
    bool missing = false;
    std::string why;
};

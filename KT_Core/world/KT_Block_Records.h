/** @file KT_Block_Records.h Save blocks of fixed-size records, one per item of a core collection. */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cBPC_Error.h"
#include "cKT_Collection.h"
#include "cSS_System.h"

// Writes the block header (count = the collection's items), then each item's record in line order, each
// record cleared before `write(item, bytes)` fills it. Stops at a fatal error; returns the current error.
template <typename T, typename Write>
int32_t KT_Write_Block_Records(const cKT_Collection<T>& collection, const char* tag, int32_t record_size, Write write) {
    SS_System().WriteBlockHeader(record_size, tag, collection.GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    std::vector<uint8_t> record(static_cast<size_t>(record_size));
    for (int32_t line = 1; line <= collection.GetHighest(); ++line) {
        const T* item = collection.Item_At(line);
        if (item == nullptr) continue;
        std::fill(record.begin(), record.end(), uint8_t{0});
        write(*item, record.data());
        SS_System().WriteBytes(record.data(), record_size);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// Reads a block of this tag and record size holding 0 to `max_count` records, all of them into `records`
// before anything is built from them. The record count, or -1 after a fatal error (nothing kept).
int32_t KT_Read_Block_Records(const char* tag, int32_t record_size, int32_t max_count, std::vector<uint8_t>& records);

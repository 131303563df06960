/** @file KT_MessageFiles.h Writer of the inbox's template file messages.bin (its texts are a string table). */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TextFixtures.h"

namespace kt_assets {

// One template record of messages.bin.
struct MessageRecord {
    uint32_t line = 0;        // the template index, 12 bits
    uint32_t kind = 0;        // 0-3
    uint32_t delay = 0;       // 0-7 days
    uint32_t first = 0;       // text ids
    uint32_t second = 0;
    uint32_t third = 0;       // 0: none
    uint32_t value = 0;       // the file's 16-bit value
    bool bots = false;        // record bit 0
    uint32_t byte12_bits = 0; // record bits 2-11 of the word at 12
};

inline std::string Message_Record(const MessageRecord& r) {
    std::string out;
    fixtures::PutU32(out, (r.bots ? 1u : 0u) | (r.value & 0xFFFFu) << 1);
    fixtures::PutU16(out, r.second);
    fixtures::PutU16(out, r.first);
    fixtures::PutU32(out, (r.third & 0xFFFFu) | (r.line & 0xFFFu) << 16 | (r.delay & 7u) << 28);
    fixtures::PutU32(out, (r.kind & 3u) | r.byte12_bits);
    return out;
}

// The file with its 16-byte header; `count` -1 gives the records' own count.
inline std::string Messages_Bin(const std::vector<MessageRecord>& records, int64_t count = -1) {
    std::string out;
    fixtures::PutU32(out, 0);
    fixtures::PutU32(out, 0);
    fixtures::PutU32(out, count < 0 ? static_cast<uint32_t>(records.size()) : static_cast<uint32_t>(count));
    fixtures::PutU32(out, 0);
    for (const MessageRecord& r : records) out += Message_Record(r);
    return out;
}

}  // namespace kt_assets

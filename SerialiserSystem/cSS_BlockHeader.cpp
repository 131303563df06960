/** @file cSS_BlockHeader.cpp Encoding of the block header. */
#include "cSS_BlockHeader.h"

#include <cstring>

#include "BPC_Bytes.h"

// Converts the header field by field at fixed offsets: the tag fills bytes 12 to 75, so the
// versions start at 76. Encode and Decode must change together.
void cSS_BlockHeader::SetTag(const char* text) {
    // Zeroing first terminates the tag and keeps stale characters out of the 64 bytes Encode
    // copies; null text leaves it empty.
    std::memset(tag, 0, sizeof tag);
    if (text == nullptr) return;
    for (int32_t i = 0; i < TAG_SIZE - 1 && text[i] != '\0'; ++i) tag[i] = text[i];
}

void cSS_BlockHeader::Encode(uint8_t out[SIZE]) const {
    BPC_PutI32(out, count);
    BPC_PutI32(out + 4, record_size);
    BPC_PutI32(out + 8, reserved);
    std::memcpy(out + 12, tag, TAG_SIZE);
    BPC_PutI32(out + 76, version_a);
    BPC_PutI32(out + 80, version_b);
}

cSS_BlockHeader cSS_BlockHeader::Decode(const uint8_t in[SIZE]) {
    cSS_BlockHeader header;
    header.count = BPC_GetI32(in);
    header.record_size = BPC_GetI32(in + 4);
    header.reserved = BPC_GetI32(in + 8);
    std::memcpy(header.tag, in + 12, TAG_SIZE);
    header.tag[TAG_SIZE - 1] = '\0';
    header.version_a = BPC_GetI32(in + 76);
    header.version_b = BPC_GetI32(in + 80);
    return header;
}

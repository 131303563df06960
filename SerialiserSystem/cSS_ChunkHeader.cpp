/** @file cSS_ChunkHeader.cpp Encoding of the chunk header. */
#include "cSS_ChunkHeader.h"

#include "BPC_Bytes.h"

// Puts the packed size at offset 0 and the unpacked size at 4; Encode and Decode must agree on
// this order.
void cSS_ChunkHeader::Encode(uint8_t out[SIZE]) const {
    BPC_PutU32(out, packed_size);
    BPC_PutU32(out + 4, original_size);
}

cSS_ChunkHeader cSS_ChunkHeader::Decode(const uint8_t in[SIZE]) {
    cSS_ChunkHeader header;
    header.packed_size = BPC_GetU32(in);
    header.original_size = BPC_GetU32(in + 4);
    return header;
}

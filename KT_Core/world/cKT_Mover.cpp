/** @file cKT_Mover.cpp A mover: the record of one pending player move between clubs. */
#include "cKT_Mover.h"

#include "BPC_Bytes.h"

cKT_Mover::cKT_Mover() { Reset(); }

cKT_Mover::~cKT_Mover() { Reset(); }

void cKT_Mover::Reset() {
    for (uint32_t& word : words) word = 0;
    words[PAYMENTS] = 1;
}

bool cKT_Mover::Serialise_In(const uint8_t* record, size_t size) {
    if (record == nullptr || size < static_cast<size_t>(RECORD_SIZE)) return false;
    for (int32_t i = 0; i < WORDS; ++i) words[i] = BPC_GetU32(record + 4 * i);
    return true;
}

void cKT_Mover::Serialise_Out(uint8_t* record) const {
    BPC_PutU32(record, id.GetValue());
    for (int32_t i = 1; i < WORDS; ++i) BPC_PutU32(record + 4 * i, words[i]);
}

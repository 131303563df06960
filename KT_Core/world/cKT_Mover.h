/** @file cKT_Mover.h A mover: the record of one pending player move between clubs. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cID.h"

class cKT_Mover {
public:
    static constexpr int32_t WORDS = 11;
    static constexpr int32_t RECORD_SIZE = 4 * WORDS;

    // Every word at its start value.
    cKT_Mover();
    virtual ~cKT_Mover();

    // Words 0-3 and 7-10 to 0, words 4-6 to 0, 0 and 1.
    void Reset();
    // Copies the eleven saved words (RECORD_SIZE bytes, little-endian) in order; false, with nothing changed,
    // when `size` cannot hold them.
    bool Serialise_In(const uint8_t* record, size_t size);

    cID id;
    uint32_t words[WORDS] = {};  // filled and read by the mover registry
};

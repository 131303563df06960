/** @file cKT_Mover.h A mover: the record of one pending player move between clubs. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cID.h"

class cKT_Mover {
public:
    static constexpr int32_t WORDS = 11;
    static constexpr int32_t RECORD_SIZE = 4 * WORDS;

    // The saved words in record order; word 0 repeats the own id.
    enum Word : int32_t {
        OWN_ID = 0,
        PLAYER_ID = 1,
        CLUB_FROM_ID = 2,
        CLUB_TO_ID = 3,
        FEE = 4,
        SELLON_PERCENT = 5,
        PAYMENTS = 6,
        LOAN_DURATION = 7,
        LOAN_SALARY_PERCENT = 8,
        LOAN_END_TIME = 9,
        SPARE = 10,
    };

    // Every word at its start value.
    cKT_Mover();
    virtual ~cKT_Mover();

    // Every word 0 but the payments, which start at 1.
    void Reset();
    // Copies the eleven saved words (RECORD_SIZE bytes, little-endian) in order; false, with nothing changed,
    // when `size` cannot hold them.
    bool Serialise_In(const uint8_t* record, size_t size);
    // The RECORD_SIZE-byte record: the own id, then words 1-10.
    void Serialise_Out(uint8_t* record) const;

    cID Get_ID_Word(Word word) const { return cID::FromValue(words[word]); }

    cID id;
    uint32_t words[WORDS] = {};  // filled and read by the mover registry
};

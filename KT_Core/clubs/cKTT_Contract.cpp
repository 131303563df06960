/** @file cKTT_Contract.cpp A player's contract with his club: its record and checksum. */
#include "cKTT_Contract.h"

#include "BPC_Bytes.h"

// Clears, sums, writes and reads what a player's contract holds beyond the base contract. Ten
// 32-bit words carry it, two of them packed with small fields, and they sit from OWN_OFFSET in the
// same order when written and when read. A word added here needs a place in both word lists, in
// the checksum and in RECORD_SIZE.
cKTT_Contract::cKTT_Contract() { Clear_Own(); }
cKTT_Contract::~cKTT_Contract() = default;

void cKTT_Contract::Clear_Own() {
    term_flags = goal_bonus = clean_sheet_bonus = signing_fee = wage = fee = instalment = instalments_left = 0;
    clause_word = 0;
    // Bits 25-31 survive a clear, while bit 24 goes together with the counters.
    count_word &= COUNT_KEPT_BY_CLEAR;
}

int32_t cKTT_Contract::Pay(int32_t /*argument*/) { return NOTHING; }

int32_t cKTT_Contract::Clear() {
    Clear_Own();
    return 0;
}

uint32_t cKTT_Contract::Get_Checksum() const {
    uint32_t sum = Get_Base_Checksum(false) + term_flags + goal_bonus + clean_sheet_bonus + signing_fee + wage + fee +
                   instalment + instalments_left;
    // Packed words enter the sum field by field, so a field's value counts, not its bit position.
    sum += (clause_word & 0x7F) + ((clause_word >> 7) & 0x7F) + ((clause_word >> 14) & 0x7F) +
           ((clause_word >> 21) & 0x7F) + (clause_word >> 28);
    sum += (count_word & 0x7F) + ((count_word >> 7) & 0x7) + ((count_word >> 10) & 0x7F) + ((count_word >> 17) & 0x7F);
    return sum;
}

int32_t cKTT_Contract::Serialise_Out(uint8_t* buffer, int32_t size) const {
    if (buffer == nullptr || size < RECORD_SIZE) return 0;
    Write_Base_Record(buffer);
    const uint32_t words[] = {term_flags, goal_bonus, clean_sheet_bonus, signing_fee, wage,
                              fee,        instalment, instalments_left,  clause_word, count_word & COUNT_SAVED_BITS};
    for (int32_t i = 0; i < 10; ++i) BPC_PutU32(buffer + OWN_OFFSET + 4 * i, words[i]);
    return RECORD_SIZE;
}

int32_t cKTT_Contract::Serialise_In(const uint8_t* buffer, int32_t size) {
    if (!Check_Base_Record(buffer, size)) return 0;
    Read_Base_Record(buffer);
    uint32_t* words[] = {&term_flags, &goal_bonus, &clean_sheet_bonus, &signing_fee, &wage,
                         &fee,        &instalment, &instalments_left,  &clause_word};
    for (int32_t i = 0; i < 9; ++i) *words[i] = BPC_GetU32(buffer + OWN_OFFSET + 4 * i);
    // Bits 24-31 are not part of the record, so loading leaves the object's own in place.
    count_word = (count_word & ~COUNT_SAVED_BITS) | (BPC_GetU32(buffer + OWN_OFFSET + 36) & COUNT_SAVED_BITS);
    return RECORD_SIZE;
}

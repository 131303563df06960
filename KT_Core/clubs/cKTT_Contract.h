/** @file cKTT_Contract.h A player's contract with his club: wage, bonuses, signing-on fee, fee instalments and clauses. */
#pragma once

#include "cKT_Contract.h"

class cKTT_Contract : public cKT_Contract {
public:
    static constexpr int32_t RECORD_SIZE = 84;

    // Term flags.
    static constexpr uint32_t TERM_GOAL_BONUS = 1u << 0;
    static constexpr uint32_t TERM_CLEAN_SHEET_BONUS = 1u << 1;
    static constexpr uint32_t TERM_SIGNING_FEE_DUE = 1u << 2;
    static constexpr uint32_t TERM_INSTALMENTS = 1u << 3;
    static constexpr uint32_t TERM_FEE = 1u << 4;
    static constexpr uint32_t TERM_GOALS_CLAUSE = 1u << 5;
    static constexpr uint32_t TERM_APPEARANCES_CLAUSE = 1u << 6;
    static constexpr uint32_t TERM_SELL_ON = 1u << 7;
    static constexpr uint32_t TERM_WAGE = 1u << 8;
    static constexpr uint32_t COUNT_SAVED_BITS = 0x00FFFFFFu;  // bits 24-31 of the count word stay the object's
    static constexpr uint32_t COUNT_KEPT_BY_CLEAR = 0xFE000000u;

    cKTT_Contract();
    ~cKTT_Contract() override;

    int32_t Pay(int32_t argument) override;
    int32_t Clear() override;
    int32_t Get_Kind() const override { return KIND_TRANSFER; }
    uint32_t Get_Checksum() const override;
    int32_t Get_Record_Size() const override { return RECORD_SIZE; }
    int32_t Serialise_Out(uint8_t* buffer, int32_t size) const override;
    int32_t Serialise_In(const uint8_t* buffer, int32_t size) override;

    uint32_t term_flags = 0;
    uint32_t goal_bonus = 0;
    uint32_t clean_sheet_bonus = 0;
    uint32_t signing_fee = 0;
    uint32_t wage = 0;
    uint32_t fee = 0;
    uint32_t instalment = 0;
    uint32_t instalments_left = 0;
    uint32_t clause_word = 0;  // appearances 0-6 %, 7-13 condition; goals 14-20 %, 21-27 condition; 28-31 goals unpaid
    uint32_t count_word = 0;   // 0-6 sell-on %, 7-9 clean sheets unpaid, 10-16 goals, 17-23 appearances counted

private:
    void Clear_Own();
};

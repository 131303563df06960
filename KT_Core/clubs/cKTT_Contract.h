/** @file cKTT_Contract.h A player's contract with his club: wage, bonuses, signing-on fee, fee instalments and clauses. */
#pragma once

#include "cKT_Contract.h"

class cKT_Mover;
class cKT_Save_Result;

// The agreed terms of a transfer offer that a player's contract is made from.
struct cKTT_Offer_Terms {
    cID player;
    cID club;  // the bidding club: the contract's club
    uint32_t signing_fee = 0;
    uint32_t fee = 0;
    uint8_t upfront_percent = 0;
    uint8_t instalment_count = 0;
    uint8_t appearances_condition = 0;  // clause A
    uint8_t appearances_percent = 0;
    uint8_t goals_condition = 0;  // clause B
    uint8_t goals_percent = 0;
    uint8_t sell_on_percent = 0;
    uint32_t salary = 0;
    uint32_t goal_bonus = 0;
    uint32_t clean_sheet_bonus = 0;
    int32_t contract_years = 1;
};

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
    static constexpr uint32_t WAGE_BITS = 0x3FFFFu;        // the player's wage word: bits 0-17 the wage
    static constexpr int32_t STATE_SHIFT = 18;             // bits 18-19 the contract state
    static constexpr uint32_t STATE_ACTIVE = 1;            // the contract pays
    static constexpr uint32_t STATE_MOVED = 2;             // made for a completed move: no payments yet
    static constexpr KT_GameTime MONTH_MINUTES = 43200;
    static constexpr KT_GameTime HALF_YEAR_MINUTES = 263520;

    cKTT_Contract();
    ~cKTT_Contract() override;

    // A contract from the agreed terms, added to the contract list; the player's record takes its end, renewal
    // date, wage and the state. Null when the player does not exist or the list refuses it.
    static cKTT_Contract* Create_From_Offer(const cKTT_Offer_Terms& offer, uint32_t state = STATE_ACTIVE);
    // The contract of a completed move, on terms generated afresh (state 2); null without the player.
    static cKTT_Contract* Create_For_Move(const cKT_Mover& move);
    // New terms for the player's contract with his club: wage, a bonus by his position, an end `seasons` on.
    static void Set_Player_Terms(cID player, uint32_t new_wage, int32_t seasons, uint32_t bonus);
    // A contract for every player of the club's squad (the user's new club).
    static void Create_Squad_Contracts(int32_t club_index);
    // The seasons his age prefers, 1-5.
    static int32_t Get_Contract_Years_For_Age(cID player);

    // Term setters: each stores its value and sets its flag when the value is not 0.
    void Set_Goal_Bonus(uint32_t value);
    void Set_Clean_Sheet_Bonus(uint32_t value);
    void Set_Signing_Fee(uint32_t value);
    void Set_Fee(uint32_t value);
    void Set_Wage(uint32_t value);
    // Both values 7 bits; the clause is pending only when both are set.
    void Set_Goals_Clause(uint32_t percent, uint32_t condition);
    void Set_Appearances_Clause(uint32_t percent, uint32_t condition);
    // The part of the fee paid in `count` instalments.
    void Set_Instalments(uint32_t percent, uint32_t count);
    // One match he played: his goals bump the goal-bonus counter and, while the goals clause is pending, its
    // count; the appearance counts while the appearances clause is pending; a clean sheet bumps its counter.
    // Counters wrap at their widths.
    void Count_Match(uint32_t goals, bool clean_sheet);
    // A booked result's line-up entry counted into the player's contract with his club; nothing for an entry
    // that did not play or a player without such a contract. With `side_kept_clean` (the caller's rule for the
    // side) a player of at least 70 minutes who was not sent off counts a clean sheet.
    static void Count_Result_Entry(const cKT_Save_Result& result, int32_t side, int32_t entry, bool side_kept_clean);
    int32_t Get_Months_Left() const;
    int32_t Get_Seasons_Left() const;

    // Pays what fell due: bonuses, the signing-on fee, the wage on the 26th, fee instalments at a month's
    // start and clause payments; a contract of another club goes once nothing is pending.
    int32_t Update() override;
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
    void Set_Flag(uint32_t flag, bool on);
    void Set_Term(uint32_t& field, uint32_t value, uint32_t flag);
    void Clear_Own();
    // The fee money moves between the current user's club and this contract's club.
    void Pay_Fee_Part(uint32_t amount) const;
};

/** @file cKT_TransOffer.h One club's bid for a player, from the first approach to the signed transfer. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Player;

// The players' contract-length table: the score of a contract of 1-5 seasons at an age (ages below 16 score 0,
// above 36 as 36).
int32_t KT_Contract_Score_For_Age(uint32_t age, int32_t seasons);

// The four amounts a fee falls into when the transfer completes.
struct cKT_Fee_Split {
    uint32_t upfront = 0;
    uint32_t instalment = 0;  // one of them
    uint32_t clause_a = 0;
    uint32_t clause_b = 0;
};

// A plain record: the transfer list copies it in and out.
class cKT_TransOffer {
public:
    static constexpr int32_t RECORD_SIZE = 80;  // one TRANSFERS record
    static constexpr int32_t BASE_SIZE = 40;    // the base terms as saved
    static constexpr uint32_t RECORD_CONSTANT = 987;

    // Negotiation states (stored, saved and set by the inbox actions and scripts).
    static constexpr int32_t STATE_NEW = 1;
    static constexpr int32_t STATE_AWAITING_USER = 2;
    static constexpr int32_t STATE_CLOSED = 3;
    static constexpr int32_t STATE_USERS_PLAYER = 4;
    static constexpr int32_t STATE_AGREED_WAITING = 5;
    static constexpr int32_t STATE_TO_SELLER = 6;
    static constexpr int32_t STATE_CLUB_REPLY = 7;
    static constexpr int32_t STATE_PLAYER_TALKS = 8;
    static constexpr int32_t STATE_USER_TERMS = 9;
    static constexpr int32_t STATE_MEDICAL = 10;
    static constexpr int32_t STATE_DEAL_AGREED = 11;
    static constexpr int32_t STATE_USER_COMPLETION = 12;
    static constexpr int32_t STATE_PRE_CONTRACT = 13;
    static constexpr int32_t STATE_COMPLETION = 14;
    static constexpr int32_t STATE_FIRST = STATE_NEW;
    static constexpr int32_t STATE_LAST = STATE_COMPLETION;

    // Term flags.
    static constexpr uint8_t TERM_FLAT_TARGET = 1u << 0;   // +10 in place of the rating adjustment
    static constexpr uint8_t TERM_ATTITUDE = 3u << 1;      // negotiating attitude 0-3
    static constexpr uint8_t TERM_SIGNING_FEE_OK = 1u << 3;
    static constexpr uint8_t TERM_USER_PLAYER_ACCEPTED = 1u << 4;
    static constexpr uint8_t TERM_COPIED = 0x1F;           // bits 0-4: what copies and saves keep

    // Offer flags.
    static constexpr uint8_t OFFER_APPROACH = 1u << 0;
    static constexpr uint8_t OFFER_USER_FEE_ACCEPTED = 1u << 1;
    static constexpr uint8_t OFFER_USER_BIDDER = 1u << 4;
    static constexpr uint8_t OFFER_REMINDER_3092 = 1u << 5;
    static constexpr uint8_t OFFER_VALUE_KNOWN = 1u << 6;
    static constexpr uint8_t OFFER_KEPT = 1u << 7;  // kept by every reset
    static constexpr uint8_t OFFER_COPIED = 0x7F;

    cKT_TransOffer() = default;
    // A fresh offer: base terms cleared, attitude drawn, terms reset, then the player (with his contracted club
    // as seller) and the bidding club.
    cKT_TransOffer(cID player_id, cID bidding_club_id);

    // Clears the base terms but for the score fields, and draws a new attitude.
    void Clear();
    // Everything a new negotiation starts from; counter rounds 1-3 from the game stream.
    void Reset_Terms();
    // Base terms and offer id cleared, terms reset.
    void Reinitialise();
    // The player, and his contracted club as seller when the id is set.
    void Set_Player(cID player_id);
    static void Copy(const cKT_TransOffer& source, cKT_TransOffer& target);
    static void Copy_Base(const cKT_TransOffer& source, cKT_TransOffer& target);

    void Get_Player_ID(cID* out) const { *out = player; }
    void Get_Bidding_Club_ID(cID* out) const { *out = bidding_club; }
    void Get_Selling_Club_ID(cID* out) const { *out = selling_club; }
    // The old state is kept first.
    void Set_State(int32_t new_state) {
        previous_state = state;
        state = new_state;
    }
    // The amount rounded to its fee step; 0 counts as the smallest step.
    void Set_Fee(uint32_t amount);
    void Set_Stamp_From_Now(KT_GameTime minutes);
    // A sale agreed at the fee (stepped as Set_Fee): the four clause bytes and the sell-on byte 1, paid at once
    // in full.
    void Set_Agreed_Sale_Terms(uint32_t amount);
    // 0 when both clubs' windows are open now, else the later time at which a closed one opens; a club that
    // does not resolve counts as open.
    KT_GameTime Get_Window_Open_Time() const;
    int32_t Get_Attitude() const { return (term_flags & TERM_ATTITUDE) >> 1; }
    bool Is_In_Use() const { return player.GetTypeIndex() != 0; }
    // 100 less upfront and both clause shares.
    int32_t Get_Instalment_Share() const;
    cKT_Fee_Split Split_Fee() const;

    // One step of the negotiation screens; each keeps upfront + clause shares + instalment share at 100.
    void Sell_On_Down();
    void Sell_On_Up();
    void Clause_A_Share_Up();
    void Clause_A_Share_Down();
    void Clause_A_Condition_Up();
    void Clause_A_Condition_Down();
    void Clause_B_Share_Down();
    void Clause_B_Condition_Down();
    // Clause B is offered only for players who are neither goalkeepers nor defenders: 0 (nothing changed) for
    // those and for an offer whose player is not found, else 1.
    int32_t Clause_B_Share_Up();
    int32_t Clause_B_Condition_Up();
    void Instalments_Up();
    void Instalments_Down();
    void Upfront_Down();
    void Upfront_Up();
    void Set_Upfront_And_Instalments(uint8_t upfront, uint8_t count);

    // The TRANSFERS record (RECORD_SIZE bytes); Read answers false when a field is out of range.
    void Write_Record(uint8_t* record) const;
    bool Read_Record(const uint8_t* record);

    // --- Player side of the evaluation (cKT_TransOffer_Player.cpp).
    int32_t Get_Contract_Years_For_Age() const;
    int16_t Calc_Signing_Fee_Score() const;
    int16_t Calc_Clean_Sheet_Score() const;
    int16_t Calc_Goal_Bonus_Score() const;
    int16_t Calc_Salary_Score() const;
    // Stored in contract_score.
    int16_t Calc_Contract_Score();
    int16_t Calc_Rating_Difference() const;
    // Stored in acceptance_target.
    int16_t Calc_Club_Acceptance(bool with_rating);
    // Contract years, signing-on fee, bonuses and salary the player asks; the acceptance target with them.
    void Calc_Contract_Demands();

    // --- Club side (cKT_TransOffer_Club.cpp).
    int16_t Calc_Fee_Percent() const;
    int16_t Calc_Payment_Adjustment() const;
    int16_t Calc_Clause_A_Adjustment() const;
    int16_t Calc_Clause_B_Adjustment() const;
    int16_t Calc_Sell_On_Adjustment() const;
    // Stored in club_score.
    int16_t Calc_Club_Valuation();
    void Raise_Fee();
    // Mode 1 when a user's club is a party. The same player and bidder always draw the same terms.
    void Generate_Terms(int32_t mode);
    void Counter_Terms();

    // Base terms (fields 1-12).
    cID player;
    cID bidding_club;
    cID selling_club;
    uint32_t salary = 0;
    uint32_t goal_bonus = 0;
    uint32_t clean_sheet_bonus = 0;
    uint32_t signing_fee = 0;
    uint16_t contract_years = 0;
    int16_t contract_score = 0;
    int16_t acceptance_target = 0;
    int16_t reserved = 0;
    uint8_t term_flags = 0;
    // The rest.
    cID offer_id;
    int16_t club_score = 0;
    int16_t best_club_score = 0;
    int32_t state = 0;
    int32_t previous_state = 0;
    KT_GameTime stamp = 0;
    uint32_t fee = 0;
    uint8_t clause_a_condition = 0;
    uint8_t clause_a_share = 0;
    uint8_t clause_b_condition = 0;
    uint8_t clause_b_share = 0;
    uint8_t sell_on_percent = 0;
    uint8_t upfront_percent = 0;
    uint8_t instalments = 0;
    uint8_t counter_rounds = 0;
    uint8_t offer_flags = 0;

private:
    // The player as the evaluation reads him; null when the id is no player's.
    cKT_Player* Find_Player() const;
    bool Clause_B_Allowed() const;
};

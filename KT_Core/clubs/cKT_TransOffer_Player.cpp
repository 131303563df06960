/** @file cKT_TransOffer_Player.cpp The player's side of an offer: his scores of the personal terms, his target and his demands. */
#include <algorithm>
#include <cmath>

#include "BPC_TypeIDs.h"
#include "KT_Money_Steps.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

namespace {
// Step table for the personal terms: signing-on fee, bonuses and salary.
constexpr int32_t TERMS_TABLE = 0;
constexpr uint8_t GROUP_DEFENCE = 1, TRANSOFFER_PLAYER_GROUP_MIDFIELD = 2, TRANSOFFER_PLAYER_GROUP_ATTACK = 3, GROUP_GOALKEEPER = 4;
constexpr uint16_t LISTED_BY_PLAYER =
    cKT_Player::TS_TRANSFER_16 | cKT_Player::TS_TRANSFER_32 | cKT_Player::TS_TRANSFER_0x2000;
// The two sets act differently: a status in LISTED_BY_PLAYER cancels the rating difference
// altogether, while TS_TRANSFER_8 leaves it in and only holds the target to 100.
constexpr uint16_t TRANSOFFER_PLAYER_LISTED = LISTED_BY_PLAYER | cKT_Player::TS_TRANSFER_8;

// Scores are 16-bit; an expected salary of 0 gives an infinite ratio, which counts as the cap.
int16_t Score(float value, float cap) {
    // A bonus of 0 against an expected salary of 0 is 0/0, which scores nothing.
    if (std::isnan(value)) return 0;
    // Bounded before the cast because converting a float outside the 16-bit range is undefined.
    // The cast then drops the fraction.
    const float bounded = std::fmin(std::fmax(value, -32768.0f), std::fmin(cap, 32767.0f));
    return static_cast<int16_t>(bounded);
}

uint8_t Group_Of(const cKT_Player& player) { return Get_Position_Group(player.Get_Position()); }

// An amount of 0 steps up from the smallest step.
uint32_t Terms_Step_Up(uint32_t amount) { return Step_Up(TERMS_TABLE, amount == 0 ? Smallest_Step(TERMS_TABLE) : amount); }

bool Has_Club(const cKT_Player& player) { return KT_Find_Club(player.Get_Club_ID(nullptr)) != nullptr; }

// The term scores from the player's figures: his base value, and his expected salary as a float.
int16_t Fee_Score(uint32_t signing_fee, int32_t value) {
    // One point costs 2% of the base value, and at least 250, which also keeps the divisor above
    // zero. At a value of 1,000,000 a point costs 20,000, so a fee of 110,000 scores 5; the score
    // stops at 10.
    const uint32_t unit = std::max<uint32_t>(250, static_cast<uint32_t>(std::max(value, 0)) / 50);
    const uint32_t score = signing_fee / unit;
    return static_cast<int16_t>(score >= 11 ? 10 : score);
}

// Points per share of the expected salary, 3.75% for a defender and 3% for a goalkeeper. With
// 10,000 expected, a bonus of 1,000 scores 2 for the defender and 3 for the goalkeeper.
int16_t Clean_Sheet_Score(uint32_t clean_sheet_bonus, uint8_t group, float expected) {
    const auto bonus = static_cast<float>(clean_sheet_bonus);
    switch (group) {
        case GROUP_DEFENCE: return Score(bonus / (expected * 0.0375f), 4.0f);
        case GROUP_GOALKEEPER: return Score(bonus / (expected * 0.03f), 5.0f);
        default: return 0;
    }
}

// With 10,000 expected, a bonus of 1,050 scores 2 for a defender, 5 for a midfielder and 3 for an
// attacker. Goalkeepers score nothing here.
int16_t Goal_Bonus_Score(uint32_t goal_bonus, uint8_t group, float expected) {
    const auto bonus = static_cast<float>(goal_bonus);
    switch (group) {
        case GROUP_DEFENCE: return Score(bonus / (expected * 0.05f), 10.0f);
        case TRANSOFFER_PLAYER_GROUP_MIDFIELD: return Score(bonus / (expected * 0.02f), 20.0f);
        case TRANSOFFER_PLAYER_GROUP_ATTACK: return Score(bonus / (expected * 0.03f), 40.0f);
        default: return 0;
    }
}

// The expected salary scores 80.
int16_t Salary_Score(uint32_t salary, float expected) {
    // With 10,000 expected a point costs 125, so a salary of 15,000 scores 120.
    return Score(static_cast<float>(salary) / (expected / 80.0f), 32767.0f);
}

// Raises the amount a step at a time until the score reaches the goal, or the amount stops growing.
template <typename Scorer>
void Raise_Until(uint32_t& amount, int32_t goal, Scorer score) {
    // The scorer takes no argument and reads the amount from where it is stored, so it must look
    // at the same variable that is raised here.
    while (score() < goal) {
        const uint32_t next = Terms_Step_Up(amount);
        // Leaves the last amount in place, so the goal may be missed when the steps run out.
        if (next <= amount) return;
        amount = next;
    }
}
}  // namespace

int32_t cKT_TransOffer::Get_Contract_Years_For_Age() const {
    const cKT_Player* found = Find_Player();
    return found != nullptr ? cKT_Player::Contract_Seasons_For_Age(found->Get_Age()) : 1;
}

int16_t cKT_TransOffer::Calc_Signing_Fee_Score() const {
    // An agreed fee scores 5 whatever the amount, the same score the player aims for in
    // Calc_Contract_Demands.
    if ((term_flags & TERM_SIGNING_FEE_OK) != 0) return 5;
    const cKT_Player* found = Find_Player();
    return Fee_Score(signing_fee, found != nullptr ? found->Get_Base_Value() : 0);
}

int16_t cKT_TransOffer::Calc_Clean_Sheet_Score() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return 0;
    return Clean_Sheet_Score(clean_sheet_bonus, Group_Of(*found), static_cast<float>(found->Calc_Salary()));
}

int16_t cKT_TransOffer::Calc_Goal_Bonus_Score() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return 0;
    return Goal_Bonus_Score(goal_bonus, Group_Of(*found), static_cast<float>(found->Calc_Salary()));
}

int16_t cKT_TransOffer::Calc_Salary_Score() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return 0;
    return Salary_Score(salary, static_cast<float>(found->Calc_Salary()));
}

int16_t cKT_TransOffer::Calc_Contract_Score() {
    const cKT_Player* found = Find_Player();
    // Years outside 1-5 are brought into the range the age table covers: 0 counts as 1, and 7 as
    // 5.
    const int32_t years = contract_years == 0 ? 1 : std::min<int32_t>(contract_years, 5);
    const int32_t table = found != nullptr ? KT_Contract_Score_For_Age(found->Get_Age(), years) : 0;
    const int32_t total = Calc_Salary_Score() + table + Calc_Goal_Bonus_Score() + Calc_Clean_Sheet_Score() +
                          Calc_Signing_Fee_Score();
    contract_score = static_cast<int16_t>(std::clamp(total, -32768, 32767));
    return contract_score;
}

// Positive when the player's club is rated above the bidder, which raises his target: 70 against
// 60 adds 10. It is 0 for a player without a club or with a LISTED_BY_PLAYER status. A bidder that
// does not resolve counts as rated 0.
int16_t cKT_TransOffer::Calc_Rating_Difference() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return 0;
    const cKT_Club* club = KT_Find_Club(found->Get_Club_ID(nullptr));
    if (club == nullptr || (found->Get_Transfer_Status() & LISTED_BY_PLAYER) != 0) return 0;
    const cKT_Club* bidder = KT_Find_Club(bidding_club);
    return static_cast<int16_t>(club->rating - (bidder != nullptr ? bidder->rating : 0));
}

namespace {
// The acceptance target; `clubless_bonus` gives a player without a club the flat +10 too.
int32_t Target(const cKT_TransOffer& offer, const cKT_Player& player, bool with_rating, bool clubless_bonus) {
    int32_t target = 100;
    // The free-list status counts only while the player has a club; a clubless player gets the +10
    // through the flag or clubless_bonus.
    const bool free_listed = Has_Club(player) && (player.Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) != 0;
    if (free_listed || (offer.term_flags & cKT_TransOffer::TERM_FLAT_TARGET) != 0 ||
        (clubless_bonus && !Has_Club(player))) {
        target += 10;
    } else {
        target += offer.Calc_Rating_Difference();
        // For a listed player a stronger current club cannot push the target over 100: 75 against
        // 60 would give 115 and is cut to 100. A lower target stays as it is.
        if ((player.Get_Transfer_Status() & TRANSOFFER_PLAYER_LISTED) != 0 && target > 100) target = 100;
    }
    // Added after the cut to 100, so it can lift a listed player's target above it again. Each
    // rating point between player and bidder counts ten: 72 against 65 adds 70.
    if (with_rating) {
        if (const cKT_Club* bidder = KT_Find_Club(offer.bidding_club))
            target += (player.Calc_Current_Rating() - bidder->rating) * 10;
    }
    return target;
}
}  // namespace

int16_t cKT_TransOffer::Calc_Club_Acceptance(bool with_rating) {
    const cKT_Player* found = Find_Player();
    // Clubless players get no flat +10 here, unlike in Calc_Contract_Demands, so without the flag
    // and the rating part their target is 100 here and 110 there.
    const int32_t target = found != nullptr ? Target(*this, *found, with_rating, false) : 100;
    acceptance_target = static_cast<int16_t>(std::clamp(target, -32768, 32767));
    return acceptance_target;
}

// Settles the cheaper terms first, each raised from 0 to a fixed score, then raises the salary
// until the total meets the target. The order matters because the salary only has to cover what
// the other terms leave open.
void cKT_TransOffer::Calc_Contract_Demands() {
    const cKT_Player* found = Find_Player();
    contract_years = static_cast<uint16_t>(Get_Contract_Years_For_Age());
    // Only the terms change while the player names his demands: his figures and his target are read once. A
    // missing player scores 0 on every term but an agreed fee.
    const int32_t value = found != nullptr ? found->Get_Base_Value() : 0;
    const float expected = found != nullptr ? static_cast<float>(found->Calc_Salary()) : 0.0f;
    const uint8_t group = found != nullptr ? Group_Of(*found) : 0;
    // With the fee already agreed this returns 5 at once, so the raise below does nothing and the
    // demanded fee stays 0.
    const auto fee_score = [this, value] {
        return (term_flags & TERM_SIGNING_FEE_OK) != 0 ? int16_t{5} : Fee_Score(signing_fee, value);
    };
    signing_fee = 0;
    Raise_Until(signing_fee, 5, fee_score);
    goal_bonus = clean_sheet_bonus = 0;
    const auto clean_sheet_score = [&] { return Clean_Sheet_Score(clean_sheet_bonus, group, expected); };
    // The goals 4 and 5 are the caps of these groups' scores; a higher goal could never be met and
    // would run the bonus up until its steps stop growing.
    if (group == GROUP_DEFENCE) Raise_Until(clean_sheet_bonus, 4, clean_sheet_score);
    if (group == GROUP_GOALKEEPER) Raise_Until(clean_sheet_bonus, 5, clean_sheet_score);
    // Midfielders and attackers ask only for the first point of their goal bonus. A defender's
    // goal bonus stays 0.
    if (group == TRANSOFFER_PLAYER_GROUP_MIDFIELD || group == TRANSOFFER_PLAYER_GROUP_ATTACK)
        Raise_Until(goal_bonus, 1, [&] { return Goal_Bonus_Score(goal_bonus, group, expected); });
    // Calc_Contract_Score's sum with the salary's score left out.
    const int32_t years = contract_years == 0 ? 1 : std::min<int32_t>(contract_years, 5);
    const int32_t other_scores = (found != nullptr ? KT_Contract_Score_For_Age(found->Get_Age(), years) : 0) +
                                 Goal_Bonus_Score(goal_bonus, group, expected) +
                                 Clean_Sheet_Score(clean_sheet_bonus, group, expected) + fee_score();
    // Left out of the loop because nothing in it depends on the salary. The rating part is off and
    // the clubless +10 is on.
    const int32_t player_target = found != nullptr ? Target(*this, *found, false, true) : 100;
    uint32_t amount = Smallest_Step(TERMS_TABLE);
    int32_t target = 100;
    for (;;) {
        // The amount climbs unrounded: rounding it back each round could stall at a band's edge.
        const uint32_t next = Terms_Step_Up(amount);
        if (next <= amount) break;
        amount = next;
        // The rounded salary is the one scored, so the stored score belongs to the stored salary.
        salary = Round_To_Step(TERMS_TABLE, amount);
        target = player_target;
        const int32_t salary_score = found != nullptr ? Salary_Score(salary, expected) : 0;
        contract_score = static_cast<int16_t>(std::clamp(salary_score + other_scores, -32768, 32767));
        // With 10,000 expected, 20 points from the other terms and a target of 110, the salary
        // must score 90, so the climb ends at the first rounded salary of 11,250 or more. Without
        // a player the salary adds nothing, and the loop ends when the steps stop growing.
        if (contract_score >= target) break;
    }
    acceptance_target = static_cast<int16_t>(std::clamp(target, -32768, 32767));
}

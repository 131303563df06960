/** @file cKT_TransOffer_Club.cpp The selling club's side of an offer: the fee against the player's worth, generated terms and counter-demands. */
#include <algorithm>

#include "BPC_Random.h"
#include "KT_Money_Steps.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

namespace {
// Step table handed to every Step_Up, Round_To_Step and Smallest_Step call on the fee; the
// player's own terms use table 0 instead.
constexpr int32_t TRANSOFFER_CLUB_FEE_TABLE = 1;
constexpr int16_t FEE_PERCENT_CAP = 150;
constexpr uint8_t TRANSOFFER_CLUB_GROUP_MIDFIELD = 2, TRANSOFFER_CLUB_GROUP_ATTACK = 3;

int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

uint32_t Age_Of(const cKT_Player* player) { return player != nullptr ? player->Get_Age() : 0; }

// The player's market value: cached, else worked out; 0 for a clubless player with none cached.
int64_t Worth(const cKT_Player* player) { return player != nullptr ? std::max(player->Get_Base_Value(), 0) : 0; }
}  // namespace

// The fee as a percentage of the player's worth, rounded down: 900 for a player worth 1200 gives
// 75. An offer whose player is not found scores 0, while no fee for a player worth nothing scores
// the cap.
int16_t cKT_TransOffer::Calc_Fee_Percent() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return 0;
    const int64_t worth = Worth(found);
    if (fee == 0) return worth == 0 ? FEE_PERCENT_CAP : 0;
    // Also catches a worth of 0 with a fee set, so the division below never divides by zero.
    if (fee / 8 >= worth) return FEE_PERCENT_CAP;
    return Clamp16(int64_t{fee} * 100 / worth);
}

// Adds two penalties, one for a low upfront share and one for the number of instalments. With 60%
// upfront and 5 instalments it gives -3 - 2 = -5.
int16_t cKT_TransOffer::Calc_Payment_Adjustment() const {
    int32_t value = 0;
    switch (upfront_percent) {
        case 50: value = -4; break;
        case 60: value = -3; break;
        case 70: value = -2; break;
        case 80:
        case 90: value = -1; break;
        default: break;
    }
    // Paid at once in full whatever the upfront percent says.
    if (instalments == 0) return 0;
    switch (instalments) {
        case 1: case 2: case 3: case 4: case 7: return static_cast<int16_t>(value - 1);
        case 5: case 8: return static_cast<int16_t>(value - 2);
        case 6: case 9: return static_cast<int16_t>(value - 3);
        case 10: return static_cast<int16_t>(value - 4);
        case 11: return static_cast<int16_t>(value - 5);
        case 12: return static_cast<int16_t>(value - 6);
        default: return static_cast<int16_t>(value);
    }
}

// The one adjustment that counts in the offer's favour: 2 points for each 5% of sell-on, divided
// by more as the player gets older. 20% gives 8 points up to age 26, but 4 at 28 and 2 at 32.
// Percentages off the 5-30 grid count for nothing.
int16_t cKT_TransOffer::Calc_Sell_On_Adjustment() const {
    if (sell_on_percent == 0 || sell_on_percent > 30 || sell_on_percent % 5 != 0) return 0;
    const uint32_t age = Age_Of(Find_Player());
    const int32_t divisor = age <= 26 ? 1 : age <= 29 ? 2 : age <= 31 ? 3 : 4;
    return static_cast<int16_t>(sell_on_percent / 5 * 2 / divisor);
}

int16_t cKT_TransOffer::Calc_Clause_A_Adjustment() const {
    if (clause_a_share == 0) return 0;
    if (clause_a_condition == 0 || clause_a_condition > 100 || clause_a_condition % 10 != 0) return 0;
    const uint32_t age = Age_Of(Find_Player());
    // The weight of the condition: 1 up to age 31, then one more each year up to 5 from 35. At 33,
    // a share of 20 with condition 30 costs 4 + 3 * 3 = 13 points.
    const int32_t band = age <= 31 ? 1 : age >= 35 ? 5 : static_cast<int32_t>(age) - 30;
    return static_cast<int16_t>(-(clause_a_share / 5) - band * (clause_a_condition / 10));
}

int16_t cKT_TransOffer::Calc_Clause_B_Adjustment() const {
    if (clause_b_share == 0 || clause_b_condition == 0) return 0;
    const cKT_Player* found = Find_Player();
    static constexpr int32_t MIDFIELD[5] = {-5, -10, -20, -40, -80};
    static constexpr int32_t ATTACK[5] = {-2, -4, -8, -16, -32};
    int32_t base = 0;
    // Only conditions 10, 20, 30, 40 and 50 index the tables, as columns 0-4. In other cases base
    // stays 0, though the share is still deducted below.
    if (found != nullptr && clause_b_condition <= 50 && clause_b_condition % 10 == 0) {
        const uint8_t group = Get_Position_Group(found->Get_Position());
        const int32_t column = clause_b_condition / 10 - 1;
        if (group == TRANSOFFER_CLUB_GROUP_MIDFIELD) base = MIDFIELD[column];
        if (group == TRANSOFFER_CLUB_GROUP_ATTACK) base = ATTACK[column];
    }
    const int32_t factor = Age_Of(found) >= 32 ? 2 : 1;
    // A midfielder of 25 with condition 30 and share 10 gives -20 - 10 = -30; from age 32 the same
    // clause costs 60.
    return static_cast<int16_t>((base - clause_b_share) * factor);
}

// Points on a scale where 100 is a fee equal to the player's worth with no adjustment. Each call
// overwrites club_score, so the loops that test it also leave the score of the latest fee behind.
int16_t cKT_TransOffer::Calc_Club_Valuation() {
    club_score = Clamp16(int64_t{Calc_Fee_Percent()} + Calc_Payment_Adjustment() + Calc_Clause_A_Adjustment() +
                         Calc_Clause_B_Adjustment() + Calc_Sell_On_Adjustment());
    return club_score;
}

void cKT_TransOffer::Raise_Fee() {
    // Adding one to the largest fee would wrap to 0, so the smallest step stands in. The fee can
    // therefore drop here, and a loop that raises it has to check that it grew.
    const uint32_t from = fee == UINT32_MAX ? Smallest_Step(TRANSOFFER_CLUB_FEE_TABLE) : fee + 1;
    uint32_t up = Step_Up(TRANSOFFER_CLUB_FEE_TABLE, from);
    if (up == 0) up = Smallest_Step(TRANSOFFER_CLUB_FEE_TABLE);
    fee = Round_To_Step(TRANSOFFER_CLUB_FEE_TABLE, up);
}

void cKT_TransOffer::Generate_Terms(int32_t mode) {
    // The mask keeps the seed from turning negative in the cast, and a sum of 0 is replaced by 1.
    // The order of the draws below is part of the result: moving one changes the terms a given
    // pair gets.
    uint32_t raw = (player.GetValue() + bidding_club.GetValue()) & 0x7FFFFFFFu;
    int32_t seed = raw == 0 ? 1 : static_cast<int32_t>(raw);
    auto next = [&seed] { return static_cast<uint32_t>(Random_Next_Seed(&seed)); };
    const cKT_Player* found = Find_Player();
    fee = static_cast<uint32_t>(Worth(found));
    // An approach or a free-listed player carries no fee, and with no fee there are no payment
    // terms to vary, so the next line returns before any draw.
    if ((offer_flags & OFFER_APPROACH) != 0 || (found != nullptr && found->Is_On_Free_List())) fee = 0;
    if (mode != 1 || fee == 0) return;
    // One draw in three worsens the payment schedule, one adds clause A, and one leaves the terms
    // alone. Each loop draws its count once, at its start.
    switch (next() % 3) {
        case 0: {
            for (uint32_t n = next() % 5 + 1; n > 0; --n) Upfront_Down();
            for (uint32_t n = next() % 5 + 1; n > 0; --n) Instalments_Up();
            break;
        }
        case 1: {
            for (uint32_t n = next() % 4 + 1; n > 0; --n) Clause_A_Condition_Up();
            for (uint32_t n = next() % 6 + 1; n > 0; --n) Clause_A_Share_Up();
            break;
        }
        default: break;
    }
    // At most three raises, and none once the valuation reaches 100. The valuation is tested
    // first, so club_score is up to date even when the draw is 0.
    for (uint32_t n = next() % 4; Calc_Club_Valuation() < 100 && n > 0; --n) Raise_Fee();
}

void cKT_TransOffer::Counter_Terms() {
    const cKT_Player* found = Find_Player();
    const cKT_Club* bidder = KT_Find_Club(bidding_club);
    if (bidder != nullptr && bidder->Is_User_Club()) {
        int64_t price = Worth(found);
        // Each counter round adds 5.75% of the worth. For 1,000,000 after two rounds that is
        // 57,500 twice, so 1,115,000 before rounding to a step.
        price += counter_rounds * (price * 23 / 400);
        if (price == 0) price = Smallest_Step(TRANSOFFER_CLUB_FEE_TABLE);
        fee = Round_To_Step(TRANSOFFER_CLUB_FEE_TABLE, static_cast<uint32_t>(std::min<int64_t>(price, UINT32_MAX)));
        return;
    }
    int32_t valuation = Calc_Club_Valuation();
    // A valuation under 60 clears the flag and sets the rounds back to 0, which leads to the
    // highest target below.
    if ((offer_flags & OFFER_VALUE_KNOWN) != 0 && valuation < 60) {
        offer_flags &= static_cast<uint8_t>(~OFFER_VALUE_KNOWN);
        valuation = Calc_Club_Valuation();
        counter_rounds = 0;
    }
    // Closes a part of the gap to 100 that shrinks with the rounds. From a valuation of 60 the
    // target is 100 at round 0, 90 at round 1 and 70 at round 3.
    int32_t target = valuation + ((100 - valuation) / 4) * (4 - counter_rounds);
    if (target < valuation + 1) target = valuation + 1;
    // The division by 4 rounds down: from 61 the sum reaches only 61 + 9 * 4 = 97, so the first
    // demand is lifted to 100.
    if (counter_rounds == 0) target = std::max(target, 100);
    // Heavy clauses can keep the valuation below any target: stop once the fee counts in full.
    while (Calc_Club_Valuation() < target && Calc_Fee_Percent() < FEE_PERCENT_CAP) {
        const uint32_t before = fee;
        Raise_Fee();
        // Ends the loop when a raise no longer increases the fee, which would otherwise repeat
        // without end.
        if (fee <= before) break;
    }
}

KT_GameTime cKT_TransOffer::Get_Window_Open_Time() const {
    const cKT_Club* buyer = KT_Find_Club(bidding_club);
    const cKT_Club* seller = KT_Find_Club(selling_club);
    // The first club is passed by reference and must exist, so a seller without a buyer takes that
    // place. With neither club the answer is 0.
    if (buyer == nullptr) return seller != nullptr ? cKT_TransferList::Get_Completion_Date(*seller, nullptr) : 0;
    return cKT_TransferList::Get_Completion_Date(*buyer, seller);
}

/** @file cKT_Player_Contract.cpp A player's contract: lengths by age, new contracts, the renewal date. */
#include <algorithm>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"

namespace {

// Chooses contract lengths from a table of scores by age and deals with a player whose renewal
// date has come. A new contract ends in June, and storing its end also sets the next renewal date,
// which closes the circle. Listed players get no new contract here; their renewal date is moved to
// December instead.
constexpr KT_GameTime MINUTES_PER_30_DAYS = 43200;
constexpr uint32_t PLAYER_CONTRACT_JUNE = 6, PLAYER_CONTRACT_JULY = 7, DECEMBER = 12;
constexpr int32_t MSG_NEW_CONTRACT = 193;

// One row per age 16..36: scores for contracts of 1..5 seasons; 10 marks the preferred length.
constexpr int8_t CONTRACT_SCORES[21][5] = {
    {-15, 5, 10, 5, 0},   {-15, 5, 10, 0, -10},  {-30, 5, 10, 5, 0},   {-50, 0, 5, 10, 5},  {-70, -10, 0, 5, 10},
    {-70, -10, 0, 5, 10}, {-80, -10, 0, 5, 10},  {-80, -10, 0, 10, 0}, {-80, -10, 0, 10, 0}, {-80, 0, 10, 0, -20},
    {-80, 0, 10, 0, -20}, {-80, 0, 10, 0, -10},  {-80, 0, 10, 5, 0},   {-80, -10, 0, 10, 9}, {-80, -20, 0, 10, 9},
    {-80, -20, 0, 10, 9}, {-60, 9, 10, 9, 9},    {-50, 10, 9, 9, 9},   {-10, 10, 9, 9, 9},  {0, 10, 9, 9, 9},
    {9, 10, 9, 9, 9},
};

}  // namespace

// Age 20 gives 5 seasons, 25 gives 3, and 40 is read as 36 and gives 2. Ages under 16 must leave
// first, since the unsigned subtraction of 16 would wrap round.
int32_t cKT_Player::Contract_Seasons_For_Age(uint32_t age) {
    if (age < 16) return 1;
    const int8_t* row = CONTRACT_SCORES[std::min<uint32_t>(age, 36) - 16];
    // The last of the two- to five-season columns that holds the preferred mark.
    for (int32_t seasons = 5; seasons >= 2; --seasons)
        if (row[seasons - 1] == 10) return seasons;
    return 1;
}

// Outside the table the answer is 0, which is also a score found inside it. At age 25, three
// seasons score 10 and five score -20.
int32_t KT_Contract_Score_For_Age(uint32_t age, int32_t seasons) {
    if (age < 16 || seasons < 1 || seasons > 5) return 0;
    return CONTRACT_SCORES[std::min<uint32_t>(age, 36) - 16][seasons - 1];
}

int32_t cKT_Player::Get_Contract_Months_Left() const {
    const KT_GameTime now = KT_Now();
    // Months are whole blocks of 30 days, rounded down: 45 days left count as 1. An expired
    // contract gives 0.
    return contract_end > now ? static_cast<int32_t>((contract_end - now) / MINUTES_PER_30_DAYS) : 0;
}

void cKT_Player::Generate_Contract_By_Age(int32_t announce) {
    const uint32_t day = static_cast<uint32_t>(Random_Next()) % 30 + 1;
    BPC_PackedTime today = 0;
    Decompose_Time(KT_Now(), &today);
    const uint32_t seasons = static_cast<uint32_t>(Contract_Seasons_For_Age(Get_Age()));
    // June has 30 days, so each drawn day exists. Seasons are added to the calendar year: five
    // seasons signed in March or August 2024 both end in June 2029.
    const BPC_PackedTime end = Make_Packed_Time(day, PLAYER_CONTRACT_JUNE, Packed_Year(today) + seasons);
    Set_Contract_Expiry(Recompose_Time(&end));
    // The wage field is emptied before the salary is worked out, so the old wage is not in it
    // during the calculation.
    Set_Status_Low18(0);
    const int32_t wage = Calc_Salary();
    Set_Status_Low18(static_cast<uint32_t>(wage < 0 ? 0 : wage));
    Check_Loan_Club();
    // The draw comes before the test of announce, so the random sequence advances equally for
    // silent contracts.
    if (Random_Next() % 20 == 0 && announce != 0) Post_News(MSG_NEW_CONTRACT);
}

void cKT_Player::Process_Renewal_Date() {
    if (Is_On_Loan()) return;
    if ((transfer_status & (TS_TRANSFER_16 | TS_TRANSFER_32 | TS_TRANSFER_0x2000)) == 0) {
        cID club_id;
        cKT_Club_Player_Facts facts;
        if (Get_Club_Facts(&club_id, &facts) && !facts.user_club) Generate_Contract_By_Age(1);
        return;
    }
    BPC_PackedTime today = 0;
    Decompose_Time(KT_Now(), &today);
    const uint32_t month = Packed_Month(today);
    // In other months the renewal date stays in the past, so the daily run calls this again the
    // next day.
    if (month != PLAYER_CONTRACT_JUNE && month != PLAYER_CONTRACT_JULY) return;
    // A listed player is looked at again in December, on a day of his own.
    const BPC_PackedTime next = Make_Packed_Time(id.GetItemIndex() % 20 + 1, DECEMBER, Packed_Year(today));
    // The item index spreads players over 1 to 20 December: index 45 gives the 6th.
    renewal_date = Recompose_Time(&next);
}

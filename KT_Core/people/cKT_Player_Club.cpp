/** @file cKT_Player_Club.cpp A player joining his data club and his first contract. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"

namespace {
constexpr KT_GameTime HALF_YEAR_MINUTES = 263520;  // 183 days
constexpr uint32_t JUNE = 6;
}  // namespace

void cKT_Player::Join_Data_Club(const uint8_t* /*record*/) {
    if (Get_Club() == nullptr) {
        Set_Club(cID());
        return;
    }
    const cID contract_club = club;
    cID squad;
    Get_Club_ID(&squad);
    KT_Club_Queries().Add_To_Squad(squad, id);
    // Joining the squad makes the loan club his club; the contract club stays his.
    if (Is_On_Loan()) Set_Club_ID(contract_club);
}

void cKT_Player::Set_Contract_Expiry(KT_GameTime end) {
    contract_end = end;
    const KT_GameTime now = KT_Now();
    KT_GameTime r = end - KT_MINUTES_PER_YEAR;
    if (r < now) r = end - HALF_YEAR_MINUTES;
    if (r < now) r = end + KT_MINUTES_PER_DAY;
    renewal_date = r;
}

void cKT_Player::Generate_Contract() {
    const uint32_t a = static_cast<uint32_t>(Random_Next());
    const uint32_t b = static_cast<uint32_t>(Random_Next());
    const uint32_t seasons = a % 4 + 1;
    const uint32_t day = b % 30 + 1;
    BPC_PackedTime today = 0;
    Decompose_Time(KT_Now(), &today);
    const BPC_PackedTime end = Make_Packed_Time(day, JUNE, Packed_Year(today) + seasons);
    Set_Contract_Expiry(Recompose_Time(&end));
    Set_Status_Low18(0);
    const int32_t wage = Calc_Salary();
    Set_Status_Low18(static_cast<uint32_t>(wage < 0 ? 0 : wage));
}

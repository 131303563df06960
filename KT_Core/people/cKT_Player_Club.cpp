/** @file cKT_Player_Club.cpp A player joining and leaving clubs, and his first contract. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"
#include "cSS_System.h"

namespace {
constexpr KT_GameTime HALF_YEAR_MINUTES = 263520;  // 183 days
constexpr uint32_t PLAYER_CLUB_JUNE = 6;

bool Player_Club_Is_Club(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club; }
}  // namespace

void cKT_Player::Set_Club(cID new_club) {
    if (new_club.GetItemIndex() == 0) Set_Transfer_Status(TS_FREE_LIST);
    cKT_Person::Set_Club(new_club);
}

void cKT_Player::Leave_Club() {
    if (Get_Club() != nullptr) {
        const cID from = Get_Club_ID(nullptr);
        cKT_Club_Queries& clubs = KT_Club_Queries();
        clubs.Remove_From_Selection(from, id);
        // A game being loaded or saved has its roles in the records already.
        if (SS_System().IsLoading() == 0 && SS_System().IsSaving() == 0) clubs.Replace_Special_Role_Player(from, id);
        cKT_Club_Player_Facts facts;
        cKT_User_Facts user;
        if (clubs.Get_Player_Facts(from, &facts) && facts.user_club && clubs.Get_Current_User(&user)) {
            clubs.User_Drop_Player(from, id);
            KT_Person_Services().Remove_Messages_Of(id);
        }
        clubs.Remove_From_Squad(from, id);
    }
    KT_Club_Queries().Withdraw_Player_Offers(id);
    cKT_Person::Leave_Club();
}

void cKT_Player::Set_Club_ID(cID new_club) {
    if (Player_Club_Is_Club(new_club)) stats.Reset_For_Move(Get_Club_ID(nullptr), new_club);
    cKT_Person::Set_Club_ID(new_club);
}

void cKT_Player::Join_Data_Club(const uint8_t* /*record*/) {
    if (Get_Club() == nullptr) {
        Set_Club(cID());
        return;
    }
    const cID contract_club = club;
    cID squad;
    Get_Club_ID(&squad);
    KT_Club_Queries().Add_To_Squad(squad, id);
    // Joining the squad makes the loan club his club; the contract club field is put back as it was, which
    // is no move, so his statistics stay as loaded.
    if (Is_On_Loan()) cKT_Person::Set_Club_ID(contract_club);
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
    const BPC_PackedTime end = Make_Packed_Time(day, PLAYER_CLUB_JUNE, Packed_Year(today) + seasons);
    Set_Contract_Expiry(Recompose_Time(&end));
    Set_Status_Low18(0);
    const int32_t wage = Calc_Salary();
    Set_Status_Low18(static_cast<uint32_t>(wage < 0 ? 0 : wage));
}

/** @file cKT_Club_Queries_Moves.cpp The player's moves: the game's movers and accounts, and the answers of a world without transfer or loan lists. */
#include "cKT_Accounts.h"
#include "cKT_Club_Queries.h"
#include "cKT_MoverSys.h"

bool cKT_Club_Queries::Get_Mover(int32_t index, cKT_Mover_Facts* mover) {
    const cKT_Mover* found = KT_MoverSys().GetByID(index);
    if (found == nullptr || mover == nullptr) return found != nullptr;
    *mover = cKT_Mover_Facts();
    mover->player = found->Get_ID_Word(cKT_Mover::PLAYER_ID);
    mover->from = found->Get_ID_Word(cKT_Mover::CLUB_FROM_ID);
    mover->to = found->Get_ID_Word(cKT_Mover::CLUB_TO_ID);
    mover->fee = static_cast<int32_t>(found->words[cKT_Mover::FEE]);
    mover->payments = static_cast<int32_t>(found->words[cKT_Mover::PAYMENTS]);
    mover->loan_duration = found->words[cKT_Mover::LOAN_DURATION];
    mover->loan_end = found->words[cKT_Mover::LOAN_END_TIME];
    return true;
}
// A mover keeps no shirt number.
void cKT_Club_Queries::Set_Mover_Shirt(int32_t /*index*/, int32_t /*shirt*/) {}
void cKT_Club_Queries::Set_Mover_Loan_End(int32_t index, KT_GameTime end) {
    if (cKT_Mover* mover = KT_MoverSys().GetByID(index)) mover->words[cKT_Mover::LOAN_END_TIME] = end;
}
void cKT_Club_Queries::Delete_Mover(int32_t index) {
    if (KT_MoverSys().GetByID(index) != nullptr)
        KT_MoverSys().Delete(cID(KT_MoverSys().GetTypeID(), static_cast<uint16_t>(index)));
}
void cKT_Club_Queries::Get_Player_Offers(cID /*player*/, std::vector<cKT_Player_Offer_Facts>& out) { out.clear(); }
void cKT_Club_Queries::Join_Staff(cID club, cID player) { Add_To_Squad(club, player); }
void cKT_Club_Queries::Remove_From_User_Tactics(cID /*player*/) {}
void cKT_Club_Queries::Remove_User_Target(cID /*player*/) {}
bool cKT_Club_Queries::Find_Contract_End(cID /*club*/, cID /*player*/, KT_GameTime* /*end*/) { return false; }
void cKT_Club_Queries::Reopen_Ended_Loan(cID /*player*/) {}
void cKT_Club_Queries::Close_Player_Offers(cID /*player*/) {}
void cKT_Club_Queries::Complete_Pending_Loans(cID /*player*/) {}
void cKT_Club_Queries::Record_Completed_Transfer(cID /*player*/, cID /*from*/, cID /*to*/, int32_t /*fee*/) {}
bool cKT_Club_Queries::Get_Sell_On(cID /*player*/, cID* /*club*/, int32_t* /*percent*/) { return false; }
void cKT_Club_Queries::Clear_Sell_On(cID /*player*/) {}
void cKT_Club_Queries::Credit_User_Income(cID club, int32_t amount) {
    if (cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club))
        accounts->Post(cKT_Accounts::OTHER_INCOME, amount);
}
void cKT_Club_Queries::Transfer_Money(cID first, cID second, int32_t amount, int32_t kind) {
    cKT_Accounts::TransferMoney(first, second, amount, kind);
}
void cKT_Club_Queries::Mark_Selection_Changed(cID /*club*/) {}
void cKT_Club_Queries::Clear_Club_Loan_Entry(cID /*club*/, cID /*player*/) {}
void cKT_Club_Queries::Remove_Contract(cID /*player*/, cID /*club*/) {}
void cKT_Club_Queries::Create_Transfer_Contract(cID /*player*/, cID /*club*/) {}
int32_t cKT_Club_Queries::Bid_For_Player(int32_t /*kind*/, cID /*player*/, cID /*club*/, int32_t /*attitude*/) { return 0; }
void cKT_Club_Queries::Fill_Loan_Record(cID /*player*/, cID /*club*/, cKT_Loan_Request* /*record*/) {}
int32_t cKT_Club_Queries::Add_Loan_Offer(const cKT_Loan_Request& /*record*/) { return 0; }
void cKT_Club_Queries::Add_To_Shortlist(cID /*player*/) {}

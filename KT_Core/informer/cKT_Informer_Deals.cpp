/** @file cKT_Informer_Deals.cpp The actions' default answers on offers and loans, and the installed instance. */
#include "cKT_Informer_Deals.h"

#include "cKT_LoanList.h"
#include "cKT_TransferList.h"

namespace {
cKT_Informer_Deals* g_informer_deals_installed = nullptr;
}  // namespace

// The transfer list's own step; mode 1 (a re-negotiation) runs it at once, whatever the day or the stamp.
int32_t cKT_Informer_Deals::Process_Offer(cKT_TransOffer& offer, int32_t mode) {
    const int32_t result = KT_TransferList().Process_Offers(&offer, mode == 1);
    return result == cKT_TransferList::RESULT_REMOVE ? CLOSE_OFFER : result;
}

// The loan list's own records.
bool cKT_Informer_Deals::Find_Loan(cID loan, cKT_Informer_Loan* out) {
    const cKT_LoanOffer* record = KT_LoanList().Find_By_ID(loan);
    if (record == nullptr) return false;
    if (out != nullptr) {
        out->loan = record->loan_id;
        out->player = record->player;
        out->lending_club = record->lending_club;
        out->borrowing_club = record->borrowing_club;
        out->status = record->status;
        out->stamp = record->stamp;
    }
    return true;
}
bool cKT_Informer_Deals::Set_Loan_Status(cID loan, int32_t status, KT_GameTime now) {
    cKT_LoanOffer* record = KT_LoanList().Find_By_ID(loan);
    // An answer to an old message neither revives an ended loan nor restarts or strands a running one.
    if (record == nullptr || record->status == cKT_LoanOffer::STATUS_ENDED ||
        record->status == cKT_LoanOffer::STATUS_RUNNING)
        return false;
    record->status = status;
    record->stamp = now;
    return true;
}
// The user's answer is carried out at once, whatever the day.
void cKT_Informer_Deals::Complete_Loan_Deal(cID loan) {
    if (cKT_LoanOffer* record = KT_LoanList().Find_By_ID(loan))
        KT_LoanList().Complete_Loan_Deal(*record, cKT_LoanList::MODE_NOW);
}

cKT_Informer_Deals& KT_Informer_Deals() {
    static cKT_Informer_Deals none;
    return g_informer_deals_installed != nullptr ? *g_informer_deals_installed : none;
}

void KT_Set_Informer_Deals(cKT_Informer_Deals* deals) { g_informer_deals_installed = deals; }

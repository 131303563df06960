/** @file cKT_Communicator_Deals.cpp The conversation's marks on offers and loans, and the installed instance. */
#include "cKT_Communicator_Deals.h"

#include "cKT_TransferList.h"

namespace {
// Sends the conversation's marks through a replaceable global pointer: callers get the installed
// instance or, while the pointer is null, a function-local default that flags the offer record
// found in the transfer list and answers false for a loan.
cKT_Communicator_Deals* g_communicator_deals_installed = nullptr;
}  // namespace

bool cKT_Communicator_Deals::Mark_Offer_Talked_About(cID offer) {
    cKT_TransOffer* found = KT_TransferList().Find_Offer_By_ID(offer);
    if (found == nullptr) return false;
    found->offer_flags |= cKT_TransOffer::OFFER_USER_BIDDER;
    return true;
}
bool cKT_Communicator_Deals::Mark_Loan_Talked_About(cID /*loan*/) { return false; }

cKT_Communicator_Deals& KT_Communicator_Deals() {
    static cKT_Communicator_Deals none;
    return g_communicator_deals_installed != nullptr ? *g_communicator_deals_installed : none;
}

void KT_Set_Communicator_Deals(cKT_Communicator_Deals* deals) { g_communicator_deals_installed = deals; }

/** @file cKT_Communicator_Deals.h What a conversation start marks on the transfer offer or loan it is about. */
#pragma once

#include "cID.h"

// Answers through the installed instance; until one is installed the offers are the game's transfer list's
// and no loan is known.
class cKT_Communicator_Deals {
public:
    cKT_Communicator_Deals() = default;
    virtual ~cKT_Communicator_Deals() = default;
    cKT_Communicator_Deals(const cKT_Communicator_Deals&) = delete;
    cKT_Communicator_Deals& operator=(const cKT_Communicator_Deals&) = delete;

    // Sets the offer's conversation flag (bit 4 of its flag byte); false when there is no such offer.
    virtual bool Mark_Offer_Talked_About(cID offer);
    // Sets the loan record's conversation flag (bit 0 of its flag word); false when there is no such loan.
    virtual bool Mark_Loan_Talked_About(cID loan);
};

cKT_Communicator_Deals& KT_Communicator_Deals();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Communicator_Deals(cKT_Communicator_Deals* deals);

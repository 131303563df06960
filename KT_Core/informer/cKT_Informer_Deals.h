/** @file cKT_Informer_Deals.h What the inbox's actions ask of the transfer list's day processing and the loan list. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

class cKT_TransOffer;

// A loan record as the actions read it.
struct cKT_Informer_Loan {
    cID loan;
    cID player;
    cID lending_club;    // the player's club
    cID borrowing_club;
    int32_t status = 0;  // 13 while active
    KT_GameTime stamp = 0;
};

// Answers through the installed instance; by default an offer's step is the transfer list's own and a loan is
// the loan list's.
class cKT_Informer_Deals {
public:
    static constexpr int32_t CLOSE_OFFER = 2;  // a negotiation step's answer: the offer is to be closed

    cKT_Informer_Deals() = default;
    virtual ~cKT_Informer_Deals() = default;
    cKT_Informer_Deals(const cKT_Informer_Deals&) = delete;
    cKT_Informer_Deals& operator=(const cKT_Informer_Deals&) = delete;

    // One negotiation step of the offer in the mode; CLOSE_OFFER when it is to be closed.
    virtual int32_t Process_Offer(cKT_TransOffer& offer, int32_t mode);
    // The loan record of the loan id; false when there is none.
    virtual bool Find_Loan(cID loan, cKT_Informer_Loan* out);
    // Sets the record's status and stamps it; false when there is none or it has ended or is running.
    virtual bool Set_Loan_Status(cID loan, int32_t status, KT_GameTime now);
    // Carries the agreed loan out.
    virtual void Complete_Loan_Deal(cID loan);
};

cKT_Informer_Deals& KT_Informer_Deals();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Informer_Deals(cKT_Informer_Deals* deals);

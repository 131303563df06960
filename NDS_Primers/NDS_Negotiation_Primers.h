/** @file NDS_Negotiation_Primers.h The negotiation contexts: a transfer deal's terms, the loan offer, staff
 * contracts, contract terms and a player's contract reply. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_Contract_Talks.h"

class cNDS_System;

// The deals of the running conversation that no core record keeps while they are talked over. They belong to the
// conversation whose subject is `subject`: for any other subject the fields find no deal.
struct NDS_Negotiation_Deals {
    // The loan offer: its player, the period choice (0-2), the share in percent (50-100) and the yes/no term.
    struct Offer {
        cID player;
        int32_t choice = 0;
        int32_t percentage = 50;
        uint8_t yes_no = 0;
    };
    // Contract terms of 1-8 years: four amounts.
    struct Terms {
        uint32_t amounts[4] = {};
        int32_t years = 1;
    };
    // A player's contract: the contract screen's terms (amount 1 the wage, amount 2 the bonus, the length its
    // seasons) with the signing-on fee (amount 3) and the second bonus (amount 4).
    struct Reply {
        cID player;
        cKT_Contract_Talk_Terms talk{0, 1, 0};
        uint32_t signing_fee = 0;
        uint32_t second_bonus = 0;
    };
    cID subject;
    Offer offer;
    Terms terms;
    Reply reply;
    void Clear() { *this = NDS_Negotiation_Deals(); }
};
NDS_Negotiation_Deals& NDS_Negotiation();

// The choice term's text: core string 177-179 for 0-2, 159 for any other.
const char* NDS_Negotiation_Choice_Text(int32_t choice);

// One registrar a context: 27 (step 13), 28 (step 12), 29 (step 11), 30 (step 10) and 31 (step 9).
void NDS_Register_Negotiation_Deal_Primers(cNDS_System& nds);
void NDS_Register_Negotiation_Offer_Primers(cNDS_System& nds);
void NDS_Register_Staff_Contract_Primers(cNDS_System& nds);
void NDS_Register_Negotiation_Terms_Primers(cNDS_System& nds);
void NDS_Register_Negotiation_Reply_Primers(cNDS_System& nds);

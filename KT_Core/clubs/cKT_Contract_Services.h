/** @file cKT_Contract_Services.h What the contracts ask of the core's options and the user's record. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_TransOffer;
struct cKTT_Offer_Terms;

// Until an instance is installed the options' three flags are clear and the running game's user keeps his
// earnings.
class cKT_Contract_Services {
public:
    cKT_Contract_Services() = default;
    virtual ~cKT_Contract_Services() = default;
    cKT_Contract_Services(const cKT_Contract_Services&) = delete;
    cKT_Contract_Services& operator=(const cKT_Contract_Services&) = delete;

    // The core's option flags 1-3: the first keeps the staff expiry questions and the TV renewal news quiet,
    // either of the others renews the user's contract by itself.
    virtual bool Option_Flag(int32_t number);
    // The user's total earnings grow by the amount.
    virtual void Add_User_Earnings(cID user, uint32_t amount);
    // Terms for the player joining the club as a blank offer's generated terms would give them (mode 0 for a
    // user's new squad with the player's demands, 1 for a move); false when none can be made.
    virtual bool Generate_Offer_Terms(cID player, cID club, int32_t mode, cKTT_Offer_Terms* terms);
};
cKT_Contract_Services& KT_Contract_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Contract_Services(cKT_Contract_Services* services);

// The terms a contract is made from, as the offer holds them.
void KT_Fill_Offer_Terms(const cKT_TransOffer& offer, cKTT_Offer_Terms* terms);

// The current user's club; none without a user or a club.
cID KT_Current_User_Club();

/** @file cKT_Contract_Services.h What the contracts ask of the core's options and the user's record. */
#pragma once

#include <cstdint>

#include "cID.h"

// Until an instance is installed the options' three flags are clear and a user's earnings are not kept.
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
};
cKT_Contract_Services& KT_Contract_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Contract_Services(cKT_Contract_Services* services);

// The current user's club; none without a user or a club.
cID KT_Current_User_Club();

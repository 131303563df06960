/** @file cKT_Contract_Services.cpp The plain answers of the contracts' seam, and the current user's club. */
#include "cKT_Contract_Services.h"

#include "cKT_User.h"
#include "kt_core.h"

namespace {
cKT_Contract_Services& Plain() {
    static cKT_Contract_Services plain;
    return plain;
}
cKT_Contract_Services* g_installed = nullptr;
}  // namespace

bool cKT_Contract_Services::Option_Flag(int32_t /*number*/) { return false; }
void cKT_Contract_Services::Add_User_Earnings(cID /*user*/, uint32_t /*amount*/) {}
bool cKT_Contract_Services::Generate_Offer_Terms(cID /*player*/, cID /*club*/, int32_t /*mode*/,
                                                 cKTT_Offer_Terms* /*terms*/) {
    return false;
}

cKT_Contract_Services& KT_Contract_Services() { return g_installed != nullptr ? *g_installed : Plain(); }
void KT_Set_Contract_Services(cKT_Contract_Services* services) { g_installed = services; }

cID KT_Current_User_Club() {
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return cID();
    return KT_Game_Core->users.current_user->Get_Club_ID(nullptr);
}

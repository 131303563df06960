/** @file cKT_Person_Services.cpp What persons ask of clubs, staff records, contracts and the inbox. */
#include "cKT_Person_Services.h"

KT_Person_Removed_Hook KT_On_Person_Removed = nullptr;

namespace {
cKT_Person_Services& Empty() {
    static cKT_Person_Services empty;
    return empty;
}
cKT_Person_Services* Installed = nullptr;
}  // namespace

cKT_Person_Services& KT_Person_Services() { return Installed != nullptr ? *Installed : Empty(); }
void KT_Set_Person_Services(cKT_Person_Services* services) { Installed = services; }

int32_t cKT_Person_Services::Get_Club_Reputation(cID) { return -1; }
bool cKT_Person_Services::Find_Contract(cID, cID, sKT_Contract_Facts*) { return false; }
bool cKT_Person_Services::Add_Staff_Contract(cID, cID, int32_t, KT_GameTime) { return false; }
void cKT_Person_Services::Remove_Person_Contracts(cID) {}
bool cKT_Person_Services::Add_Staff(cID, cID) { return false; }
bool cKT_Person_Services::Remove_Staff(cID, cID) { return false; }
void cKT_Person_Services::Notify_Staff_Person_Removed(cID, cID) {}
void cKT_Person_Services::Remove_From_User_Shortlist(cID) {}
void cKT_Person_Services::Reset_Player_Stats_For_Move(cID, cID, cID) {}
void cKT_Person_Services::Post_Message(int32_t, cID) {}
void cKT_Person_Services::Remove_Messages_Of(cID) {}

/** @file cKT_Person_Services.cpp What persons ask of clubs, staff records, contracts and the inbox. */
#include "cKT_Person_Services.h"

#include <algorithm>
#include <memory>

#include "cKT_Contracts.h"
#include "cKT_Informer_Queries.h"
#include "cKT_StaffContract.h"
#include "cKT_User_Contract.h"

// Answers what persons ask about contracts, staff and the inbox through one replaceable object.
// KT_Person_Services hands out the instance set with KT_Set_Person_Services, or a built-in base
// object when none is set, so callers need no null test. The base object works on the contract
// list and the inbox, while its club and staff answers are fixed: -1, false or nothing done.
KT_Person_Removed_Hook KT_On_Person_Removed = nullptr;

namespace {
// Built on the first call, so code that runs during static initialisation also gets a live object.
cKT_Person_Services& Person_Services_Empty() {
    static cKT_Person_Services empty;
    return empty;
}
cKT_Person_Services* Person_Services_Installed = nullptr;
}  // namespace

cKT_Person_Services& KT_Person_Services() { return Person_Services_Installed != nullptr ? *Person_Services_Installed : Person_Services_Empty(); }
// Only the pointer is kept: put null back before destroying an installed object, or the next call
// reaches a dead one.
void KT_Set_Person_Services(cKT_Person_Services* services) { Person_Services_Installed = services; }

int32_t cKT_Person_Services::Get_Club_Reputation(cID) { return -1; }
sKT_Contract_Facts KT_Contract_Facts_Of(const cKT_Contract& contract) {
    sKT_Contract_Facts facts;
    facts.start = contract.start;
    facts.end = contract.end;
    // Only the user's and the staff's contracts carry a yearly salary.
    uint32_t salary = 0;
    // The kind is tested first because static_cast checks nothing at run time.
    if (contract.Get_Kind() == cKT_Contract::KIND_STAFF) salary = static_cast<const cKT_StaffContract&>(contract).salary;
    if (contract.Get_Kind() == cKT_Contract::KIND_USER) salary = static_cast<const cKT_User_Contract&>(contract).salary;
    // The facts hold a signed salary: 3,000,000,000 is held to 2,147,483,647 instead of turning
    // negative.
    facts.salary = static_cast<int32_t>(std::min<uint32_t>(salary, INT32_MAX));
    return facts;
}

bool cKT_Person_Services::Find_Contract(cID club, cID person, sKT_Contract_Facts* out) {
    const cKT_Contract* found = KT_Contracts().Find_Contract(club, person);
    if (found == nullptr) return false;
    if (out != nullptr) *out = KT_Contract_Facts_Of(*found);
    return true;
}
bool cKT_Person_Services::Add_Staff_Contract(cID club, cID person, int32_t salary, KT_GameTime end) {
    auto contract = std::make_unique<cKT_StaffContract>();
    // A negative salary becomes 0; cast as it is, -1 would become 4,294,967,295.
    contract->Construct_With_Terms(club, person, static_cast<uint32_t>(std::max(salary, 0)), 0);
    contract->end = end;
    // Add_Contract takes a pointer to the base type by name, so the staff contract moves into one
    // first.
    std::unique_ptr<cKT_Contract> owned = std::move(contract);
    return KT_Contracts().Add_Contract(owned) == 1;
}
void cKT_Person_Services::Remove_Person_Contracts(cID person) { KT_Contracts().Remove_Person_Contracts(person); }
bool cKT_Person_Services::Add_Staff(cID, cID) { return false; }
bool cKT_Person_Services::Remove_Staff(cID, cID) { return false; }
void cKT_Person_Services::Notify_Staff_Person_Removed(cID, cID) {}
void cKT_Person_Services::Remove_From_User_Shortlist(cID) {}
void cKT_Person_Services::Reset_Player_Stats_For_Move(cID, cID, cID) {}
// The message is about the person and comes from him, as the staff's own notices do.
void cKT_Person_Services::Post_Message(int32_t type, cID person) { KT_Informer_Queries().Add_Message(person, type, &person, 1); }
void cKT_Person_Services::Remove_Messages_Of(cID) {}

/** @file cKT_User_Services.cpp The plain answers of what the user asks of the systems around him, and the installed instance. */
#include "cKT_User_Services.h"

#include "cKTT_Contract.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Contracts.h"
#include "cKT_LoanList.h"
#include "cKT_Person_Services.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_User.h"

namespace {
// Answers the user code's questions about contracts, accounts, facilities and competitions, mostly
// by passing each call on to the object that holds the data. Callers go through
// KT_User_Services(), which returns the installed instance or, when there is none, this plain one,
// built on first use and kept for the rest of the run. A few plain answers are fixed values or do
// nothing.
cKT_User_Services& User_Services_Plain() {
    static cKT_User_Services plain;
    return plain;
}
// Null selects the plain instance.
cKT_User_Services* g_user_services_installed = nullptr;
}  // namespace

void cKT_User_Services::Create_Squad_Contracts(cKT_Club& club) { cKTT_Contract::Create_Squad_Contracts(club.id.GetItemIndex()); }
void cKT_User_Services::Staff_For_Arriving_User(cKT_User& user, cKT_Club& club) {
    cID id;
    user.Get_ID(&id);
    // A user who is already the club's manager is not arriving, so the staff are left as they are.
    if (club.staff.manager == id) return;
    club.staff.Staff_For_Arriving_User();
}
void cKT_User_Services::Take_Over_Facilities(cKT_User& user, cKT_Club& club) { user.facilities.Attach_To_Club(club.id); }
void cKT_User_Services::Initialise_Accounts(cKT_User& user, cKT_Club& club) { user.accounts.Initialise_New_Club(club.id); }
void cKT_User_Services::Set_TV_Deal_Active(int32_t active) {
    if (cKT_TV_Deal_Contract* deal = cKT_TV_Deal_Contract::Find_In_List()) deal->active = active != 0 ? 1u : 0u;
}
// A fixed -1, which cannot be mistaken for a real count of zero.
int32_t cKT_User_Services::Count_League_Fixtures_Ahead(cKT_Club& /*club*/, uint32_t /*mask*/) { return -1; }
bool cKT_User_Services::Is_In_European_Tournament(cKT_Club& /*club*/) { return false; }
void cKT_User_Services::Recompute_Board_Funds(cKT_User& user) { user.Calc_Board_Funds(); }
// Either output pointer may be null, and on false neither target is written.
bool cKT_User_Services::Find_Contract(cID club, cID person, int32_t* salary, KT_GameTime* start) {
    sKT_Contract_Facts contract;
    if (!KT_Person_Services().Find_Contract(club, person, &contract)) return false;
    if (salary != nullptr) *salary = contract.salary;
    if (start != nullptr) *start = contract.start;
    return true;
}
void cKT_User_Services::Close_Club_Offers(cKT_Club& /*club*/) {}
void cKT_User_Services::End_Club_Loans(cKT_Club& club) { KT_LoanList().End_Club_Loans(club.id); }
void cKT_User_Services::Remove_Player_Contracts() { KT_Contracts().Remove_Player_Contracts(); }
// The two arguments change places on the way to the contract list.
void cKT_User_Services::Remove_Type_Contracts(cID club, uint16_t type) { KT_Contracts().Remove_Type_Contracts(type, club); }
void cKT_User_Services::Accounts_Leave_Club(cKT_User& user, cKT_Club& /*club*/) { user.accounts.Leave_Club(); }
void cKT_User_Services::Hand_Back_Facilities(cKT_User& user, cKT_Club& /*club*/) { user.facilities.Detach_From_Club(); }
void cKT_User_Services::Post_Expenditure(cKT_User& user, int32_t amount, int32_t category) {
    // Post takes the category first. Both values are int32_t here, so the compiler would not
    // notice a swap.
    user.accounts.Post(category, amount);
}
void cKT_User_Services::Remove_Contract(cID person, cID club) { KT_Contracts().Remove_Contract(person, club); }
int32_t cKT_User_Services::Facilities_Day(cKT_User& user, KT_GameTime now) { return user.facilities.Process_All(now); }
int32_t cKT_User_Services::Accounts_Day(cKT_User& user) { return user.accounts.Process_Day(); }
// On false the caller's table is left untouched; on success its old contents are replaced.
bool cKT_User_Services::Get_Job_Offer_Table(uint16_t definition, cKT_Job_Offer_Table* table) {
    cKT_Competition* running = KT_Get_Running_Competition(definition);
    if (running == nullptr || running->Is_Active() == 0 || table == nullptr) return false;
    const cKT_Comp_Table& active = running->Get_Active_Table();
    cBPC_Filter<cID> clubs;
    active.Get_Club_IDs(&clubs);
    *table = cKT_Job_Offer_Table{};
    // Both lists grow in the same pass, so index i means the same club in each, as Job_Offer
    // needs. A club without an entry gets -1, which keeps it apart from one that has played 0
    // matches.
    for (int32_t i = 0; i < clubs.GetCount(); ++i) {
        const cID club = clubs.GetAt(i);
        const cKT_Comp_Table_Entry* entry = active.Find_Club_Entry(club);
        table->clubs.push_back(club);
        table->played.push_back(entry != nullptr ? static_cast<int32_t>(entry->Get_Played()) : -1);
    }
    // Job_Offer compares this with the played counts to leave out clubs whose matches are over.
    table->play_amount = static_cast<int32_t>(running->Get_Play_Amount());
    return true;
}
uint32_t cKT_User_Services::Accounts_Checksum(const cKT_User& user) { return user.accounts.Get_Checksum(); }

// The choice is made on each call, so a newly installed instance takes effect at the next one; a
// reference kept from earlier still points to the old one.
cKT_User_Services& KT_User_Services() { return g_user_services_installed != nullptr ? *g_user_services_installed : User_Services_Plain(); }
// Stores the bare pointer without taking ownership: the instance must outlive its use here.
// Passing null goes back to the plain answers.
void KT_Set_User_Services(cKT_User_Services* services) { g_user_services_installed = services; }

/** @file cKT_Club_Services.cpp The plain answers of the clubs', users' and managers' own operations, and the installed instance. */
#include "cKT_Club_Services.h"

#include <algorithm>
#include <memory>

#include "BPC_TypeIDs.h"
#include "KT_Manager_Match.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_LoanList.h"
#include "cKT_Person_Services.h"
#include "cKT_StaffContract.h"
#include "cKT_User_Contract.h"
#include "cKT_MoverSys.h"
#include "cKT_NG_Staff.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {
// The plain instance is built on the first call and lives until the program ends, so a reference
// to it never dangles and the order in which source files initialise does not matter.
cKT_Club_Services& Club_Services_Plain() {
    static cKT_Club_Services plain;
    return plain;
}
// Null means that the plain instance answers. The pointer does not own what it points to.
cKT_Club_Services* g_club_services_installed = nullptr;
}  // namespace

int32_t cKT_Club_Services::Club_Day(cKT_Club& club, int32_t argument) {
    return cKT_Club::Process_Callback(&club, argument);
}
int32_t cKT_Club_Services::Staff_Day(cKT_Club& club) { return club.staff.Update(); }
void cKT_Club_Services::Plan_Squad(cKT_Club& club) { club.Plan_Squad_Changes(); }
uint8_t cKT_Club_Services::Get_Rating(cKT_Club& club) {
    // The clamp runs before the narrowing to a byte: a rating of 300 gives MAX_RATING, where the
    // bare cast would wrap it to 44. The lower bound is 0, so callers must accept a 0.
    return static_cast<uint8_t>(std::clamp(club.Get_Rating(), 0, static_cast<int32_t>(cKT_Club::MAX_RATING)));
}
uint32_t cKT_Club_Services::Calc_Attendance(cKT_Club& home, cID away, int32_t kind, cID stadium, bool warnings,
                                            bool book) {
    return cKT_Club::Calc_Attendance(home, away, kind, stadium, warnings, book);
}
// Set_Tactic_ID and the weekly Refresh_Lineup_And_Rating reach the rebuild through this call, so
// an override replaces it for both. The refresh copes with an override that skips the club's own
// rebuild: it finds no noted mean for this club and measures the best eleven itself.
void cKT_Club_Services::Rebuild_Lineup(cKT_Club& club) { club.Rebuild_Lineup(); }

void cKT_Club_Services::Schedule_Squad_Planning(cKT_Club& club, int32_t days) {
    if (KT_Game_Core != nullptr) club.Schedule_Squad_Planning(days);
}

void cKT_Club_Services::Choose_Special_Role_Player(cKT_Club& club, int32_t role) { club.Choose_Special_Role_Player(role); }
void cKT_Club_Services::Assign_Shirt_Number(cKT_Club& club, cID player) { cKT_NG_Staff::Assign_Shirt_Number(player, club); }
bool cKT_Club_Services::Wants_Listed_Player(cKT_Club& /*club*/, cID /*player*/) { return false; }
// No offer is made here. The answer is whatever error code is current, which an earlier operation
// may have set.
int32_t cKT_Club_Services::Offer_For_Player(cKT_Club& /*club*/, cID /*player*/, uint8_t /*attitude*/) {
    return BPC_Error().GetCurrent();
}
bool cKT_Club_Services::Is_Loan_Listed(cID player) { return KT_LoanList().Find_Next_Player_Entry(player, nullptr) != nullptr; }
bool cKT_Club_Services::Has_Transfer_Offer(cID player) {
    return KT_TransferList().Find_Player_Offer(nullptr, player) != nullptr;
}
const cKT_Transfer_Log_Entry* cKT_Club_Services::Get_Transfer_Log(int32_t* count) {
    // All callers share this one buffer. The returned pointer stays valid, but the next call
    // refills the entries behind it, so copy whatever must outlast that.
    static cKT_Transfer_Log_Entry log[TRANSFER_LOG_SIZE];
    const cKT_Completed_Transfer* records = KT_TransferList().Get_Completed();
    // The buyer becomes first_club and the seller second_club. The smaller of the two sizes bounds
    // both the copy and the count: with 100 completed records, entries 0 to 99 would be filled and
    // the count would be 100. The count is therefore a capacity, not the number of records in use.
    for (int32_t i = 0; i < TRANSFER_LOG_SIZE && i < cKT_TransferList::COMPLETED; ++i)
        log[i] = {records[i].player, records[i].buying_club, records[i].selling_club, records[i].time, records[i].fee};
    if (count != nullptr) *count = std::min<int32_t>(TRANSFER_LOG_SIZE, cKT_TransferList::COMPLETED);
    return log;
}

void cKT_Club_Services::Add_Contract(const cKT_Staff_Contract& contract) {
    const uint16_t type = contract.person.GetTypeIndex();
    // A player's contract is made from his agreed terms, never from a staff record's.
    if (type == KTCORE_TYPEID_Player || contract.person.GetItemIndex() == 0) return;
    // A negative salary is raised to 0 before it turns unsigned; -1 would otherwise become
    // 4294967295. The bonuses below get the same treatment.
    const uint32_t salary = static_cast<uint32_t>(std::max(contract.salary, 0));
    std::unique_ptr<cKT_Contract> owned;
    if (type == KTCORE_TYPEID_User) {
        auto user = std::make_unique<cKT_User_Contract>();
        user->Construct_With_Terms(contract.club, contract.person, salary, contract.end);
        for (int32_t n = 0; n < 3; ++n) user->bonuses[n] = static_cast<uint32_t>(std::max(contract.bonuses[n], 0));
        owned = std::move(user);
    } else {
        auto staff = std::make_unique<cKT_StaffContract>();
        staff->Construct_With_Terms(contract.club, contract.person, salary, 0);
        owned = std::move(staff);
    }
    // Both dates are written after construction, so either kind of contract carries the given
    // start and end whatever its construction terms set. This must come before the hand-over,
    // which may empty the pointer.
    owned->start = contract.start;
    owned->end = contract.end;
    KT_Contracts().Add_Contract(owned);
}
// Only start, end and salary are compared. A contract that differs from the live one in its
// bonuses alone still counts as live.
bool cKT_Club_Services::Is_Live_Contract(const cKT_Staff_Contract& contract) {
    const cKT_Contract* live = KT_Contracts().Find_Contract(contract.club, contract.person);
    if (live == nullptr) return false;
    const sKT_Contract_Facts facts = KT_Contract_Facts_Of(*live);
    return facts.start == contract.start && facts.end == contract.end && facts.salary == contract.salary;
}
int32_t cKT_Club_Services::Calc_Manager_Salary(cKT_Club& club, cID person) {
    // The cap is applied while the value is still unsigned: 3000000000 becomes 2147483647 instead
    // of turning negative in the cast.
    return static_cast<int32_t>(std::min<uint32_t>(club.Calc_Manager_Salary(person), INT32_MAX));
}
void cKT_Club_Services::Count_Available_By_Group(cKT_Club& club) { club.Count_Available_By_Group(); }
void cKT_Club_Services::Release_User_Staff(cKT_Club& club) { club.staff.Release_User_Staff(); }
void cKT_Club_Services::Remove_From_Selection(cKT_Club& club, cID player) { club.selection.Remove_Player(player); }
void cKT_Club_Services::Remove_From_User_Tactics(cID player) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Remove_Player_From_Tactics(player);
}
void cKT_Club_Services::Remove_Player_Offers(cID /*player*/) {}
void cKT_Club_Services::End_Player_Loans(cID player) { KT_LoanList().End_Player_Loans(player); }
int32_t cKT_Club_Services::Count_Active_Loans(cID club, bool borrowing, bool top_league_only) {
    return KT_LoanList().Count_Active_Loans(club, borrowing, top_league_only);
}
int32_t cKT_Club_Services::Count_Moves_To_Club(cID club) { return KT_MoverSys().Count_Moves_To_Club(club); }

namespace {
// Null without a game or when no user has the club; the under-offer operations below all treat
// that as nothing to do.
cKT_User* User_Of_Club(cID club) { return KT_Game_Core != nullptr ? KT_Game_Core->users.Find_By_Club(club) : nullptr; }
}  // namespace
bool cKT_Club_Services::Add_Player_Under_Offer(cID club, cID player) {
    cKT_User* user = User_Of_Club(club);
    // Only a negative answer means that he was not added; 0 is a success.
    return user != nullptr && user->Add_Offer_Player(player) >= 0;
}
void cKT_Club_Services::Remove_Player_Under_Offer(cID club, cID player) {
    if (cKT_User* user = User_Of_Club(club)) user->Remove_Transfer_Target(player);
}
void cKT_Club_Services::Reset_Under_Offer_Reply(cID club, cID player) {
    cKT_User* user = User_Of_Club(club);
    // A missing user and a player who is not on the list both end as a negative slot, which keeps
    // the write below inside offer_replies.
    const int32_t slot = user != nullptr ? user->Find_Offer_Player(player) : -1;
    if (slot >= 0) user->offer_replies[slot] = 0;
}
void cKT_Club_Services::Clear_Under_Offer_Marks() {
    if (KT_Game_Core == nullptr) return;
    cKT_Users& users = KT_Game_Core->users;
    // Lines count from 1 and the highest is included; empty lines in between give null and are
    // skipped.
    for (int32_t line = 1; line <= users.GetHighest(); ++line) {
        if (cKT_User* user = users.Item_At(line)) user->Clear_Day_Marks();
    }
}

int32_t cKT_Club_Services::User_Day(cKT_User& user, int32_t /*argument*/) { return user.Process_Day(); }
int32_t cKT_Club_Services::Update_Reputation(cKT_User& user) {
    user.Update_Reputation();
    return BPC_Error().GetCurrent();
}

void cKT_Club_Services::Record_Appearances(cKT_Club& club, int32_t count, const cKT_HAM_Final_Entry* entries) {
    club.Record_Appearances(count, entries);
}

// On false the caller's facts are left untouched. On true they are reset first, so nothing
// survives from an earlier use, and the surname stays empty.
bool cKT_Club_Services::Find_Manager(int32_t index, cKT_Manager_Facts* facts) {
    if (KT_Game_Core == nullptr || facts == nullptr) return false;
    const cKT_NG_Manager* manager = KT_Game_Core->managers.Item_At(index);
    if (manager == nullptr) return false;
    *facts = cKT_Manager_Facts{};
    manager->Get_ID(&facts->id);
    facts->tactic = manager->Get_Tactic_ID();
    if (facts->id.GetItemIndex() == 0) facts->id = cID(KTCORE_TYPEID_Manager, static_cast<uint16_t>(index));
    // His club is the one that has him in its manager slot.
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    // The first club in line order wins, and facts->club stays unset when no club has him.
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
        const cKT_Club* club = clubs.Item_At(line);
        if (club != nullptr && club->staff.manager == facts->id) {
            facts->club = club->id;
            break;
        }
    }
    return true;
}

// The output is written only on true. On false cKT_Club::Get_Tactic_ID falls back to the club's
// own tactic, but after true it returns the manager's answer as it is, even an unset one.
bool cKT_Club_Services::Find_Manager_Tactic(int32_t index, cID* tactic) {
    if (KT_Game_Core == nullptr || tactic == nullptr) return false;
    const cKT_NG_Manager* manager = KT_Game_Core->managers.Item_At(index);
    if (manager == nullptr) return false;
    *tactic = manager->Get_Tactic_ID();
    return true;
}

// The game's manager of an ID, or none for another type or an empty line.
static cKT_NG_Manager* Game_Manager(cID id) {
    // The type is checked first because an index alone is ambiguous: user 5 and manager 5 share
    // it.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Manager) return nullptr;
    return KT_Game_Core->managers.Item_At(id.GetItemIndex());
}

bool cKT_Club_Services::Set_Manager_Club(cID manager, cID club) {
    cKT_NG_Manager* found = Game_Manager(manager);
    if (found == nullptr) return false;
    // Only the manager's side is set here. Find_Manager reads the link from the club's
    // staff.manager, so a caller that moves him must keep that in step.
    found->Set_Club_ID(club);
    return true;
}
void cKT_Club_Services::Set_Manager_Club_Rating(cID manager, int32_t rating) {
    if (cKT_NG_Manager* found = Game_Manager(manager); found != nullptr) {
        // Out-of-range ratings are pulled in: 0 is stored as 1 and 130 as 100.
        found->Set_Club_Rating(std::clamp(rating, 1, 100));
    }
}

void cKT_Club_Services::Manager_Match_Result(cID manager, cKT_Fix& fixture) {
    // The lookup is KT_Manager_Of because the ID may be a user's, which Game_Manager turns away.
    // The match facts are worked out only once somebody is found.
    if (cKT_NG_Manager* found = KT_Manager_Of(manager)) found->Process_Match_Result(KT_Manager_Match_Of(fixture));
}
void cKT_Club_Services::Player_After_Match(cKT_Player& player, cKT_Fix& /*fixture*/) {
    player.Check_Scoring_Record();
}
void cKT_Club_Services::Club_Match_Result(cKT_Club& club, cKT_Fix& fixture) { club.Process_Match_Result(fixture); }

// The choice is made afresh on each call, so an installation takes effect from the next call; a
// reference kept from before still leads to the earlier instance.
cKT_Club_Services& KT_Club_Services() { return g_club_services_installed != nullptr ? *g_club_services_installed : Club_Services_Plain(); }
// The instance must outlive its installation: install null or another one before destroying it.
void KT_Set_Club_Services(cKT_Club_Services* services) { g_club_services_installed = services; }

/** @file cKT_Game_Club_Queries.cpp The world's questions about clubs and the current user, answered by the game's own clubs and users. */
#include "cKT_Game_Club_Queries.h"

#include <algorithm>
#include <iterator>

#include "BPC_TypeIDs.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Contracts.h"
#include "cKT_Country.h"
#include "cKT_LoanList.h"
#include "KT_Person_Lookup.h"
#include "cKT_UserList.h"
#include "cKT_User_Contract.h"
#include "cKT_NG_Scout.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {
// Answers questions about clubs, squads, offers, loans and contracts by finding the club in the
// running core and passing the question to it, or to the game's transfer, loan and contract lists.
// Methods that need a club go through this lookup, which gives null without a core or a matching
// club; they then return an empty ID, false, a fixed number or do nothing. Nothing is cached here,
// so changes land directly in the core's own objects. For a manager's job, the club's terms are
// drawn up first, a demand is judged against them, and an appointment moves the user to the club
// before his contract is written.
cKT_Club* Game_Club_Queries_Club_Of(cID id) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(id) : nullptr; }
}  // namespace

// The list is cleared before the core is checked, so a caller who reuses a vector gets an empty
// list and not the clubs of an earlier call.
void cKT_Game_Club_Queries::Get_Club_IDs(std::vector<cID>& out) {
    out.clear();
    if (KT_Game_Core == nullptr) return;
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    // Lines count from 1 up to and including GetHighest(); a line without a club gives null and is
    // skipped, so the result can be shorter than the highest line.
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line)
        if (const cKT_Club* club = clubs.Item_At(line)) out.push_back(club->id);
}

cID cKT_Game_Club_Queries::Get_Club_Country(cID id) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    return club != nullptr ? club->Get_Country_ID() : cID();
}

cID cKT_Game_Club_Queries::Get_Club_Competition(cID id) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    return club != nullptr ? club->competition : cID();
}

// On false the caller's struct is left as it was. On success it is reset first, so a field not set
// below holds its default and not an old value.
bool cKT_Game_Club_Queries::Get_Job_Facts(cID id, cKT_Club_Job_Facts* facts) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    if (club == nullptr || facts == nullptr) return false;
    *facts = cKT_Club_Job_Facts{};
    facts->flags = club->flags;
    facts->lock = club->lock;
    facts->next_approach = club->next_approach;
    facts->manager = club->staff.manager;
    return true;
}

bool cKT_Game_Club_Queries::Get_Current_User(cKT_User_Facts* out) {
    const cKT_User* user = KT_Current_User();
    // Both pointers are checked before the reset, so a failed call leaves *out untouched.
    if (user == nullptr || out == nullptr) return false;
    *out = cKT_User_Facts{};
    user->Get_ID(&out->id);
    out->club = user->Get_Club_ID(nullptr);
    // Only the low 16 bits of an entry become the club's index: 0x00030012 gives club 18. Order
    // and duplicates are kept as the user holds them.
    for (uint32_t entry : user->noted_clubs)
        out->noted_clubs.push_back(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(entry & 0xFFFFu)));
    return true;
}

// Resets the whole struct, the squad counts included. Fill_Squad_Counts therefore has to run after
// this method; the other way round its two counts would be lost.
bool cKT_Game_Club_Queries::Get_Player_Facts(cID id, cKT_Club_Player_Facts* facts) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    if (club == nullptr || facts == nullptr) return false;
    *facts = cKT_Club_Player_Facts{};
    facts->league = club->competition.GetValue();
    facts->league_level = static_cast<int32_t>(club->Get_Level());
    facts->user_club = club->Is_User_Club();
    facts->rating = club->rating;
    facts->home_league = club->home_league.GetValue();
    // The state is the two-bit number in bits 21 and 22 of the flags, so it ranges from 0 to 3:
    // flags of 0x00400000 give 2.
    facts->club_state = static_cast<int32_t>((club->flags >> 21) & 0x3u);
    facts->top_club = club->Is_Top_Club();
    return true;
}

// Writes just the two counts and leaves the other fields alone, so it can complete a struct that
// Get_Player_Facts has filled. Availability is counted for the club's own competition.
void cKT_Game_Club_Queries::Fill_Squad_Counts(cID id, cKT_Club_Player_Facts* facts) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    if (club == nullptr || facts == nullptr) return;
    facts->available_players = club->staff.Get_Available_Players(nullptr, club->competition);
    facts->injured_players = club->staff.Count_Injured_Players();
}

void cKT_Game_Club_Queries::Add_To_Squad(cID id, cID player) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->Squad_Add(player);
}

// Hands out a copy of the squad, so a caller can add or remove players through this class while
// walking the list.
void cKT_Game_Club_Queries::Get_Squad(cID id, std::vector<cID>& out) {
    out.clear();
    if (const cKT_Club* club = Game_Club_Queries_Club_Of(id)) out = club->staff.squad;
}

void cKT_Game_Club_Queries::Remove_From_Squad(cID id, cID player) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->Squad_Remove(player);
}

// An unknown club gives 0, which a caller can't tell from a group that has no strength.
float cKT_Game_Club_Queries::Get_Group_Strength(cID id, int32_t group) {
    const cKT_Club* club = Game_Club_Queries_Club_Of(id);
    return club != nullptr ? club->Get_Group_Strength(group) : 0.0f;
}

bool cKT_Game_Club_Queries::Is_In_Lineup(cID id, cID competition, cID player) {
    cKT_Club* club = Game_Club_Queries_Club_Of(id);
    const cKT_Team_Selection* lineup = club != nullptr ? club->Get_Lineup(competition) : nullptr;
    // Slots count from 0, so 0 is a hit and a negative result means not found. The index test
    // comes first so that an empty player ID is never reported as being in the line-up.
    return lineup != nullptr && player.GetItemIndex() != 0 &&
           (lineup->Find_Starter_Slot(player) >= 0 || lineup->Find_Bench_Slot(player) >= 0);
}

void cKT_Game_Club_Queries::Count_Available_By_Group(cID id) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->Count_Available_By_Group();
}

void cKT_Game_Club_Queries::Remove_From_Selection(cID id, cID player) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->selection.Remove_Player(player);
}

void cKT_Game_Club_Queries::Replace_Special_Role_Player(cID id, cID player) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->Replace_Special_Role_Player(player);
}

void cKT_Game_Club_Queries::Mark_Selection_Changed(cID id) {
    if (cKT_Club* club = Game_Club_Queries_Club_Of(id)) club->selection.changed = 1;
}

// Works on the user the core marks as current and does nothing when there is none, so callers need
// no check of their own.
void cKT_Game_Club_Queries::Remove_From_User_Tactics(cID player) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Remove_Player_From_Tactics(player);
}

// Walks the list by handing each found offer back as the place to go on from; null starts at the
// beginning. Each offer is copied into plain facts, so the result doesn't point into the list.
void cKT_Game_Club_Queries::Get_Player_Offers(cID player, std::vector<cKT_Player_Offer_Facts>& out) {
    out.clear();
    cKT_TransferList& list = KT_TransferList();
    for (const cKT_TransOffer* offer = list.Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = list.Find_Player_Offer(offer, player)) {
        cKT_Player_Offer_Facts facts;
        facts.from_club = offer->bidding_club;
        facts.state = offer->state;
        out.push_back(facts);
    }
}

void cKT_Game_Club_Queries::Close_Player_Offers(cID player) {
    cKT_TransferList& list = KT_TransferList();
    // The search goes on from the offer that was just closed, so Close_Offer has to leave that
    // entry usable as a position in the list.
    for (cKT_TransOffer* offer = list.Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = list.Find_Player_Offer(offer, player))
        list.Close_Offer(offer);
}

void cKT_Game_Club_Queries::Record_Completed_Transfer(cID player, cID from, cID to, int32_t fee) {
    // The list takes the new club before the old one, the reverse of this method's parameters. The
    // fee becomes unsigned, so callers must pass zero or more.
    KT_TransferList().Record_Completed_Transfer(player, to, from, static_cast<uint32_t>(fee));
}

// The end date is optional: with a null pointer the call just tells whether the two have a
// contract. Without a contract *end is not written.
bool cKT_Game_Club_Queries::Find_Contract_End(cID club, cID player, KT_GameTime* end) {
    const cKT_Contract* contract = KT_Contracts().Find_Contract(club, player);
    if (contract == nullptr) return false;
    if (end != nullptr) *end = contract->end;
    return true;
}

namespace {
}  // namespace

int32_t cKT_Game_Club_Queries::Bid_For_Player(int32_t kind, cID player, cID club, int32_t attitude) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    // The offer is a local object and the user gets its address, so the pointer is valid only
    // until Bid_For_Player returns.
    cKT_TransOffer offer(player, club);
    // Replaces only the attitude bits and keeps the other term flags set by the constructor. The
    // attitude is shifted up by one, so 1 goes in as 2, and the mask drops whatever does not fit
    // the field.
    offer.term_flags = static_cast<uint8_t>((offer.term_flags & ~cKT_TransOffer::TERM_ATTITUDE) |
                                            ((static_cast<uint32_t>(attitude) << 1) & cKT_TransOffer::TERM_ATTITUDE));
    return user->Bid_For_Player(kind, &offer);
}

void cKT_Game_Club_Queries::Add_To_Shortlist(cID player) {
    if (cKT_User* user = KT_Current_User()) user->Add_To_Shortlist(player);
}

int32_t cKT_Game_Club_Queries::Calc_Player_Interest_In_Club(cID player, cID club, int32_t mode) {
    // The leading :: is needed: without it the name would find this member and the call would
    // recurse without end.
    return ::Calc_Player_Interest_In_Club(player, club, mode);
}
uint32_t cKT_Game_Club_Queries::Calc_Manager_Salary(cID manager, cID club) {
    const cKT_Club* found = Game_Club_Queries_Club_Of(club);
    const uint16_t type = manager.GetTypeIndex();
    // The salary rule is asked for managers and users only; an ID of another type gives 0, as does
    // an unknown club.
    if (found == nullptr || (type != KTCORE_TYPEID_Manager && type != KTCORE_TYPEID_User)) return 0;
    return found->Calc_Manager_Salary(manager);
}
void cKT_Game_Club_Queries::Note_Loan_Player(cID club, cID player) {
    if (cKT_Club* found = Game_Club_Queries_Club_Of(club); found != nullptr) found->Note_Loan_Player(player);
}

void cKT_Game_Club_Queries::Clear_Loan(cID player, cID club) {
    // Blanks the player in the loan but leaves the record itself in the list.
    if (cKT_LoanOffer* loan = KT_LoanList().Find(player, club)) loan->player = cID();
}
void cKT_Game_Club_Queries::End_Player_Loans(cID player) { KT_LoanList().End_Player_Loans(player); }
void cKT_Game_Club_Queries::Reopen_Ended_Loan(cID player) { KT_LoanList().Close_History(player); }
// A player sold while on loan goes home first.
void cKT_Game_Club_Queries::Complete_Pending_Loans(cID player) { KT_LoanList().Complete_Pending_Loans(player, true); }

bool cKT_Game_Club_Queries::Get_Chairman_Facts(cID club, cKT_Chairman_Facts* facts) {
    cKT_Club* found = Game_Club_Queries_Club_Of(club);
    if (found == nullptr || facts == nullptr) return false;
    facts->temperament = found->Get_Chairman_Personality();
    facts->expectations = found->Get_Chairmans_Expectations(false);
    return true;
}

// Get_Club_User_List and Set_Club_User_List form a pair: the list is a copy, so a change to it
// reaches the club only when it is written back.
bool cKT_Game_Club_Queries::Get_Club_User_List(cID club, cKT_Club_User_List* list) {
    const cKT_Club* found = Game_Club_Queries_Club_Of(club);
    if (found == nullptr || list == nullptr) return false;
    static_assert(cKT_Club_User_List::USERS == cKT_NG_Staff::RESERVED_IDS, "the list is the staff record's reserved ids");
    list->pending = found->job_offer_to;
    std::copy(std::begin(found->staff.reserved), std::end(found->staff.reserved), std::begin(list->users));
    return true;
}

// Overwrites the pending offer and every reserved ID. A caller who wants to change one entry must
// read the list first and send all of it back, or the other entries are lost.
void cKT_Game_Club_Queries::Set_Club_User_List(cID club, const cKT_Club_User_List& list) {
    cKT_Club* found = Game_Club_Queries_Club_Of(club);
    if (found == nullptr) return;
    found->job_offer_to = list.pending;
    std::copy(std::begin(list.users), std::end(list.users), std::begin(found->staff.reserved));
}

// Does nothing for an ID that is not a user, an unknown person or club, or a user who already has
// a club. It writes no contract; Appoint_User does both steps.
void cKT_Game_Club_Queries::Join_Club_Staff(cID user, cID club) {
    cKT_Club* found = Game_Club_Queries_Club_Of(club);
    cKT_Person* person = user.GetTypeIndex() == KTCORE_TYPEID_User ? KT_Find_Person(user) : nullptr;
    // A user at a club changes clubs through his own leaving first.
    if (found == nullptr || person == nullptr || person->Get_Club_ID(nullptr).GetItemIndex() != 0) return;
    cKT_UserList::Arrive_As_Manager(*found, *person, user);
}

namespace {
cKT_Manager_Offer Offer_Of(const cKT_User_Contract& contract) {
    cKT_Manager_Offer offer;
    // The contract holds unsigned amounts and the offer signed ones, so values are capped before
    // the cast: 3,000,000,000 becomes 2,147,483,647 and not a negative salary.
    offer.salary = static_cast<int32_t>(std::min<uint32_t>(contract.salary, INT32_MAX));
    offer.start = contract.start;
    offer.end = contract.end;
    for (int32_t n = 0; n < 3; ++n) offer.bonuses[n] = static_cast<int32_t>(std::min<uint32_t>(contract.bonuses[n], INT32_MAX));
    return offer;
}
}  // namespace

// The terms are built in a local contract and copied out only on success, so a refused offer
// leaves *offer unchanged.
bool cKT_Game_Club_Queries::Create_Manager_Contract_Offer(cID club, cID user, cKT_Manager_Offer* offer) {
    const cKT_Club* found = Game_Club_Queries_Club_Of(club);
    cKT_User_Contract contract;
    if (found == nullptr || offer == nullptr || !::Create_Manager_Contract_Offer(*found, &contract, user)) return false;
    *offer = Offer_Of(contract);
    return true;
}

int32_t cKT_Game_Club_Queries::Evaluate_Manager_Contract_Offer(cID club, cID user, const cKT_Manager_Offer& offer) {
    const cKT_Club* found = Game_Club_Queries_Club_Of(club);
    cKT_User_Contract club_terms;
    // The club's terms are worked out afresh on each call, not taken from an earlier offer. An
    // unknown club gives the same answer, 2, as a club that makes no offer.
    if (found == nullptr || !::Create_Manager_Contract_Offer(*found, &club_terms, user)) return 2;
    // The terms on the table are judged against what the club is prepared to give: at or below it they are
    // accepted, above it the answer names what asks too much.
    cKT_User_Contract asked;
    // Negative demands are raised to 0 before the cast; otherwise -1 would turn into 4,294,967,295
    // and count as an enormous demand.
    asked.salary = static_cast<uint32_t>(std::max(offer.salary, 0));
    asked.start = offer.start;
    asked.end = offer.end;
    for (int32_t n = 0; n < 3; ++n) asked.bonuses[n] = static_cast<uint32_t>(std::max(offer.bonuses[n], 0));
    return ::Evaluate_Manager_Contract_Offer(asked, club_terms, *found);
}

void cKT_Game_Club_Queries::Replace_User_Contract(cID user, cID club, const cKT_Manager_Offer& offer) {
    // The checks come before anything is removed, so a call with a wrong club or user leaves the
    // existing contract in force.
    if (Game_Club_Queries_Club_Of(club) == nullptr || user.GetTypeIndex() != KTCORE_TYPEID_User || user.GetItemIndex() == 0) return;
    auto terms = std::make_unique<cKT_User_Contract>();
    terms->own_id = cID(KTCORE_TYPEID_Contract, 0);
    terms->person = user;
    terms->club = club;
    terms->salary = static_cast<uint32_t>(std::max(offer.salary, 0));
    terms->start = offer.start;
    terms->end = offer.end;
    for (int32_t n = 0; n < 3; ++n) terms->bonuses[n] = static_cast<uint32_t>(std::max(offer.bonuses[n], 0));
    // The old contract between the two goes first, so that the pair does not end up with two and a
    // later search cannot meet the outdated one. Contracts with other clubs are not touched here.
    KT_Contracts().Remove_Contract(user, club);
    // Add_Contract works with a pointer to the base contract type, so ownership is moved into a
    // variable of that type before the call.
    std::unique_ptr<cKT_Contract> owned = std::move(terms);
    KT_Contracts().Add_Contract(owned);
}

// Adds nothing itself: true means that the core already has a user at this index.
bool cKT_Game_Club_Queries::Add_User_To_Core(cID user) {
    if (KT_Game_Core == nullptr || user.GetTypeIndex() != KTCORE_TYPEID_User || user.GetItemIndex() == 0) return false;
    return KT_Game_Core->users.Item_At(user.GetItemIndex()) != nullptr;
}

// Unlike Join_Club_Staff, it does not ask whether the user already has a club. If the club or
// person is missing, neither the arrival nor the contract takes place.
void cKT_Game_Club_Queries::Appoint_User(cID user, cID club, const cKT_Manager_Offer& offer) {
    cKT_Club* found = Game_Club_Queries_Club_Of(club);
    cKT_Person* person = user.GetTypeIndex() == KTCORE_TYPEID_User ? KT_Find_Person(user) : nullptr;
    if (found == nullptr || person == nullptr) return;
    cKT_UserList::Arrive_As_Manager(*found, *person, user);
    Replace_User_Contract(user, club, offer);
}

// An unknown scout gives 0, so a caller has to read 0 as no estimate.
float cKT_Game_Club_Queries::Scout_Estimate(cID scout, float number, cID player, float upper_bound) {
    const cKT_NG_Scout* s = KT_Find_Scout(scout);
    return s != nullptr ? s->Estimate_Value(number, player, upper_bound) : 0.0f;
}

cID cKT_Game_Club_Queries::Get_User_Country() {
    // The base class is named so that its answer is used; an unqualified call would come back to
    // this override and never end.
    const cID language_country = cKT_Club_Queries::Get_User_Country();
    const cKT_User* user = KT_Current_User();
    const cKT_Club* own = user != nullptr ? KT_Game_Core->clubs.Find(user->Get_Club_ID(nullptr)) : nullptr;
    // The language's country stands in when the user has no club, when the club's competition is
    // not a league, or when the league is unknown or not in a main country.
    if (own == nullptr || own->competition.GetTypeIndex() != KTCORE_TYPEID_League) return language_country;
    cKT_Fix_Definition_Facts league;
    if (!KT_Comp_Queries().Get_Fix_Definition(own->competition, &league) || !Is_Main_Country_Index(league.country))
        return language_country;
    return cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(league.country));
}

int32_t cKT_Game_Club_Queries::Calc_Manager_Salary_Offer(cID club) {
    // The club's rule takes the ID itself, so there is no lookup here and an unknown club is left
    // to that rule.
    return static_cast<int32_t>(cKT_Club::Calc_Manager_Salary_Offer(club));
}

bool cKT_Game_Club_Queries::Is_Home_Nation(cID country) { return cKT_TV_Deal_Contract::Is_Home_Nation(country) != 0; }

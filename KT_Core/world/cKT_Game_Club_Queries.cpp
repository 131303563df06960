/** @file cKT_Game_Club_Queries.cpp The world's questions about clubs and the current user, answered by the game's own clubs and users. */
#include "cKT_Game_Club_Queries.h"

#include "BPC_TypeIDs.h"
#include "cKT_NG_Scout.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {
cKT_Club* Club_Of(cID id) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(id) : nullptr; }
}  // namespace

void cKT_Game_Club_Queries::Get_Club_IDs(std::vector<cID>& out) {
    out.clear();
    if (KT_Game_Core == nullptr) return;
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line)
        if (const cKT_Club* club = clubs.Item_At(line)) out.push_back(club->id);
}

cID cKT_Game_Club_Queries::Get_Club_Country(cID id) {
    const cKT_Club* club = Club_Of(id);
    return club != nullptr ? club->Get_Country_ID() : cID();
}

cID cKT_Game_Club_Queries::Get_Club_Competition(cID id) {
    const cKT_Club* club = Club_Of(id);
    return club != nullptr ? club->competition : cID();
}

bool cKT_Game_Club_Queries::Get_Job_Facts(cID id, cKT_Club_Job_Facts* facts) {
    const cKT_Club* club = Club_Of(id);
    if (club == nullptr || facts == nullptr) return false;
    *facts = cKT_Club_Job_Facts{};
    facts->flags = club->flags;
    facts->lock = club->lock;
    facts->next_approach = club->next_approach;
    facts->manager = club->staff.manager;
    return true;
}

bool cKT_Game_Club_Queries::Get_Current_User(cKT_User_Facts* out) {
    const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    if (user == nullptr || out == nullptr) return false;
    *out = cKT_User_Facts{};
    user->Get_ID(&out->id);
    out->club = user->Get_Club_ID(nullptr);
    for (uint16_t index : user->noted_clubs) out->noted_clubs.push_back(cID(KTCORE_TYPEID_Club, index));
    return true;
}

bool cKT_Game_Club_Queries::Get_Player_Facts(cID id, cKT_Club_Player_Facts* facts) {
    const cKT_Club* club = Club_Of(id);
    if (club == nullptr || facts == nullptr) return false;
    *facts = cKT_Club_Player_Facts{};
    facts->league = club->competition.GetValue();
    facts->league_level = static_cast<int32_t>(club->Get_Level());
    facts->user_club = club->Is_User_Club();
    facts->rating = club->rating;
    facts->home_league = club->home_league.GetValue();
    facts->club_state = static_cast<int32_t>((club->flags >> 21) & 0x3u);
    return true;
}

void cKT_Game_Club_Queries::Fill_Squad_Counts(cID id, cKT_Club_Player_Facts* facts) {
    const cKT_Club* club = Club_Of(id);
    if (club == nullptr || facts == nullptr) return;
    facts->available_players = club->staff.Get_Available_Players(nullptr, club->competition);
    facts->injured_players = club->staff.Count_Injured_Players();
}

void cKT_Game_Club_Queries::Add_To_Squad(cID id, cID player) {
    if (cKT_Club* club = Club_Of(id)) club->Squad_Add(player);
}

void cKT_Game_Club_Queries::Get_Squad(cID id, std::vector<cID>& out) {
    out.clear();
    if (const cKT_Club* club = Club_Of(id)) out = club->staff.squad;
}

void cKT_Game_Club_Queries::Remove_From_Squad(cID id, cID player) {
    if (cKT_Club* club = Club_Of(id)) club->Squad_Remove(player);
}

float cKT_Game_Club_Queries::Get_Group_Strength(cID id, int32_t group) {
    const cKT_Club* club = Club_Of(id);
    return club != nullptr ? club->Get_Group_Strength(group) : 0.0f;
}

bool cKT_Game_Club_Queries::Is_In_Lineup(cID id, cID competition, cID player) {
    cKT_Club* club = Club_Of(id);
    const cKT_Team_Selection* lineup = club != nullptr ? club->Get_Lineup(competition) : nullptr;
    return lineup != nullptr && player.GetItemIndex() != 0 &&
           (lineup->Find_Starter_Slot(player) >= 0 || lineup->Find_Bench_Slot(player) >= 0);
}

void cKT_Game_Club_Queries::Count_Available_By_Group(cID id) {
    if (cKT_Club* club = Club_Of(id)) club->Count_Available_By_Group();
}

void cKT_Game_Club_Queries::Remove_From_Selection(cID id, cID player) {
    if (cKT_Club* club = Club_Of(id)) club->selection.Remove_Player(player);
}

void cKT_Game_Club_Queries::Replace_Special_Role_Player(cID id, cID player) {
    if (cKT_Club* club = Club_Of(id)) club->Replace_Special_Role_Player(player);
}

void cKT_Game_Club_Queries::Mark_Selection_Changed(cID id) {
    if (cKT_Club* club = Club_Of(id)) club->selection.changed = 1;
}

void cKT_Game_Club_Queries::Remove_From_User_Tactics(cID player) {
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Remove_Player_From_Tactics(player);
}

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
    for (cKT_TransOffer* offer = list.Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = list.Find_Player_Offer(offer, player))
        list.Close_Offer(offer);
}

void cKT_Game_Club_Queries::Record_Completed_Transfer(cID player, cID from, cID to, int32_t fee) {
    KT_TransferList().Record_Completed_Transfer(player, to, from, static_cast<uint32_t>(fee));
}

int32_t cKT_Game_Club_Queries::Calc_Player_Interest_In_Club(cID player, cID club, int32_t mode) {
    return ::Calc_Player_Interest_In_Club(player, club, mode);
}
uint32_t cKT_Game_Club_Queries::Calc_Manager_Salary(cID manager, cID club) {
    const cKT_Club* found = Club_Of(club);
    const uint16_t type = manager.GetTypeIndex();
    if (found == nullptr || (type != KTCORE_TYPEID_Manager && type != KTCORE_TYPEID_User)) return 0;
    return found->Calc_Manager_Salary(manager);
}
void cKT_Game_Club_Queries::Note_Loan_Player(cID club, cID player) {
    if (cKT_Club* found = Club_Of(club); found != nullptr) found->Note_Loan_Player(player);
}

float cKT_Game_Club_Queries::Scout_Estimate(cID scout, float number, cID player, float upper_bound) {
    const cKT_NG_Scout* s = KT_Find_Scout(scout);
    return s != nullptr ? s->Estimate_Value(number, player, upper_bound) : 0.0f;
}

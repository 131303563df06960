/** @file cKT_Contract_Talks.cpp The user's club talks new terms with one of its own players. */
#include "cKT_Contract_Talks.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKTT_Contract.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {

// Works out what a player would ask for a new contract and writes agreed terms into his existing
// one. The wanted terms come from a temporary offer, so asking for them leaves the contract list
// alone. A renewal first passes through Check, which changes nothing and returns the first reason
// against it; the terms are set only when it finds none. Both paths find the player through this
// look-up, which gives null for a foreign ID type or index 0.
cKT_Player* Contract_Talks_Player_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// Positions 1-5, 7 and 8 count; 6 does not, so a player there has his bonus counted per goal.
bool Is_Keeper_Or_Defender(uint8_t position) {
    return (position >= 1 && position <= 5) || position == 7 || position == 8;
}

bool Move_Under_Way(cID player) {
    cKT_TransferList& list = KT_TransferList();
    // The last offer found is handed back as the place to search on from; null starts the search.
    // One offer in completion among several is enough.
    for (const cKT_TransOffer* offer = list.Find_Player_Offer(nullptr, player); offer != nullptr;
         offer = list.Find_Player_Offer(offer, player))
        if (offer->state == cKT_TransOffer::STATE_COMPLETION) return true;
    return false;
}

cKT_Contract_Talks::Answer Check(cID player_id, const cKT_Contract_Talk_Terms& terms) {
    using Talks = cKT_Contract_Talks;
    const cKT_Player* player = Contract_Talks_Player_Of(player_id);
    if (player == nullptr) return Talks::NO_PLAYER;
    const cID user_club = KT_Current_User_Club();
    // Either link to the user's club is enough here, so that a player tied to it by just one of
    // them can still get the more exact answers below.
    if (user_club.GetItemIndex() == 0 ||
        (player->Get_Club_ID(nullptr) != user_club && player->Get_Contract_Club_ID(nullptr) != user_club))
        return Talks::NOT_USERS_PLAYER;
    if (player->Is_On_Loan()) return Talks::ON_LOAN;
    // Two look-ups must agree on one object: Find_Contract gives the last live contract with the
    // user's club, Find_Person_Contract the first with his current club, ended or not. An ended
    // one standing earlier in the list therefore gives NO_CONTRACT.
    const cKT_Contract* contract = KT_Contracts().Find_Contract(user_club, player_id);
    if (contract == nullptr || contract->Get_Kind() != cKT_Contract::KIND_TRANSFER ||
        KT_Contracts().Find_Person_Contract(player_id) != contract)
        return Talks::NO_CONTRACT;
    if (Move_Under_Way(player_id)) return Talks::MOVE_UNDER_WAY;
    if (terms.seasons < Talks::MIN_SEASONS || terms.seasons > Talks::MAX_SEASONS) return Talks::BAD_SEASONS;
    // The wage field's bit mask serves as its largest value; a higher wage would not fit.
    if (terms.wage == 0 || terms.wage > cKTT_Contract::WAGE_BITS) return Talks::BAD_WAGE;
    if (terms.bonus > Talks::MAX_BONUS) return Talks::BAD_BONUS;
    return Talks::RENEWED;
}

}  // namespace

bool cKT_Contract_Talks::Get_Contract_Wanted(cID player_id, cID club_id, cKT_Contract_Talk_Terms* out) {
    const cKT_Player* player = Contract_Talks_Player_Of(player_id);
    if (player == nullptr || out == nullptr || KT_Game_Core == nullptr ||
        club_id.GetTypeIndex() != KTCORE_TYPEID_Club || KT_Game_Core->clubs.Get(club_id.GetItemIndex()) == nullptr)
        return false;
    // `out` is written only after the demands are worked out, so an early return leaves it as it
    // was.
    cKT_TransOffer offer;
    offer.Clear();
    offer.Set_Player(player_id);
    offer.bidding_club = club_id;
    offer.Calc_Contract_Demands();
    out->wage = offer.salary;
    out->seasons = offer.contract_years;
    out->bonus = Is_Keeper_Or_Defender(player->Get_Position()) ? offer.clean_sheet_bonus : offer.goal_bonus;
    return true;
}

cKT_Contract_Talks::Answer cKT_Contract_Talks::Renew_Contract(cID player, const cKT_Contract_Talk_Terms& terms) {
    const Answer answer = Check(player, terms);
    if (answer != RENEWED) {
        BPC_WarningPrintf("cKT_Contract_Talks::Renew_Contract - player %u: %s (wage %u, seasons %d)",
                          static_cast<unsigned>(player.GetItemIndex()), Answer_Text(answer),
                          static_cast<unsigned>(terms.wage), static_cast<int>(terms.seasons));
        return answer;
    }
    cKTT_Contract::Set_Player_Terms(player, terms.wage, terms.seasons, terms.bonus);
    return RENEWED;
}

const char* cKT_Contract_Talks::Answer_Text(Answer answer) {
    switch (answer) {
        case RENEWED: return "renewed";
        case NO_PLAYER: return "no such player";
        case NOT_USERS_PLAYER: return "not a player of the user's club";
        case ON_LOAN: return "on loan";
        case NO_CONTRACT: return "no contract with the user's club";
        case MOVE_UNDER_WAY: return "a transfer of his is being completed";
        // The range is spelled out here, apart from MIN_SEASONS and MAX_SEASONS; change them
        // together.
        case BAD_SEASONS: return "seasons out of range 1-5";
        case BAD_WAGE: return "wage out of range";
        case BAD_BONUS: return "bonus out of range";
    }
    return "unknown answer";
}

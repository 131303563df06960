/** @file cLS_Core_User.cpp The human manager as the scripts reach him: his club, money, contract, current tactic and sacking. */
#include <cmath>
#include <cstdint>
#include <limits>

#include "BPC_TypeIDs.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cKT_Accounts.h"
#include "cKT_Contracts.h"
#include "cKT_Interface_User.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cKT_User_Contract.h"
#include "kt_core.h"

namespace {

constexpr const char* kLS_UserSource = "cLS_Core_User";

void LS_User_PushID(lua_State* L, cID id) { lua_pushnumber(L, id.GetValue()); }

cID LS_User_OwnID(const cKT_User& user) {
    cID id;
    user.Get_ID(&id);
    return id;
}

int LS_User_GetID(lua_State* L) {
    LS_User_PushID(L, Get_User_ID(nullptr));
    return 1;
}

int LS_User_GetClubID(lua_State* L) {
    LS_User_PushID(L, Get_User_Club_ID(nullptr));
    return 1;
}

int LS_User_GetBankBalance(lua_State* L) {
    const cKT_User* user = KT_Current_User();
    lua_pushnumber(L, user != nullptr ? user->accounts.current_balance : 0);
    return 1;
}

int LS_User_Resignation(lua_State*) {
    if (cKT_User* user = KT_Current_User()) user->Resign();
    return 0;
}

// The live contract runs on by the new term; its pay and bonuses stay as they are, the manager's salary follows
// the wage. A wage below 0 or a term that leaves the clock's range is the script's slip: nothing changes.
int LS_User_RenewContract(lua_State* L) {
    const int32_t wage = LS_CheckTruncated(L, 1);
    const int32_t years = LS_CheckTruncated(L, 2);
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cID club = user->Get_Club_ID(nullptr);
    const cID self = LS_User_OwnID(*user);
    cKT_Contract* live = KT_Contracts().Find_Contract(club, self);
    if (live == nullptr) return 0;
    const int64_t now = cKT_Contract::Now();
    const int64_t end = now + int64_t{years} * cKT_Contract::YEAR_MINUTES;
    constexpr int64_t last = std::numeric_limits<KT_GameTime>::max();
    if (wage < 0 || end < 0 || end > last) {
        LS_Report_Script_Slip(L, kLS_UserSource, __LINE__);
        return 0;
    }
    cKT_User_Contract terms;
    terms.Construct_With_Terms(club, self, static_cast<uint32_t>(wage), static_cast<KT_GameTime>(end));
    const int64_t moved = int64_t{live->end} + int64_t{terms.end} - now;
    if (moved < 0 || moved > last) {
        LS_Report_Script_Slip(L, kLS_UserSource, __LINE__);
        return 0;
    }
    // The contract's own step: a manager's contract would take the new terms' pay as well.
    live->cKT_Contract::Move_Expiry(terms);
    user->Set_Manager_Salary(static_cast<uint32_t>(wage));
    user->Set_Initialised(1);
    return 0;
}

int LS_User_TransferMoney(lua_State* L) {
    const cID club_a = LS_CheckID(L, 1);
    const cID club_b = LS_CheckID(L, 2);
    const int32_t kind = LS_CheckTruncated(L, 3);
    const KT_Money amount = LS_CheckTruncated(L, 4);
    if (KT_Current_User() == nullptr) return 0;
    cKT_Accounts::TransferMoney(club_a, club_b, amount, kind);
    return 0;
}

int LS_User_CurrentTacticID(lua_State* L) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    LS_User_PushID(L, user->Get_Tactic_ID());
    return 1;
}

int LS_User_GetPlayerInCurrentTactic(lua_State* L) {
    const int32_t entry = LS_CheckInteger(L, 1);
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_Tactic* tactic = user->Get_Tactic();
    // Only the eleven starters are entries.
    const bool starter = tactic != nullptr && entry >= 0 && entry < cKT_Tactic::SLOT_COUNT;
    LS_User_PushID(L, starter ? tactic->slots[entry].player : cID());
    return 1;
}

// Without a current tactic 0, the same as a player in entry 0.
int LS_User_GetPlayerIndexInCurrentTactic(lua_State* L) {
    const cID player = LS_CheckID(L, 1);
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_Tactic* tactic = user->Get_Tactic();
    lua_pushnumber(L, tactic != nullptr ? LineUp_Find_Starter(player, tactic) : 0);
    return 1;
}

template <float (cKT_Tactic::*UNITY)() const>
int LS_User_CurrentTacticUnity(lua_State* L) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_Tactic* tactic = user->Get_Tactic();
    lua_pushnumber(L, tactic != nullptr ? std::trunc(static_cast<double>((tactic->*UNITY)())) : 0.0);
    return 1;
}

// The interface's employer field is cleared first, so a second call finds it empty and sacks no one.
int LS_User_Sack(lua_State*) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    cKT_Interface_User& front = KT_Interface_User();
    if (front.club.GetTypeIndex() != KTCORE_TYPEID_Club || front.club.GetItemIndex() == 0) return 0;
    front.club.Clear();
    user->Sack();
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_Core_User() {
    static const LS_Function functions[] = {
        {"cKT_User_GetID", LS_User_GetID},
        {"cKT_User_GetClubID", LS_User_GetClubID},
        {"cKT_User_GetBankBalance", LS_User_GetBankBalance},
        {"cKT_User_Resignation", LS_User_Resignation},
        {"cKT_User_RenewContract", LS_User_RenewContract},
        {"cKT_User_TransferMoney", LS_User_TransferMoney},
        {"cKT_User_CurrentTacticID", LS_User_CurrentTacticID},
        {"cKT_User_GetPlayerInCurrentTactic", LS_User_GetPlayerInCurrentTactic},
        {"cKT_User_GetPlayerIndexInCurrentTactic", LS_User_GetPlayerIndexInCurrentTactic},
        {"cKT_User_CurrentTacticOverallUnity", LS_User_CurrentTacticUnity<&cKT_Tactic::Get_Overall_Unity>},
        {"cKT_User_CurrentTacticOverallPositionalUnity", LS_User_CurrentTacticUnity<&cKT_Tactic::Get_Positional_Unity>},
        {"cKT_User_CurrentTacticOverallTacticUnity", LS_User_CurrentTacticUnity<&cKT_Tactic::Get_Tactic_Unity>},
        {"cKT_User_CurrentTacticOverallStyleUnity", LS_User_CurrentTacticUnity<&cKT_Tactic::Get_Style_Unity>},
        {"cKT_User_CurrentTacticOverallTimeAtClubUnity", LS_User_CurrentTacticUnity<&cKT_Tactic::Get_Time_At_Club_Unity>},
        {"cKT_User_Sack", LS_User_Sack},
    };
    return functions;
}

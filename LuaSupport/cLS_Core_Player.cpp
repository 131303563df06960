/** @file cLS_Core_Player.cpp Footballers as the scripts read and change them, and the movers that carry them between clubs. */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "KT_Positions.h"
#include "KT_Script_Functions.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Resolve.h"
#include "LS_Report.h"
#include "cBPC_Filter.h"
#include "cBPC_TypeID_System.h"
#include "cKTT_Contract.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_Fix.h"
#include "cKT_Interface_User.h"
#include "cKT_MoverSys.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_TransOffer.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// Lua bindings for two linked subjects: players, and the movers that describe a transfer or loan.
// Player getters resolve the ID in argument 1 and hand the player to a small reader; setters pass
// through a shared check first. A script fills a mover's words one by one (player, clubs, fee,
// loan terms) and then completes it. Completion resolves the player stored in the mover and lets
// him carry out the move, so that word must be set beforehand. Players, contracts and movers
// belong to the game's systems, and nothing about them is kept here.
constexpr const char* kLS_PlayerSource = "cLS_Core_Player";
constexpr int kLS_PlayerNoShirt = 99;
constexpr int kLS_PlayerNoOrder = 10;
// Transfer-status bits of the transfer and loan lists.
constexpr uint32_t kLS_PlayerTransferListed = 8u | 16u | 32u | 8192u;
// These bits do not overlap the transfer bits above, so a player can be on both lists at once.
constexpr uint32_t kLS_PlayerLoanListed = 64u | 128u;
constexpr int32_t kLS_PlayerShootingField = 17;

// Null when the ID does not resolve to a player. The bindings below test for that before using
// him.
cKT_Player* LS_Player_At(lua_State* L, int n) { return LS_Resolve_As<cKT_Player>(KTCORE_TYPEID_Player, LS_CheckID(L, n)); }

// READ sees only a player who was found. DEFAULT is separate for each getter because 0 is not the
// right answer for all of them: an unknown player's shirt number reads as 99.
template <double (*READ)(const cKT_Player&), int DEFAULT>
int LS_Player_Number(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    lua_pushnumber(L, player != nullptr ? READ(*player) : DEFAULT);
    return 1;
}

// An unknown player answers false, which a script cannot tell from a player for whom the flag is
// off.
template <bool (*READ)(const cKT_Player&)>
int LS_Player_Flag(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    lua_pushboolean(L, player != nullptr && READ(*player));
    return 1;
}

cID LS_Player_ID(const cKT_Player& p) {
    cID id;
    p.Get_ID(&id);
    return id;
}

// Without a running game the clock reads 0, so callers need no test of their own.
KT_GameTime LS_Player_Now() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0; }

// 1 defence, 2 midfield, 3 attack, 4 goalkeeper, 0 none.
int32_t LS_Player_Group(uint8_t position) {
    // The first matching group wins, and the goalkeeper is tested last. A position that fits none
    // of the four gives 0.
    if (Is_Defence_Position(position)) return 1;
    if (Is_Midfield_Position(position)) return 2;
    if (Is_Attack_Position(position)) return 3;
    return position == KT_POSITION_GOALKEEPER ? 4 : 0;
}

// Only the low 8 bits of the rating are shown, read as unsigned, so the script sees 0 to 255.
double LS_Player_Rating(const cKT_Player& p) { return static_cast<uint8_t>(p.Get_Rating()); }
double LS_Player_Rank(const cKT_Player& p) { return p.Get_Squad_Role(); }
double LS_Player_Role(const cKT_Player& p) { return p.Get_Position(); }
double LS_Player_TransferStatus(const cKT_Player& p) { return p.Get_Transfer_Status(); }
double LS_Player_Shooting(const cKT_Player& p) { return p.Get_Effective_Skill_17(); }
double LS_Player_LastMove(const cKT_Player& p) { return p.Get_Months_Since_Move(); }
// Stands in for a value the game does not keep. It still goes through LS_Player_Number like any
// other reader.
double LS_Player_Zero(const cKT_Player&) { return 0.0; }
double LS_Player_Potential(const cKT_Player& p) { return p.Get_Potential(); }
double LS_Player_ContractEnd(const cKT_Player& p) { return p.Get_Contract_End(); }
double LS_Player_MonthsLeft(const cKT_Player& p) {
    // Widened to 64 bits so that an expired contract gives a negative difference instead of
    // wrapping to a huge one. An end of 1000 at time 1500 gives -500, which is raised to 0.
    const int64_t left = std::max<int64_t>(int64_t{p.Get_Contract_End()} - LS_Player_Now(), 0);
    return static_cast<double>(left / KT_MINUTES_PER_MONTH);
}
// The cast lets this reader keep the const signature the template asks for. LS_Player_At hands out
// a non-const player, so calling a non-const method on him is allowed.
double LS_Player_Salary(const cKT_Player& p) { return const_cast<cKT_Player&>(p).Get_Contract_Salary(); }
double LS_Player_ReleaseCost(const cKT_Player& p) { return p.Get_Release_Cost(); }
double LS_Player_TacticalRole(const cKT_Player& p) { return LS_Player_Group(p.Get_Position()); }
double LS_Player_Shirt(const cKT_Player& p) { return p.Get_Shirt_Number(); }
// One set bit is enough: a status of 16 counts as transfer listed, while 64 counts only for the
// loan list below.
bool LS_Player_TransferListed(const cKT_Player& p) { return (p.Get_Transfer_Status() & kLS_PlayerTransferListed) != 0; }
bool LS_Player_LoanListed(const cKT_Player& p) { return (p.Get_Transfer_Status() & kLS_PlayerLoanListed) != 0; }
bool LS_Player_FreeList(const cKT_Player& p) { return p.Is_On_Free_List(); }
bool LS_Player_Injured(const cKT_Player& p) { return p.Is_Injured(); }
bool LS_Player_Loaned(const cKT_Player& p) { return p.Get_Loan_Club() != 0; }
bool LS_Player_AboutToRetire(const cKT_Player& p) { return p.Is_Retirement_Warned(); }
bool LS_Player_Bot(const cKT_Player& p) { return p.Is_Bot(); }

// The product of a value and a factor, worked in double precision and kept in single.
float LS_Player_Times(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

// Scales the market value by the level of the player's club, so level 3 gives 0.6. Level 1, a
// level outside 2 to 5, no club and a club that does not resolve all leave the value unchanged at
// 1.0.
double LS_Player_DivisionFactor(const cKT_Player& p) {
    const cID club = p.Get_Club_ID(nullptr);
    if (club.GetItemIndex() == 0 || club.GetTypeIndex() != KTCORE_TYPEID_Club) return 1.0;
    const cKT_Club* found = LS_Resolve_As<cKT_Club>(KTCORE_TYPEID_Club, club);
    switch (found != nullptr ? found->Get_Level() : 0) {
        case 2: return 0.8;
        case 3: return 0.6;
        case 4: return 0.4;
        case 5: return 0.2;
        default: return 1.0;
    }
}

// The market value without storing it. A grade above the value table's last row (a potential above 99) reads
// that last row.
double LS_Player_Value(const cKT_Player& p) {
    // A cache of -1 means no value is held. Otherwise the cached figure is returned and none of
    // the factors below are worked out.
    if (p.Get_Value_Cache() != -1) return p.Get_Value_Cache();
    const int32_t age = p.Get_Age();
    const int32_t rating = p.Calc_Current_Rating();
    const int32_t grade = KT_Value_Grade(rating, p.Get_Potential(), age, static_cast<int32_t>(p.Get_Decline_Age()));
    // Unsigned, because the fourth power grows fast and signed overflow is undefined. A grade of
    // 80 gives 40960000. Grades up to 255 fit in 32 bits; 256 would wrap to 0.
    const uint32_t m = static_cast<uint32_t>(grade);
    // From here each factor is multiplied in double and rounded back to float by LS_Player_Times.
    // Merging or reordering the steps can change the last digits, and with them the step the value
    // finally snaps to.
    float value = LS_Player_Times(static_cast<float>(m * m * m * m), KT_Value_Grade_Factor(grade));
    value = LS_Player_Times(value, KT_Position_Value_Factor(p.Get_Position()));
    // A goalkeeper is valued as if two years younger, and the result is held within 28 to 37. At
    // 31 a goalkeeper counts as 29 and an outfield player as 31; an outfield player of 24 counts
    // as 28 and one of 40 as 37.
    const int32_t valued_age = std::clamp(p.Get_Position() == KT_POSITION_GOALKEEPER ? age - 2 : age, 28, 37);
    value = LS_Player_Times(value, KT_Age_Value_Factor(valued_age));
    const int32_t appearances = static_cast<int32_t>(p.Get_Stats().Get_Appearances(9, cID()));
    value = LS_Player_Times(value, KT_Form_Factor(p.Get_Average_Rating(), appearances));
    value = LS_Player_Times(value, LS_Player_DivisionFactor(p));
    // Converting an infinite, NaN or too large number to int64_t is undefined. A value that is not
    // finite becomes 0, and the cap of 4.0e18 stays below the type's limit of about 9.2e18.
    const int64_t whole = std::isfinite(value) ? static_cast<int64_t>(std::min<double>(value, 4.0e18)) : 0;
    // The floor is applied after snapping, so a small or zero value still comes out as
    // KT_VALUE_FLOOR.
    return std::max<KT_Money>(KT_Snap_To_Value_Step(whole), KT_VALUE_FLOOR);
}

// Place of the player in his club's squad by rating; 0 without a club, 10 when the squad does not list him.
int LS_Player_ClubRatedOrder(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    // The answer that stands unless something below replaces it, so a player who does not resolve
    // also reads as 10.
    int order = kLS_PlayerNoOrder;
    if (player != nullptr) {
        const cKT_Club* club = player->Get_Club();
        if (club == nullptr) {
            order = 0;
        } else {
            cBPC_Filter<cID> list;
            const int32_t size = static_cast<int32_t>(club->staff.squad.size());
            // If the list cannot be given room it is not filled, and the starting answer of 10
            // stands.
            if (list.Reallocate(size + 1)) {
                club->staff.Get_Players_By_Rating(&list);
                for (int32_t i = 0; i < list.GetCount(); ++i)
                    if (list.GetAt(i) == LS_Player_ID(*player)) {
                        // Places count from 0, so the first player in the list gives 0 and the
                        // third gives 2.
                        order = i;
                        break;
                    }
            }
        }
    }
    lua_pushnumber(L, order);
    return 1;
}

int LS_Player_IsSuspended(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    const cKT_Fix* fix = LS_Resolve_As<cKT_Fix>(KTCORE_TYPEID_Fixture, LS_CheckID(L, 2));
    // The ban is looked up per competition, so the fixture serves only to lead to its competition.
    // This stays null unless the player was found too, which is why the next line can use the
    // player without testing him again.
    const cPnP_Competition* definition = player != nullptr && fix != nullptr ? fix->Get_PnP_Competition() : nullptr;
    lua_pushboolean(L, definition != nullptr && player->Get_Ban().Is_Banned(definition->id) != 0);
    return 1;
}

// The setters refuse a player who is not there (his value unread) and a value that truncates to 0.
cKT_Player* LS_Player_ForChange(lua_State* L, int32_t* value) {
    cKT_Player* player = LS_Player_At(L, 1);
    if (player == nullptr) {
        LS_Report_Script_Slip(L, kLS_PlayerSource, __LINE__);
        return nullptr;
    }
    *value = LS_CheckTruncated(L, 2);
    // Since the number is truncated first, 0.9 is refused just like 0, while -1 goes on to the
    // caller. The caller sees only null and returns quietly, as the slip has already been reported
    // here.
    if (*value == 0) {
        LS_Report_Script_Slip(L, kLS_PlayerSource, __LINE__);
        return nullptr;
    }
    return player;
}

// The status is stored in 16 bits, which still holds 8192, the highest bit the list tests look at.
// Higher bits of the script's number are dropped by the cast.
int LS_Player_SetTransferStatus(lua_State* L) {
    int32_t status = 0;
    if (cKT_Player* player = LS_Player_ForChange(L, &status)) player->Set_Transfer_Status(static_cast<uint16_t>(status));
    return 0;
}

// The script gives the skill as it is displayed. Set_Skill_From_Display turns that into the form
// the field holds, and the converted number is what gets stored.
int LS_Player_SetShooting(lua_State* L) {
    int32_t shown = 0;
    if (cKT_Player* player = LS_Player_ForChange(L, &shown))
        player->Set_Skill_Field(kLS_PlayerShootingField, player->Set_Skill_From_Display(shown));
    return 0;
}

// Checked as a setter; the game keeps no such value.
int LS_Player_SetMoveToBiggerClub(lua_State* L) {
    // The call is made only for its checks: a missing player or a zero value is still reported as
    // a slip, and the returned player is not used. The matching getter reads 0.
    int32_t value = 0;
    LS_Player_ForChange(L, &value);
    return 0;
}

int LS_Player_ResetTransferStatus(lua_State* L) {
    cKT_Player* player = LS_Player_At(L, 1);
    if (player == nullptr) {
        LS_Report_Script_Slip(L, kLS_PlayerSource, __LINE__);
        return 0;
    }
    // A player out on loan keeps his status, since the reset below would overwrite the whole word
    // with 1. The loan counts only when the ID has an item and is of the club type.
    const cID loan = player->Get_Loan_Club_ID(nullptr);
    if (loan.GetItemIndex() != 0 && loan.GetTypeIndex() == KTCORE_TYPEID_Club) return 0;
    player->Set_Transfer_Status_Word(1);
    return 0;
}

// The terms the player would ask of the club: the salary his demands settle on and the seasons. Nothing is drawn
// unless both resolve.
int LS_Player_GetContractWanted(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    const cID club = LS_CheckID(L, 2);
    // Both numbers are pushed on this path too, so a script that takes two results always gets
    // two.
    if (player == nullptr || LS_Resolve_As<cKT_Club>(KTCORE_TYPEID_Club, club) == nullptr) {
        lua_pushnumber(L, 0);
        lua_pushnumber(L, 0);
        return 2;
    }
    // The offer is a local used only for the calculation and is gone when the binding returns. The
    // two numbers pushed are read from it after the demands have been worked out.
    cKT_TransOffer offer(LS_Player_ID(*player), club);
    if (offer.player.GetItemIndex() != 0 && offer.player.GetTypeIndex() == KTCORE_TYPEID_Player) offer.Calc_Contract_Demands();
    lua_pushnumber(L, offer.salary);
    lua_pushnumber(L, offer.contract_years);
    return 2;
}

// A wage or a term that no contract can hold is the script's slip.
int LS_Player_RenewContract(lua_State* L) {
    // The terms are read before the player is tested, so the arguments are checked the same way
    // whether or not he exists.
    const cKT_Player* player = LS_Player_At(L, 1);
    const int32_t wage = LS_CheckTruncated(L, 2);
    const int32_t seasons = LS_CheckTruncated(L, 3);
    const int32_t bonus = LS_CheckTruncated(L, 4);
    if (player == nullptr) {
        LS_Warning("LS_cKT_Player_RenewContract --> Cannot find player");
        return 0;
    }
    // Negative amounts must stop here because wage and bonus are cast to unsigned below, where -1
    // would become 4294967295. Terms of 0 and of 100 seasons are both accepted.
    if (wage < 0 || bonus < 0 || seasons < 0 || seasons > 100) {
        LS_Report_Script_Slip(L, kLS_PlayerSource, __LINE__);
        return 0;
    }
    // Only an existing contract can be renewed. A player without one is left as he is, with no
    // warning.
    if (KT_Contracts().Find_Person_Contract(LS_Player_ID(*player)) == nullptr) return 0;
    cKTT_Contract::Set_Player_Terms(LS_Player_ID(*player), static_cast<uint32_t>(wage), seasons, static_cast<uint32_t>(bonus));
    return 0;
}

// Each position is cut to its low byte to fit the lookup, so 257 is read as 1.
int LS_Player_RoleSuitability(lua_State* L) {
    const int32_t a = LS_CheckInteger(L, 1);
    const int32_t b = LS_CheckInteger(L, 2);
    lua_pushnumber(L, Get_Role_Suitability(static_cast<uint8_t>(a & 0xFF), static_cast<uint8_t>(b & 0xFF)));
    return 1;
}

// Gives the position of the first slot holding the player in the current user's tactic. No user,
// no tactic, an unknown player and a player without a slot all read as 0.
int LS_Player_UserTacticRole(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    const cKT_User* user = KT_Current_User();
    const cKT_Tactic* tactic = user != nullptr ? user->Get_Tactic() : nullptr;
    int role = 0;
    if (player != nullptr && tactic != nullptr) {
        for (const KT_Tactic_Slot& slot : tactic->slots)
            if (slot.player == LS_Player_ID(*player)) {
                role = slot.position;
                break;
            }
    }
    lua_pushnumber(L, role);
    return 1;
}

// The club goes to Calc_Value as the 32 bits of its ID and is not resolved here. An unknown player
// gives 0, but argument 2 is read in either case.
int LS_Player_GetModifiedValue(lua_State* L) {
    const cKT_Player* player = LS_Player_At(L, 1);
    const cID club = LS_CheckID(L, 2);
    lua_pushnumber(L, player != nullptr ? player->Calc_Value(static_cast<int32_t>(club.GetValue()), 1) : 0);
    return 1;
}

// --- Movers: by the index half of the argument alone.

cKT_Mover* LS_Mover_At(lua_State* L, int32_t* index) {
    *index = static_cast<int32_t>(LS_CheckID(L, 1).GetValue() & 0xFFFFu);
    // The low 16 bits are the index, so an ID of 0x00050003 finds mover 3 whatever its type half
    // says. The index is handed back even when the result is null, because the warnings print it.
    return KT_MoverSys().GetByID(*index);
}

// Finds one of the core's own script functions by name, so that it can be registered here without
// a second body. The core's table ends with a null name, and a name that is not in it gives null.
lua_CFunction LS_Mover_Core(const char* name) {
    for (const luaL_Reg* f = KT_Mover_Script_Functions(); f->name != nullptr; ++f)
        if (std::strcmp(f->name, name) == 0) return f->func;
    return nullptr;
}

// A mover's words are plain 32-bit values, and SIGNED says how to show them. With all bits set, a
// fee reads as -1 where an ID would read as 4294967295. IDs and the loan's end time are read
// unsigned, amounts and percentages signed. A missing mover gives 0.
template <cKT_Mover::Word WORD, bool SIGNED>
int LS_Mover_Get(lua_State* L) {
    int32_t index = 0;
    const cKT_Mover* mover = LS_Mover_At(L, &index);
    const uint32_t word = mover != nullptr ? mover->words[WORD] : 0;
    lua_pushnumber(L, SIGNED ? static_cast<double>(static_cast<int32_t>(word)) : static_cast<double>(word));
    return 1;
}

// Arrays rather than pointers, because these texts are passed as template arguments: that needs an
// object with static storage, and a string literal written in place is not accepted.
constexpr const char kLS_MoverPlayer[] = "LS_cKT_Player_MoverSetPlayerID Missing Mover";
constexpr const char kLS_MoverFrom[] = "LS_cKT_Player_MoverSetFromClubID Missing Mover";
constexpr const char kLS_MoverTo[] = "LS_cKT_Player_MoverSetToClubID Missing Mover";
constexpr const char kLS_MoverFee[] = "LS_cKT_Player_MoverSetFee Missing Mover";
constexpr const char kLS_MoverSellon[] = "LS_cKT_Player_MoverSetSellonPercent Missing Mover";
constexpr const char kLS_MoverPayments[] = "LS_cKT_Player_MoverSetPayments Missing Mover";
constexpr const char kLS_MoverLoanSalary[] = "LS_cKT_Player_MoverSetLoanSalaryPercent Missing Mover";
constexpr const char kLS_MoverLoanDuration[] = "LS_cKT_Player_MoverSetLoanDuration Missing Mover";
constexpr const char kLS_MoverLoanEnd[] = "LS_cKT_Player_MoverSetLoanEndTime Missing Mover";

// The value is read only for a mover that is there; IDs are stored as their 32 bits.
template <cKT_Mover::Word WORD, bool ID, const char* WARNING>
int LS_Mover_Set(lua_State* L) {
    int32_t index = 0;
    cKT_Mover* mover = LS_Mover_At(L, &index);
    if (mover == nullptr) {
        BPC_WarningPrintf("%s --> %d", WARNING, index);
        return 0;
    }
    // A negative number is stored by its bits and survives the round trip: -5 is kept as
    // 4294967291, and the signed getter turns it back into -5.
    mover->words[WORD] = ID ? LS_CheckID(L, 2).GetValue() : static_cast<uint32_t>(LS_CheckTruncated(L, 2));
    return 0;
}

// The loan ends the given minutes from now.
int LS_Mover_SetLoanEndTime(lua_State* L) {
    int32_t index = 0;
    cKT_Mover* mover = LS_Mover_At(L, &index);
    if (mover == nullptr) {
        BPC_WarningPrintf("%s --> %d", kLS_MoverLoanEnd, index);
        return 0;
    }
    const int32_t minutes = LS_CheckTruncated(L, 2);
    // Stores a point in time, not a length: at time 1000 an argument of 90 stores 1090, and that
    // is what the getter returns. Adding as unsigned makes -100 give 900 and avoids signed
    // overflow.
    mover->words[cKT_Mover::LOAN_END_TIME] = static_cast<uint32_t>(LS_Player_Now()) + static_cast<uint32_t>(minutes);
    return 0;
}

// Passes the whole ID on, where the other mover bindings here cut it to its index first. The
// script gets no result back.
int LS_Mover_Delete(lua_State* L) {
    KT_MoverSys().Delete(LS_CheckID(L, 1));
    return 0;
}

int LS_Mover_Exist(lua_State* L) {
    int32_t index = 0;
    // Only whether a mover was found matters here; the index is needed just to satisfy the lookup.
    lua_pushboolean(L, LS_Mover_At(L, &index) != nullptr);
    return 1;
}

// The mover's player carries out the move; a mover without a player that resolves changes nothing.
template <int32_t (cKT_Player::*MOVE)(int32_t)>
int LS_Mover_Complete(lua_State* L, const char* missing_mover, const char* missing_player) {
    int32_t index = 0;
    const cKT_Mover* mover = LS_Mover_At(L, &index);
    if (mover == nullptr) {
        BPC_WarningPrintf("%s --> %d", missing_mover, index);
        return 0;
    }
    // The player comes from the mover's own word, not from an argument. A script that completes a
    // mover before setting its player gets the missing player warning, and nothing moves.
    const cID player_id = mover->Get_ID_Word(cKT_Mover::PLAYER_ID);
    cKT_Player* player = LS_Resolve_As<cKT_Player>(KTCORE_TYPEID_Player, player_id);
    if (player == nullptr) {
        BPC_WarningPrintf("%s --> %d", missing_player, player_id.GetItemIndex());
        return 0;
    }
    (player->*MOVE)(index);
    // The number returned by the move is dropped, so the script gets no result. The mover must not
    // be read after the call, since a recall deletes it.
    return 0;
}
// This and the two bindings below differ only in the player method they name and in their warning
// texts. The method is fixed at compile time, and each receives the mover's index.
int LS_Mover_Finalise(lua_State* L) {
    return LS_Mover_Complete<&cKT_Player::Finalise_Transfer>(
        L, "LS_cKT_Player_MoverFinalise Missing Mover",
        "Problem --> LS_cKT_Player_MoverFinalise Mover Finalise --> Missing Player");
}
int LS_Mover_FinaliseLoan(lua_State* L) {
    return LS_Mover_Complete<&cKT_Player::Finalise_Loan>(
        L, "LS_cKT_Player_MoverFinaliseLoan Missing Mover",
        "Problem --> LS_cKT_Player_MoverFinaliseLoan Mover Finalise --> Missing Player");
}
// The core's recall: back into the lender's squad under the saved number, the mover deleted.
int LS_Mover_LoanRecall(lua_State* L) {
    return LS_Mover_Complete<&cKT_Player::Start_Loan>(
        L, "LS_cKT_Player_MoverLoanRecall Missing Mover",
        "Problem --> LS_cKT_Player_MoverLoanRecall Mover Finalise --> Missing Player");
}

using LS_MoverWord = cKT_Mover::Word;

}  // namespace

// Builds the name table for both players and movers. Getter and setter rows for a mover word must
// agree on its kind: ID words are set with ID true and read unsigned, while the amounts are set
// with ID false and read signed.
LS_FunctionList LS_Functions_Core_Player() {
    // Filled once, on the first call. The rows for creating and finding a mover look up the core's
    // functions at that moment, and whatever LS_Mover_Core returns then is kept for good.
    static const LS_Function functions[] = {
        {"cKT_Player_GetRating", LS_Player_Number<LS_Player_Rating, 0>},
        {"cKT_Player_GetRank", LS_Player_Number<LS_Player_Rank, 0>},
        {"cKT_Player_GetRole", LS_Player_Number<LS_Player_Role, 0>},
        {"cKT_Player_IsOnTransList", LS_Player_Flag<LS_Player_TransferListed>},
        {"cKT_Player_IsOnLoanList", LS_Player_Flag<LS_Player_LoanListed>},
        {"cKT_Player_IsOnFreeList", LS_Player_Flag<LS_Player_FreeList>},
        {"cKT_Player_IsInjured", LS_Player_Flag<LS_Player_Injured>},
        {"cKT_Player_IsSuspended", LS_Player_IsSuspended},
        {"cKT_Player_GetTransferStatus", LS_Player_Number<LS_Player_TransferStatus, 0>},
        {"cKT_Player_SetTransferStatus", LS_Player_SetTransferStatus},
        {"cKT_Player_ResetTransferStatus", LS_Player_ResetTransferStatus},
        {"cKT_Player_GetShooting", LS_Player_Number<LS_Player_Shooting, 0>},
        {"cKT_Player_SetShooting", LS_Player_SetShooting},
        {"cKT_Player_GetLastMoveDate", LS_Player_Number<LS_Player_LastMove, 0>},
        {"cKT_Player_GetMoveToBiggerClubVal", LS_Player_Number<LS_Player_Zero, 0>},
        {"cKT_Player_SetMoveToBiggerClubVal", LS_Player_SetMoveToBiggerClub},
        {"cKT_Player_GetPotential", LS_Player_Number<LS_Player_Potential, 0>},
        {"cKT_Player_IsLoaned", LS_Player_Flag<LS_Player_Loaned>},
        {"cKT_Player_IsAboutToRetire", LS_Player_Flag<LS_Player_AboutToRetire>},
        {"cKT_Player_IsABot", LS_Player_Flag<LS_Player_Bot>},
        {"cKT_Player_GetContractExpiryDate", LS_Player_Number<LS_Player_ContractEnd, 0>},
        {"cKT_Player_GetContractMonthsLeft", LS_Player_Number<LS_Player_MonthsLeft, 0>},
        {"cKT_Player_GetContractSalary", LS_Player_Number<LS_Player_Salary, 0>},
        {"cKT_Player_GetContractWanted", LS_Player_GetContractWanted},
        {"cKT_Player_GetReleaseCost", LS_Player_Number<LS_Player_ReleaseCost, 0>},
        {"cKT_Player_GetTacticalRole", LS_Player_Number<LS_Player_TacticalRole, 0>},
        {"cKT_Player_RenewContract", LS_Player_RenewContract},
        {"cKT_Player_RoleSuitability", LS_Player_RoleSuitability},
        {"cKT_Player_UserTacticRole", LS_Player_UserTacticRole},
        {"cKT_Player_GetValue", LS_Player_Number<LS_Player_Value, 0>},
        {"cKT_Player_GetShirtNumber", LS_Player_Number<LS_Player_Shirt, kLS_PlayerNoShirt>},
        {"cKT_Player_GetClubRatedOrder", LS_Player_ClubRatedOrder},
        {"cKT_Player_GetModifiedValue", LS_Player_GetModifiedValue},
        // The movers.
        {"cKT_Mover_Create", LS_Mover_Core("cKT_Mover_Create")},
        {"cKT_Mover_Delete", LS_Mover_Delete},
        {"cKT_Mover_Exist", LS_Mover_Exist},
        {"cKT_Mover_GetPlayerID", LS_Mover_Get<LS_MoverWord::PLAYER_ID, false>},
        {"cKT_Mover_SetPlayerID", LS_Mover_Set<LS_MoverWord::PLAYER_ID, true, kLS_MoverPlayer>},
        {"cKT_Mover_GetClubFromID", LS_Mover_Get<LS_MoverWord::CLUB_FROM_ID, false>},
        {"cKT_Mover_SetClubFromID", LS_Mover_Set<LS_MoverWord::CLUB_FROM_ID, true, kLS_MoverFrom>},
        {"cKT_Mover_GetClubToID", LS_Mover_Get<LS_MoverWord::CLUB_TO_ID, false>},
        {"cKT_Mover_SetClubToID", LS_Mover_Set<LS_MoverWord::CLUB_TO_ID, true, kLS_MoverTo>},
        {"cKT_Mover_GetFee", LS_Mover_Get<LS_MoverWord::FEE, true>},
        {"cKT_Mover_SetFee", LS_Mover_Set<LS_MoverWord::FEE, false, kLS_MoverFee>},
        {"cKT_Mover_GetSellonPercent", LS_Mover_Get<LS_MoverWord::SELLON_PERCENT, true>},
        {"cKT_Mover_SetSellonPercent", LS_Mover_Set<LS_MoverWord::SELLON_PERCENT, false, kLS_MoverSellon>},
        {"cKT_Mover_GetPayments", LS_Mover_Get<LS_MoverWord::PAYMENTS, true>},
        {"cKT_Mover_SetPayments", LS_Mover_Set<LS_MoverWord::PAYMENTS, false, kLS_MoverPayments>},
        {"cKT_Mover_Find", LS_Mover_Core("cKT_Mover_Find")},
        {"cKT_Mover_Finalise", LS_Mover_Finalise},
        {"cKT_Mover_GetLoanSalaryPercent", LS_Mover_Get<LS_MoverWord::LOAN_SALARY_PERCENT, true>},
        {"cKT_Mover_SetLoanSalaryPercent", LS_Mover_Set<LS_MoverWord::LOAN_SALARY_PERCENT, false, kLS_MoverLoanSalary>},
        {"cKT_Mover_GetLoanDuration", LS_Mover_Get<LS_MoverWord::LOAN_DURATION, true>},
        {"cKT_Mover_SetLoanDuration", LS_Mover_Set<LS_MoverWord::LOAN_DURATION, false, kLS_MoverLoanDuration>},
        {"cKT_Mover_GetLoanEndTime", LS_Mover_Get<LS_MoverWord::LOAN_END_TIME, false>},
        {"cKT_Mover_SetLoanEndTime", LS_Mover_SetLoanEndTime},
        {"cKT_Mover_FinaliseLoan", LS_Mover_FinaliseLoan},
        {"cKT_Mover_LoanRecall", LS_Mover_LoanRecall},
    };
    return functions;
}

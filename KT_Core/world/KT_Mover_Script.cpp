/** @file KT_Mover_Script.cpp The scripts' access to the mover registry: create, find, and each field of a mover. */
#include <cmath>

#include "KT_Script_Functions.h"
#include "cKT_MoverSys.h"
#include "kt_core.h"

namespace {

// Script argument 1 is the mover's ID. It is validated before the lookup, because GetByID receives
// only the item index. On null the getters answer 0 and the setters do nothing.
cKT_Mover* Mover_At(lua_State* L) {
    const cID id = cID::FromValue(KT_Script_U32(L, 1));
    return KT_MoverSys().IsValidID(id) ? KT_MoverSys().GetByID(id.GetItemIndex()) : nullptr;
}

int Create(lua_State* L) {
    // The mover is requested with an empty ID, and the script receives the ID the new one carries,
    // or 0 when none could be created.
    cKT_Mover* mover = KT_MoverSys().Create(cID());
    lua_pushnumber(L, mover != nullptr ? mover->id.GetValue() : 0);
    return 1;
}

int Find(lua_State* L) {
    // The three IDs are passed on in the script's argument order, which must match the order Find
    // expects.
    const cKT_Mover* mover = KT_MoverSys().Find(cID::FromValue(KT_Script_U32(L, 1)),
                                                cID::FromValue(KT_Script_U32(L, 2)),
                                                cID::FromValue(KT_Script_U32(L, 3)));
    lua_pushnumber(L, mover != nullptr ? mover->id.GetValue() : 0);
    return 1;
}

// Ids and times are unsigned words; money and percentages signed.
template <cKT_Mover::Word WORD, bool SIGNED>
int Get(lua_State* L) {
    const cKT_Mover* mover = Mover_At(L);
    const uint32_t word = mover != nullptr ? mover->words[WORD] : 0;
    // The sign matters only here: the stored word 0xFFFFFFFF reaches the script as -1 when SIGNED,
    // else as 4294967295.
    lua_pushnumber(L, SIGNED ? static_cast<double>(static_cast<int32_t>(word)) : static_cast<double>(word));
    return 1;
}

// SIGNED must match the field's getter. A fee of -5 is stored as the word 4294967291 and read back
// as -5, while the unsigned reader would have turned -5 into 0.
template <cKT_Mover::Word WORD, bool SIGNED>
int Set(lua_State* L) {
    cKT_Mover* mover = Mover_At(L);
    if (mover != nullptr) mover->words[WORD] = SIGNED ? static_cast<uint32_t>(KT_Script_I32(L, 2)) : KT_Script_U32(L, 2);
    return 0;
}

// The loan ends the given number of minutes from now.
int Set_Loan_End_Time(lua_State* L) {
    // The setter takes a duration but the getter returns the absolute time: with the clock at
    // 10000, setting 1440 reads back as 11440. Without a core the clock counts as 0.
    cKT_Mover* mover = Mover_At(L);
    const uint32_t now = KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0;
    if (mover != nullptr) mover->words[cKT_Mover::LOAN_END_TIME] = now + KT_Script_U32(L, 2);
    return 0;
}

using W = cKT_Mover::Word;
// The strings are the names scripts call, so changing one breaks its callers. The null row ends
// the list for the code that registers it.
const luaL_Reg MOVER_SCRIPT_FUNCTIONS[] = {
    {"cKT_Mover_Create", Create},
    {"cKT_Mover_Find", Find},
    {"cKT_Mover_GetPlayerID", Get<W::PLAYER_ID, false>},
    {"cKT_Mover_SetPlayerID", Set<W::PLAYER_ID, false>},
    {"cKT_Mover_GetClubFromID", Get<W::CLUB_FROM_ID, false>},
    {"cKT_Mover_SetClubFromID", Set<W::CLUB_FROM_ID, false>},
    {"cKT_Mover_GetClubToID", Get<W::CLUB_TO_ID, false>},
    {"cKT_Mover_SetClubToID", Set<W::CLUB_TO_ID, false>},
    {"cKT_Mover_GetFee", Get<W::FEE, true>},
    {"cKT_Mover_SetFee", Set<W::FEE, true>},
    {"cKT_Mover_GetSellonPercent", Get<W::SELLON_PERCENT, true>},
    {"cKT_Mover_SetSellonPercent", Set<W::SELLON_PERCENT, true>},
    {"cKT_Mover_GetPayments", Get<W::PAYMENTS, true>},
    {"cKT_Mover_SetPayments", Set<W::PAYMENTS, true>},
    {"cKT_Mover_GetLoanDuration", Get<W::LOAN_DURATION, true>},
    {"cKT_Mover_SetLoanDuration", Set<W::LOAN_DURATION, true>},
    {"cKT_Mover_GetLoanSalaryPercent", Get<W::LOAN_SALARY_PERCENT, true>},
    {"cKT_Mover_SetLoanSalaryPercent", Set<W::LOAN_SALARY_PERCENT, true>},
    {"cKT_Mover_GetLoanEndTime", Get<W::LOAN_END_TIME, false>},
    {"cKT_Mover_SetLoanEndTime", Set_Loan_End_Time},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* KT_Mover_Script_Functions() { return MOVER_SCRIPT_FUNCTIONS; }

uint32_t KT_Script_U32(lua_State* L, int index) {
    // The type is tested first because lua_tonumber would also convert a numeric string such as
    // "12"; here that reads as 0.
    if (lua_type(L, index) != LUA_TNUMBER) return 0;
    const double value = std::trunc(lua_tonumber(L, index));
    // NaN fails both comparisons and infinity fails one, so they give 0 before the cast, which is
    // undefined for values outside the type. The fraction is already gone: 4294967295.5 is
    // accepted as 4294967295, and -0.5 as 0.
    return value >= 0.0 && value <= 4294967295.0 ? static_cast<uint32_t>(value) : 0;
}

int32_t KT_Script_I32(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return 0;
    const double value = std::trunc(lua_tonumber(L, index));
    // The same test with the signed ends: 2147483648 gives 0 rather than being held at the
    // maximum.
    return value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

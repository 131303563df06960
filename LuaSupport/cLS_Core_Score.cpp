/** @file cLS_Core_Score.cpp The manager score as the scripts keep it: kinds registered, awarded, periods closed. */
#include <cstdint>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cBPC_Error.h"
#include "cKT_ScoreSystem.h"
#include "lauxlib.h"

namespace {

constexpr const char* kLS_ScoreSource = "cLS_Core_Score";

// Category, name and points, read as far as they are given; a short list is the script's slip. A category outside
// the six sums would never count: it is refused the same way.
int LS_Score_Register(lua_State* L) {
    const int count = lua_gettop(L);
    const int32_t category = count >= 1 ? LS_CheckInteger(L, 1) : 0;
    const char* name = count >= 2 ? luaL_checkstring(L, 2) : "";
    const double points = count >= 3 ? luaL_checknumber(L, 3) : 0.0;
    if (count < 3 || category < 0 || category >= cKT_ScoreReg::CATEGORIES) {
        LS_Report_Script_Slip(L, kLS_ScoreSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    const cKT_ScoreReg* kind = KT_ScoreSystem().Kinds().Register(name, category, points);
    if (kind == nullptr) {
        BPC_Error().SetError(BPC_ERR_LUA_MEMORY, kLS_ScoreSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    lua_pushnumber(L, kind->id.GetValue());
    return 1;
}

int LS_Score_GetCurrent(lua_State* L) {
    lua_pushnumber(L, KT_ScoreSystem().total);
    return 1;
}

int LS_Score_Complete(lua_State* L) {
    lua_pushnumber(L, KT_ScoreSystem().Roll_Period());
    return 1;
}

int LS_Score_Add(lua_State* L) {
    if (lua_gettop(L) == 0) {
        LS_Report_Script_Slip(L, kLS_ScoreSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    KT_ScoreSystem().Award(LS_CheckID(L, 1));
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_Core_Score() {
    static const LS_Function functions[] = {
        {"cKT_Score_Register", LS_Score_Register},
        {"cKT_Score_GetCurrent", LS_Score_GetCurrent},
        {"cKT_Score_Complete", LS_Score_Complete},
        {"cKT_Score_Add", LS_Score_Add},
    };
    return functions;
}

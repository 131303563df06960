/** @file cLS_Core_Unity.cpp Team unity as the scripts tune and read it: layers, positional values, the position table, update durations. */
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "KT_Positions.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_TypeInfo.h"
#include "cKT_UnityRegistry.h"
#include "lauxlib.h"

namespace {

constexpr const char* kLS_UnitySource = "cLS_Core_Unity";
// The lines a short registration is recorded at, by the number of arguments given (0, 1, 2).
constexpr int32_t kLS_UnityShortLines[] = {189, 204, 219};
constexpr int32_t kLS_UnityTableSize = 18;

// The unity of the player at argument 1; null for no such player or one without unity.
cKT_PlayerUnity* LS_Unity_Of(lua_State* L) {
    const cKT_Player* player = cKT_TypeInfo::Core_Player(LS_CheckID(L, 1));
    return player != nullptr ? player->Get_Unity_Object() : nullptr;
}

bool LS_Unity_Position(int32_t index) { return index >= 0 && index < cKT_PlayerUnity::POSITIONS; }

// A number the core keeps as a float: false for NaN, infinities and values beyond a float's range.
bool LS_Unity_Float(double value, float* out) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return false;
    *out = static_cast<float>(value);
    return true;
}

int LS_Unity_Register(lua_State* L) {
    const int top = lua_gettop(L);
    if (top < 3) {
        LS_Report_Script_Slip(L, kLS_UnitySource, kLS_UnityShortLines[top]);
        lua_pushnumber(L, 0);
        return 1;
    }
    const char* name = luaL_checkstring(L, 1);
    const char* function = luaL_checkstring(L, 2);
    float weight = 0.0f;
    // A weight that is no number would turn every starter's overall unity into NaN.
    if (!LS_Unity_Float(luaL_checknumber(L, 3), &weight)) {
        LS_Report_Script_Slip(L, kLS_UnitySource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
    if (layer == nullptr) {
        LS_Warning("LS_cKT_Unity_Register --> Problem creating Unity Layer");
        lua_pushnumber(L, 0);
        return 1;
    }
    layer->weight = weight;
    layer->name = name;
    layer->function = function;
    lua_pushnumber(L, layer->id.GetValue());
    return 1;
}

int LS_Unity_GetPosUnity(lua_State* L) {
    const cKT_PlayerUnity* unity = LS_Unity_Of(L);
    const int32_t index = LS_CheckInteger(L, 2);
    lua_pushnumber(L, unity != nullptr && LS_Unity_Position(index) ? unity->positional[index] : 1.0f);
    return 1;
}

// Positional values lie in 0..1 (a saved game holding another is refused): any other is the script's slip.
int LS_Unity_SetPosUnity(lua_State* L) {
    cKT_PlayerUnity* unity = LS_Unity_Of(L);
    const int32_t index = LS_CheckInteger(L, 2);
    const double value = luaL_checknumber(L, 3);
    if (unity == nullptr || !LS_Unity_Position(index)) return 0;
    if (!(value >= 0.0 && value <= 1.0)) {
        LS_Report_Script_Slip(L, kLS_UnitySource, __LINE__);
        return 0;
    }
    unity->positional[index] = static_cast<float>(value);
    return 0;
}

// The value is cut to its low 8 bits first: 356 stores 100, -1 (255) is refused.
int LS_Unity_PosTableSet(lua_State* L) {
    const int32_t row = LS_CheckInteger(L, 1);
    const int32_t column = LS_CheckInteger(L, 2);
    const int32_t value = LS_CheckInteger(L, 3) & 0xFF;
    const bool cell = row >= 0 && row < kLS_UnityTableSize && column >= 0 && column < kLS_UnityTableSize;
    if (!cell || value > 100 || !Set_Position_Suitability_Entry(row, column, value))
        LS_Warning("Bad Inputs for setting Unity Table Entry");
    return 0;
}

template <float (*GET)()>
int LS_Unity_GetDuration(lua_State* L) {
    lua_pushnumber(L, GET());
    return 1;
}

// 0 is ignored, and so is anything that is no number: stored, NaN would reach every player's saved values.
template <void (*SET)(float)>
int LS_Unity_SetDuration(lua_State* L) {
    float days = 0.0f;
    if (LS_Unity_Float(luaL_checknumber(L, 1), &days)) SET(days);
    return 0;
}

// The player's value, or the default for no player or no unity.
template <float (cKT_PlayerUnity::*VALUE)() const, int DEFAULT>
int LS_Unity_Value(lua_State* L) {
    const cKT_PlayerUnity* unity = LS_Unity_Of(L);
    lua_pushnumber(L, unity != nullptr ? (unity->*VALUE)() : static_cast<float>(DEFAULT));
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_Core_Unity() {
    using U = cKT_PlayerUnity;
    static const LS_Function functions[] = {
        {"cKT_Unity_Register", LS_Unity_Register},
        {"cKT_Unity_GetPosUnity", LS_Unity_GetPosUnity},
        {"cKT_Unity_SetPosUnity", LS_Unity_SetPosUnity},
        {"cKT_Unity_PosTableSet", LS_Unity_PosTableSet},
        {"cKT_Unity_GetPosUpdateDuration", LS_Unity_GetDuration<U::Get_Positional_Duration>},
        {"cKT_Unity_SetPosUpdateDuration", LS_Unity_SetDuration<U::Set_Positional_Duration>},
        {"cKT_Unity_GetTacticUpdateDuration", LS_Unity_GetDuration<U::Get_Tactic_Duration>},
        {"cKT_Unity_SetTacticUpdateDuration", LS_Unity_SetDuration<U::Set_Tactic_Duration>},
        {"cKT_Unity_GetStyleUpdateDuration", LS_Unity_GetDuration<U::Get_Style_Duration>},
        {"cKT_Unity_SetStyleUpdateDuration", LS_Unity_SetDuration<U::Set_Style_Duration>},
        {"cKT_Unity_GetTimeAtClubUpdateDuration", LS_Unity_GetDuration<U::Get_Time_At_Club_Duration>},
        {"cKT_Unity_SetTimeAtClubUpdateDuration", LS_Unity_SetDuration<U::Set_Time_At_Club_Duration>},
        {"cKT_Unity_GetTacticUnity", LS_Unity_Value<&U::Get_Tactic_Unity, 1>},
        {"cKT_Unity_GetPositionalUnity", LS_Unity_Value<&U::Get_Positional_Unity, 1>},
        {"cKT_Unity_GetTimeAtClubUnity", LS_Unity_Value<&U::Get_Time_At_Club_Unity, 1>},
        {"cKT_Unity_GetStyleOfPlayUnity", LS_Unity_Value<&U::Get_Style_Unity, 1>},
        {"cKT_Unity_GetOverall", LS_Unity_Value<&U::Calc_Overall_Unity, 0>},
    };
    return functions;
}

/** @file KT_Money_Steps_Script.cpp The scripts' money steps: "cRoundValue", "cIncValue" and "cDecValue". */
#include <cmath>

#include "BPC_Debug.h"
#include "KT_Money_Steps.h"
#include "KT_Script_Functions.h"

namespace {

// The amount rounded to a whole number, halves to even (a negative one counts as 0, a huge one stops at the
// word's top) and the table its flag picks. As the scripts' other lenient reads, an argument that is no number
// or numeric string reads as 0; false, with the function's report, only for a call without arguments.
bool Arguments(lua_State* L, const char* name, uint32_t* amount, int32_t* table) {
    if (lua_gettop(L) == 0) {
        BPC_WarningPrintf("%s --> Missing value to round\n", name);
        return false;
    }
    const double value = lua_isnumber(L, 1) ? std::nearbyint(lua_tonumber(L, 1)) : 0.0;
    if (std::isnan(value) || std::isinf(value)) luaL_argerror(L, 1, "number out of range");
    *amount = value > 0.0 ? (value < 4294967295.0 ? static_cast<uint32_t>(value) : UINT32_MAX) : 0;
    *table = lua_toboolean(L, 2) ? 1 : 0;
    return true;
}

template <uint32_t (*STEP)(int32_t, uint32_t), bool MAP_ZERO>
int Step_Function(lua_State* L, const char* name) {
    uint32_t amount = 0;
    int32_t table = 0;
    if (!Arguments(L, name, &amount, &table)) return 0;
    if (MAP_ZERO && amount == 0) amount = Smallest_Step(table);
    lua_pushnumber(L, static_cast<double>(STEP(table, amount)));
    return 1;
}

int Round_Value(lua_State* L) { return Step_Function<Round_To_Step, true>(L, "cRoundValue"); }
int Inc_Value(lua_State* L) { return Step_Function<Step_Up, true>(L, "cIncValue"); }
int Dec_Value_Function(lua_State* L) { return Step_Function<Dec_Value, false>(L, "cDecValue"); }

const luaL_Reg MONEY_STEPS_SCRIPT_FUNCTIONS[] = {
    {"cRoundValue", Round_Value},
    {"cIncValue", Inc_Value},
    {"cDecValue", Dec_Value_Function},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* KT_Money_Step_Script_Functions() { return MONEY_STEPS_SCRIPT_FUNCTIONS; }

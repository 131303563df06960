/** @file cLS_Maths.cpp The scripts' random numbers (the game's generator or a seed of their own) and interpolation. */
#include <cstdint>

#include "BPC_Random.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"

namespace {

// A seed of the script's own gives one step from it and keeps nothing; seed 0 moves the game's generator.
int LS_Maths_Rand(lua_State* L) {
    const int32_t range = LS_ToInteger(L, 1);
    int32_t seed = LS_ToInteger(L, 2);
    const int32_t drawn = seed != 0 ? Random_Next_Seed(&seed) : Random_Next();
    if (range == 0) {
        LS_Warning("ERROR IN cRand --> Range is ZERO --> ILLEGAL");
        lua_pushnumber(L, 0);
        return 1;
    }
    // The drawn value is positive, so the remainder is never negative, whatever the range's sign.
    lua_pushnumber(L, drawn % range);
    return 1;
}

float LS_Maths_Float(lua_State* L, int n) { return static_cast<float>(lua_tonumber(L, n)); }

int LS_Maths_Lerp(lua_State* L) {
    const double t = LS_Maths_Float(L, 1);
    const double a = LS_Maths_Float(L, 2);
    const double b = LS_Maths_Float(L, 3);
    lua_pushnumber(L, static_cast<float>((b - a) * t + a));
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_Maths() {
    static const LS_Function functions[] = {
        {"cRand", LS_Maths_Rand},
        {"cLerp", LS_Maths_Lerp},
    };
    return functions;
}

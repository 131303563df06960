/** @file LS_Arguments.cpp The bindings' numeric argument readers. */
#include "LS_Arguments.h"

#include <cmath>

#include "lauxlib.h"

namespace {
// Also false for NaN, which compares false with everything.
bool LS_ArgsWithin(double value, double lowest, double highest) { return value >= lowest && value <= highest; }

// The range is tested on the already rounded value, and before the cast, because converting an
// out-of-range double to int32_t is undefined. 2147483647.4 arrives as 2147483647 and passes;
// 2147483647.5 ties to the even 2147483648 and raises. luaL_argerror does not return.
int32_t LS_ArgsToZ32(lua_State* L, int n, double whole) {
    if (!LS_ArgsWithin(whole, -2147483648.0, 2147483647.0)) luaL_argerror(L, n, "number out of range");
    return static_cast<int32_t>(whole);
}

// The default rounding mode: to nearest, ties to even.
double LS_ArgsRound(double value) { return std::nearbyint(value); }
}  // namespace

int32_t LS_CheckInteger(lua_State* L, int n) { return LS_ArgsToZ32(L, n, LS_ArgsRound(luaL_checknumber(L, n))); }

int32_t LS_ToInteger(lua_State* L, int n) {
    if (!lua_isnumber(L, n)) return 0;
    return LS_ArgsToZ32(L, n, LS_ArgsRound(lua_tonumber(L, n)));
}

// Truncation comes before the range test, so -2147483648.9 becomes -2147483648 and is accepted.
int32_t LS_CheckTruncated(lua_State* L, int n) { return LS_ArgsToZ32(L, n, std::trunc(luaL_checknumber(L, n))); }

namespace {
bool LS_ArgsIDWithin(double whole) { return LS_ArgsWithin(whole, -2147483648.0, 4294967295.0); }

cID LS_ArgsIDBits(double whole) {
    // A negative double cannot be cast straight to uint32_t without undefined behaviour, so it
    // passes through int32_t first: -1 gives 0xFFFFFFFF, the same bits as 4294967295.
    const uint32_t bits = whole < 0.0 ? static_cast<uint32_t>(static_cast<int32_t>(whole)) : static_cast<uint32_t>(whole);
    return cID::FromValue(bits);
}
}  // namespace

cID LS_CheckID(lua_State* L, int n) {
    const double whole = LS_ArgsRound(luaL_checknumber(L, n));
    if (!LS_ArgsIDWithin(whole)) luaL_argerror(L, n, "number out of range");
    return LS_ArgsIDBits(whole);
}

bool LS_ToID(lua_State* L, int index, cID* out) {
    // On each false return `*out` is left untouched.
    if (!lua_isnumber(L, index)) return false;
    const double whole = LS_ArgsRound(lua_tonumber(L, index));
    if (!LS_ArgsIDWithin(whole)) return false;
    *out = LS_ArgsIDBits(whole);
    return true;
}

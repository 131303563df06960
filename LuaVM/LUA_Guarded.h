/** @file LUA_Guarded.h Runs Lua work so that a panic ends the work instead of the program. */
#pragma once

#include "cLuaVM.h"
#include "lstate.h"

// Runs `work` on `L`; a panic (an error outside any protected call, already reported by cLuaVM::Panic)
// ends the work and gives false. With `top` >= 0 the state is made usable again at that stack height; a
// thread (`top` < 0) keeps the error status the panic left, so that it is never resumed. Lua errors
// inside a protected call pass through untouched.
template <class Work>
bool LUA_Guarded(lua_State* L, int top, Work&& work) {
    const lu_byte status = L->status;
    try {
        work();
        return true;
    } catch (const cLuaPanic&) {
        if (top >= 0) {
            L->status = status;
            lua_settop(L, top);
        }
        return false;
    }
}

/** @file LS_Handles.cpp Handles checked against the live-handle table before any binding uses them. */
#include "LS_Handles.h"

void* LS_ToHandle(lua_State* L, int n, int32_t kind) {
    if (lua_type(L, n) != LUA_TLIGHTUSERDATA) return nullptr;
    void* address = lua_touserdata(L, n);
    return BPC_LiveHandles().IsLive(kind, address) ? address : nullptr;
}

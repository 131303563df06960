/** @file LS_Handles.h Objects that pass through Lua as addresses, answered only while they exist and are of the asked kind. */
#pragma once

#include <cstdint>

#include "cBPC_LiveHandles.h"
#include "lua.h"

// The object at argument `n` when it is a light userdata holding the address of a live object of `kind`
// (BPC_HANDLE_UI_ELEMENT, BPC_HANDLE_ZE_NODE, BPC_HANDLE_MESSAGE, BPC_HANDLE_MEMORY); null otherwise: a stale
// address, an object of another kind, null, or any other value is a missing object.
void* LS_ToHandle(lua_State* L, int n, int32_t kind);

/** @file LS_Binding.h Installing bindings and constant tables into a Lua state. */
#pragma once

#include <cstdint>
#include <span>

#include "lua.h"

// One C function as scripts see it: a global of this name.
struct LS_Function {
    const char* name;
    lua_CFunction function;
};
using LS_FunctionList = std::span<const LS_Function>;

// One field of a constant table.
struct LS_Constant {
    const char* name;
    double value;
};

// The global `name` becomes the function (no upvalues) and the name enters the VM's permanents list: a saved
// script state numbers the function by its place there.
void LS_Install_Function(lua_State* L, const char* name, lua_CFunction function);
void LS_Install_Functions(lua_State* L, LS_FunctionList functions);
// The global `name` becomes a new table of the constants; tables never enter the permanents list.
void LS_Install_Table(lua_State* L, const char* name, std::span<const LS_Constant> constants);

/** @file LS_Binding.cpp Installing bindings and constant tables. */
#include "LS_Binding.h"

#include "cLuaVM.h"

// Publishes C functions and number tables as Lua globals. A list of functions goes through the
// single-function installer one by one in span order, so the order of the array is the order in
// which names reach the permanents list.
void LS_Install_Function(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcclosure(L, function, 0);
    lua_setglobal(L, name);
    LS_Add_Permanent_Name(name);
}

void LS_Install_Functions(lua_State* L, LS_FunctionList functions) {
    for (const LS_Function& f : functions) LS_Install_Function(L, f.name, f.function);
}

void LS_Install_Table(lua_State* L, const char* name, std::span<const LS_Constant> constants) {
    lua_createtable(L, 0, static_cast<int>(constants.size()));
    for (const LS_Constant& c : constants) {
        lua_pushstring(L, c.name);
        lua_pushnumber(L, c.value);
        // lua_settable pops the key and value, leaving the table on top for the next field and for
        // lua_setglobal.
        lua_settable(L, -3);
    }
    lua_setglobal(L, name);
}

/** @file cLS_Globals.cpp The scripts' general services: printing, script texts, money steps, number formats, quality. */
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "KT_Script_Functions.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "UIP_ValueFormat.h"
#include "cBPC_System.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace {

// Every piece goes out as the argument of "%s": a script's text is never read as a format.
int LS_Globals_Print(lua_State* L) {
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) BPC_Printf("%s", "\t");
        switch (lua_type(L, i)) {
            case LUA_TSTRING:
            case LUA_TNUMBER:
                // A number's slot becomes its "%.14g" text, as Lua's own conversion does.
                BPC_Printf("%s", lua_tostring(L, i));
                break;
            case LUA_TNIL: BPC_Printf("%s", "nil"); break;
            case LUA_TBOOLEAN: BPC_Printf("%s", lua_toboolean(L, i) ? "true" : "false"); break;
            default: {
                char text[96];
                std::snprintf(text, sizeof text, "%s:%p", luaL_typename(L, i), lua_topointer(L, i));
                BPC_Printf("%s", text);
                break;
            }
        }
    }
    return 0;
}

// An index outside the table is the script's slip, not the fatal error of the string table itself.
int LS_Globals_LString(lua_State* L) {
    if (lua_gettop(L) == 0) {
        LS_Warning("cLString --> Missing String Index on LUA Command");
        return 0;
    }
    const int32_t index = LS_ToInteger(L, 1);
    if (index < 0 || static_cast<uint32_t>(index) >= LUA_VM().GetStringCount()) {
        LS_Report_Script_Slip(L, "cLS_System", __LINE__);
        lua_pushstring(L, "Not Defined");
        return 1;
    }
    lua_pushstring(L, LUA_VM().GetString(static_cast<uint32_t>(index)));
    return 1;
}

int LS_Globals_NumberFormat(lua_State* L) {
    const int count = lua_gettop(L);
    if (count == 0) {
        LS_Warning("cNumberFormat --> Missing Format Specifier --> See OneNote");
        return 0;
    }
    if (count == 1) {
        LS_Warning("cNumberFormat --> Missing value to format --> See OneNote");
        return 0;
    }
    const int32_t kind = LS_ToInteger(L, 1);
    const int32_t value = LS_ToInteger(L, 2);
    char text[128] = "";
    FormatValueText(text, sizeof text, value, kind);
    lua_pushstring(L, text);
    return 1;
}

int LS_Globals_IsLowDef(lua_State* L) {
    lua_pushboolean(L, BPC_System().GetQuality() == 0);
    return 1;
}

// The core's money-step function of that name.
lua_CFunction LS_Globals_MoneyStep(const char* name) {
    for (const luaL_Reg* f = KT_Money_Step_Script_Functions(); f->name != nullptr; ++f)
        if (std::strcmp(f->name, name) == 0) return f->func;
    return nullptr;
}

}  // namespace

LS_FunctionList LS_Functions_Globals() {
    static const LS_Function functions[] = {
        {"cprint", LS_Globals_Print},
        {"cLString", LS_Globals_LString},
        {"cRoundValue", LS_Globals_MoneyStep("cRoundValue")},
        {"cIncValue", LS_Globals_MoneyStep("cIncValue")},
        {"cDecValue", LS_Globals_MoneyStep("cDecValue")},
        {"cNumberFormat", LS_Globals_NumberFormat},
        {"cIsLowDef", LS_Globals_IsLowDef},
    };
    return functions;
}

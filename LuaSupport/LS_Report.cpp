/** @file LS_Report.cpp Warnings and script slips of the bindings. */
#include "LS_Report.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cLuaVM.h"
#include "lauxlib.h"

// Turns bad input from scripts into log output and a recorded error. Warnings go through a fixed
// "%s" format, with null read as empty text; a slip first looks up the calling script's line, logs
// it twice, then records the error.
void LS_Warning(const char* text) { BPC_WarningPrintf("%s", text != nullptr ? text : ""); }

int32_t LS_Report_Script_Slip(lua_State* L, const char* source, int32_t line) {
    const char* script = "?";
    int32_t script_line = -1;
    // `script` may point into this record, so it has to outlive both log calls.
    lua_Debug ar;
    // Level 1: the function that called the binding.
    if (L != nullptr && lua_getstack(L, 1, &ar) != 0 && lua_getinfo(L, "Sl", &ar) != 0) {
        script = ar.short_src;
        script_line = ar.currentline;
    }
    const char* file = source != nullptr ? source : "?";
    BPC_Printf("%s --> Script slip in %s at line %d", file, script, script_line);
    LUA_Log().Warning("%s --> Script slip in %s at line %d", file, script, script_line);
    return BPC_Error().SetError(BPC_ERR_LUA_SYNTAX, file, line);
}

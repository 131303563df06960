/** @file LS_Report.h How bindings report bad input: framed warnings and the non-fatal script slip. */
#pragma once

#include <cstdint>

#include "lua.h"

// A framed warning whose text is printed as it stands (never read as a format).
void LS_Warning(const char* text);
// A script's slip that the game survives: records BPC_ERR_LUA_SYNTAX with the binding's source file and line,
// and logs the name and line of the script that called the binding. Returns the current error code.
int32_t LS_Report_Script_Slip(lua_State* L, const char* source, int32_t line);
#define LS_SCRIPT_SLIP(L) LS_Report_Script_Slip((L), __FILE_NAME__, __LINE__)

/** @file LS_Constants.h The numeric constant tables the scripts name the game's codes by. */
#pragma once

#include <cstdint>

#include "lua.h"

// Each installs its global table and returns the current error code.
int32_t LS_Register_Time_Constants(lua_State* L);  // BASE
int32_t LS_Register_Constants(lua_State* L);       // LSTRING, every entry of the Lua string table
int32_t LS_Register_Game_Constants(lua_State* L);  // CORE
int32_t LS_Register_ID_Types(lua_State* L);        // gID, read from the type registry now
int32_t LS_Register_Country_Enum(lua_State* L);    // COUNTRY_ENUM
int32_t LS_Register_UI_Constants(lua_State* L);    // UI
// Empty tables the scripts fill; LSTRING's is replaced by LS_Register_Constants later in the start-up.
int32_t LS_Register_Maths_Table(lua_State* L);    // MATH
int32_t LS_Register_LString_Table(lua_State* L);  // LSTRING
int32_t LS_Register_Filter_Table(lua_State* L);   // gFilter

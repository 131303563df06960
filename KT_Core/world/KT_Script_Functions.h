/** @file KT_Script_Functions.h The game core's script functions by group, for the Lua bindings to register. */
#pragma once

#include <cstdint>

#include "lauxlib.h"

// Each list ends with a {nullptr, nullptr} entry.
// "cKT_Mover_Create", "cKT_Mover_Find" and the getters and setters of a mover's fields.
const luaL_Reg* KT_Mover_Script_Functions();
// "cRoundValue", "cIncValue" and "cDecValue".
const luaL_Reg* KT_Money_Step_Script_Functions();
// "cKT_Scout_GetUserScoutID", "cKT_Physio_GetUserPhysioID", "cKT_Coach_GetUserCoachID" and the coach's
// "cKT_Coach_Auto_Arrange_One_Friendly", "..._2_Or_3_Friendlies" and "..._4_Or_5_Friendlies" (each answers
// how many were arranged).
const luaL_Reg* KT_Staff_Script_Functions();

// Script numbers as the core's words: a number that is missing, not finite or outside the word reads as 0.
uint32_t KT_Script_U32(lua_State* L, int index);
int32_t KT_Script_I32(lua_State* L, int index);

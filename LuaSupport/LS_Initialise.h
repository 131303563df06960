/** @file LS_Initialise.h The binding layer's start-up: every binding and constant table in the fixed order, then main.lua. */
#pragma once

#include <array>
#include <cstdint>

#include "lua.h"

// Runs once, after cLuaVM::Initialise, on the program VM's state: installs the groups and tables in their
// fixed order (the permanents list, and so the saved script state, depends on it), stopping at the first
// check that finds a fatal error, then runs main.lua from the Lua folder. Returns the current error code.
int32_t LS_Initialise();

// The registrars, each returning the current error code. Those that install functions return at once when a
// fatal error is current (LS_Register_Core_Time excepted: its caller has just checked).
int32_t LS_Register_Globals(lua_State* L);
int32_t LS_Register_Utilities(lua_State* L);
int32_t LS_Register_ID(lua_State* L);
int32_t LS_Register_Maths(lua_State* L);
int32_t LS_Register_Localisation(lua_State* L);
int32_t LS_Register_System(lua_State* L);
int32_t LS_Register_Core(lua_State* L);
int32_t LS_Register_Core_Classes(lua_State* L);
int32_t LS_Register_Core_Time(lua_State* L);
int32_t LS_Register_Core_Country(lua_State* L);
int32_t LS_Register_Core_Memory(lua_State* L);
int32_t LS_Register_Core_Mission(lua_State* L);
int32_t LS_Register_Core_Score(lua_State* L);
int32_t LS_Register_Core_Message(lua_State* L);
int32_t LS_Register_Core_Competition(lua_State* L);
int32_t LS_Register_Core_Club(lua_State* L);
int32_t LS_Register_Core_Person(lua_State* L);
int32_t LS_Register_Core_Player(lua_State* L);
int32_t LS_Register_Core_Physio(lua_State* L);
int32_t LS_Register_Core_Scout(lua_State* L);
int32_t LS_Register_Core_Coach(lua_State* L);
int32_t LS_Register_Core_User(lua_State* L);
int32_t LS_Register_Core_Fix(lua_State* L);
int32_t LS_Register_Core_Manager(lua_State* L);
int32_t LS_Register_Core_Unity(lua_State* L);
int32_t LS_Register_Core_Tactic(lua_State* L);
int32_t LS_Register_Core_Facility(lua_State* L);
int32_t LS_Register_EventSystem(lua_State* L);
int32_t LS_Register_Filter(lua_State* L);
int32_t LS_Initialise_UI(lua_State* L);
int32_t LS_Register_UI(lua_State* L);
int32_t LS_Register_UI_Base(lua_State* L);
int32_t LS_Register_UI_Text(lua_State* L);
int32_t LS_Register_UI_Texture(lua_State* L);
int32_t LS_Register_ZE_Node(lua_State* L);
int32_t LS_Register_UI_Flow(lua_State* L);
// Runs main.lua of the "[LUA]" "<LUA>" folder; a failure is the VM's recorded error.
int32_t LS_Run_Main_Script();

// The UI context table: 100 slots that scripts set and read, emptied by LS_Register_UI_Base.
constexpr int32_t LS_UI_CONTEXT_SIZE = 100;
std::array<int32_t, LS_UI_CONTEXT_SIZE>& LS_UI_Context();

// Test support: called at every check of the start-up, before the error system is asked (never set by the programs).
using LS_CheckHook = void (*)();
void LS_Set_Check_Hook(LS_CheckHook hook);

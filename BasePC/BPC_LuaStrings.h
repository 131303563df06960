/** @file BPC_LuaStrings.h The names of the Lua string table's entries: one list for the scripts' LSTRING and the world builder. */
#pragma once

#include <cstdint>
#include <string>

// Entries 0 to 798 of l_string: "UNKNOWN", then numbered groups ("AF_1" ... "USCN_3427"), then named entries.
constexpr int32_t BPC_LUA_STRING_COUNT = 799;

// The name of entry `index`; empty outside 0 to BPC_LUA_STRING_COUNT - 1.
std::string BPC_LuaString_Name(int32_t index);
// The entry a name stands for; -1 for a name that is none of them.
int32_t BPC_LuaString_Index(const std::string& name);

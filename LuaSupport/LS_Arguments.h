/** @file LS_Arguments.h How every binding reads its numeric arguments: checked, rounded, never an undefined conversion. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "lua.h"

// Argument `n` as a 32-bit integer: a number or numeric string (else the library's "number expected" error),
// rounded to the nearest integer with halves to even. NaN, infinities and values outside the 32-bit range
// raise "bad argument #n to '<name>' (number out of range)".
int32_t LS_CheckInteger(lua_State* L, int n);
// As LS_CheckInteger, but anything that is not a number or numeric string (nil, a table, a missing argument)
// reads as 0.
int32_t LS_ToInteger(lua_State* L, int n);
// As LS_CheckInteger, truncated toward zero instead of rounded.
int32_t LS_CheckTruncated(lua_State* L, int n);
// A typed ID: the 32 bits of a number rounded as LS_CheckInteger does, from -2^31 to 2^32 - 1 (a negative
// number is the same bits as its unsigned twin).
cID LS_CheckID(lua_State* L, int n);
// The value at `index` as LS_CheckID reads a typed ID, without raising: false when it is not a number or numeric
// string, or out of that range (NaN, infinities).
bool LS_ToID(lua_State* L, int index, cID* out);

/** @file KT_Script_Numbers.h The numbers the game's scripts set for the entities' moods. */
#pragma once

#include "cID.h"

// The memory type a script global names; a missing global reads 0 (the VM logs it).
cID KT_Script_Memory_Type(const char* name);
// A script global's number; a missing global reads 0 (the VM logs it).
float KT_Script_Float(const char* name);

/** @file KT_Script_Numbers.cpp The numbers the game's scripts set, read through the VM. */
#include "KT_Script_Numbers.h"

#include "cLuaVM.h"

cID KT_Script_Memory_Type(const char* name) {
    int32_t value = 0;
    LUA_VM().GetData_Z32(name, value);
    return cID::FromValue(static_cast<uint32_t>(value));
}

float KT_Script_Float(const char* name) {
    float value = 0.0f;
    LUA_VM().GetData_Float(name, value);
    return value;
}

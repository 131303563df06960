/** @file cKT_UnityLayer.cpp One script-defined layer of player unity: a Lua function and its weight. */
#include "cKT_UnityLayer.h"

#include "cLuaVM.h"

cKT_UnityLayer::~cKT_UnityLayer() { Clear(); }

float cKT_UnityLayer::Evaluate(int32_t argument) const {
    if (function.IsEmpty()) return 1.0f;
    double result = 1.0;
    cLuaVM::Call(&LUA_VM(), function.c_str(), "i>d", argument, &result);
    return static_cast<float>(result);
}

void cKT_UnityLayer::Clear() {
    name = "";
    function = "";
    id = cID();
    weight = 1.0f;
}

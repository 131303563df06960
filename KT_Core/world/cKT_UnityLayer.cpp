/** @file cKT_UnityLayer.cpp One script-defined layer of player unity: a Lua function and its weight. */
#include "cKT_UnityLayer.h"

#include <cfloat>
#include <cmath>

#include "cLuaVM.h"

cKT_UnityLayer::~cKT_UnityLayer() { Clear(); }

float cKT_UnityLayer::Evaluate(int32_t argument) const {
    if (function.IsEmpty()) return 1.0f;
    double result = 1.0;
    // Only a script function: a layer named after a binding would run it with a player's ID.
    cLuaVM::CallScriptFunction(&LUA_VM(), function.c_str(), "i>d", argument, &result);
    // A value no float holds (NaN, beyond its range) counts as the default.
    if (!(std::fabs(result) <= static_cast<double>(FLT_MAX))) return 1.0f;
    return static_cast<float>(result);
}

void cKT_UnityLayer::Clear() {
    name = "";
    function = "";
    id = cID();
    weight = 1.0f;
}

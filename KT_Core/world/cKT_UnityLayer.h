/** @file cKT_UnityLayer.h One script-defined layer of player unity: a Lua function and its weight. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

class cKT_UnityLayer {
public:
    cKT_UnityLayer() = default;
    virtual ~cKT_UnityLayer();
    cKT_UnityLayer(const cKT_UnityLayer&) = delete;
    cKT_UnityLayer& operator=(const cKT_UnityLayer&) = delete;

    // The layer's value for the argument (a player's ID): its script function called with "i>d", 1.0 when it has
    // no function, the name is no script function (a binding is refused) or the call gives nothing or no float.
    float Evaluate(int32_t argument) const;
    // Frees both texts; the ID to 0 and the weight to 1.0.
    void Clear();

    cID id;
    cBPC_String name;
    cBPC_String function;
    float weight = 1.0f;
};

/** @file cKT_UnityRegistry.h The unity layers the scripts register. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_UnityLayer.h"

class cKT_UnityRegistry : public cBPC_Registry<cKT_UnityLayer> {
public:
    uint16_t GetTypeID() const override;

    // A new layer under the ID (an empty ID: the lowest free index), or null.
    cKT_UnityLayer* Create_Layer(cID layer);
};

// The game's unity-layer registry.
cKT_UnityRegistry& KT_UnityRegistry();

/** @file cKT_MoverSys.h The registry of pending player moves. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_Mover.h"

class cKT_MoverSys : public cBPC_Registry<cKT_Mover> {
public:
    uint16_t GetTypeID() const override;
};

// The one mover registry of the game.
cKT_MoverSys& KT_MoverSys();

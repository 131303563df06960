/** @file cKT_MoverSys.h The registry of pending player moves and its MOVERSYS block. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_Mover.h"

class cKT_MoverSys : public cBPC_Registry<cKT_Mover> {
public:
    static constexpr const char* SAVE_TAG = "MOVERSYS";

    uint16_t GetTypeID() const override;

    // A new mover: with the given id when it is set, else with the lowest free index; null when refused.
    cKT_Mover* Create(cID id) override;
    // The mover of the lowest index for the player between the clubs; a club id without type or index
    // matches any club. Null for a player id without type or index.
    cKT_Mover* Find(cID player, cID club_from, cID club_to) const;
    // The movers whose destination is the club; 0 for an unset id.
    int32_t Count_Moves_To_Club(cID club) const;
    int32_t Get_Count() const { return GetCount(); }

    // Section MOVERSYS. A load always starts from an empty registry: no mover of the game before survives
    // it, and a damaged block leaves it empty.
    int32_t Save() const;
    int32_t Load();

private:
    int32_t Highest() const;
};

// The one mover registry of the game.
cKT_MoverSys& KT_MoverSys();

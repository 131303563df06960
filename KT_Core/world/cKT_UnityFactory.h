/** @file cKT_UnityFactory.h The players' unity objects: made on demand, removed on reset, saved in the UNIFAC block. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_PlayerUnity.h"

class cKT_Player;

class cKT_UnityFactory : public cBPC_Registry<cKT_PlayerUnity> {
public:
    cKT_UnityFactory() = default;
    ~cKT_UnityFactory() override;
    uint16_t GetTypeID() const override;

    // A new unity object attached to the player (both pointers set), or null (no player, or no index left).
    cKT_PlayerUnity* Create_Player_Unity(cKT_Player* player);
    // Deletes the object when this factory holds it; its owner lets go of it in any case.
    void Release(cKT_PlayerUnity* unity);
    // Detaches and deletes every unity object.
    void Reset() override;

    // Section UNIFAC. A record whose owner is no player of the game is passed over.
    int32_t Serialise_Out() const;
    int32_t Serialise_In();
};

// The game's unity factory.
cKT_UnityFactory& KT_UnityFactory();
// The same, or null once it has been destroyed at the program's end (players that outlive it only let go).
cKT_UnityFactory* KT_UnityFactory_If_Alive();

/** @file KT_Squad_Lookup.h Player IDs resolved as cKT_Player::Resolve does, asking once per walk where it reads. */
#pragma once

#include "BPC_TypeIDs.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

// The clubs' daily walks resolve every squad player: while Resolve reads the game's own collection, the walk
// reads it straight, without asking the registry again for each player. Nothing a walk does changes that.
class cKT_Squad_Lookup {
public:
    cKT_Squad_Lookup() : players(cKT_TypeInfo::Core_Players_Direct() ? &KT_Game_Core->players : nullptr) {}
    cKT_Player* operator()(cID id) const {
        if (players == nullptr) return cKT_Player::Resolve(id);
        if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
        return players->Item_At(id.GetItemIndex());
    }

private:
    cKT_Players* players;
};

/** @file kt_ham_draws.h The quick-result engine's draws from the game's generator and its skill look-ups. */
#pragma once

#include <cstdint>

#include "BPC_Random.h"
#include "cKT_HAM_Records.h"
#include "cKT_Player.h"

namespace kt_ham {

using P = cKT_HAM_PlayerRec;
using S = cKT_HAM_SideRec;
using B = cKT_HAM_Balance;

inline bool Is_Keeper(const cKT_HAM_Entry& entry) { return entry.position == cKT_HAM_Lineup::GOALKEEPER; }

inline float Draw() { return Random_Float(&Game_Random_Seed); }
inline float Signed_Draw() { return Random_Signed_Unit(&Game_Random_Seed); }
// One raw step: the generator's value itself.
inline uint32_t Raw_Draw() { return static_cast<uint32_t>(Random_Next()); }

inline float Skill(const cKT_Player& player, int32_t field) { return static_cast<float>(player.Get_Effective_Skill(field)); }

// The entry's player when he resolves and is active; null otherwise.
inline cKT_Player* Active_Player(const cKT_HAM_Entry& entry) {
    if (!entry.Has_Player()) return nullptr;
    cKT_Player* player = cKT_Player::Resolve(entry.Player_ID());
    return player != nullptr && player->Is_Active() != 0 ? player : nullptr;
}

// A keeper's shot-stopping value, 1..99.
inline float Keeper_Value(const cKT_Player& keeper) {
    return 0.25f * Skill(keeper, 15) + 0.25f * Skill(keeper, 3) + 0.4f * Skill(keeper, 16) + 0.1f * Skill(keeper, 11);
}

inline uint32_t Count(int32_t value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

}  // namespace kt_ham

/** @file kt_ham_draws.h The quick-result engine's draws from the game's generator and its skill look-ups. */
#pragma once

#include <cstdint>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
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

// Players resolved once while a pass runs: its steps look the same few players up again and again, and a
// pass neither creates nor deletes players, so an item index names the same player until the pass ends.
// Outside a pass every look-up resolves afresh.
class cPass_Players {
public:
    cPass_Players() : previous(current) { current = this; }
    ~cPass_Players() { current = previous; }
    cPass_Players(const cPass_Players&) = delete;
    cPass_Players& operator=(const cPass_Players&) = delete;

    static cKT_Player* Resolve(cID id) {
        cPass_Players* cache = current;
        if (cache == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return cKT_Player::Resolve(id);
        const uint16_t item = id.GetItemIndex();
        for (int32_t i = 0; i < cache->count; ++i)
            if (cache->items[i] == item) return cache->players[i];
        cKT_Player* found = cKT_Player::Resolve(id);
        if (cache->count < SIZE) {
            cache->items[cache->count] = item;
            cache->players[cache->count++] = found;
        }
        return found;
    }

private:
    static constexpr int32_t SIZE = 2 * (cKT_HAM_Lineup::STARTERS + cKT_HAM_Lineup::BENCH);
    static inline cPass_Players* current = nullptr;
    cPass_Players* previous;
    uint16_t items[SIZE] = {};
    cKT_Player* players[SIZE] = {};
    int32_t count = 0;
};

inline cKT_Player* Pass_Player(cID id) { return cPass_Players::Resolve(id); }

// The entry's player when he resolves and is active; null otherwise.
inline cKT_Player* Active_Player(const cKT_HAM_Entry& entry) {
    if (!entry.Has_Player()) return nullptr;
    cKT_Player* player = Pass_Player(entry.Player_ID());
    return player != nullptr && player->Is_Active() != 0 ? player : nullptr;
}

// A keeper's shot-stopping value, 1..99.
inline float Keeper_Value(const cKT_Player& keeper) {
    return 0.25f * Skill(keeper, 15) + 0.25f * Skill(keeper, 3) + 0.4f * Skill(keeper, 16) + 0.1f * Skill(keeper, 11);
}

inline uint32_t Count(int32_t value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

}  // namespace kt_ham

/** @file kt_ham_draws.h The quick-result engine's draws from the game's generator and its skill look-ups. */
#pragma once

#include <cstdint>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Effective_Skills.h"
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

// The game's generator stepped in a register through a run of draws with no other draw between them, the
// seed written back when the run ends: the same steps and values as Draw and Raw_Draw.
class cDraw_Run {
public:
    // The seed's clean-up, done once: every step's value is clean already.
    cDraw_Run() : seed(bpc_random::Clean(static_cast<uint32_t>(Game_Random_Seed))) {}
    // A run that drew nothing leaves the seed as it was, uncleaned.
    ~cDraw_Run() {
        if (stepped) Game_Random_Seed = static_cast<int32_t>(seed);
    }
    cDraw_Run(const cDraw_Run&) = delete;
    cDraw_Run& operator=(const cDraw_Run&) = delete;

    float Draw() { return bpc_random::Unit(Next()); }
    uint32_t Raw_Draw() { return Next(); }

private:
    uint32_t Next() {
        seed = bpc_random::Step_Clean(seed);
        stepped = true;
        return seed;
    }

    uint32_t seed;
    bool stepped = false;
};

// Players resolved once while a pass runs: its steps look the same few players up again and again, and a
// pass neither creates nor deletes players nor changes them, so an item index names the same player, with the
// same skills and fitness, until the pass ends. Outside a pass every look-up asks afresh.
class cPass_Players {
public:
    cPass_Players() : previous(current) { current = this; }
    ~cPass_Players() { current = previous; }
    cPass_Players(const cPass_Players&) = delete;
    cPass_Players& operator=(const cPass_Players&) = delete;

    // A player resolved is most often asked for his skills next: he becomes the last one asked.
    static cKT_Player* Resolve(cID id) {
        if (Known* known = Find(id)) {
            current->last = known;
            return known->player;
        }
        return cKT_Player::Resolve(id);
    }

    // The player when he resolves, is active and is not unavailable; null otherwise.
    static const cKT_Player* Resolve_Fit(cID id) {
        Known* known = Find(id);
        if (known == nullptr) {
            cKT_Player* player = cKT_Player::Resolve(id);
            return Fit(player) ? player : nullptr;
        }
        if (known->fit < 0) known->fit = Fit(known->player) ? 1 : 0;
        return known->fit != 0 ? known->player : nullptr;
    }

    // The cache made current for a match's passes: between them a player may be injured or banned, so only
    // whether he is fit is asked afresh; his skills stay those of the match.
    static cPass_Players* Current() { return current; }
    void New_Pass() {
        for (int32_t i = 0; i < count; ++i) known[i].fit = -1;
    }

    // How many players the running pass has looked up by id; 0 outside a pass.
    static int32_t Known_Count() { return current != nullptr ? current->count : 0; }

    // The player's effective skill, his skills worked out once while the passes run. The steps ask a player
    // for several skills in a row: those of the last one asked are read here, inline.
    static int32_t Skill(const cKT_Player& player, int32_t field) {
        const cPass_Players* cache = current;
        if (cache != nullptr && field >= 0 && field < SKILLS) {
            const Known* known = cache->last;
            if (known != nullptr && known->player == &player && (known->skills_known & (1u << field)) != 0)
                return known->skills[field];
        }
        return Skill_Looked_Up(player, field);
    }

private:
    [[gnu::noinline]] static int32_t Skill_Looked_Up(const cKT_Player& player, int32_t field) {
        cPass_Players* cache = current;
        if (cache == nullptr || field < 0 || field >= SKILLS) return player.Get_Effective_Skill(field);
        Known* known = cache->last;
        if (known == nullptr || known->player != &player) {
            known = nullptr;
            const uintptr_t key = reinterpret_cast<uintptr_t>(&player);
            for (uint32_t at = Hash(key);; at = (at + 1) & (TABLE - 1)) {
                const uint8_t slot = cache->by_player[at];
                if (slot == 0) return player.Get_Effective_Skill(field);
                if (cache->known[slot - 1].player == &player) {
                    known = &cache->known[slot - 1];
                    break;
                }
            }
            cache->last = known;
        }
        // A player's skills are asked a few at a time and most of them in the end: all are worked out at once.
        if (known->skills_known == 0) {
            KT_Effective_Skills(player, known->skills);
            known->skills_known = ALL_SKILLS;
        }
        return known->skills[field];
    }

    static constexpr int32_t SIZE = 2 * (cKT_HAM_Lineup::STARTERS + cKT_HAM_Lineup::BENCH);
    static constexpr uint32_t TABLE = 128;  // a power of two well above SIZE: probes stay short
    static constexpr int32_t SKILLS = cKT_Player_Attributes::LAST_SKILL + 1;
    static constexpr uint32_t ALL_SKILLS = (1u << SKILLS) - 1u;
    static_assert(SIZE < 255 && static_cast<uint32_t>(SIZE) * 2 <= TABLE && SKILLS <= 32);

    // Filled when made: the pass makes the cache for a few dozen players, and each entry is set as it is made.
    struct Known {
        cKT_Player* player;
        uint32_t skills_known;
        uint16_t item;
        int8_t fit;  // -1 until asked
        uint8_t skills[SKILLS];
    };

    static bool Fit(const cKT_Player* player) {
        return player != nullptr && player->Is_Active() != 0 && !player->Is_Unavailable();
    }
    // A club's players have neighbouring item indices, and the two clubs' runs may overlap in the low bits:
    // the slot is taken from a product's top bits, so that the runs spread and probes stay short.
    static uint32_t Item_Slot(uint16_t item) { return (static_cast<uint32_t>(item) * 0x9E3779B1u) >> 25; }
    static_assert(TABLE == 128);
    static uint32_t Hash(uintptr_t key) {
        return static_cast<uint32_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 57) & (TABLE - 1);
    }

    // The pass's entry for the player id, made at its first look-up; null outside a pass, for ids of other
    // kinds, and once the cache is full.
    static Known* Find(cID id) {
        cPass_Players* cache = current;
        if (cache == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
        // Most players sit at their first probe.
        const uint16_t item = id.GetItemIndex();
        if (const uint8_t first = cache->by_item[Item_Slot(item)]; first != 0 && cache->known[first - 1].item == item)
            return &cache->known[first - 1];
        return Find_Probed(cache, item);
    }
    [[gnu::noinline]] static Known* Find_Probed(cPass_Players* cache, uint16_t item) {
        const cID id(KTCORE_TYPEID_Player, item);
        uint32_t at = Item_Slot(item);
        for (;; at = (at + 1) & (TABLE - 1)) {
            const uint8_t slot = cache->by_item[at];
            if (slot == 0) break;
            if (cache->known[slot - 1].item == item) return &cache->known[slot - 1];
        }
        if (cache->count >= SIZE) return nullptr;
        Known& known = cache->known[cache->count++];
        known.item = item;
        known.player = cKT_Player::Resolve(id);
        known.fit = -1;
        known.skills_known = 0;
        cache->by_item[at] = static_cast<uint8_t>(cache->count);
        if (known.player != nullptr) {
            uint32_t free = Hash(reinterpret_cast<uintptr_t>(known.player));
            while (cache->by_player[free] != 0) {
                // A player already known under another item keeps his first entry.
                if (cache->known[cache->by_player[free] - 1].player == known.player) return &known;
                free = (free + 1) & (TABLE - 1);
            }
            cache->by_player[free] = static_cast<uint8_t>(cache->count);
        }
        return &known;
    }

    static inline cPass_Players* current = nullptr;
    cPass_Players* previous;
    uint8_t by_item[TABLE] = {};    // entry + 1 by item index, 0 free
    uint8_t by_player[TABLE] = {};  // entry + 1 by the player's address, 0 free
    Known known[SIZE];
    int32_t count = 0;
    Known* last = nullptr;  // the entry resolved or read last
};

inline float Skill(const cKT_Player& player, int32_t field) { return static_cast<float>(cPass_Players::Skill(player, field)); }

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

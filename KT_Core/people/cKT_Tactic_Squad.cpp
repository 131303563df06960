/** @file cKT_Tactic_Squad.cpp A tactic's line-up: taking a player out, copying a club's team selection in, finding a player's place. */
#include "BPC_TypeIDs.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_Tactic.h"

// Edits and searches a tactic's line-up by player ID. Removing a player clears his first match,
// starters before substitutes, and leaves the place empty instead of closing the gap, while
// copying from a club overwrites both lists. The unity getters share one averaging helper over the
// starters, and the two finders turn a player into an index into the same arrays, with -1 for no
// match.
int32_t cKT_Tactic::Remove_Player(cID player) {
    for (KT_Tactic_Slot& slot : slots) {
        if (slot.player == player) {
            slot.player.Clear();
            return 1;
        }
    }
    for (cID& substitute : substitutes) {
        if (substitute == player) {
            substitute.Clear();
            return 1;
        }
    }
    return 0;
}

int32_t cKT_Tactic::Copy_From_Club(cID club_id) {
    // The club is fully resolved before the first write, so a refused ID leaves the line-up as it
    // was.
    if (club_id.GetItemIndex() == 0 || club_id.GetTypeIndex() != KTCORE_TYPEID_Club) return 0;
    const cKT_Club* club = dynamic_cast<cKT_Club*>(ESYS_ResolveEntity(club_id));
    if (club == nullptr) return 0;
    // Just the player IDs are replaced; whatever else a slot holds stays with the tactic.
    for (int32_t k = 0; k < SLOT_COUNT; ++k) slots[k].player = club->Get_Starter(k);
    for (int32_t s = 0; s < SUBSTITUTE_COUNT; ++s) substitutes[s] = club->selection.bench[s].player;
    return 1;
}

namespace {
// Starters without a unity object are left out of the divisor as well as the sum: 0.5, 0.75 and
// one such starter give 1.25 / 2 = 0.625, returned as 63.
template <typename Value>
float Average_Unity(const KT_Tactic_Slot (&slots)[cKT_Tactic::SLOT_COUNT], Value value) {
    double sum = 0.0;
    int32_t count = 0;
    for (const KT_Tactic_Slot& slot : slots) {
        const cKT_Player* player = cKT_Player::Resolve(slot.player);
        // A starter who has not joined the user's team yet has no unity to count.
        const cKT_PlayerUnity* unity = player != nullptr ? player->Get_Unity_Object() : nullptr;
        if (unity == nullptr) continue;
        sum += static_cast<double>(value(*unity));
        ++count;
    }
    if (count == 0) return 0.0f;
    // Adding 0.5 before the cast rounds the percentage to the nearest whole number.
    return static_cast<float>(static_cast<int64_t>(sum / count * 100.0 + 0.5));
}
}  // namespace

float cKT_Tactic::Get_Style_Unity() const {
    return Average_Unity(slots, [](const cKT_PlayerUnity& u) { return u.Get_Style_Unity(); });
}
float cKT_Tactic::Get_Tactic_Unity() const {
    return Average_Unity(slots, [](const cKT_PlayerUnity& u) { return u.Get_Tactic_Unity(); });
}
float cKT_Tactic::Get_Positional_Unity() const {
    return Average_Unity(slots, [](const cKT_PlayerUnity& u) { return u.Get_Positional_Unity(); });
}
float cKT_Tactic::Get_Time_At_Club_Unity() const {
    return Average_Unity(slots, [](const cKT_PlayerUnity& u) { return u.Get_Time_At_Club_Unity(); });
}
// Averages the overall value of each player; it does not combine the four averages above.
float cKT_Tactic::Get_Overall_Unity() const {
    return Average_Unity(slots, [](const cKT_PlayerUnity& u) { return u.Calc_Overall_Unity(); });
}

int32_t LineUp_Find_Starter(cID player, const cKT_Tactic* tactic) {
    if (tactic == nullptr) return -1;
    for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k)
        if (tactic->slots[k].player == player) return k;
    return -1;
}

// The index counts from 0 within the bench, so it must not be used on the starting slots.
int32_t LineUp_Find_Substitute(cID player, const cKT_Tactic* tactic) {
    if (tactic == nullptr) return -1;
    for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
        if (tactic->substitutes[s] == player) return s;
    return -1;
}

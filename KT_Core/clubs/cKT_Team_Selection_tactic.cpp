/** @file cKT_Team_Selection_tactic.cpp The selection written back into a tactic after the user changes the line-up. */
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Tactic.h"
#include "cKT_Team_Selection.h"

namespace {
// An empty slot or a player.
bool SelectionTactic_Fits(cID id) { return id.GetValue() == 0 || id.GetTypeIndex() == KTCORE_TYPEID_Player; }
}  // namespace

static_assert(cKT_Team_Selection::STARTERS == cKT_Tactic::SLOT_COUNT, "a starter for every slot");
static_assert(cKT_Team_Selection::BENCH_PICKED <= cKT_Tactic::SUBSTITUTE_COUNT, "a place for every picked substitute");

bool cKT_Team_Selection::Copy_To_Tactic(cKT_Tactic* to) const {
    if (to == nullptr) return false;
    // Every slot is checked before any is written: a damaged selection leaves the tactic whole.
    bool sound = true;
    for (int32_t k = 0; k < STARTERS; ++k) {
        if (SelectionTactic_Fits(starters[k].player)) continue;
        BPC_ErrorPrintf("Bad Squad Index %d\n", k);
        sound = false;
    }
    for (int32_t k = 0; k < BENCH_PICKED; ++k) {
        if (SelectionTactic_Fits(bench[k].player)) continue;
        BPC_ErrorPrintf("Bad Bench Index %d\n", k);
        sound = false;
    }
    if (!sound) return false;
    for (int32_t k = 0; k < STARTERS; ++k) to->slots[k].player = starters[k].player;
    for (int32_t k = 0; k < BENCH_PICKED; ++k) to->substitutes[k] = bench[k].player;
    return true;
}

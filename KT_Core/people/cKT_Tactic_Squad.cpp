/** @file cKT_Tactic_Squad.cpp A tactic's line-up: taking a player out and copying a club's default line-up in. */
#include "BPC_TypeIDs.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Tactic.h"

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
    if (club_id.GetItemIndex() == 0 || club_id.GetTypeIndex() != KTCORE_TYPEID_Club) return 0;
    const cKT_Club* club = dynamic_cast<cKT_Club*>(ESYS_ResolveEntity(club_id));
    if (club == nullptr) return 0;
    for (int32_t k = 0; k < SLOT_COUNT; ++k) slots[k].player = club->Get_Starter(k);
    for (int32_t s = 0; s < SUBSTITUTE_COUNT; ++s) substitutes[s] = club->lineup.bench[s];
    return 1;
}

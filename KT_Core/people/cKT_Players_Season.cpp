/** @file cKT_Players_Season.cpp The player collection's season steps: statistics cleared at the roll-over. */
#include "cKT_Players.h"

void cKT_Players::Clear_Season_Stats() {
    for (int32_t line = 1; line < GetCapacity(); ++line)
        if (cKT_Player* player = Item_At(line)) player->Get_Stats().Clear(KT_STATS_ALL, cID());
}

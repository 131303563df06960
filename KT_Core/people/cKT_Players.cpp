/** @file cKT_Players.cpp The players of the world. */
#include "cKT_Players.h"

int32_t cKT_Players::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

int32_t cKT_Players::Count_Real_Players() {
    int32_t count = 0;
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player != nullptr && !player->Is_Bot()) ++count;
    }
    real_players = count;
    return count;
}

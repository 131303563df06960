/** @file cKT_Players_Season.cpp The player collection's season steps: season updates, retirements and the statistics cleared. */
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Players.h"

namespace {

bool Players_Season_Is_Club(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club; }

// A club whose league is still playing keeps its players' season going.
bool League_Still_Playing(const cKT_Player& player) {
    const cID club = player.Get_Club_ID(nullptr);
    return Players_Season_Is_Club(club) && KT_Club_Queries().Is_League_In_Progress(club);
}

}  // namespace

void cKT_Players::Season_End() {
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        cKT_Player* player = Item_At(line);
        if (player != nullptr && !League_Still_Playing(*player)) player->Season_Update();
    }
}

void cKT_Players::Process_Retirements() {
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        cKT_Player* player = Item_At(line);
        if (player != nullptr && player->Is_Retirement_Warned()) player->Regenerate();
    }
}

void cKT_Players::Clear_Season_Stats() {
    for (int32_t line = 1; line < GetCapacity(); ++line)
        if (cKT_Player* player = Item_At(line)) player->Get_Stats().Clear(KT_STATS_ALL, cID());
}

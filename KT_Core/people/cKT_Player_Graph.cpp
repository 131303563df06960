/** @file cKT_Player_Graph.cpp The lists of a player's graph: his rating in each competition of his club. */
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

// Collects the player's average rating, the ID and the short name for each distinct competition of
// his club, at matching positions in the lists. A list may be null; those given are cleared first,
// and the count returned does not depend on which were passed. Without a club or a game core it
// returns 0 with the lists empty.
int32_t cKT_Player::Fill_Graph_Lists(std::vector<int32_t>* values, std::vector<cID>* ids,
                                     std::vector<std::string>* labels, int32_t) const {
    if (values != nullptr) values->clear();
    if (ids != nullptr) ids->clear();
    if (labels != nullptr) labels->clear();
    const cKT_Club* club = Get_Club();
    if (club == nullptr || KT_Game_Core == nullptr) return 0;
    const uint16_t indexes[] = {club->competition.GetItemIndex(), club->cup_index, club->euro_index,
                                club->other_comp_index};
    int32_t count = 0;
    for (size_t i = 0; i < sizeof indexes / sizeof indexes[0]; ++i) {
        if (indexes[i] == 0) continue;
        bool seen = false;
        // Each competition is listed once: indexes 7, 3, 7, 0 give at most two entries, since the
        // third repeats the first.
        for (size_t j = 0; j < i; ++j) seen |= indexes[j] == indexes[i];
        const cPnP_Competition* competition = seen ? nullptr : KT_Game_Core->pnp_comp_sys.Get(indexes[i]);
        if (competition == nullptr) continue;
        // The kind argument is read only when the ID names no competition.
        const uint32_t rating = Get_Stats().Get_Average_Rating(KT_STATS_ALL, competition->id);
        if (values != nullptr) values->push_back(static_cast<int32_t>(rating));
        if (ids != nullptr) ids->push_back(competition->id);
        if (labels != nullptr) labels->push_back(competition->Get_Short_Name());
        ++count;
    }
    return count;
}

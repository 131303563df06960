/** @file KT_PnP_Lookups.cpp What a competition definition finds through the competition system: its running league and its clubs' strength. */
#include "KT_PnP_Lookups.h"

#include <vector>

#include "cKT_Club_Queries.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cPnP_Comp_Sys.h"

// Goes from the definition to the item index of its main competition, then looks that index up
// among the running ones. The result can be null at either step, so callers must check it.
cKT_Competition* KT_Get_Running_Competition(int32_t definition_index) {
    if (KT_PnP_Comp_Sys == nullptr || KT_Comp_Sys == nullptr) return nullptr;
    if (definition_index <= 0 || definition_index > KT_PnP_Comp_Sys->GetHighest()) return nullptr;
    const cPnP_Competition* definition = KT_PnP_Comp_Sys->Get(definition_index);
    if (definition == nullptr || definition->main_competition.GetItemIndex() == 0) return nullptr;
    return KT_Comp_Sys->Get_Competition(definition->main_competition.GetItemIndex());
}

float KT_Get_Average_Club_Strength(const cPnP_Competition& definition, int32_t group) {
    std::vector<cID> clubs;
    // Leaves before the division when no clubs are reported. Strengths of 60, 70 and 80 average
    // 210 / 3 = 70.
    if (definition.Get_All_Clubs(&clubs) <= 0) return 0.0f;
    float sum = 0.0f;
    for (const cID& club : clubs) sum += KT_Club_Queries().Get_Group_Strength(club, group);
    return sum / static_cast<float>(clubs.size());
}

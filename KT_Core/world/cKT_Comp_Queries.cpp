/** @file cKT_Comp_Queries.cpp The answers of a world without competitions, and the installed instance. */
#include "cKT_Comp_Queries.h"

#include "cKT_Game_Comp_Queries.h"
#include "kt_core.h"

namespace {
cKT_Comp_Queries& Comp_Queries_Empty() {
    static cKT_Comp_Queries none;
    return none;
}
}  // namespace

int32_t cKT_Comp_Queries::Get_Leagues(cBPC_Filter<cID>* /*list*/, cID /*country*/, bool /*only_running*/) { return 0; }
int32_t cKT_Comp_Queries::Get_Cups(cBPC_Filter<cID>* /*list*/, cID /*country*/) { return 0; }
bool cKT_Comp_Queries::Is_League(cID /*competition*/) { return false; }
int32_t cKT_Comp_Queries::Get_Table_Club_IDs(cID /*definition*/, cBPC_Filter<cID>* /*list*/) { return 0; }
int32_t cKT_Comp_Queries::Get_Table_Position(cID /*definition*/, cID /*club*/) { return -1; }
int32_t cKT_Comp_Queries::Get_Club_Count(cID /*definition*/) { return 0; }
cID cKT_Comp_Queries::Get_Main_League(cID /*country*/) { return cID(); }
bool cKT_Comp_Queries::Get_PnP_Flags(uint16_t /*index*/, uint32_t* /*flags*/) { return false; }
bool cKT_Comp_Queries::Get_Competition_Flags(uint16_t /*index*/, uint32_t* /*flags*/) { return false; }
bool cKT_Comp_Queries::Get_Fixture(cID /*fixture*/, cKT_Fixture_Facts* /*facts*/) { return false; }
bool cKT_Comp_Queries::Find_Saved_Player_Entry(cID /*fixture*/, int32_t /*side*/, cID /*player*/,
                                               cKT_Saved_Player_Entry* /*entry*/) {
    return false;
}
int32_t cKT_Comp_Queries::Count_Club_Fixtures(cID /*club*/, cID /*competition*/) { return 0; }

int32_t cKT_Comp_Queries::Count_Fixtures_Left(cID /*league*/, uint32_t /*kind_mask*/) { return -1; }
int32_t cKT_Comp_Queries::Is_Club_Qualified_For_Europe(cID /*club*/) { return 0; }
int32_t cKT_Comp_Queries::Get_Entry_Position(int32_t /*index*/, cID /*club*/) { return -1; }
bool cKT_Comp_Queries::Get_Fix_Competition(uint16_t /*index*/, cKT_Fix_Comp_Facts* /*facts*/) { return false; }
bool cKT_Comp_Queries::Get_Fix_Definition_ID(uint16_t index, cID* definition) {
    cKT_Fix_Comp_Facts facts;
    if (!Get_Fix_Competition(index, &facts)) return false;
    if (definition != nullptr) *definition = facts.definition;
    return true;
}
bool cKT_Comp_Queries::Get_Fix_Definition(cID /*definition*/, cKT_Fix_Definition_Facts* /*facts*/) { return false; }
cKT_Calendar_Entry* cKT_Comp_Queries::Reschedule(uint16_t /*competition*/, const cKT_Calendar_Entry* /*entry*/,
                                                 cID /*club_a*/, cID /*club_b*/) {
    return nullptr;
}
cKT_Calendar_Entry* cKT_Comp_Queries::Find_Calendar_Entry(int32_t /*day_index*/, cID /*competition*/) {
    return nullptr;
}

// Without an installed instance the running core's competitions answer.
cKT_Comp_Queries& KT_Comp_Queries_First_Use() {
    if (g_KT_Comp_Queries_Installed != nullptr) return *g_KT_Comp_Queries_Installed;
    if (KT_Game_Core == nullptr) return Comp_Queries_Empty();
    g_KT_Comp_Queries_Game = &KT_Game_Comp_Queries();
    return *g_KT_Comp_Queries_Game;
}
void KT_Set_Comp_Queries(cKT_Comp_Queries* queries) { g_KT_Comp_Queries_Installed = queries; }

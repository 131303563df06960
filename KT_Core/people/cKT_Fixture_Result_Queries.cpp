/** @file cKT_Fixture_Result_Queries.cpp What a player's match aftermath and form graph ask of a fixture and its saved result. */
#include "cKT_Fixture_Result_Queries.h"

namespace {
// Provides neutral answers to questions about fixtures and saved results, plus a switch that sends
// callers to another instance. Callers go through the accessor, which uses this pointer when it is
// set and a function-local base object otherwise. The pointer does not own its target, so an
// installed object must be uninstalled with null before it is destroyed.
cKT_Fixture_Result_Queries* g_fixture_result_queries_installed = nullptr;
}  // namespace

bool cKT_Fixture_Result_Queries::Is_Played(cID) { return false; }
bool cKT_Fixture_Result_Queries::Is_Excluded(cID) { return false; }
int32_t cKT_Fixture_Result_Queries::Get_Player_Involvement(cID, cID) { return 0; }
int32_t cKT_Fixture_Result_Queries::Get_Player_Position(cID, cID) { return 0; }
cID cKT_Fixture_Result_Queries::Get_PnP_Competition(cID) { return cID(); }
// Answers -1, because 0 would claim that the player was in the first line-up.
int32_t cKT_Fixture_Result_Queries::Get_Player_Team(cID, cID) { return -1; }
float cKT_Fixture_Result_Queries::Get_Player_Rating(cID, int32_t, cID) { return 0.0f; }
bool cKT_Fixture_Result_Queries::Get_Lineup(cID, int32_t, cKT_Result_Lineup_Entry entries[LINEUP_ENTRIES]) {
    // The array is reset even though the answer is false, so a caller that ignores the result
    // reads default entries.
    if (entries != nullptr) {
        for (int32_t i = 0; i < LINEUP_ENTRIES; ++i) entries[i] = cKT_Result_Lineup_Entry();
    }
    return false;
}
cID cKT_Fixture_Result_Queries::Get_Opponent_ID(cID, cID) { return cID(); }

cKT_Fixture_Result_Queries& KT_Fixture_Result_Queries() {
    static cKT_Fixture_Result_Queries base;
    return g_fixture_result_queries_installed != nullptr ? *g_fixture_result_queries_installed : base;
}

void KT_Set_Fixture_Result_Queries(cKT_Fixture_Result_Queries* queries) { g_fixture_result_queries_installed = queries; }

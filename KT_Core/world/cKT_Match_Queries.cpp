/** @file cKT_Match_Queries.cpp The answers of a game without matches, and the installed instance. */
#include "cKT_Match_Queries.h"

namespace {
cKT_Match_Queries& Match_Queries_Empty() {
    static cKT_Match_Queries none;
    return none;
}
cKT_Match_Queries* g_match_queries_installed = nullptr;
}  // namespace

bool cKT_Match_Queries::Get_Quick_Performance(cID /*player*/, int32_t /*home*/, float* /*value*/) { return false; }
bool cKT_Match_Queries::Get_Shot_Record(uint32_t /*index*/, uint32_t* /*record*/) { return false; }
const cKT_Fix* cKT_Match_Queries::Get_Live_Fixture() { return nullptr; }

cKT_Match_Queries& KT_Match_Queries() { return g_match_queries_installed != nullptr ? *g_match_queries_installed : Match_Queries_Empty(); }
void KT_Set_Match_Queries(cKT_Match_Queries* queries) { g_match_queries_installed = queries; }

/** @file cPnP_Stage_Queries.cpp The answers of a world without running stages, and the installed instance. */
#include "cPnP_Stage_Queries.h"

#include <algorithm>

#include "cKT_Game_Stage_Queries.h"
#include "kt_core.h"

namespace {
// Answers questions about running stages, with a base whose replies describe a world that has
// none. KT_PnP_Stage_Queries chooses who replies on each call: an installed instance first, then
// the running core's queries, and this empty base when there is no core. KT_PnP_Stage_Holds is
// built on top of that choice, so its result follows whichever instance is current.
cPnP_Stage_Queries& Stage_Queries_Empty() {
    static cPnP_Stage_Queries none;
    return none;
}
cPnP_Stage_Queries* g_stage_queries_installed = nullptr;
}  // namespace

// The list is emptied even though nothing is found, so a vector the caller reuses can't keep older
// stages; a null list is accepted.
int32_t cPnP_Stage_Queries::Get_Stages(cID /*definition*/, std::vector<cPnP_Stage_Facts>* out) {
    if (out != nullptr) out->clear();
    return 0;
}
// The facts stay untouched, so the caller keeps the values it had set before the call.
bool cPnP_Stage_Queries::Get_Stage(cID /*stage*/, cPnP_Stage_Facts* /*facts*/) { return false; }
void cPnP_Stage_Queries::Get_Table_Clubs(cID /*stage*/, std::vector<cID>* out) {
    if (out != nullptr) out->clear();
}
void cPnP_Stage_Queries::Get_First_Year_Clubs(cID /*stage*/, std::vector<cID>* out) {
    if (out != nullptr) out->clear();
}
void cPnP_Stage_Queries::Get_Active_Table_Clubs(cID /*stage*/, std::vector<cID>* out) {
    if (out != nullptr) out->clear();
}
// On false the three outputs are not written, so they may be read only after true.
bool cPnP_Stage_Queries::Get_League_Standing(cID /*stage*/, cID /*club*/, int32_t* /*position*/, int32_t* /*entries*/,
                                             int32_t* /*played*/) {
    return false;
}
void cPnP_Stage_Queries::Clear_Table(cID /*stage*/) {}
const char* cPnP_Stage_Queries::Get_Format_Name(int32_t /*format*/) { return "-"; }
int32_t cPnP_Stage_Queries::Get_Fixtures(cID /*definition*/, KT_GameTime /*from*/, KT_GameTime /*to*/,
                                         std::vector<cID>* out) {
    if (out != nullptr) out->clear();
    return 0;
}

bool KT_PnP_Stage_Holds(const cPnP_Stage_Facts& stage, cID club) {
    std::vector<cID> clubs;
    KT_PnP_Stage_Queries().Get_Table_Clubs(stage.id, &clubs);
    // An empty table counts as not yet filled only while the ended bit is clear. Once it is set,
    // an empty table holds nobody and the first-season clubs are not asked.
    if ((stage.rules & KT_STAGE_RULE_ENDED) == 0 && clubs.empty()) {
        KT_PnP_Stage_Queries().Get_First_Year_Clubs(stage.id, &clubs);
    }
    return std::find(clubs.begin(), clubs.end(), club) != clubs.end();
}

// Without an installed instance the running core's competition system answers.
cPnP_Stage_Queries& KT_PnP_Stage_Queries() {
    // An installed instance wins even while a core is running.
    if (g_stage_queries_installed != nullptr) return *g_stage_queries_installed;
    return KT_Game_Core != nullptr ? KT_Game_Stage_Queries() : Stage_Queries_Empty();
}
void KT_Set_PnP_Stage_Queries(cPnP_Stage_Queries* queries) { g_stage_queries_installed = queries; }

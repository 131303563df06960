/** @file cKT_Informer_Queries.cpp The answers of a game without an inbox, and the installed instance. */
#include "cKT_Informer_Queries.h"

namespace {
cKT_Informer_Queries& Empty() {
    static cKT_Informer_Queries none;
    return none;
}
cKT_Informer_Queries* g_installed = nullptr;
}  // namespace

bool cKT_Informer_Queries::Has_Message(int32_t /*type*/, cID /*attached*/) { return false; }
void cKT_Informer_Queries::Post_Message(int32_t /*type*/, cID /*from*/, cID /*attached*/, cID /*second*/) {}
bool cKT_Informer_Queries::Post_Numbers_Message(int32_t /*type*/, cID /*from*/, cID /*subject*/, int32_t /*first*/,
                                                int32_t /*second*/) {
    return false;
}

cKT_Informer_Queries& KT_Informer_Queries() { return g_installed != nullptr ? *g_installed : Empty(); }
void KT_Set_Informer_Queries(cKT_Informer_Queries* queries) { g_installed = queries; }

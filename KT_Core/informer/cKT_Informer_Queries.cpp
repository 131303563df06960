/** @file cKT_Informer_Queries.cpp The answers of a game without an inbox, and the installed instance. */
#include "cKT_Informer_Queries.h"

#include <algorithm>

#include "cKT_IMBase.h"
#include "kt_core.h"

namespace {
cKT_Informer_Queries& Informer_Queries_Empty() {
    static cKT_Informer_Queries none;
    return none;
}
cKT_Informer_Queries* g_informer_queries_installed = nullptr;
}  // namespace

bool cKT_Informer_Queries::Has_Message(int32_t /*type*/, cID /*attached*/) { return false; }
void cKT_Informer_Queries::Post_Message(int32_t /*type*/, cID /*from*/, cID /*attached*/, cID /*second*/) {}
bool cKT_Informer_Queries::Post_Numbers_Message(int32_t /*type*/, cID /*from*/, cID /*subject*/, int32_t /*first*/,
                                                int32_t /*second*/) {
    return false;
}

cKT_IMBase* cKT_Informer_Queries::Add_Message(cID /*source*/, int32_t /*type*/, const cID* /*args*/,
                                              int32_t /*count*/) {
    return nullptr;
}
void cKT_Informer_Queries::Move_To_Reserved_Line(cKT_IMBase* /*message*/) {}
int32_t cKT_Informer_Queries::Find_Message(int32_t /*type*/, cID /*source*/) { return NOT_FOUND; }
int32_t cKT_Informer_Queries::Find_Message_By_Value(int32_t /*type*/, uint32_t /*value*/) { return NOT_FOUND; }
int32_t cKT_Informer_Queries::Find_Message_By_Template(int32_t /*template_index*/) { return NOT_FOUND; }
int32_t cKT_Informer_Queries::Count_Messages(int32_t /*type*/, cID /*person*/, bool /*pending_only*/) { return 0; }
bool cKT_Informer_Queries::Is_Full() { return true; }
void cKT_Informer_Queries::Remove_Messages_Attached_To(cID /*id*/) {}
void cKT_Informer_Queries::Remove_Messages_From_Source(cID /*source*/) {}
void cKT_Informer_Queries::Remove_Messages_Of_Type(int32_t /*type*/) {}
void cKT_Informer_Queries::Remove_Messages_On_Club_Change(cID /*club*/) {}
void cKT_Informer_Queries::Resolve_Job_Offers() {}

bool cKT_Informer_Queries::Get_Current_Message(cKT_Message_Facts* /*message*/) { return false; }
void cKT_Informer_Queries::Post_Values_Message(int32_t type, cID from, const int32_t* values, int32_t count,
                                               int32_t linked) {
    constexpr int32_t MAX_VALUES = 8;
    cID args[MAX_VALUES];
    const int32_t n = values == nullptr ? 0 : std::clamp(count, 0, MAX_VALUES);
    for (int32_t i = 0; i < n; ++i) args[i] = cID::FromValue(static_cast<uint32_t>(values[i]));
    if (cKT_IMBase* message = Add_Message(from, type, args, n)) message->Extra_ID = static_cast<uint32_t>(linked);
}

// Without an installed instance the running core's inbox answers.
cKT_Informer_Queries& KT_Informer_Queries() {
    if (g_informer_queries_installed != nullptr) return *g_informer_queries_installed;
    return KT_Game_Core != nullptr ? KT_Game_Core->informer : Informer_Queries_Empty();
}
void KT_Set_Informer_Queries(cKT_Informer_Queries* queries) { g_informer_queries_installed = queries; }

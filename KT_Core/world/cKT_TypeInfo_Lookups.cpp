/** @file cKT_TypeInfo_Lookups.cpp The answers of a world with clubs but without their records' details, and the installed instance. */
#include "cKT_TypeInfo_Lookups.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
cKT_TypeInfo_Lookups& TypeInfo_Lookups_Base() {
    static cKT_TypeInfo_Lookups base;
    return base;
}
cKT_TypeInfo_Lookups* g_typeinfo_lookups_installed = nullptr;

cKT_Club* TypeInfo_Lookups_Club(cID club) {
    if (KT_Game_Core == nullptr || club.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
    return KT_Game_Core->clubs.Item_At(club.GetItemIndex());
}
}  // namespace

bool cKT_TypeInfo_Lookups::Get_Club_Facts(cID club, cKT_TypeInfo_Club_Facts* facts) {
    const cKT_Club* found = TypeInfo_Lookups_Club(club);
    if (facts == nullptr || found == nullptr) return false;
    *facts = cKT_TypeInfo_Club_Facts();
    facts->in_use = (found->flags & cKT_Club::FLAG_PLUGGED_IN) != 0;
    facts->name = found->Get_Short_Name();
    facts->country = KT_Club_Queries().Get_Club_Country(club);
    facts->league = KT_Club_Queries().Get_Club_Competition(club);
    return true;
}
void* cKT_TypeInfo_Lookups::Find(cID /*id*/) { return nullptr; }
// A league's or cup's name from the game's competition definitions (renamed by an overlay where one is loaded);
// other kinds have no text here.
bool cKT_TypeInfo_Lookups::Get_Text(cID id, std::string* out) {
    const uint16_t type = id.GetTypeIndex();
    if ((type != KTCORE_TYPEID_League && type != KTCORE_TYPEID_Cup) || id.GetItemIndex() == 0 || KT_Game_Core == nullptr)
        return false;
    const cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(id.GetItemIndex());
    const char* name = definition != nullptr ? definition->Get_Full_Name() : nullptr;
    if (name == nullptr || name[0] == '\0') return false;
    if (out != nullptr) *out = name;
    return true;
}
int32_t cKT_TypeInfo_Lookups::Get_Scout_Task_Kind(int32_t /*index*/) { return -1; }
cID cKT_TypeInfo_Lookups::Get_Link(cID /*id*/, uint16_t /*type*/) { return cID(); }
bool cKT_TypeInfo_Lookups::Get_Reputation(cID /*manager*/, float* /*out*/) { return false; }
bool cKT_TypeInfo_Lookups::Get_Competition(uint16_t /*index*/, int32_t* /*round_type*/, std::string* /*name*/) {
    return false;
}
bool cKT_TypeInfo_Lookups::Is_Running(cID /*league*/) { return false; }
cDBString* cKT_TypeInfo_Lookups::Get_Club_Name_Handle(cID club) {
    cKT_Club* found = TypeInfo_Lookups_Club(club);
    return found != nullptr ? found->Get_DB_Name() : nullptr;
}
int32_t cKT_TypeInfo_Lookups::Search_Fixtures(cFS_Form* /*form*/) { return BPC_Error().GetCurrent(); }

cKT_TypeInfo_Lookups& KT_TypeInfo_Lookups() { return g_typeinfo_lookups_installed != nullptr ? *g_typeinfo_lookups_installed : TypeInfo_Lookups_Base(); }
void KT_Set_TypeInfo_Lookups(cKT_TypeInfo_Lookups* lookups) { g_typeinfo_lookups_installed = lookups; }

/** @file NDS_Staff_Hire_Primers.cpp The kind of staff the user is hiring and its candidates. */
#include "NDS_Staff_Hire_Primers.h"

#include "BPC_TypeIDs.h"
#include "NDS_Person_Primers.h"
#include "NDS_Player_Common.h"
#include "NDS_System_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Staff.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_STAFF_HIRE_CONTEXT = 19;
constexpr int32_t NDS_STAFF_HIRE_STRING_COACH = 402, NDS_STAFF_HIRE_STRING_SCOUT = 403,
                  NDS_STAFF_HIRE_STRING_PHYSIO = 404;

// Field 1059: the kind's type index and name; no name for any other type.
int32_t NDS_Staff_Hire_Kind(cNDS_Prime* p) {
    const uint16_t type = NDS_System_Fields().staff_type;
    p->sort_value = type;
    int32_t string = 0;
    if (type == KTCORE_TYPEID_Scout) string = NDS_STAFF_HIRE_STRING_SCOUT;
    if (type == KTCORE_TYPEID_Coach) string = NDS_STAFF_HIRE_STRING_COACH;
    if (type == KTCORE_TYPEID_Physio) string = NDS_STAFF_HIRE_STRING_PHYSIO;
    p->text = string != 0 ? NDS_Core_String(string) : "";
    return 1;
}

// Field 1060: up to 15 candidates of the kind for the user's club that the staff search form lets through.
int32_t NDS_Staff_Hire_Candidates(cNDS_Prime* p) {
    if (p->store == nullptr || KT_Game_Core == nullptr || Get_User_Club() == nullptr) return 0;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    // The staff search form's rules narrow the candidates as they do the staff lists.
    cKT_NG_Staff::Get_Staff_Candidates(list, NDS_System_Fields().staff_type, NDS_Staff_Search_Filter);
    p->linked_id = p->source_id;
    return 1;
}

}  // namespace

void NDS_Register_Staff_Hire_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_STAFF_HIRE_CONTEXT, 1059, NDS_Staff_Hire_Kind);
    nds.Register_Primer(NDS_STAFF_HIRE_CONTEXT, 1060, NDS_Staff_Hire_Candidates);
}

void NDS_Choose_Staff_Type(uint16_t type) { NDS_System_Fields().staff_type = type; }

/** @file cLS_Core_Staff.cpp Managers' reputation, the user's coach, scout and physio, the coach's friendlies, and the user's facilities. */
#include <cstdint>
#include <cstring>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Script_Functions.h"
#include "KT_Staff_Common.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Resolve.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Base.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Facility.h"
#include "cKT_NG_Manager.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {

// The core's staff function of that name.
lua_CFunction LS_Staff_Core(const char* name) {
    for (const luaL_Reg* f = KT_Staff_Script_Functions(); f->name != nullptr; ++f)
        if (std::strcmp(f->name, name) == 0) return f->func;
    return nullptr;
}

// A user is a manager too: a user's ID that the manager type does not find is looked up as a user.
const cKT_NG_Manager* LS_Staff_ManagerOf(cID id) {
    const cKT_NG_Manager* manager = LS_Resolve_As<cKT_NG_Manager>(KTCORE_TYPEID_Manager, id);
    if (manager == nullptr && id.GetTypeIndex() == KTCORE_TYPEID_User)
        manager = LS_Resolve_As<cKT_NG_Manager>(KTCORE_TYPEID_User, id);
    return manager;
}

template <double (*READ)(const cKT_NG_Manager&)>
int LS_Staff_Manager(lua_State* L) {
    const cKT_NG_Manager* manager = LS_Staff_ManagerOf(LS_CheckID(L, 1));
    lua_pushnumber(L, manager != nullptr ? READ(*manager) : 0.0);
    return 1;
}
double LS_Staff_Reputation(const cKT_NG_Manager& m) { return m.Get_Reputation(); }
double LS_Staff_InitialReputation(const cKT_NG_Manager& m) { return m.Get_Reputation_At_Update(); }

// The user's coach arranges `least` friendlies, or on an even draw of the game's generator one more; the
// generator is drawn only when there is a coach to arrange them.
template <int32_t LEAST, bool DRAWN>
int LS_Staff_Arrange(lua_State*) {
    cKT_NG_Coach* coach = Get_User_Coach();
    if (coach == nullptr) return 0;
    const int32_t count = DRAWN ? LEAST + (Random_Next() % 2 == 0 ? 1 : 0) : LEAST;
    coach->Auto_Arrange_Friendlies(count);
    return 0;
}

// The current user's own facility of a kind, once he has a club.
template <int32_t KIND>
int LS_Staff_UserFacility(lua_State* L) {
    cKT_User* user = KT_Current_User();
    cID id;
    if (user != nullptr) {
        const cID club = user->Get_Club_ID(nullptr);
        if (club.GetTypeIndex() == KTCORE_TYPEID_Club && club.GetItemIndex() != 0) {
            if (const cKT_NG_Facility* facility = user->facilities.Get_Facility(KIND)) facility->Get_ID(&id);
        }
    }
    lua_pushnumber(L, id.GetValue());
    return 1;
}

template <double (*READ)(const cKT_NG_Base&)>
int LS_Staff_Facility(lua_State* L) {
    const auto* facility = LS_Resolve_As<cKT_NG_Base>(KTCORE_TYPEID_Facility, LS_CheckID(L, 1));
    lua_pushnumber(L, facility != nullptr ? READ(*facility) : 0.0);
    return 1;
}
double LS_Staff_Maintenance(const cKT_NG_Base& f) { return f.condition; }
double LS_Staff_Level(const cKT_NG_Base& f) { return f.Get_Level(); }

}  // namespace

LS_FunctionList LS_Functions_Core_Manager() {
    static const LS_Function functions[] = {
        {"cKT_Manager_GetReputation", LS_Staff_Manager<LS_Staff_Reputation>},
        {"cKT_Manager_GetInitialReputation", LS_Staff_Manager<LS_Staff_InitialReputation>},
    };
    return functions;
}

LS_FunctionList LS_Functions_Core_Coach() {
    static const LS_Function functions[] = {
        {"cKT_Coach_GetUserCoachID", LS_Staff_Core("cKT_Coach_GetUserCoachID")},
        {"cKT_Coach_Auto_Arrange_One_Friendly", LS_Staff_Arrange<1, false>},
        {"cKT_Coach_Auto_Arrange_2_Or_3_Friendlies", LS_Staff_Arrange<2, true>},
        {"cKT_Coach_Auto_Arrange_4_Or_5_Friendlies", LS_Staff_Arrange<4, true>},
    };
    return functions;
}

LS_FunctionList LS_Functions_Core_Scout() {
    static const LS_Function functions[] = {
        {"cKT_Scout_GetUserScoutID", LS_Staff_Core("cKT_Scout_GetUserScoutID")},
    };
    return functions;
}

LS_FunctionList LS_Functions_Core_Physio() {
    static const LS_Function functions[] = {
        {"cKT_Physio_GetUserPhysioID", LS_Staff_Core("cKT_Physio_GetUserPhysioID")},
    };
    return functions;
}

LS_FunctionList LS_Functions_Core_Facility() {
    static const LS_Function functions[] = {
        {"cKT_Facility_MedicalCenterID", LS_Staff_UserFacility<cKT_NG_Facility::KIND_MEDICAL_CENTRE>},
        {"cKT_Facility_TrainingCenterID", LS_Staff_UserFacility<cKT_NG_Facility::KIND_TRAINING_CENTRE>},
        {"cKT_Facility_StadiumID", LS_Staff_UserFacility<cKT_NG_Facility::KIND_STADIUM>},
        {"cKT_Facility_MaintenanceLevel", LS_Staff_Facility<LS_Staff_Maintenance>},
        {"cKT_Facility_Level", LS_Staff_Facility<LS_Staff_Level>},
    };
    return functions;
}

/** @file cLS_Core_Mission.cpp Missions as the scripts register, start and read them: kinds, owners, start times and progress. */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "BPC_TypeIDs.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cBPC_Error.h"
#include "cKT_MissionSystem.h"
#include "cKT_Person.h"
#include "lauxlib.h"

namespace {

// Lua bindings that register mission kinds, start missions for an owner, and read or change a
// mission's progress. Scripts hold only numeric IDs: registering yields a kind ID, adding turns
// that into a mission ID, and the remaining bindings take the mission ID as argument 1. They look
// it up through LS_Mission_At, and the name and type bindings go one step further, from the
// mission to its registered kind. Missions and kinds live in KT_MissionSystem, not here. A failed
// lookup gives the script a neutral value such as 0, or changes nothing.
constexpr const char* kLS_MissionSource = "cLS_Core_Mission";

// The text joins both parts, so "Bad ID" with "cKT_Mission_Add" is logged as "Bad ID -->
// LS_cKT_Mission_Add".
void LS_Mission_Warn(const char* what, const char* function) {
    const std::string text = std::string(what) + " --> LS_" + function;
    LS_Warning(text.c_str());
}

bool LS_Mission_BothHalves(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// The mission at argument 1. A `function` name warns of a bad ID (another type) or a missing mission as
// that function; without one, only a missing mission is told.
cKT_Mission* LS_Mission_At(lua_State* L, const char* function) {
    const cID id = LS_CheckID(L, 1);
    // The type half is tested before the search, so the ID of a person or club never reaches Find.
    // Callers must handle null from either failure.
    if (id.GetTypeIndex() != KTCORE_TYPEID_Mission) {
        if (function != nullptr) LS_Mission_Warn("Bad ID", function);
        return nullptr;
    }
    cKT_Mission* mission = KT_MissionSystem().Find(id);
    if (mission == nullptr) {
        if (function != nullptr) LS_Mission_Warn("Missing Mission", function);
        else LS_Warning("Missing Mission");
    }
    return mission;
}

// Yields the new kind's ID, or 0 on failure. Too few arguments count as the script's slip, while a
// null from Register is recorded as a memory error, so the two causes stay apart in the reports.
int LS_Mission_Register(lua_State* L) {
    const int top = lua_gettop(L);
    if (top < 2) {
        LS_Report_Script_Slip(L, kLS_MissionSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    const char* name = luaL_checklstring(L, 1, nullptr);
    const char* first = luaL_checklstring(L, 2, nullptr);
    const char* second = top >= 3 ? luaL_checklstring(L, 3, nullptr) : "";
    const cKT_MissionReg* kind = KT_MissionSystem().Kinds().Register(name, first, second);
    if (kind == nullptr) {
        BPC_Error().SetError(BPC_ERR_LUA_MEMORY, kLS_MissionSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    lua_pushnumber(L, kind->id.GetValue());
    return 1;
}

// The kind is checked before the owner is even asked for, so a call with one wrong argument warns
// of the bad kind and not of the missing owner. Each refusal pushes 0, which lets the script test
// the result.
int LS_Mission_Add(lua_State* L) {
    const int top = lua_gettop(L);
    if (top < 1) {
        LS_Report_Script_Slip(L, kLS_MissionSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    const cID kind = LS_CheckID(L, 1);
    if (kind.GetTypeIndex() != KTCORE_TYPEID_MissionReg) {
        LS_Mission_Warn("Bad ID", "cKT_Mission_Add");
        lua_pushnumber(L, 0);
        return 1;
    }
    if (top < 2) {
        LS_Mission_Warn("Missing Owner ID", "cKT_Mission_Add");
        LS_Report_Script_Slip(L, kLS_MissionSource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    const cID owner = LS_CheckID(L, 2);
    if (!LS_Mission_BothHalves(owner)) {
        LS_Mission_Warn("Bad Owner ID", "cKT_Mission_Add");
        lua_pushnumber(L, 0);
        return 1;
    }
    // The mission keeps its owner as the 32 bits of the ID.
    const cID mission = KT_MissionSystem().Start_Mission(kind, static_cast<int32_t>(owner.GetValue()));
    lua_pushnumber(L, mission.GetValue());
    return 1;
}

// The kind of a mission when it is registered.
const cKT_MissionReg* LS_Mission_Kind(const cKT_Mission* mission) {
    // Takes null so that the result of LS_Mission_At can be passed in directly. A kind ID with an
    // empty half is not searched for.
    if (mission == nullptr || !LS_Mission_BothHalves(mission->kind)) return nullptr;
    return KT_MissionSystem().Kinds().Find(mission->kind);
}

int LS_Mission_Name(lua_State* L) {
    const cKT_MissionReg* kind = LS_Mission_Kind(LS_Mission_At(L, nullptr));
    // A missing mission or kind reads as one space, not nil, so the script can join the result to
    // other text.
    lua_pushstring(L, kind != nullptr ? kind->name.c_str() : " ");
    return 1;
}

int LS_Mission_TypeID(lua_State* L) {
    const cKT_MissionReg* kind = LS_Mission_Kind(LS_Mission_At(L, nullptr));
    lua_pushnumber(L, kind != nullptr ? kind->id.GetValue() : 0);
    return 1;
}

int LS_Mission_GetProgress(lua_State* L) {
    const cKT_Mission* mission = LS_Mission_At(L, nullptr);
    lua_pushnumber(L, mission != nullptr ? mission->progress : 0.0f);
    return 1;
}

// Single precision; beyond a float's range the value is infinite, as the conversion rounds it.
int LS_Mission_SetProgress(lua_State* L) {
    cKT_Mission* mission = LS_Mission_At(L, "cKT_Mission_SetProgress");
    if (mission == nullptr) return 0;
    if (lua_gettop(L) < 2) {
        LS_Report_Script_Slip(L, kLS_MissionSource, __LINE__);
        return 0;
    }
    const double progress = luaL_checknumber(L, 2);
    // The range is tested before the cast because converting a double outside a float's range is
    // undefined in C++. For example, 1e39 is stored as infinity. NaN fails both comparisons and
    // passes through the cast as NaN.
    if (progress > static_cast<double>(FLT_MAX)) mission->progress = INFINITY;
    else if (progress < -static_cast<double>(FLT_MAX)) mission->progress = -INFINITY;
    else mission->progress = static_cast<float>(progress);
    return 0;
}

// Minutes since the mission started, as the clock's 32-bit difference.
uint32_t LS_Mission_Ran(const cKT_Mission& mission) { return KT_Now() - mission.start_time; }

// One binding body for the plain getters: READ picks the value and FUNCTION the name used in
// warnings. FUNCTION points to a named constant because a string literal cannot be a template
// argument.
template <double (*READ)(const cKT_Mission&), const char* const* FUNCTION>
int LS_Mission_Number(lua_State* L) {
    const cKT_Mission* mission = LS_Mission_At(L, *FUNCTION);
    lua_pushnumber(L, mission != nullptr ? READ(*mission) : 0.0);
    return 1;
}

double LS_Mission_Date(const cKT_Mission& m) { return m.start_time; }
double LS_Mission_DaysRan(const cKT_Mission& m) { return LS_Mission_Ran(m) / KT_MINUTES_PER_DAY; }
// Read as signed, so a start time ahead of the clock gives a negative number: with a start 10
// minutes in the future the unsigned difference is 4294967286, which comes out as -10.
double LS_Mission_TimeRan(const cKT_Mission& m) { return static_cast<int32_t>(LS_Mission_Ran(m)); }
// Undoes the signed cast made in LS_Mission_Add. An owner ID of 2147483649 is kept as -2147483647,
// and reading it as unsigned gives the script the same ID back.
double LS_Mission_Owner(const cKT_Mission& m) { return static_cast<uint32_t>(m.value); }

constexpr const char* kLS_MissionGetDate = "cKT_Mission_GetDate";
constexpr const char* kLS_MissionGetDaysRan = "cKT_Mission_GetDaysRan";
constexpr const char* kLS_MissionGetTimeRan = "cKT_Mission_GetTimeRan";
constexpr const char* kLS_MissionGetOwnerID = "cKT_Mission_GetOwnerID";

}  // namespace

LS_FunctionList LS_Functions_Core_Mission() {
    // Static, so the table outlives the call whatever the returned list keeps of it.
    static const LS_Function functions[] = {
        {"cKT_Mission_Register", LS_Mission_Register},
        {"cKT_Mission_Add", LS_Mission_Add},
        {"cKT_Mission_Name", LS_Mission_Name},
        {"cKT_Mission_TypeID", LS_Mission_TypeID},
        {"cKT_Mission_GetProgress", LS_Mission_GetProgress},
        {"cKT_Mission_SetProgress", LS_Mission_SetProgress},
        {"cKT_Mission_GetDate", LS_Mission_Number<LS_Mission_Date, &kLS_MissionGetDate>},
        {"cKT_Mission_GetDaysRan", LS_Mission_Number<LS_Mission_DaysRan, &kLS_MissionGetDaysRan>},
        {"cKT_Mission_GetTimeRan", LS_Mission_Number<LS_Mission_TimeRan, &kLS_MissionGetTimeRan>},
        {"cKT_Mission_GetOwnerID", LS_Mission_Number<LS_Mission_Owner, &kLS_MissionGetOwnerID>},
    };
    return functions;
}

/** @file cLS_EventSystem.cpp Scripts' behaviour on game entities: named events and subscribers, Lua processes, state machines. */
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_Event.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_System.h"
#include "cLuaProcessor.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace {

constexpr const char* kLS_EventSource = "cLS_EventSystem";
constexpr double kLS_EventLongestPeriod = 5000.0;
constexpr float kLS_EventStateWeight = 0.9f;

// The entity of a searchable type that the ID at argument `n` names; no type is forced.
cESYS_Base* LS_Event_Entity(lua_State* L, int n) {
    const cID id = LS_CheckID(L, n);
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetTypeIndex() == 0 || !types->IsSearchableID(&id)) return nullptr;
    return ESYS_ResolveEntity(id);
}

int LS_Event_Slip(lua_State* L, int32_t line) {
    LS_Report_Script_Slip(L, kLS_EventSource, line);
    return 0;
}

int LS_Event_SlipZero(lua_State* L, int32_t line) {
    LS_Report_Script_Slip(L, kLS_EventSource, line);
    lua_pushnumber(L, 0);
    return 1;
}

int LS_Event_Zero(lua_State* L) {
    lua_pushnumber(L, 0);
    return 1;
}

// A name argument that must not be empty.
bool LS_Event_Name(lua_State* L, int n, const char** out) {
    size_t length = 0;
    *out = luaL_checklstring(L, n, &length);
    return length > 0;
}

// The named event of an entity that has events, or null.
cESYS_Event* LS_Event_Find(cESYS_Base& entity, const char* name) {
    cESYS_System* system = entity.Event_PeekSystem();
    return system != nullptr ? system->FindEvent(name) : nullptr;
}

int LS_Event_Add(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return LS_Event_Zero(L);
    const char* name = nullptr;
    const char* condition = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_SlipZero(L, __LINE__);
    if (!LS_Event_Name(L, 3, &condition)) return LS_Event_SlipZero(L, __LINE__);
    // The condition is called by name each step and saved: only a (dotted) function name loads back.
    if (!cLuaVM::IsDottedName(condition)) return LS_Event_SlipZero(L, __LINE__);
    // NaN fails the range test too.
    const double period = std::trunc(luaL_checknumber(L, 4));
    if (!(period >= 0.0 && period <= kLS_EventLongestPeriod)) return LS_Event_SlipZero(L, __LINE__);
    const int32_t locked = lua_gettop(L) >= 5 && lua_isboolean(L, 5) ? lua_toboolean(L, 5) : 0;
    // A name the entity has already is refused by the runtime.
    if (entity->Event_Add(name, static_cast<int32_t>(period), condition, locked) == nullptr) {
        return LS_Event_SlipZero(L, __LINE__);
    }
    return 0;
}

int LS_Event_Subscribe(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return 0;
    const char* name = nullptr;
    const char* function = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_Slip(L, __LINE__);
    const cID subscriber = LS_CheckID(L, 3);
    if (subscriber.GetTypeIndex() == 0 || subscriber.GetItemIndex() == 0) {
        BPC_WarningPrintf("cEvent_Subscribe::Invalid subscriber ID");
        return LS_Event_Slip(L, __LINE__);
    }
    if (!LS_Event_Name(L, 4, &function)) return LS_Event_Slip(L, __LINE__);
    // Past the cap the event could not be saved and loaded; a repeat would call the function twice.
    if (const cESYS_Event* event = LS_Event_Find(*entity, name)) {
        if (event->subscribers.size() >= static_cast<size_t>(cESYS_Event::MAX_SUBSCRIBERS) ||
            cESYS_Event::GetLiveSubscribers() >= cESYS_Event::MAX_LIVE_SUBSCRIBERS ||
            event->HasSubscription(subscriber, function))
            return LS_Event_Slip(L, __LINE__);
    }
    entity->Event_Subscribe(name, subscriber, function);
    return 0;
}

int LS_Event_Unsubscribe(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return 0;
    const char* name = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_Slip(L, __LINE__);
    entity->Event_Unsubscribe(name, LS_CheckID(L, 3));
    return 0;
}

// The event's own extra ID stays: a forced event is told nothing new.
int LS_Event_Force(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return 0;
    const char* name = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_Slip(L, __LINE__);
    if (cESYS_Event* event = LS_Event_Find(*entity, name)) event->Force();
    return 0;
}

int LS_Event_Delete(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return 0;
    cESYS_System* system = entity->Event_PeekSystem();
    if (system == nullptr) return 0;
    const char* name = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_Slip(L, __LINE__);
    system->DeleteEvent(name);
    return 0;
}

int LS_Event_GetExtraID(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return LS_Event_Zero(L);
    const char* name = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_SlipZero(L, __LINE__);
    const cESYS_Event* event = LS_Event_Find(*entity, name);
    lua_pushnumber(L, event != nullptr ? event->extra_id.GetValue() : 0);
    return 1;
}

// True for an event whose period is 0 (it never counts down), whatever its lock flag: scripts were written
// against that answer.
int LS_Event_IsLocked(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr || entity->Event_PeekSystem() == nullptr) return LS_Event_Zero(L);
    const char* name = nullptr;
    if (!LS_Event_Name(L, 2, &name)) return LS_Event_SlipZero(L, __LINE__);
    const cESYS_Event* event = LS_Event_Find(*entity, name);
    if (event == nullptr) return LS_Event_Zero(L);
    lua_pushboolean(L, event->period == 0);
    return 1;
}

// The function starts with (the ID as the script gave it, extra) and runs on the entity's later steps.
int LS_Event_ProcessorAdd(lua_State* L) {
    cESYS_Base* entity = LS_Event_Entity(L, 1);
    if (entity == nullptr) return 0;
    const char* function = nullptr;
    if (!LS_Event_Name(L, 2, &function)) return LS_Event_Slip(L, __LINE__);
    const int32_t extra = lua_gettop(L) >= 3 ? LS_CheckInteger(L, 3) : 0;
    const cID given = LS_CheckID(L, 1);
    cID owner;
    entity->Get_ID(&owner);
    cLuaProcessor::Add(owner, entity->Process_GetList(), function, static_cast<int32_t>(given.GetValue()), extra);
    return 0;
}

// A function name is a string or a number; anything else is none.
const char* LS_Event_FunctionName(lua_State* L, int n) {
    if (lua_type(L, n) != LUA_TSTRING && lua_type(L, n) != LUA_TNUMBER) return "";
    return lua_tostring(L, n);
}

float LS_Event_Weight(double value) {
    if (value > static_cast<double>(FLT_MAX)) return INFINITY;
    if (value < -static_cast<double>(FLT_MAX)) return -INFINITY;
    return static_cast<float>(value);
}

int LS_Event_RegState(lua_State* L) {
    const int top = lua_gettop(L);
    const char* name = luaL_checkstring(L, 1);
    const char* function = top >= 2 ? LS_Event_FunctionName(L, 2) : "";
    const float weight = top >= 3 ? LS_Event_Weight(luaL_checknumber(L, 3)) : kLS_EventStateWeight;
    const cESYS_FSM_StateReg* state = ESYS_FSM_Registry().Register(name, function, weight);
    if (state == nullptr) {
        BPC_Error().SetError(BPC_ERR_LUA_MEMORY, kLS_EventSource, __LINE__);
        return LS_Event_Zero(L);
    }
    lua_pushnumber(L, state->id.GetValue());
    return 1;
}

// A bad opinion is the script's slip: the state's opinions stay as they are.
int LS_Event_AddOpinion(lua_State* L) {
    const int top = lua_gettop(L);
    const cID state_arg = LS_CheckID(L, 1);
    const uint16_t index = static_cast<uint16_t>(state_arg.GetValue() & 0xFFFFu);
    cESYS_FSM_StateReg* state = ESYS_FSM_Registry().Find(cID(KTCORE_TYPEID_FSM_State, index));
    if (state == nullptr) return 0;
    const char* function = LS_Event_FunctionName(L, 2);
    const int32_t order = top >= 3 ? LS_CheckInteger(L, 3) : 0;
    const cID target = top >= 4 ? LS_CheckID(L, 4) : cID();
    const int32_t extra = top >= 5 ? LS_CheckInteger(L, 5) : 0;
    if (function[0] == '\0' || target.GetTypeIndex() != KTCORE_TYPEID_FSM_State || target.GetItemIndex() == 0) {
        return LS_Event_Slip(L, __LINE__);
    }
    state->AddOpinion(function, static_cast<uint32_t>(order), target, extra);
    return 0;
}

// The state-machine functions on an entity take exactly `count` arguments; any other count is the script's slip,
// noticed before anything is read.
template <int COUNT>
cESYS_Base* LS_Event_MachineOwner(lua_State* L) {
    if (lua_gettop(L) != COUNT) {
        LS_Report_Script_Slip(L, kLS_EventSource, __LINE__);
        return nullptr;
    }
    return LS_Event_Entity(L, 1);
}

template <void (cESYS_Base::*CHANGE)(cID)>
int LS_Event_PutState(lua_State* L) {
    cESYS_Base* entity = LS_Event_MachineOwner<2>(L);
    if (entity == nullptr) return 0;
    (entity->*CHANGE)(LS_CheckID(L, 2));
    return 0;
}

template <void (cESYS_Base::*CHANGE)()>
int LS_Event_MachineStep(lua_State* L) {
    if (cESYS_Base* entity = LS_Event_MachineOwner<1>(L)) (entity->*CHANGE)();
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_EventSystem() {
    static const LS_Function functions[] = {
        {"cEvent_Add", LS_Event_Add},
        {"cEvent_Subscribe", LS_Event_Subscribe},
        {"cEvent_Unsubscribe", LS_Event_Unsubscribe},
        {"cEvent_Force", LS_Event_Force},
        {"cEvent_Delete", LS_Event_Delete},
        {"cEvent_GetExtraID", LS_Event_GetExtraID},
        {"cEvent_EventIsLocked", LS_Event_IsLocked},
        {"cProcessor_Add", LS_Event_ProcessorAdd},
        {"cFSM_RegState", LS_Event_RegState},
        {"cFSM_AddOpinion", LS_Event_AddOpinion},
        {"cFSM_SetState", LS_Event_PutState<&cESYS_Base::FSM_SetState>},
        {"cFSM_ClearState", LS_Event_MachineStep<&cESYS_Base::FSM_ClearState>},
        {"cFSM_PushState", LS_Event_PutState<&cESYS_Base::FSM_PushState>},
        {"cFSM_PopState", LS_Event_MachineStep<&cESYS_Base::FSM_PopState>},
        {"cFSM_Dump", LS_Event_MachineStep<&cESYS_Base::FSM_Dump>},
    };
    return functions;
}

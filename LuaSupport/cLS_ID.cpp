/** @file cLS_ID.cpp Typed IDs taken apart, made and tested by the scripts. */
#include "BPC_TypeIDs.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "cID.h"

namespace {

int LS_ID_GetType(lua_State* L) {
    lua_pushnumber(L, LS_CheckID(L, 1).GetTypeIndex());
    return 1;
}

int LS_ID_GetIndex(lua_State* L) {
    lua_pushnumber(L, LS_CheckID(L, 1).GetItemIndex());
    return 1;
}

// Each half wraps to its 16 bits; the whole reads as a signed word.
int LS_ID_MakeID(lua_State* L) {
    const auto type = static_cast<uint16_t>(static_cast<uint32_t>(LS_CheckInteger(L, 1)));
    const auto index = static_cast<uint16_t>(static_cast<uint32_t>(LS_CheckInteger(L, 2)));
    lua_pushnumber(L, static_cast<int32_t>(cID(type, index).GetValue()));
    return 1;
}

int LS_ID_IsValid(lua_State* L) {
    const cID id = LS_CheckID(L, 1);
    lua_pushboolean(L, id.GetTypeIndex() != 0 && id.GetItemIndex() != 0);
    return 1;
}

// The registry's numbers are read at the call: they are assigned when the registry starts.
template <uint16_t*... TYPES>
int LS_ID_IsValidOf(lua_State* L) {
    const cID id = LS_CheckID(L, 1);
    const uint16_t type = id.GetTypeIndex();
    lua_pushboolean(L, id.GetItemIndex() != 0 && type != 0 && ((type == *TYPES) || ...));
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_ID() {
    static const LS_Function functions[] = {
        {"cID_GetType", LS_ID_GetType},
        {"cID_GetIndex", LS_ID_GetIndex},
        {"cID_MakeID", LS_ID_MakeID},
        {"cID_IsValid", LS_ID_IsValid},
        {"cID_IsValidPlayer", LS_ID_IsValidOf<&KTCORE_TYPEID_Player>},
        {"cID_IsValidUser", LS_ID_IsValidOf<&KTCORE_TYPEID_User>},
        {"cID_IsValidScout", LS_ID_IsValidOf<&KTCORE_TYPEID_Scout>},
        {"cID_IsValidCoach", LS_ID_IsValidOf<&KTCORE_TYPEID_Coach>},
        {"cID_IsValidPhysio", LS_ID_IsValidOf<&KTCORE_TYPEID_Physio>},
        {"cID_IsValidManager", LS_ID_IsValidOf<&KTCORE_TYPEID_Manager, &KTCORE_TYPEID_User>},
        {"cID_IsValidClub", LS_ID_IsValidOf<&KTCORE_TYPEID_Club>},
        {"cID_IsValidPerson",
         LS_ID_IsValidOf<&KTCORE_TYPEID_Player, &KTCORE_TYPEID_Scout, &KTCORE_TYPEID_Coach, &KTCORE_TYPEID_ComManager,
                         &KTCORE_TYPEID_Physio, &KTCORE_TYPEID_User, &KTCORE_TYPEID_Manager>},
    };
    return functions;
}

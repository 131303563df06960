/** @file KT_Staff_Script.cpp The scripts' view of the user's staff: their ids and the coach's friendlies. */
#include "BPC_Random.h"
#include "KT_Script_Functions.h"
#include "KT_Staff_Common.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"

namespace {

int Push_ID(lua_State* L, const cKT_Person* person) {
    lua_pushnumber(L, person != nullptr ? static_cast<double>(person->Get_Person_ID().GetValue()) : 0.0);
    return 1;
}

int User_Scout_ID(lua_State* L) { return Push_ID(L, Get_User_Scout()); }
int User_Physio_ID(lua_State* L) { return Push_ID(L, Get_User_Physio()); }
int User_Coach_ID(lua_State* L) { return Push_ID(L, Get_User_Coach()); }

// The user's coach arranges `least` friendlies, or one more on a coin of the game's stream.
template <int32_t LEAST, bool ONE_MORE>
int Arrange(lua_State* L) {
    cKT_NG_Coach* coach = Get_User_Coach();
    const int32_t wanted = LEAST + (ONE_MORE ? Random_Next() % 2 : 0);
    lua_pushnumber(L, coach != nullptr ? static_cast<double>(coach->Auto_Arrange_Friendlies(wanted)) : 0.0);
    return 1;
}

const luaL_Reg STAFF_SCRIPT_FUNCTIONS[] = {
    {"cKT_Scout_GetUserScoutID", User_Scout_ID},
    {"cKT_Physio_GetUserPhysioID", User_Physio_ID},
    {"cKT_Coach_GetUserCoachID", User_Coach_ID},
    {"cKT_Coach_Auto_Arrange_One_Friendly", Arrange<1, false>},
    {"cKT_Coach_Auto_Arrange_2_Or_3_Friendlies", Arrange<2, true>},
    {"cKT_Coach_Auto_Arrange_4_Or_5_Friendlies", Arrange<4, true>},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* KT_Staff_Script_Functions() { return STAFF_SCRIPT_FUNCTIONS; }

/** @file KT_ScriptedTest.h A world test with the program's Lua VM running in the test folder and the few bindings the scripts of the score, mission and unity tests call. */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "KT_LuaFolder.h"
#include "KT_WorldTest.h"
#include "cKT_MissionSystem.h"
#include "cKT_ScoreSystem.h"
#include "cKT_UnityRegistry.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace kt_test {

// Stand-ins for the game's Lua bindings: each passes its arguments straight to the system it names.
inline int Lua_Score_Register(lua_State* L) {
    const cKT_ScoreReg* kind = KT_ScoreSystem().Kinds().Register(
        luaL_checkstring(L, 1), static_cast<int32_t>(luaL_checknumber(L, 2)), luaL_checknumber(L, 3));
    lua_pushnumber(L, kind != nullptr ? kind->id.GetValue() : 0);
    return 1;
}
inline int Lua_Score_Add(lua_State* L) {
    KT_ScoreSystem().Award(cID::FromValue(static_cast<uint32_t>(luaL_checknumber(L, 1))));
    return 0;
}
inline int Lua_Score_Complete(lua_State* L) {
    lua_pushnumber(L, KT_ScoreSystem().Roll_Period());
    return 1;
}
inline int Lua_Mission_Register(lua_State* L) {
    const cKT_MissionReg* kind = KT_MissionSystem().Kinds().Register(
        luaL_checkstring(L, 1), luaL_checkstring(L, 2), luaL_optstring(L, 3, nullptr));
    lua_pushnumber(L, kind != nullptr ? kind->id.GetValue() : 0);
    return 1;
}
inline int Lua_Mission_Add(lua_State* L) {
    const cID mission = KT_MissionSystem().Start_Mission(
        cID::FromValue(static_cast<uint32_t>(luaL_checknumber(L, 1))), static_cast<int32_t>(luaL_optnumber(L, 2, 0)));
    lua_pushnumber(L, mission.GetValue());
    return 1;
}
inline int Lua_Mission_SetStatus(lua_State* L) {
    cKT_Mission* mission = KT_MissionSystem().Find(cID::FromValue(static_cast<uint32_t>(luaL_checknumber(L, 1))));
    if (mission != nullptr) mission->status = static_cast<int32_t>(luaL_checknumber(L, 2));
    return 0;
}
inline int Lua_Unity_Register(lua_State* L) {
    cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
    if (layer != nullptr) {
        layer->name = luaL_checkstring(L, 1);
        layer->function = luaL_checkstring(L, 2);
        layer->weight = static_cast<float>(luaL_checknumber(L, 3));
    }
    return 0;
}

class ScriptedTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        lua.Start(folder);
        const struct {
            const char* name;
            lua_CFunction function;
        } BINDINGS[] = {
            {"cKT_Score_Register", Lua_Score_Register},   {"cKT_Score_Add", Lua_Score_Add},
            {"cKT_Score_Complete", Lua_Score_Complete},   {"cKT_Mission_Register", Lua_Mission_Register},
            {"cKT_Mission_Add", Lua_Mission_Add},         {"cKT_Mission_SetStatus", Lua_Mission_SetStatus},
            {"LS_cKT_Unity_Register", Lua_Unity_Register},
        };
        for (const auto& binding : BINDINGS) {
            lua_register(LUA_MainState(), binding.name, binding.function);
            LUA_VM().AddPermanentName(binding.name);
        }
    }
    void TearDown() override {
        KT_MissionSystem().Clear();
        KT_MissionSystem().Kinds().Clear();
        KT_UnityRegistry().Clear();
        lua.Stop();
        WorldTest::TearDown();
    }
    // Runs a script file the test writes, as the game runs its scripts (saved coroutines refer to it).
    void RunScript(const std::string& name, const std::string& script) {
        const std::string path = folder.Write(name, script);
        ASSERT_EQ(LUA_VM().RunFile(path.c_str()), BPC_ERR_OK);
    }
    // A save holding exactly these bytes after the serialiser's own; the error system is clear afterwards.
    int32_t SaveStream(const std::string& bytes) { return save.SaveStream(bytes); }
    static double Global(const char* name) {
        lua_State* L = LUA_MainState();
        LUA_VM().FindScoped(name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    LuaFolder lua;
};

}  // namespace kt_test

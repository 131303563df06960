/** @file ESYS_LuaWorld.h The test world with the program's Lua VM started and scripts run on it. */
#pragma once

#include <filesystem>
#include <string>

#include "ESYS_TestWorld.h"
#include "TestFolder.h"
#include "cBPC_Logger.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace esys_test {

class LuaEntityTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        // A one-text locale table: the VM reads it at start-up.
        folder.Write("l_string.sin", std::string("Zero\0", 5));
        folder.Write("l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    }
    void TearDown() override {
        LUA_VM().Reset();
        std::filesystem::current_path(previous_folder);
        cBPC_Logger::SetLogsFolder("");
        EntityTest::TearDown();
    }

    void Run(const std::string& script) {
        lua_State* L = LUA_MainState();
        ASSERT_NE(L, nullptr);
        ASSERT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    int32_t Global(const char* name) {
        int32_t value = 0;
        LUA_VM().GetData_Z32(name, value);
        return value;
    }
    uint32_t GlobalU(const char* name) {
        uint32_t value = 0;
        LUA_VM().GetData_Zu32(name, value);
        return value;
    }

    TestFolder folder;
    std::filesystem::path previous_folder;
};

}  // namespace esys_test

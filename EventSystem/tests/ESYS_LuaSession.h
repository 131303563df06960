/** @file ESYS_LuaSession.h The program's Lua VM started in a test folder, and scripts run on it. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace esys_test {

// The folder becomes the working folder, the logs folder and the process scripts' root while the VM runs.
class LuaSession {
public:
    void Start(const TestFolder& folder) {
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        // A one-text locale table: the VM reads it at start-up.
        folder.Write("l_string.sin", std::string("Zero\0", 5));
        folder.Write("l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
        LUA_ProcessFactory().SetScriptRoot(folder.Path().c_str());
        started = true;
    }
    void Stop() {
        if (!started) return;
        LUA_ProcessFactory().Clear();
        LUA_ProcessFactory().SetScriptRoot(".");
        LUA_VM().Reset();
        std::filesystem::current_path(previous_folder);
        cBPC_Logger::SetLogsFolder("");
        started = false;
    }
    static void Run(const std::string& script) {
        lua_State* L = LUA_MainState();
        ASSERT_NE(L, nullptr);
        ASSERT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

private:
    std::filesystem::path previous_folder;
    bool started = false;
};

}  // namespace esys_test

/** @file LuaProcessFixture.h A started program VM, the type registry and an empty process factory, for process tests. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BPC_Debug.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_System.h"
#include "cBPC_ThreadLock.h"
#include "cBPC_TypeID_System.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace lua_process_test {

inline std::string g_printed;
inline void Capture(const char* text) {
    g_printed += text;
    g_printed += '\n';
}

class LuaProcessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        g_printed.clear();
        BPC_DebugOutput = Capture;
        // The platform's own type registry: one built later would clear the type-index variables.
        ASSERT_EQ(BPC_System().GetTypes().Initialise(), BPC_ERR_OK);
        StartVM();
        LUA_Log().SetDebug(true);  // info lines (the debugger's reports) reach the file
    }
    void TearDown() override {
        LUA_ProcessFactory().Clear();
        LUA_ProcessFactory().SetPatchFunction(nullptr);
        LUA_ProcessFactory().SetScriptRoot(".");
        LUA_VM().Reset();
        LUA_Log().SetDebug(false);
        BPC_DebugOutput = BPC_DefaultDebugOutput;
        std::filesystem::current_path(previous_folder);
        cBPC_Logger::SetLogsFolder("");
        BPC_Error().ResetForTests();
        EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    }

    // A fresh program VM with an empty locale table (the VM refuses to start without one).
    void StartVM() {
        folder.Write("l_string.sin", std::string("x\0", 2));
        folder.Write("l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    }
    void Run(const std::string& script) {
        lua_State* L = LUA_MainState();
        ASSERT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // Runs a script file written below the test folder, the way the game runs its scripts.
    void RunFile(const std::string& name, const std::string& script) {
        const std::string path = folder.Write(name, script);
        ASSERT_EQ(LUA_VM().RunFile(path.c_str()), BPC_ERR_OK);
    }
    double Global(const char* name) {
        lua_State* L = LUA_MainState();
        lua_getglobal(L, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    std::string Text(const char* name) {
        lua_State* L = LUA_MainState();
        lua_getglobal(L, name);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }
    std::string Log() const { return TestFolder::Read(folder.Path("LuaVMLog.txt")); }
    static bool Printed(const std::string& text) { return g_printed.find(text) != std::string::npos; }

    cLuaProcess* NewProcess(cID owner = cID(7, 3)) {
        return LUA_ProcessFactory().Create(owner, cID(LUA_TYPEID_SS_Processor, 1), cID());
    }

    TestFolder folder;
    std::filesystem::path previous_folder;
};

}  // namespace lua_process_test

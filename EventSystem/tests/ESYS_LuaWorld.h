/** @file ESYS_LuaWorld.h The test world with the program's Lua VM started and scripts run on it. */
#pragma once

#include <string>

#include "ESYS_LuaSession.h"
#include "ESYS_TestWorld.h"
#include "TestFolder.h"
#include "cLuaVM.h"

namespace esys_test {

class LuaEntityTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        lua.Start(folder);
    }
    void TearDown() override {
        lua.Stop();
        EntityTest::TearDown();
    }

    static void Run(const std::string& script) { LuaSession::Run(script); }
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
    LuaSession lua;
};

}  // namespace esys_test

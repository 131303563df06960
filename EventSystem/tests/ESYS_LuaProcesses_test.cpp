/** @file ESYS_LuaProcesses_test.cpp An entity steps its own Lua processes and releases them when cleared or destroyed. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ESYS_TestWorld.h"
#include "TestFolder.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cLuaProcessor.h"
#include "cLuaVM.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using esys_test::cTestEntity;
using esys_test::ENTITY_TYPE;

namespace {
// Checks that an entity drives its own Lua processes: ESYS_Process resumes them and later drops
// the finished ones, and clearing or destroying the entity releases them. The fixture installs the
// real process hooks and starts the VM in a temporary working folder. Its walk function logs one
// argument, yields, then logs the other, so the log shows how far each process got, while the
// factory's count shows whether any are left.
class EntityLuaProcessTest : public esys_test::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        // The runtime's own hook-up, whatever an earlier test installed.
        ESYS_SetProcessHooks({cLuaProcessor::LP_Process, cLuaProcess_ReleaseList});
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // The explicit length keeps the trailing zero byte, which a plain C string conversion
        // would drop.
        folder.Write("l_string.sin", std::string("x\0", 2));
        folder.Write("l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
        lua_State* L = LUA_MainState();
        ASSERT_EQ(luaL_dostring(L, "log = '' function walk(a, b) log = log .. a coroutine.yield() log = log .. b end"), 0);
    }
    void TearDown() override {
        // Processes go before the VM that runs their coroutines is reset.
        LUA_ProcessFactory().Clear();
        LUA_VM().Reset();
        std::filesystem::current_path(previous_folder);
        EntityTest::TearDown();
    }
    static std::string Log() {
        lua_State* L = LUA_MainState();
        lua_getglobal(L, "log");
        // Copied before the pop, because Lua guarantees the pointer only while the value is on the
        // stack.
        const std::string log = lua_tostring(L, -1);
        lua_pop(L, 1);
        return log;
    }
    TestFolder folder;
    std::filesystem::path previous_folder;
};
}  // namespace

TEST_F(EntityLuaProcessTest, EachStepResumesTheProcessesAndTheNextDropsFinishedOnes) {
    cTestEntity entity(1);
    ASSERT_NE(cLuaProcessor::Add(cID(ENTITY_TYPE, 1), &entity.processes, "walk", 1, 2), nullptr);
    ASSERT_NE(cLuaProcessor::Add(cID(ENTITY_TYPE, 1), &entity.processes, "walk", 3, 4), nullptr);
    EXPECT_EQ(entity.ESYS_Process(), BPC_ERR_OK);
    // Both processes run up to their yield in the order added, logging 1 and 3.
    EXPECT_EQ(Log(), "13");
    EXPECT_EQ(entity.ESYS_Process(), BPC_ERR_OK);
    EXPECT_EQ(Log(), "1324");
    // The second step logged 2 and 4 and ended both coroutines, yet they stay listed until the
    // third step removes them.
    EXPECT_EQ(entity.processes.size(), 2u);
    EXPECT_EQ(entity.ESYS_Process(), BPC_ERR_OK);
    EXPECT_TRUE(entity.processes.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

TEST_F(EntityLuaProcessTest, ClearingOrDestroyingAnEntityReleasesItsProcesses) {
    {
        cTestEntity doomed(2);
        ASSERT_NE(cLuaProcessor::Add(cID(ENTITY_TYPE, 2), &doomed.processes, "walk", 1, 2), nullptr);
        EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
    }
    // The entity went out of scope at the brace above, so its destruction alone must have released
    // the process.
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);

    cTestEntity cleared(3);
    ASSERT_NE(cLuaProcessor::Add(cID(ENTITY_TYPE, 3), &cleared.processes, "walk", 1, 2), nullptr);
    // This entity is still alive when the count is checked, so the release has to come from
    // ESYS_Clear.
    cleared.ESYS_Clear();
    EXPECT_TRUE(cleared.processes.empty());
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cLuaDebugger_test.cpp Lua error codes become Lua log lines and error-system reports. */
#include "cLuaDebugger.h"

#include <gtest/gtest.h>

#include <string>

#include "LuaProcessFixture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using lua_process_test::LuaProcessFixture;

namespace {
// Feeds status codes and messages to cLuaDebugger::Report and compares what comes out on three
// sides: the returned error, the class name kept by BPC_Error, and the text added to the log. The
// message travels on the main state's stack, so a test pushes it before the call and clears the
// stack afterwards. The last test leaves Report aside and watches the main state's count hook
// while a debugger is built and destroyed.
class LuaDebuggerTest : public LuaProcessFixture {};
}  // namespace

TEST_F(LuaDebuggerTest, EachLuaErrorCodeHasItsLineAndError) {
    struct Case {
        int code;
        const char* line;
        int32_t error;
    };
    const Case cases[] = {
        {LUA_ERRRUN, "LUA --> General Run Error --> message 2", BPC_ERR_LUA_GENERAL},
        {LUA_ERRSYNTAX, "LUA --> Syntax Error --> message 3", BPC_ERR_LUA_SYNTAX},
        {LUA_ERRMEM, "LUA --> Memory Error --> message 4", BPC_ERR_LUA_MEMORY},
        {LUA_ERRERR, "LUA --> General Error --> message 5", BPC_ERR_LUA_GENERAL},
    };
    lua_State* L = LUA_MainState();
    for (const Case& c : cases) {
        // Clears the error left by the round before, so GetFile below answers for this code alone.
        BPC_Error().ResetForTests();
        lua_pushfstring(L, "message %d", c.code);
        EXPECT_EQ(cLuaDebugger::Report(LUA_VM().GetDebugger(), c.code), c.error) << c.code;
        EXPECT_EQ(BPC_Error().GetFile(), "cLuaDebugger") << c.code;
        EXPECT_NE(Log().find(std::string("Log(LuaVMLog) INFO [")), std::string::npos);
        EXPECT_NE(Log().find(std::string("] --> ") + c.line + "\n"), std::string::npos) << c.line;
        EXPECT_EQ(lua_gettop(L), 1) << "the message stays the caller's";
        // Report leaves the message in place; without this the next round would count 2 values.
        lua_settop(L, 0);
    }
}

TEST_F(LuaDebuggerTest, ANumberIsReportedAsTextAndOtherCodesDoNothing) {
    lua_State* L = LUA_MainState();
    lua_pushnumber(L, 42);
    EXPECT_EQ(cLuaDebugger::Report(LUA_VM().GetDebugger(), LUA_ERRRUN), BPC_ERR_LUA_GENERAL);
    EXPECT_NE(Log().find("LUA --> General Run Error --> 42\n"), std::string::npos);
    BPC_Error().ResetForTests();
    const std::string before = Log();
    // Codes just outside 2 to 5, success (0) and a negative one return BPC_ERR_OK and add no log
    // text.
    for (int code : {0, 1, 6, -1}) EXPECT_EQ(cLuaDebugger::Report(LUA_VM().GetDebugger(), code), BPC_ERR_OK);
    EXPECT_EQ(Log(), before);
    lua_settop(L, 0);
}

TEST_F(LuaDebuggerTest, AnEmptyStackOrNoDebuggerIsSafe) {
    lua_settop(LUA_MainState(), 0);
    EXPECT_EQ(cLuaDebugger::Report(LUA_VM().GetDebugger(), LUA_ERRRUN), BPC_ERR_LUA_GENERAL);
    EXPECT_NE(Log().find("LUA --> General Run Error --> \n"), std::string::npos);
    BPC_Error().ResetForTests();
    EXPECT_EQ(cLuaDebugger::Report(nullptr, LUA_ERRRUN), BPC_ERR_OK);
}

TEST_F(LuaDebuggerTest, ADebuggerSwitchesTheHookOff) {
    lua_State* L = LUA_MainState();
    lua_sethook(L, [](lua_State*, lua_Debug*) {}, LUA_MASKCOUNT, 10);
    {
        cLuaDebugger debugger(&LUA_VM());
        EXPECT_EQ(lua_gethook(L), nullptr);
        EXPECT_EQ(lua_gethookmask(L), 0);
        // Set again so that the check after the block tests the destructor; the two checks above
        // cover the constructor.
        lua_sethook(L, [](lua_State*, lua_Debug*) {}, LUA_MASKCOUNT, 10);
    }
    EXPECT_EQ(lua_gethook(L), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file LS_Report_test.cpp Script slips are recorded without stopping the game and name the script that slipped. */
#include <gtest/gtest.h>

#include <string>

#include "LS_Report.h"
#include "LS_ScriptTable.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

int Slip(lua_State* L) {
    LS_Report_Script_Slip(L, "cLS_Core_Message", 77);
    return 0;
}
int Warn(lua_State* L) {
    LS_Warning(luaL_checkstring(L, 1));
    return 0;
}

class LSReport : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        lua_register(State(), "slip", Slip);
        lua_register(State(), "warn", Warn);
    }
};

TEST_F(LSReport, ASlipNamesTheCallingScriptAndLineAndIsNotFatal) {
    const std::string path = Write("lua/slipper.lua", "local a = 1\n\nslip()\nafter_slip = true\n");
    lua_State* L = State();
    ASSERT_EQ(luaL_loadfile(L, path.c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_TRUE(Global("after_slip") == "true");  // the script went on
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_SYNTAX);
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cLS_Core_Message");
    EXPECT_EQ(BPC_Error().GetLine(), 77);
    EXPECT_TRUE(ls_test::PrintedContains("slipper.lua at line 3")) << ls_test::PrintedText().size();
}

TEST_F(LSReport, WarningsPrintTheirTextAsItStands) {
    const LS_ScriptRow rows[] = {
        {.call = "warn(\"cKT_Thing --> %s%n%x\")", .prints = "cKT_Thing --> %s%n%x"},
        {.call = "slip()", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
}

}  // namespace KT_UNITY_FILE
}  // namespace

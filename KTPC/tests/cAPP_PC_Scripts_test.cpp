/** @file cAPP_PC_Scripts_test.cpp The scripts started again for a rebuilt core, over the sample world's game and its
 * main.lua: what a refused game left in the scripts goes, and the rules the scripts feed work as after a fresh start. */
#include <gtest/gtest.h>

#include <string>

#include "KT_SeasonRun.h"
#include "LS_Initialise.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_ScoreSystem.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "kt_core.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The application without a window: only its scripts are started again.
class ScriptsApp : public cAPP_PC_Main {};

class ScriptsRestart : public season_test::Season_Suite {
protected:
    void TearDown() override {
        LUA_ProcessFactory().Clear();
        LUA_VM().Reset();
        BPC_Error().ResetForTests();
    }
    static int32_t Z32(const char* name) {
        int32_t value = 0;
        LUA_VM().GetData_Z32(name, value);
        return value;
    }
    static float Float(const char* name) {
        float value = -1.0f;
        LUA_VM().GetData_Float(name, value);
        return value;
    }
};

// A running game whose scripts changed a tuning value and hold a coroutine of a save that was then refused: after
// the restart the value is main.lua's again and the coroutine is gone; the score and memory kinds main.lua
// registers stand once each under the IDs they had, and a won match still scores its points.
TEST_F(ScriptsRestart, ARefusedGamesScriptStateGoesAndTheScriptsKindsStandOnceUnderTheirIDs) {
    season_test::Game game;
    ASSERT_EQ(game.Start(4711), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ScriptsApp app;
    ASSERT_EQ(app.Init_Lua(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    const int32_t win = Z32("gScoreTable.match.win");
    const int32_t usage = Z32("gMemoryTable.person.OP_Usage");
    ASSERT_NE(win, 0) << "main.lua registered its score kinds";
    ASSERT_NE(usage, 0) << "main.lua registered its memory kinds";
    const int32_t score_kinds = KT_ScoreSystem().Kinds().GetCount();
    const int32_t memory_kinds = ESYS_MemoryRegistry().GetCount();
    const float adjuster = Float("core.unity.gUnityPlayerOverallAdjuster");

    // What the refused game left: a changed value and a coroutine of its own.
    ASSERT_EQ(luaL_dostring(LUA_VM().GetState(), "core.unity.gUnityPlayerOverallAdjuster = 0.9"), 0);
    ASSERT_NE(Float("core.unity.gUnityPlayerOverallAdjuster"), adjuster);
    ASSERT_NE(LUA_ProcessFactory().Create(cID(KTCORE_TYPEID_Player, 1), cID(), cID()), nullptr);

    ASSERT_EQ(app.Restart_Scripts(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    EXPECT_EQ(Float("core.unity.gUnityPlayerOverallAdjuster"), adjuster) << "main.lua's value";
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0) << "no coroutine of the refused game";
    EXPECT_EQ(Z32("gScoreTable.match.win"), win);
    EXPECT_EQ(Z32("gMemoryTable.person.OP_Usage"), usage);
    EXPECT_EQ(KT_ScoreSystem().Kinds().GetCount(), score_kinds) << "no kind twice";
    EXPECT_EQ(ESYS_MemoryRegistry().GetCount(), memory_kinds) << "no kind twice";
    const cKT_ScoreReg* kind = KT_ScoreSystem().Kinds().Find(cID::FromValue(static_cast<uint32_t>(win)));
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->name.c_str(), "match.win");
    EXPECT_EQ(KT_ScoreSystem().Award(kind->id), kind->category) << "a won match scores";
}

}  // namespace KT_UNITY_FILE
}  // namespace

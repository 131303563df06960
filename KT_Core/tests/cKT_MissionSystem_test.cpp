/** @file cKT_MissionSystem_test.cpp Missions a script registers and starts: their daily coroutine steps, their end and the MISSSYS block. */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DebugCapture.h"
#include "KT_SaveHarness.h"
#include "KT_ScriptedTest.h"
#include "cKT_Core_Steps.h"
#include "cKT_MissionSystem.h"
#include "cLuaProcessFactory.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// A mission that counts its days, yields its progress and ends itself (status 2) on the day it is told.
const char* const MISSIONS = R"(
    days = {}
    function scout_main(id)
        cKT_Mission_SetStatus(id, 1)
        local progress = 0.25
        while true do
            days[id] = (days[id] or 0) + 1
            if days[id] == gEndOnDay then cKT_Mission_SetStatus(id, 2) end
            id = coroutine.yield(progress)
            progress = progress + 0.25
        end
    end
    function brief_main(id) cKT_Mission_SetStatus(id, 1) return 1 end
    gScout = cKT_Mission_Register("scout", "scout_main", "scout_extra")
    gBrief = cKT_Mission_Register("brief", "brief_main")
    gMisspelled = cKT_Mission_Register("misspelled", "no_such_function")
    gIdle = cKT_Mission_Register("idle", "")
)";

// Runs the MISSIONS script before each test, so the four kinds are registered and their ids stand
// in Lua globals. Tests start missions by those ids and step days by calling Process() themselves.
class MissionTest : public kt_test::ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        RunScript("missions.lua", MISSIONS);
    }
    static cKT_MissionSystem& Missions() { return KT_MissionSystem(); }
    // Turns the number that cKT_Mission_Register left in a global back into a typed id, so it is
    // meant for globals the script has set.
    static cID Kind(const char* global) { return cID::FromValue(static_cast<uint32_t>(Global(global))); }
    // Reads the script's own day count, keyed by the packed id that scout_main was given. A
    // mission that has not run has no entry, and lua_tonumber turns that nil into 0. The table and
    // the value are both popped, which leaves the Lua stack as it was.
    static double Days(cID mission) {
        lua_State* L = LUA_MainState();
        lua_getglobal(L, "days");
        lua_rawgeti(L, -1, static_cast<int>(mission.GetValue()));
        const double days = lua_tonumber(L, -1);
        lua_pop(L, 2);
        return days;
    }
};

TEST_F(MissionTest, AMissionStartsAtTheNextDayAndYieldsItsProgressEachDay) {
    const cID mission = Missions().Start_Mission(Kind("gScout"), 7);
    ASSERT_NE(mission.GetItemIndex(), 0);
    cKT_Mission* running = Missions().Find(mission);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->process, nullptr) << "nothing runs before the daily step";
    EXPECT_EQ(running->value, 7);

    // The first day creates the process and runs scout_main to its first yield, which hands back
    // 0.25. Each later day resumes it once and adds 0.25, so three days give 0.75 and a day count
    // of 3.
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    ASSERT_NE(running->process, nullptr);
    EXPECT_FLOAT_EQ(running->progress, 0.25f);
    EXPECT_EQ(Days(mission), 1);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    EXPECT_FLOAT_EQ(running->progress, 0.75f);
    EXPECT_EQ(Days(mission), 3);
    EXPECT_EQ(running->process->GetOwner(), mission);
}

TEST_F(MissionTest, AMissionItsScriptSetsToStatusTwoIsGoneAfterTheNextDay) {
    // Unless a test sets gEndOnDay it is nil, no count equals it, and a scout goes on yielding.
    // With 2, the first day counts 1 and passes; the second sets status 2, and that same Process()
    // call removes the mission.
    RunScript("end.lua", "gEndOnDay = 2");
    const cID mission = Missions().Start_Mission(Kind("gScout"), 0);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    ASSERT_NE(Missions().Find(mission), nullptr);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    EXPECT_EQ(Missions().Find(mission), nullptr);
    EXPECT_EQ(Missions().GetCount(), 0);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 0) << "its process goes with it";
}

TEST_F(MissionTest, AKindWithoutAMainFunctionWarnsEveryDayAndNeverRuns) {
    const cID mission = Missions().Start_Mission(Kind("gIdle"), 0);
    ASSERT_NE(Missions().Find(mission), nullptr);
    // This kind has no main function that could set the status, and a mission still at 0 is ended
    // by its first day, so the test sets it by hand.
    Missions().Find(mission)->status = 1;
    DebugCapture capture;
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    int warnings = 0;
    // Each matching line adds 1, so two days must give exactly two warnings.
    for (const std::string& line : capture.Get()) warnings += line.find("Mission with no main thread [idle]") != std::string::npos;
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(Missions().Find(mission)->process, nullptr);
}

TEST_F(MissionTest, AMissionWhoseCoroutineEndedOrNeverRanIsNotResumedAgain) {
    // brief_main returns without yielding, so its coroutine is over within the first day. The
    // other kind names a function the script doesn't define, so nothing of it can run.
    const cID brief = Missions().Start_Mission(Kind("gBrief"), 0);
    const cID misspelled = Missions().Start_Mission(Kind("gMisspelled"), 0);
    Missions().Find(misspelled)->status = 1;
    Missions().Process();
    EXPECT_FALSE(BPC_ISFATAL());
    ASSERT_NE(Missions().Find(brief), nullptr);
    EXPECT_FLOAT_EQ(Missions().Find(brief)->progress, 1.0f) << "the number its main function returned";
    // Drops whatever error the first day left, so the check after the loop sees just what the
    // three further days raise.
    BPC_Error().ResetForTests();
    for (int day = 0; day < 3; ++day) Missions().Process();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_NE(Missions().Find(brief), nullptr) << "its scripts end it, not its coroutine";
}

TEST_F(MissionTest, AnUnknownKindStartsNothingAndAMissionLeftWithStatusZeroEnds) {
    // The script registers four kinds, so index 99 names none; the next line passes an id of the
    // wrong type. Both must return the default id and take no slot.
    EXPECT_EQ(Missions().Start_Mission(cID(KTCORE_TYPEID_MissionReg, 99), 0), cID());
    EXPECT_EQ(Missions().Start_Mission(cID(KTCORE_TYPEID_Player, 1), 0), cID());
    EXPECT_EQ(Missions().GetCount(), 0);
    // A null name or null main function is refused, unlike the empty main function of "idle",
    // which registers and can be started.
    EXPECT_EQ(Missions().Kinds().Register(nullptr, "f", nullptr), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    EXPECT_EQ(Missions().Kinds().Register("x", nullptr, nullptr), nullptr);
    BPC_Error().ResetForTests();

    const cID mission = Missions().Start_Mission(Kind("gIdle"), 0);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    EXPECT_EQ(Missions().Find(mission), nullptr) << "a mission its scripts never kept alive ends at its first day";
}

TEST_F(MissionTest, ASavedMissionComesBackWithItsIDAndResumesWhereItYielded) {
    const cID first = Missions().Start_Mission(Kind("gScout"), 3);
    const cID second = Missions().Start_Mission(Kind("gScout"), 4);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    // With the first slot empty, the second mission comes back under its own id only if loading
    // goes by the saved id and not by the order of records.
    Missions().Delete(first);  // a gap before the saved one
    const uint32_t started = Missions().Find(second)->start_time;
    // Missions are written before the Lua processes, and the load below reads the two in the same
    // order.
    ASSERT_EQ(Save([] {
                  if (KT_MissionSystem().Serialise_Out() != BPC_ERR_OK) return BPC_Error().GetCurrent();
                  return cLuaProcessFactory::Serialise_Out();
              }),
              BPC_ERR_OK);

    // Another game runs meanwhile; the load leaves none of its missions.
    Missions().Start_Mission(Kind("gScout"), 9);
    // Two missions are running when the load begins, so the count of 1 afterwards shows that
    // loading replaces the table and doesn't add to it.
    Missions().Start_Mission(Kind("gScout"), 10);
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    // Links each restored process to its mission through the item index in its extra id. It has to
    // be in place before the load, and is taken out afterwards so that it doesn't reach other
    // tests.
    LUA_ProcessFactory().SetPatchFunction([](cLuaProcess* process) {
        KT_Mission_Attach_Process(process->GetExtraID().GetItemIndex(), process);
    });
    EXPECT_EQ(Load([] {
                  if (KT_MissionSystem().Serialise_In() != BPC_ERR_OK) return BPC_Error().GetCurrent();
                  return cLuaProcessFactory::Serialise_In();
              }),
              BPC_ERR_OK);
    LUA_ProcessFactory().SetPatchFunction(nullptr);

    ASSERT_EQ(Missions().GetCount(), 1);
    cKT_Mission* mission = Missions().Find(second);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->value, 4);
    EXPECT_EQ(mission->start_time, started);
    EXPECT_FLOAT_EQ(mission->progress, 0.5f);
    ASSERT_NE(mission->process, nullptr);
    // The step value lives in a local of the coroutine. Resuming after two saved days gives 0.5 +
    // 0.25 = 0.75, while a restarted scout_main would yield 0.25 again.
    ASSERT_EQ(Missions().Process(), BPC_ERR_OK);
    EXPECT_FLOAT_EQ(mission->progress, 0.75f) << "the coroutine went on from its second yield";
}

TEST_F(MissionTest, TheCoreAttachesRestoredProcessesToMissionsAndRunsThemFirstInTheDay) {
    const cKT_Core_Steps steps = KT_Core_Default_Steps();
    EXPECT_EQ(steps.mission_attach_process, KT_Mission_Attach_Process);
    ASSERT_NE(steps.missions_process, nullptr);
    const cID mission = Missions().Start_Mission(Kind("gScout"), 0);
    ASSERT_EQ(steps.missions_process(nullptr), BPC_ERR_OK);
    EXPECT_NE(Missions().Find(mission)->process, nullptr);
}

TEST_F(MissionTest, AnEmptyBlockWarnsAndLeavesNoMissionOfTheGameBefore) {
    ASSERT_EQ(SaveBlock("MISSSYS", cKT_MissionSystem::RECORD_SIZE, 0, ""), BPC_ERR_OK);
    // Started after the save, so it belongs to the game being replaced: the load must clear it
    // even though it returns an error.
    Missions().Start_Mission(Kind("gScout"), 1);
    EXPECT_EQ(Load([] { return KT_MissionSystem().Serialise_In(); }), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(Missions().GetCount(), 0);
}

TEST_F(MissionTest, AProgressThatIsNoNumberIsRefused) {
    // As IEEE 754 floats these are a NaN, plus infinity, minus infinity and 0.5; just the last may
    // load.
    for (const uint32_t progress : {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x3F000000u}) {
        std::vector<uint8_t> record;
        const uint32_t id = cID(KTCORE_TYPEID_Mission, 2).GetValue();
        // A record is seven 32-bit words, 28 bytes, with the kind second, the progress fourth and
        // the mission's id sixth.
        for (uint32_t word : {100u, Kind("gScout").GetValue(), 1u, progress, 6u, id, 0u})
            kt_test::AppendU32(record, word);
        ASSERT_EQ(SaveStream(kt_test::StreamOf({{"MISSSYS", cKT_MissionSystem::RECORD_SIZE, 1, record}})), BPC_ERR_OK);
        const bool number = progress == 0x3F000000u;
        EXPECT_EQ(Load([] { return KT_MissionSystem().Serialise_In(); }), number ? BPC_ERR_OK : BPC_ERR_SS_CORRUPT_LOAD)
            << progress;
        EXPECT_EQ(Missions().GetCount(), number ? 1 : 0) << progress;
        // A refused load leaves its error set and the good one leaves a mission, so both are
        // cleared before the next value.
        Missions().Clear();
        BPC_Error().ResetForTests();
    }
}

TEST_F(MissionTest, SeededMutationsOfTheBlockAreRefusedOrReadIntoValidMissions) {
    std::vector<uint8_t> records;
    // Indexes 2 and 5 leave gaps, so a record's position in the block differs from its slot.
    for (uint16_t index : {2, 5}) {
        for (uint32_t word : {100u, Kind("gScout").GetValue(), 1u, 0x3F000000u, 6u,
                              cID(KTCORE_TYPEID_Mission, index).GetValue(), 0u})
            kt_test::AppendU32(records, word);
    }
    const std::string good = kt_test::StreamOf({{"MISSSYS", cKT_MissionSystem::RECORD_SIZE, 2, records}});
    // The fixed seed gives the same sequence on every run, so a round number in a failure message
    // is enough to repeat it.
    std::mt19937 random(31);
    for (int round = 0; round < 80; ++round) {
        const std::string bytes = kt_test::DamageStream(
            good, random, round, {0, 2, 28, 0xFFFFFFFFu, cID(KTCORE_TYPEID_Mission, 5).GetValue(), Kind("gIdle").GetValue()});
        ASSERT_EQ(SaveStream(bytes), BPC_ERR_OK);
        // The result is ignored because damaged bytes may be refused or may still form a valid
        // block. What counts is the state left behind.
        Load([] { return KT_MissionSystem().Serialise_In(); });
        for (int32_t index = 0; index < cKT_MissionSystem::CAPACITY; ++index) {
            const cKT_Mission* mission = Missions().GetAt(index);
            if (mission == nullptr) continue;
            // Whatever was accepted must sit in the slot its id names, so a record with index 5
            // belongs in slot 5, and its kind must be registered. A refused load that leaves no
            // missions passes too.
            EXPECT_EQ(mission->id, cID(KTCORE_TYPEID_Mission, static_cast<uint16_t>(index))) << "round " << round;
            EXPECT_NE(Missions().Kinds().Find(mission->kind), nullptr) << "round " << round;
        }
        Missions().Clear();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

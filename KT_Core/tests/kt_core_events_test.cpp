/** @file kt_core_events_test.cpp The calendar events a day raises on the core, loads served by the tick, and the after-load patch of Lua processes. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../EventSystem/tests/ESYS_LuaSession.h"
#include "DebugCapture.h"
#include "KT_CoreWorld.h"
#include "cBPC_File.h"
#include "cLuaProcess.h"
#include "cLuaVM.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using core_test::Answers;
using core_test::Calls;
using core_test::CoreWorld;
using Texts = std::vector<std::string>;

namespace {
const char* const EVENTS[] = {"CORE_END_OF_DAY",  "CORE_END_OF_WEEK",   "CORE_END_OF_MONTH",
                              "CORE_END_OF_YEAR", "CORE_CHRISTMAS_DAY", "CORE_FIRST_OF_JUNE"};

// A Lua subscriber that writes down every calendar event it hears, in order.
void Subscribe_All(cKT_Core& c) {
    esys_test::LuaSession::Run(
        "heard = ''\n"
        "function Heard(name) return function(owner, subscriber, extra) heard = heard .. name .. ' ' return true end end\n"
        "OnDay = Heard('day') OnWeek = Heard('week') OnMonth = Heard('month') OnYear = Heard('year')\n"
        "OnChristmas = Heard('christmas') OnJune = Heard('june')\n");
    const char* const handlers[] = {"OnDay", "OnWeek", "OnMonth", "OnYear", "OnChristmas", "OnJune"};
    cID own;
    c.Get_ID(&own);
    for (int32_t i = 0; i < 6; ++i) {
        ASSERT_NE(c.Event_Add(EVENTS[i], 1, "", 0), nullptr);
        c.Event_Subscribe(EVENTS[i], own, handlers[i]);
    }
}

std::string Heard() {
    lua_State* L = LUA_MainState();
    lua_getglobal(L, "heard");
    const std::string heard = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, 0);
    return heard;
}
}  // namespace

class CoreEvents : public CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        // The VM reads its locale strings from the language folder.
        folder.Write("work/english/l_string.sin", std::string("Zero\0", 5));
        folder.Write("work/english/l_string.sof", std::string(4, '\0'));
        session.Start(lua_folder);
    }
    void TearDown() override {
        delete core;
        core = nullptr;
        session.Stop();
        CoreWorld::TearDown();
    }
    TestFolder lua_folder;
    esys_test::LuaSession session;
};

TEST_F(CoreEvents, ADayRaisesTheCalendarEventsItCrossed) {
    struct Case {
        BPC_PackedTime start;
        const char* heard;
    };
    const Case cases[] = {
        {Make_Packed_Time(21, 6, 2011), "day "},
        {Make_Packed_Time(23, 12, 2011), "day christmas "},
        {Make_Packed_Time(31, 12, 2011), "day month year "},     // into a Sunday
        {Make_Packed_Time(31, 5, 2012), "day week month june "},  // into Friday 1 June
    };
    for (const Case& k : cases) {
        cKT_Core& c = Started_Core(k.start);
        Subscribe_All(c);
        EXPECT_EQ(c.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_OK);
        EXPECT_EQ(Heard(), k.heard) << Packed_Day(k.start) << "/" << Packed_Month(k.start);
    }
}

TEST_F(CoreEvents, ACoreWhoseCountriesFailedRaisesNoEvents) {
    cKT_Core& c = Make_Core();
    Answers()["countries_initialise"] = BPC_ERR_FILE_LOAD;
    EXPECT_EQ(c.Initialise_Part1(nullptr, nullptr, core_test::START_DATE, 0), BPC_ERR_GENERIC);
    EXPECT_EQ(c.initialised, 0);
    // Even once the front end has put the error aside, the unfinished core stays silent.
    BPC_Error().ClearError();
    Subscribe_All(c);
    c.clock.flags = KT_CLOCK_WEEK_EVENT | KT_CLOCK_MONTH_EVENT;
    EXPECT_EQ(c.Raise_Time_Events(), BPC_ERR_OK);
    c.clock.flags = 0;
    c.Tick(cKT_Core::DAY_MINUTES);
    EXPECT_EQ(Heard(), "");
}

TEST_F(CoreWorld, ALoadIsServedEvenBeforeTheDayIsAcknowledged) {
    const std::string path = folder.Path("game.sav");
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    cBPC_File out;
    ASSERT_EQ(SS_System().Save(&out, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size())), BPC_ERR_OK);

    cKT_Core& c = Started_Core();
    // A leftover error below fatal does not stay in the way of the load.
    BPC_Error().SetError(BPC_ERR_MODAL, "test", 1);
    c.clock.flags = KT_CLOCK_DAY_COMPLETED;
    cBPC_File in;
    ASSERT_NE(in.Open(path.c_str(), BPC_FILE_READ_BINARY), nullptr);
    ASSERT_EQ(c.Request_Load(path.c_str(), &in, buffer.data(), nullptr), 1);
    EXPECT_EQ(c.Tick(0), BPC_ERR_OK);
    EXPECT_EQ(Calls(), (Texts{"name_generator_reset", "name_generator_build", "players_count_real"}));
    EXPECT_EQ(c.request, KT_REQUEST_NONE);
    EXPECT_EQ(c.busy, KT_CORE_IDLE);
    EXPECT_EQ(c.io_file, nullptr);

    // A load under a fatal error ends at once and leaves the core idle without part 2.
    Calls().clear();
    BPC_Error().SetError(BPC_ERR_GENERIC, "test", 1);
    cBPC_File again;
    ASSERT_NE(again.Open(path.c_str(), BPC_FILE_READ_BINARY), nullptr);
    ASSERT_EQ(c.Request_Load(path.c_str(), &again, buffer.data(), nullptr), 1);
    EXPECT_EQ(c.Tick(0), BPC_ERR_GENERIC);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(c.request, KT_REQUEST_NONE);
    EXPECT_EQ(c.busy, KT_CORE_IDLE);
}

TEST_F(CoreWorld, RestoredLuaProcessesGoBackToTheirOwners) {
    cKT_Core& c = Started_Core();
    static int32_t attached_to = 0;
    attached_to = 0;
    c.steps.mission_attach_process = [](int32_t mission, cLuaProcess*) -> int32_t {
        attached_to = mission;
        return BPC_ERR_OK;
    };
    const cID core_id(KTCORE_TYPEID_Core, 1);
    cLuaProcess processor, machine, mission, stray;
    processor.SetOwner(core_id);
    processor.SetExtraID(cID(LUA_TYPEID_SS_Processor, 1));
    machine.SetOwner(core_id);
    machine.SetExtraID(cID(LUA_TYPEID_SS_FSM, 1));
    mission.SetOwner(core_id);
    mission.SetExtraID(cID(LUA_TYPEID_SS_Mission, 12));
    stray.SetOwner(cID(KTCORE_TYPEID_Player, 7));
    stray.SetExtraID(cID(KTCORE_TYPEID_Club, 1));

    const size_t before = c.processes.size();
    cKT_Core::Patch_Lua_Process(&processor);
    ASSERT_EQ(c.processes.size(), before + 1);
    EXPECT_EQ(c.processes.back(), &processor);
    cKT_Core::Patch_Lua_Process(&machine);
    EXPECT_EQ(c.processes.size(), before + 1);
    EXPECT_EQ(attached_to, 0);
    cKT_Core::Patch_Lua_Process(&mission);
    EXPECT_EQ(attached_to, 12);
    EXPECT_EQ(c.processes.size(), before + 1);
    DebugCapture capture;
    cKT_Core::Patch_Lua_Process(&stray);
    bool warned = false;
    for (const std::string& line : capture.Get())
        warned |= line.find("Cannot ID LuaProcess SubSystem when patching --> [KTCORE_TYPEID_Player --> 7]") !=
                  std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(c.processes.size(), before + 1);
    c.processes.pop_back();  // the test's own process, not the registry's
}

}  // namespace KT_UNITY_FILE
}  // namespace

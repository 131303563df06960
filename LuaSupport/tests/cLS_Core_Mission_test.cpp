/** @file cLS_Core_Mission_test.cpp The scripts' missions: kinds registered, missions started for an owner, their start, time ran and progress, and what a bad ID gives. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cKT_Interface_User.h"
#include "cKT_MissionSystem.h"
#include "cKT_TypeInfo.h"
#include "cKT_UserList.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

constexpr uint16_t kClub = 3;

// IDs and times go into script text and expected results as decimal numbers, as Lua prints whole
// values of this size.
std::string Number(uint32_t value) { return std::to_string(value); }
// Joins a function name and ready-made argument text. The text is pasted in as it is, so string
// arguments must bring their own quotes.
std::string Call(const char* function, const std::string& arguments) {
    return std::string(function) + "(" + arguments + ")";
}

// A clock at noon of a June day and the current user at club 3, the mission system empty.
class LSCoreMission : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        // The year table outlives a single test, so it is built just once, before the first date
        // is composed.
        if (Get_Year_Table() == nullptr) Initialise_Time();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        // The packed date is set first and the minute count derived from it, so that both forms of
        // the clock name the same moment, 20 June 2011 at 12:00.
        core->clock.packed_now = Make_Packed_Time(20, 6, 2011, 12, 0);
        core->clock.now = Recompose_Time(&core->clock.packed_now);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        cKT_Interface_User::Reset(&KT_Interface_User());
        cKT_New_User details;
        std::strcpy(details.surname, "Keeper");
        cKT_UserList::Add_User(core->users, details);
        // Adding the user also made him the current one. The pointer is borrowed from the core's
        // list and is dead after core.reset().
        user = core->users.current_user;
        ASSERT_NE(user, nullptr);
        // The club is held in two places, by the user and by the user interface. Both are set
        // because the last test checks that neither has changed.
        user->Set_Club_ID(cID(KTCORE_TYPEID_Club, kClub));
        KT_Interface_User().club = cID(KTCORE_TYPEID_Club, kClub);
        // The mission system is global, not part of the core. Missions and kinds are emptied so
        // that the first kind and the first mission of a test get index 1, which the expected IDs
        // count on.
        KT_MissionSystem().Clear();
        KT_MissionSystem().Kinds().Clear();
        Initialise();
    }
    // Empties the global systems while the core still exists, then drops the core and at last the
    // session.
    void TearDown() override {
        KT_MissionSystem().Clear();
        KT_MissionSystem().Kinds().Clear();
        cKT_Interface_User::Reset(&KT_Interface_User());
        core.reset();
        LS_Session::TearDown();
    }
    // Reads the Lua log from the session's own folder afresh at each call, so it includes what was
    // written up to then.
    std::string Log() const { return TestFolder::Read(folder.Path("LuaVMLog.txt")); }

    std::unique_ptr<cKT_Core> core;
    cKT_User* user = nullptr;
};

// Follows a kind from registration to a running mission. The refused calls between must use up no
// mission index, since the one good call is expected to give index 1.
TEST_F(LSCoreMission, KindsAreRegisteredAndMissionsStartedForAnOwner) {
    // The expected IDs are worked out beforehand: a kind or mission ID is its type plus an index,
    // and the first of each has index 1.
    const std::string kind = Number(cID(KTCORE_TYPEID_MissionReg, 1).GetValue());
    const std::string unregistered = Number(cID(KTCORE_TYPEID_MissionReg, 9).GetValue());
    const std::string owner = Number(cID(KTCORE_TYPEID_Player, 12).GetValue());
    const std::string no_index = Number(cID(KTCORE_TYPEID_Player, 0).GetValue());
    const std::string mission = Number(cID(KTCORE_TYPEID_Mission, 1).GetValue());
    const std::string now = Number(core->clock.now);
    // In order: a player's ID in place of the kind, no owner, an owner with index 0, an owner of
    // 0, a kind that was not registered, and the good call.
    const std::string add[] = {Call("cKT_Mission_Add", owner + ", " + owner), Call("cKT_Mission_Add", kind),
                               Call("cKT_Mission_Add", kind + ", " + no_index), Call("cKT_Mission_Add", kind + ", 0"),
                               Call("cKT_Mission_Add", unregistered + ", " + owner), Call("cKT_Mission_Add", kind + ", " + owner)};
    const std::string read = Call("cKT_Mission_GetOwnerID", mission) + ", " + Call("cKT_Mission_GetDate", mission) + ", " +
                             Call("cKT_Mission_Name", mission) + ", " + Call("cKT_Mission_TypeID", mission) + ", " +
                             Call("cKT_Mission_GetProgress", mission);
    // What the five getters should give for the new mission: its owner, the clock's present time
    // as start, the kind's name in quotes, the kind's ID and a progress of 0.
    const std::string read_back = owner + ", " + now + ", \"scout\", " + kind + ", 0";
    // The rows depend on their order: the kind must be registered before the good add, and the
    // mission must exist before the last row reads it.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Mission_Register()", .results = "0", .prints = "cLS_Core_Mission --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Mission_Register(\"scout\")", .results = "0", .prints = "cLS_Core_Mission --> Script slip",
         .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Mission_Register(\"scout\", {})", .raises = "bad argument #2"},
        {.call = "cKT_Mission_Register(\"scout\", \"scout_main\")", .results = kind.c_str()},
        {.call = "cKT_Mission_Add()", .results = "0", .prints = "cLS_Core_Mission --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = add[0].c_str(), .results = "0", .prints = "Bad ID --> LS_cKT_Mission_Add"},
        {.call = add[1].c_str(), .results = "0", .prints = "Missing Owner ID --> LS_cKT_Mission_Add", .error = BPC_ERR_LUA_SYNTAX},
        {.call = add[2].c_str(), .results = "0", .prints = "Bad Owner ID --> LS_cKT_Mission_Add"},
        {.call = add[3].c_str(), .results = "0", .prints = "Bad Owner ID --> LS_cKT_Mission_Add"},
        {.call = add[4].c_str(), .results = "0"},
        {.call = add[5].c_str(), .results = mission.c_str()},
        {.call = read.c_str(), .results = read_back.c_str()},
    };
    RunTable(rows);
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_CORE_MISSION).size(), 10u);
}

// Makes kind and mission directly through the mission system, so that the start time can be moved
// back, then checks through the scripts.
TEST_F(LSCoreMission, TimeRanAndProgressOfAMission) {
    const cID kind = KT_MissionSystem().Kinds().Register("scout", "scout_main", "")->id;
    const cID id = KT_MissionSystem().Start_Mission(kind, 5);
    cKT_Mission& started = *KT_MissionSystem().Find(id);
    // One minute short of two days (2 x 1,440 = 2,880), which shows that only whole days count:
    // 2,879 / 1,440 gives 1 day, while the time ran stays 2,879 minutes.
    started.start_time = core->clock.now - 2879;
    const std::string mission = Number(id.GetValue());
    const std::string ran = Call("cKT_Mission_GetDaysRan", mission) + ", " + Call("cKT_Mission_GetTimeRan", mission);
    // The rows use these in the order 0, 1, 3, 2, so that the overflowing value comes last and the
    // failed calls can be seen to leave 0.1 in place.
    const std::string set[] = {Call("cKT_Mission_SetProgress", mission + ", 0.1"), Call("cKT_Mission_SetProgress", mission),
                               Call("cKT_Mission_SetProgress", mission + ", 1e300"),
                               Call("cKT_Mission_SetProgress", mission + ", \"cKT_User_Sack\"")};
    const std::string progress = Call("cKT_Mission_GetProgress", mission);
    // A missing value is reported as a slip and a string raises an error; the progress read after
    // both is still the stored 0.1. Then 1e300, beyond the largest float of about 3.4e38, is
    // accepted and reads back as infinity.
    const LS_ScriptRow rows[] = {
        {.call = ran.c_str(), .results = "1, 2879"},
        {.call = set[0].c_str()},
        // Single precision.
        {.call = progress.c_str(), .results = "0.10000000149012"},
        {.call = set[1].c_str(), .prints = "cLS_Core_Mission --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = set[3].c_str(), .raises = "number expected"},
        {.call = progress.c_str(), .results = "0.10000000149012"},
        {.call = set[2].c_str()},
        {.call = progress.c_str(), .results = "inf"},
    };
    RunTable(rows);
}

// Runs each function with a player's ID, with the ID of a mission that does not exist, and with no
// argument. The first two give the same default value and differ in the warning; the third raises
// a Lua error.
TEST_F(LSCoreMission, AnIDOfAnotherTypeOrAMissingMissionGivesTheDefaults) {
    const std::string player = Number(cID(KTCORE_TYPEID_Player, 1).GetValue());
    const std::string missing = Number(cID(KTCORE_TYPEID_Mission, 9).GetValue());
    const struct {
        const char* function;
        const char* results;
        const char* bad;      // warning for a player's ID (null: none)
        const char* missing;  // warning for a mission that is not there
    } cases[] = {
        {"cKT_Mission_GetProgress", "0", nullptr, "Missing Mission"},
        {"cKT_Mission_TypeID", "0", nullptr, "Missing Mission"},
        {"cKT_Mission_Name", "\" \"", nullptr, "Missing Mission"},
        {"cKT_Mission_GetDate", "0", "Bad ID --> LS_cKT_Mission_GetDate", "Missing Mission --> LS_cKT_Mission_GetDate"},
        {"cKT_Mission_GetDaysRan", "0", "Bad ID --> LS_cKT_Mission_GetDaysRan", "Missing Mission --> LS_cKT_Mission_GetDaysRan"},
        {"cKT_Mission_GetTimeRan", "0", "Bad ID --> LS_cKT_Mission_GetTimeRan", "Missing Mission --> LS_cKT_Mission_GetTimeRan"},
        {"cKT_Mission_GetOwnerID", "0", "Bad ID --> LS_cKT_Mission_GetOwnerID", "Missing Mission --> LS_cKT_Mission_GetOwnerID"},
        {"cKT_Mission_SetProgress", "", "Bad ID --> LS_cKT_Mission_SetProgress", "Missing Mission --> LS_cKT_Mission_SetProgress"},
    };
    for (const auto& c : cases) {
        // The extra ", 1" is there for cKT_Mission_SetProgress, which needs a value to get as far
        // as checking the ID; the getters take the same call and still give their defaults. These
        // strings must outlive the rows, which hold pointers into them.
        const std::string of_player = Call(c.function, player + ", 1"), of_missing = Call(c.function, missing + ", 1"),
                          none = Call(c.function, "");
        const LS_ScriptRow rows[] = {
            {.call = of_player.c_str(), .results = c.results, .prints = c.bad},
            {.call = of_missing.c_str(), .results = c.results, .prints = c.missing},
            {.call = none.c_str(), .raises = "number expected"},
        };
        RunTable(rows);
    }
}

// A kind's function is started as a script process: a binding's name there is refused, never run.
TEST_F(LSCoreMission, AKindNamedAfterABindingNeverRunsIt) {
    const std::string owner = Number(cID(KTCORE_TYPEID_Player, 12).GetValue());
    const std::string add = "cKT_Mission_Add(cKT_Mission_Register(\"m\", \"cKT_User_Sack\"), " + owner + ") ~= 0";
    const LS_ScriptRow rows[] = {{.call = add.c_str(), .results = "true"}};
    RunTable(rows);
    // Two passes, so that the checks below also cover a mission that has already been processed
    // once.
    KT_MissionSystem().Process();
    KT_MissionSystem().Process();
    // Had cKT_User_Sack run, the user could have lost his club. Both records of it must still say
    // club 3, and the log must name the refused function.
    EXPECT_EQ(user->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, kClub));
    EXPECT_EQ(KT_Interface_User().club, cID(KTCORE_TYPEID_Club, kClub));
    EXPECT_NE(Log().find("cKT_User_Sack"), std::string::npos) << Log();
}

}  // namespace KT_UNITY_FILE
}  // namespace

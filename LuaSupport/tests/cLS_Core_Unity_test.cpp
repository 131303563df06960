/** @file cLS_Core_Unity_test.cpp The scripts' unity: layers registered and evaluated as script functions only, positional values, the position table, durations, a player's values. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "LS_ScriptTable.h"
#include "cKT_Interface_User.h"
#include "cKT_PlayerUnity.h"
#include "cKT_TypeInfo.h"
#include "cKT_UnityRegistry.h"
#include "cKT_UserList.h"
#include "cKT_User_Team_Queries.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Runs the scripts' unity functions against a small core built by hand and compares what they
// return, print and record. The players carry unity objects with values per position, formation
// and style, and the team facts say which of those entries count for the user's present line-up.
// Layers in the registry add a weighted overall value, worked out by a script function where one
// is named. The registry, the durations and the position table belong to the process, so a test's
// changes last until TearDown undoes them.
constexpr uint16_t kClub = 3;
// Formation, style and slot position serve as indices into a unity object's tactic, style and
// positional values, so a test must set exactly these entries for the functions to find them.
constexpr int32_t kFormation = 2;
constexpr int32_t kStyle = 1;
constexpr int32_t kSlotPosition = 4;

cID Club(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
// Scripts handle an ID as a plain number, so rows name a player by the decimal value of his whole
// ID, type included, and not by his index.
std::string Id(uint16_t index) { return std::to_string(Player(index).GetValue()); }
// Returns a string by value. A row keeps only a pointer, so the caller has to store the result in
// a variable that outlives RunTable.
std::string Call(const char* function, const std::string& arguments) {
    return std::string(function) + "(" + arguments + ")";
}

// The user's team as unity reads it: players 1 and 2 start, at position 4.
class cTeamOfTheTest : public cKT_User_Team_Queries {
public:
    // The current user is looked up at each call, so a test that clears him loses the team at
    // once. A null facts pointer merely asks whether there is a team; when the answer is false,
    // facts is left untouched.
    bool Get_User_Team(cKT_User_Team_Facts* facts) override {
        if (KT_Current_User() == nullptr) return false;
        if (facts != nullptr) *facts = team;
        return true;
    }
    cKT_User_Team_Facts team;
};

// The user at club 3; players 1 and 2 starters with unity, player 3 without; the process-wide durations and
// position table put back after each test.
class LSCoreUnity : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        if (Get_Year_Table() == nullptr) Initialise_Time();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        core->clock.packed_now = Make_Packed_Time(20, 6, 2011, 10, 30);
        core->clock.now = Recompose_Time(&core->clock.packed_now);
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        // The process keeps the address of a member of this fixture, which is why TearDown sets it
        // back to null before the fixture goes.
        KT_Set_User_Team_Queries(&team);
        cKT_Interface_User::Reset(&KT_Interface_User());

        cKT_New_User details;
        std::strcpy(details.surname, "Keeper");
        const cID id = cKT_UserList::Add_User(core->users, details);
        user = core->users.current_user;
        // The lines below go through this pointer, so the set-up stops here if adding the user did
        // not make him the current one.
        ASSERT_NE(user, nullptr);
        user->Set_Club_ID(Club(kClub));
        // The club is held twice, by the user himself and by the front end's employer field. The
        // refused sacking at the end of the file checks both.
        KT_Interface_User().club = Club(kClub);
        team.team.user = id;
        team.team.club = Club(kClub);
        team.team.has_tactic = true;
        team.team.formation = kFormation;
        team.team.style = kStyle;
        for (uint16_t k = 1; k <= 3; ++k) {
            // Create_Item has to hand back the index asked for; otherwise Player(k) and Item_At(k)
            // would mean different players.
            ASSERT_EQ(core->players.Create_Item(k), k);
            core->players.Item_At(k)->Set_ID(Player(k));
        }
        // Starters are counted from 0 and players from 1, so player 1 sits in entry 0. Player 3
        // exists without a unity object, and index 9, used by later tests, has no player at all.
        for (uint16_t k = 1; k <= 2; ++k) {
            team.team.starters[k - 1] = Player(k);
            team.team.slot_positions[k - 1] = kSlotPosition;
            // Each object has its own allocation, so its address holds when the vector grows. The
            // player keeps only that bare address; the vector owns the object.
            auto& unity = unities.emplace_back(std::make_unique<cKT_PlayerUnity>());
            unity->owner = core->players.Item_At(k);
            core->players.Item_At(k)->Set_Unity(unity.get());
        }
        Initialise();
    }
    void TearDown() override {
        // Players let go of their unity before the objects are freed. TearDown also runs after a
        // set-up that failed half way, so a player may be missing.
        for (int32_t k = 1; k <= 2; ++k)
            if (cKT_Player* player = core->players.Item_At(k)) player->Set_Unity(nullptr);
        unities.clear();
        KT_UnityRegistry().Clear();
        // These are the values the first test expects at its start. Without them a duration of -5
        // or -0.5 set by one test would still hold in the next.
        cKT_PlayerUnity::Set_Positional_Duration(300.0f);
        cKT_PlayerUnity::Set_Tactic_Duration(50.0f);
        cKT_PlayerUnity::Set_Style_Duration(30.0f);
        cKT_PlayerUnity::Set_Time_At_Club_Duration(100.0f);
        Reset_Position_Suitability();
        KT_Set_User_Team_Queries(nullptr);
        cKT_Interface_User::Reset(&KT_Interface_User());
        core.reset();
        LS_Session::TearDown();
    }
    // Runs a script chunk as a row would, leaving the error it records for the caller to read.
    static void Run(const std::string& chunk) {
        // The recorded error and the printed text are cleared first, so whatever is read after the
        // call came from this chunk.
        BPC_Error().ResetForTests();
        ls_test::Printed().clear();
        lua_State* L = State();
        // A chunk that does not load is not called, because the || stops there; in both failures
        // the message lies on top of the stack. The ASSERT leaves only Run, and the calling test
        // carries on.
        ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=run") || lua_pcall(L, 0, 0, 0), 0)
            << lua_tostring(L, -1);
    }
    // Looks at IDs 1 to 9 only, and each layer found adds one.
    static int32_t Layers() {
        int32_t count = 0;
        for (int32_t index = 1; index < 10; ++index) count += KT_UnityRegistry().GetByID(index) != nullptr;
        return count;
    }
    std::string Log() const { return TestFolder::Read(folder.Path("LuaVMLog.txt")); }

    std::unique_ptr<cKT_Core> core;
    cKT_User* user = nullptr;
    cTeamOfTheTest team;
    // Entry k belongs to player k + 1, so unities[0] is player 1's.
    std::vector<std::unique_ptr<cKT_PlayerUnity>> unities;
};

TEST_F(LSCoreUnity, DurationsStartAtTheirDefaultsAndTakeOnlyNumbersOtherThanZero) {
    // The rows share one state and build on each other. Zero, NaN, infinity and -1e300, which no
    // float can hold, are passed over without an error and leave 30 in place, while -5 is taken.
    // The numbers read back are exact in binary, so their text can be compared.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Unity_GetPosUpdateDuration(), cKT_Unity_GetTacticUpdateDuration(), "
                 "cKT_Unity_GetStyleUpdateDuration(), cKT_Unity_GetTimeAtClubUpdateDuration()",
         .results = "300, 50, 30, 100"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(0)"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(0/0)"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(1/0)"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(-1e300)"},
        {.call = "cKT_Unity_GetStyleUpdateDuration()", .results = "30"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(-5)"},
        {.call = "cKT_Unity_SetPosUpdateDuration(12.5)"},
        {.call = "cKT_Unity_SetTacticUpdateDuration(7)"},
        {.call = "cKT_Unity_SetTimeAtClubUpdateDuration(0.25)"},
        {.call = "cKT_Unity_GetPosUpdateDuration(), cKT_Unity_GetTacticUpdateDuration(), "
                 "cKT_Unity_GetStyleUpdateDuration(), cKT_Unity_GetTimeAtClubUpdateDuration()",
         .results = "12.5, 7, -5, 0.25"},
        {.call = "cKT_Unity_SetPosUpdateDuration()", .raises = "number expected"},
    };
    RunTable(rows);
}

// A negative duration moves values away from their targets; they stay where a saved game takes them back.
TEST_F(LSCoreUnity, ANegativeDurationNeverMakesAnUnloadableRecord) {
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Unity_SetTacticUpdateDuration(-0.5)"},
        {.call = "cKT_Unity_SetStyleUpdateDuration(-0.5)"},
        {.call = "cKT_Unity_SetTimeAtClubUpdateDuration(-0.5)"},
    };
    RunTable(rows);
    cKT_PlayerUnity& unity = *unities[0];
    // Starting from the middle leaves room to drift both ways before the limits of 0 and 1 are
    // reached.
    for (float& v : unity.tactic) v = 0.5f;
    for (float& v : unity.style) v = 0.5f;
    for (int32_t day = 0; day < 4; ++day) unity.Update();
    uint8_t record[cKT_PlayerUnity::RECORD_SIZE] = {};
    unity.Serialise_Out(record);
    cKT_PlayerUnity back;
    // Loading is the real check, since a record with a value outside the limits would be refused.
    // The time at club was never raised here, and it must come back as 0 and not below.
    EXPECT_EQ(back.Serialise_In(record, sizeof record), BPC_ERR_OK);
    EXPECT_EQ(back.time_at_club, 0.0f);
    for (int32_t i = 0; i < cKT_PlayerUnity::FORMATIONS; ++i) EXPECT_EQ(back.tactic[i], unity.tactic[i]) << i;
}

TEST_F(LSCoreUnity, PositionalValuesWithinTheNineteenPositions) {
    unities[0]->positional[3] = 0.25f;
    const std::string starter = Id(1), without = Id(3), nobody = Id(9);
    // Positions run from 0 to 18. Reading 19 or -1, a player without unity or a player who does
    // not exist gives 1, the same answer as full unity.
    const std::string get[] = {Call("cKT_Unity_GetPosUnity", starter + ", 3"), Call("cKT_Unity_GetPosUnity", starter + ", 19"),
                               Call("cKT_Unity_GetPosUnity", starter + ", -1"), Call("cKT_Unity_GetPosUnity", without + ", 3"),
                               Call("cKT_Unity_GetPosUnity", nobody + ", 3"), Call("cKT_Unity_GetPosUnity", starter + ", 18")};
    const std::string set[] = {Call("cKT_Unity_SetPosUnity", starter + ", 18, 0.75"),
                               Call("cKT_Unity_SetPosUnity", starter + ", 19, 0.5"),
                               Call("cKT_Unity_SetPosUnity", without + ", 3, 0.5"),
                               Call("cKT_Unity_SetPosUnity", starter + ", 3, 1.5"),
                               Call("cKT_Unity_SetPosUnity", starter + ", 3, 0/0"),
                               Call("cKT_Unity_SetPosUnity", starter + ", 3")};
    // Order matters, as later rows read what earlier ones wrote. Writes to position 19 or to a
    // player without unity vanish silently, 1.5 and NaN record an error, and a missing value
    // raises one. The closing 0.25 shows that none of the refused writes reached position 3.
    const LS_ScriptRow rows[] = {
        {.call = get[0].c_str(), .results = "0.25"},
        {.call = get[1].c_str(), .results = "1"},
        {.call = get[2].c_str(), .results = "1"},
        {.call = get[3].c_str(), .results = "1"},
        {.call = get[4].c_str(), .results = "1"},
        {.call = set[0].c_str()},
        {.call = get[5].c_str(), .results = "0.75"},
        {.call = set[1].c_str()},
        {.call = set[2].c_str()},
        // A saved game would refuse a value outside 0..1.
        {.call = set[3].c_str(), .prints = "cLS_Core_Unity --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = set[4].c_str(), .prints = "cLS_Core_Unity --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = set[5].c_str(), .raises = "bad argument #3"},
        {.call = get[0].c_str(), .results = "0.25"},
    };
    RunTable(rows);
    for (int32_t i = 0; i < cKT_PlayerUnity::POSITIONS; ++i)
        EXPECT_EQ(unities[1]->positional[i], 0.0f) << "the other starter's " << i;
}

TEST_F(LSCoreUnity, ThePositionTableTakesTheLowByteOfAValueUpToOneHundred) {
    // Read before the first call, because three cases expect this entry unchanged. They must stay
    // ahead of the case that stores 100 in it.
    const uint8_t first = Get_Position_Suitability_Entry(0, 0);
    // The range check looks at the low byte: 356 is 256 + 100 and stores 100, 300 is 256 + 44 and
    // stores 44, while -1 becomes 255 and is refused. Row 17 and column 17 are the last.
    const struct {
        const char* call;
        const char* prints;
        int32_t row, column, stored;
    } cases[] = {
        {"cKT_Unity_PosTableSet(0, 0, 101)", "Bad Inputs for setting Unity Table Entry", 0, 0, first},
        {"cKT_Unity_PosTableSet(0, 0, -1)", "Bad Inputs for setting Unity Table Entry", 0, 0, first},
        {"cKT_Unity_PosTableSet(18, 0, 50)", "Bad Inputs for setting Unity Table Entry", 17, 0, Get_Position_Suitability_Entry(17, 0)},
        {"cKT_Unity_PosTableSet(0, -1, 50)", "Bad Inputs for setting Unity Table Entry", 0, 0, first},
        {"cKT_Unity_PosTableSet(17, 17, 0)", nullptr, 17, 17, 0},
        {"cKT_Unity_PosTableSet(0, 0, 356)", nullptr, 0, 0, 100},
        {"cKT_Unity_PosTableSet(0, 1, 300)", nullptr, 0, 1, 44},
    };
    for (const auto& c : cases) {
        const LS_ScriptRow row[] = {{.call = c.call, .prints = c.prints}};
        // One row at a time, so that the entry is read straight after its own call and before the
        // next case can change it.
        RunTable(row);
        EXPECT_EQ(Get_Position_Suitability_Entry(c.row, c.column), c.stored) << c.call;
    }
}

TEST_F(LSCoreUnity, APlayersValuesAndTheirDefaults) {
    cKT_PlayerUnity& unity = *unities[0];
    // Each family gets a different value, so a function that reads the wrong one shows up in the
    // results.
    unity.positional[kSlotPosition] = 0.5f;
    unity.tactic[kFormation] = 0.25f;
    unity.style[kStyle] = 0.75f;
    unity.time_at_club = 0.125f;
    cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
    ASSERT_NE(layer, nullptr);
    layer->weight = 0.375f;  // no function: 1.0 for every starter
    // Joins five calls into one expression whose answers come as tactic, positional, time at club,
    // style and overall. With no unity object the first four default to 1 but the overall to 0.
    const auto all = [](uint16_t player) {
        const std::string id = Id(player);
        return Call("cKT_Unity_GetTacticUnity", id) + ", " + Call("cKT_Unity_GetPositionalUnity", id) + ", " +
               Call("cKT_Unity_GetTimeAtClubUnity", id) + ", " + Call("cKT_Unity_GetStyleOfPlayUnity", id) + ", " +
               Call("cKT_Unity_GetOverall", id);
    };
    const std::string starter = all(1), without = all(3), nobody = all(9);
    const LS_ScriptRow rows[] = {
        {.call = starter.c_str(), .results = "0.25, 0.5, 0.125, 0.75, 0.375"},
        {.call = without.c_str(), .results = "1, 1, 1, 1, 0"},
        {.call = nobody.c_str(), .results = "1, 1, 1, 1, 0"},
        {.call = "cKT_Unity_GetOverall(\"cKT_User_Sack\")", .raises = "number expected"},
    };
    RunTable(rows);

    // Without a user his team is unknown: no tactic, style or overall value.
    core->users.current_user = nullptr;
    const LS_ScriptRow alone[] = {{.call = starter.c_str(), .results = "0, 0, 0.125, 0, 0"}};
    RunTable(alone);
    // Eight functions for durations, two for positional values, one for the table, five for a
    // player's values and Register make 17. A function added to the group changes this number.
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_CORE_UNITY).size(), 17u);
}

TEST_F(LSCoreUnity, RegisteringTakesThreeArgumentsAndMakesALayer) {
    // Each count of missing arguments reports a line number of its own, so the recorded line tells
    // which argument was absent. The call still returns, with 0 as the ID.
    const struct {
        const char* chunk;
        int32_t line;
    } short_lists[] = {
        {"id = cKT_Unity_Register()", 189},
        {"id = cKT_Unity_Register(\"settled\")", 204},
        {"id = cKT_Unity_Register(\"settled\", \"settled_value\")", 219},
    };
    for (const auto& c : short_lists) {
        Run(c.chunk);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_LUA_SYNTAX) << c.chunk;
        EXPECT_EQ(BPC_Error().GetLine(), c.line) << c.chunk;
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cLS_Core_Unity") << c.chunk;
        EXPECT_EQ(Global("id"), "0") << c.chunk;
    }
    const LS_ScriptRow refused[] = {
        {.call = "cKT_Unity_Register(\"settled\", \"settled_value\", 0/0)", .results = "0",
         .prints = "cLS_Core_Unity --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Unity_Register(\"settled\", {}, 1)", .raises = "bad argument #2"},
    };
    RunTable(refused);
    // None of the five refused calls may leave a layer behind; the ID expected below relies on it,
    // as the first layer made has to get index 1.
    EXPECT_EQ(Layers(), 0);

    // The layer stores the function's name, so a global of that name must exist by the time the
    // overall is asked for. It then gives 2 * 0.5 = 1.
    Run("function settled_value(id) return 0.5 end");
    const std::string made = std::to_string(cID(KTCORE_TYPEID_UnityLayer, 1).GetValue());
    const std::string overall = Call("cKT_Unity_GetOverall", Id(1));
    const LS_ScriptRow registered[] = {
        {.call = "cKT_Unity_Register(\"settled\", \"settled_value\", 2)", .results = made.c_str()},
        {.call = overall.c_str(), .results = "1"},
    };
    RunTable(registered);
    const cKT_UnityLayer* layer = KT_UnityRegistry().GetByID(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name.c_str(), "settled");
    EXPECT_STREQ(layer->function.c_str(), "settled_value");
    EXPECT_EQ(layer->weight, 2.0f);
}

// A layer's function is called with a player's ID: a binding's name there is refused, never run.
TEST_F(LSCoreUnity, ALayerNamedAfterABindingIsRefusedAndCountsAsOne) {
    Run("function wild(id) return 0/0 end");
    const std::string overall = Call("cKT_Unity_GetOverall", Id(1));
    // Each of the three layers falls back to 1, so the overall is 1 * 1 + 0.5 * 1 + 0.25 * 1 =
    // 1.75. Registering takes the names without complaint; the refusal comes when the overall is
    // worked out.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Unity_Register(\"sack\", \"cKT_User_Sack\", 1) ~= 0", .results = "true"},
        {.call = "cKT_Unity_Register(\"exit\", \"os.exit\", 0.5) ~= 0", .results = "true"},
        // A value that is no float counts as one too.
        {.call = "cKT_Unity_Register(\"wild\", \"wild\", 0.25) ~= 0", .results = "true"},
        {.call = overall.c_str(), .results = "1.75"},
    };
    RunTable(rows);
    const std::string log = Log();
    EXPECT_NE(log.find("Problem Calling LUA Function --> [cKT_User_Sack] --> Misspelled"), std::string::npos) << log;
    EXPECT_NE(log.find("Problem Calling LUA Function --> [os.exit] --> Misspelled"), std::string::npos) << log;
    // Had the first layer's function run, the user would have lost his club in both places.
    EXPECT_EQ(user->Get_Club_ID(nullptr), Club(kClub));
    EXPECT_EQ(KT_Interface_User().club, Club(kClub));
}

}  // namespace KT_UNITY_FILE
}  // namespace

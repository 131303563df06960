/** @file cLS_EventSystem_test.cpp The scripts' events, subscribers, processes and state machines on game entities. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cESYS_Base.h"
#include "cESYS_Event.h"
#include "cESYS_FSM_Factory.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_FSM_Sys.h"
#include "cESYS_Master.h"
#include "cESYS_System.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "cKT_UserList.h"
#include "cLuaProcessFactory.h"
#include "cLuaProcessor.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

constexpr uint16_t kClub = 4;

// The serialiser keeps its sections for the program's life: one pair, saving only while a test asks.
bool g_ls_event_saving = false;
// The pair stays registered after its test has ended, so a later save in the same program calls it
// too; with the flag down it writes nothing and passes the current error on. The three parts go
// out in the order in which LSEventLoad reads them back: change one order and the other has to
// follow.
int32_t LSEventSave() {
    if (!g_ls_event_saving) return BPC_Error().GetCurrent();
    cESYS_Master::Serialise_Out();
    cESYS_FSM_Factory::Serialise_Out();
    return cLuaProcessFactory::Serialise_Out();
}
// Checks the same flag as LSEventSave, so a load expects these parts just when the save wrote
// them, provided the flag does not change in between.
int32_t LSEventLoad() {
    if (!g_ls_event_saving) return BPC_Error().GetCurrent();
    cESYS_Master::Serialise_In();
    cESYS_FSM_Factory::Serialise_In();
    return cLuaProcessFactory::Serialise_In();
}

// Players 1 (`e` in the scripts) and 2 (`blank`) of a small core are the entities; the current user manages club
// 4. Scripts log what runs into gLog.
class LSEventSystem : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        for (uint16_t index : {1, 2}) {
            ASSERT_EQ(core->players.Create_Item(index), index);
            core->players.Item_At(index)->Set_ID(cID(KTCORE_TYPEID_Player, index));
        }
        cKT_Interface_User::Reset(&KT_Interface_User());
        cKT_New_User details;
        std::strcpy(details.surname, "Keeper");
        ASSERT_EQ(cKT_UserList::Add_User(core->users, details), cID(KTCORE_TYPEID_User, 1));
        core->users.current_user->Set_Club_ID(cID(KTCORE_TYPEID_Club, kClub));
        KT_Interface_User().club = cID(KTCORE_TYPEID_Club, kClub);

        // The event system reaches machines and processes through these hooks, so they are in
        // place before a script or a step can need them. The factories and the registry outlive a
        // single test and have to start empty.
        ESYS_FSM_InstallHooks();
        ESYS_SetProcessHooks({cLuaProcessor::LP_Process, cLuaProcess_ReleaseList});
        ESYS_FSM_Factory().Clear();
        ESYS_FSM_Registry().Clear();
        LUA_ProcessFactory().Clear();
        // Log joins its arguments with spaces into one entry of gLog, which the C++ Log() reads.
        // The functions below are handed to the system by name. They look up e when they run, so
        // it may be set after this script has been loaded.
        Write("lua/main.lua", R"(
gLog = {}
function Log(...) local parts = {} for i = 1, select("#", ...) do parts[i] = tostring(select(i, ...)) end
  gLog[#gLog + 1] = table.concat(parts, " ") end
function Yes(owner, extra) Log("condition", owner == e, extra) return true end
function No() Log("no") return false end
function Heard(owner, subscriber, extra) Log("heard", subscriber) end
function Started(a, b) Log("started", a == e, b) end
function Vote() return 0 end
main_ran = true
)");
        Initialise();
        // The scripts name an entity by its ID value. Player 9 is not created, so nobody is a
        // well-formed ID without an entity behind it.
        Set("e", Entity(1).GetValue());
        Set("blank", Entity(2).GetValue());
        Set("nobody", Entity(9).GetValue());
    }
    // The players drop their events, machines and processes while the factories and hooks are
    // still in place; after that these are emptied and the core goes.
    void TearDown() override {
        g_ls_event_saving = false;
        for (uint16_t index : {1, 2})
            if (cKT_Player* player = core->players.Item_At(index)) player->ESYS_Reset();
        ESYS_FSM_Factory().Clear();
        ESYS_FSM_Registry().Clear();
        LUA_ProcessFactory().Clear();
        ESYS_SetProcessHooks({});
        cKT_Interface_User::Reset(&KT_Interface_User());
        core.reset();
        LS_Session::TearDown();
    }
    static cID Entity(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
    cKT_Player& Player(uint16_t index) const { return *core->players.Item_At(index); }
    static void Set(const char* name, double value) {
        lua_pushnumber(State(), value);
        lua_setglobal(State(), name);
    }
    // Joins the entries with "; " and puts a new table in place of gLog, so a call shows what ran
    // since the one before. The script's Log picks up the new table because it looks the global up
    // whenever it runs.
    static std::string Log() {
        lua_State* L = State();
        lua_getglobal(L, "gLog");
        std::string text;
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            text += (i > 1 ? "; " : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        lua_newtable(L);
        lua_setglobal(L, "gLog");
        return text;
    }
    // Peeks at the event system, so a lookup does not create one. Null means either that the
    // player has no event system or that it has no event of that name.
    cESYS_Event* Event(uint16_t index, const char* name) const {
        cESYS_System* system = Player(index).Event_PeekSystem();
        return system != nullptr ? system->FindEvent(name) : nullptr;
    }
    std::unique_ptr<cKT_Core> core;
};

TEST_F(LSEventSystem, EventsAreAddedOnlyWithNamesAndAPeriodUpTo5000) {
    // A slip prints, sets an error and returns 0; a missing number raises; an entity that does not
    // exist gives 0 without a report. A period of 5000 is the last one taken. 0/0 is NaN, which is
    // neither below nor above a limit, so a range check has to be written to turn it down.
    const LS_ScriptRow rows[] = {
        {.call = "cEvent_Add(e, \"long\", \"Yes\", 5000)"},
        {.call = "cEvent_Add(e, \"longer\", \"Yes\", 5001)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"back\", \"Yes\", -1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"nan\", \"Yes\", 0/0)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"\", \"Yes\", 1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"x\", \"\", 1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        // The condition is called and saved by name: nothing else loads back.
        {.call = "cEvent_Add(e, \"x\", 42, 1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"x\", \"Yes()\", 1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"x\", \"a..b\", 1)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Add(e, \"dotted\", \"string.len\", 0)"},
        // A name the entity has already: the runtime's own refusal stands.
        {.call = "cEvent_Add(e, \"long\", \"Yes\", 1)", .results = "0", .prints = "row at line 1",
         .error = BPC_ERR_ALREADY_INITIALISED},
        {.call = "cEvent_Add(e, \"one\", \"Yes\", 10.9, 1)"},
        {.call = "cEvent_Add(e, \"locked\", \"Yes\", 10, true)"},
        {.call = "cEvent_Add(e, \"still\", \"Yes\", 0)"},
        {.call = "cEvent_Add(nobody, \"x\", \"Yes\", 1), cEvent_Add(0, \"x\", \"Yes\", 1)", .results = "0, 0"},
        {.call = "cEvent_Add(e, \"x\", \"Yes\")", .raises = "number expected"},
        {.call = "cEvent_Add(\"cKT_User_Sack\", \"x\", \"Yes\", 1)", .raises = "number expected"},
        // Period 0 reads as locked; the lock flag itself does not.
        {.call = "cEvent_EventIsLocked(e, \"still\"), cEvent_EventIsLocked(e, \"locked\"), cEvent_EventIsLocked(e, \"one\")",
         .results = "true, false, false"},
        {.call = "cEvent_EventIsLocked(e, \"none\"), cEvent_EventIsLocked(blank, \"x\"), cEvent_EventIsLocked(nobody, \"x\")",
         .results = "0, 0, 0"},
        {.call = "cEvent_EventIsLocked(blank, \"\")", .results = "0"},
        {.call = "cEvent_EventIsLocked(e, \"\")", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_GetExtraID(e, \"one\"), cEvent_GetExtraID(e, \"none\"), cEvent_GetExtraID(nobody, \"one\")",
         .results = "0, 0, 0"},
        {.call = "cEvent_GetExtraID(e, \"\")", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        // Without events there is nothing to delete, not even a bad name to report.
        {.call = "cEvent_Delete(blank, \"\")"},
        {.call = "cEvent_Delete(blank, {})"},
        {.call = "cEvent_Delete(e, \"\")", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Delete(e, \"long\")"},
    };
    RunTable(rows);
    ASSERT_NE(Event(1, "one"), nullptr);
    // The period 10.9 is cut to 10. The lock argument 1 does not lock, although Lua counts it as
    // true; the boolean true does.
    EXPECT_EQ(Event(1, "one")->period, 10);
    EXPECT_EQ(Event(1, "one")->locked, 0);
    EXPECT_NE(Event(1, "locked")->locked, 0);
    EXPECT_EQ(Event(1, "long"), nullptr);
    EXPECT_EQ(Player(2).Event_PeekSystem(), nullptr);
}

TEST_F(LSEventSystem, SubscribersHearAnEventWhenDueOrForced) {
    const std::string subscriber = std::to_string(cID(KTCORE_TYPEID_Club, 7).GetValue());
    const std::string subscribe = "cEvent_Subscribe(e, \"tick\", " + subscriber + ", \"Heard\")";
    const std::string heard = "heard " + subscriber;
    const std::string no_function = "cEvent_Subscribe(e, \"tick\", " + subscriber + ", \"\")";
    // The row with nobody passes the bad subscriber 5 and an empty function, yet reports nothing:
    // the missing entity ends the call before these are looked at.
    const LS_ScriptRow rows[] = {
        {.call = "cEvent_Add(e, \"tick\", \"Yes\", 2)"},
        {.call = subscribe.c_str()},
        {.call = "cEvent_Subscribe(e, \"tick\", 5, \"Heard\")", .prints = "cEvent_Subscribe::Invalid subscriber ID",
         .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Subscribe(e, \"tick\", cID_MakeID(7, 0), \"Heard\")", .prints = "cEvent_Subscribe::Invalid subscriber ID",
         .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Subscribe(e, \"\", 1, \"Heard\")", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = no_function.c_str(), .prints = "row at line 1",
         .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cEvent_Subscribe(nobody, \"tick\", 5, \"\")"},
        // The same function again would be called twice.
        {.call = subscribe.c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    ASSERT_EQ(Event(1, "tick")->subscribers.size(), 1u);

    // Due at once, then every period: the condition sees the owner, then the subscriber hears.
    Player(1).ESYS_Process();
    EXPECT_EQ(Log(), "condition true 0; " + heard);
    // After firing, a period of 2 leaves two quiet steps, so neither the condition nor the
    // subscriber is called here.
    Player(1).ESYS_Process();
    Player(1).ESYS_Process();
    EXPECT_EQ(Log(), "");

    const LS_ScriptRow force[] = {{.call = "cEvent_Force(e, \"tick\")"}, {.call = "cEvent_Force(e, \"none\")"},
                                  {.call = "cEvent_Force(e, \"\")", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX}};
    RunTable(force);
    // The condition is not in the log: a forced event goes straight to its subscribers. Forcing an
    // unknown event name does nothing and is not a slip, unlike an empty name.
    EXPECT_EQ(Log(), heard);

    const std::string unsubscribe = "cEvent_Unsubscribe(e, \"tick\", " + subscriber + ")";
    const LS_ScriptRow leave[] = {
        {.call = "cEvent_Unsubscribe(e, \"\", 1)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = unsubscribe.c_str()},
        {.call = "cEvent_Force(e, \"tick\")"},
    };
    RunTable(leave);
    EXPECT_TRUE(Event(1, "tick")->subscribers.empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(LSEventSystem, AnEventHoldsAtMost65536Subscribers) {
    const LS_ScriptRow add[] = {{.call = "cEvent_Add(e, \"crowd\", \"Yes\", 1)"}};
    RunTable(add);
    cESYS_Event* event = Event(1, "crowd");
    ASSERT_NE(event, nullptr);
    // Adds players 1 to 65535 directly, one short of the limit. Index 0 is left out because
    // cEvent_Subscribe counts an ID with it as invalid, and the cast to 16 bits loses nothing in
    // this range.
    for (uint32_t i = 1; i < static_cast<uint32_t>(cESYS_Event::MAX_SUBSCRIBERS); ++i)
        event->Subscribe("Heard", cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(i)));
    // Clubs, not players: their IDs are new to the event, so the second one is refused for the
    // limit and not as a repeated subscriber.
    const std::string last = "cEvent_Subscribe(e, \"crowd\", " + std::to_string(cID(KTCORE_TYPEID_Club, 1).GetValue()) + ", \"Heard\")";
    const std::string past = "cEvent_Subscribe(e, \"crowd\", " + std::to_string(cID(KTCORE_TYPEID_Club, 2).GetValue()) + ", \"Heard\")";
    const LS_ScriptRow rows[] = {
        {.call = last.c_str()},
        {.call = past.c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    EXPECT_EQ(event->subscribers.size(), static_cast<size_t>(cESYS_Event::MAX_SUBSCRIBERS));
}

TEST_F(LSEventSystem, ProcessesStartWithTheEntityAndTheirExtra) {
    const LS_ScriptRow rows[] = {
        {.call = "cProcessor_Add(e, \"Started\")"},
        {.call = "cProcessor_Add(e, \"Started\", 7)"},
        {.call = "cProcessor_Add(e, \"\")", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cProcessor_Add(nobody, \"Started\")"},
        {.call = "cProcessor_Add(e, \"Started\", \"x\")", .raises = "number expected"},
    };
    RunTable(rows);
    ASSERT_EQ(Player(1).Process_GetList()->size(), 2u);
    for (const cLuaProcess* process : *Player(1).Process_GetList()) {
        EXPECT_EQ(process->GetOwner(), Entity(1));
        EXPECT_EQ(process->GetExtraID(), cID(LUA_TYPEID_SS_Processor, 1));
    }
    Player(1).ESYS_Process();
    // The function gets the entity's ID and the extra value, which is 0 when none was given. The
    // processes run in the order in which they were added.
    EXPECT_EQ(Log(), "started true 0; started true 7");
    Player(1).ESYS_Process();
    EXPECT_TRUE(Player(1).Process_GetList()->empty());
}

TEST_F(LSEventSystem, StatesAreRegisteredAndTheirOpinionsKeptInOrder) {
    // Registering the same name twice gives two states. An opinion takes a state, a function, a
    // priority, a target state and optionally the steps it blocks; the state may also be given by
    // its bare index, as cID_GetIndex(s1) does. An unknown state, s1 + 100, is passed over
    // silently, while a bad target or function is a slip.
    const LS_ScriptRow rows[] = {
        {.call = "(function() s1 = cFSM_RegState(\"s\") s2 = cFSM_RegState(\"s\", \"Vote\", 0.5) return s1 ~= s2 end)()",
         .results = "true"},
        {.call = "cFSM_AddOpinion(s1, \"Vote\", 3, s2, 4)"},
        {.call = "cFSM_AddOpinion(s1, \"Vote\", 1, s2)"},
        {.call = "cFSM_AddOpinion(cID_GetIndex(s1), \"Vote\", 2, s1)"},
        // Bad opinions are slips: the state's opinions stay.
        {.call = "cFSM_AddOpinion(s1, \"f\", 1, 0)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_AddOpinion(s1, \"\", 1, s2)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_AddOpinion(s1, {}, 1, s2)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_AddOpinion(s1, \"Vote\", 1, cID_MakeID(gID.type_CORE_PLAYER, 1))", .prints = "row at line 1",
         .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_AddOpinion(s1 + 100, \"Vote\", 1, s2)"},
        {.call = "cFSM_RegState()", .raises = "string expected"},
    };
    RunTable(rows);
    lua_State* L = State();
    lua_getglobal(L, "s1");
    const cID s1 = cID::FromValue(static_cast<uint32_t>(lua_tonumber(L, -1)));
    lua_getglobal(L, "s2");
    const cID s2 = cID::FromValue(static_cast<uint32_t>(lua_tonumber(L, -1)));
    lua_pop(L, 2);
    const cESYS_FSM_StateReg* first = ESYS_FSM_Registry().Find(s1);
    const cESYS_FSM_StateReg* second = ESYS_FSM_Registry().Find(s2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s1.GetTypeIndex(), KTCORE_TYPEID_FSM_State);
    // A state registered by name alone gets the weight 0.9 and no function.
    EXPECT_FLOAT_EQ(first->weight, 0.9f);
    EXPECT_TRUE(first->function.IsEmpty());
    EXPECT_FLOAT_EQ(second->weight, 0.5f);
    EXPECT_STREQ(second->function.c_str(), "Vote");
    ASSERT_EQ(first->opinions.size(), 3u);
    std::vector<uint32_t> orders;
    for (const cESYS_FSM_Opinion& opinion : first->opinions) orders.push_back(opinion.priority);
    EXPECT_EQ(orders, (std::vector<uint32_t>{1, 2, 3}));
    // The opinions were added with priorities 3, 1, 2 and are kept as 1, 2, 3. Index 2 is
    // therefore the first one added, with its 4 block steps, and index 1 is the one aimed at s1
    // itself.
    EXPECT_EQ(first->opinions[2].block_steps, 4);
    EXPECT_EQ(first->opinions[1].target, s1);
}

TEST_F(LSEventSystem, MachinesTakeExactlyTheirArgumentsAndAWrongCountIsASlip) {
    // With the right count, the entity is looked up before the state is read: the table {} passes
    // unnoticed for nobody but raises for e.
    const LS_ScriptRow rows[] = {
        {.call = "(function() a = cFSM_RegState(\"a\") b = cFSM_RegState(\"b\") end)()"},
        {.call = "cFSM_SetState(e, a)"},
        {.call = "cFSM_PushState(e, b)"},
        // Counted before anything is read: not even the string in the entity's place raises.
        {.call = "cFSM_PopState(e, 1)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_PopState(\"cKT_User_Sack\", 1)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_SetState(e)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_PushState(e, a, 1)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_ClearState()", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_Dump(e, e)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cFSM_SetState(nobody, {})"},
        {.call = "cFSM_SetState(e, {})", .raises = "number expected"},
    };
    RunTable(rows);
    ASSERT_NE(Player(1).fsm, nullptr);
    // The one push is still there: the PopState calls with a wrong count took nothing off, and the
    // PushState call with an extra argument put nothing on.
    EXPECT_EQ(Player(1).fsm->stack.size(), 1u);
    // The slips left the game running: the next step runs the machine.
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_EQ(Player(1).ESYS_Process(), BPC_ERR_OK);
    // cFSM_Dump takes the machine off the entity: fsm was set before and is null afterwards.
    // Clearing or popping blank, which was given no machine, is not a slip.
    const LS_ScriptRow dump[] = {{.call = "cFSM_Dump(e)"}, {.call = "cFSM_ClearState(blank)"}, {.call = "cFSM_PopState(blank)"}};
    RunTable(dump);
    EXPECT_EQ(Player(1).fsm, nullptr);
}

// Names of C functions and library functions given as script functions are refused when called, also after the
// game is saved and loaded; the user keeps his club.
TEST_F(LSEventSystem, NamesOfCFunctionsRunNothingBeforeOrAfterASave) {
    // The static makes Register run once in the program, even when the test is repeated; a second
    // call would register the same pair again.
    static const bool registered = SS_System().Register(LSEventLoad, LSEventSave) == BPC_ERR_OK;
    ASSERT_TRUE(registered);
    // Names shaped like a function are taken when they are added, and the refusal comes when one
    // is called. cProcessor_Add calls its function at once, so its error shows in this table,
    // while the others wait for run_due.
    const LS_ScriptRow rows[] = {
        {.call = "cEvent_Add(e, \"sack\", \"cKT_User_Sack\", 1)"},
        {.call = "cEvent_Add(e, \"exit\", \"Yes\", 1)"},
        {.call = "cEvent_Subscribe(e, \"exit\", e, \"os.exit\")"},
        // Refused by the VM's script-only call, which logs it.
        {.call = "cProcessor_Add(e, \"loadstring\")", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "(function() io_state = cFSM_RegState(\"io\", \"io.open\") cFSM_SetState(e, io_state) end)()"},
    };
    RunTable(rows);
    const auto run_due = [this] {
        for (int step = 0; step < 3; ++step) {
            Player(1).ESYS_Process();
            // A refused call leaves an error set, so it is cleared before the next step.
            BPC_Error().ResetForTests();
        }
        EXPECT_EQ(KT_Interface_User().club, cID(KTCORE_TYPEID_Club, kClub));
        EXPECT_EQ(core->users.current_user->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, kClub));
        // With a period of 1 the exit event fires in the first and third step, which gives two
        // entries. Had os.exit run, the test program would have ended.
        EXPECT_EQ(Log(), "condition true 0; condition true 0");
    };
    EXPECT_TRUE(Player(1).Process_GetList()->empty());
    run_due();

    // A save naming a C function as a condition is refused when loaded; without it, the game comes back and its
    // names still run nothing.
    g_ls_event_saving = true;
    std::vector<uint8_t> buffer(1 << 16);
    const std::string save = folder.Path("game.sav");
    // Empties the player and both factories between save and load, so what is found afterwards
    // came from the file. The state registry is left alone, which keeps io_state registered for
    // the second round.
    const auto save_and_load = [&] {
        EXPECT_EQ(SaveGame(save, buffer), BPC_ERR_OK);
        Player(1).ESYS_Reset();
        ESYS_FSM_Factory().Clear();
        LUA_ProcessFactory().Clear();
        return LoadGame(save, buffer);
    };
    // The sack event is part of this save and its condition names a C function, so the load fails
    // and the event does not come back. The error and the log are then cleared for the second try.
    EXPECT_EQ(save_and_load(), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(Event(1, "sack"), nullptr);
    BPC_Error().ResetForTests();
    Log();

    const LS_ScriptRow again[] = {
        {.call = "cEvent_Add(e, \"exit\", \"Yes\", 1)"},
        {.call = "cEvent_Subscribe(e, \"exit\", e, \"os.exit\")"},
        {.call = "cFSM_SetState(e, io_state)"},
    };
    RunTable(again);
    ASSERT_EQ(save_and_load(), BPC_ERR_OK);
    ASSERT_NE(Event(1, "exit"), nullptr);
    // A subscriber's function name passes the load even when it names a C function, unlike a
    // condition's. It is turned down when the event calls it, in run_due below.
    EXPECT_STREQ(Event(1, "exit")->subscribers.at(0).function.c_str(), "os.exit");
    run_due();
}

}  // namespace KT_UNITY_FILE
}  // namespace

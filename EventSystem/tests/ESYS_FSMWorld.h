/** @file ESYS_FSMWorld.h Entities with state machines: the Lua VM, fresh state and machine registries, saving. */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ESYS_LuaSession.h"
#include "ESYS_SaveWorld.h"
#include "cBPC_Logger.h"
#include "cESYS_FSM_Factory.h"
#include "cESYS_FSM_Registry.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace esys_test {

// Scripts log what they see into gLog; LogText() joins it with commas.
inline constexpr const char* FSM_SCRIPT_BASE = R"(
gLog = {}
function Log(text) gLog[#gLog + 1] = tostring(text) end
function LogText() return table.concat(gLog, ",") end
function ClearLog() gLog = {} end
)";

// Sets up saving, the Lua VM and empty state, machine and process registries for each test, and
// offers shorthands for registering states and reading back what scripts did. Scripts append to a
// Lua-side log that Log fetches as one string. SetUp starts the VM before anything that uses it,
// and TearDown empties the registries while the VM still runs.
class FSMTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        lua.Start(folder);
        // A failed assertion inside Start only leaves Start, so it has to be checked here to stop
        // SetUp as well.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(KTCORE_TYPEID_FSM_State, 0);
        ESYS_FSM_InstallHooks();
        ESYS_FSM_Factory().Clear();
        ESYS_FSM_Registry().Clear();
        LUA_ProcessFactory().Clear();
        Run(FSM_SCRIPT_BASE);
    }
    void TearDown() override {
        ESYS_FSM_Factory().Clear();
        ESYS_FSM_Registry().Clear();
        LUA_ProcessFactory().Clear();
        lua.Stop();
        SaveTest::TearDown();
    }

    static void Run(const std::string& script) { LuaSession::Run(script); }
    // The joined log must fit the 2048-byte buffer. Its zero fill makes the result empty if the
    // call writes nothing.
    std::string Log() {
        char text[2048] = {};
        cLuaVM::Call(&LUA_VM(), "LogText", ">s", text, static_cast<int32_t>(sizeof text));
        return text;
    }
    void ClearLog() { cLuaVM::Call(&LUA_VM(), "ClearLog", ""); }
    // The value passes through a float, so a Lua 0.1 does not compare equal to the double 0.1.
    double Number(const char* name) {
        float value = 0.0f;
        LUA_VM().GetData_Float(name, value);
        return value;
    }

    // Gives a default cID when the registry refuses the state.
    cID State(const char* name, const char* function, float weight = 0.9f) {
        cESYS_FSM_StateReg* state = ESYS_FSM_Registry().Register(name, function, weight);
        return state != nullptr ? state->id : cID();
    }
    // Only for states already registered, since the lookup's result is dereferenced directly.
    cESYS_FSM_StateReg& Reg(cID state) { return *ESYS_FSM_Registry().Find(state); }

    // The registered state IDs of a machine's stack, bottom first.
    static std::vector<cID> Stack(const cESYS_FSM_Sys* machine) {
        std::vector<cID> states;
        if (machine == nullptr) return states;
        for (const cESYS_FSM_StateInstance* instance : machine->stack) states.push_back(instance->state);
        return states;
    }

    LuaSession lua;
};

}  // namespace esys_test

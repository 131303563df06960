/** @file LS_Handles_test.cpp A handle answers only while its object exists and only to bindings of its kind. */
#include <gtest/gtest.h>

#include <memory>

#include "LS_Handles.h"
#include "LS_ScriptTable.h"
#include "cESYS_MemoryBase.h"
#include "cKT_IMBase.h"
#include "cUI_Base.h"
#include "cZE_Node.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Stand-ins for the bindings of each kind: true when the handle reached the object.
template <int32_t Kind>
int Reaches(lua_State* L) {
    lua_pushboolean(L, LS_ToHandle(L, 1, Kind) != nullptr);
    return 1;
}

class LSHandles : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        lua_State* L = State();
        lua_register(L, "ui", Reaches<BPC_HANDLE_UI_ELEMENT>);
        lua_register(L, "node", Reaches<BPC_HANDLE_ZE_NODE>);
        lua_register(L, "message", Reaches<BPC_HANDLE_MESSAGE>);
        lua_register(L, "memory", Reaches<BPC_HANDLE_MEMORY>);
    }
    static void SetHandle(const char* name, void* address) {
        lua_pushlightuserdata(State(), address);
        lua_setglobal(State(), name);
    }
};

TEST_F(LSHandles, EachKindReachesOnlyItsOwnLiveObjects) {
    auto element = std::make_unique<cUI_Base>();
    auto node = std::make_unique<cZE_Node>();
    auto message = std::make_unique<cKT_IMBase>();
    auto memory = std::make_unique<cESYS_MemoryBase>();
    SetHandle("E", static_cast<cUI_Base*>(element.get()));
    SetHandle("N", node.get());
    SetHandle("M", message.get());
    SetHandle("Y", memory.get());
    // A copied memory is an object of its own.
    auto copy = std::make_unique<cESYS_MemoryBase>(*memory);
    SetHandle("C", copy.get());
    SetHandle("NULL", nullptr);
    lua_newuserdata(State(), 8);
    lua_setglobal(State(), "FULL");

    const LS_ScriptRow rows[] = {
        {"ui(E), node(N), message(M), memory(Y), memory(C)", "true, true, true, true, true"},
        {"ui(Y), ui(N), ui(M), node(E), message(Y), memory(E)", "false, false, false, false, false, false"},
        {"ui(NULL), ui(FULL), ui(1), ui(\"E\"), ui({}), ui(nil), ui()", "false, false, false, false, false, false, false"},
    };
    RunTable(rows);

    // Deleted after the handle reached Lua: the script still holds the address, the binding no longer answers.
    element.reset();
    memory.reset();
    const LS_ScriptRow after[] = {
        {"ui(E), memory(Y), memory(C), node(N)", "false, false, true, true"},
    };
    RunTable(after);
}

}  // namespace KT_UNITY_FILE
}  // namespace

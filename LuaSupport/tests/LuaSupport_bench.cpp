/** @file LuaSupport_bench.cpp The cost of one binding call from Lua: an ID read, and a handle checked against the live table. */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "LS_Arguments.h"
#include "LS_Handles.h"
#include "cLuaVM.h"
#include "cUI_Base.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr int kCalls = 1000000;

// Shaped as the ID getters are: one checked ID argument, one number back.
int BenchIDType(lua_State* L) {
    lua_pushnumber(L, LS_CheckID(L, 1).GetTypeIndex());
    return 1;
}

// Shaped as the element getters are: the handle checked live and of its kind, then one flag read.
int BenchUIActive(lua_State* L) {
    const auto* element = static_cast<cUI_Base*>(LS_ToHandle(L, 1, BPC_HANDLE_UI_ELEMENT));
    lua_pushboolean(L, element != nullptr && element->IsActive());
    return 1;
}

// Runs `loop` (a chunk that makes kCalls calls) once per iteration on a state with the game's libraries.
void RunLoop(benchmark::State& state, lua_State* L, const char* loop) {
    if (luaL_loadstring(L, loop) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_IDCall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    cLuaVM::RegisterFunctionList(L);
    lua_register(L, "cID_GetType", BenchIDType);
    RunLoop(state, L, "local n = 0 for i = 1, 1000000 do n = n + cID_GetType(0x1B5B0001) end return n");
    lua_close(L);
}
BENCHMARK(BM_IDCall)->Unit(benchmark::kMillisecond);

void BM_HandleCall(benchmark::State& state) {
    auto element = std::make_unique<cUI_Base>();
    // A live table of a busy game: many elements, nodes and memories besides the one asked about.
    std::vector<std::unique_ptr<cUI_Base>> others;
    for (int i = 0; i < 5000; ++i) others.push_back(std::make_unique<cUI_Base>());
    lua_State* L = luaL_newstate();
    cLuaVM::RegisterFunctionList(L);
    lua_register(L, "cUI_GetActive", BenchUIActive);
    lua_pushlightuserdata(L, static_cast<cUI_Base*>(element.get()));
    lua_setglobal(L, "E");
    RunLoop(state, L, "local n = 0 for i = 1, 1000000 do if cUI_GetActive(E) then n = n + 1 end end return n");
    lua_close(L);
}
BENCHMARK(BM_HandleCall)->Unit(benchmark::kMillisecond);

}  // namespace KT_UNITY_FILE
}  // namespace

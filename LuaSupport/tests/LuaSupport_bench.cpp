/** @file LuaSupport_bench.cpp The cost of one binding call from Lua: an ID read, a handle checked against the live table, a script's round of memory questions, a script's search over every player of the large world, and the values of all its players. */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_LargeWorld.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Handles.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "cKT_TypeInfo.h"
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

// Runs `loop` (a chunk that makes `calls` calls) once per iteration on a state with the game's libraries.
void RunLoop(benchmark::State& state, lua_State* L, const char* loop, int calls = kCalls) {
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
    state.SetItemsProcessed(state.iterations() * calls);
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

// A player with a long memory.
class BenchRememberer : public cESYS_Base {
public:
    void Get_ID(cID* out) const override { *out = cID(KTCORE_TYPEID_Player, 1); }
    void Set_ID(cID) override {}
};
BenchRememberer* g_bench_rememberer = nullptr;

constexpr KT_GameTime kBenchNow = 110000000;
constexpr int kMemoryRounds = 1000;

// What a daily script asks of one player: his memories of ten kinds into a table, those of the last week, and the
// kind most on his mind; 2,000 memories of twenty kinds spread over two months.
void BM_MemoryRound(benchmark::State& state) {
    BPC_System().GetTypes().Initialise();
    BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, [](const cID*) -> void* { return g_bench_rememberer; });
    ESYS_SetClock([] { return kBenchNow; });
    ESYS_MemoryRegistry().Clear();
    std::vector<cID> kinds;
    for (int k = 0; k < 20; ++k) {
        const cESYS_MemoryReg* kind = ESYS_MemoryRegistry().Register("kind", 9, 365, 0);
        if (kind == nullptr) {
            state.SkipWithError("no memory kind");
            return;
        }
        kinds.push_back(kind->id);
    }
    auto entity = std::make_unique<BenchRememberer>();
    g_bench_rememberer = entity.get();
    for (int m = 0; m < 2000; ++m)
        entity->Memory_AddFloat(kinds[static_cast<size_t>(m % 20)], 1.0f, static_cast<float>(m % 7) - 3.0f);
    // Stamps over the two months before now.
    for (size_t m = 0; m < entity->memory_system->memories.size(); ++m)
        entity->memory_system->memories[m]->timestamp = kBenchNow - static_cast<KT_GameTime>((2000 - m) * 43);

    lua_State* L = luaL_newstate();
    cLuaVM::RegisterFunctionList(L);
    for (const LS_Function& f : LS_Group_Functions(LS_GROUP_CORE_MEMORY)) lua_register(L, f.name, f.function);
    lua_newtable(L);
    for (int k = 0; k < 10; ++k) {
        lua_pushnumber(L, k + 1);
        lua_pushnumber(L, kinds[static_cast<size_t>(k * 2)].GetValue());
        lua_settable(L, -3);
    }
    lua_setglobal(L, "K");
    lua_pushnumber(L, cID(KTCORE_TYPEID_Player, 1).GetValue());
    lua_setglobal(L, "P");
    const std::string loop = "local n, t = 0, {} for i = 1, " + std::to_string(kMemoryRounds) +
                             " do n = n + cKT_Memory_QueryTotal(P, K, t) + cKT_Memory_QueryTotalWithinDays(P, K, 7) + "
                             "cKT_Memory_MoraleMostPrevalent(P) end return n";
    RunLoop(state, L, loop.c_str(), kMemoryRounds);
    lua_close(L);
    g_bench_rememberer = nullptr;
    entity.reset();
    ESYS_MemoryRegistry().Clear();
    ESYS_SetClock(nullptr);
}
BENCHMARK(BM_MemoryRound)->Unit(benchmark::kMillisecond);

// One search as a script makes it: every player of the large world, those older than 25 into a table.
void BM_ScriptSearch(benchmark::State& state) {
    static large_world::Data data;
    BPC_System().GetTypes().Initialise();
    KT_TypeInfo();
    cKT_TypeInfo::Register_Resolvers();
    auto core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
    if (!large_world::Load(*core, data) || cFS_System::Initialise() != BPC_ERR_OK ||
        cKT_TypeInfo::Register_Filter_Fields() != BPC_ERR_OK) {
        state.SkipWithError("the world or the filter fields failed");
        return;
    }
    lua_State* L = luaL_newstate();
    cLuaVM::RegisterFunctionList(L);
    for (const LS_Function& f : LS_Group_Functions(LS_GROUP_FILTER)) lua_register(L, f.name, f.function);
    lua_pushnumber(L, KTCORE_TYPEID_Player);
    lua_setglobal(L, "T");
    lua_pushnumber(L, cID(KTCORE_TYPEID_Player, 0).GetValue());
    lua_setglobal(L, "P");
    RunLoop(state, L,
            "local t = {} FS_Filter_What(T) FS_Filter_From(P) FS_Filter_Criteria(\"PERSON_AGE\", \"GREATER\", 25) "
            "FS_Filter_To(t) FS_Filter_Execute() return #t",
            1);
    state.counters["players"] = core->players.GetCount();
    lua_close(L);
    cFS_System::GetGlobalForm().Reset();
    cFS_System::ClearFields();
    large_world::Unload(*core);
}
BENCHMARK(BM_ScriptSearch)->Unit(benchmark::kMillisecond);

// A script values every player of the large world, as the scripts value whole squads, with no value cached.
void BM_ScriptValues(benchmark::State& state) {
    static large_world::Data data;
    BPC_System().GetTypes().Initialise();
    KT_TypeInfo();
    cKT_TypeInfo::Register_Resolvers();
    auto core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
    if (!large_world::Load(*core, data)) {
        state.SkipWithError("the world failed");
        return;
    }
    lua_State* L = luaL_newstate();
    cLuaVM::RegisterFunctionList(L);
    for (const LS_Function& f : LS_Group_Functions(LS_GROUP_CORE_PLAYER)) lua_register(L, f.name, f.function);
    lua_newtable(L);
    int count = 0;
    for (int32_t line = 1; line < core->players.GetCapacity(); ++line) {
        cKT_Player* player = core->players.Item_At(line);
        if (player == nullptr) continue;
        player->Set_Value_Cache(-1);
        cID id;
        player->Get_ID(&id);
        lua_pushnumber(L, id.GetValue());
        lua_rawseti(L, -2, ++count);
    }
    lua_setglobal(L, "PLAYERS");
    RunLoop(state, L, "local v = 0 for i = 1, #PLAYERS do v = v + cKT_Player_GetValue(PLAYERS[i]) end return v", count);
    state.counters["players"] = count;
    lua_close(L);
    large_world::Unload(*core);
}
BENCHMARK(BM_ScriptValues)->Unit(benchmark::kMillisecond);

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cLuaPersist_bench.cpp Cost of saving and restoring a suspended script process with its data. */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cLuaPersist.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Times saving and restoring of one coroutine that is stopped inside a pairs loop over a table of
// records. A temporary folder holds the script, because functions are restored by script file;
// NewState runs it and leaves the stopped coroutine on the stack. PushPermanents then adds the
// table that stands in for library objects, keyed by object for saving and by number for
// restoring. The restoring benchmark makes its image once, outside the timed loop, and the byte
// rate of both comes from the image size.
const char* const kScript = R"(
function worker(state)
    local seen = 0
    while true do
        for name, entry in pairs(state.entries) do
            seen = seen + entry.value
            coroutine.yield(name)
        end
    end
end

function make_state(n)
    local state = {entries = {}}
    for i = 1, n do state.entries["entry" .. i] = {value = i, tags = {"a", "b", i}, owner = state} end
    return state
end
)";

class cScriptFolder {
public:
    cScriptFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kt-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // buffer.
        path = mkdtemp(pattern.data());
        std::ofstream(path / "process.lua") << kScript;
    }
    ~cScriptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// A state with one process suspended in a pairs loop over `entries` records.
lua_State* NewState(const cScriptFolder& folder, int entries) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dofile(L, (folder.path / "process.lua").c_str());
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "create");
    lua_getglobal(L, "worker");
    lua_call(L, 1, 1);
    lua_getglobal(L, "make_state");
    lua_pushnumber(L, entries);
    lua_call(L, 1, 1);
    lua_State* co = lua_tothread(L, -2);
    lua_xmove(L, co, 1);
    lua_resume(co, 1);
    // Drops the name that the first yield passed out.
    lua_settop(co, 0);
    lua_replace(L, -2);  // leaves the coroutine
    return L;
}

// Both directions must number the same objects alike: _G 1, coroutine 2, pairs 3, yield 4, and the
// iterator that pairs returns 5. The suspended loop holds that iterator on the coroutine's stack,
// so it needs a number too.
void PushPermanents(lua_State* L, bool saving) {
    lua_newtable(L);
    const char* names[] = {"_G", "coroutine", "pairs"};
    int number = 1;
    for (const char* name : names) {
        lua_getglobal(L, name);
        if (saving) {
            lua_pushnumber(L, number);
        } else {
            lua_pushnumber(L, number);
            lua_insert(L, -2);
        }
        lua_rawset(L, -3);
        ++number;
    }
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "yield");
    lua_remove(L, -2);
    lua_pushnumber(L, number++);
    if (!saving) lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_getglobal(L, "pairs");
    lua_newtable(L);
    lua_call(L, 1, 1);
    lua_pushnumber(L, number);
    if (!saving) lua_insert(L, -2);
    lua_rawset(L, -3);
}

void BM_PersistProcess(benchmark::State& state) {
    cScriptFolder folder;
    lua_State* L = NewState(folder, int(state.range(0)));
    PushPermanents(L, true);
    std::string image, error;
    for (auto _ : state) {
        if (!cLuaPersist::Persist(L, -1, -2, folder.path.string(), image, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    lua_close(L);
}
BENCHMARK(BM_PersistProcess)->Arg(10)->Arg(1000);

void BM_UnpersistProcess(benchmark::State& state) {
    cScriptFolder folder;
    lua_State* L = NewState(folder, int(state.range(0)));
    PushPermanents(L, true);
    std::string image, error;
    cLuaPersist::Persist(L, -1, -2, folder.path.string(), image, error);
    // Clears the coroutine and the saving table, so that the restoring table is at -1 below.
    lua_settop(L, 0);
    PushPermanents(L, false);
    for (auto _ : state) {
        if (!cLuaPersist::Unpersist(L, -1, image.data(), image.size(), folder.path.string(), error)) {
            state.SkipWithError(error.c_str());
        }
        // Takes off the restored coroutine, which brings the table back to -1 for the next round.
        lua_pop(L, 1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    lua_close(L);
}
BENCHMARK(BM_UnpersistProcess)->Arg(10)->Arg(1000);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

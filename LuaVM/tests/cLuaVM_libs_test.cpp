/** @file cLuaVM_libs_test.cpp The game's Lua state holds nothing that reaches files, processes or compiled texts. */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "LuaProcessFixture.h"
#include "cLuaPersist.h"
#include "lualib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using lua_process_test::LuaProcessFixture;

namespace {

// Every C function a full Lua state offers that reads or writes files, runs commands, compiles texts, reaches
// function environments or the debug interface, or saves and restores script state.
std::set<lua_CFunction> PowerfulNatives() {
    // Collects the addresses of the C functions, not their names. A library function has the same
    // address in every state of the program, so the result can be compared with what the game's
    // state reaches under whatever name.
    std::set<lua_CFunction> found;
    // A throwaway state with the full libraries, because the game's state is the one under test
    // and lacks many of these functions.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaopen_persist(L);
    lua_pop(L, 1);
    const auto add = [&](const char* table, const char* name) {
        if (table != nullptr) {
            lua_getglobal(L, table);
            lua_getfield(L, -1, name);
        } else {
            lua_getglobal(L, name);
        }
        // A name that is absent or is no C function is passed over, so the set holds only
        // functions that really exist.
        if (lua_iscfunction(L, -1)) found.insert(lua_tocfunction(L, -1));
        lua_settop(L, 0);
    };
    for (const char* library : {"io", "debug", "package", "persist"}) {
        lua_getglobal(L, library);
        lua_pushnil(L);
        // The library table sits at index 1 because the stack was empty before. Popping just the
        // value leaves the key that lua_next needs to find the next entry.
        while (lua_next(L, 1) != 0) {
            if (lua_iscfunction(L, -1)) found.insert(lua_tocfunction(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
    }
    for (const char* name : {"execute", "remove", "rename", "exit", "getenv", "tmpname", "setlocale"}) add("os", name);
    for (const char* name : {"dofile", "load", "loadfile", "loadstring", "require", "module", "setfenv", "getfenv",
                             "newproxy", "collectgarbage"}) {
        add(nullptr, name);
    }
    // The file handles' methods, and the package loaders.
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_FILEHANDLE);
    // The methods of open files are not in the io table; they are reached through the metatable
    // that the io library keeps in the registry.
    lua_getfield(L, -1, "__index");
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_iscfunction(L, -1)) found.insert(lua_tocfunction(L, -1));
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    for (int i = 1; i <= 4; ++i) {
        lua_rawgeti(L, -1, i);
        if (lua_iscfunction(L, -1)) found.insert(lua_tocfunction(L, -1));
        lua_pop(L, 1);
    }
    // The set stays usable after the close, since it holds addresses of compiled functions and
    // nothing owned by the state.
    lua_close(L);
    return found;
}

// Walks everything reachable from the value on top of the stack: table keys, values and metatables, function
// environments and upvalues, userdata metatables and environments. Records each C function with a path to it.
class cReachWalk {
public:
    // The table of visited objects stays on the Lua stack at the index remembered here. Whoever
    // uses the walk must not pop below it until the last Walk is done.
    explicit cReachWalk(lua_State* L) : L(L) {
        lua_newtable(L);
        seen = lua_gettop(L);
    }
    // Looks at the value on top and leaves it there, with the stack as deep as before. The
    // recursion depends on that balance, since each caller pops exactly what it pushed.
    void Walk(const std::string& path) {
        // An absolute index, because the pushes below would shift a relative one.
        const int v = lua_gettop(L);
        const int type = lua_type(L, v);
        if (type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA && type != LUA_TTHREAD) return;
        lua_pushvalue(L, v);
        lua_rawget(L, seen);
        const bool known = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (known) return;
        // Marked before going deeper, or a cycle such as _G holding itself as _G._G would never
        // end. An object is therefore expanded once, and its keys are recorded under the first
        // path that reached it.
        lua_pushvalue(L, v);
        lua_pushboolean(L, 1);
        lua_rawset(L, seen);
        if (lua_iscfunction(L, v)) natives[lua_tocfunction(L, v)] = path;
        if (type == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, v) != 0) {
                // Only real strings are read with lua_tostring. On a number key it would change
                // the key in place and confuse the following lua_next.
                const std::string key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "?";
                if (lua_type(L, -2) == LUA_TSTRING) keys.insert(path + "." + key);
                Walk(path + "." + key);
                lua_pop(L, 1);
                // A key may itself be a table or function, so it is walked as well. The copy is
                // walked and popped, and the original stays for lua_next.
                lua_pushvalue(L, -1);
                Walk(path + "[key]");
                lua_pop(L, 1);
            }
        }
        if (type == LUA_TFUNCTION) {
            // Upvalues are counted from 1, and lua_getupvalue pushes nothing when it returns null,
            // so nothing is left to pop after the loop.
            for (int i = 1; lua_getupvalue(L, v, i) != nullptr; ++i) {
                Walk(path + "<upvalue>");
                lua_pop(L, 1);
            }
        }
        if (type == LUA_TFUNCTION || type == LUA_TUSERDATA) {
            // A function can reach its environment's globals even if they are not in _G, so the
            // environment counts as reachable.
            lua_getfenv(L, v);
            Walk(path + "<environment>");
            lua_pop(L, 1);
        }
        // lua_getmetatable pushes a value only when it returns non-zero, so the pop belongs inside
        // the branch.
        if (lua_getmetatable(L, v)) {
            Walk(path + "<metatable>");
            lua_pop(L, 1);
        }
    }

    // One path per function address, used to say in a failure message where the function was
    // found.
    std::map<lua_CFunction, std::string> natives;
    std::set<std::string> keys;

private:
    lua_State* L;
    int seen = 0;
};

// Counts how often the native really ran, which a return code alone would not prove.
int g_probe_calls = 0;
int Probe(lua_State*) {
    ++g_probe_calls;
    return 0;
}

class LuaGameStateTest : public LuaProcessFixture {
protected:
    // The script folder has to exist and be set as root before a test calls dofile or require. The
    // lib folder inside it serves the dotted module name.
    void SetUp() override {
        LuaProcessFixture::SetUp();
        std::filesystem::create_directories(folder.Path("scripts/lib"));
        LUA_ProcessFactory().SetScriptRoot(folder.Path("scripts").c_str());
    }
    // Runs a chunk; "" when it ran, else its error message.
    std::string Try(const std::string& chunk) {
        lua_State* L = LUA_MainState();
        std::string error;
        // The message is copied into the string before the stack is cleared, because the text
        // belongs to the Lua value on that stack.
        if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }
};

// Compares by address, so a dangerous function kept under another name or hidden in an upvalue is
// found too. The name checks that follow cover what addresses cannot: which keys exist.
TEST_F(LuaGameStateTest, NothingReachableFromTheGlobalsOrThePermanentsReachesFilesProcessesOrCode) {
    lua_State* L = LUA_MainState();
    cReachWalk walk(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    walk.Walk("_G");
    lua_pop(L, 1);
    lua_pushliteral(L, "");
    walk.Walk("<text>");
    lua_pop(L, 1);
    // The permanents: every reserved name, with the pairs and ipairs iterators.
    for (const cBPC_String& name : LUA_VM().GetNames()) {
        // Resolves a dotted name part by part. For a name that is no longer there, t ends as nil
        // or false, and Walk returns at once for such a value.
        ASSERT_EQ(luaL_loadstring(L, "local t = _G for part in (...):gmatch('[^.]+') do t = type(t) == 'table' and t[part] end return t"), 0);
        lua_pushstring(L, name.c_str());
        lua_call(L, 1, 1);
        walk.Walk(name.c_str());
        lua_pop(L, 1);
    }
    ASSERT_EQ(luaL_dostring(L, "return pairs({}), ipairs({})"), 0);
    walk.Walk("<ipairs iterator>");
    lua_pop(L, 1);
    walk.Walk("<pairs iterator>");
    // This also drops the walk's table of visited objects, so Walk must not be called after it.
    lua_settop(L, 0);

    // Without this lower bound a walk that reached nothing would pass the search below.
    ASSERT_GT(walk.natives.size(), 40u);  // the walk reached the libraries
    // The set also contains the stock dofile, require and collectgarbage. The game's state may
    // offer these names, but not with the stock functions behind them.
    for (lua_CFunction native : PowerfulNatives()) {
        const auto found = walk.natives.find(native);
        EXPECT_TRUE(found == walk.natives.end()) << "reachable at " << found->second;
    }
    for (const char* name : {"_G.io", "_G.debug", "_G.package", "_G.pluto", "_G.load", "_G.loadstring", "_G.loadfile",
                             "_G.setfenv", "_G.getfenv", "_G.newproxy", "_G.module", "_G.os.execute", "_G.os.remove",
                             "_G.os.rename", "_G.os.exit", "_G.os.getenv", "_G.os.tmpname"}) {
        EXPECT_EQ(walk.keys.count(name), 0u) << name;
    }
    for (const char* name : {"_G.os.time", "_G.os.clock", "_G.os.date", "_G.os.difftime", "_G.dofile", "_G.require",
                             "_G.string.upper", "_G.coroutine.yield"}) {
        EXPECT_EQ(walk.keys.count(name), 1u) << name;
    }
    // The removed names keep their places, so that the permanents' numbering is unchanged.
    ASSERT_EQ(LUA_VM().GetNames().size(), 47u);
    // These positions are counted from 0. Taking a removed name out of the list would shift the
    // ones after it.
    EXPECT_EQ(LUA_VM().GetNames()[12], "io");
    EXPECT_EQ(LUA_VM().GetNames()[44], "pluto");
}

// The stock function can also stop or retune the collector. Here "count" is the one accepted
// option, and even a call without arguments is refused, although it would normally mean a full
// collection.
TEST_F(LuaGameStateTest, CollectGarbageAnswersTheMemoryInUseOnly) {
    EXPECT_EQ(Try("KB = collectgarbage('count') assert(type(KB) == 'number' and KB > 0)"), "");
    for (const char* call : {"collectgarbage()", "collectgarbage('collect')", "collectgarbage('stop')",
                             "collectgarbage('setpause', 1000)"}) {
        EXPECT_NE(Try(call).find("only \"count\""), std::string::npos) << call;
    }
}

TEST_F(LuaGameStateTest, DofileAndRequireRunOnlySourceScriptsOfTheScriptFolder) {
    // LOADS counts how often the module body runs, and the three dots give the name that require
    // passed to it.
    folder.Write("scripts/lib/tools.lua", "LOADS = (LOADS or 0) + 1 return { name = ... }");
    folder.Write("scripts/helper.lua", "HELPED = true return 4, 5");
    folder.Write("scripts/empty.lua", "");
    folder.Write("outside.lua", "OUTSIDE = true");
    // The link's own path lies inside the script folder and only its target is outside, so a check
    // of the path's text alone would let it through.
    std::filesystem::create_symlink(folder.Path("outside.lua"), folder.Path("scripts/link.lua"));

    EXPECT_EQ(Try("A, B = dofile('helper.lua') assert(HELPED and A == 4 and B == 5)"), "");
    // The second require returns the very same table and LOADS stays 1: the module ran once and
    // its result was remembered.
    EXPECT_EQ(Try("local m = require('lib.tools') assert(m.name == 'lib.tools' and require('lib.tools') == m and LOADS == 1)"),
              "");
    // A module that returns nothing is remembered as true, so require still has a value to give.
    EXPECT_EQ(Try("assert(require('empty') == true)"), "");

    struct Case {
        const char* call;
        const char* message;
    };
    const std::string absolute = folder.Path("outside.lua");
    const Case cases[] = {
        {"dofile('../outside.lua')", "leaves the script folder"},
        {"dofile('link.lua')", "leaves the script folder"},
        {"dofile('lib/../../outside.lua')", "leaves the script folder"},
        {"dofile('missing.lua')", "is missing"},
        {"require('..outside')", "is not a module name"},
        {"require('lib/tools')", "is not a module name"},
        {"require('missing')", "is missing"},
    };
    // The call after the colon runs only when the expectation fails, because the message is built
    // only then.
    for (const Case& c : cases) EXPECT_NE(Try(c.call).find(c.message), std::string::npos) << c.call << ": " << Try(c.call);
    EXPECT_NE(Try("dofile('" + absolute + "')").find("leaves the script folder"), std::string::npos);
    // Refusal messages alone would not show that the file was left unrun. OUTSIDE is set by its
    // only statement, so nil proves it after all the attempts above.
    EXPECT_EQ(Try("assert(OUTSIDE == nil)"), "");

    // A module that requires itself is an error, not a deep recursion.
    folder.Write("scripts/loop.lua", "return require('loop')");
    EXPECT_NE(Try("require('loop')").find("requires itself"), std::string::npos);
}

// Names from saves (event conditions, subscribers, state functions) reach only script functions: a save could
// name any native.
TEST_F(LuaGameStateTest, NamesFromSavesCallOnlyScriptFunctions) {
    lua_State* L = LUA_MainState();
    lua_register(L, "probe", Probe);
    // The native and a script function sit in the same table, so the different outcomes depend on
    // the kind of function and not on how the name is looked up.
    Run("lib = { probe = probe, script = function(a, b) CALLED = a + b return true end }");
    g_probe_calls = 0;
    int32_t result = 0;
    for (const char* name : {"probe", "lib.probe"}) {
        // A refused native looks like a misspelled name: the call returns 0 and the log carries
        // the usual line.
        EXPECT_EQ(cLuaVM::CallScriptFunction(&LUA_VM(), name, "ii>b", 1, 2, &result), 0) << name;
        EXPECT_NE(Log().find(std::string("[") + name + "] --> Misspelled"), std::string::npos) << name;
        cLuaProcess* process = NewProcess();
        EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), name, "ii", 1, 2), BPC_ERR_LUA_SYNTAX) << name;
        EXPECT_FALSE(process->IsRunnable());
        BPC_Error().ResetForTests();
    }
    // Checked after both names went through both routes, the direct call and the process start.
    EXPECT_EQ(g_probe_calls, 0);
    // Game code may still call a native by name.
    EXPECT_EQ(cLuaVM::Call(&LUA_VM(), "lib.probe", ""), 1);
    EXPECT_EQ(g_probe_calls, 1);
    // The script function passes the same route that refused the native. Its true arrives as 1
    // through the "b" after '>', and 1 + 2 leaves 3 in CALLED.
    EXPECT_EQ(cLuaVM::CallScriptFunction(&LUA_VM(), "lib.script", "ii>b", 1, 2, &result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Global("CALLED"), 3);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

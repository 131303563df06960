/** @file Lua51_test.cpp Checks of the Lua 5.1 build: stack sizes, C++ unwinding, no precompiled chunks. */
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"

// The library is compiled as C++: its headers are included as they are (no extern "C" wrapper).
#include "lauxlib.h"
#include "lstate.h"
#include "lua.h"
#include "lualib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Owns one fresh state for the length of a test. The destructor closes it even when a failed
// ASSERT returns from the test early.
struct LuaState {
    lua_State* L = luaL_newstate();
    ~LuaState() { lua_close(L); }
};

// Written by FreeSlots and RaiseWithLocal's local object. They are globals, so each test sets its
// own starting value before the script runs.
int g_FreeSlots = -1;
int g_Destroyed = 0;

// Called from Lua with its arguments already on the stack, so the difference counts only the room
// left above them. It must be read before the pushes below use that room up.
int FreeSlots(lua_State* L) {
    g_FreeSlots = static_cast<int>(L->ci->top - L->top);
    // Every one of them usable without asking for more.
    for (int i = 0; i < LUA_MINSTACK; ++i) lua_pushinteger(L, i);
    lua_pushinteger(L, lua_tointeger(L, -1));
    return 1;
}

struct Sentinel {
    ~Sentinel() { ++g_Destroyed; }
};

// The local object's destructor runs only if the Lua error travels as a C++ exception; a longjmp
// would skip it and leave g_Destroyed at 0.
int RaiseWithLocal(lua_State* L) {
    Sentinel s;
    return luaL_error(L, "raised from C");
}
}  // namespace

// A C function may push this many values without calling lua_checkstack. Stock Lua 5.1 guarantees
// only 20.
TEST(Lua51Test, MinimumStackIsOneHundred) {
    EXPECT_EQ(LUA_MINSTACK, 100);
}

TEST(Lua51Test, NewStateHas205StackSlots) {
    LuaState s;
    ASSERT_NE(s.L, nullptr);
    // Lua 5.1 starts with twice LUA_MINSTACK plus 5 spare slots: 2 * 100 + 5 = 205.
    EXPECT_EQ(s.L->stacksize, 205);
}

TEST(Lua51Test, CFunctionCalledFromLuaFindsAtLeast100FreeSlots) {
    LuaState s;
    luaL_openlibs(s.L);
    lua_register(s.L, "FreeSlots", FreeSlots);
    // If the script never reached FreeSlots, -1 would fail the check below.
    g_FreeSlots = -1;
    ASSERT_EQ(luaL_dostring(s.L, "local a, b, c = 1, 2, 3; result = FreeSlots(a, b, c)"), 0)
        << lua_tostring(s.L, -1);
    EXPECT_GE(g_FreeSlots, 100);
    lua_getglobal(s.L, "result");
    // The loop's last push is 99, so reading 99 back shows that the hundredth slot kept its value.
    EXPECT_EQ(lua_tointeger(s.L, -1), LUA_MINSTACK - 1);
}

TEST(Lua51Test, LuaErrorUnwindsCppDestructors) {
    LuaState s;
    lua_register(s.L, "Raise", RaiseWithLocal);
    g_Destroyed = 0;
    ASSERT_EQ(luaL_loadstring(s.L, "Raise()"), 0);
    EXPECT_EQ(lua_pcall(s.L, 0, 0, 0), LUA_ERRRUN);
    // Unwinding is over by the time lua_pcall returns, so exactly one destruction is counted.
    EXPECT_EQ(g_Destroyed, 1);
    EXPECT_NE(std::string(lua_tostring(s.L, -1)).find("raised from C"), std::string::npos);
}

// The array part's test once subtracted 1 from the key in signed arithmetic: the lowest int overflowed.
TEST(Lua51Test, TheLowestIntIsAnOrdinaryTableKey) {
    LuaState s;
    luaL_openlibs(s.L);
    const char* script =
        "local t = {1, 2, 3}\n"
        "t[-2147483648] = 'low'; t[2147483647] = 'high'\n"
        "rawset(t, -2147483648, rawget(t, -2147483648) .. '!')\n"
        "return t[-2147483648], t[2147483647], #t, t[-2147483647]";
    ASSERT_EQ(luaL_dostring(s.L, script), 0) << lua_tostring(s.L, -1);
    // The four results lie at -4 to -1 in return order. The "!" shows that rawget and rawset reach
    // the same entry as plain indexing; the last key was never stored, so it gives nil.
    EXPECT_STREQ(lua_tostring(s.L, -4), "low!");
    EXPECT_STREQ(lua_tostring(s.L, -3), "high");
    EXPECT_EQ(lua_tointeger(s.L, -2), 3);
    EXPECT_TRUE(lua_isnil(s.L, -1));
    // The same key through the C API, which takes it as an int and not as a Lua number.
    lua_newtable(s.L);
    lua_pushstring(s.L, "from C");
    lua_rawseti(s.L, -2, INT32_MIN);
    lua_rawgeti(s.L, -1, INT32_MIN);
    EXPECT_STREQ(lua_tostring(s.L, -1), "from C");
}

TEST(Lua51Test, PrecompiledChunksAreRefusedByEveryLoader) {
    TestFolder folder;
    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // Handed over as a global, so the path needs no escaping inside the script text.
    lua_pushstring(L, (folder.Path() + "/dumped.luac").c_str());
    lua_setglobal(L, "dumped_path");
    // Each of the first four results is the error message when the loader refuses, or false when
    // it accepts. The reader given to load returns the code once and then nil, which ends the
    // chunk. dofile raises its error instead of returning it, hence the pcall.
    const char* script =
        "local code = string.dump(function() return 42 end)\n"
        "local f = assert(io.open(dumped_path, 'wb')); f:write(code); f:close()\n"
        "local results = {}\n"
        "local fn, err = loadstring(code); results[1] = fn == nil and err\n"
        "fn, err = load(function() local c = code; code = nil; return c end); results[2] = fn == nil and err\n"
        "fn, err = loadfile(dumped_path); results[3] = fn == nil and err\n"
        "local ok; ok, err = pcall(dofile, dumped_path); results[4] = not ok and err\n"
        "local plain = loadstring('return 7')\n"
        "results[5] = plain and plain() == 7\n"
        "return results";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    for (int i = 1; i <= 4; ++i) {
        lua_rawgeti(L, -1, i);
        // Stops on false before the next line would build a string from a null pointer.
        ASSERT_TRUE(lua_isstring(L, -1)) << "loader " << i << " accepted a precompiled chunk";
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("precompiled chunks are not loaded"), std::string::npos);
        lua_pop(L, 1);
    }
    // True only if the source chunk compiled and returned 7, so the refusals above are not a
    // loader that rejects everything.
    lua_rawgeti(L, -1, 5);
    EXPECT_TRUE(lua_toboolean(L, -1)) << "source chunks still load";
    lua_close(L);
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cLuaVM_libs.cpp The libraries of the game's Lua state: what scripts may reach, and nothing that runs or reads files beyond the scripts. */
#include "cLuaVM.h"

#include <cstring>
#include <string>

#include "cBPC_ThreadLock.h"
#include "LUA_Guarded.h"
#include "cLuaPersist_internal.h"
#include "cLuaProcessFactory.h"
#include "lauxlib.h"
#include "lualib.h"

namespace {
// Libraries opened on the main state, in this order. Saved games are shared between players and restored
// script state runs in this state, so it holds no authority: no file or process access, no compiling of
// texts, no changing of function environments.
struct LuaLibrary {
    const char* name;
    lua_CFunction open;
};
constexpr LuaLibrary kLibraries[] = {
    {"", luaopen_base},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_OSLIBNAME, luaopen_os},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_MATHLIBNAME, luaopen_math},
};

// Base functions the game's scripts never get; dofile comes back in its script-folder form below.
constexpr const char* kRemovedGlobals[] = {"dofile",  "load",    "loadfile", "loadstring",
                                           "setfenv", "getfenv", "newproxy", "collectgarbage"};

// All the os library keeps: clocks and dates.
constexpr const char* kKeptOsFunctions[] = {"time", "clock", "date", "difftime"};

// Registry key of the table of modules loaded by require; no script can reach it.
const char kModulesKey = 0;
// Marks a module whose script is running, so that a loop of requires is an error rather than a deep recursion.
const char kLoadingMark = 0;

// Full path of a script named relative to the script folder; raises a Lua error naming `caller` otherwise.
std::string ScriptFile(lua_State* L, const char* caller, const std::string& name) {
    std::string why;
    const std::string root = LuaPersist::CanonicalRoot(LUA_ProcessFactory().GetScriptRoot().c_str(), why);
    std::string path;
    if (root.empty() || !LuaPersist::ScriptPath(root, name, path, why)) {
        luaL_error(L, "%s: '%s' is refused: %s", caller, LuaPersist::Printable(name).c_str(), why.c_str());
    }
    return path;
}

// Compiles a source file (the loader refuses bytecode) and leaves the chunk on the stack.
void LoadScript(lua_State* L, const std::string& path) {
    if (cLuaVM::LoadScriptFile(L, path.c_str()) != 0) lua_error(L);
}

// dofile(name): runs a script of the script folder and returns what it returns.
int SafeDofile(lua_State* L) {
    const std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    LoadScript(L, ScriptFile(L, "dofile", name));
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// require(name): runs the script "a/b.lua" of the script folder for module "a.b" once and keeps its result.
int SafeRequire(lua_State* L) {
    size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    lua_settop(L, 1);
    if (length > 200 || std::strlen(name) != length || !cLuaVM::IsDottedName(name)) {
        return luaL_error(L, "require: '%s' is not a module name", LuaPersist::Printable(std::string(name, length)).c_str());
    }
    lua_pushlightuserdata(L, const_cast<char*>(&kModulesKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int modules = lua_gettop(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, modules);
    if (lua_touserdata(L, -1) == &kLoadingMark) return luaL_error(L, "require: module '%s' requires itself", name);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);

    std::string file(name, length);
    for (char& c : file) {
        if (c == '.') c = '/';
    }
    LoadScript(L, ScriptFile(L, "require", file + ".lua"));
    lua_pushvalue(L, 1);
    lua_pushlightuserdata(L, const_cast<char*>(&kLoadingMark));
    lua_rawset(L, modules);
    lua_pushvalue(L, 1);
    // A failing module stays marked, as Lua's own require leaves it: asking again is the same error.
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -2);
    lua_rawset(L, modules);
    return 1;
}

// collectgarbage("count"): the memory in use in kilobytes; scripts have no say over the collector.
int CountOnlyCollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") != 0) return luaL_error(L, "collectgarbage: only \"count\" is answered");
    const int kilobytes = lua_gc(L, LUA_GCCOUNT, 0);
    const int bytes = lua_gc(L, LUA_GCCOUNTB, 0);
    lua_pushnumber(L, kilobytes + static_cast<lua_Number>(bytes) / 1024);
    return 1;
}

void TrimOs(lua_State* L) {
    lua_getglobal(L, LUA_OSLIBNAME);
    const int os = lua_gettop(L);
    lua_newtable(L);
    const int kept = lua_gettop(L);
    for (const char* name : kKeptOsFunctions) {
        lua_getfield(L, os, name);
        lua_setfield(L, kept, name);
    }
    // Emptied in place, so that no other reference to the library table keeps the rest.
    lua_pushnil(L);
    while (lua_next(L, os) != 0) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, os);
    }
    for (const char* name : kKeptOsFunctions) {
        lua_getfield(L, kept, name);
        lua_setfield(L, os, name);
    }
    lua_settop(L, os - 1);
}

void InstallSafeFunctions(lua_State* L) {
    for (const char* name : kRemovedGlobals) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, SafeDofile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, SafeRequire);
    lua_setglobal(L, "require");
    lua_pushcfunction(L, CountOnlyCollectGarbage);
    lua_setglobal(L, "collectgarbage");
    lua_pushlightuserdata(L, const_cast<char*>(&kModulesKey));
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}
}  // namespace

void cLuaVM::RegisterFunctionList(lua_State* L) {
    if (L == nullptr) return;
    cBPC_ScopedLock lock;
    const int top = lua_gettop(L);
    LUA_Guarded(L, top, [&] {
        if (!lua_checkstack(L, 8)) return;
        for (const LuaLibrary& library : kLibraries) {
            lua_pushcfunction(L, library.open);
            lua_pushstring(L, library.name);
            lua_call(L, 1, 0);
        }
        TrimOs(L);
        InstallSafeFunctions(L);
    });
    lua_settop(L, top);
}

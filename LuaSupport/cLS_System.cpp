/** @file cLS_System.cpp Emptying a table in place, and the game's folders as texts. */
#include "cLS_System.h"

#include "LS_Groups.h"
#include "LS_Report.h"
#include "cBPC_Paths.h"
#include "cBPC_String.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace {

// Only the last argument counts.
int LS_System_TableClear(lua_State* L) {
    const int top = lua_gettop(L);
    if (top == 0 || !lua_istable(L, top)) {
        LS_Report_Script_Slip(L, "cLS_System", 129);
        return 0;
    }
    cLuaVM::ClearTable(L, top);
    return 0;
}

void LS_System_Normalise(cBPC_String& path) {
    path.ReplaceAll("\\", "/");
    path.ReplaceAll("//", "/");
}

struct LS_SystemPathCache {
    cBPC_String path;
    bool filled = false;
};
LS_SystemPathCache& LS_System_Root() {
    static LS_SystemPathCache cache;
    return cache;
}
LS_SystemPathCache& LS_System_Lua() {
    static LS_SystemPathCache cache;
    return cache;
}

// Filled on first use and kept for the rest of the run.
const cBPC_String& LS_System_Cached(LS_SystemPathCache& cache, const char* subclass, const char* token) {
    if (!cache.filled) {
        const char* path = BPC_Paths().GetPath(subclass, token);
        cache.path.Set(path != nullptr ? path : "");
        LS_System_Normalise(cache.path);
        cache.filled = true;
    }
    return cache.path;
}

int LS_System_GetRootPath(lua_State* L) {
    lua_pushstring(L, LS_System_Cached(LS_System_Root(), "<ROOT>", "[ROOT]").c_str());
    return 1;
}

int LS_System_GetLUAPath(lua_State* L) {
    cBPC_String path(LS_System_Cached(LS_System_Lua(), "<LUA>", "[LUA]").c_str());
    if (lua_gettop(L) >= 1) {
        path.Append(luaL_checkstring(L, 1));
        LS_System_Normalise(path);
    }
    lua_pushstring(L, path.c_str());
    return 1;
}

// Text only: where require and dofile look is the script folder whatever a script does with it.
int LS_System_GetINCLUDEPath(lua_State* L) {
    lua_pushstring(L,
                   "?.lua;/app_home/?.lua;/app_home/gamedata/lua/?.lua;../gamedata/lua/?.lua;../../gamedata/lua/?.lua;"
                   "../../../gamedata/lua/?.lua;./?.lua;./gamedata/lua/?.lua;./?.lc;/usr/local/?/init.lua");
    return 1;
}

}  // namespace

void LS_Forget_Path_Caches() {
    for (LS_SystemPathCache* cache : {&LS_System_Root(), &LS_System_Lua()}) {
        cache->path.Set("");
        cache->filled = false;
    }
}

LS_FunctionList LS_Functions_System() {
    static const LS_Function functions[] = {
        {"cSYS_TableClear", LS_System_TableClear},
        {"cSYS_GetRootPath", LS_System_GetRootPath},
        {"cSYS_GetLUAPath", LS_System_GetLUAPath},
        {"cSYS_GetINCLUDEPath", LS_System_GetINCLUDEPath},
    };
    return functions;
}

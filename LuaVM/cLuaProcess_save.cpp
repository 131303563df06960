/** @file cLuaProcess_save.cpp A process in the "LUAPRO" section: its header and its coroutine's image. */
#include "cLuaProcess.h"

#include <cstring>
#include <string>
#include <vector>

#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_ThreadLock.h"
#include "LUA_Guarded.h"
#include "cLuaPersist.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"
#include "lauxlib.h"
#include "lstate.h"

namespace {
// Images travel through the serialiser in pieces of this size, read back in the same pieces: a write never
// spans two chunks, so a read must not either.
constexpr int32_t kPieceSize = 8192;

// Pushes the value a registered name stands for: a global, or for "t.f" field f of global t. Raw reads: a
// script's guard on undeclared globals must not stop a save.
void PushNamed(lua_State* L, const char* name) {
    const char* dot = std::strchr(name, '.');
    lua_pushlstring(L, name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
    lua_rawget(L, LUA_GLOBALSINDEX);
    while (dot != nullptr) {
        const char* part = dot + 1;
        dot = std::strchr(part, '.');
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushlstring(L, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
}

// Pushes the iterator that the global `iterator` ("pairs", "ipairs") hands out for an empty table, or nil.
void PushIterator(lua_State* L, const char* iterator) {
    lua_pushstring(L, iterator);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_newtable(L);
    lua_call(L, 1, 1);
}

// Adds number `key` and `value` (at the top, popped) to the table at `table`; a nil value leaves no entry.
void AddPermanent(lua_State* L, int table, int key, bool saving) {
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (saving) {
        lua_pushinteger(L, key);  // object -> number
    } else {
        lua_pushinteger(L, key);  // number -> object
        lua_insert(L, -2);
    }
    lua_rawset(L, table);
}

// Lua function (saving flag) -> the permanents table: the registered names numbered from 1 in list order,
// then the pairs iterator as n+1 and the ipairs iterator as n+2.
int BuildPermanents(lua_State* L) {
    const bool saving = lua_toboolean(L, 1) != 0;
    lua_settop(L, 0);
    lua_newtable(L);
    const std::vector<cBPC_String>& names = LUA_VM().GetNames();
    const int n = static_cast<int>(names.size());
    for (int i = 0; i < n; ++i) {
        PushNamed(L, names[static_cast<size_t>(i)].c_str());
        AddPermanent(L, 1, i + 1, saving);
    }
    PushIterator(L, "pairs");
    AddPermanent(L, 1, n + 1, saving);
    PushIterator(L, "ipairs");
    AddPermanent(L, 1, n + 2, saving);
    return 1;
}

// Pushes the permanents table onto the main state; false (nothing pushed) when building it failed.
bool PushPermanents(lua_State* M, bool saving, std::string& error) {
    if (!lua_checkstack(M, 4)) {
        error = "no stack space for the permanents";
        return false;
    }
    lua_pushcfunction(M, BuildPermanents);
    lua_pushboolean(M, saving ? 1 : 0);
    if (lua_pcall(M, 1, 1, 0) != 0) {
        error = lua_isstring(M, -1) ? lua_tostring(M, -1) : "the permanents could not be built";
        lua_pop(M, 1);
        return false;
    }
    return true;
}


// Whether the header's status and `pending` arguments fit the restored coroutine `T`; `why` says how not.
bool FitsCoroutine(lua_State* T, int32_t status, int32_t pending, std::string& why) {
    const int top = lua_gettop(T);
    if (lua_status(T) == 0) {
        // Never ran: the first resume calls the value just below the pending arguments, which must be the
        // function the process was created on, at the bottom of the stack.
        if (status != cLuaProcess::STATUS_CREATED) {
            why = "the process's status does not match a coroutine that never ran";
            return false;
        }
        if (top < 1 || pending != top - 1) {
            why = "the pending arguments do not fit the coroutine's stack";
            return false;
        }
        return true;
    }
    if (status != cLuaProcess::STATUS_YIELDED) {
        why = "the process's status does not match a suspended coroutine";
        return false;
    }
    if (pending < 0 || pending > top) {
        why = "the pending arguments do not fit the coroutine's stack";
        return false;
    }
    return true;
}
}  // namespace

int32_t cLuaProcess::Serialise_Out(cLuaProcess* process) {
    if (process == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    Header header;
    header.pending_args = process->pending_args;
    header.status = process->status;
    header.id = process->id;
    header.owner = process->owner;
    header.extra_id = process->extra_id;

    std::string image;
    if (process->IsRunnable() && process->status != STATUS_FINISHED && process->status != STATUS_FAILED) {
        cBPC_ScopedLock lock;
        lua_State* M = process->parent->GetState();
        const int top = lua_gettop(M);
        bool saved = false;
        std::string error;
        LUA_Guarded(M, lua_gettop(M), [&] {
            if (!PushPermanents(M, true, error)) return;
            lua_rawgeti(M, LUA_REGISTRYINDEX, process->ref);
            if (lua_tothread(M, -1) != process->vm.GetState()) {
                error = "the registry no longer holds the coroutine";
                return;
            }
            saved = cLuaPersist::Persist(M, top + 1, top + 2, LUA_ProcessFactory().GetScriptRoot().c_str(), image,
                                         error);
        });
        lua_settop(M, top);
        if (!saved) {
            // A coroutine that cannot be saved would be lost without a word: the save fails instead.
            LUA_Log().Error("cLuaProcess::Serialise_Out --> Cannot Save Coroutine %u --> %s", process->id.GetValue(),
                            error.c_str());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        }
        if (image.size() > static_cast<size_t>(MAX_IMAGE_SIZE)) {
            LUA_Log().Error("cLuaProcess::Serialise_Out --> Coroutine %u Too Big --> %zu bytes", process->id.GetValue(),
                            image.size());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        }
        header.size = static_cast<int32_t>(image.size());
    }

    uint8_t bytes[Header::SIZE];
    header.Encode(bytes);
    SS_System().WriteBytes(bytes, Header::SIZE);
    for (int32_t at = 0; at < header.size && !BPC_ISFATAL(); at += kPieceSize) {
        const int32_t n = header.size - at < kPieceSize ? header.size - at : kPieceSize;
        SS_System().WriteBytes(image.data() + at, n);
    }
    return BPC_Error().GetCurrent();
}

int32_t cLuaProcess::Serialise_In(cLuaProcess* process, const Header& header, bool* bad_image) {
    if (bad_image != nullptr) *bad_image = false;
    if (process == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    process->id = header.id;
    process->owner = header.owner;
    process->extra_id = header.extra_id;
    process->status = header.status;
    process->pending_args = header.pending_args;
    if (header.size < 1) return BPC_Error().GetCurrent();
    // No writer makes a larger image: the header is damaged and nothing after it can be found.
    if (header.size > MAX_IMAGE_SIZE) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);

    std::vector<uint8_t> image(static_cast<size_t>(header.size));
    for (int32_t at = 0; at < header.size; at += kPieceSize) {
        const int32_t n = header.size - at < kPieceSize ? header.size - at : kPieceSize;
        SS_System().ReadBytes(image.data() + at, n);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }

    cBPC_ScopedLock lock;
    cLuaVM* parent = &LUA_VM();
    lua_State* M = parent->GetState();
    std::string error;
    bool restored = false;
    if (M == nullptr || !parent->IsOpen()) {
        error = "the Lua virtual machine is not open";
    } else {
        Release(process);
        const int top = lua_gettop(M);
        LUA_Guarded(M, lua_gettop(M), [&] {
            if (!PushPermanents(M, false, error)) return;
            if (!cLuaPersist::Unpersist(M, top + 1, image.data(), image.size(),
                                        LUA_ProcessFactory().GetScriptRoot().c_str(), error)) {
                return;
            }
            lua_State* T = lua_tothread(M, -1);
            if (T == nullptr || T == M) {
                error = std::string("thread expected, got ") + luaL_typename(M, -1);
                return;
            }
            if (!FitsCoroutine(T, header.status, header.pending_args, error)) return;
            lua_remove(M, top + 1);  // the permanents; the thread is now at the top
            process->parent = parent;
            process->vm.Open(T, parent);
            restored = process->vm.IsOpen() && process->Reference();
        });
        lua_settop(M, top);
        if (!restored) Release(process);
    }
    if (restored) return BPC_Error().GetCurrent();

    LUA_Log().Error("cLuaProcess::Serialise_In --> Cannot Restore Coroutine %u --> %s", header.id.GetValue(),
                    error.c_str());
    if (bad_image != nullptr) {
        *bad_image = true;
        return BPC_Error().GetCurrent();
    }
    return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
}

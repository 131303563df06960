/** @file cLuaProcess.cpp Lua coroutines: start by dotted name, resume step by step, release. */
#include "cLuaProcess.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_Reader.h"
#include "cBPC_ThreadLock.h"
#include "cBPC_Writer.h"
#include "LUA_Guarded.h"
#include "cLuaDebugger.h"
#include "lauxlib.h"
#include "lstate.h"

namespace {
// Runs Lua functions as coroutines that a host can start, step and drop. Create finds the function
// through a dotted name, leaves it with its arguments on a new thread's stack and counts them in
// pending_args; Resume or ResumeWithArgs then hands them to the shared ResumeThread, which turns
// Lua's result into a status. A registry reference in the parent state keeps the thread from being
// collected, and a per-state token tells whether that reference still belongs to the state the
// parent holds now. Release undoes the start and may be repeated.
const char* const kMisspelled = "Problem Calling LUA Function --> [%s] --> Misspelled or did you forget scope?";
const char* const kStackFull = "cLuaProcess::Create --> Cannot Grow the Stack Anymore!!! --> Current Size is [%d]";


// Full and Panic are kept apart because ResumeWithArgs leaves the process resumable after Full but
// marks it failed after Panic.
enum class Push { Done, Full, Panic };

// Pushes the arguments the letters before ">" name, counting each in `pushed`.
Push PushArguments(lua_State* T, const char* signature, va_list args, int32_t& pushed) {
    // A null signature means no arguments, and args is left unread.
    if (signature == nullptr) return Push::Done;
    Push result = Push::Done;
    const bool ran = LUA_Guarded(T, -1, [&] {
        for (const char* letter = signature; *letter != '\0' && *letter != '>'; ++letter) {
            // Unknown letters are skipped before va_arg, so they consume no argument: "i?s>d"
            // reads an int, then a string, and stops at ">".
            if (std::strchr("idsp", *letter) == nullptr) continue;
            if (lua_gettop(T) >= cLuaVM::STACK_LIMIT || !lua_checkstack(T, 1)) {
                LUA_Log().Error(kStackFull, lua_gettop(T));
                result = Push::Full;
                return;
            }
            // The types follow C's variadic promotions: a float arrives as double, a short or bool
            // as int. A null string is pushed as nil and still counts as an argument.
            switch (*letter) {
                case 'i': lua_pushnumber(T, va_arg(args, int)); break;
                case 'd': lua_pushnumber(T, va_arg(args, double)); break;
                case 's': lua_pushstring(T, va_arg(args, const char*)); break;
                case 'p': lua_pushlightuserdata(T, va_arg(args, void*)); break;
                default: break;
            }
            ++pushed;
        }
    });
    return ran ? result : Push::Panic;
}
}  // namespace

// The order of the Put calls is the layout, and Decode reads the fields back in the same order, so
// change both together.
void cLuaProcess::Header::Encode(uint8_t bytes[SIZE]) const {
    cBPC_Writer out(bytes, SIZE);
    out.PutI32("pending arguments", pending_args);
    out.PutI32("status", status);
    out.PutI32("image size", size);
    out.PutU32("process id", id.GetValue());
    out.PutU32("owner", owner.GetValue());
    out.PutU32("extra id", extra_id.GetValue());
}

cLuaProcess::Header cLuaProcess::Header::Decode(const uint8_t bytes[SIZE]) {
    cBPC_Reader in(bytes, SIZE);
    Header header;
    header.pending_args = in.I32("pending arguments");
    header.status = in.I32("status");
    header.size = in.I32("image size");
    header.id = cID::FromValue(in.U32("process id"));
    header.owner = cID::FromValue(in.U32("owner"));
    header.extra_id = cID::FromValue(in.U32("extra id"));
    return header;
}

// Release must come first: it needs parent, ref and ref_token to free the registry entry, which
// would otherwise keep the thread alive in the parent state.
cLuaProcess::~cLuaProcess() {
    Release(this);
    vm.Reset();
    parent = nullptr;
    ref = 0;
    status = STATUS_NONE;
    last_error = 0;
}

namespace {
// The registry key of a state's token, and the last token handed out.
const char kStateTokenKey = 0;
// Starts at 0 so that the first token is 1, which leaves 0 to mean "no token". One counter serves
// all states, so that two states don't share a number.
uint32_t g_last_token = 0;
}  // namespace

// Reads the token kept in the state's registry under the address of kStateTokenKey. With assign
// set, a state that has none is given the next number; without it, nothing is written. Returns 0
// for a null state, a missing token or a failed store.
uint32_t cLuaProcess::StateToken(lua_State* M, bool assign) {
    if (M == nullptr) return 0;
    cBPC_ScopedLock lock;
    const int top = lua_gettop(M);
    uint32_t token = 0;
    LUA_Guarded(M, top, [&] {
        if (!lua_checkstack(M, 2)) return;
        lua_pushlightuserdata(M, const_cast<char*>(&kStateTokenKey));
        lua_rawget(M, LUA_REGISTRYINDEX);
        token = lua_isnumber(M, -1) ? static_cast<uint32_t>(lua_tonumber(M, -1)) : 0;
        lua_pop(M, 1);
        if (token != 0 || !assign) return;
        lua_pushlightuserdata(M, const_cast<char*>(&kStateTokenKey));
        lua_pushnumber(M, ++g_last_token);
        lua_rawset(M, LUA_REGISTRYINDEX);
        // Set after the store, so an error raised by lua_rawset leaves token at 0 and the caller
        // sees a failure.
        token = g_last_token;
    });
    // Restores the caller's stack height on each path, which lets Reference rely on its value
    // still being on top.
    lua_settop(M, top);
    return token;
}

// The token comparison catches a parent that was closed and reopened: the new state's registry
// lacks the old token, so ref would mean nothing there. The test for a nonzero ref_token stops 0
// from matching a state that has no token.
bool cLuaProcess::IsRunnable() const {
    return parent != nullptr && parent->IsOpen() && parent->GetState() != nullptr && ref_token != 0 &&
           StateToken(parent->GetState(), false) == ref_token && vm.IsOpen() && vm.GetState() != nullptr && ref != 0;
}

// Anchors the value on top of the parent's stack, so Create calls it right after opening the
// thread. The value is popped by luaL_ref, or by lua_settop when no token could be had.
bool cLuaProcess::Reference() {
    lua_State* M = parent->GetState();
    const uint32_t token = StateToken(M, true);
    const int below = lua_gettop(M) - 1;
    int taken = LUA_NOREF;
    if (token == 0) {
        lua_settop(M, below);
        return false;
    }
    // Rejecting taken <= 0 also covers LUA_REFNIL, which luaL_ref returns when the value on top is
    // nil.
    if (!LUA_Guarded(M, below, [&] { taken = luaL_ref(M, LUA_REGISTRYINDEX); }) || taken <= 0) return false;
    ref = taken;
    ref_token = token;
    return true;
}

int32_t cLuaProcess::Create(cLuaVM* given, cLuaProcess* process, const char* name, const char* signature,
                            va_list args) {
    if (process == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // Release and StateToken take this lock again while it is held here, so it must allow re-entry
    // by the same thread.
    cBPC_ScopedLock lock;
    // A second start replaces the first coroutine rather than leaking it.
    Release(process);
    process->pending_args = 0;
    process->last_error = 0;

    if (given != nullptr && given->IsOpen() && given->GetState() != nullptr) {
        // Set before Reference, which reads the parent's state through this field.
        process->parent = given;
        process->vm.Open(nullptr, given);
        if (process->vm.IsOpen() && process->Reference()) process->status = STATUS_CREATED;
    } else {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }

    if (BPC_ISFATAL()) {
        Release(process);
        return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }
    if (!process->IsRunnable()) {
        Release(process);
        return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }
    if (name == nullptr) {
        Release(process);
        return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }

    lua_State* T = process->vm.GetState();
    // 0 when the function is on the thread's stack, else the error to raise once the process is released.
    int32_t failure = 0;
    // Table lookups can run metamethods and raise errors, hence the guard.
    const bool ran = LUA_Guarded(T, -1, [&] {
        const char* dot = std::strchr(name, '.');
        lua_pushlstring(T, name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
        lua_gettable(T, LUA_GLOBALSINDEX);
        // A coroutine runs script functions only: one on a C function could not be saved, and would run a
        // native with whatever arguments reach it.
        if (dot == nullptr) {
            if (!lua_isfunction(T, -1) || lua_iscfunction(T, -1)) {
                LUA_Log().Warning(kMisspelled, name);
                failure = BPC_ERR_LUA_SYNTAX;
            }
            return;
        }
        // Each pass replaces the table on top with its member. For "a.b.c", global a is pushed
        // first, then a.b takes its place, then a.b.c, so the function ends up alone beneath the
        // arguments.
        while (dot != nullptr) {
            if (!lua_istable(T, -1)) {
                LUA_Log().Warning(kMisspelled, name);
                failure = BPC_ERR_LUA_SYNTAX;
                return;
            }
            const char* part = dot + 1;
            dot = std::strchr(part, '.');
            lua_pushlstring(T, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
            lua_gettable(T, -2);
            lua_remove(T, -2);
        }
        if (!lua_isfunction(T, -1) || lua_iscfunction(T, -1)) {
            BPC_WarningPrintf("Bad Function Name --> [ %s ]", name);
            failure = BPC_ERR_LUA_SYNTAX;
        }
    });
    if (!ran || failure != 0) {
        Release(process);
        return ran ? BPC_SETERROR(failure) : BPC_Error().GetCurrent();
    }

    // Counting straight into pending_args lets the first resume pass exactly what was pushed:
    // "is>d" leaves 2.
    const Push pushed = PushArguments(T, signature, args, process->pending_args);
    if (pushed != Push::Done) {
        Release(process);
        return pushed == Push::Full ? BPC_SETERROR(BPC_ERR_LUA_MEMORY) : BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

// The values after signature must match its letters in type and order, as va_arg cannot check
// them.
int32_t cLuaProcess::Create_V(cLuaProcess* process, cLuaVM* given, const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    const int32_t result = Create(given, process, name, signature, args);
    va_end(args);
    return result;
}

namespace {
// The resume shared by Resume and ResumeWithArgs, on a runnable process.
int32_t ResumeThread(cLuaProcess* process, lua_State* T, int32_t nargs, int32_t& status, int32_t& last_error) {
    int r = LUA_ERRRUN;
    const cLuaBudget::Entry entry;
    const bool ran = LUA_Guarded(T, -1, [&] {
        // A coroutine that ended has nothing left to call: Lua would run whatever lies below its stack.
        if (lua_status(T) == 0 && lua_gettop(T) == 0) {
            // The message goes on top of the thread's stack, where lua_resume also leaves its
            // errors.
            lua_pushstring(T, "cannot resume dead coroutine");
            r = LUA_ERRRUN;
            return;
        }
        r = lua_resume(T, nargs);
    });
    // An error that escaped to the guard counts as out of memory, whatever r held, and skips the
    // debugger report below.
    if (!ran) r = LUA_ERRMEM;
    // The first value handed back, for callers that read one number (signature "...>d").
    const bool handed = (r == 0 || r == LUA_YIELD) && lua_gettop(T) >= 1 && lua_isnumber(T, 1);
    // Must run before the stack is cleared below. lua_isnumber also accepts numeric strings, so a
    // script returning "7" hands back 7.0.
    process->SetLastResult(handed, handed ? lua_tonumber(T, 1) : 0.0);
    if (r == 0) {
        status = cLuaProcess::STATUS_FINISHED;
        lua_settop(T, 0);  // the function's results, the first kept above
    } else if (r == LUA_YIELD) {
        status = cLuaProcess::STATUS_YIELDED;
        lua_settop(T, 0);  // the yielded values (the first kept above); the next resume passes its own
    } else {
        if (ran) LUA_Guarded(T, -1, [&] { cLuaDebugger::Report(process->GetVM().GetDebugger(), r); });
        // Threads share one heap, so this full collection frees garbage of the whole Lua state,
        // not just of this coroutine.
        if (r == LUA_ERRMEM) lua_gc(T, LUA_GCCOLLECT, 0);
        last_error = r;
        status = cLuaProcess::STATUS_FAILED;
    }
    return r;
}
}  // namespace

// Returns Lua's result code: 0 when finished, LUA_YIELD when suspended, otherwise an error code.
int32_t cLuaProcess::Resume(cLuaProcess* process) {
    if (process == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return LUA_ERRRUN;
    }
    cBPC_ScopedLock lock;
    if (!process->IsRunnable()) {
        // Without a thread (a start that failed) there is nothing to run: the process fails, so that its owner
        // drops it, as after a script error.
        BPC_SETERROR(BPC_ERR_LUA_GENERAL);
        process->pending_args = 0;
        process->last_error = LUA_ERRRUN;
        process->status = STATUS_FAILED;
        return LUA_ERRRUN;
    }
    const int32_t nargs = process->pending_args;
    // Cleared before the run because lua_resume consumes the arguments; the next resume must not
    // count them again.
    process->pending_args = 0;
    return ResumeThread(process, process->vm.GetState(), nargs, process->status, process->last_error);
}

// Adds its arguments above those still pending from Create, so the function receives Create's
// first.
int32_t cLuaProcess::ResumeWithArgs(cLuaProcess* process, const char* signature, ...) {
    if (process == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return LUA_ERRRUN;
    }
    cBPC_ScopedLock lock;
    if (!process->IsRunnable()) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        process->pending_args = 0;
        process->last_error = LUA_ERRRUN;
        process->status = STATUS_FAILED;
        return LUA_ERRRUN;
    }
    lua_State* T = process->vm.GetState();
    // Remembered so that a half-finished push can be undone.
    const int top = lua_gettop(T);
    int32_t pushed = 0;
    va_list args;
    va_start(args, signature);
    const Push result = PushArguments(T, signature, args, pushed);
    va_end(args);
    if (result == Push::Full) {
        // Nothing half-passed: the next resume sees the arguments it had before.
        lua_settop(T, top);
        BPC_SETERROR(BPC_ERR_LUA_MEMORY);
        return LUA_ERRMEM;
    }
    if (result == Push::Panic) {
        process->pending_args = 0;
        process->last_error = LUA_ERRMEM;
        process->status = STATUS_FAILED;
        return LUA_ERRMEM;
    }
    // With one argument from Create and two pushed here, lua_resume is told 3.
    const int32_t nargs = process->pending_args + pushed;
    process->pending_args = 0;
    return ResumeThread(process, T, nargs, process->status, process->last_error);
}

// Leaves status and last_error as they were, so the outcome can still be read afterwards. A second
// call finds ref at 0 and skips the unref.
void cLuaProcess::Release(cLuaProcess* process) {
    if (process == nullptr) return;
    cBPC_ScopedLock lock;
    if (process->ref != 0 && process->ref_token != 0 && process->parent != nullptr && process->parent->IsOpen() &&
        StateToken(process->parent->GetState(), false) == process->ref_token) {
        // Runs while parent is still set, and only if the token matches: in another state the same
        // number could belong to an unrelated value.
        luaL_unref(process->parent->GetState(), LUA_REGISTRYINDEX, process->ref);
    }
    process->vm.Reset();
    process->parent = nullptr;
    process->ref = 0;
    process->ref_token = 0;
}

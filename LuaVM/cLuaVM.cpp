/** @file cLuaVM.cpp The Lua virtual machine: state, scripts, calls by dotted name, globals, locale strings. */
#include "cLuaVM.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Logger.h"
#include "cBPC_Paths.h"
#include "cBPC_StringTable.h"
#include "cBPC_ThreadLock.h"
#include "LUA_Guarded.h"
#include "cLuaDebugger.h"
#include "lauxlib.h"
#include "lstate.h"

namespace {
// Global names that exist before any binding registers; script-state saving numbers its
// permanents by this order, so it never changes.
constexpr const char* kReservedNames[] = {
    "_G",       "_VERSION", "assert",  "collectgarbage", "coroutine.yield", "coroutine",      "debug",  "dofile",
    "error",    "gcinfo",   "getfenv", "getmetatable",   "io",              "ipairs",         "pairs",  "load",
    "loadfile", "loadstring", "math",  "module",         "newproxy",        "next",           "rawget", "rawset",
    "rawequal", "require",  "select",  "setfenv",        "setmetatable",    "table",          "tonumber",
    "tostring", "type",     "wl",      "xpcall",         "string",          "use",            "_",
    "set_textdomain", "os", "exit",    "print",          "package",         "loadlib",        "pluto",
    "unpack",   "pcall",
};
// Saved images hold positions in this list counted from 1, so the first name added after the
// reserved ones gets number 48. A changed count would shift every number after it.
static_assert(sizeof kReservedNames / sizeof kReservedNames[0] == 47);

const char* const kNotDefined = "Not Defined";


// Pushes the value a dotted path names, or nil: the first part is a global, each further part a
// field of the value before it, which must be a table. Needs three free slots.
bool PushScoped(lua_State* L, const char* name) {
    // For "a.b.c" this pushes global a, replaces it with its field b and then with c, so exactly
    // one value is left whatever the outcome. The lookups honour metamethods and can therefore
    // raise errors, which is why callers run this inside LUA_Guarded.
    const char* part = name;
    const char* dot = std::strchr(part, '.');
    lua_pushlstring(L, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
    lua_gettable(L, LUA_GLOBALSINDEX);
    while (dot) {
        part = dot + 1;
        dot = std::strchr(part, '.');
        // A path that goes on through something other than a table ends as nil, which keeps the
        // promise of one pushed value.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return false;
        }
        lua_pushlstring(L, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
        lua_gettable(L, -2);
        lua_remove(L, -2);
    }
    return !lua_isnil(L, -1);
}

// STACK_LIMIT is the program's own cap and is tested before Lua is asked to grow the stack. On
// false nothing has been pushed.
bool RoomForOneMore(lua_State* L) {
    const int in_use = lua_gettop(L);
    if (in_use >= cLuaVM::STACK_LIMIT || !lua_checkstack(L, 1)) {
        LUA_Log().Error("cLuaVM::CallFunction --> Cannot Grow the Stack Anymore!!! --> Current Size is [%d]", in_use);
        return false;
    }
    return true;
}

// Numbers beyond the target range saturate rather than overflow.
int64_t TruncateToInteger(double n) {
    // NaN fails both range tests below and would reach the cast, where its conversion is
    // undefined.
    if (std::isnan(n)) return 0;
    if (n <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    // The largest int64_t has no exact double, so the test uses 2^63, the first value out of
    // range, with >=.
    if (n >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(n);
}

// Limits before the cast, so 3000000000 gives 2147483647. The caller must have ruled out NaN,
// which passes both tests.
int32_t ClampToZ32(double n) {
    if (n <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (n >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(n);
}

// The body of a call, on a stack that the caller restores. Returns 1 when the function ran.
int32_t CallOn(cLuaVM* vm, lua_State* L, const char* name, const char* signature, va_list args, bool scriptOnly) {
    // Makes the three free slots that PushScoped needs. The early returns here may leave values
    // behind, because CallNamed restores the stack.
    if (lua_gettop(L) + 3 > cLuaVM::STACK_LIMIT || !lua_checkstack(L, 3)) {
        LUA_Log().Error("cLuaVM::CallFunction --> Cannot Grow the Stack Anymore!!! --> Current Size is [%d]",
                        lua_gettop(L));
        return 0;
    }
    PushScoped(L, name);
    // The type test also covers a path that was not found, since that leaves nil. A table with a
    // __call metamethod is refused as well, and scriptOnly further refuses functions written in C.
    if (!lua_isfunction(L, -1) || (scriptOnly && lua_iscfunction(L, -1))) {
        LUA_Log().Warning("Problem Calling LUA Function --> [%s] --> Misspelled or did you forget scope?", name);
        return 0;
    }

    // In a signature such as "id>s" the letters before ">" describe arguments taken from args, and
    // those after it describe results. The variable arguments must follow the same order, with the
    // result pointers last.
    const char* letter = signature;
    int nargs = 0;
    for (; *letter != '\0' && *letter != '>'; ++letter) {
        // An unknown letter is skipped without taking a variable argument, so it neither counts in
        // nargs nor shifts the ones that follow.
        if (std::strchr("idsp", *letter) == nullptr) continue;
        if (!RoomForOneMore(L)) return 0;
        switch (*letter) {
            case 'i': lua_pushnumber(L, va_arg(args, int)); break;
            case 'd': lua_pushnumber(L, va_arg(args, double)); break;
            case 's': lua_pushstring(L, va_arg(args, const char*)); break;
            case 'p': lua_pushlightuserdata(L, va_arg(args, void*)); break;
            default: break;
        }
        ++nargs;
    }
    // Without a ">" the loop stopped at the terminator, so results is an empty string and no
    // values are asked for.
    const char* results = *letter == '>' ? letter + 1 : letter;
    const int nresults = static_cast<int>(std::strlen(results));
    // The results replace the function and its arguments; make sure they fit.
    if (nresults > nargs + 1 &&
        (lua_gettop(L) + nresults > cLuaVM::STACK_LIMIT || !lua_checkstack(L, nresults - nargs - 1))) {
        LUA_Log().Error("cLuaVM::CallFunction --> Cannot Grow the Stack Anymore!!! --> Current Size is [%d]",
                        lua_gettop(L));
        return 0;
    }

    // Lua pads or cuts the returned values to nresults, so the fixed indices below hold however
    // many the script returned. On failure a single error value replaces the function and its
    // arguments.
    const int status = lua_pcall(L, nargs, nresults, 0);
    if (status != 0) {
        LUA_Log().Warning("cLuaVM::CallFunction --> [%s] failed: %s", name, lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
        cLuaDebugger::Report(vm->GetDebugger(), status);
        // After running out of memory, a full collection makes room for the next call.
        if (status == LUA_ERRMEM) lua_gc(L, LUA_GCCOLLECT, 0);
        return 0;
    }

    for (int k = 0; k < nresults; ++k) {
        // Results are counted from the top: with three of them, k = 0 reads index -3 and k = 2
        // reads -1.
        const int index = k - nresults;
        switch (results[k]) {
            case 'i': {
                int32_t* out = va_arg(args, int32_t*);
                // The pointer has been taken from args before this test, so skipping a result of
                // the wrong type keeps later pointers in step. The caller's variable then keeps
                // its old value, although the call still returns 1.
                if (out == nullptr || !lua_isnumber(L, index)) break;
                const double n = lua_tonumber(L, index);
                // Ties go to the even neighbour, as the game's scripts expect.
                if (!std::isnan(n)) *out = ClampToZ32(std::nearbyint(n));
                break;
            }
            case 'd': {
                double* out = va_arg(args, double*);
                if (out != nullptr && lua_isnumber(L, index)) *out = lua_tonumber(L, index);
                break;
            }
            case 's': {
                char* buffer = va_arg(args, char*);
                // A string result takes two variable arguments, the buffer and its size in bytes
                // including the terminator.
                const int32_t size = va_arg(args, int32_t);
                if (buffer == nullptr || size <= 0 || !lua_isstring(L, index)) break;
                size_t length = 0;
                const char* text = lua_tolstring(L, index, &length);
                // Leaves a byte for the terminator: with size 4, "hello" is stored as "hel".
                const size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
                std::memcpy(buffer, text, n);
                buffer[n] = '\0';
                break;
            }
            case 'b': {
                int32_t* out = va_arg(args, int32_t*);
                if (out == nullptr) break;
                // Only a boolean or nil is accepted, and nil reads as 0. Any other type leaves the
                // variable unchanged.
                if (lua_isboolean(L, index))
                    *out = lua_toboolean(L, index) ? 1 : 0;
                else if (lua_isnil(L, index))
                    *out = 0;
                break;
            }
            default: break;
        }
    }
    return 1;
}

// The current language's folder from the path tokens; the working folder before paths.txt is read. False
// when paths.txt names no folder for the language: never a path at the filesystem root.
bool LanguageFolder(cBPC_String& folder) {
    if (!BPC_Paths().IsInitialised()) {
        folder.Set(".");
        return true;
    }
    const char* path = BPC_Paths().GetLanguagePath();
    if (path == nullptr || path[0] == '\0') return false;
    folder.Set(path);
    return true;
}
}  // namespace

// The first call builds the object but opens no Lua state; until Initialise has run, IsOpen is
// false and calls into scripts return 0.
cLuaVM& LUA_VM() {
    static cLuaVM vm;
    return vm;
}

lua_State* LUA_MainState() { return LUA_VM().GetState(); }

cBPC_Logger& LUA_Log() {
    static cBPC_Logger log;
    return log;
}

// Call it after the reserved names are registered, since registering them empties the list. The
// order of these calls decides the numbers used in saved coroutines, so it must be the same when
// saving and loading.
void LS_Add_Permanent_Name(const char* name) { LUA_VM().AddPermanentName(name); }

// The string table and the heap record have to exist before Reset, which clears the table through
// its pointer.
cLuaVM::cLuaVM() : strings(std::make_unique<cBPC_StringTable>()), heap(std::make_unique<cLuaBudget::Heap>()) { Reset(); }

// The state is closed here in the body, while the heap record that its allocator works on still
// exists; members are destroyed only afterwards.
cLuaVM::~cLuaVM() {
    Reset();
    names.clear();
    strings.reset();
}

void cLuaVM::Reset() {
    Close();
    strings->Clear();
    names.clear();
}

void cLuaVM::Lock() { cBPC_ThreadLock::Lock(); }
void cLuaVM::Unlock() { cBPC_ThreadLock::Unlock(); }

// Sets up names and strings first, then a fresh main state with its debugger, budget hook and
// registered functions. A fatal error while loading strings returns before any state is created,
// and a state opened earlier is then left as it was.
int32_t cLuaVM::Initialise() {
    BPC_Printf("Initialising LUA Virual Machine");
    RegisterReservedNames();
    LoadStrings();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    if (!LUA_Log().IsOpened()) LUA_Log().Open("LuaVMLog.txt");
    cBPC_ScopedLock lock;
    // The old state must be gone before the heap record is reset, because closing it frees its
    // memory through that same record.
    if (open) Close();
    is_thread = 0;
    *heap = cLuaBudget::Heap();
    state = lua_newstate(cLuaBudget::Allocate, heap.get());
    // At this point open is still 0, so a failed creation leaves the VM closed.
    if (state == nullptr) return BPC_SETERROR(BPC_ERR_LUA_GENERAL);
    lua_atpanic(state, Panic);
    open = 1;
    debugger = std::make_unique<cLuaDebugger>(this);
    // Installed after the debugger has been built, in the same order as in Open.
    cLuaBudget::InstallHook(state);
    RegisterFunctionList(state);
    return BPC_Error().GetCurrent();
}

// Binds this VM to an existing thread or, given none, to a new one made in the parent's state. A
// new thread is left on top of the parent's stack, and the caller must take a reference before
// popping it, or Lua may collect it.
int32_t cLuaVM::Open(lua_State* given, cLuaVM* parent) {
    cBPC_ScopedLock lock;
    if (open) Close();
    lua_State* L = given;
    if (L == nullptr && parent != nullptr && parent->IsOpen() && parent->state != nullptr) {
        lua_State* P = parent->state;
        const int top = lua_gettop(P);
        LUA_Guarded(P, top, [&] {
            // If the parent's stack cannot grow, or creating the thread raises an error, L stays
            // null and is reported below.
            if (lua_checkstack(P, 1)) L = lua_newthread(P);
        });
    }
    // Marks the state as borrowed, so that Close does not pass it to lua_close. In Lua 5.1,
    // closing any thread closes the main state and every other thread with it.
    is_thread = 1;
    if (L == nullptr) return BPC_SETERROR(BPC_ERR_LUA_GENERAL);
    state = L;
    lua_atpanic(state, Panic);
    open = 1;
    debugger = std::make_unique<cLuaDebugger>(this);
    // The debugger leaves a new thread without hooks: the budget holds for processes too.
    cLuaBudget::InstallHook(state);
    return BPC_Error().GetCurrent();
}

void cLuaVM::Close() {
    cBPC_ScopedLock lock;
    // Closed before the debugger goes, so that it leaves the state alone: a thread's state may
    // already have been freed with its main state, and nothing switches the hook on meanwhile.
    open = 0;
    debugger.reset();
    if (state != nullptr) {
        // What the scripts used, against their budget: the figures that tell whether the caps leave room.
        if (!is_thread && LUA_Log().IsOpened())
            LUA_Log().Info("Scripts used at most %lld instructions in one entry and %llu KiB of heap",
                           static_cast<long long>(cLuaBudget::GetLargestEntry()),
                           static_cast<unsigned long long>(heap->peak >> 10));
        // Only a main state is closed here. A thread belongs to its main state and is collected
        // once nothing refers to it.
        if (!is_thread) lua_close(state);
        state = nullptr;
    }
    is_thread = 0;
}

// Loads and runs a script in the main chunk's place, discarding whatever it returns. The stack
// height is the same afterwards on success and on failure.
int32_t cLuaVM::RunFile(const char* path) {
    if (!open || state == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (path == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);

    cBPC_ScopedLock lock;
    cBPC_String file(path);
    file.ToForwardSlashes();
    BPC_Printf("cLuaVM::RunFile --> Attempting to Run LUA Script File: %s", file.c_str());

    lua_State* L = state;
    const int top = lua_gettop(L);
    int status = 0;
    // Lives to the end of the function, so loading, running and error reporting share one entry of
    // the budget.
    const cLuaBudget::Entry entry;
    const bool ran = LUA_Guarded(L, top, [&] {
        status = LoadScriptFile(L, file.c_str());
        if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    });
    // Both tests are needed: when the guard cuts the body short, status can still hold its initial
    // 0.
    if (ran && status == 0) {
        lua_settop(L, top);
        // Success clears the current error, including one that was set before this call.
        BPC_Error().ClearError();
        LUA_Log().Info("No Errors...");
        BPC_Printf("No Errors");
        return BPC_Error().GetCurrent();
    }

    BPC_Printf("cLuaVM::RunFile --> Error Running File: %s", file.c_str());
    // The error value is only expected on the stack when the guarded body completed. After a
    // cut-short run there is nothing dependable to report from.
    if (ran) {
        LUA_Guarded(L, top, [&] {
            // The script and why, in the log a player sends: a mod's own error names its file and line.
            const char* why = lua_gettop(L) > top && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
            LUA_Log().Warning("cLuaVM::RunFile --> [%s] failed: %s", file.c_str(), why);
        });
        // Guarded separately, so that an error raised while writing the log line does not cost the
        // debugger's report.
        LUA_Guarded(L, top, [&] { cLuaDebugger::Report(debugger.get(), status); });
    }
    lua_settop(L, top);
    // What a failed script left behind is garbage now: freed before the next entry needs the room.
    if (status == LUA_ERRMEM) lua_gc(L, LUA_GCCOLLECT, 0);
    return BPC_SETERROR(BPC_ERR_LUA_GENERAL);
}

// Follows the convention of Lua's own loaders: one value is pushed, the compiled chunk with status
// 0 or a message with an error status. Nothing is run here.
int cLuaVM::LoadScriptFile(lua_State* L, const char* path) {
    if (path == nullptr) path = "";
    cBPC_File file;
    if (file.Open(path, BPC_FILE_READ_BINARY) == nullptr) {
        lua_pushfstring(L, "cannot open %s", path);
        return LUA_ERRFILE;
    }
    const int32_t size = file.GetSize();
    // A file of size zero counts as an empty chunk, which loads and does nothing, rather than as a
    // read failure.
    const char* text = size > 0 ? file.ReadAll() : "";
    if (text == nullptr) {
        lua_pushfstring(L, "cannot read %s", path);
        return LUA_ERRFILE;
    }
    // A first line such as "#!/usr/bin/lua" is skipped; its line break stays, so line numbers hold.
    size_t start = 0;
    const auto length = static_cast<size_t>(size);
    if (length > 0 && text[0] == '#')
        while (start < length && text[start] != '\n') ++start;
    // The leading "@" tells Lua that the chunk name is a file name, so error messages begin with
    // the path and line.
    const std::string chunk = std::string("@") + path;
    return luaL_loadbuffer(L, text + start, length - start, chunk.c_str());
}

int32_t cLuaVM::Call(cLuaVM* vm, const char* name, const char* signature, ...) {
    if (vm == nullptr || !vm->IsOpen()) return 0;
    cBPC_ScopedLock lock;
    va_list args;
    va_start(args, signature);
    const int32_t result = CallFunction(vm, name, signature, args);
    va_end(args);
    return result;
}

// Differs from Call in accepting only functions written in Lua; a name that leads to a C function
// is logged and gives 0.
int32_t cLuaVM::CallScriptFunction(cLuaVM* vm, const char* name, const char* signature, ...) {
    if (vm == nullptr || !vm->IsOpen()) return 0;
    cBPC_ScopedLock lock;
    va_list args;
    va_start(args, signature);
    const int32_t result = vm->CallNamed(name, signature, args, true);
    va_end(args);
    return result;
}

int32_t cLuaVM::CallFunction(cLuaVM* vm, const char* name, const char* signature, va_list args) {
    if (vm == nullptr) return 0;
    return vm->CallNamed(name, signature, args, false);
}

// The other call forms end up here. It returns 1 only when the function was found, its arguments
// fitted and it ran without error; results that could not be converted do not change that.
int32_t cLuaVM::CallNamed(const char* name, const char* signature, va_list args, bool scriptOnly) {
    cLuaVM* vm = this;
    if (!vm->IsOpen() || vm->state == nullptr) return 0;
    cBPC_ScopedLock lock;
    lua_State* L = vm->state;
    const int top = lua_gettop(L);
    int32_t result = 0;
    va_list copy;
    // Working on a copy leaves the caller's list to the caller, who still has to end it.
    va_copy(copy, args);
    const cLuaBudget::Entry entry;
    LUA_Guarded(L, top, [&] { result = CallOn(vm, L, name ? name : "", signature ? signature : "", copy, scriptOnly);
    });
    va_end(copy);
    // Removes results, error values and half-pushed arguments alike, which is why CallOn can
    // return from any point without tidying up.
    lua_settop(L, top);
    return result;
}

// Checks the spelling only, not whether the name exists. "a.b1" and "_x" pass, while ".a", "a..b",
// "a." and "1a" fail.
bool cLuaVM::IsDottedName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    bool start = true;
    for (const char* c = name; *c != '\0'; ++c) {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_';
        const bool digit = *c >= '0' && *c <= '9';
        if (*c == '.') {
            if (start) return false;
            start = true;
        } else if (letter || (digit && !start)) {
            start = false;
        } else {
            return false;
        }
    }
    // After a dot, start is true again, so a name that ends in one is refused here.
    return !start;
}

// Follows the path as PushScoped does, but without metamethods, so a field supplied only by
// __index is reported as missing.
cLuaVM::NameKind cLuaVM::FindNameKind(const char* name) {
    if (name == nullptr || !open || state == nullptr) return NameKind::Missing;
    cBPC_ScopedLock lock;
    lua_State* L = state;
    const int top = lua_gettop(L);
    NameKind kind = NameKind::Missing;
    if (!lua_checkstack(L, 3)) return kind;
    LUA_Guarded(L, top, [&] {
        // Raw reads: no metamethod of the scripts runs while a save is read.
        const char* part = name;
        const char* dot = std::strchr(part, '.');
        lua_pushlstring(L, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
        lua_rawget(L, LUA_GLOBALSINDEX);
        while (dot != nullptr && lua_istable(L, -1)) {
            part = dot + 1;
            dot = std::strchr(part, '.');
            lua_pushlstring(L, part, dot ? static_cast<size_t>(dot - part) : std::strlen(part));
            lua_rawget(L, -2);
            lua_remove(L, -2);
        }
        // A dot left over means the path went on through a value that is not a table, so kind
        // stays Missing.
        if (dot != nullptr || lua_isnil(L, -1)) return;
        // A function written in C counts as Other, just like a table or a number.
        kind = lua_isfunction(L, -1) && !lua_iscfunction(L, -1) ? NameKind::Script : NameKind::Other;
    });
    lua_settop(L, top);
    return kind;
}

// On 1 exactly one value has been pushed, nil when nothing was found, and the caller must pop it.
// On 0 the stack is unchanged.
int32_t cLuaVM::FindScoped(const char* name) {
    if (name == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return 0;
    }
    if (!open || state == nullptr) return 0;
    cBPC_ScopedLock lock;
    lua_State* L = state;
    const int top = lua_gettop(L);
    if (top + 3 > STACK_LIMIT || !lua_checkstack(L, 3)) return 0;
    // If a metamethod raises an error during the lookup, nil is pushed instead, so the caller
    // still finds its one value.
    if (!LUA_Guarded(L, top, [&] { PushScoped(L, name); })) lua_pushnil(L);
    return 1;
}

namespace {
// Shared body of the GetData_ family: `convert` takes the number found; the warning names the kind.
template <class Convert>
int32_t GetNumber(cLuaVM& vm, const char* name, const char* kind, Convert&& convert) {
    cBPC_ScopedLock lock;
    lua_State* L = vm.GetState();
    bool found = false;
    if (vm.IsOpen() && L != nullptr) {
        const int top = lua_gettop(L);
        if (vm.FindScoped(name)) {
            LUA_Guarded(L, top, [&] {
                // Lua's test also accepts strings that read as numbers, so a global holding "12"
                // is found as 12.
                if (lua_isnumber(L, -1)) {
                    convert(lua_tonumber(L, -1));
                    found = true;
                }
            });
        }
        lua_settop(L, top);
    }
    if (!found) {
        LUA_Log().Warning("Problem Calling LUA GetData %s VERSION --> [%s] --> Misspelled or did you forget scope?", kind,
                          name ? name : "");
    }
    return found ? 1 : 0;
}
}  // namespace

// Cuts towards zero, so 2.7 gives 2, whereas an "i" result of a call rounds it to 3. When no
// number is found, out is 0 and so is the return value.
int32_t cLuaVM::GetData_Z32(const char* name, int32_t& out) {
    out = 0;
    return GetNumber(*this, name, "Z32", [&](double n) { out = static_cast<int32_t>(TruncateToInteger(n)); });
}

// The value passes through 64 bits, so 3000000000 arrives unchanged, while -1 wraps to 4294967295.
int32_t cLuaVM::GetData_Zu32(const char* name, uint32_t& out) {
    out = 0;
    return GetNumber(*this, name, "ZU32", [&](double n) { out = static_cast<uint32_t>(TruncateToInteger(n)); });
}

int32_t cLuaVM::GetData_Float(const char* name, float& out) {
    out = 0.0f;
    return GetNumber(*this, name, "FLOAT", [&](double n) { out = static_cast<float>(n); });
}

// Removes every entry but keeps the table itself, so other references to it see it empty.
// Assignments are raw and run no __newindex.
void cLuaVM::ClearTable(lua_State* L, int32_t index) {
    if (L == nullptr) return;
    cBPC_ScopedLock lock;
    const int top = lua_gettop(L);
    int t = index;
    // A relative index would drift as the loop pushes keys, so it is made absolute: with five
    // values, -1 becomes 5. Pseudo-indices such as the registry do not move and are kept.
    if (t < 0 && t > LUA_REGISTRYINDEX) t = top + t + 1;
    // Catches indices that reach below the stack too: with two values, -3 becomes 0 and -5 becomes
    // -2, and both are refused.
    if (t == 0 || (t > 0 && t > top) || (t < 0 && t > LUA_REGISTRYINDEX)) return;
    LUA_Guarded(L, top, [&] {
        if (!lua_istable(L, t) || !lua_checkstack(L, 3)) return;
        lua_pushnil(L);
        while (lua_next(L, t) != 0) {
            // Clearing a field while walking the table is allowed; the key stays for the next step.
            lua_pop(L, 1);
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, t);
        }
    });
    lua_settop(L, top);
}

// Starting from an empty list keeps the numbering the same when the VM is initialised again.
void cLuaVM::RegisterReservedNames() {
    names.clear();
    for (const char* name : kReservedNames) names.emplace_back(name);
}

// The position in the list is the number used in saves. Duplicates are not filtered, so a repeated
// name takes a number of its own and moves later ones up.
void cLuaVM::AddPermanentName(const char* name) {
    // An empty name names no global: a save could never number anything by it.
    if (name != nullptr && name[0] != '\0') names.emplace_back(name);
}

// Returns the program's current error code rather than a result of its own, so an error that was
// already set shows up here as well.
int32_t cLuaVM::LoadStrings() {
    cBPC_String folder;
    if (!LanguageFolder(folder)) {
        BPC_WarningPrintf("Cannot Find LUA Strings for Current Locale --> no language folder in the path tokens");
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    cBPC_String path;
    path.Format("%s/l_string.sin", folder.c_str());
    path.ToForwardSlashes();
    strings->Initialise(path.c_str(), "l_string", "sin", "sof");
    if (BPC_ISFATAL()) BPC_WarningPrintf("Cannot Find LUA Strings for Current Locale --> %s", path.c_str());
    return BPC_Error().GetCurrent();
}

// The fallback text covers only a missing table; with one present, the index is left to the table
// to judge.
const char* cLuaVM::GetString(uint32_t index) { return strings ? strings->GetString(index) : kNotDefined; }

uint32_t cLuaVM::GetStringCount() const { return strings ? strings->GetCount() : 0; }

// Lua calls this when an error is raised outside a protected call. It prints the whole stack and
// the message, sets the error code and leaves by an exception, so such operations have to run
// under a guard that catches it.
int cLuaVM::Panic(lua_State* L) {
    cBPC_String message(lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)");

    cBPC_String dump;
    const int count = lua_gettop(L);
    dump.Format("total in stack %d\n", count);
    for (int i = 1; i <= count; ++i) {
        cBPC_String item;
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: item.Format("boolean %s\n", lua_toboolean(L, i) ? "true" : "false"); break;
            case LUA_TNUMBER: item.Format("number: %g\n", lua_tonumber(L, i)); break;
            case LUA_TSTRING: item.Format("string: '%s'\n", lua_tostring(L, i)); break;
            // Other types are listed by type name alone, since calling a script's __tostring here
            // could raise another error.
            default: item.Format("%s\n", lua_typename(L, lua_type(L, i))); break;
        }
        dump.AppendString(item);
        dump.Append("  ");
    }
    dump.Append("\n");
    // The dump is passed as an argument because script strings in it may contain percent signs,
    // which would otherwise be read as format codes.
    BPC_Printf("%s", dump.c_str());
    BPC_ErrorPrintf("LUA PANIC!!!! --> %s", message.c_str());
    BPC_SETERROR(BPC_ERR_LUA_GENERAL);
    // Lua would end the program when the handler returns; the operation that raised ends instead.
    throw cLuaPanic{};
}

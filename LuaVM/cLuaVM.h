/** @file cLuaVM.h One Lua state: scripts, calls by dotted name, numeric globals, locale strings, permanents. */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

#include "cBPC_String.h"
#include "lua.h"

#include "cLuaBudget.h"

class cLuaDebugger;
class cBPC_Logger;
class cBPC_StringTable;

// Thrown by the panic handler once the panic is reported, so that an error outside any
// protected call ends the operation that raised it instead of the program.
struct cLuaPanic {};

class cLuaVM {
public:
    // A call that would take the stack to this many slots in use is refused.
    static constexpr int32_t STACK_LIMIT = 8000;

    cLuaVM();
    virtual ~cLuaVM();
    cLuaVM(const cLuaVM&) = delete;
    cLuaVM& operator=(const cLuaVM&) = delete;

    void Reset();
    // Starts the program's main state (the global VM).
    int32_t Initialise();
    // Attaches `state`, or a new thread of `parent`'s state (left on the parent's stack for the
    // caller to reference) when `state` is null. The state is never closed by this VM.
    int32_t Open(lua_State* state, cLuaVM* parent);
    void Close();

    int32_t RunFile(const char* path);
    // Compiles a script file as luaL_loadfile does (chunk name "@path", a first line starting with "#" skipped,
    // LUA_ERRFILE with a message when it cannot be read), but opened through the file layer: only a regular file
    // is read, so a FIFO or a link to a device fails the load instead of blocking it.
    static int LoadScriptFile(lua_State* state, const char* path);

    // Calls the function named by a dotted path. Signature: argument letters "i" (int), "d"
    // (double), "s" (const char*), "p" (void*), then ">" and result letters "i" (int32_t*),
    // "d" (double*), "s" (char* buffer, int32_t buffer size), "b" (int32_t*). Returns 1 when the
    // call ran, 0 otherwise (results are then left untouched).
    static int32_t Call(cLuaVM* vm, const char* name, const char* signature, ...);
    static int32_t CallFunction(cLuaVM* vm, const char* name, const char* signature, va_list args);
    // As Call, for names that come from saved games: only a Lua function is called; a C function is
    // treated as a misspelled name (warning, 0), since a save could name any native.
    static int32_t CallScriptFunction(cLuaVM* vm, const char* name, const char* signature, ...);

    // What a name from a saved game may be: parts of [A-Za-z_][A-Za-z0-9_]* joined by single dots.
    static bool IsDottedName(const char* name);
    // What a dotted name holds now, read without running any script: nothing, a Lua function, or another value.
    enum class NameKind { Missing, Script, Other };
    NameKind FindNameKind(const char* name);

    // Pushes the value named by a dotted path (nil when not found).
    int32_t FindScoped(const char* name);
    int32_t GetData_Z32(const char* name, int32_t& out);
    int32_t GetData_Zu32(const char* name, uint32_t& out);
    int32_t GetData_Float(const char* name, float& out);

    // Empties the table at `index` (a refilled result table keeps its identity).
    static void ClearTable(lua_State* state, int32_t index);
    // Opens the game's libraries on `state`, the one place where they are listed: base, table, string, math
    // and os's clocks; dofile and require run only scripts of the script folder. Nothing that reaches files,
    // processes, compiled texts or function environments.
    static void RegisterFunctionList(lua_State* state);

    void RegisterReservedNames();
    void AddPermanentName(const char* name);
    const std::vector<cBPC_String>& GetNames() const { return names; }

    int32_t LoadStrings();
    const char* GetString(uint32_t index);
    // How many texts the locale table holds (0 before it loads): GetString of an index below it never fails.
    uint32_t GetStringCount() const;

    static int Panic(lua_State* state);
    static void Lock();
    static void Unlock();

    lua_State* GetState() const { return state; }
    bool IsOpen() const { return open != 0; }
    bool IsThread() const { return is_thread != 0; }
    cLuaDebugger* GetDebugger() const { return debugger.get(); }
    // The main state's heap (what it holds, its peak and its cap); unused by a thread.
    cLuaBudget::Heap& GetHeap() { return *heap; }

private:
    int32_t CallNamed(const char* name, const char* signature, va_list args, bool scriptOnly);

    lua_State* state = nullptr;
    int32_t open = 0;
    std::unique_ptr<cLuaDebugger> debugger;
    int32_t is_thread = 0;
    std::unique_ptr<cBPC_StringTable> strings;
    std::vector<cBPC_String> names;
    std::unique_ptr<cLuaBudget::Heap> heap;
};

// The program's Lua virtual machine (built on first use) and its main state (null until initialised).
cLuaVM& LUA_VM();
lua_State* LUA_MainState();
// The Lua log, LuaVMLog.txt in the user's logs folder once the VM is initialised.
cBPC_Logger& LUA_Log();
// Appends a registered global name to the program VM's permanents list.
void LS_Add_Permanent_Name(const char* name);

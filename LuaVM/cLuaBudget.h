/** @file cLuaBudget.h What one entry into the scripts may spend: instructions (a count hook) and heap (a capped allocator). */
#pragma once

#include <cstddef>
#include <cstdint>

#include "lua.h"

// A mod's script that loops or grows without end must fail as a script error, never hang or exhaust the game.
// Every call from the game into Lua (a file run, a named call, a process resumed) is an entry; entries made
// from inside one (a binding that calls back into Lua) share the outermost entry's budget. The work of a library
// call (a pattern's steps, a table's moved elements, a heap's growth) counts as instructions too.
class cLuaBudget {
public:
    // Instructions one entry may run: far over the game's own largest entry on either world.
    static constexpr int64_t INSTRUCTIONS = 200'000'000;
    // Bytes a state's heap may hold: far over the game's own peak on either world.
    static constexpr size_t HEAP_BYTES = size_t{256} << 20;
    // The hook counts in steps of this many instructions.
    static constexpr int32_t HOOK_STEP = 1000;
    // A heap's growth is charged as one instruction for this many bytes: a script growing without end meets the
    // heap's cap (a memory error) long before this charge ends it.
    static constexpr size_t BYTES_PER_INSTRUCTION = 512;

    // One state's heap: what it holds now and at most, and the cap its allocator keeps to.
    struct Heap {
        size_t used = 0;
        size_t peak = 0;
        size_t cap = HEAP_BYTES;
    };
    // The allocator given to lua_newstate with a Heap: refuses (null) a growth past the cap, so that Lua raises
    // its memory error; a shrink or a free never fails.
    static void* Allocate(void* heap, void* block, size_t old_size, size_t new_size);
    // True once after the cap refused a growth: the memory error that followed is the script's, not the machine's.
    static bool TakeCapRefusal();
    // Puts the count hook on a state (a thread made afterwards inherits it).
    static void InstallHook(lua_State* state);

    // Marks an entry for its lifetime; the outermost starts a fresh count.
    class Entry {
    public:
        Entry();
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
    };

    // The running outermost entry has spent its budget: what it would call next fails at once, so a caller that
    // runs many scripts in one entry (an event's subscribers) stops calling them.
    static bool IsSpent();
    // The most instructions one outermost entry has run (to HOOK_STEP) since the program started.
    static int64_t GetLargestEntry();
    // Instructions all outermost entries have run since the program started.
    static int64_t GetTotalRun();
    // The instruction budget in force; tests lower it to keep a runaway script short.
    static int64_t GetInstructionLimit();
    static void SetInstructionLimit(int64_t instructions);
};

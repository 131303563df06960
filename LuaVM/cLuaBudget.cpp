/** @file cLuaBudget.cpp The scripts' instruction budget per entry and their capped heap. */
#include "cLuaBudget.h"

#include <algorithm>
#include <cstdlib>

#include "lauxlib.h"
#include "lstate.h"

namespace {
struct EntryCount {
    int32_t depth = 0;
    int64_t used = 0;
    int64_t largest = 0;
    int64_t total = 0;
    int64_t limit = cLuaBudget::INSTRUCTIONS;
};

bool g_cap_refused = false;

EntryCount& Count() {
    static EntryCount count;
    return count;
}

// Stops the running entry: from here every instruction raises again, so that a pcall in the script catches the
// error but the instruction after it fails at once, and the whole entry unwinds back to the game.
void Stop(lua_State* L) {
    L->basehookcount = 1;
    L->hookcount = 1;
    // Named by the innermost script and line running (a library call in it has none), so that the log says
    // which mod to blame.
    const char* where = "?";
    int line = -1;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level) {
        if (lua_getinfo(L, "Sl", &ar) != 0 && ar.currentline >= 0) {
            where = ar.short_src;
            line = ar.currentline;
            break;
        }
    }
    // Raised as it stands: luaL_error would put the place of a library call's caller in front a second time.
    lua_pushfstring(L, "%s:%d: script stopped: over its budget of %d instructions", where, line,
                    static_cast<int>(Count().limit));
    lua_error(L);
}

void CountHook(lua_State* L, lua_Debug*) {
    EntryCount& count = Count();
    count.used += L->basehookcount;
    if (count.depth == 0 || count.used <= count.limit) {
        L->basehookcount = cLuaBudget::HOOK_STEP;  // a thread stopped in an earlier entry counts normally again
        return;
    }
    Stop(L);
}

// What a library call does past its own instruction, counted as instructions.
void Charge(lua_State* L, size_t units) {
    EntryCount& count = Count();
    if (count.depth == 0) return;
    count.used += static_cast<int64_t>(std::min<size_t>(units, static_cast<size_t>(count.limit) + 1));
    if (count.used > count.limit) Stop(L);
}
}  // namespace

void* cLuaBudget::Allocate(void* heap, void* block, size_t old_size, size_t new_size) {
    Heap& h = *static_cast<Heap*>(heap);
    if (new_size == 0) {
        std::free(block);
        h.used -= old_size;
        return nullptr;
    }
    if (new_size > old_size && new_size - old_size > h.cap - h.used) {
        g_cap_refused = true;
        return nullptr;
    }
    // Copying or filling what grows is work too (a string made again and again, a table built): charged, and
    // stopped at the next count.
    EntryCount& count = Count();
    if (count.depth > 0 && new_size > old_size)
        count.used += static_cast<int64_t>((new_size - old_size) / BYTES_PER_INSTRUCTION);
    void* moved = std::realloc(block, new_size);
    if (moved == nullptr) return nullptr;
    h.used = h.used - old_size + new_size;
    if (h.used > h.peak) h.peak = h.used;
    return moved;
}

bool cLuaBudget::TakeCapRefusal() {
    const bool refused = g_cap_refused;
    g_cap_refused = false;
    return refused;
}

void cLuaBudget::InstallHook(lua_State* state) {
    lua_ktcharge = Charge;
    if (state != nullptr) lua_sethook(state, CountHook, LUA_MASKCOUNT, HOOK_STEP);
}

cLuaBudget::Entry::Entry() {
    EntryCount& count = Count();
    if (count.depth++ == 0) count.used = 0;
}

cLuaBudget::Entry::~Entry() {
    EntryCount& count = Count();
    if (--count.depth != 0) return;
    count.total += count.used;
    if (count.used > count.largest) count.largest = count.used;
}

bool cLuaBudget::IsSpent() {
    const EntryCount& count = Count();
    return count.depth > 0 && count.used > count.limit;
}

int64_t cLuaBudget::GetLargestEntry() { return Count().largest; }
int64_t cLuaBudget::GetTotalRun() { return Count().total; }
int64_t cLuaBudget::GetInstructionLimit() { return Count().limit; }
void cLuaBudget::SetInstructionLimit(int64_t instructions) { Count().limit = instructions; }

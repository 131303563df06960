/** @file cLuaBudget.cpp The scripts' instruction budget per entry and their capped heap. */
#include "cLuaBudget.h"

#include <cstdlib>

#include "lauxlib.h"
#include "lstate.h"

namespace {
struct EntryCount {
    int32_t depth = 0;
    int64_t used = 0;
    int64_t largest = 0;
    int64_t limit = cLuaBudget::INSTRUCTIONS;
};

bool g_cap_refused = false;

EntryCount& Count() {
    static EntryCount count;
    return count;
}

void CountHook(lua_State* L, lua_Debug* ar) {
    EntryCount& count = Count();
    count.used += L->basehookcount;
    if (count.depth == 0 || count.used <= count.limit) {
        L->basehookcount = cLuaBudget::HOOK_STEP;  // a thread stopped in an earlier entry counts normally again
        return;
    }
    // From here every instruction raises again: a pcall in the script catches the error, but the instruction
    // after it fails at once, so the whole entry unwinds back to the game.
    L->basehookcount = 1;
    L->hookcount = 1;
    // Named by the script and line that was running, so that the log says which mod to blame.
    const char* where = "?";
    int line = -1;
    if (ar != nullptr && lua_getinfo(L, "Sl", ar) != 0) {
        where = ar->short_src;
        line = ar->currentline;
    }
    luaL_error(L, "%s:%d: script stopped: over its budget of %d instructions", where, line,
               static_cast<int>(count.limit));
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
    if (state != nullptr) lua_sethook(state, CountHook, LUA_MASKCOUNT, HOOK_STEP);
}

cLuaBudget::Entry::Entry() {
    EntryCount& count = Count();
    if (count.depth++ == 0) count.used = 0;
}

cLuaBudget::Entry::~Entry() {
    EntryCount& count = Count();
    if (--count.depth == 0 && count.used > count.largest) count.largest = count.used;
}

int64_t cLuaBudget::GetLargestEntry() { return Count().largest; }
int64_t cLuaBudget::GetInstructionLimit() { return Count().limit; }
void cLuaBudget::SetInstructionLimit(int64_t instructions) { Count().limit = instructions; }

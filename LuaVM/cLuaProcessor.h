/** @file cLuaProcessor.h An entity's own Lua processes: started, stepped once per entity step, released. */
#pragma once

#include <cstdint>
#include <vector>

#include "cID.h"

class cLuaProcess;

// An entity's own Lua processes, in the order they were added.
using cLuaProcessList = std::vector<cLuaProcess*>;

class cLuaProcessor {
public:
    // One step of the list: resumes the processes that are waiting to run and drops, through the factory,
    // those that finished or failed; returns the current error code.
    static int32_t LP_Process(cLuaProcessList* list);
    // Starts `function` (called with `a` and `b`) as a new process of `owner` and appends it to `list`.
    // Null when it could not start; nothing is then left behind.
    static cLuaProcess* Add(cID owner, cLuaProcessList* list, const char* function, int32_t a, int32_t b);
};

// Deletes, through the factory, every process of the list that the factory still holds, and empties the list.
void cLuaProcess_ReleaseList(cLuaProcessList* list);
// The same; the list gives up its storage too.
void cLuaProcess_FreeList(cLuaProcessList* list);

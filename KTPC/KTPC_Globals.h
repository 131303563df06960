/** @file KTPC_Globals.h The program-wide objects: built first, in a fixed order, and destroyed in reverse at exit. */
#pragma once

#include <cstddef>

// One row of a list of program-wide objects: `build` makes the object by its first use.
struct cKTPC_Global {
    const char* name;
    // Null while the row's object does not exist in the program yet.
    void (*build)();
};

// Builds the rows in order. Each object is a construct-on-first-use static, so the C++ run-time destroys them at
// exit (a return from main or std::exit, however early) in exactly the reverse order of their construction, after
// anything first used later (the resource manager, for one). Builds nothing twice; loads nothing, needs no window.
void KTPC_Build_Global_List(const cKTPC_Global* rows, size_t count);

// The game's list, the first thing main does: the name-overlay database first, the filter system last.
void KTPC_Build_Globals();

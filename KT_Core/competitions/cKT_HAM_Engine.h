/** @file cKT_HAM_Engine.h The quick-result engine as the fixtures see it: set a fixture up, play it to its result. */
#pragma once

#include <cstdint>

class cKT_Fix;

// The quick-result engine seam. The match engine installs its engine here; until then the base plays nothing.
class cKT_HAM_Engine {
public:
    cKT_HAM_Engine() = default;
    virtual ~cKT_HAM_Engine() = default;
    cKT_HAM_Engine(const cKT_HAM_Engine&) = delete;
    cKT_HAM_Engine& operator=(const cKT_HAM_Engine&) = delete;

    // Prepares the fixture for a quick result; a side that is missing or has 10 players or fewer raises a
    // fatal error. 1 when prepared; the base answers 0 (no engine).
    virtual int32_t Setup(cKT_Fix* fixture);
    // Plays the prepared fixture to its end and writes its result and attendance into it; 1 when played.
    virtual int32_t Play_Match();
};

// The installed engine (never null).
cKT_HAM_Engine& KT_HAM_Engine();
// Installs an engine, or the base again with null; the caller keeps ownership.
void KT_Set_HAM_Engine(cKT_HAM_Engine* engine);
// Whether an engine other than the base is installed.
bool KT_HAM_Engine_Installed();

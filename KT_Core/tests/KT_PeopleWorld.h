/** @file KT_PeopleWorld.h A running core whose clock the test sets, for the people's records that stamp times. */
#pragma once

#include <gtest/gtest.h>

#include "BPC_Random.h"
#include "KT_CoreWorld.h"
#include "cBPC_Error.h"
#include "kt_core.h"

namespace people_test {

// A core over the recording steps (so nothing of the world is loaded) whose clock reads `now`.
class ClockCore {
public:
    ClockCore() : core(core_test::Recording_Steps()) {}
    void Set_Now(KT_GameTime now) { core.clock.now = now; }
    cKT_Core core;
};

// Restores the game generator after a test that seeds it.
class SeededGame {
public:
    explicit SeededGame(int32_t seed) : saved(Game_Random_Seed) { Game_Random_Seed = seed; }
    ~SeededGame() { Game_Random_Seed = saved; }
    SeededGame(const SeededGame&) = delete;
    SeededGame& operator=(const SeededGame&) = delete;

private:
    int32_t saved;
};

}  // namespace people_test

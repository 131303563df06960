/** @file BPC_Random.h The Park-Miller minimal standard generator: the game's global stream and caller-held seeds. */
#pragma once

#include <cstdint>

constexpr int32_t BPC_RANDOM_START_SEED = 54321;

// The game's one global stream; the platform start-up and the core's new game set it.
extern int32_t Game_Random_Seed;

// One step of a seed: x * 16807 mod (2^31 - 1), a value from 1 to 2^31 - 2.
int32_t Random_Next_Seed(int32_t* seed);
// One step of the global seed.
int32_t Random_Next();
// One step, then ((seed >> 12) + 1) / 2^19: a float in (0, 1], 1 only for seeds of 2^31 - 4096 or more.
float Random_Float(int32_t* seed);
// One step, then lower + trunc(u * (upper - lower)) with u = Random_Float's value, where lower and upper are
// the two bounds in either order (compared as unsigned); upper itself comes only when u is exactly 1.
int32_t Random_Range(int32_t bound1, int32_t* seed, int32_t bound2);
// Two steps: the second step's float, negated when bit 16 of the first step's value is clear.
float Random_Signed_Unit(int32_t* seed);

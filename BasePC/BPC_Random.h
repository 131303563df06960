/** @file BPC_Random.h The Park-Miller minimal standard generator: the game's global stream and caller-held seeds. */
#pragma once

#include <cstdint>

constexpr int32_t BPC_RANDOM_START_SEED = 54321;

// The game's one global stream; the platform start-up and the core's new game set it.
extern int32_t Game_Random_Seed;

// The steps are drawn many times for every player every day: they are defined here, so that each walk steps
// its seed without a call.
namespace bpc_random {
// A seed as a step takes it: 0 and 2^31 - 1 (which is 0 modulo 2^31 - 1) would repeat forever, so such a seed
// restarts at 1.
inline uint32_t Clean(uint32_t x) {
    x &= 0x7FFFFFFFu;
    return x == 0 || x == 0x7FFFFFFFu ? 1u : x;
}
// One step of a clean seed; its value is clean again (1 .. 2^31 - 2: x * 16807 is never a multiple of 2^31 - 1),
// so a run of steps needs the clean-up only before its first.
inline uint32_t Step_Clean(uint32_t x) {
    // 2^31 = 1 modulo 2^31 - 1: the product's high bits fold onto its low 31 bits, at most one subtraction left.
    const uint64_t product = static_cast<uint64_t>(x) * 16807u;
    uint32_t folded = static_cast<uint32_t>(product & 0x7FFFFFFFu) + static_cast<uint32_t>(product >> 31);
    if (folded >= 0x7FFFFFFFu) folded -= 0x7FFFFFFFu;
    return folded;
}
inline uint32_t Step(uint32_t x) { return Step_Clean(Clean(x)); }

inline float Unit(uint32_t value) { return static_cast<float>((value >> 12) + 1) / 524288.0f; }
}  // namespace bpc_random

// One step of a seed: x * 16807 mod (2^31 - 1), a value from 1 to 2^31 - 2.
inline int32_t Random_Next_Seed(int32_t* seed) {
    if (seed == nullptr) return 0;
    *seed = static_cast<int32_t>(bpc_random::Step(static_cast<uint32_t>(*seed)));
    return *seed;
}
// One step of the global seed.
inline int32_t Random_Next() { return Random_Next_Seed(&Game_Random_Seed); }
// One step, then ((seed >> 12) + 1) / 2^19: a float in (0, 1], 1 only for seeds of 2^31 - 4096 or more.
inline float Random_Float(int32_t* seed) {
    if (seed == nullptr) return 0.0f;
    return bpc_random::Unit(static_cast<uint32_t>(Random_Next_Seed(seed)));
}
// One step, then lower + trunc(u * (upper - lower)) with u = Random_Float's value, where lower and upper are
// the two bounds in either order (compared as unsigned); upper itself comes only when u is exactly 1.
int32_t Random_Range(int32_t bound1, int32_t* seed, int32_t bound2);
// Two steps: the second step's float, negated when bit 16 of the first step's value is clear.
float Random_Signed_Unit(int32_t* seed);

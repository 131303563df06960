/** @file BPC_Random.cpp The Park-Miller generator stepped by Carta's method, and the draws built on it. */
#include "BPC_Random.h"

int32_t Game_Random_Seed = BPC_RANDOM_START_SEED;

namespace {
uint32_t Step(uint32_t x) {
    // 0 and 2^31 - 1 (which is 0 modulo 2^31 - 1) would repeat forever: such a seed restarts at 1.
    x &= 0x7FFFFFFFu;
    if (x == 0 || x == 0x7FFFFFFFu) x = 1;
    const uint32_t hi = 16807u * (x >> 16);
    uint32_t lo = 16807u * (x & 0xFFFFu);
    lo += (hi & 0x7FFFu) << 16;
    if (lo > 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
    lo += hi >> 15;
    if (lo >= 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
    return lo;
}

float Unit(uint32_t value) { return static_cast<float>((value >> 12) + 1) / 524288.0f; }
}  // namespace

int32_t Random_Next_Seed(int32_t* seed) {
    if (seed == nullptr) return 0;
    *seed = static_cast<int32_t>(Step(static_cast<uint32_t>(*seed)));
    return *seed;
}

int32_t Random_Next() { return Random_Next_Seed(&Game_Random_Seed); }

float Random_Float(int32_t* seed) {
    if (seed == nullptr) return 0.0f;
    return Unit(static_cast<uint32_t>(Random_Next_Seed(seed)));
}

int32_t Random_Range(int32_t bound1, int32_t* seed, int32_t bound2) {
    const uint32_t a = static_cast<uint32_t>(bound1);
    const uint32_t b = static_cast<uint32_t>(bound2);
    const uint32_t lower = a < b ? a : b;
    const uint32_t upper = a < b ? b : a;
    const uint32_t span = upper - lower;
    const float scaled = Random_Float(seed) * static_cast<float>(span);
    // A span beyond float precision rounds up past itself: never step beyond the upper bound.
    const uint32_t offset = scaled >= static_cast<float>(span) ? span : static_cast<uint32_t>(scaled);
    return static_cast<int32_t>(lower + offset);
}

float Random_Signed_Unit(int32_t* seed) {
    if (seed == nullptr) return 0.0f;
    const uint32_t first = static_cast<uint32_t>(Random_Next_Seed(seed));
    const float u = Random_Float(seed);
    return (first & 0x10000u) ? u : -u;
}

/** @file BPC_Random.cpp The Park-Miller generator stepped by Carta's method, and the draws built on it. */
#include "BPC_Random.h"

int32_t Game_Random_Seed = BPC_RANDOM_START_SEED;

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

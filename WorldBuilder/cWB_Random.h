/** @file cWB_Random.h The world builder's own Park-Miller stream: the same seed gives the same world. */
#pragma once

#include <cstdint>

class cWB_Random {
public:
    explicit cWB_Random(uint32_t seed) : state(seed % 2147483647u == 0 ? 1u : seed % 2147483647u) {}
    uint32_t Next() {
        state = static_cast<uint32_t>((static_cast<uint64_t>(state) * 16807u) % 2147483647u);
        return state;
    }
    // A value from lo to hi, both included.
    int32_t Range(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }

private:
    uint32_t state;
};

/** @file FR_Mutations.h Damaged copies of a good file for the loaders' mutation tests. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// One damage by round: random bytes, a cut, a 32-bit word of an extreme value (counts, sizes, offsets), a bit.
inline std::string FR_Mutate(const std::string& good, std::mt19937& random, int round) {
    std::string bytes = good;
    if (bytes.empty()) return bytes;
    std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
    switch (round % 4) {
        case 0:
            for (int k = 0; k < 4; ++k) bytes[at(random)] = static_cast<char>(random());
            break;
        case 1: bytes.resize(at(random)); break;
        case 2: {
            const size_t p = at(random) & ~size_t{3};
            const uint32_t words[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 12, 1};
            const uint32_t w = words[random() % 6];
            for (int i = 0; i < 4 && p + static_cast<size_t>(i) < bytes.size(); ++i)
                bytes[p + static_cast<size_t>(i)] = static_cast<char>((w >> (8 * i)) & 0xFF);
            break;
        }
        default: bytes[at(random)] ^= static_cast<char>(1 << (random() % 8)); break;
    }
    return bytes;
}

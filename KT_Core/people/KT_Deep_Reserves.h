/** @file KT_Deep_Reserves.h The lines of players who may hold a deep squad role (a third-choice place or lower): the
 * loan search walks these instead of every player of the world. */
#pragma once

#include <cstdint>
#include <vector>

// A superset of the players whose squad role is deep: every write that gives a player a deep role notes his line
// (or, when his line is not known yet, the whole collection), and a walk drops the lines it finds shallow or empty.
class cKT_Deep_Reserves {
public:
    static constexpr int32_t DEEP_ROLE = 2;

    // A player at `line` may now hold a deep role; line 0 (not placed yet) makes the next walk take every line.
    static void Note(uint16_t line);
    static void Note_All();

    // Each noted line from 1 up to `capacity` - 1 in order, once, for the collection `owner` (a walk of another
    // collection than the last takes every line); `keep(line)` answers false when that line is no deep reserve.
    template <class Keep>
    static void Walk(const void* owner, int32_t capacity, Keep&& keep);

private:
    static void Begin(const void* owner, int32_t capacity);
    static std::vector<uint64_t>& Bits();
};

template <class Keep>
void cKT_Deep_Reserves::Walk(const void* owner, int32_t capacity, Keep&& keep) {
    Begin(owner, capacity);
    std::vector<uint64_t>& bits = Bits();
    const size_t words = (static_cast<size_t>(capacity) + 63) / 64;
    for (size_t w = 0; w < words && w < bits.size(); ++w) {
        uint64_t word = bits[w];
        while (word != 0) {
            const int32_t bit = __builtin_ctzll(word);
            word &= word - 1;
            const int32_t line = static_cast<int32_t>(w * 64) + bit;
            if (line < 1 || line >= capacity) continue;
            if (!keep(line)) bits[w] &= ~(uint64_t{1} << bit);
        }
    }
}

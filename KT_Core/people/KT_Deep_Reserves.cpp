/** @file KT_Deep_Reserves.cpp The noted lines of possible deep reserves. */
#include "KT_Deep_Reserves.h"

namespace {

struct Deep_Reserves_State {
    std::vector<uint64_t> bits;
    bool all = true;
    const void* owner = nullptr;
};

Deep_Reserves_State& Deep_Reserves() {
    static Deep_Reserves_State state;
    return state;
}

}  // namespace

std::vector<uint64_t>& cKT_Deep_Reserves::Bits() { return Deep_Reserves().bits; }

void cKT_Deep_Reserves::Note(uint16_t line) {
    Deep_Reserves_State& state = Deep_Reserves();
    if (line == 0) {
        state.all = true;
        return;
    }
    const size_t word = line / 64u;
    if (word >= state.bits.size()) state.bits.resize(word + 1, 0);
    state.bits[word] |= uint64_t{1} << (line % 64u);
}

void cKT_Deep_Reserves::Note_All() { Deep_Reserves().all = true; }

void cKT_Deep_Reserves::Begin(const void* owner, int32_t capacity) {
    Deep_Reserves_State& state = Deep_Reserves();
    const size_t words = capacity > 0 ? (static_cast<size_t>(capacity) + 63) / 64 : 0;
    if (state.bits.size() < words) state.bits.resize(words, 0);
    // Lines dropped while walking another collection say nothing of this one.
    if (state.all || state.owner != owner) {
        // Lines 0 to capacity - 1: noted lines beyond stay as they are.
        for (size_t w = 0; w < words; ++w) {
            const size_t below = static_cast<size_t>(capacity) - w * 64;
            state.bits[w] |= below >= 64 ? ~uint64_t{0} : (uint64_t{1} << below) - 1;
        }
        state.all = false;
        state.owner = owner;
    }
}

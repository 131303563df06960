/** @file KT_Deep_Reserves_test.cpp The noted lines of possible deep reserves: which lines a walk visits, in what order. */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KT_Deep_Reserves.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The lines a walk of `owner` visits; the lines in `shallow` are answered as no deep reserves.
std::vector<int32_t> Walked(const void* owner, int32_t capacity, const std::set<int32_t>& shallow = {}) {
    std::vector<int32_t> lines;
    cKT_Deep_Reserves::Walk(owner, capacity, [&](int32_t line) {
        lines.push_back(line);
        return shallow.count(line) == 0;
    });
    return lines;
}

std::vector<int32_t> All_Lines(int32_t capacity) {
    std::vector<int32_t> lines;
    for (int32_t line = 1; line < capacity; ++line) lines.push_back(line);
    return lines;
}

TEST(DeepReserves, AWalkSkipsTheLinesAnEarlierWalkFoundShallowUntilTheyAreNoted) {
    const int owner = 0;
    constexpr int32_t CAPACITY = 200;
    cKT_Deep_Reserves::Note_All();
    std::set<int32_t> shallow;
    for (int32_t line = 1; line < CAPACITY; ++line)
        if (line != 3 && line != 64 && line != 130) shallow.insert(line);
    EXPECT_EQ(Walked(&owner, CAPACITY, shallow), All_Lines(CAPACITY));
    EXPECT_EQ(Walked(&owner, CAPACITY), (std::vector<int32_t>{3, 64, 130}));

    // Noted lines come back in line order, among the kept ones; line 0 stands for a player not placed yet.
    cKT_Deep_Reserves::Note(199);
    cKT_Deep_Reserves::Note(63);
    EXPECT_EQ(Walked(&owner, CAPACITY, {3, 63, 64, 199}), (std::vector<int32_t>{3, 63, 64, 130, 199}));
    EXPECT_EQ(Walked(&owner, CAPACITY), (std::vector<int32_t>{130}));
    cKT_Deep_Reserves::Note(0);
    EXPECT_EQ(Walked(&owner, CAPACITY), All_Lines(CAPACITY));
}

TEST(DeepReserves, AWalkOfAnotherCollectionTakesItsEveryLine) {
    const int first = 0, second = 0;
    // Only line 1 stays noted, whatever earlier walks left.
    cKT_Deep_Reserves::Note_All();
    std::set<int32_t> shallow;
    for (int32_t line = 2; line < 256; ++line) shallow.insert(line);
    Walked(&first, 256, shallow);
    EXPECT_EQ(Walked(&first, 100), (std::vector<int32_t>{1}));
    EXPECT_EQ(Walked(&second, 100), All_Lines(100));
    EXPECT_EQ(Walked(&first, 100, shallow), All_Lines(100));

    // Lines past the capacity are left for a larger walk; noted lines beyond it are visited once it grows.
    cKT_Deep_Reserves::Note(150);
    EXPECT_EQ(Walked(&first, 100), (std::vector<int32_t>{1}));
    EXPECT_EQ(Walked(&first, 151), (std::vector<int32_t>{1, 150}));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

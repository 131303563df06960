/** @file cKT_NG_Manager_Standing_test.cpp A manager's experience score and his percentile among other managers. */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cKT_NG_Manager.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(ManagerStanding, ScoreFollowsTheQuarterSine) {
    const struct {
        float experience;
        int32_t score;
    } cases[] = {{0.0f, 0}, {1000000.0f, 100}, {500000.0f, 70}, {333333.0f, 49}, {2000000.0f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) EXPECT_EQ(cKT_NG_Manager::Experience_Score(c.experience), c.score) << c.experience;
}

TEST(ManagerStanding, PercentileCountsTheOthersNotAbove) {
    const struct {
        std::string name;
        int32_t score;
        std::vector<int32_t> others;
        int32_t percentile;
    } cases[] = {
        {"alone", 10, {}, 100},
        {"above all", 90, {10, 20, 30}, 100},
        {"below all", 5, {10, 20, 30}, 0},
        {"equal counts as not above", 20, {10, 20, 30}, 66},
        {"one of three", 15, {10, 20, 30}, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cKT_NG_Manager::Experience_Percentile(c.score, c.others.data(), static_cast<int32_t>(c.others.size())),
                  c.percentile)
            << c.name;
}

}  // namespace KT_UNITY_FILE
}  // namespace

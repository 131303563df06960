/** @file cKT_NG_Coach_Groups_test.cpp The position group each of a coach's training groups trains. */
#include <gtest/gtest.h>

#include <cstdint>

#include "cKT_NG_Coach.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(CoachGroups, TrainingGroupsTrainTheirPositionGroups) {
    const struct {
        int32_t group;
        int32_t position_group;
    } cases[] = {{1, 4}, {2, 1}, {3, 2}, {4, 3}, {0, 0}, {5, 0}, {-1, 0}, {400, 0}};
    for (const auto& c : cases) EXPECT_EQ(cKT_NG_Coach::Position_Group_Of(c.group), c.position_group) << c.group;
}

}  // namespace KT_UNITY_FILE
}  // namespace

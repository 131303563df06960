/** @file cKT_NG_Coach_Groups_test.cpp The position group each of a coach's training groups trains. */
#include <gtest/gtest.h>

#include <cstdint>

#include "cKT_CV_Entry.h"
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

TEST(CoachGroups, ATaskCodesHundredsNameItsPositionGroup) {
    const struct {
        int32_t code;
        int32_t category;
    } cases[] = {{100, 4}, {107, 4}, {199, 4}, {200, 1}, {307, 2}, {400, 3}, {499, 3},
                 {0, 0},   {99, 0},  {500, 0}, {-1, 0},  {-100, 0}, {65535, 0}};
    for (const auto& c : cases) EXPECT_EQ(cKT_CV_Entry::Get_Category(c.code), c.category) << c.code;
}

}  // namespace KT_UNITY_FILE
}  // namespace

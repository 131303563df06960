/** @file KT_Coach_Search_test.cpp The coaches' experience filter. */
#include <gtest/gtest.h>

#include "KT_Coach_Search.h"
#include "cKT_Person.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

TEST(CoachSearch, ExperienceFromHalfTheReferenceToATenthAbove) {
    const struct {
        float reference;
        float experience;
        int32_t kept;
    } cases[] = {
        {100.0f, 50.0f, 1},  {100.0f, 49.9f, 0}, {100.0f, 110.0f, 1}, {100.0f, 110.1f, 0},
        {100.0f, 100.0f, 1}, {100.0f, 0.0f, 0},  {100.0f, 1e9f, 0},   {0.0f, 1e9f, 1},
        {-5.0f, 3.0f, 1},    {0.0f, 0.0f, 1},    {3.0f, 1.5f, 1},     {3.0f, 3.3f, 1},
        {3.0f, 3.31f, 0},    {3.0f, 1.49f, 0},
    };
    for (const auto& c : cases) {
        cKT_Person coach;
        coach.Set_Experience(c.experience);
        EXPECT_EQ(Coach_Experience_Filter(&c.reference, &coach), c.kept) << c.reference << " " << c.experience;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

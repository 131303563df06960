/** @file cFE_CVEntryLink_test.cpp The skill badges' reading of a core skill entry. */
#include <gtest/gtest.h>

#include "cFE_CVEntryLink.h"
#include "cKT_CV_Entry.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(CVEntryLink, AnEntryGivesItsSkillLevelAndPointsTowardsTheNextBand) {
    cKT_CV_Entry entry;
    entry.skill = 0x112u;  // skill 18, trained
    entry.rating = 12.5f;
    entry.points = 300.0f;
    entry.cap = 1000.0f;
    const cFE_CVEntryLink link;
    UI_CVEntryFacts facts;
    ASSERT_TRUE(link.ReadCVEntry(&entry, facts));
    EXPECT_EQ(facts.skill_word, 0x112u);
    EXPECT_FLOAT_EQ(facts.level, 12.5f);
    EXPECT_FLOAT_EQ(facts.points, 300.0f);
    EXPECT_FLOAT_EQ(facts.next_level_points, 300.0f + entry.Get_Points_To_Next_Band());
    EXPECT_GT(facts.next_level_points, facts.points);
    EXPECT_FALSE(link.ReadCVEntry(nullptr, facts));
    // Without the world's skills no icon is known: the badge keeps the one it has.
    cID icon = cID::FromValue(5);
    EXPECT_FALSE(link.SkillIconID(&entry, icon));
    EXPECT_EQ(icon, cID());
    EXPECT_FALSE(link.SkillIconID(nullptr, icon));
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file cKT_CV_test.cpp Career histories: levels, the weekly monitor, generating, training and the daily overall. */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DebugCapture.h"
#include "KT_PersonWorld.h"
#include "cKT_CV.h"
#include "cKT_Skill_Ref.h"
#include "cKT_Weekly_History.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;

namespace {

// A band's lower edge belongs to that band: 0.1499 is level 1 and 0.15 is level 2. Level 8 is
// reached at the full 1.0, so 0.9999 is still level 7.
TEST(ExperienceLevels, FractionsFallIntoTheirBands) {
    const struct {
        float fraction;
        int32_t level;
    } cases[] = {{0.0f, 1},  {0.04f, 1}, {0.05f, 1}, {0.1499f, 1}, {0.15f, 2}, {0.25f, 3}, {0.38f, 4},
                 {0.55f, 5}, {0.65f, 6}, {0.80f, 7}, {0.9999f, 7}, {1.0f, 8}};
    for (const auto& c : cases) EXPECT_EQ(KT_Experience_Level(c.fraction), c.level) << c.fraction;
    // Totals from 999,998 count as the full million. Three entries filled to 333,333 add up to
    // 999,999, which could otherwise never reach the top level.
    EXPECT_EQ(KT_Cap_Experience(999998.0f), 1000000.0f);
    EXPECT_EQ(KT_Cap_Experience(999997.0f), 999997.0f);
}

class History : public PersonWorld {};

// Slot 0 holds the newest week. Values added within one week are summed there, and the first value
// of a later week moves the older ones up by one place, however many weeks lie between.
TEST_F(History, SumsWithinAWeekAndShiftsByOnePlaceAfterAGap) {
    cKT_Weekly_History h;
    h.Start(7, 0);
    h.Add(1.0f);
    // Three days stay within the week, so 1 and 2 become a single value of 3.
    core->clock.now += 3 * KT_MINUTES_PER_DAY;
    h.Add(2.0f);
    ASSERT_EQ(h.Get_Count(), 1);
    EXPECT_EQ(h.Get_Value(0), 3.0f);
    core->clock.now += 3 * KT_MINUTES_PER_WEEK;  // three weeks without a value leave no gap
    h.Add(5.0f);
    ASSERT_EQ(h.Get_Count(), 2);
    EXPECT_EQ(h.Get_Value(0), 5.0f);
    EXPECT_EQ(h.Get_Value(1), 3.0f);
    // 24 days have passed, three whole weeks, so the week number moves on over the gap even though
    // just two values are held.
    EXPECT_EQ(h.Get_Week(), 3);
}

// Sixty weeks go into 52 slots, each holding its own week number, with every tenth week set to
// zero. A value therefore shows which week it came from.
TEST_F(History, KeepsAYearAndSummarisesThePastWeeks) {
    cKT_Weekly_History h;
    h.Start(1, 2);
    for (int32_t w = 1; w <= 60; ++w) {
        h.Add(w % 10 == 0 ? 0.0f : static_cast<float>(w));
        // The clock moves on after each Add, so that the next value opens a new slot and is not
        // summed into the last one.
        core->clock.now += KT_MINUTES_PER_WEEK;
    }
    ASSERT_EQ(h.Get_Count(), 52);
    EXPECT_EQ(h.Get_Value(0), 0.0f);   // week 60
    EXPECT_EQ(h.Get_Value(51), 9.0f);  // week 9: weeks 1-8 dropped out
    EXPECT_EQ(h.Max_Value(), 59.0f);

    cBPC_Filter<float> list;
    // The newest week is left out and the rest are copied oldest first. Weeks 9 to 59 are 51
    // values, and dropping the five zeros leaves 46.
    ASSERT_EQ(h.Copy_Values(&list, 0), 46);  // weeks 9-59 without the zeros of weeks 10..50
    EXPECT_EQ(list.GetAt(0), 9.0f);
    EXPECT_EQ(list.GetAt(45), 59.0f);
    float sum = 0.0f;
    for (int32_t w = 9; w <= 59; ++w) sum += w % 10 == 0 ? 0.0f : static_cast<float>(w);
    // The average also skips the newest week but counts zero weeks: 1584 / 51, about 31.06.
    // Dividing by the 46 copied values would give a higher figure.
    EXPECT_FLOAT_EQ(h.Average(), sum / 51.0f);  // zeros kept in the mean
}

TEST_F(History, RecordRoundTripsAndRefusesACountPastItsSlots) {
    cKT_Weekly_History h;
    h.Start(-5, 9);
    // The first and last bytes of the label are set, so a copy that stops short shows up in the
    // comparison of the two records.
    h.label[0] = 'L';
    h.label[255] = 'z';
    h.extra = 2.5f;
    for (int32_t w = 0; w < 3; ++w) {
        h.Add(1.5f * static_cast<float>(w + 1));
        core->clock.now += KT_MINUTES_PER_WEEK;
    }
    uint8_t record[cKT_Weekly_History::RECORD_SIZE];
    h.Serialise_Out(record);

    cKT_Weekly_History back;
    ASSERT_EQ(back.Serialise_In(record), BPC_ERR_OK);
    uint8_t again[cKT_Weekly_History::RECORD_SIZE];
    back.Serialise_Out(again);
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
    EXPECT_EQ(back.Get_Value1(), -5);
    EXPECT_EQ(back.Get_Count(), 3);

    // A count past the slots, and values that are no numbers where the count reaches.
    const struct {
        // Values start at byte 272 and take four bytes each, so slot 2, the last one a count of 3
        // reaches, is at 280. The 52 slots end at 480, where the extra value lies, with the count
        // after it at 484.
        size_t offset;
        uint32_t word;
        const char* line;
    } damage[] = {
        {484, 53, "Weekly history refused: \"week count\" at byte 484: 53 is outside 0..52"},
        {272 + 4 * 2, 0x7FC00000u, "Weekly history refused: \"weekly value\" at byte 280: NaN is not a number"},
        {480, 0xFF800000u, "Weekly history refused: \"extra value\" at byte 480: an infinite value is not a number"},
    };
    for (const auto& d : damage) {
        uint8_t bad[cKT_Weekly_History::RECORD_SIZE];
        std::memcpy(bad, record, sizeof bad);
        BPC_PutU32(bad + d.offset, d.word);
        cKT_Weekly_History refused;
        // One value is put in first. The count must still be 1 after the refusal, where the record
        // would have made it 3, so a refused load may not replace what the history held.
        refused.Add(4.0f);
        DebugCapture console;
        EXPECT_EQ(refused.Serialise_In(bad), BPC_ERR_SS_CORRUPT_LOAD) << d.line;
        EXPECT_TRUE(console.Has(d.line)) << d.line;
        EXPECT_EQ(refused.Get_Count(), 1);
        // The error state is shared, so it is reset before the next damaged record is tried.
        BPC_Error().ResetForTests();
    }
    // Past the count, a slot holds nothing that is read.
    BPC_PutU32(record + 272 + 4 * 3, 0x7FC00000u);
    // The count is 3 and the bad value sits in slot 3, just past it, so the record still loads.
    EXPECT_EQ(back.Serialise_In(record), BPC_ERR_OK);
}

class CV : public PersonWorld {
protected:
    // These flags decide how many entries a history gets: a coach matches skills 3, 5 and 9, a
    // player only 3, and a manager none. Skill 12 belongs to scouts and serves as the one a coach
    // must not be able to train.
    void SetUp() override {
        PersonWorld::SetUp();
        Add_Skill(3, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS);
        Add_Skill(5, cKT_Skill::FLAG_COACHES, 3, 4);
        Add_Skill(9, cKT_Skill::FLAG_COACHES);
        Add_Skill(12, cKT_Skill::FLAG_SCOUTS);
    }
    // A coach with traits 1-5 of 60, 40, 80, 20, 50.
    void Make(cStaff& p, cID id, float experience) {
        p.Set_ID(id);
        const int32_t traits[] = {60, 40, 80, 20, 50};
        for (int32_t t = 1; t <= 5; ++t) p.Set_Trait(t, traits[t - 1]);
        p.Set_Experience(experience);
        Register(p);
    }
    // Returns a copy, so the points can still be compared after the history has been released.
    std::vector<float> Points(const cKT_CV& cv) {
        std::vector<float> out;
        for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i) out.push_back(cv.Get_Entry(i)->points);
        return out;
    }
};

TEST_F(CV, GeneratedEntriesShareTheExperienceRepeatablyWithinTheirCaps) {
    // Both have the same ID and experience, so the split between entries must come out the same
    // for each.
    cStaff a, b;
    Make(a, Coach(11), 600000.0f);
    Make(b, Coach(11), 600000.0f);
    ASSERT_EQ(a.Assign_CV(), 1);
    const cKT_CV& cv = *a.Get_CV();
    ASSERT_EQ(cv.Get_Entry_Count(), 3);
    float sum = 0.0f;
    for (int32_t i = 0; i < 3; ++i) {
        const cKT_CV_Entry* e = cv.Get_Entry(i);
        // Each of three entries may hold a third of the million, rounded down to 333,333.
        EXPECT_EQ(e->cap, 333333.0f);
        EXPECT_LE(e->points, e->cap);
        EXPECT_EQ(e->owner, Coach(11).GetValue());
        // Bit 0x100 of the skill word marks an entry as trained, and the low byte holds the
        // skill's line. A generated entry starts untrained.
        EXPECT_EQ(e->skill & 0x100u, 0u);
        sum += e->points;
    }
    EXPECT_EQ(cv.Get_Entry(0)->skill & 0xFFu, 3u);
    EXPECT_EQ(cv.Get_Entry(2)->skill & 0xFFu, 9u);
    // The shares are rounded as floats, so the sum is allowed to miss the total by a point.
    EXPECT_NEAR(sum, 600000.0f, 1.0f);
    EXPECT_NEAR(cv.Get_Stored_Total(), 600000.0f, 1.0f);
    EXPECT_EQ(cv.Get_Monitor().Get_Value1(), static_cast<int32_t>(Coach(11).GetValue()));

    const std::vector<float> first = Points(cv);
    a.Release_CV();
    EXPECT_EQ(core->skills.Get_Pool().GetCount(), 0);  // the entries went back to the pool
    ASSERT_EQ(b.Assign_CV(), 1);
    EXPECT_EQ(Points(*b.Get_CV()), first);
}

// With a single skill the entry takes all the experience and its cap is the full million. With
// none, Assign_CV still succeeds and gives an empty history.
TEST_F(CV, OneSkillAndNoSkillPersons) {
    cStaff player, nobody;
    Make(player, Player(4), 300000.0f);
    Make(nobody, Manager(4), 300000.0f);
    ASSERT_EQ(player.Assign_CV(), 1);
    ASSERT_EQ(player.Get_CV()->Get_Entry_Count(), 1);
    EXPECT_EQ(player.Get_CV()->Get_Entry(0)->points, 300000.0f);
    EXPECT_EQ(player.Get_CV()->Get_Entry(0)->cap, 1000000.0f);
    ASSERT_EQ(nobody.Assign_CV(), 1);
    EXPECT_EQ(nobody.Get_CV()->Get_Entry_Count(), 0);
    EXPECT_EQ(nobody.Get_CV()->Get_Total_Points(), 0.0f);
    // By KT_Experience_Level 300,000 of a million would be level 3. Band 1 shows that the empty
    // history decides and not the experience set beforehand.
    EXPECT_EQ(nobody.Get_Experience_Band(), 1);
}

TEST_F(CV, TrainingStopsAtTheCapButStillCountsAndRaisesTheRating) {
    cStaff p;
    Make(p, Coach(2), 999000.0f);
    ASSERT_EQ(p.Assign_CV(), 1);
    cKT_CV& cv = *p.Get_CV();
    cKT_CV_Entry* e = cv.Find_Entry(5);
    ASSERT_NE(e, nullptr);
    // Skill 5 weighs characteristics 3 and 4: traits 80 and 20.
    EXPECT_FLOAT_EQ(core->skills.Get_Skill_Weighting(5, &p), 0.5f);
    // Ten points of room are left. The training is worth 1000 * 0.5 = 500, so it has to be cut off
    // at the cap.
    e->points = e->cap - 10.0f;
    e->rating = 19.8f;
    ASSERT_EQ(cv.Add_Skill_Points(5, &p, 1000.0f), 1);
    // Training stops at an exact third, about 333,333.33, and not at the rounded 333,333 that
    // generating puts in the cap. The float comparison is fine enough to tell them apart.
    EXPECT_FLOAT_EQ(e->points, 1000000.0f / 3.0f);
    // The rating starts at 19.8, so that this training meets its upper limit of 20 as well.
    EXPECT_EQ(e->rating, 20.0f);
    EXPECT_EQ(e->times_trained, 1);
    EXPECT_NE(e->skill & 0x100u, 0u);
    ASSERT_EQ(cv.Add_Skill_Points(5, &p, 1000.0f), 1);
    EXPECT_FLOAT_EQ(e->points, 1000000.0f / 3.0f);
    EXPECT_EQ(e->times_trained, 2);
    EXPECT_EQ(cv.Add_Skill_Points(12, &p, 1000.0f), 0);  // not a coach's skill

    // A full entry's training shows as nothing on the monitor.
    const int32_t before = cv.Get_Monitor().Get_Count();
    // The return value is the weighted amount, 10 * 0.5 = 5, even though the full entry gains
    // nothing. The monitor records the real gain, which is 0.
    EXPECT_FLOAT_EQ(p.Add_Skill_Experience(5, 10.0f), 5.0f);
    EXPECT_EQ(cv.Get_Monitor().Get_Value(0), 0.0f);
    EXPECT_GE(cv.Get_Monitor().Get_Count(), before);
    EXPECT_EQ(p.Add_Skill_Experience(0, 10.0f), 0.0f);
}

// Update_Overall answers with a code: 5 for an idle day, 3 for a move into a higher band and 4 for
// reaching the full scale. It also writes the summed points back as the person's experience.
TEST_F(CV, DailyOverallReportsIdleDaysAndLevelChanges) {
    cStaff p;
    Make(p, Coach(3), 140000.0f);
    ASSERT_EQ(p.Assign_CV(), 1);
    cKT_CV& cv = *p.Get_CV();
    for (int32_t i = 0; i < 3; ++i) cv.Get_Entry(i)->rating = 5.0f;

    // Nothing trained: every rating drops by its weighting and the monitor records an idle day.
    EXPECT_EQ(cv.Update_Overall(&p), 5);
    EXPECT_EQ(cv.Get_Monitor().Get_Value(0), 0.0f);
    // Skill 5 has a weighting of 0.5, so an idle day takes its rating from 5.0 to 4.5.
    EXPECT_FLOAT_EQ(cv.Find_Entry(5)->rating, 4.5f);

    // Training into the next band.
    for (int32_t i = 0; i < 3; ++i) cv.Get_Entry(i)->points = 60000.0f;
    // Points are written directly here, so the trained flag has to be set by hand, as
    // Add_Skill_Points would do.
    cv.Find_Entry(3)->skill |= 0x100u;
    EXPECT_EQ(cv.Update_Overall(&p), 3);
    EXPECT_EQ(p.Get_Experience(), 180000.0f);
    // The total is 3 * 60,000 = 180,000, past the 150,000 where band 2 begins. Band 3 begins at
    // 250,000, which leaves 70,000.
    EXPECT_NEAR(cv.Get_Points_To_Next_Level(), 70000, 1);

    for (int32_t i = 0; i < 3; ++i) cv.Get_Entry(i)->points = 333333.0f;
    EXPECT_EQ(cv.Update_Overall(&p), 4);  // 999,999 counts as the full scale
    EXPECT_EQ(p.Get_Experience(), 1000000.0f);
    EXPECT_EQ(cv.Get_Points_To_Next_Level(), 0);
    cv.Clear_Trained_Flags();
    EXPECT_EQ(cv.Find_Entry(3)->skill & 0x100u, 0u);
}

TEST_F(CV, AFullPoolLeavesNoHalfMadeHistory) {
    cKT_NG_AllSkills& pool = core->skills.Get_Pool();
    for (int32_t line = 2; line <= cKT_NG_AllSkills::ITEM_COUNT; ++line) ASSERT_EQ(pool.Create_Item(line), line);
    cStaff p;
    Make(p, Coach(5), 100000.0f);
    EXPECT_EQ(p.Assign_CV(), 0);
    EXPECT_TRUE(BPC_ISFATAL());
    EXPECT_EQ(p.Get_CV(), nullptr);
    // The count is what it was before the attempt, so an entry made before the failure must have
    // gone back to the pool.
    EXPECT_EQ(pool.GetCount(), cKT_NG_AllSkills::ITEM_COUNT - 1);
}

// Progress runs from 0 to 1 inside a band and is limited to that range. Band 1 is measured from 5%
// of the cap, not from zero: 10,000 of 100,000 gives (0.10 - 0.05) / 0.10 = 0.5. In band 6, 70,000
// gives 0.05 / 0.15, a third.
TEST_F(CV, EntryProgressWithinItsBand) {
    const struct {
        float points;
        float progress;
    } cases[] = {{0.0f, 0.0f}, {-5.0f, 0.0f}, {10000.0f, 0.5f}, {15000.0f, 0.0f},
                 {20000.0f, 0.5f}, {70000.0f, 1.0f / 3.0f}, {100000.0f, 1.0f}, {250000.0f, 1.0f}};
    for (const auto& c : cases) {
        cKT_CV_Entry e;
        e.cap = 100000.0f;
        e.points = c.points;
        EXPECT_NEAR(e.Get_Progress(), c.progress, 1e-5f) << c.points;
    }
}

// The result is the band's upper edge less the points: 55,000 - 38,000 = 17,000. Unlike progress,
// it has no step at 5% of the cap and does not raise negative points to zero, so -5 leaves 15,005.
TEST_F(CV, EntryPointsToTheNextBand) {
    // Cap 100,000: band 1 runs up to 15,000 points, band 7 up to 100,000; the top band has nothing left.
    const struct {
        float points;
        float left;
    } cases[] = {{0.0f, 15000.0f},     {-5.0f, 15005.0f},    {4999.0f, 10001.0f},  {5000.0f, 10000.0f},
                 {14999.0f, 1.0f},     {15000.0f, 10000.0f}, {38000.0f, 17000.0f}, {80000.0f, 20000.0f},
                 {99999.0f, 1.0f},     {100000.0f, 0.0f},    {250000.0f, 0.0f}};
    for (const auto& c : cases) {
        cKT_CV_Entry e;
        e.cap = 100000.0f;
        e.points = c.points;
        EXPECT_NEAR(e.Get_Points_To_Next_Band(), c.left, 0.05f) << c.points;
    }
    cKT_CV_Entry no_cap;
    no_cap.points = 10.0f;
    EXPECT_EQ(no_cap.Get_Points_To_Next_Band(), 0.0f) << "points without a cap are in the top band";
}

TEST_F(CV, SkillGettersFallBackToTheirDefaults) {
    Add_Skill(4, cKT_Skill::FLAG_COACHES | 0x20u);
    cKT_Skill* skill = core->skills.Get_Skill(4);
    skill->resource_1 = 11;
    skill->resource_2 = 22;
    skill->icon = 33;
    skill->icon_2 = 44;
    cKT_CV_Entry e;
    e.skill = 4;
    EXPECT_EQ(e.Get_Skill_Resource_1(), 11u);
    EXPECT_EQ(e.Get_Skill_Resource_2(), 22u);
    EXPECT_EQ(e.Get_Skill_Icon(), 33u);
    EXPECT_EQ(e.Get_Skill_Icon_2(), 44u);
    EXPECT_EQ(e.Get_Skill_Kind(), 2);
    // The entry's getters look up the whole word, so a trained flag beside a valid line is enough
    // to make them fall back to the defaults.
    for (uint32_t none : {0u, 4u | 0x100u, 40u}) {  // no skill, a flag in the word, an empty line
        e.skill = none;
        EXPECT_EQ(e.Get_Skill_Resource_1(), 75336u);
        EXPECT_EQ(e.Get_Skill_Resource_2(), 140972u);
        EXPECT_EQ(e.Get_Skill_Icon(), 207032u);
        EXPECT_EQ(e.Get_Skill_Icon_2(), 207032u);
        EXPECT_EQ(e.Get_Skill_Kind(), 0);
        EXPECT_STREQ(e.Get_Skill_Name(), "***NOT LOCALISED***");
    }
    // The interface's getters read the low byte only.
    EXPECT_EQ(cKT_Skill_Ref::Get_Skill_ID(0x104u), 22u);
    EXPECT_EQ(cKT_Skill_Ref::Get_Skill_Value(0xFF04u), 11u);
    EXPECT_EQ(cKT_Skill_Ref::Get_Skill_Icon(4u), 33u);
    // The low byte of 0x100 is 0, which is no skill. These getters then answer null or 0 and not
    // the defaults used by the entry, so a caller must check the name before using it.
    EXPECT_EQ(cKT_Skill_Ref::Get_Skill_Name(0x100u), nullptr);
    EXPECT_EQ(cKT_Skill_Ref::Get_Skill_Icon(0u), 0u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

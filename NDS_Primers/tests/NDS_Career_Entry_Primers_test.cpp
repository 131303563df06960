/** @file NDS_Career_Entry_Primers_test.cpp Statistics rows on stores the test fills, and the career entries of the user's
 * scout in a game on the sample world. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "NDS_Career_Entry_Primers.h"
#include "NDS_PrimerGame.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_NG_Scout.h"
#include "cKT_Skill.h"
#include "cKT_Skill_Ref.h"
#include "cNDS_Store.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// CheckRegistrar must report these same two numbers as the context of each slot, 24 for the
// statistics rows and 34 for the career entries.
constexpr uint32_t kRowContext = 24, kCareerContext = 34;
const uint32_t kClub = cID(KTCORE_TYPEID_Club, 12).GetValue();

// Fills a store of the given kind with the numbers and primes one field of context 24 for one row.
// The numbers come by value and are moved into the case, so a caller can use the same list for
// many calls.
NDS_HarnessResult Row_Field(NDS_PrimerHarness& h, uint32_t field, std::vector<uint32_t> rows, int32_t row,
                            int32_t kind = cNDS_Base_Store::GS) {
    NDS_HarnessCase c;
    c.context = kRowContext;
    c.field = field;
    c.store_kind = kind;
    c.items = std::move(rows);
    c.row = row;
    return h.Run(c);
}

// A store holds unsigned numbers, so a negative one goes in as its 32-bit pattern; the primers
// must read it as signed again, as the expected -30 and -130 show.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }

// The harness runs what NDS_InstallPrimers has registered, so that call comes before the first
// Run.
TEST(StatRowPrimers, ShowTheRowsNumbers) {
    NDS_InstallPrimers();
    NDS_PrimerHarness h;
    // Row 0 names nothing, row 1 is the club's, row 2 has no first number.
    const std::vector<uint32_t> rows = {0,     5,    6,       7, 8,        //
                                        kClub, 4,    1030,    7, 9,        //
                                        kClub, 0,    U(-30),  1, 2,        //
                                        kClub, 3,    U(-130), 0, 0};
    // Each row is five numbers wide, so four rows fill the store and row 4 is the first past it.
    // Field 262 divides the third number by the second and drops the fraction: 1030 / 4 gives 257,
    // -130 / 3 gives -43, 6 / 5 gives 1. Field 260 shows that result in hundredths, "2.57", but
    // keeps the undivided 1030 as its value. With a zero to divide by, 262 shows "0" and 260 a
    // blank.
    const struct {
        uint32_t field;
        int32_t row;
        int32_t result;
        const char* text;
        int32_t value;
    } cases[] = {
        {259, 1, 1, "4", 4},       {261, 1, 1, "1030", 1030}, {263, 1, 1, "1030", 1030}, {264, 1, 1, "7", 7},
        {265, 1, 1, "7", 7},       {266, 1, 1, "9", 9},       {262, 1, 1, "257", 257},   {260, 1, 1, "2.57", 1030},
        {262, 2, 1, "0", 0},       {260, 2, 1, " ", -30},     {260, 3, 1, "-0.43", -130}, {262, 3, 1, "-43", -43},
        // A row that names nothing shows no number of its own, but its ratios.
        {259, 0, 0, "-", 0},       {266, 0, 0, "-", 0},       {262, 0, 1, "1", 1},
        // Past the store's rows: nothing.
        {259, 4, 0, "-", 0},       {260, 4, 0, "-", 0},       {262, 900, 0, "-", 0},
    };
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Row_Field(h, c.field, rows, c.row);
        EXPECT_EQ(r.result, c.result) << c.field << " row " << c.row;
        EXPECT_EQ(r.text, c.text) << c.field << " row " << c.row;
        EXPECT_EQ(r.value, c.value) << c.field << " row " << c.row;
    }
    // A row primer needs a GS store: both no store at all and a store of another kind give result
    // 0, even when the one item in it names a club.
    for (uint32_t field : {259u, 260u, 261u, 262u, 263u, 264u, 265u, 266u}) {
        EXPECT_EQ(Row_Field(h, field, {}, 0, 0).result, 0) << field << " without a store";
        EXPECT_EQ(Row_Field(h, field, {kClub}, 0, cNDS_Base_Store::ID).result, 0) << field << " on an ID store";
    }
}

// Runs each registrar through the harness and compares the slots it fills; the first half of a
// slot is its context.
TEST(StatRowPrimers, RegisterTheirEightFields) {
    NDS_PrimerHarness h;
    const auto report = h.CheckRegistrar(NDS_Register_Stat_Row_Primers);
    ASSERT_EQ(report.slots.size(), 8u);
    for (const auto& slot : report.slots) EXPECT_EQ(slot.first, 24);
    EXPECT_TRUE(report.messages.empty());
    const auto career = h.CheckRegistrar(NDS_Register_Career_Entry_Primers);
    // Slots are counted, not primers, so a primer used for two fields counts twice here.
    EXPECT_EQ(career.slots.size(), 17u) << "709 and 711 share their primer, each field has its slot";
    for (const auto& slot : career.slots) EXPECT_EQ(slot.first, 34);
}

// The suite shares one started game, and the tests write their numbers straight into a scout's
// career entry. The entry is therefore copied before each test and put back after it, or one
// test's points, skill or owner would leak into the next.
class CareerEntryPrimers : public nds_primer_test::PrimerGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(2468); }
    void SetUp() override {
        PrimerGameSuite::SetUp();
        // The first scout of the world with a career history.
        for (uint16_t line = 1; line < 200 && scout == nullptr; ++line) {
            // A line may hold no scout, and a scout may have no CV or an empty one, so the three
            // checks run in this order before entry 0 is read.
            cKT_NG_Scout* s = KT_Find_Scout(cID(KTCORE_TYPEID_Scout, line));
            if (s != nullptr && s->Get_CV() != nullptr && s->Get_CV()->Get_Entry_Count() > 0) scout = s;
        }
        ASSERT_NE(scout, nullptr);
        entry_id = scout->Get_CV()->Get_Entry_ID(0);
        entry = scout->Get_CV()->Get_Entry(0);
        // A fatal failure here skips the test body but not TearDown, which finds the null pointer
        // and writes nothing back.
        ASSERT_NE(entry, nullptr);
        saved = *entry;
    }
    void TearDown() override {
        if (entry != nullptr) *entry = saved;
    }
    // Primes one field of context 34 for the source ID; with the default store kind 0 the primer
    // gets no store to fill.
    NDS_HarnessResult Field(uint32_t field, cID source, int32_t store_kind = 0) {
        NDS_HarnessCase c;
        c.context = kCareerContext;
        c.field = field;
        c.source = source;
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    NDS_PrimerHarness harness;
    cKT_NG_Scout* scout = nullptr;
    cID entry_id;
    // Points at the entry inside the scout's own CV, not at a copy, so what a test writes here is
    // what the primers read.
    cKT_CV_Entry* entry = nullptr;
    cKT_CV_Entry saved;
};

// At 200 points of 1000 the progress is 20; band 2 runs from 150 to 250, so the band progress is
// 50 and 50 points are left. Because the first two thresholds both give band 1, 0 points still
// need 150 for the next band, not 50. Fractions are dropped, 4.9 to 4, and 5000 points stay at
// band 8 with 100 and nothing to go.
TEST_F(CareerEntryPrimers, BandsAndProgressFollowTheThresholds) {
    // Cap 1000: the thresholds 50, 150, 250, 380, 550, 650, 800, 1000 points open bands 1 (twice) to 8.
    const struct {
        float points;
        int32_t band, progress, band_progress, to_next;
    } cases[] = {
        {0.0f, 1, 0, 0, 150},      {49.0f, 1, 4, 0, 101},   {50.0f, 1, 5, 0, 100},   {150.0f, 2, 15, 0, 100},
        {250.0f, 3, 25, 0, 130},   {380.0f, 4, 38, 0, 170}, {550.0f, 5, 55, 0, 100}, {650.0f, 6, 65, 0, 150},
        {800.0f, 7, 80, 0, 200},   {1000.0f, 8, 100, 100, 0}, {5000.0f, 8, 100, 100, 0}, {200.0f, 2, 20, 50, 50},
    };
    for (const auto& c : cases) {
        entry->cap = 1000.0f;
        entry->points = c.points;
        // The band is checked from the function itself and again through fields 710 and 734, so
        // the three can't drift apart.
        EXPECT_EQ(NDS_Career_Band(*entry), c.band) << c.points;
        const NDS_HarnessResult band = Field(710, entry_id);
        EXPECT_EQ(band.result, 1);
        EXPECT_EQ(band.value, c.band) << c.points;
        EXPECT_EQ(band.linked_id, entry_id);
        EXPECT_EQ(Field(709, entry_id).value, c.progress) << c.points;
        EXPECT_EQ(Field(711, entry_id).text, std::to_string(c.progress)) << c.points;
        EXPECT_EQ(Field(936, entry_id).value, c.band_progress) << c.points;
        EXPECT_EQ(Field(931, entry_id).value, c.to_next) << c.points;
        EXPECT_EQ(Field(734, entry_id).value, c.band) << c.points;
    }
}

TEST_F(CareerEntryPrimers, LevelPointsAndWorth) {
    entry->rating = 15.0f;
    entry->points = 1234.9f;
    // Rating 15 shows as 75, and the 1234.9 points show as "1234", cut and not rounded.
    EXPECT_EQ(Field(713, entry_id).value, 75);
    EXPECT_EQ(Field(708, entry_id).text, "1234");
    // Read after the points were changed, so that the expected worth rests on the same CV the
    // primer sees.
    const float total = scout->Get_CV()->Get_Total_Points();
    // Adding 0.5 before the cast rounds to the nearest whole number: a total of 100000 gives 0.6,
    // then 1.1, and so 1.
    const int32_t worth = static_cast<int32_t>(total / 1000000.0 * 8.0 * 0.75 + 0.5);
    EXPECT_EQ(Field(712, entry_id).value, worth);
    // An entry whose owner is no person shows no worth.
    entry->owner = cID(KTCORE_TYPEID_Club, 1).GetValue();
    const NDS_HarnessResult orphan = Field(712, entry_id);
    EXPECT_EQ(orphan.result, 0);
    EXPECT_EQ(orphan.text, "-");
}

TEST_F(CareerEntryPrimers, TheSkillsTextsAndPictures) {
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(entry->skill);
    ASSERT_NE(skill, nullptr);
    const NDS_HarnessResult name = Field(706, entry_id);
    EXPECT_EQ(name.result, 1);
    EXPECT_EQ(name.text, cKT_Skill_Ref::Get_Skill_Name(entry->skill));
    // Field 706 takes its scene and animation from the skill, while the badge of field 734 has one
    // fixed pair and takes only its text from the skill.
    EXPECT_EQ(name.picture.SceneID().GetValue(), skill->resource_1);
    EXPECT_EQ(name.picture.AnimationID().GetValue(), skill->resource_2);
    const NDS_HarnessResult badge = Field(734, entry_id);
    EXPECT_EQ(badge.picture.SceneID().GetValue(), 75339u);
    EXPECT_EQ(badge.picture.AnimationID().GetValue(), 140975u);
    EXPECT_EQ(badge.text, skill->Get_Name());
    // A skill may lack this characteristic, so field 934 is checked only where there is one.
    if (skill->Get_Characteristic_A() != nullptr) {
        const NDS_HarnessResult first = Field(934, entry_id);
        EXPECT_EQ(first.result, 1);
        EXPECT_EQ(first.value, skill->characteristic_a);
        EXPECT_NE(first.text, "-");
    }

    // Without a skill: the badge's own icon, and none of the skill's texts.
    entry->skill = 0;
    const NDS_HarnessResult plain = Field(734, entry_id);
    EXPECT_EQ(plain.result, 1);
    EXPECT_EQ(plain.picture.IconID().GetValue(), 207032u);
    EXPECT_EQ(plain.picture.TextureID(0).GetValue(), 207032u);
    for (uint32_t field : {706u, 707u, 932u, 933u, 934u, 935u, 964u}) EXPECT_EQ(Field(field, entry_id).result, 0) << field;
}

TEST_F(CareerEntryPrimers, MissingEntriesAndTheScoutsList) {
    const cID nothing(KTCORE_TYPEID_CVEntry, 1500);
    // Has a real entry's index under the club type, so a primer that looked only at the index
    // would wrongly find the entry.
    const cID not_an_entry(KTCORE_TYPEID_Club, entry_id.GetItemIndex());
    for (uint32_t field : {706u, 708u, 709u, 710u, 712u, 713u, 734u, 931u, 936u}) {
        EXPECT_EQ(Field(field, nothing).result, 0) << field;
        EXPECT_EQ(Field(field, not_an_entry).result, 0) << field;
    }
    cID scout_id;
    scout->Get_ID(&scout_id);
    const NDS_HarnessResult list = Field(714, scout_id, cNDS_Base_Store::INT);
    ASSERT_EQ(list.result, 1);
    // Fatal on purpose: the loop below uses this count to index both the store and the CV, and
    // expects the same order in both.
    ASSERT_EQ(list.store_count, scout->Get_CV()->Get_Entry_Count());
    for (int32_t i = 0; i < list.store_count; ++i)
        EXPECT_EQ(list.store_items[static_cast<size_t>(i)], scout->Get_CV()->Get_Entry_ID(i).GetValue());
    EXPECT_EQ(Field(714, scout_id).result, 0) << "no store";
    EXPECT_EQ(Field(714, entry_id, cNDS_Base_Store::ID).result, 0) << "no scout";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

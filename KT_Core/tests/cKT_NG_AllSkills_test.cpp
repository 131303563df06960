/** @file cKT_NG_AllSkills_test.cpp The pool of skill entries: its ALLSKILLS save block written, read and refused. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "KT_SaveHarness.h"
#include "TextFixtures.h"
#include "cKT_NG_AllSkills.h"
#include "cKT_Skill_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks how the pool of skill entries is saved, loaded and refused. Entry makes a record whose
// values all follow from a line and a seed, Put places it in the fixture's pool, and SaveRecords
// writes hand-made records whose count may differ from their number. The tests then load and look
// at three things: the result, the error state and what is left in the pool. Three outcomes are
// kept apart: a record whose line cannot be taken is dropped alone, a malformed or empty block
// leaves the pool as it was, and a float that is no number refuses the block and empties the pool.
cKT_CV_Entry Entry(uint16_t line, uint32_t seed) {
    cKT_CV_Entry e;
    e.times_trained = static_cast<uint16_t>(seed * 3 + 1);
    e.reserved = static_cast<uint16_t>(0xA000 + seed);
    // The shift binds before the or, so seed 3 gives 0xFFFFFF03: the high bits, 3 in the low bits
    // and bit 8 for an odd seed.
    e.skill = 0xFFFFFE00u | (seed % 63) | (seed & 1u) << 8;  // bits 9-31 are not the entry's to save
    e.rating = 0.5f * static_cast<float>(seed);
    e.points = 1234.5f + static_cast<float>(seed);
    // The added 1 keeps seed 0 from dividing by zero.
    e.cap = 1000000.0f / static_cast<float>(seed + 1);
    e.id = cID(7066, line).GetValue();
    e.owner = cID(7003, static_cast<uint16_t>(900 + seed)).GetValue();
    return e;
}

// The floats are compared exactly, since a save must not change them. For the skill only the
// copied bits of the wanted value count, so a loaded entry that still carried the high bits would
// fail.
void Expect_Same_Saved_Fields(const cKT_CV_Entry& got, const cKT_CV_Entry& want) {
    EXPECT_EQ(got.times_trained, want.times_trained);
    EXPECT_EQ(got.reserved, want.reserved);
    EXPECT_EQ(got.skill, want.skill & cKT_CV_Entry::COPIED_SKILL_BITS);
    EXPECT_EQ(got.rating, want.rating);
    EXPECT_EQ(got.points, want.points);
    EXPECT_EQ(got.cap, want.cap);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.owner, want.owner);
}

class AllSkills : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(pool.Create_Collection(), BPC_ERR_OK);
    }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // The line comes from the entry's own id, so index and id agree. The assertion leaves Put
    // before the pool is written if the line is taken or out of range.
    void Put(const cKT_CV_Entry& e) {
        const int32_t line = e.Get_ID().GetItemIndex();
        ASSERT_EQ(pool.Create_Item(line), line);
        *pool.Item_At(line) = e;
    }
    // A block of hand-made records.
    int32_t SaveRecords(int32_t count, const std::vector<cKT_CV_Entry>& entries) {
        std::vector<uint8_t> bytes(entries.size() * cKT_CV_Entry::RECORD_SIZE);
        // Records lie end to end: at 28 bytes each, the third starts at byte 56.
        for (size_t i = 0; i < entries.size(); ++i) entries[i].Write_Record(bytes.data() + i * cKT_CV_Entry::RECORD_SIZE);
        return harness.Save([&] {
            return kt_test::WriteRawBlocks({{"ALLSKILLS", cKT_CV_Entry::RECORD_SIZE, count, bytes}});
        });
    }
    // The result is read from the harness's global, not from the call to Load. A save must have
    // been made first.
    int32_t LoadPool() {
        harness.Load([&] { return pool.Load_Block(); });
        return kt_test::g_load_result;
    }

    kt_test::SaveHarness harness;
    cKT_NG_AllSkills pool;
};

TEST_F(AllSkills, SavedAndLoadedFieldByField) {
    const cKT_CV_Entry entries[] = {Entry(1, 1), Entry(7, 2), Entry(1500, 3)};
    for (const cKT_CV_Entry& e : entries) Put(e);
    ASSERT_EQ(harness.Save([&] { return pool.Save_Block(); }), BPC_ERR_OK);

    // A second pool, so what it holds afterwards can only have come from the save.
    cKT_NG_AllSkills other;
    ASSERT_EQ(other.Create_Collection(), BPC_ERR_OK);
    ASSERT_EQ(other.Create_Item(9), 9);  // replaced by the load
    harness.Load([&] { return other.Load_Block(); });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_EQ(other.Item_At(9), nullptr);
    for (const cKT_CV_Entry& e : entries) {
        SCOPED_TRACE(e.Get_ID().GetItemIndex());
        const cKT_CV_Entry* got = other.Item_At(e.Get_ID().GetItemIndex());
        ASSERT_NE(got, nullptr);
        Expect_Same_Saved_Fields(*got, e);
    }
}

TEST_F(AllSkills, TheSectionPairWorksOnTheSkillSystemsPool) {
    cKT_Skill_System skills;
    // The save and load functions below are handed no pool, so the global pointer has to name this
    // system's pool first.
    ASSERT_EQ(KT_AllSkills, &skills.Get_Pool());
    ASSERT_EQ(skills.Get_Pool().Create_Collection(), BPC_ERR_OK);
    ASSERT_EQ(skills.Get_Pool().Create_Item(12), 12);
    *skills.Get_Pool().Item_At(12) = Entry(12, 4);
    ASSERT_EQ(harness.Save(KT_Save_AllSkills), BPC_ERR_OK);
    skills.Get_Pool().Delete_All();
    harness.Load(KT_Load_AllSkills);
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    ASSERT_NE(skills.Get_Pool().Item_At(12), nullptr);
    Expect_Same_Saved_Fields(*skills.Get_Pool().Item_At(12), Entry(12, 4));
}

TEST_F(AllSkills, AnEmptyBlockIsNoDataAndLeavesThePool) {
    Put(Entry(5, 5));
    ASSERT_EQ(SaveRecords(0, {}), BPC_ERR_OK);
    EXPECT_EQ(LoadPool(), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_NE(pool.Item_At(5), nullptr);
}

TEST_F(AllSkills, RecordsWhoseLineCannotBeTakenAreDroppedAndTheRestRead) {
    const std::vector<cKT_CV_Entry> entries = {Entry(0, 1), Entry(3, 2), Entry(1501, 3), Entry(3, 4),
                                               Entry(0xFFFF, 5), Entry(8, 6)};
    ASSERT_EQ(SaveRecords(static_cast<int32_t>(entries.size()), entries), BPC_ERR_OK);
    // Must exist before the load, as it collects the messages checked below.
    DebugCapture debug;
    EXPECT_EQ(LoadPool(), BPC_ERR_OK);
    for (int line : {0, 1501, 3, 65535})
        EXPECT_TRUE(debug.Has("Serialise In: AllSkills - Cant Create ID [" + std::to_string(line) + "]")) << line;
    EXPECT_EQ(pool.GetCount(), 2);
    Expect_Same_Saved_Fields(*pool.Item_At(3), entries[1]);  // the first record for line 3 stays
    Expect_Same_Saved_Fields(*pool.Item_At(8), entries[5]);
}

TEST_F(AllSkills, ABlockThatDoesNotHoldItsRecordsChangesNothing) {
    Put(Entry(5, 5));
    // Each case breaks one thing in the block. The first counts 3 records, 84 bytes, but holds 56;
    // the second counts one more than the 1500 lines.
    struct Case {
        const char* what;
        const char* tag;
        int32_t record_size, count;
        size_t bytes;
    } cases[] = {
        {"fewer records than counted", "ALLSKILLS", 28, 3, 2 * 28},
        {"more records than the pool has lines", "ALLSKILLS", 28, 1501, 0},
        {"a negative count", "ALLSKILLS", 28, -1, 0},
        {"another record size", "ALLSKILLS", 24, 1, 24},
        {"another block", "TACTICS", 28, 1, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        const std::vector<uint8_t> bytes(c.bytes, 0x01);
        ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks({{c.tag, c.record_size, c.count, bytes}}); }),
                  BPC_ERR_OK);
        LoadPool();
        EXPECT_TRUE(BPC_ISFATAL());
        EXPECT_EQ(pool.GetCount(), 1);
        EXPECT_NE(pool.Item_At(5), nullptr);
    }
}

TEST_F(AllSkills, AnEntryWhoseFloatsAreNoNumbersIsRefusedByName) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        // A pointer to member, so one loop can spoil a different float in each case.
        float cKT_CV_Entry::* field;
        float value;
        const char* line;
    } cases[] = {
        {&cKT_CV_Entry::rating, std::numeric_limits<float>::quiet_NaN(),
         "Skill entry refused: \"rating\" at byte 8: NaN is not a number"},
        {&cKT_CV_Entry::points, inf, "Skill entry refused: \"points\" at byte 12: an infinite value is not a number"},
        {&cKT_CV_Entry::cap, -inf, "Skill entry refused: \"cap\" at byte 16: an infinite value is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        BPC_Error().ResetForTests();
        // The first record is good and only the second is spoiled; the count of 0 below shows that
        // the good one is not kept either.
        std::vector<cKT_CV_Entry> entries = {Entry(2, 1), Entry(3, 2)};
        entries[1].*c.field = c.value;
        ASSERT_EQ(SaveRecords(2, entries), BPC_ERR_OK);
        DebugCapture debug;
        EXPECT_EQ(LoadPool(), BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_TRUE(debug.Has(c.line));
        EXPECT_EQ(pool.GetCount(), 0);
    }
    BPC_Error().ResetForTests();
}

TEST_F(AllSkills, SeededMutationsAreRefusedOrWellFormed) {
    std::vector<cKT_CV_Entry> entries;
    for (uint16_t line : {1, 2, 40, 41, 1499, 1500}) entries.push_back(Entry(line, line));
    std::string valid(entries.size() * cKT_CV_Entry::RECORD_SIZE, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Write_Record(reinterpret_cast<uint8_t*>(valid.data()) + i * cKT_CV_Entry::RECORD_SIZE);
    // Many mutated blocks in one save, each counting the whole records it holds, so the stream stays in step
    // (blocks whose count disagrees with their bytes are the table test's).
    std::mt19937 rng(28);
    std::vector<kt_test::RawBlock> blocks;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = fixtures::Mutate(valid, rng);
        // Integer division cuts the bytes to whole records: 150 bytes hold 5 records of 28, so 140
        // stay.
        bytes.resize(bytes.size() / cKT_CV_Entry::RECORD_SIZE * cKT_CV_Entry::RECORD_SIZE);
        const int32_t count = static_cast<int32_t>(bytes.size() / cKT_CV_Entry::RECORD_SIZE);
        blocks.push_back({"ALLSKILLS", cKT_CV_Entry::RECORD_SIZE, count, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks(blocks); }), BPC_ERR_OK);
    int loaded = 0;
    // One load reads all the blocks in the order they were saved, each Load_Block taking the next.
    harness.Load([&] {
        for (const kt_test::RawBlock& block : blocks) {
            pool.Delete_All();
            Put(Entry(777, 1));
            // Rating, points and cap of every record: one that is no number refuses the block.
            bool numbers = true;
            // Bytes 8, 12 and 16 of a record are its rating, points and cap. This works out the
            // expected answer from the raw bytes, apart from the loader.
            for (size_t at = 0; at < block.bytes.size(); at += cKT_CV_Entry::RECORD_SIZE)
                for (size_t f = 8; f <= 16; f += 4)
                    numbers = numbers && std::isfinite(BPC_GetF32(&block.bytes[at + f]));
            const int32_t result = pool.Load_Block();
            EXPECT_EQ(BPC_ISFATAL(), !numbers);
            if (!numbers) {
                EXPECT_EQ(result, BPC_ERR_SS_CORRUPT_LOAD);
                EXPECT_EQ(pool.GetCount(), 0);
            } else if (result != BPC_ERR_OK) {
                // With all floats finite, the only other result allowed is that of a block without
                // records.
                EXPECT_EQ(block.count, 0);
                EXPECT_NE(pool.Item_At(777), nullptr);
            } else {
                ++loaded;
                // Fewer is allowed, since mutated ids may repeat a line or fall outside the range.
                EXPECT_LE(pool.GetCount(), block.count);
                for (int line = 1; line <= pool.GetHighest(); ++line) {
                    const cKT_CV_Entry* e = pool.Item_At(line);
                    if (e == nullptr) continue;
                    EXPECT_EQ(e->Get_ID().GetItemIndex(), line);
                    EXPECT_TRUE(std::isfinite(e->rating) && std::isfinite(e->points) && std::isfinite(e->cap));
                }
            }
            // Otherwise a refused block's fatal error would still stand when the next one is
            // checked.
            BPC_Error().ResetForTests();
        }
        return BPC_Error().GetCurrent();
    });
    // Guards the test itself: if nearly every mutation were refused, the checks on loaded entries
    // would hardly run.
    EXPECT_GT(loaded, 500);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

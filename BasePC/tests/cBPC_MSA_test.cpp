/** @file cBPC_MSA_test.cpp MSA name tables: records by ID, the string table, the accept test, refusals. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using fixtures::Bytes;

namespace {
// The error record is shared by the whole program, so it is reset on both sides of each test;
// otherwise an error from one test could be taken for that of the next.
class MSA : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // An MSA file with its "mss"/"mso" pair beside it.
    std::string WriteTable(const std::string& file, const std::string& msa, const std::vector<std::string>& texts) {
        // The three files share one base name and differ only in the extension. A caller passes
        // just the returned ".msa" path to Load, which finds the string pair from it.
        const std::string path = folder.Write(file + ".msa", msa);
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write(file + ".mss", text);
        folder.Write(file + ".mso", offsets);
        return path;
    }

    TestFolder folder;
};

// Refuses even a good record, so a false from Accepts can only come from this function having been
// called.
bool NeverAccept(const cBPC_MSA_TacticRecord*) { return false; }
}  // namespace

TEST_F(MSA, RecordsArePlacedByIDWithTheirStrings) {
    // Each fixture row is an ID followed by its 32-bit columns from offset 4 on. Row 5 therefore
    // has 7 at offset 4, 8 at offset 8 and string number 2 at offset 12. The rows are out of ID
    // order to show that the ID and not the file position decides the place.
    const std::string path = WriteTable("stadiums",
                                        fixtures::MSA("Stadiums", 20, {{5, {7, 8, 2}}, {2, {9, 10, 1}}}),
                                        {"zero", "Old Ground", "New Park"});
    cBPC_MSA_Stadiums table;
    ASSERT_EQ(table.Load(path.c_str()), BPC_ERR_OK);
    EXPECT_EQ(table.GetName(), "Stadiums");
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetMaxID(), 5);
    EXPECT_EQ(table.GetPath(), path.c_str());
    // 16 + 9 + 40 = 65, where 9 is "Stadiums" with its closing null. Only the two stored records
    // count, not the gaps filled in between.
    EXPECT_EQ(table.GetSize(), static_cast<int32_t>(16 + 9 + 2 * 20));
    // IDs without a row, up to the highest one, answer with an all-zero record and not with null.
    // Callers must therefore not take a non-null pointer as proof that the ID exists.
    for (int32_t id : {0, 1, 3, 4}) {
        const cBPC_MSA_StadiumRecord* r = table.GetRecord(id);
        ASSERT_NE(r, nullptr) << id;
        for (int32_t at = 0; at < 20; at += 4) EXPECT_EQ(r->U32At(at), 0u) << id;
    }
    // Null is kept for IDs outside 0 to GetMaxID().
    EXPECT_EQ(table.GetRecord(7), nullptr);
    EXPECT_EQ(table.GetRecord(-1), nullptr);
    EXPECT_EQ(table.GetRecord(5)->ID(), 5);
    EXPECT_EQ(table.GetRecord(5)->U32At(4), 7u);
    EXPECT_EQ(table.GetRecord(2)->U16At(8), 10u);
    EXPECT_STREQ(table.GetString(table.GetRecord(5)->U32At(12)), "New Park");
    EXPECT_STREQ(table.GetString(table.GetRecord(2)->U32At(12)), "Old Ground");
    EXPECT_EQ(table.GetStrings().GetName(), "stadiums");
    EXPECT_EQ(table.GetRecord(2)->U32At(17), 0u);  // a column past the record reads 0

    // IDs above 16 bits are rows too (a players table may hold more than 65,535).
    std::vector<fixtures::Record> many;
    // The many rows are needed because the highest ID is limited by the record count: 35001 rows
    // allow 2 * 35001 + 1024 = 71026, so 70000 passes. With a handful of rows the same ID would be
    // refused.
    for (int32_t id = 1; id <= 35000; ++id) many.push_back({id, {}});
    many.push_back({70000, {0, 0, 1, 2}});
    const std::string wide = fixtures::MSA("Players", 24, many);
    cBPC_MSA_Persons players;
    ASSERT_EQ(players.LoadFromMemory(Bytes(wide), wide.size()), BPC_ERR_OK);
    EXPECT_EQ(players.GetRecord(70000)->U32At(16), 2u);
}

TEST_F(MSA, LaterDuplicateWinsAndEmptyTableHasTwoZeroRecords) {
    cBPC_MSA_Tactics table;
    const std::string dup = fixtures::MSA("T", 16, {{3, {1}}, {3, {2}}});
    ASSERT_EQ(table.LoadFromMemory(Bytes(dup), dup.size()), BPC_ERR_OK);
    EXPECT_EQ(table.GetRecord(3)->U32At(4), 2u);

    const std::string empty = fixtures::MSA("T", 16, {});
    // Loading into a table already in use replaces its contents. A file with no rows is valid, and
    // afterwards ID 0 alone answers, with a zero record.
    ASSERT_EQ(table.LoadFromMemory(Bytes(empty), empty.size()), BPC_ERR_OK);
    EXPECT_EQ(table.GetMaxID(), 0);
    EXPECT_TRUE(table.IsLoaded());
    ASSERT_NE(table.GetRecord(0), nullptr);
    EXPECT_EQ(table.GetRecord(0)->U32At(4), 0u);
    EXPECT_EQ(table.GetRecord(1), nullptr);
}

TEST_F(MSA, EveryTableHasItsRecordSize) {
    EXPECT_EQ(cBPC_MSA_CountryRecord::RECORD_SIZE, 36);
    EXPECT_EQ(cBPC_MSA_CityRecord::RECORD_SIZE, 20);
    EXPECT_EQ(cBPC_MSA_ClubRecord::RECORD_SIZE, 60);
    EXPECT_EQ(cBPC_MSA_PersonRecord::RECORD_SIZE, 24);
    EXPECT_EQ(cBPC_MSA_StadiumRecord::RECORD_SIZE, 20);
    EXPECT_EQ(cBPC_MSA_TacticRecord::RECORD_SIZE, 16);
    EXPECT_EQ(cBPC_MSA_CompetitionRecord::RECORD_SIZE, 80);
    // Players and managers are separate table objects, so loading one leaves the other as it was.
    EXPECT_NE(&BPC_MSA_Players(), &BPC_MSA_Managers());
    // These tables are shared by the whole program, so this holds only while no earlier test in
    // the same process leaves them loaded.
    EXPECT_FALSE(BPC_MSA_Countries().IsLoaded());
    EXPECT_FALSE(BPC_MSA_Competitions().IsLoaded());
    // A 60-byte club record read with the wrong size would misplace the second record.
    const std::string clubs = fixtures::MSA("Clubs", 60, {{1, {0, 0, 4}}, {2, {0, 0, 5}}});
    cBPC_MSA_Clubs table;
    ASSERT_EQ(table.LoadFromMemory(Bytes(clubs), clubs.size()), BPC_ERR_OK);
    EXPECT_EQ(table.GetRecord(2)->U32At(12), 5u);
}

TEST_F(MSA, AcceptTest) {
    cBPC_MSA_Persons people;
    // The name columns are the third and fourth, and string number 0 counts as no name. Record 1
    // has both, record 2 lacks the second and record 3 lacks the first.
    const std::string file = fixtures::MSA("P", 24, {{1, {0, 0, 3, 4}}, {2, {0, 0, 3, 0}}, {3, {0, 0, 0, 4}}});
    ASSERT_EQ(people.LoadFromMemory(Bytes(file), file.size()), BPC_ERR_OK);
    EXPECT_TRUE(people.Accepts(people.GetRecord(2)));  // no test set: every record
    people.SetAccept(BPC_MSA_HasBothNames);
    EXPECT_TRUE(people.Accepts(people.GetRecord(1)));
    EXPECT_FALSE(people.Accepts(people.GetRecord(2)));
    EXPECT_FALSE(people.Accepts(people.GetRecord(3)));
    EXPECT_FALSE(people.Accepts(nullptr));
    people.Clear();
    EXPECT_EQ(people.GetAccept(), &BPC_MSA_HasBothNames);  // the test survives Clear

    cBPC_MSA_Tactics tactics;
    tactics.SetAccept(NeverAccept);
    const std::string t = fixtures::MSA("T", 16, {{1, {}}});
    // The accept test was set before this load, so the refusal below also shows that loading keeps
    // it.
    ASSERT_EQ(tactics.LoadFromMemory(Bytes(t), t.size()), BPC_ERR_OK);
    EXPECT_FALSE(tactics.Accepts(tactics.GetRecord(1)));
}

TEST_F(MSA, RefusedFilesLeaveAnEmptyTable) {
    const std::string good = fixtures::MSA("Cities", 20, {{1, {1, 2}}, {4, {3, 4}}});
    std::string negative = fixtures::MSA("Cities", 20, {{1, {}}, {-3, {}}});
    std::string too_large = fixtures::MSA("Cities", 20, {{1 << 20, {}}});
    std::string count_past_end = good;
    // Offset 12 is the low byte of the record count. Raising it from 2 to 3 asks for 60 bytes of
    // records where 40 are present.
    count_past_end[12] = 3;
    std::string offset_past_end = good;
    // Sets the low byte of the offset to 240, well past the end of this small file.
    offset_past_end[0] = static_cast<char>(0xF0);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The replaced byte at index 7 is the one straight after the three letters of the magic, so
    // the letters alone are not enough to be accepted.
    for (const Case& c : {Case{"blank after MSA", fixtures::MSA("Cities", 20, {{1, {}}}, "MSA") .replace(7, 1, " ")},
                          Case{"other magic", fixtures::MSA("Cities", 20, {{1, {}}}, "ASM")},
                          Case{"empty", std::string()}, Case{"header cut", good.substr(0, 10)},
                          Case{"records cut", good.substr(0, good.size() - 1)}, Case{"negative ID", negative},
                          Case{"ID above the limit", too_large}, Case{"count past the end", count_past_end},
                          Case{"offset past the end", offset_past_end}}) {
        BPC_Error().ResetForTests();
        cBPC_MSA_Cities table;
        // The good file goes in first, so the checks below prove that a refused load also drops
        // what the table held before.
        ASSERT_EQ(table.LoadFromMemory(Bytes(good), good.size()), BPC_ERR_OK);
        EXPECT_EQ(table.LoadFromMemory(Bytes(c.bytes), c.bytes.size()), BPC_ERR_FILE) << c.name;
        EXPECT_FALSE(table.IsLoaded()) << c.name;
        EXPECT_EQ(table.GetRecord(1), nullptr) << c.name;
        EXPECT_EQ(table.GetSize(), 0) << c.name;
        EXPECT_EQ(BPC_Error().GetFile(), "cBPC_MSA") << c.name;
    }
}

// A shared file of under a hundred bytes, one record with a large ID, once made the table allocate the whole ID
// range (twice). IDs stay within a bounded distance of the record count.
TEST_F(MSA, IDsFarAboveTheRecordCountAreRefused) {
    struct Case {
        std::vector<int32_t> ids;
        bool accepted;
    };
    // The highest ID allowed is 2 * count + 1024. Two rows give 1028, so 1028 passes and 1031 does
    // not; three rows give 1030, so 1029 passes although it is not the last row.
    const Case cases[] = {
        {{cBPC_MSA_Clubs::MAX_ID}, false},
        {{1, 2, 3, 100000}, false},
        {{1, 1031}, false},
        {{1, 1028}, true},  // twice the count and 1024 spare IDs
        {{5, 1029, 7}, true},
    };
    for (const Case& c : cases) {
        std::vector<fixtures::Record> records;
        for (int32_t id : c.ids) records.push_back({id, {7}});
        const std::string bytes = fixtures::MSA("Clubs", 60, records);
        BPC_Error().ResetForTests();
        cBPC_MSA_Clubs table;
        const int32_t result = table.LoadFromMemory(Bytes(bytes), bytes.size());
        EXPECT_EQ(result, c.accepted ? BPC_ERR_OK : BPC_ERR_FILE) << c.ids.back() << " of " << c.ids.size();
        EXPECT_EQ(table.IsLoaded(), c.accepted);
        if (c.accepted) {
            // Index 1 exists in both accepted cases; the case with a single ID is refused and
            // never gets here.
            EXPECT_EQ(table.GetRecord(c.ids[1])->U32At(4), 7u);
        }
    }
}

TEST_F(MSA, MissingFilesAreFileErrors) {
    BPC_Error().ResetForTests();
    cBPC_MSA_Cities table;
    EXPECT_EQ(table.Load(folder.Path("none.msa").c_str()), BPC_ERR_FILE);
    EXPECT_FALSE(table.IsLoaded());

    // Without its offsets file the string table fails first; its error stays the one reported.
    const std::string msa = fixtures::MSA("Cities", 20, {{1, {}}});
    for (const char* missing : {"mss", "mso"}) {
        BPC_Error().ResetForTests();
        // A new folder on each pass, so a file written by the previous pass cannot stand in for
        // the missing one.
        TestFolder own;
        const auto [text, offsets] = fixtures::StringTable({"a"});
        const std::string path = own.Write("cities.msa", msa);
        if (std::string(missing) != "mss") own.Write("cities.mss", text);
        if (std::string(missing) != "mso") own.Write("cities.mso", offsets);
        EXPECT_EQ(table.Load(path.c_str()), BPC_ERR_FILE) << missing;
        EXPECT_EQ(BPC_Error().GetFile(), "cBPC_StringTable") << missing;
        EXPECT_FALSE(table.IsLoaded()) << missing;
        // The half that could be read is not kept either: the strings end up empty along with the
        // records.
        EXPECT_EQ(table.GetStrings().GetCount(), 0u) << missing;
    }
}

TEST_F(MSA, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid =
        fixtures::MSA("Managers", 24, {{9, {1, 2, 3, 4, 5}}, {1, {6, 7, 8, 9, 10}}, {4, {0, 0, 2, 2, 0}}});
    // The fixed seed makes each run try the same 3000 mutations, so a failure can be repeated.
    std::mt19937 rng(24);
    for (int i = 0; i < 3000; ++i) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        cBPC_MSA_Persons table;
        // A mutation may leave the file valid, so both results are allowed. A refusal must leave
        // the table empty, and an accepted file must pass the checks below.
        if (table.LoadFromMemory(Bytes(bytes), bytes.size()) != BPC_ERR_OK) {
            EXPECT_FALSE(table.IsLoaded());
            continue;
        }
        ASSERT_GE(table.GetMaxID(), 0);
        ASSERT_LE(table.GetMaxID(), cBPC_MSA_Persons::MAX_ID);
        ASSERT_NE(table.GetRecord(table.GetMaxID()), nullptr);
        EXPECT_EQ(table.GetRecord(table.GetMaxID() + 1), nullptr);
        for (int32_t id = 0; id <= table.GetMaxID(); ++id) {
            const int32_t stored = table.GetRecord(id)->ID();
            // A slot holds either the record with its own ID or the zero filler of a gap; another
            // value would mean a row was put in the wrong place.
            EXPECT_TRUE(stored == id || stored == 0) << id;
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

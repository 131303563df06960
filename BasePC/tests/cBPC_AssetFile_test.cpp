/** @file cBPC_AssetFile_test.cpp The shared data-file layout: records handed out bounded, counts checked. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_AssetFile.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using fixtures::Bytes;

namespace {
// Two 32-bit values make a record of 8 bytes, the record size the tests below pass to Load and
// Open.
std::string Record8(uint32_t a, uint32_t b) {
    std::string r;
    fixtures::PutU32(r, a);
    fixtures::PutU32(r, b);
    return r;
}
}  // namespace

// The file is a 16-byte header, three records and 4 stray bytes. The count comes from the header,
// so the stray bytes do not add a record.
TEST(AssetFile, RecordsAreHandedOutAsBoundedSpansFromByte16) {
    TestFolder folder;
    // Trailing bytes after the last record are not a record.
    const std::string bytes = fixtures::AssetFile({Record8(1, 2), Record8(3, 4), Record8(5, 6)}) + "tail";
    const std::string path = folder.Write("things.bin", bytes);
    cBPC_AssetFile file;
    ASSERT_TRUE(file.Load(path.c_str(), 8)) << file.Why();
    EXPECT_STREQ(file.Why(), "");
    ASSERT_EQ(file.GetCount(), 3u);
    EXPECT_EQ(file.GetRecordSize(), 8u);
    for (uint32_t i = 0; i < 3; ++i) {
        cBPC_Reader record = file.Record(i);
        EXPECT_EQ(record.Size(), 8u);
        // Record i holds 2i+1 and 2i+2, so record 1 must read 3 and 4; a wrong stride or start
        // would show here.
        EXPECT_EQ(record.U32("a"), 2 * i + 1);
        EXPECT_EQ(record.U32("b"), 2 * i + 2);
        EXPECT_EQ(record.U8("past"), 0u);  // the next record's byte is not this record's
        // The position in the message counts from the start of the file, not of the record: record
        // 0 ends at 16 + 8 = 24.
        EXPECT_EQ(std::string(record.Why()), "\"past\" at byte " + std::to_string(16 + 8 * (i + 1)) + ": needs 1 bytes, 0 left");
    }
    // An index equal to the count gives a reader that has already failed and holds no bytes.
    cBPC_Reader none = file.Record(3);
    EXPECT_TRUE(none.Failed());
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_STREQ(none.FailedField(), "record");

    // No records is a valid file. Opening it with the same object also replaces the three records
    // loaded before.
    const std::string empty = fixtures::AssetFile({});
    ASSERT_TRUE(file.Open(Bytes(empty), empty.size(), 8));
    EXPECT_EQ(file.GetCount(), 0u);
}

TEST(AssetFile, RefusesACountItsBytesCannotHoldAShortHeaderAndAMissingFile) {
    struct Case {
        std::string bytes;
        const char* why;
    };
    // The second argument of the fixture overrides the count in the header: 3 records need 24
    // bytes where two records give 16. Cutting a two-record file to 31 bytes leaves 15 after the
    // header, one too few.
    const Case cases[] = {
        {fixtures::AssetFile({Record8(1, 2), Record8(3, 4)}, 3),
         "\"record count\" at byte 8: 3 records of 8 bytes do not fit in the 16 bytes after the header"},
        {fixtures::AssetFile({Record8(1, 2), Record8(3, 4)}).substr(0, 31),
         "\"record count\" at byte 8: 2 records of 8 bytes do not fit in the 15 bytes after the header"},
        {fixtures::AssetFile({}, 0xFFFFFFFFu),
         "\"record count\" at byte 8: 4294967295 records of 8 bytes do not fit in the 0 bytes after the header"},
        {fixtures::AssetFile({}).substr(0, 15), "\"header\" at byte 12: needs 4 bytes, 3 left"},
        {fixtures::AssetFile({}).substr(0, 10), "\"record count\" at byte 8: needs 4 bytes, 2 left"},
        {std::string(), "\"header\" at byte 0: needs 8 bytes, 0 left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cBPC_AssetFile file;
        EXPECT_FALSE(file.Open(Bytes(c.bytes), c.bytes.size(), 8));
        EXPECT_STREQ(file.Why(), c.why);
        EXPECT_EQ(file.GetCount(), 0u);
        EXPECT_FALSE(file.IsMissing());
        // A refused file can still be asked for a record; it answers with a failed reader.
        EXPECT_TRUE(file.Record(0).Failed());
    }

    TestFolder folder;
    cBPC_AssetFile file;
    EXPECT_FALSE(file.Load(folder.Path("absent.bin").c_str(), 8));
    // IsMissing tells a file that is not there from one that is damaged.
    EXPECT_TRUE(file.IsMissing());
    EXPECT_NE(std::string(file.Why()).find("absent.bin"), std::string::npos);
    const std::string ok = fixtures::AssetFile({Record8(1, 2)});
    // The bytes are good here; the record size of 0 is what gets refused.
    EXPECT_FALSE(file.Open(Bytes(ok), ok.size(), 0));
    EXPECT_FALSE(file.IsMissing());
}

TEST(AssetFile, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid = fixtures::AssetFile({Record8(7, 8), Record8(9, 10), Record8(11, 12), Record8(13, 14)});
    // The fixed seed repeats the same 3000 mutations in every run, so a failure can be reproduced.
    std::mt19937 rng(98);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = fixtures::Mutate(valid, rng);
        cBPC_AssetFile file;
        if (!file.Open(Bytes(bytes), bytes.size(), 8)) {
            EXPECT_EQ(file.GetCount(), 0u);
            EXPECT_STRNE(file.Why(), "");
            continue;
        }
        // The product is taken in 64 bits: in 32 bits a count of 0x20000000 times 8 would wrap to
        // 0 and pass.
        ASSERT_LE(16 + uint64_t{file.GetCount()} * 8, bytes.size());
        for (uint32_t r = 0; r < file.GetCount(); ++r) {
            cBPC_Reader record = file.Record(r);
            // Records point into the caller's buffer rather than a copy, so the bytes must outlive
            // the file object and its readers.
            ASSERT_EQ(record.Data(), Bytes(bytes) + 16 + size_t{r} * 8);
            record.U32("a");
            record.U32("b");
            ASSERT_TRUE(record.IsOK()) << record.Why();
            // Two 4-byte reads use up the record exactly.
            ASSERT_TRUE(record.AtEnd());
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

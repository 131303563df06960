/** @file cBPC_StringTable_test.cpp Loading string tables from files and memory, bounded look-ups, refusals. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_StringTable.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using fixtures::Bytes;

namespace {
class StringTable : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }

    std::string WriteTable(const std::string& base, const std::vector<std::string>& texts, const char* text_ext,
                           const char* offset_ext) {
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write(base + "." + text_ext, text);
        folder.Write(base + "." + offset_ext, offsets);
        return folder.Path(base + ".msa");
    }

    TestFolder folder;
};
}  // namespace

TEST_F(StringTable, LoadsEachPairOfExtensions) {
    struct Case {
        const char* text_ext;
        const char* offset_ext;
    };
    for (const Case& c : {Case{"mss", "mso"}, Case{"sin", "sof"}}) {
        SCOPED_TRACE(c.text_ext);
        const std::string path = WriteTable("names", {"Alpha", "", "Gamma delta"}, c.text_ext, c.offset_ext);
        cBPC_StringTable table;
        EXPECT_EQ(table.Initialise(path.c_str(), "names", c.text_ext, c.offset_ext), BPC_ERR_OK);
        ASSERT_EQ(table.GetCount(), 3u);
        EXPECT_STREQ(table.GetString(0), "Alpha");
        EXPECT_STREQ(table.GetString(1), "");
        EXPECT_STREQ(table.GetString(2), "Gamma delta");
        EXPECT_EQ(table.GetName(), "names");
        EXPECT_EQ(table.GetOffsetsSize(), 12);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

TEST_F(StringTable, IndexAtOrPastTheCountIsNotDefined) {
    const std::string path = WriteTable("t", {"a", "b", "c"}, "mss", "mso");
    cBPC_StringTable table;
    ASSERT_EQ(table.Initialise(path.c_str(), "t", "mss", "mso"), BPC_ERR_OK);
    for (uint32_t index : {3u, 4u, 0xFFFFFFFFu}) {
        BPC_Error().ResetForTests();
        EXPECT_STREQ(table.GetString(index), "Not Defined") << index;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
        EXPECT_EQ(BPC_Error().GetFile(), "cBPC_StringTable");
    }
}

TEST_F(StringTable, MissingFileIsAFileErrorAndLeavesTheTableEmpty) {
    struct Case {
        bool text_present;
        bool offsets_present;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        BPC_Error().ResetForTests();
        TestFolder own;
        const auto [text, offsets] = fixtures::StringTable({"x", "y"});
        if (c.text_present) own.Write("s.sin", text);
        if (c.offsets_present) own.Write("s.sof", offsets);
        cBPC_StringTable table;
        EXPECT_EQ(table.Initialise(own.Path("s.sin").c_str(), "s", "sin", "sof"), BPC_ERR_FILE);
        EXPECT_EQ(table.GetCount(), 0u);
        EXPECT_TRUE(table.GetName().IsEmpty());
        BPC_Error().ResetForTests();
        EXPECT_STREQ(table.GetString(0), "Not Defined");
    }
}

TEST_F(StringTable, PartialTrailingOffsetIsIgnored) {
    auto [text, offsets] = fixtures::StringTable({"one", "two"});
    offsets += std::string("\x01\x00", 2);  // 10 bytes: two whole offsets
    cBPC_StringTable table;
    EXPECT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(offsets), offsets.size()), BPC_ERR_OK);
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetOffsetsSize(), 10);
    EXPECT_STREQ(table.GetString(1), "two");
}

TEST_F(StringTable, OffsetOutsideTheTextIsRefused) {
    auto [text, offsets] = fixtures::StringTable({"one", "two"});
    std::string bad = offsets;
    bad[4] = static_cast<char>(text.size());  // one past the last byte
    cBPC_StringTable table;
    EXPECT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(bad), bad.size()), BPC_ERR_FILE);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(StringTable, LastTextWithoutTerminatorEndsAtTheBlock) {
    const std::string text = "abc";  // no NUL in the file
    std::string offsets;
    fixtures::PutU32(offsets, 1);
    cBPC_StringTable table;
    ASSERT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(offsets), offsets.size()), BPC_ERR_OK);
    EXPECT_STREQ(table.GetString(0), "bc");
}

TEST_F(StringTable, SeededMutationsAreRefusedOrWellFormed) {
    const auto [text, offsets] = fixtures::StringTable({"Arsenal", "", "Zenit", "Olympique Lyonnais", "x"});
    std::mt19937 rng(20260601);
    for (int i = 0; i < 2000; ++i) {
        BPC_Error().ResetForTests();
        const bool mutate_text = rng() % 2;
        const std::string t = mutate_text ? fixtures::Mutate(text, rng) : text;
        const std::string o = mutate_text ? offsets : fixtures::Mutate(offsets, rng);
        cBPC_StringTable table;
        const int32_t result = table.LoadFromMemory(Bytes(t), t.size(), Bytes(o), o.size());
        if (result != BPC_ERR_OK) {
            EXPECT_EQ(table.GetCount(), 0u);
            continue;
        }
        ASSERT_EQ(table.GetCount(), o.size() / 4);
        for (uint32_t k = 0; k < table.GetCount(); ++k) {
            const char* s = table.GetString(k);
            ASSERT_NE(s, nullptr);
            EXPECT_LE(std::strlen(s), t.size());
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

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
// The error record behind BPC_Error() outlives a single table, so it is reset before and after a
// test. An error raised on purpose in one test then cannot show up in the checks of the next.
class StringTable : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // Writes the two halves of a table, the text block and its offsets, as two files with the same
    // base name. The returned path ends in .msa, which matches neither file, so a load succeeds
    // only if Initialise puts the extensions it is given in place of the one in the path.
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
    // Both pairs must load through the same call, as the extensions are arguments and not fixed in
    // the table.
    for (const Case& c : {Case{"mss", "mso"}, Case{"sin", "sof"}}) {
        SCOPED_TRACE(c.text_ext);
        const std::string path = WriteTable("names", {"Alpha", "", "Gamma delta"}, c.text_ext, c.offset_ext);
        cBPC_StringTable table;
        EXPECT_EQ(table.Initialise(path.c_str(), "names", c.text_ext, c.offset_ext), BPC_ERR_OK);
        ASSERT_EQ(table.GetCount(), 3u);
        EXPECT_STREQ(table.GetString(0), "Alpha");
        // An empty text in the middle keeps its own index, so the text after it stays at 2.
        EXPECT_STREQ(table.GetString(1), "");
        EXPECT_STREQ(table.GetString(2), "Gamma delta");
        EXPECT_EQ(table.GetName(), "names");
        // The size is in bytes, not entries: three offsets of four bytes make 12.
        EXPECT_EQ(table.GetOffsetsSize(), 12);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

TEST_F(StringTable, IndexAtOrPastTheCountIsNotDefined) {
    const std::string path = WriteTable("t", {"a", "b", "c"}, "mss", "mso");
    cBPC_StringTable table;
    ASSERT_EQ(table.Initialise(path.c_str(), "t", "mss", "mso"), BPC_ERR_OK);
    // With three texts the last valid index is 2. 3 is the first one past it, and 0xFFFFFFFF would
    // turn into -1 in a signed comparison and slip under the count.
    for (uint32_t index : {3u, 4u, 0xFFFFFFFFu}) {
        // Cleared in each round, so the error checked below comes from this index and not from the
        // one before.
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
    // Either half alone is not enough: the first case has just the offsets, the second just the
    // text.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        BPC_Error().ResetForTests();
        // A folder for each case, so the file written in the first case cannot complete the pair
        // in the second.
        TestFolder own;
        const auto [text, offsets] = fixtures::StringTable({"x", "y"});
        if (c.text_present) own.Write("s.sin", text);
        if (c.offsets_present) own.Write("s.sof", offsets);
        cBPC_StringTable table;
        EXPECT_EQ(table.Initialise(own.Path("s.sin").c_str(), "s", "sin", "sof"), BPC_ERR_FILE);
        EXPECT_EQ(table.GetCount(), 0u);
        // The name was passed to Initialise, but a failed load must not leave it behind.
        EXPECT_TRUE(table.GetName().IsEmpty());
        BPC_Error().ResetForTests();
        EXPECT_STREQ(table.GetString(0), "Not Defined");
    }
}

TEST_F(StringTable, PartialTrailingOffsetIsIgnored) {
    auto [text, offsets] = fixtures::StringTable({"one", "two"});
    // The explicit length matters: without it the literal would end at its zero byte and add one
    // byte instead of two.
    offsets += std::string("\x01\x00", 2);  // 10 bytes: two whole offsets
    cBPC_StringTable table;
    EXPECT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(offsets), offsets.size()), BPC_ERR_OK);
    EXPECT_EQ(table.GetCount(), 2u);
    // The reported size keeps the two stray bytes, 8 + 2 = 10, while the count comes from whole
    // offsets, 10 / 4 = 2.
    EXPECT_EQ(table.GetOffsetsSize(), 10);
    EXPECT_STREQ(table.GetString(1), "two");
}

TEST_F(StringTable, OffsetOutsideTheTextIsRefused) {
    auto [text, offsets] = fixtures::StringTable({"one", "two"});
    std::string bad = offsets;
    // Byte 4 opens the second four-byte offset. The first offset stays valid, yet one bad entry
    // refuses the whole table and the count is 0.
    bad[4] = static_cast<char>(text.size());  // one past the last byte
    cBPC_StringTable table;
    EXPECT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(bad), bad.size()), BPC_ERR_FILE);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(StringTable, LastTextWithoutTerminatorEndsAtTheBlock) {
    const std::string text = "abc";  // no NUL in the file
    std::string offsets;
    // The offset 1 points at the b, so the text must come out as "bc" and stop where the
    // three-byte block stops, though no terminator was supplied.
    fixtures::PutU32(offsets, 1);
    cBPC_StringTable table;
    ASSERT_EQ(table.LoadFromMemory(Bytes(text), text.size(), Bytes(offsets), offsets.size()), BPC_ERR_OK);
    EXPECT_STREQ(table.GetString(0), "bc");
}

TEST_F(StringTable, SeededMutationsAreRefusedOrWellFormed) {
    const auto [text, offsets] = fixtures::StringTable({"Arsenal", "", "Zenit", "Olympique Lyonnais", "x"});
    // A fixed seed gives the same sequence of mutations on every run, so a failure can be
    // repeated.
    std::mt19937 rng(20260601);
    for (int i = 0; i < 2000; ++i) {
        BPC_Error().ResetForTests();
        // One half is mutated and the other stays intact, so damage to the text and damage to the
        // offsets are tried apart.
        const bool mutate_text = rng() % 2;
        const std::string t = mutate_text ? fixtures::Mutate(text, rng) : text;
        const std::string o = mutate_text ? offsets : fixtures::Mutate(offsets, rng);
        cBPC_StringTable table;
        const int32_t result = table.LoadFromMemory(Bytes(t), t.size(), Bytes(o), o.size());
        // Either outcome is allowed, but nothing in between: a refused table is empty, an accepted
        // one can be read at all its indexes.
        if (result != BPC_ERR_OK) {
            EXPECT_EQ(table.GetCount(), 0u);
            continue;
        }
        ASSERT_EQ(table.GetCount(), o.size() / 4);
        for (uint32_t k = 0; k < table.GetCount(); ++k) {
            const char* s = table.GetString(k);
            ASSERT_NE(s, nullptr);
            // A text longer than the whole block would mean that the read ran past its end.
            EXPECT_LE(std::strlen(s), t.size());
        }
    }
}

// Code page 1252 in plain Latin: no byte above ASCII is left for code page 1251 to read as a letter.
TEST(LatinFold, AccentedLettersBecomeTheirPlainForms) {
    // Some literals are split after a hex escape because the escape takes in all hex digits that
    // follow: "\xDFe" would be read as one character, not as \xDF and an e.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"FC Beauch\xEAne", "FC Beauchene"},
        {"\xC0\xC1\xC2\xC3\xC4\xC5 \xE0\xE1\xE2\xE3\xE4\xE5", "AAAAAA aaaaaa"},
        {"\xC7\xE7 \xD1\xF1 \xDD\xFD\xFF\x9F", "Cc Nn YyyY"},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB \xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", "EEEEeeee IIIIiiii"},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8 \xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", "OOOOOOoooooo UUUUuuuu"},
        {"Stra\xDF" "e \xC6sir \xE6 \x8C\x9C \xDE\xFE \xD0\xF0", "Strasse AEsir ae OEoe Thth Dd"},
        {"\x8A\x9A\x8E\x9E", "SsZz"},
        {"O\x92Neill \x93Jock\x94 \x96 \x97", "O'Neill \"Jock\" - -"},
        {"a\x80\xA9\xD7\xF7\xB5z", "az"},  // signs, not letters, are dropped
        {"Plain ASCII 123", "Plain ASCII 123"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string plain = BPC_Latin_Fold(c.text);
        EXPECT_EQ(plain, c.plain) << c.text;
        // The cast is needed where char is signed: there a byte such as 0xEA is negative and would
        // pass the comparison with 0x80 unfolded.
        for (const char byte : plain) EXPECT_LT(static_cast<unsigned char>(byte), 0x80u) << c.text;
    }
    EXPECT_EQ(BPC_Latin_Fold(nullptr), "");
    // Every byte above ASCII becomes ASCII.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // A one-character string for the byte. A byte that is dropped folds to an empty text, and
        // the loop below then has nothing to check.
        const char text[2] = {static_cast<char>(byte), '\0'};
        for (const char out : BPC_Latin_Fold(text)) EXPECT_LT(static_cast<unsigned char>(out), 0x80u) << byte;
    }
}

// A table folded in place keeps its indexes and counts; texts grow where a letter becomes two.
TEST_F(StringTable, FoldingKeepsEveryIndex) {
    // The fold makes "Stra\xDF" "burg" grow from 9 to 10 bytes. "Esk" follows it to show that the
    // offsets after a longer text move along with it.
    const std::string path = WriteTable("clubs", {"none", "FC Beauch\xEAne", "", "Stra\xDF" "burg", "Esk"}, "mss", "mso");
    cBPC_StringTable table;
    ASSERT_EQ(table.Initialise(path.c_str(), "clubs", "mss", "mso"), BPC_ERR_OK);
    table.FoldToLatin();
    ASSERT_EQ(table.GetCount(), 5u);
    const char* const expected[] = {"none", "FC Beauchene", "", "Strassburg", "Esk"};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(table.GetString(i), expected[i]) << i;
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    cBPC_StringTable empty;
    // Folding a table that was never loaded must leave it empty.
    empty.FoldToLatin();
    EXPECT_EQ(empty.GetCount(), 0u);
}

}  // namespace KT_UNITY_FILE
}  // namespace

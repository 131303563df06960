/** @file kt_strings_test.cpp String tables: loading the two files, refusing damaged ones, the bounded lookup. */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "KT_StringFixtures.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace kt_test;

namespace {

// Tests string tables on their own, with no save involved. A table comes from two files, the texts
// and a companion of 32-bit offsets saying where each text starts; the tests write both, call
// Initialise and read the texts back by index. Bad files must be refused with a non-fatal error
// and an empty table, and an index outside the table must give the fallback text. The last tests
// cover the global core lookup, randomly damaged files and the filling of "%s" marks.
class Strings : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }
    TestFolder folder;
};

// Copies the texts from index 0 up to the count, so one comparison checks both the number of texts
// and their contents.
std::vector<std::string> Texts(const cKT_Strings& table) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < table.Get_Count(); ++i) texts.emplace_back(table.Get_String(i));
    return texts;
}

}  // namespace

TEST_F(Strings, LoadsTextsByIndexAndAnswersEveryOtherIndexWithTheFallback) {
    const std::vector<std::string> texts = {"Monday", "", "Tuesday", "a longer text with spaces"};
    cKT_Strings table;
    EXPECT_EQ(table.Initialise(WriteTable(folder, "p_string.sin", texts).c_str()), 1);
    EXPECT_TRUE(table.Is_Loaded());
    EXPECT_EQ(Texts(table), texts);
    // The four texts have indexes 0 to 3, so 4 is the first one past the end. The lookup raises no
    // error for any of these, as the next check shows.
    for (int32_t index : {-1, 4, 5, INT32_MAX, INT32_MIN}) EXPECT_STREQ(table.Get_String(index), "***NOT LOCALISED***") << index;
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Strings, TheCompanionIsChosenByTheMsoFlag) {
    // Only the "mso" companion is written, so a table left at its default finds no offsets file
    // and fails.
    const std::string path = WriteTable(folder, "skills.sin", {"pace", "shooting"}, "mso");
    cKT_Strings sof_table;
    EXPECT_EQ(sof_table.Initialise(path.c_str()), BPC_ERR_FILE_LOAD);
    EXPECT_EQ(sof_table.Get_Count(), 0);
    BPC_Error().ResetForTests();
    cKT_Strings mso_table;
    // Must be set before Initialise, which picks the companion file by it.
    mso_table.mso = 1;
    EXPECT_EQ(mso_table.Initialise(path.c_str()), 1);
    EXPECT_EQ(Texts(mso_table), (std::vector<std::string>{"pace", "shooting"}));
}

TEST_F(Strings, ASecondLoadIsRefusedAndKeepsTheFirstTable) {
    cKT_Strings table;
    ASSERT_EQ(table.Initialise(WriteTable(folder, "a.sin", {"first"}).c_str()), 1);
    // The refusal comes with files that are themselves good: the same b.sin loads further down,
    // once the table has been freed.
    EXPECT_EQ(table.Initialise(WriteTable(folder, "b.sin", {"second", "third"}).c_str()), BPC_ERR_ALREADY_INITIALISED);
    EXPECT_FALSE(BPC_ISFATAL());
    EXPECT_EQ(Texts(table), std::vector<std::string>{"first"});
    // Freed, it loads again.
    table.Free_Table();
    BPC_Error().ResetForTests();
    EXPECT_STREQ(table.Get_String(0), "***NOT LOCALISED***");
    EXPECT_EQ(table.Initialise(folder.Path("b.sin").c_str()), 1);
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"second", "third"}));
}

TEST_F(Strings, MissingOrDamagedFilesAreRefusedWholeAndLeaveAnEmptyTable) {
    // The offsets are 0, 4 and 8, and the text is 14 bytes with its terminators.
    const TableFiles good = MakeTableFiles({"one", "two", "three"});
    std::string past_end = good.offsets;
    // Sets the second offset to 14, the text's size and so the first value that is out of range.
    BPC_PutU32(reinterpret_cast<uint8_t*>(past_end.data()) + 4, static_cast<uint32_t>(good.text.size()));
    std::string huge = good.offsets;
    BPC_PutU32(reinterpret_cast<uint8_t*>(huge.data()) + 8, 0xFFFFFFFFu);
    const struct {
        const char* name;
        const char* text;  // null: no strings file
        size_t text_size;
        const char* offsets;  // null: no offsets file
        size_t offsets_size;
    } cases[] = {
        {"no strings file", nullptr, 0, good.offsets.data(), good.offsets.size()},
        {"no offsets file", good.text.data(), good.text.size(), nullptr, 0},
        {"offsets not whole words", good.text.data(), good.text.size(), good.offsets.data(), good.offsets.size() - 1},
        {"offset at the text's end", good.text.data(), good.text.size(), past_end.data(), past_end.size()},
        {"offset far past the text", good.text.data(), good.text.size(), huge.data(), huge.size()},
        {"text cut before the last string", good.text.data(), 8, good.offsets.data(), good.offsets.size()},
        {"empty text with an offset", good.text.data(), 0, good.offsets.data(), 4},
    };
    // Each round damages or omits one file, expects the refusal, then writes good files and loads
    // the same table object again, so a refusal must leave nothing behind that blocks a later
    // load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        // A new folder for each case, so files written by the one before cannot stand in for a
        // missing one.
        TestFolder files;
        if (c.text) files.Write("t.sin", std::string(c.text, c.text_size));
        if (c.offsets) files.Write("t.sof", std::string(c.offsets, c.offsets_size));
        cKT_Strings table;
        EXPECT_EQ(table.Initialise(files.Path("t.sin").c_str()), BPC_ERR_FILE_LOAD);
        EXPECT_FALSE(BPC_ISFATAL());
        EXPECT_FALSE(table.Is_Loaded());
        EXPECT_EQ(table.Get_Count(), 0);
        EXPECT_STREQ(table.Get_String(0), "***NOT LOCALISED***");
        // A refused table can be loaded once the files are mended.
        files.Write("t.sin", good.text);
        files.Write("t.sof", good.offsets);
        EXPECT_EQ(table.Initialise(files.Path("t.sin").c_str()), 1);
        EXPECT_EQ(table.Get_Count(), 3);
    }
}

// The text is 7 bytes with offsets 0 and 4, and "xyz" has no terminator in the file. The table has
// to end it itself, yet Get_Text_Size still reports the file's 7 bytes.
TEST_F(Strings, TheLastTextEndsEvenWithoutItsTerminator) {
    folder.Write("t.sin", std::string("abc\0xyz", 7));
    std::string offsets(8, '\0');
    BPC_PutU32(reinterpret_cast<uint8_t*>(offsets.data()) + 4, 4);
    folder.Write("t.sof", offsets);
    cKT_Strings table;
    ASSERT_EQ(table.Initialise(folder.Path("t.sin").c_str()), 1);
    EXPECT_STREQ(table.Get_String(0), "abc");
    EXPECT_STREQ(table.Get_String(1), "xyz");
    EXPECT_EQ(table.Get_Text_Size(), 7u);
}

TEST_F(Strings, CoreLookupsWithoutATableGiveTheFallback) {
    cKT_Strings* saved = KT_CoreStrings;
    // With no table at all, the lookup must give the fallback and not follow the null pointer.
    KT_CoreStrings = nullptr;
    EXPECT_STREQ(KT_Get_Core_String(0), "***NOT LOCALISED***");
    CoreStrings core({{5, "Friday"}});
    EXPECT_STREQ(KT_Get_Core_String(5), "Friday");
    EXPECT_STREQ(KT_Get_Core_String(420), "***NOT LOCALISED***");
    KT_CoreStrings = saved;
}

TEST(StringsSeededMutations, DamagedFilesAreRefusedOrGiveWellFormedTexts) {
    std::vector<std::string> texts;
    // Text i is i % 7 copies of one letter, so lengths run from 0 to 6 and every seventh text is
    // empty: text 0 is "", text 8 is "i".
    for (int i = 0; i < 40; ++i) texts.push_back(std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26)));
    const TableFiles good = MakeTableFiles(texts);
    TestFolder folder;
    std::mt19937 random(20121213);
    // A random number from 0 to n - 1. For n of 0 it gives 0, since n - 1 would wrap to the
    // largest size_t.
    auto below = [&random](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // Besides the integer limits, the text's size and one less: the first offset out of range and
    // the last one inside.
    const uint32_t kWords[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, static_cast<uint32_t>(good.text.size()),
                               static_cast<uint32_t>(good.text.size()) - 1, 0u};
    int refused = 0;
    int loaded = 0;
    const BPC_OutputFunction saved_output = BPC_DebugOutput;
    BPC_DebugOutput = BPC_NullOutput;  // thousands of refusals need not reach the log
    for (int round = 0; round < 800; ++round) {
        TableFiles files = good;
        // Odd rounds damage the offsets and even rounds the text, while round / 2 % 5 picks the
        // kind of damage, so each kind reaches both files. Round 7 inserts bytes into the offsets.
        std::string& target = round % 2 ? files.offsets : files.text;
        switch (round / 2 % 5) {
            case 0:
                // The new length is below the old one, so at least one byte is lost.
                target.resize(below(target.size()));
                break;
            case 1:
                // Flips one to three randomly chosen bits; the size stays the same.
                for (size_t n = 1 + below(3); n > 0 && !target.empty(); --n)
                    target[below(target.size())] ^= static_cast<char>(1 << below(8));
                break;
            case 2:
                if (target.size() >= 4) {
                    uint8_t word[4];
                    BPC_PutU32(word, kWords[below(std::size(kWords))]);
                    // The position is a multiple of 4, so in the offsets file exactly one whole
                    // offset is replaced.
                    target.replace(4 * below(target.size() / 4), 4, reinterpret_cast<char*>(word), 4);
                }
                break;
            case 3:
                target.insert(below(target.size() + 1), std::string(1 + below(6), static_cast<char>(below(256))));
                break;
            default:
                // An erase that would run past the end stops there, so the count needs no check.
                target.erase(below(target.size()), 1 + below(8));
                break;
        }
        folder.Write("m.sin", files.text);
        folder.Write("m.sof", files.offsets);
        BPC_Error().ResetForTests();
        cKT_Strings table;
        const int32_t result = table.Initialise(folder.Path("m.sin").c_str());
        if (result == 1) {
            ++loaded;
            // A table that loads has one text for every 4 bytes of offsets, and no text may run
            // beyond the text buffer.
            ASSERT_EQ(static_cast<size_t>(table.Get_Count()), files.offsets.size() / 4);
            for (int32_t i = 0; i < table.Get_Count(); ++i)
                ASSERT_LE(std::strlen(table.Get_String(i)), table.Get_Text_Size());
        } else {
            ++refused;
            ASSERT_EQ(result, BPC_ERR_FILE_LOAD);
            ASSERT_EQ(table.Get_Count(), 0);
        }
    }
    BPC_DebugOutput = saved_output;
    // Both outcomes must occur often, or the rounds would say little about one of them.
    EXPECT_GT(refused, 100);
    EXPECT_GT(loaded, 100);
}

// A text's marks take the words in order; marks left over stay, words left over go, and a word's own "%s" is kept.
TEST(FillText, EachMarkTakesTheNextWord) {
    const struct {
        const char* text;
        std::vector<std::string> words;
        std::string expected;
    } cases[] = {
        {"The saved game %s could not be loaded: block %s, %s.", {"a.sav", "USER", "a contract twice"},
         "The saved game a.sav could not be loaded: block USER, a contract twice."},
        {"%s and %s", {"one"}, "one and %s"},
        {"only %s", {"one", "two"}, "only one"},
        {"%s|%s", {"50%s", "b"}, "50%s|b"},
        {"no marks", {"x"}, "no marks"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        // The words are passed as a braced list, whose length is fixed in the source, so each
        // number of words needs its own call. A case with more than three words would need another
        // branch here.
        switch (c.words.size()) {
            case 0: out = KT_Fill_Text(c.text, {}); break;
            case 1: out = KT_Fill_Text(c.text, {c.words[0]}); break;
            case 2: out = KT_Fill_Text(c.text, {c.words[0], c.words[1]}); break;
            default: out = KT_Fill_Text(c.text, {c.words[0], c.words[1], c.words[2]}); break;
        }
        EXPECT_EQ(out, c.expected) << c.text;
    }
    // A null text counts as an empty one, and the word is dropped.
    EXPECT_EQ(KT_Fill_Text(nullptr, {"x"}), "");
}

}  // namespace KT_UNITY_FILE
}  // namespace

/** @file kt_strings_save_test.cpp The string table in saves: the language files' texts kept over a load, old CORESTRINGS blocks, refusals. */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "KT_SaveHarness.h"
#include "KT_StringFixtures.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"
#include "cSS_BlockHeader.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace kt_test;

namespace {

// Runs the string table through saves and back. The fixture points the global KT_CoreStrings at
// its own table, so KT_Save_PStrings and the two loaders work on a table that the tests fill from
// language files and read back. A save is made either by the game's own code or from raw blocks
// built by the helpers here, which lets a test damage one field at a time. The error state is
// global too, so tests that loop over cases reset it before each one.
std::vector<std::string> Texts(const cKT_Strings& table) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < table.Get_Count(); ++i) texts.emplace_back(table.Get_String(i));
    return texts;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Builds the 24-byte table record by hand: the loaded flag at byte 0, flags2 at 1, the string
// count at 12, the text size at 16 and the offsets size at 20, the rest zero. The sizes are taken
// as given and not checked, so a test can make the record disagree with the blocks that follow it.
std::vector<uint8_t> TableRecord(uint8_t loaded, uint8_t flags2, uint32_t count, uint32_t text_size,
                                 uint32_t offsets_size) {
    std::vector<uint8_t> record(24, 0);
    record[0] = loaded;
    record[1] = flags2;
    BPC_PutU32(record.data() + 12, count);
    BPC_PutU32(record.data() + 16, text_size);
    BPC_PutU32(record.data() + 20, offsets_size);
    return record;
}

// The three blocks of a table section as the game writes them.
std::vector<RawBlock> TableBlocks(const std::string& tag, const std::vector<std::string>& texts) {
    const TableFiles files = MakeTableFiles(texts);
    const uint32_t count = static_cast<uint32_t>(texts.size());
    // Each block is a tag, a record size, a record count and the bytes. Offsets and text each go
    // out as one record of their full size, and the table record repeats those sizes: "ab" and
    // "cde" give blocks of 24, 8 and 7 bytes.
    return {{tag, 24, 1, TableRecord(1, 0, count, static_cast<uint32_t>(files.text.size()), count * 4)},
            {tag + "_OFFSETS", static_cast<int32_t>(files.offsets.size()), 1, Bytes(files.offsets)},
            {tag + "_STRINGS", static_cast<int32_t>(files.text.size()), 1, Bytes(files.text)}};
}

class StringsSave : public ::testing::Test {
protected:
    // KT_CoreStrings is swapped for the fixture's table here and must be put back in TearDown,
    // because the table dies with the fixture and the global would be left pointing at it.
    void SetUp() override {
        BPC_Error().ResetForTests();
        saved_core = KT_CoreStrings;
        KT_CoreStrings = &table;
    }
    void TearDown() override {
        KT_CoreStrings = saved_core;
        BPC_Error().ResetForTests();
    }
    // Replaces the table's contents with these texts by way of real files. The table is freed
    // first because Initialise refuses one that is already loaded.
    void LoadLanguage(const std::vector<std::string>& texts) {
        table.Free_Table();
        ASSERT_EQ(table.Initialise(WriteTable(save.folder, "lang/p_string.sin", texts).c_str()), 1);
    }

    SaveHarness save;
    cKT_Strings table;
    // The table that was current before the test; only remembered, not owned.
    cKT_Strings* saved_core = nullptr;
};

}  // namespace

// The rule under test: at each index the language files win, even with an empty text, and the save
// supplies only the indexes past the files' count. Files with 2 lines and a save with 5 give 5
// lines, the first 2 from the files.
TEST_F(StringsSave, TheLanguageFilesTextsStayAndASaveGivesOnlyTheLinesTheyLack) {
    struct Case {
        const char* name;
        bool files_read;
        std::vector<std::string> files;
        std::vector<std::string> saved;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"saved before texts were added", true, {"Monday", "June", "added later", "and this"}, {"Monday", "June"},
         {"Monday", "June", "added later", "and this"}},
        {"saved with other texts", true, {"Monday", "June, reworded", ""}, {"Monday", "June", "old third"},
         {"Monday", "June, reworded", ""}},
        {"saved with lines the files lack", true, {"Monday", "Juni"}, {"Monday", "June", "third", "", "e"},
         {"Monday", "Juni", "third", "", "e"}},
        {"the same lines", true, {"Monday", "June"}, {"Monday", "June"}, {"Monday", "June"}},
        {"an empty saved table", true, {"kept"}, {}, {"kept"}},
        {"no language files read", false, {}, {"saved one", "", "saved three"}, {"saved one", "", "saved three"}},
        {"nothing read, nothing saved", false, {}, {}, {}},
    };
    // Reads the save file back in binary, so two saves can be compared byte for byte.
    const auto file_bytes = [this] {
        std::ifstream in(save.Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        table.Free_Table();
        // An empty list leaves the table freed, so the save is made from a table that was never
        // loaded.
        if (!c.saved.empty()) LoadLanguage(c.saved);
        // Set after the language load and zeroed again before the save is loaded, so the value can
        // come back only from the save.
        table.flags2 = 0x5A;
        ASSERT_EQ(save.Save([] { return KT_Save_PStrings(); }), BPC_ERR_OK);

        table.Free_Table();
        if (c.files_read) LoadLanguage(c.files);
        table.flags2 = 0;
        ASSERT_EQ(save.Load([] { return KT_Load_PStrings(); }), BPC_ERR_OK);
        EXPECT_EQ(g_load_result, BPC_ERR_OK);
        EXPECT_EQ(Texts(table), c.expected);
        EXPECT_EQ(table.flags2, 0x5A);
        EXPECT_EQ(table.Is_Loaded(), !c.expected.empty());
        // The index one past the last text must give the fallback, which shows that no extra line
        // was taken over.
        EXPECT_STREQ(table.Get_String(static_cast<int32_t>(c.expected.size())), "***NOT LOCALISED***");

        // What the loaded game saves loads to the same table and saves the same bytes, however often it is loaded.
        ASSERT_EQ(save.Save([] { return KT_Save_PStrings(); }), BPC_ERR_OK);
        const std::string resaved = file_bytes();
        // The second load meets a table that already holds the saved lines. If lines were appended
        // without regard to their index, the count would grow here.
        ASSERT_EQ(save.Load([] { return KT_Load_PStrings(); }), BPC_ERR_OK);
        ASSERT_EQ(save.Load([] { return KT_Load_PStrings(); }), BPC_ERR_OK);
        EXPECT_EQ(Texts(table), c.expected);
        ASSERT_EQ(save.Save([] { return KT_Save_PStrings(); }), BPC_ERR_OK);
        EXPECT_TRUE(file_bytes() == resaved);
    }
}

// Saved lines are added behind the files' texts, so a last text with no terminator of its own
// could run on into the first added line and read "zweithree".
TEST_F(StringsSave, ASavedLineAfterAnUnendedLastTextOfTheFilesStaysApart) {
    LoadLanguage({"one", "two", "three"});
    ASSERT_EQ(save.Save([] { return KT_Save_PStrings(); }), BPC_ERR_OK);
    table.Free_Table();
    // The files' text stops at the last letter: only the table's own terminator ends "zwei".
    save.folder.Write("lang/short.sof", std::string("\0\0\0\0\5\0\0\0", 8));
    // The text is 9 bytes, "eins" with its terminator and then "zwei" without one; the offsets
    // written above are 0 and 5.
    ASSERT_EQ(table.Initialise(save.folder.Write("lang/short.sin", std::string("eins\0zwei", 9)).c_str()), 1);
    ASSERT_EQ(save.Load([] { return KT_Load_PStrings(); }), BPC_ERR_OK);
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"eins", "zwei", "three"}));
}

TEST_F(StringsSave, SectionsLookAtTheNextBlockWithoutTakingIt) {
    cKT_Clock clock;
    clock.now = 1234;
    // Loads the sections in the order they were written, stopping at the first fatal error. Both
    // string sections are optional: a loader that finds another section's block next must leave it
    // there, or the clock could not read its own.
    const auto load_all = [&] {
        KT_Load_CoreStrings();
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        KT_Load_PStrings();
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        return clock.Serialise_In();
    };
    struct Case {
        const char* name;
        bool old_corestrings;
        bool pstrings;
        std::vector<std::string> expected;
    };
    // The language file has one line, so "saved one" gives way to it and "saved two" fills index
    // 1. The three old CORESTRINGS texts are read past and never reach the table.
    const Case cases[] = {
        {"as saved today", false, true, {"from the language files", "saved two"}},
        {"with an old CORESTRINGS block", true, true, {"from the language files", "saved two"}},
        {"without string blocks", false, false, {"from the language files"}},
        {"only an old CORESTRINGS block", true, false, {"from the language files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        std::vector<RawBlock> blocks;
        if (c.old_corestrings) blocks = TableBlocks("CORESTRINGS", {"old", "texts", "thrown away"});
        if (c.pstrings) {
            const std::vector<RawBlock> p = TableBlocks("PSTRINGS", {"saved one", "saved two"});
            blocks.insert(blocks.end(), p.begin(), p.end());
        }
        cKT_Clock saved_clock;
        saved_clock.now = 777;
        ASSERT_EQ(save.Save([&] {
            WriteRawBlocks(blocks);
            return saved_clock.Serialise_Out();
        }), BPC_ERR_OK);
        LoadLanguage({"from the language files"});
        EXPECT_EQ(save.Load(load_all), BPC_ERR_OK);
        EXPECT_EQ(Texts(table), c.expected);
        EXPECT_EQ(clock.now, 777u);
    }
}

// A header with a count of 0 has no record behind it. The load still returns BPC_ERR_OK, and the
// problem shows only in g_load_result.
TEST_F(StringsSave, ABlockWithoutItsRecordIsAWarningAndChangesNothing) {
    for (const char* tag : {"PSTRINGS", "CORESTRINGS"}) {
        SCOPED_TRACE(tag);
        BPC_Error().ResetForTests();
        ASSERT_EQ(save.Save([&] { return WriteRawBlocks({{tag, 24, 0, {}}}); }), BPC_ERR_OK);
        LoadLanguage({"unchanged"});
        EXPECT_EQ(save.Load([&] { return std::strcmp(tag, "PSTRINGS") == 0 ? KT_Load_PStrings() : KT_Load_CoreStrings(); }),
                  BPC_ERR_OK);
        EXPECT_EQ(g_load_result, BPC_ERR_SS_NO_DATA);
        EXPECT_EQ(Texts(table), std::vector<std::string>{"unchanged"});
    }
}

TEST_F(StringsSave, InconsistentSectionsAreRefusedAndLeaveTheTableAsItWas) {
    const std::vector<RawBlock> good = TableBlocks("PSTRINGS", {"ab", "cde"});  // 7 bytes of text, 2 offsets
    // A copy of the good section with one block replaced: 0 is the record, 1 the offsets, 2 the
    // text.
    const auto with = [&good](size_t block, RawBlock replacement) {
        std::vector<RawBlock> blocks = good;
        blocks[block] = std::move(replacement);
        return blocks;
    };
    // Keeps the first blocks and shortens the bytes of the last one, while its header still claims
    // the full size. truncated(3, 5) leaves 5 of the 7 text bytes.
    const auto truncated = [&good](size_t blocks, size_t bytes) {
        std::vector<RawBlock> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(blocks));
        cut.back().bytes.resize(bytes);
        return cut;
    };
    std::vector<uint8_t> offset_past_text = good[1].bytes;
    // Moves the second offset from 3 to 7. The text has 7 bytes, so 6 is the last offset that lies
    // inside it.
    BPC_PutU32(offset_past_text.data() + 4, 7);
    // Sizes near the integer limits are here because products can wrap: 0x40000001 strings times 4
    // is 4 in 32 bits, exactly the offsets size that record gives. The offsets block of 2 records
    // of 4 bytes has the right total but the wrong shape, and is refused as well.
    const struct {
        const char* name;
        std::vector<RawBlock> blocks;
        int32_t error;
    } cases[] = {
        {"record of another size", with(0, {"PSTRINGS", 20, 1, std::vector<uint8_t>(20, 0)}), BPC_ERR_SS_CORRUPT_LOAD},
        {"two records", with(0, {"PSTRINGS", 24, 2, TableRecord(1, 0, 2, 7, 8)}), BPC_ERR_SS_CORRUPT_LOAD},
        {"offsets size not four per string", with(0, {"PSTRINGS", 24, 1, TableRecord(1, 0, 2, 7, 12)}),
         BPC_ERR_SS_CORRUPT_LOAD},
        {"count beyond any size", with(0, {"PSTRINGS", 24, 1, TableRecord(1, 0, 0x40000001u, 7, 4)}),
         BPC_ERR_SS_CORRUPT_LOAD},
        {"text larger than the record says", with(0, {"PSTRINGS", 24, 1, TableRecord(1, 0, 2, 6, 8)}),
         BPC_ERR_SS_CORRUPT_LOAD},
        {"huge text size", with(0, {"PSTRINGS", 24, 1, TableRecord(1, 0, 2, 0xFFFFFFF0u, 8)}),
         BPC_ERR_SS_CORRUPT_LOAD},
        {"text size past any chunk, its block agreeing",
         {{"PSTRINGS", 24, 1, TableRecord(1, 0, 2, 0x7FFFFFF0u, 8)}, good[1], {"PSTRINGS_STRINGS", 0x7FFFFFF0, 1, {}}},
         BPC_ERR_SS_CORRUPT_LOAD},
        {"offsets block of another size", with(1, {"PSTRINGS_OFFSETS", 4, 2, good[1].bytes}), BPC_ERR_SS_CORRUPT_LOAD},
        {"offsets block missing", {good[0], good[2]}, BPC_ERR_SS_CORRUPT_LOAD},
        {"strings block without its record", with(2, {"PSTRINGS_STRINGS", 7, 0, {}}), BPC_ERR_SS_CORRUPT_SAVE},
        {"an offset at the text's end", with(1, {"PSTRINGS_OFFSETS", 8, 1, offset_past_text}), BPC_ERR_SS_CORRUPT_LOAD},
        {"record cut short", truncated(1, 10), BPC_ERR_SS_CORRUPT_LOAD},
        {"text cut short", truncated(3, 5), BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        ASSERT_EQ(save.Save([&] { return WriteRawBlocks(c.blocks); }), BPC_ERR_OK);
        // Loaded after the bad save is written, so the checks below compare against a known table.
        // A load may replace it only once the whole section has passed, even when the fault is in
        // the last block.
        LoadLanguage({"unchanged", "table"});
        EXPECT_NE(save.Load([] { return KT_Load_PStrings(); }), BPC_ERR_OK);
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        EXPECT_EQ(Texts(table), (std::vector<std::string>{"unchanged", "table"}));
        EXPECT_TRUE(table.Is_Loaded());
    }
}

// The old texts are thrown away, yet their blocks still have to be well formed: an offsets block
// with a count of 0 is fatal here.
TEST_F(StringsSave, AnOldStringsBlockWithoutItsRecordIsRefused) {
    std::vector<RawBlock> blocks = TableBlocks("CORESTRINGS", {"old"});
    blocks[1] = {"CORESTRINGS_OFFSETS", 4, 0, {}};
    ASSERT_EQ(save.Save([&] { return WriteRawBlocks(blocks); }), BPC_ERR_OK);
    EXPECT_EQ(save.Load([] { return KT_Load_CoreStrings(); }), BPC_ERR_SS_CORRUPT_SAVE);
}

namespace {

// The logical bytes of blocks, as the serialiser lays them out before packing.
}  // namespace

// Damages a whole save stream in 200 ways. Each load must either succeed or end in a fatal error
// with the clock untouched, and in both cases the table must stay readable.
TEST_F(StringsSave, SeededMutationsAreRefusedOrLoadWellFormed) {
    ASSERT_EQ(Initialise_Time(), 1);
    std::vector<RawBlock> blocks = TableBlocks("CORESTRINGS", {"old one", "old two"});
    const std::vector<RawBlock> p = TableBlocks("PSTRINGS", {"alpha", "", "gamma", "delta delta", "e"});
    blocks.insert(blocks.end(), p.begin(), p.end());
    cKT_Clock saved_clock;
    saved_clock.now = 99999;
    std::vector<uint8_t> clock_bytes(cKT_Clock::RECORD_SIZE);
    saved_clock.Encode(clock_bytes.data());
    blocks.push_back({"TIME", cKT_Clock::RECORD_SIZE, 1, clock_bytes});
    const std::string good = StreamOf(blocks);

    // A fixed seed, so a failing round can be repeated.
    std::mt19937 random(20121214);
    // Values that strain size and count checks: the signed and unsigned limits, zero, and
    // 0x40000000, which times 4 wraps to 0 in 32 bits.
    const std::vector<uint32_t> kWords = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x40000000u, 0u, 1u, 24u, 72u};
    const BPC_OutputFunction saved_output = BPC_DebugOutput;
    BPC_DebugOutput = BPC_NullOutput;
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        const std::string bytes = DamageStream(good, random, round, kWords);
        BPC_Error().ResetForTests();
        // Rounds whose damaged bytes cannot even be saved are skipped and counted neither as
        // refused nor as loaded.
        if (save.Save([&] {
                return bytes.empty() ? BPC_Error().GetCurrent()
                                     : SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            }) != BPC_ERR_OK)
            continue;
        LoadLanguage({"before", "the load"});
        cKT_Clock clock;
        clock.now = 5;
        // Reset again so that the result below comes from the load alone.
        BPC_Error().ResetForTests();
        const int32_t result = save.Load([&] {
            KT_Load_CoreStrings();
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
            KT_Load_PStrings();
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
            return clock.Serialise_In();
        });
        // Whatever the table holds is readable to its end.
        for (int32_t i = 0; i < table.Get_Count(); ++i) ASSERT_LE(std::strlen(table.Get_String(i)), table.Get_Text_Size());
        if (result == BPC_ERR_OK) {
            ++loaded;
        } else {
            ++refused;
            ASSERT_TRUE(BPC_ISFATAL());
            // The clock is the last section, so after a refusal it must still hold the 5 set
            // above.
            ASSERT_EQ(clock.now, 5u);
        }
    }
    BPC_DebugOutput = saved_output;
    Free_Year_Table();
    // Low floors that keep the test meaningful: if nearly all rounds went one way, the other
    // outcome would go untested.
    EXPECT_GT(refused, 50);
    EXPECT_GT(loaded, 5);
}

}  // namespace KT_UNITY_FILE
}  // namespace

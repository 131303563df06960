/** @file cWB_Builder_test.cpp The world builder: a small world read back, faults with their lines, same bytes twice. */
#include "cWB_Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Time.h"
#include "KTME_Formations.h"
#include "TestFolder.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_Paths.h"
#include "cBPC_StringTable.h"
#include "KT_Used_Core_Strings.h"
#include "cWB_Fault.h"
#include "cWB_Messages.h"
#include "cWB_Population.h"
#include "cWB_Text.h"
#include "cWB_Translations.h"
#include "cR2_Key.h"
#include "cR2_Section.h"
#include "cR2_System.h"
#include "TextFixtures.h"
#include "WB_EveryLanguage.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Two countries, the second with names outside ASCII.
const char* const TINY_WORLD = R"(seed = 4242
paths = "paths.txt"

[[countries]]
index = 29
first = 31
second = 127
third = 65535
english = "Norvania"
short = "NOR"
french = "Norvanie"
german = "Norwanien"
italian = "Norvania"
spanish = "Norvania"
cities = ["Altburg", "Brenmouth", "Calder"]

[[countries]]
index = 144
first = 0
second = 5
third = 1000
english = "Sélmark"
short = "SÉL"
french = "Selmarque"
german = "Sälmark"
italian = "Selmarca"
spanish = "Selmarca"
cities = ["Óra", "Dunvel", "Esk", "Farrow"]

[[facilities]]
index = 127
kind = 3
level = 8
name = 255
cost = 134217727
capacity = 262143
raw_rate = 1
build_days = 1023

[[facilities]]
index = 1
kind = 4
level = 0
name = 1
raw_rate = 127
percentages = [127, 0, 0, 0, 1]
build_days = 1
)";

// TINY_WORLD and CLUB_WORLD both name paths.txt, so this text has to lie beside world.toml before
// a description is loaded. PathsFileIsCopiedAndResolves compares the built copy with it byte for
// byte and looks up the data and assets entries by their two names, so a change to those entries
// needs a change there too.
const char* const PATHS = "[ROOT] <ROOT> /\n[DATA] <DATA> /data/\n[ASSETS] <ASSETS> /assets/\n";

// One edit of a valid description, and the fault it must give.
struct Edit {
    // Apply replaces the first occurrence, so the text must reach far enough to single out its
    // spot. In TINY_WORLD "index = 1\n" carries its newline because "index = 1" alone would hit
    // "index = 144" first.
    const char* from;
    const char* to;
    int64_t line;
    const char* message;  // any message when empty
};
// Takes the text by value, so the shared descriptions stay as they are and calls can be chained to
// make several edits. When the searched text is absent the test is marked as failed and the text
// comes back unedited, which points at an out-of-date case rather than at the builder.
std::string Apply(std::string text, const Edit& edit) {
    const size_t at = text.find(edit.from);
    EXPECT_NE(at, std::string::npos) << edit.from;
    // The check is needed although the line above already reports the failure: EXPECT does not
    // stop the function, and replace at npos would throw std::out_of_range and hide that report.
    if (at != std::string::npos) text.replace(at, std::string(edit.from).size(), edit.to);
    return text;
}

// Shared ground for the tests: a folder that takes the descriptions and the built files, a builder
// run over it, and a check for refused descriptions. ClubWorld and CompetitionWorld extend it with
// more input files. The country and city tables and the error state are reached through global
// accessors, so they outlive a test and are reset here.
class WorldBuilder : public ::testing::Test {
protected:
    // The error state is not part of the fixture, so it is reset before as well as after a test;
    // an error recorded by other tests in the same program would otherwise still be there.
    void SetUp() override { BPC_Error().ResetForTests(); }
    // NameTablesReadBackThroughTheirLoaders loads its countries and cities into the game's own
    // tables, which the fixture does not own. Clearing them keeps Norvania and the seven cities
    // out of later tests.
    void TearDown() override {
        BPC_MSA_Countries().Clear();
        BPC_MSA_Cities().Clear();
        BPC_Error().ResetForTests();
    }
    // Writes the description beside paths.txt and builds it into out/; the languages the test left out word
    // what English does.
    std::string Build(const std::string& world) {
        // The inputs come first because the builder reads them from beside world.toml. The
        // language folders are filled in after the test has written its own texts, since what the
        // others must word depends on what English words.
        folder.Write("paths.txt", PATHS);
        WB_Word_Every_Language(folder.Path("text"));
        // Write returns the path of the file it wrote, which is what the builder wants. The list
        // of warnings the builder returns is dropped here; a test that needs it calls
        // cWB_Builder::Build itself on the files this method left behind.
        cWB_Builder::Build(folder.Write("world.toml", world), folder.Path("out"));
        return folder.Path("out");
    }
    // The result may hold binary data with zero bytes, so callers compare or index the std::string
    // with its length. Going through c_str(), as the message test does for single texts, stops at
    // the first zero.
    std::string Read(const std::string& out, const std::string& file) { return TestFolder::Read(out + "/" + file); }
    // Building `world` fails at `line` of `file` with `message` (any message when empty); nothing is left at out/.
    void ExpectFault(const std::string& world, const std::string& file, int64_t line, const std::string& message,
                     const std::string& edit) {
        // Only cWB_Fault is caught, so an exception of another type leaves the test body and fails
        // the test. When the build goes through, ADD_FAILURE does not return: the check for out/
        // below still runs and fails as well, because the build has written it.
        try {
            Build(world);
            ADD_FAILURE() << "accepted: " << edit;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), line) << edit << ": " << fault.what();
            if (!message.empty()) {
                EXPECT_EQ(fault.Message(), message) << edit;
            }
            EXPECT_EQ(std::string(fault.what()).rfind(file + ":" + std::to_string(line) + ": ", 0), 0u) << fault.what();
        }
        // This holds only if out/ was absent before the call. Tests that first build a valid
        // description therefore remove out/ before they come here.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out"))) << edit;
    }

    // GoogleTest makes a new fixture object for each test, so each test has its own TestFolder
    // member and writes its inputs and output below it.
    TestFolder folder;
};

// Builds two countries and reads both tables back with the game's loaders, so the builder and the
// game must agree on the record layout. The edit gives a Russian name to the second country alone,
// because "Selmarca" as a Spanish name occurs only there; that leaves one country with and one
// without.
TEST_F(WorldBuilder, NameTablesReadBackThroughTheirLoaders) {
    const std::string out = Build(Apply(TINY_WORLD, {"spanish = \"Selmarca\"",
                                                     "spanish = \"Selmarca\"\nrussian = \"\u0421\u0435\u043B\u044C\u043C\u0430\u0440\u043A\"", 0, ""}));
    // ASSERT rather than EXPECT: the record and string lookups below mean nothing when a table did
    // not load.
    ASSERT_EQ(BPC_MSA_Countries().Load((out + "/data/msa/countries.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Cities().Load((out + "/data/msa/cities.msa").c_str()), BPC_ERR_OK);
    struct Row {
        int32_t country;
        const char* names[6];  // default, short, French, German, Italian, Spanish (code page 1252)
    };
    // The description is UTF-8 but the tables must hold one byte per character: é becomes E9, É C9
    // and ä E4. A hex escape runs on for as long as hex digits follow, so "S\xE9lmark" works
    // because l is not one; a name with a letter from a to f after the escape would need its
    // literal split.
    const Row rows[] = {
        {29, {"Norvania", "NOR", "Norvanie", "Norwanien", "Norvania", "Norvania"}},
        {144, {"S\xE9lmark", "S\xC9L", "Selmarque", "S\xE4lmark", "Selmarca", "Selmarca"}},
    };
    for (const Row& row : rows) {
        const auto* record = BPC_MSA_Countries().GetRecord(row.country);
        ASSERT_NE(record, nullptr);
        // The record holds string numbers, not text. They are 32 bits wide and start at byte 12,
        // so column 2, French, is at 12 + 4 * 2 = 20 and Spanish, the last, at 32. GetString turns
        // the number into the text.
        for (int column = 0; column < 6; ++column)
            EXPECT_STREQ(BPC_MSA_Countries().GetString(record->U32At(12 + 4 * column)), row.names[column])
                << row.country << " column " << column;
    }
    // The Russian name in code page 1251 at byte 8; string 0 there for a country the description gives none.
    EXPECT_EQ(BPC_MSA_Countries().GetRecord(29)->U32At(8), 0u);
    EXPECT_STREQ(BPC_MSA_Countries().GetString(BPC_MSA_Countries().GetRecord(144)->U32At(8)),
                 "\xD1\xE5\xEB\xFC\xEC\xE0\xF0\xEA");
    // Cities are numbered through the world in description order; names are in the cities table's strings.
    const char* const cities[] = {"Altburg", "Brenmouth", "Calder", "\xD3ra", "Dunvel", "Esk", "Farrow"};
    // Three cities of the first country and four of the second give 7. Numbers start at 1 and do
    // not restart with a country, so Óra, the first city of the second, is city 4 and is read
    // below as record i + 1 with i = 3.
    EXPECT_EQ(BPC_MSA_Cities().GetMaxID(), 7);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_STREQ(BPC_MSA_Cities().GetString(BPC_MSA_Cities().GetRecord(i + 1)->U32At(8)), cities[i]) << i;
}

// English words every core string the game shows.
std::string English_Core_Strings(const std::set<int32_t>& left_out, const std::map<int32_t, std::string>& texts = {}) {
    std::string file = "# texts\n";
    // A set merges the strings the game shows with the ones the caller words, so an index in both
    // is written once, since a key may not be repeated in TOML. It also puts the entries in
    // ascending order.
    std::set<int32_t> indexes(std::begin(KT_USED_CORE_STRINGS), std::end(KT_USED_CORE_STRINGS));
    for (const auto& [index, text] : texts) indexes.insert(index);
    for (int32_t index : indexes) {
        // Leaving out wins over a text: an index in both arguments is not written.
        if (left_out.count(index) != 0) continue;
        const auto given = texts.find(index);
        // The text goes between the quotes as it is, so callers must escape a quote or a backslash
        // themselves. An index without a text of its own gets the word "Text", which is enough to
        // count as worded.
        file += std::to_string(index) + " = \"" + (given != texts.end() ? given->second : "Text") + "\"\n";
    }
    return file;
}

// Each language's texts in its code page; indexes without a text read "#index" and are listed in a warning.
TEST_F(WorldBuilder, StringTablesHoldTheDescribedTexts) {
    // Index 559 is the last of the table's 560 entries and 3 holds a letter outside ASCII, so the
    // two texts cover the end of the table and the conversion. The Russian file below has to word
    // 3 and 559 too, because a language may not lack what English has.
    folder.Write("text/english/p_string.toml", English_Core_Strings({}, {{3, "Caf\u00e9"}, {559, "Last"}}));
    // Russian words what English does, and the first entry besides.
    folder.Write("text/russian/p_string.toml",
                 English_Core_Strings({}, {{0, "\u0416\u0451"}, {3, "\u0416"}, {559, "\u0416"}}));
    // Collects what should be reported as lacking a text: 0 to 558 without the strings the game
    // shows and without 3. The loop stops before 559 because that entry is worded above.
    std::vector<int32_t> bare;  // the English entries the game does not show, left without a text
    for (int32_t index = 0; index < 559; ++index)
        if (std::find(std::begin(KT_USED_CORE_STRINGS), std::end(KT_USED_CORE_STRINGS), index) ==
                std::end(KT_USED_CORE_STRINGS) && index != 3)
            bare.push_back(index);
    ASSERT_FALSE(bare.empty());
    std::vector<int32_t> bare_russian = bare;
    // std::erase takes a value, not a position: it removes index 0, which the Russian file words,
    // and leaves the list alone if 0 is not in it.
    std::erase(bare_russian, 0);
    const std::string first_bare = "#" + std::to_string(bare.front());
    const std::string first_bare_russian = "#" + std::to_string(bare_russian.front());
    const std::string out = Build(TINY_WORLD);
    struct Row {
        const char* language;
        int32_t index;
        const char* text;
    };
    // The expected bytes are in the language's own code page: Ж and ё are C6 and B8 in 1251, é is
    // E9 in 1252. The test writes no Spanish file, so the Spanish row shows what a filled-in
    // folder gives for an entry that English does not word.
    const Row rows[] = {{"english", 3, "Caf\xE9"},  {"english", 559, "Last"}, {"english", bare.front(), first_bare.c_str()},
                        {"russian", 0, "\xC6\xB8"}, {"russian", 3, "\xC6"},
                        {"russian", bare_russian.front(), first_bare_russian.c_str()}, {"spanish", 558, "#558"}};
    for (const Row& row : rows) {
        // The strings file comes with two offset files. The table is loaded through one and then
        // the other, and both must lead to the same texts and the same count of 560, for entries 0
        // to 559.
        for (const char* offsets : {"sof", "mso"}) {
            cBPC_StringTable table;
            ASSERT_EQ(table.Initialise((out + "/assets/" + row.language + "/p_string.sin").c_str(), "p_string", "sin",
                                       offsets),
                      BPC_ERR_OK);
            EXPECT_EQ(table.GetCount(), 560) << row.language;
            EXPECT_STREQ(table.GetString(static_cast<uint32_t>(row.index)), row.text) << row.language << row.index;
        }
    }
    // No command word starts the game in Dutch: nothing of it is built.
    EXPECT_FALSE(std::filesystem::exists(out + "/assets/dutch"));
    // Builds once more because the fixture's Build drops the warnings. The inputs are the ones it
    // left in the folder, and out/ still exists at this point, so the builder also has to cope
    // with output from an earlier run.
    const std::vector<std::string> warnings = cWB_Builder::Build(folder.Path("world.toml"), folder.Path("out"));
    // The warnings are grouped by language, with five tables in each group, so the first table of
    // language n, counted from 0, is at 5 * n. Russian is n = 5 and its core strings are at 25.
    // ASSERT guards those index accesses.
    ASSERT_EQ(warnings.size(), 30u);  // the five tables of the six languages
    EXPECT_EQ(warnings[0], "english/p_string: no text for " + WB_Runs(bare));
    EXPECT_EQ(warnings[1], "english/l_string: no text for 0-798");
    EXPECT_EQ(warnings[2], "english/characteristics: no text for 0-15");
    EXPECT_EQ(warnings[3], "english/character_skills: no text for 0-127");
    EXPECT_EQ(warnings[4], "english/ng_facilities: no text for 0-255");
    EXPECT_EQ(warnings[25], "russian/p_string: no text for " + WB_Runs(bare_russian));
}

// An English core string file that leaves out a string the game shows is refused with the strings it lacks; another
// language may leave them to "#index".
TEST_F(WorldBuilder, EnglishCoreStringsWordEveryStringTheGameShows) {
    // Checks the list of shown strings before relying on it. If one of these indexes dropped out
    // of the list, a file without it would be accepted and the cases below would fail for a reason
    // that is hard to see.
    for (int32_t index : {204, 205, 206, 263, 290, 382, 386})
        EXPECT_NE(std::find(std::begin(KT_USED_CORE_STRINGS), std::end(KT_USED_CORE_STRINGS), index),
                  std::end(KT_USED_CORE_STRINGS))
            << index;
    // The fault lists neighbouring indexes as runs. The second case leaves out 204, 205, 206 and
    // then 382 to 386, which become "204-206, 382-386"; a single index stands alone.
    const struct {
        std::set<int32_t> left_out;
        const char* named;
    } cases[] = {
        {{263}, "263"},
        {{204, 205, 206, 382, 383, 384, 385, 386}, "204-206, 382-386"},
    };
    for (const auto& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("text/english/p_string.toml", English_Core_Strings(c.left_out)), 1,
                    std::string("the game shows entries that have no text here: ") + c.named, c.named);
    // The last case left an English file that lacks strings, and it would be refused again here.
    // With it gone, the German file that words 263 and nothing else shows that the demand is made
    // of English alone.
    std::filesystem::remove(folder.Path("text/english/p_string.toml"));
    folder.Write("text/german/p_string.toml", "263 = \"Erste Runde\"\n");
    EXPECT_NO_THROW(Build(TINY_WORLD));
}

// Writes one faulty core string file per case, in the folder of the language named by the case,
// and expects the fault at the entry. An English file this short also lacks nearly all the strings
// the game shows, yet the bad entry is what gets reported, so entries are checked before
// completeness.
TEST_F(WorldBuilder, BadTextsAreRefusedWithTheirLine) {
    struct Case {
        const char* file;
        const char* text;
        int64_t line;
        const char* message;
    };
    // 560 is the first index past the table. The two blank lines in the second case check that the
    // count includes them. The last two cases pair a letter with the wrong code page: é does not
    // exist in 1251, nor Ж in 1252.
    const Case cases[] = {
        {"english", "1 = \"a\"\n560 = \"b\"\n", 2, "\"560\" is not an index 0-559"},
        {"english", "\n\nx = \"b\"\n", 3, "\"x\" is not an index 0-559"},
        {"english", "7 = 7\n", 1, "\"7\" must be a string"},
        {"russian", "1 = \"\u00e9\"\n", 1, "\"1\" has a character outside code page 1251"},
        {"french", "1 = \"\u0416\"\n", 1, "\"1\" has a character outside code page 1252"},
    };
    for (const Case& c : cases) {
        const std::string file = folder.Write(std::string("text/") + c.file + "/p_string.toml", c.text);
        ExpectFault(TINY_WORLD, file, c.line, c.message, c.text);
        // The next case may be for another language. A faulty file left here could be reported in
        // place of the one under test.
        std::filesystem::remove(file);
    }
}

// l_string's keys are numbers or the names the scripts' LSTRING gives the same entries.
TEST_F(WorldBuilder, LuaStringsAreNumberedByTheScriptsNames) {
    // Mixes names and numbers in no particular order, since the key decides where a text goes:
    // AF_11 is entry 11, USCN_3400 entry 748 and DUMMY entry 798, the last. Entry 1 strings
    // together placeholders that must be accepted.
    folder.Write("text/english/l_string.toml",
                 "AF_11 = \"Eleven\"\nDUMMY = \"Last\"\n0 = \"Unknown\"\nUSCN_3400 = \"First of USCN\"\n"
                 "1 = \"%c1 v %c2, %ln1 %x %gx %d0 %z %a %pf3 %c\"\n");
    const std::string out = Build(TINY_WORLD);
    cBPC_StringTable table;
    ASSERT_EQ(table.Initialise((out + "/assets/english/l_string.sin").c_str(), "l_string", "sin", "sof"), BPC_ERR_OK);
    EXPECT_EQ(table.GetCount(), 799);
    struct Row {
        uint32_t index;
        const char* text;
    };
    for (const Row& row : {Row{0, "Unknown"}, Row{1, "%c1 v %c2, %ln1 %x %gx %d0 %z %a %pf3 %c"}, Row{11, "Eleven"}, Row{12, "#12"}, Row{748, "First of USCN"},
                           Row{798, "Last"}}) {
        EXPECT_STREQ(table.GetString(row.index), row.text) << row.index;
    }
    // The cases below go through ExpectFault, which demands that out/ does not exist.
    std::filesystem::remove_all(out);

    struct Case {
        const char* text;
        int64_t line;
        const char* message;
    };
    // The fault quotes the percent sign and up to two characters after it, fewer where the text
    // ends. So "50%% of" gives "%% " with its blank, and "50%" at the end of a text gives a bare
    // "%". The doubled sign is refused: it is no escape for a percent sign here. The third case
    // reaches one entry by its number and by its name.
    const Case cases[] = {
        {"USCN_3300 = \"x\"\n", 1, "\"USCN_3300\" is neither an index 0-798 nor an entry's name"},
        {"799 = \"x\"\n", 1, "\"799\" is not an index 0-798"},
        {"11 = \"a\"\nAF_11 = \"b\"\n", 2, "\"AF_11\" is entry 11, which has a text already"},
        // The formatter knows every placeholder of a text the scripts format.
        {"0 = \"ok\"\nAF_11 = \"%c1 v %q\"\n", 2, "\"AF_11\" has an unknown placeholder \"%q\""},
        {"3 = \"%pq\"\n", 1, "\"3\" has an unknown placeholder \"%pq\""},
        {"3 = \"%cx wins\"\n", 1, "\"3\" has an unknown placeholder \"%cx\""},
        {"3 = \"half: 50%\"\n", 1, "\"3\" has an unknown placeholder \"%\""},
        {"3 = \"50%% of %x\"\n", 1, "\"3\" has an unknown placeholder \"%% \""},
    };
    for (const Case& c : cases) {
        const std::string file = folder.Write("text/english/l_string.toml", c.text);
        ExpectFault(TINY_WORLD, file, c.line, c.message, c.text);
        std::filesystem::remove(file);
    }
}

// text/<language>/messages.toml: the templates read back through the file's own layout, then one edit each of
// a valid description.
TEST_F(WorldBuilder, MessageTemplatesAreWrittenAsDescribed) {
    const std::string messages = R"([[messages]]
line = 80
kind = 1
delay = 7
filters = ["top_rating", "bots", "action_alert"]
text = "%mf %ms (%c1) lies %b1%a; next %c2 on %d3 at %sn."
short = "%pf %ps, %pf2 %ps2, %pp3 %if %c %ln2 %cn %co %gx %gt %da %z %y %m %w %t %x %b5 %s"
extra = "Nothing after %c"

[[messages]]
line = 19
text = "Take the post at %c1?"
short = "Offer"
filters = []

[[messages]]
line = 249
text = "Would you step in at %c1?"
short = "Vacancy"
filters = ["no_user_club"]
)";
    // German is used because English would have to word each line the game sends; here three
    // messages are enough and the rest become placeholders.
    folder.Write("text/german/messages.toml", messages);
    const std::string out = Build(TINY_WORLD);
    const std::string bin = Read(out, "assets/german/messages.bin");
    const std::string sof = Read(out, "assets/german/messages.sof");
    const std::string sin = Read(out, "assets/german/messages.sin");
    // A 16-byte header is followed by one 16-byte record for each of the 3294 lines, whether it is
    // described or not. The count is at byte 8 of the header.
    ASSERT_EQ(bin.size(), 16u + 3294u * 16u);
    EXPECT_EQ(fixtures::GetU32(bin, 8), 3294u);
    // A string number leads to a 4-byte offset in the .sof file, and the offset to a
    // zero-terminated text in the .sin file. For string 5 that is the offset at byte 20.
    const auto text = [&](uint32_t id) { return std::string(sin.c_str() + fixtures::GetU32(sof, 4 * id)); };
    const auto u16 = [&](size_t at) { return static_cast<uint32_t>(BPC_GetU16(fixtures::Bytes(bin) + at)); };
    struct Row {
        uint32_t line, kind, delay, word0, word12;
        const char *text, *short_text, *extra;  // extra "" for none
    };
    const Row rows[] = {
        // top rating: record bit 9; action alert: 2; bots: word 0 bit 0
        {80, 1, 7, 1, 1 | 1u << 9 | 1u << 2, "%mf %ms (%c1) lies %b1%a; next %c2 on %d3 at %sn.",
         "%pf %ps, %pf2 %ps2, %pp3 %if %c %ln2 %cn %co %gx %gt %da %z %y %m %w %t %x %b5 %s", "Nothing after %c"},
        {19, 3, 0, 0, 3, "Take the post at %c1?", "Offer", ""},  // accepted: kind 3 unasked, no filter
        {20, 3, 0, 0, 3 | 1u << 10, "#20", "#20", ""},  // a wording of type 19: accepted too
        {249, 3, 0, 0, 3 | 1u << 11, "Would you step in at %c1?", "Vacancy", ""},  // a job offer, no user club
        {28, 3, 0, 0, 3 | 1u << 10 | 1u << 11, "#28", "#28", ""},  // a job offer: also without a user club
        {250, 3, 0, 0, 3 | 1u << 10 | 1u << 11, "#250", "#250", ""},
        {18, 0, 0, 0, 1u << 10, "#18", "#18", ""},                // a placeholder wanted by any user with a club
        {3294, 0, 0, 0, 1u << 10, "#3294", "#3294", ""},
    };
    for (const Row& r : rows) {
        const size_t at = 16 + (r.line - 1) * 16;
        EXPECT_EQ(fixtures::GetU32(bin, at), r.word0) << r.line;
        EXPECT_EQ(fixtures::GetU32(bin, at + 8) >> 16 & 0xFFFu, r.line);
        EXPECT_EQ(fixtures::GetU32(bin, at + 8) >> 28, r.delay) << r.line;
        EXPECT_EQ(fixtures::GetU32(bin, at + 12), r.word12) << r.line;
        EXPECT_EQ(fixtures::GetU32(bin, at + 12) & 3u, r.kind) << r.line;
        EXPECT_EQ(text(u16(at + 6)), r.text) << r.line;
        EXPECT_EQ(text(u16(at + 4)), r.short_text) << r.line;
        // String 0 means that there is no extra text, so it is not looked up.
        const uint32_t third = fixtures::GetU32(bin, at + 8) & 0xFFFFu;
        EXPECT_EQ(third == 0 ? std::string() : text(third), r.extra) << r.line;
    }
    std::filesystem::remove_all(folder.Path("out"));

    const Edit cases[] = {
        {"line = 80", "line = 0", 2, "\"line\" is 0, outside 1-3294"},
        {"line = 80", "line = 3295", 2, "\"line\" is 3295, outside 1-3294"},
        {"line = 19", "line = 80", 11, "line 80 twice"},
        {"line = 19\n", "line = 19\nkind = 2\n", 12, "line 19 is accepted or rejected: its kind is 3"},
        {"kind = 1", "kind = 4", 3, "\"kind\" is 4, outside 0-3"},
        {"delay = 7", "delay = 8", 4, "\"delay\" is 8, outside 0-7"},
        {"\"bots\"", "\"robots\"", 5, "\"filters\" holds filter names such as \"any_user_club\""},
        {"Take the post", "Take %q the post", 12, "\"text\" has an unknown token \"%q \""},
        {"Take the post", "Take %ca the post", 12, "\"text\" has an unknown token \"%ca\""},
        {"Take the post", "Take %mx the post", 12, "\"text\" has an unknown token \"%mx\""},
        {"Take the post", "Take %dz the post", 12, "\"text\" has an unknown token \"%dz\""},
        {"Take the post", "Take %l1 the post", 12, "\"text\" has an unknown token \"%l1\""},
        {"Take the post", "Take %pz the post", 12, "\"text\" has an unknown token \"%pz\""},
        {"Take the post", "Take %g the post", 12, "\"text\" has an unknown token \"%g \""},
        {"short = \"Offer\"", "short = \"Offer %\"", 13, "\"short\" has an unknown token \"%\""},
        {"short = \"Offer\"", "short = \"\"", 13, "\"short\" is empty"},
        {"short = \"Offer\"", "", 10, "missing key \"short\""},
        {"short = \"Offer\"", "shirt = \"Offer\"", 13, "unknown key \"shirt\" in a message"},
        {"line = 249\n", "line = 249\nkind = 0\n", 18,
         "line 249, a wording of type 248, is accepted or rejected: its kind is 3"},
        {"line = 249\n", "line = 21\nkind = 1\n", 18,
         "line 21, a wording of type 19, is accepted or rejected: its kind is 3"},
        {"[\"no_user_club\"]", "[\"any_user_club\"]", 20,
         "line 249 is a job offer, posted to a user without a club: its filters hold \"no_user_club\""},
        {"[\"no_user_club\"]", "[]", 20,
         "line 249 is a job offer, posted to a user without a club: its filters hold \"no_user_club\""},
    };
    for (const Edit& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("text/german/messages.toml", Apply(messages, c)), c.line, c.message, c.to);
}

// text/english/messages.toml, the game's own language, words every line the game sends: a file that leaves one out
// is refused with the lines it lacks, and nothing is built.
TEST_F(WorldBuilder, EnglishMessagesWordEveryLineTheGameSends) {
    // The list has to be sorted: binary_search below relies on it, and so do the runs in the
    // expected faults and the ascending order of the generated files.
    const std::vector<int32_t> sent = cWB_Messages::Sent_Lines();
    // The market's, the staff's and the board's messages are among them.
    for (int32_t line : {31, 266, 379, 399, 558, 561, 572, 662, 1671, 1673, 1675, 1702, 1714, 1789, 3049, 3066, 3088,
                         3092, 3095, 3104, 3110, 3116, 3119, 3120, 3121, 3122})
        EXPECT_TRUE(std::binary_search(sent.begin(), sent.end(), line)) << line;
    // Words each sent line except those left out, with the same two texts. Only the line numbers
    // matter to these cases, and `text` and `short` are the texts a message must have.
    const auto file_without = [&](const std::set<int32_t>& left_out) {
        std::string text;
        for (int32_t line : sent)
            if (left_out.count(line) == 0)
                text += "[[messages]]\nline = " + std::to_string(line) + "\ntext = \"Words\"\nshort = \"Title\"\n\n";
        return text;
    };
    // Lines next to each other are named as a run, so 3104, 3105 and 3106 become "3104-3106" while
    // 1789 stands alone. That 3105 is named at all shows that it is one of the sent lines, which
    // the check above does not cover.
    const struct {
        std::set<int32_t> left_out;
        const char* named;
    } cases[] = {
        {{3095}, "3095"},
        {{1789, 3104, 3105, 3106}, "1789, 3104-3106"},
        {{379, 380, 381, 382, 383, 3119, 3120}, "379-383, 3119-3120"},
    };
    for (const auto& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("text/english/messages.toml", file_without(c.left_out)), 1,
                    std::string("the game sends lines that have no text here: ") + c.named, c.named);
    // Another language may leave lines to the placeholders.
    std::filesystem::remove(folder.Path("text/english/messages.toml"));
    // English has no file of its own in this build, so there is nothing that the German folder
    // could fall short of, and leaving out 3095 is accepted.
    folder.Write("text/german/messages.toml", file_without({3095}));
    EXPECT_NO_THROW(Build(TINY_WORLD));
    std::filesystem::remove_all(folder.Path("out"));
    std::filesystem::remove(folder.Path("text/german/messages.toml"));
    folder.Write("text/english/messages.toml", file_without({}));
    const std::string out = Build(TINY_WORLD);
    const std::string sin = Read(out, "assets/english/messages.sin");
    EXPECT_NE(sin.find("Words"), std::string::npos);
    // A line without a text is written as "#" and its number. The placeholder for 3095 must be
    // gone now that the file words it; lines that the game does not send are not looked at here.
    EXPECT_EQ(sin.find("#3095"), std::string::npos);
}

// A language's folder words every entry English's files have, with the placeholders of English's line; a folder that
// falls short is refused naming the file and the entries, and nothing is built. Entries English lacks stay warnings.
TEST_F(WorldBuilder, ALanguageFolderWordsWhatEnglishDoes) {
    // The first line the game sends names a club and an amount.
    const std::string first = std::to_string(cWB_Messages::Sent_Lines().front());
    // Written to be used for English and, with one text replaced, for French. The first sent line
    // alone carries placeholders, so that a translation with a wrong one can be tested; the others
    // read "Words".
    std::string messages;
    for (int32_t line : cWB_Messages::Sent_Lines())
        messages += "[[messages]]\nline = " + std::to_string(line) + "\ntext = \"" +
                    (std::to_string(line) == first ? "Bid of%x from %c1" : "Words") + "\"\nshort = \"Title\"\n\n";
    // The coach's talk: his opening, his line, two answers each ended.
    std::string conversation = "[[conversations]]\nscript = 15\n";
    // The second answer and its end come last on purpose: cutting the French text at "answer2"
    // leaves a well-formed conversation that lacks just those two nodes.
    for (const char* node : {"id = \"open\"\ntype = 1\ntext = \"A word?\"", "id = \"line\"\nparent = \"open\"\ntext = \"Of course.\"",
                             "id = \"answer\"\nparent = \"line\"\ntext = \"Aim high.\"", "id = \"end\"\nparent = \"answer\"\ntype = 7",
                             "id = \"answer2\"\nparent = \"line\"\ntext = \"Stay up.\"", "id = \"end2\"\nparent = \"answer2\"\ntype = 7"})
        conversation += std::string("\n[[conversations.nodes]]\n") + node + "\n";
    // Keyed by the file's name without its ending, so the lambda `write` can put the same set into
    // any language folder. Five kinds of file are covered, since each has its own way of naming an
    // entry in a fault.
    const std::map<std::string, std::string> english = {
        {"characteristics", "1 = \"Temper\"\n2 = \"Ambition\"\n"},
        {"p_string", English_Core_Strings({}, {{558, "Release %s? His pay-off is %s."}})},
        {"messages", messages},
        {"menus", "title = \"Touchline\"\nwon_pc = \"Won %\"\n"},
        {"conversations", conversation},
    };
    // French: the same entries in its own words.
    std::map<std::string, std::string> french = english;
    // The keys stay those of English and only the words change. Accented letters are used so that
    // the build at the end also shows the conversion to code page 1252.
    french["characteristics"] = "1 = \"Temp\u00e9rament\"\n2 = \"Ambition\"\n";
    french["p_string"] = English_Core_Strings({}, {{558, "R\u00e9silier %s ? Son indemnit\u00e9 : %s."}});
    french["messages"] = Apply(messages, {"Bid of%x from %c1", "Offre de%x de %c1", 0, ""});
    french["menus"] = "title = \"Touchline\"\nwon_pc = \"Victoires %\"\n";
    french["conversations"] = Apply(conversation, {"Aim high.", "Visons haut.", 0, ""});
    const auto write = [&](const std::map<std::string, std::string>& files, const char* language) {
        for (const auto& [stem, text] : files) folder.Write(std::string("text/") + language + "/" + stem + ".toml", text);
    };
    write(english, "english");
    // Finds the line a fault should name instead of counting by hand, because the generated files
    // depend on which lines and strings the game uses. It adds 1 to the newlines before the first
    // occurrence: text on the first line has none before it and gives 1. The searched text must
    // occur.
    const auto line_of = [](const std::string& text, const std::string& what) {
        return static_cast<int64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(what)), '\n')) + 1;
    };
    // Three faulty French texts prepared for the cases. `bid` names club 2 where English names
    // club 1, `first_block` is the whole entry of the first sent line, to be cut out, and
    // `released` has %d and %s where English has %s twice.
    const std::string bid = Apply(french["messages"], {"Offre de%x de %c1", "Offre de%x de %c2", 0, ""});
    const std::string first_block = "[[messages]]\nline = " + first + "\ntext = \"Offre de%x de %c1\"\nshort = \"Title\"\n";
    const std::string released = English_Core_Strings({}, {{558, "Indemnit\u00e9 de %d pour %s."}});
    const struct {
        const char* stem;
        std::string text;  // "" removes the file
        int64_t line;
        std::string message;
    } cases[] = {
        {"characteristics", "1 = \"Temp\u00e9rament\"\n", 1, "lacks what english/characteristics.toml has: 2"},
        {"menus", "won_pc = \"Victoires %\"\n", 1, "lacks what english/menus.toml has: title"},
        {"messages", Apply(french["messages"], {first_block.c_str(), "", 0, ""}), 1,
         "lacks what english/messages.toml has: line " + first + " short, line " + first + " text"},
        {"conversations", french["conversations"].substr(0, french["conversations"].find("\n[[conversations.nodes]]\nid = \"answer2\"")), 1,
         "lacks what english/conversations.toml has: script 15 node \"answer2\", script 15 node \"answer2\" text, "
         "script 15 node \"end2\""},
        {"messages", bid, line_of(bid, "%c2"), "line " + first + " text has the placeholders %c2 %x where english/messages.toml has %c1 %x"},
        {"p_string", released, line_of(released, "558 ="), "558 has the placeholders %d %s where english/p_string.toml has %s %s"},
        {"menus", "title = \"Touchline\"\nwon_pc = \"Victoires\"\n", 2, "won_pc has the placeholders none where english/menus.toml has %"},
        {"conversations", Apply(french["conversations"], {"id = \"line\"\n", "id = \"line\"\nblank = true\n", 0, ""}),
         line_of(conversation, "[[conversations.nodes]]\nid = \"line\""),
         "script 15 node \"line\" is shaped \"blank=true parent=\"open\"\" where english/conversations.toml has "
         "\"parent=\"open\"\""},
        {"menus", "", 0, "missing: english/menus.toml has 2 entries to word"},
    };
    for (const auto& c : cases) {
        // Writes the complete French set anew for each case, which undoes the edit or the removal
        // made by the case before it.
        write(french, "french");
        const std::string file = folder.Path(std::string("text/french/") + c.stem + ".toml");
        if (c.text.empty())
            std::filesystem::remove(file);
        else
            folder.Write(std::string("text/french/") + c.stem + ".toml", c.text);
        ExpectFault(TINY_WORLD, file, c.line, c.message, c.stem + (": " + c.message));
    }

    // Complete, it builds; the entries English lacks are left to the warnings.
    write(french, "french");
    // Calls the builder directly to get at the warnings. The folders of the other languages are
    // still there from the builds tried in the loop above.
    const std::vector<std::string> warnings = cWB_Builder::Build(folder.Write("world.toml", TINY_WORLD), folder.Path("out"));
    // The table has entries 0 to 15 and both languages word 1 and 2, so the rest is named as "0,
    // 3-15".
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "french/characteristics: no text for 0, 3-15"), warnings.end());
    const std::string out = folder.Path("out");
    EXPECT_NE(Read(out, "assets/french/characteristics.sin").find("Temp\xE9rament"), std::string::npos);
    EXPECT_NE(Read(out, "assets/french/messages.sin").find("Offre de%x de %c1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("out/assets/russian/messages.sin")));

    // Each language the game starts in must have its folder: one without it, or with none of the files, is refused
    // by name and nothing is built.
    const struct {
        const char* language;
        bool stray_file;
    } missing[] = {{"german", false}, {"russian", true}};
    // German loses its folder altogether. Russian keeps one that holds nothing but a file the
    // builder has no use for, which must count the same as having none.
    for (const auto& c : missing) {
        // Needed because out/ exists at this point from the complete build, and the check after
        // the refusal wants to see that nothing was written.
        std::filesystem::remove_all(folder.Path("out"));
        const std::filesystem::path gone = folder.Path(std::string("text/") + c.language);
        std::filesystem::remove_all(gone);
        if (c.stray_file) folder.Write(std::string("text/") + c.language + "/notes.txt", "to do\n");
        try {
            // The fixture's Build and ExpectFault cannot be used here: they fill in missing
            // languages before building and would put back the folder just removed. ExpectFault
            // also expects a line number, while this fault is about a folder and starts with that
            // folder's path.
            cWB_Builder::Build(folder.Path("world.toml"), folder.Path("out"));
            ADD_FAILURE() << "built without " << c.language;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Message(), std::string("no folder for ") + c.language + ": the game starts in every language");
            EXPECT_EQ(std::string(fault.what()).rfind(gone.string(), 0), 0u) << fault.what();
        }
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out"))) << c.language;
        // Puts the folder back so that the next case has its own language missing and no other.
        // The stray file goes first, so the language is filled in like one that was never written.
        std::filesystem::remove_all(gone);
        WB_Word_Every_Language(folder.Path("text"));
    }
}

// tactics.toml beside world.toml: one edit each of a valid pair of tactics.
TEST_F(WorldBuilder, BadTacticsAreRefusedWithTheirLine) {
    // A pair of tactics that must build as it stands. `positions` has 11 values for slots 0 to 10,
    // but `cells` has 10, for slots 1 to 10: the third pair is the cell of slot 3. Formation 1 is
    // held to 4-4-2, so it makes a good target for the shape cases; formation 17 adds the two
    // optional settings lists.
    const std::string tactics = R"([[tactics]]
formation = 1
name = "Flat"
positions = [5, 1, 8, 7, 3, 12, 14, 11, 13, 6, 15]
cells = [[1, 3], [6, 4], [4, 3], [9, 3], [1, 11], [5, 10], [5, 6], [9, 11], [5, 14], [5, 11]]

[[tactics]]
formation = 17
name = "Deep"
positions = [5, 1, 8, 7, 3, 4, 12, 14, 11, 13, 15]
cells = [[1, 3], [6, 4], [4, 3], [9, 3], [9, 6], [1, 11], [5, 10], [5, 6], [9, 11], [5, 11]]
settings_1 = [7, 15, 15, 7, 15, 15, 15, 15, 15, 7, 7]
settings_2 = [1, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15]
)";
    folder.Write("tactics.toml", tactics);
    // Shows that the unedited text is accepted, so a fault in a case below comes from its edit.
    EXPECT_NO_THROW(Build(TINY_WORLD));
    std::filesystem::remove_all(folder.Path("out"));
    // One message for three edits of formation 1: a defender turned into a midfielder, a
    // goalkeeper who is not in slot 0, and a code past 18. Slot 10 has its own narrower range of
    // 0-15 and its own message, so a 16 there does not give this one.
    const char* const shape = "formation 1 needs a goalkeeper in slot 0, 4-4-2 and position codes 1-18";
    // The grid has columns 0-10 and rows 0-16, so (11, 6) and (5, 17) are each one step off it.
    // Cell (5, 0) is taken although no slot lists it, as `cells` does not cover the goalkeeper. A
    // cell must also lie in the zone of its slot's position: (9, 5) belongs to position 4, but
    // slot 4 of formation 1 has position 3.
    const Edit cases[] = {
        {"formation = 17", "formation = 26", 8, "\"formation\" is 26, outside 1-25"},
        {"formation = 17", "formation = 1", 8, "formation 1 twice"},
        {"[5, 1, 8, 7, 3, 12", "[5, 1, 8, 7, 12, 12", 4, shape},
        {"[5, 1, 8, 7, 3, 12", "[1, 5, 8, 7, 3, 12", 4, shape},
        {"[5, 1, 8, 7, 3, 12", "[5, 1, 8, 7, 3, 19", 4, shape},
        {"13, 6, 15]", "13, 6, 16]", 4, "\"positions\" of slot 10 is 16, outside 0-15"},
        {"13, 6, 15]", "13, 6]", 4, "\"positions\" needs 11 values, one per slot"},
        {"[7, 15, 15, 7", "[8, 15, 15, 7", 12, "\"settings_1\" of slot 0 is 8, outside 0-7"},
        {"[1, 7, 7, 7", "[2, 7, 7, 7", 13, "\"settings_2\" of slot 0 is 2, outside 0-1"},
        {"name = \"Deep\"", "nome = \"Deep\"", 9, "unknown key \"nome\" in a tactic"},
        {"cells = [[1, 3], [6, 4], [4, 3], [9, 3], [9, 6]", "cells = [[1, 3], [6, 4], [4, 3], [9, 3], [11, 6]", 11,
         "the cell (11, 6) of slot 5 is off the 11 x 17 grid"},
        {"[9, 11], [5, 14], [5, 11]]", "[9, 11], [5, 14], [5, 17]]", 5,
         "the cell (5, 17) of slot 10 is off the 11 x 17 grid"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [-1, 3], [9, 3], [1, 11]", 5,
         "the cell (-1, 3) of slot 3 is off the 11 x 17 grid"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [5, 0], [9, 3], [1, 11]", 5,
         "the cell (5, 0) of slot 3 is taken"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [4, 3], [4, 3], [1, 11]", 5,
         "the cell (4, 3) of slot 4 is taken"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [4, 3], [9, 5], [1, 11]", 5,
         "the cell (9, 5) of slot 4 is in the zone of position 4, not of 3"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [4, 3], [9, 3], [1, 8]", 5,
         "the cell (1, 8) of slot 5 is in the zone of position 16, not of 12"},
        {"[[1, 3], [6, 4], [4, 3], [9, 3], [1, 11]", "[[1, 3], [6, 4], [4, 3], [9, 3], [1]", 5,
         "the cell of slot 5 must be [column, row]"},
        {"[9, 11], [5, 14], [5, 11]]", "[9, 11], [5, 14]]", 5,
         "\"cells\" needs 10 [column, row] pairs, one per slot 1-10"},
    };
    for (const Edit& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("tactics.toml", Apply(tactics, c)), c.line, c.message, c.to);
}

// people.toml beside world.toml: one edit each of a valid description.
TEST_F(WorldBuilder, BadPeopleAreRefusedWithTheirLine) {
    // Many values stand at the top of their range, so that the largest are shown to be accepted
    // before one more is shown to be refused. The eight salaries grow by one bit per band, from
    // 65535, which is 16 bits, to 8388607, which is 23. The flags 524273 are 19 bits with bits 1-3
    // clear: 524287 - 14.
    const std::string people = R"([[characteristics]]
index = 1
name = 1
element = 1
weights = [100, 0, 0, 0, 0]

[[characteristics]]
index = 15
name = 15
element = 15
weights = [127, 0, 0, 0, 20]
invert = [1, 0, 0, 0, 1]

[[character_types]]
row = 11
scales = [127, 0, 50, 50, 50]
minimums = [63, 0, 1, 2, 3]
salaries = [65535, 131071, 262143, 524287, 1048575, 2097151, 4194303, 8388607]

[[skills]]
key = 62
type = 8
name = 127
description = 0
characteristics = [7, 0]
flags = 524273
)";
    folder.Write("people.toml", people);
    EXPECT_NO_THROW(Build(TINY_WORLD));
    std::filesystem::remove_all(folder.Path("out"));
    const Edit cases[] = {
        {"index = 15", "index = 16", 8, "\"index\" is 16, outside 1-15"},
        {"index = 15", "index = 1", 8, "characteristic 1 twice"},
        {"element = 15", "element = 0", 10, "\"element\" is 0, outside 1-15"},
        {"[127, 0, 0, 0, 20]", "[128, 0, 0, 0, 20]", 11, "\"weights\" of trait 0 is 128, outside 0-127"},
        {"[1, 0, 0, 0, 1]", "[1, 0, 0, 0, 2]", 12, "\"invert\" of trait 4 is 2, outside 0-1"},
        {"element = 1\n", "", 4, "a blend needs its \"element\""},
        {"row = 11", "row = 12", 15, "\"row\" is 12, outside 0-11"},
        {"[63, 0", "[64, 0", 17, "\"minimums\" of trait 0 is 64, outside 0-63"},
        {"65535, 131071", "65536, 131071", 18, "\"salaries\" of band 0 is 65536, outside 0-65535"},
        {"8388607]", "8388608]", 18, "\"salaries\" of band 7 is 8388608, outside 0-8388607"},
        {", 8388607]", "]", 18, "\"salaries\" needs 8 values, one per band"},
        {"key = 62", "key = 63", 21, "\"key\" is 63, outside 1-62"},
        {"type = 8", "type = 12", 22, "\"type\" is 12, outside 0-11"},
        {"name = 127", "name = 128", 23, "\"name\" is 128, outside 0-127"},
        {"[7, 0]", "[8, 0]", 25, "\"characteristics\" of characteristic 0 is 8, outside 0-7"},
        {"524273", "524287", 26, "skill flags 1-3 are not carried"},
        {"524273", "524288", 26, "\"flags\" is 524288, outside 0-524287"},
    };
    for (const Edit& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("people.toml", Apply(people, c)), c.line, c.message, c.to);
}

// The builder copies paths.txt unchanged, and the game's reader must then find both folders by
// name. Only the end of each path is compared, so whatever the reader puts in front of it does not
// matter.
TEST_F(WorldBuilder, PathsFileIsCopiedAndResolves) {
    const std::string out = Build(TINY_WORLD);
    EXPECT_EQ(Read(out, "paths.txt"), PATHS);
    cBPC_Paths paths;
    ASSERT_EQ(paths.Initialise((out + "/paths.txt").c_str()), BPC_ERR_OK);
    EXPECT_TRUE(std::string(paths.GetPath("<DATA>", "[DATA]")).ends_with("/data/"));
    EXPECT_TRUE(std::string(paths.GetPath("<ASSETS>", "[ASSETS]")).ends_with("/assets/"));
}

// Every byte of both maps against glibc's iconv, and the case pairs the game relies on.
TEST_F(WorldBuilder, CharacterMapsMatchTheirCodePages) {
    const std::string out = Build(TINY_WORLD);
    struct Map {
        const char* file;
        int32_t code_page;
        uint8_t small, capital;
    };
    // One letter pair per map: é and É at E9 and C9 in 1252, а and А at E0 and C0 in 1251. A map
    // with the wrong alphabet's case rules would fail on it even if its character codes were
    // right.
    for (const Map& m : {Map{"kt_euro.chr", 1252, 0xE9, 0xC9}, Map{"kt_russ.chr", 1251, 0xE0, 0xC0}}) {
        const std::string bytes = Read(out, m.file);
        ASSERT_TRUE(
            cBPC_CharMap::LoadFromMemory(m.code_page, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << m.file;
        // Loading puts the map into a slot chosen by code page, not into a variable of the caller,
        // so it is fetched from there. The size is asserted before the loop reads all 256 codes.
        const cBPC_CharMap& map = cBPC_CharMap::GetSlot(cBPC_CharMap::SlotOf(m.code_page));
        ASSERT_EQ(map.GetCodes().size(), 256u);
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(map.GetCodes()[static_cast<size_t>(b)], cWB_Text::CodeOf(static_cast<uint8_t>(b), m.code_page))
                << m.file << " byte " << b;
        EXPECT_EQ(map.GetUpper()[m.small], m.capital) << m.file;
        EXPECT_EQ(map.GetLower()[m.capital], m.small) << m.file;
        EXPECT_EQ(map.GetUpper()['a'], 'A') << m.file;
        // A capital must map to itself, not to 0: upper-casing a whole text goes through the same
        // table for letters that are capitals already.
        EXPECT_EQ(map.GetUpper()['A'], 'A') << m.file;
    }
    // The slots are static and would keep both maps after this test.
    cBPC_CharMap::Free();
    EXPECT_EQ(cWB_Text::CodeOf(0x80, 1252), 0x20ACu);  // euro sign
    EXPECT_EQ(cWB_Text::CodeOf(0x81, 1252), 0u);       // undefined in 1252
    EXPECT_EQ(cWB_Text::CodeOf(0xC0, 1251), 0x0410u);
}

// The same seed and the same inputs must give the same files. Both builds write to the same out/
// path, so a path stored in a file would be equal in the two and pass the comparison; that is why
// each file is also searched for the folder's path.
TEST_F(WorldBuilder, TwoBuildsAreByteIdenticalAndHoldNoAbsolutePath) {
    const std::string out = Build(TINY_WORLD);
    // Moves the first result aside so that the second build writes to the very same place.
    std::filesystem::rename(out, folder.Path("first"));
    Build(TINY_WORLD);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path("first")))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder.Path("first")).string());
    // Without a lower bound an empty list would let the loop below pass without comparing
    // anything.
    EXPECT_GT(files.size(), 8u);
    for (const std::string& file : files) {
        const std::string first = Read(folder.Path("first"), file);
        EXPECT_EQ(first, Read(out, file)) << file;
        EXPECT_EQ(first.find(folder.Path()), std::string::npos) << file;
    }
    // The builder must not leave this neighbour of out/ behind once a build is done.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.partial")));
}

// One edit of the small world each; the fault names the file and the edited line.
TEST_F(WorldBuilder, BadDescriptionsAreRefusedWithTheirLine) {
    // The limits follow the values in TINY_WORLD, which stand at their tops, so most range cases
    // go one past them. Level 0 is refused for the first facility, of kind 3, although the second,
    // of kind 4, has it: the range depends on the kind. A raw_rate of 0 is reported at the
    // facility's header, not at its own line.
    const Edit cases[] = {
        {"seed = 4242", "seed = ", 1, ""},  // syntax
        {"seed = 4242", "seed = \"4242\"", 1, "\"seed\" must be an integer"},
        {"first = 31", "first = 32", 6, "\"first\" is 32, outside 0-31"},
        {"index = 144", "index = 145", 18, "\"index\" is 145, outside 1-144"},
        {"index = 144", "index = 29", 18, "country 29 twice"},
        {"second = 127", "secnd = 127", 7, "unknown key \"secnd\" in a country"},
        {"german = \"Sälmark\"", "german = \"Sälmark€\"", 25, ""},  // the euro sign is in 1252: accepted
        {"german = \"Sälmark\"", "german = \"Sälmarkŋ\"", 25, "\"german\" has a character outside code page 1252"},
        {"spanish = \"Selmarca\"", "spanish = \"Selmarca\"\nrussian = \"Sélmark\"", 28,
         "\"russian\" has a character outside code page 1251"},
        {"spanish = \"Selmarca\"", "spanish = \"Selmarca\"\nrussian = \"\"", 28, "\"russian\" is empty"},
        {"\"Esk\"", "\"Dunvel\"", 28, "city \"Dunvel\" twice"},
        {"cities = [\"Altburg\", \"Brenmouth\", \"Calder\"]", "cities = [\"Altburg\", \"Brenmouth\"]", 15,
         "a country has 3-10 cities"},
        {"short = \"NOR\"\n", "", 4, "missing key \"short\""},
        {"paths = \"paths.txt\"", "paths = \"nowhere.txt\"", 2, "cannot read nowhere.txt"},
        {"index = 127", "index = 128", 31, "\"index\" is 128, outside 1-127"},
        {"index = 1\n", "index = 127\n", 41, "facility 127 twice"},
        {"kind = 3", "kind = 5", 32, "\"kind\" is 5, outside 1-4"},
        {"level = 8", "level = 9", 33, "\"level\" is 9, outside 1-8"},
        {"level = 8", "level = 0", 33, "\"level\" is 0, outside 1-8"},
        {"cost = 134217727", "cost = 134217728", 35, "\"cost\" is 134217728, outside 0-134217727"},
        {"capacity = 262143", "capacity = 262144", 36, "\"capacity\" is 262144, outside 0-262143"},
        {"raw_rate = 127", "raw_rate = 0", 40, "a facility needs a raw_rate above 0"},
        {"raw_rate = 1\n", "", 30, "a facility needs a raw_rate above 0"},  // a centre, which would never wear
        {"raw_rate = 1\n", "raw_rate = 128\n", 37, "\"raw_rate\" is 128, outside 0-127"},
        {"[127, 0, 0, 0, 1]", "[128, 0, 0, 0, 1]", 46, "\"percentages\" of column 0 is 128, outside 0-127"},
        {"build_days = 1\n", "build_days = 0\n", 47, "\"build_days\" is 0, outside 1-1023"},
        {"build_days = 1023\n", "", 30, "missing key \"build_days\""},
    };
    for (const Edit& c : cases) {
        const std::string world = Apply(TINY_WORLD, c);
        // The case with the euro sign is the one that must be accepted, since 1252 has that
        // character at 80. It is told apart by its text, its line and message are not used, and
        // out/ is removed because the next case expects none.
        if (std::string(c.to).find("€") != std::string::npos) {
            EXPECT_NO_THROW(Build(world));
            std::filesystem::remove_all(folder.Path("out"));
            continue;
        }
        ExpectFault(world, folder.Path("world.toml"), c.line, c.message, c.to);
    }
}

// A country with two tiers of clubs, its name pool beside it, and the squad rules.
const char* const CLUB_WORLD = R"(seed = 77
paths = "paths.txt"

[squad]
players = 16
goalkeepers = 2
defenders = 5
midfielders = 5
attackers = 4
free_agents = 6
free_managers = 2

[[countries]]
index = 29
first = 1
second = 2
third = 3
english = "Norvania"
short = "NOR"
french = "Norvanie"
german = "Norwanien"
italian = "Norvania"
spanish = "Norvania"
cities = ["Altburg", "Brenmouth", "Calder"]
names = "norvanian"
colours = [2, 28]

[[countries.tiers]]
league = 1
clubs = 4
balance = [100, 134217727]
support = [0, 262143]
capacity = [1, 131071]
level = [0, 7]
ability = [1, 99]
reputation = [0, 127]

[[countries.tiers]]
league = 2
clubs = 2
balance = [5, 5]
support = [7, 7]
capacity = [9, 9]
level = [1, 1]
ability = [50, 50]
reputation = [3, 3]
)";

// 8 x 8 syllables and 8 x 8 surname syllables: 64 names of each kind.
const char* const NAME_POOL = R"(first_starts = ["Al", "Bo", "Ca", "Do", "Ed", "Fa", "Gu", "Ha"]
first_ends = ["ric", "win", "mond", "ley", "den", "ton", "bert", "ford"]
last = ["Ashby"]
last_starts = ["Ash", "Brad", "Cole", "Drum", "Fair", "Hol", "Kings", "Mor"]
last_ends = ["by", "well", "ham", "ley", "ton", "field", "wood", "croft"]
clubs = ["{city} United", "Real {city}"]
stadiums = ["{city} Park", "Estadio {city}"]
)";

// Adds the name pool that CLUB_WORLD asks for with `names = "norvanian"`, which is looked up as
// names/norvanian.toml beside the description. The tests can stop at the loaded world with Load,
// or go on to the files with Build.
class ClubWorld : public WorldBuilder {
protected:
    // The base class runs first because it resets the error state. paths.txt is written here as
    // well, because Load does not pass through Build, which otherwise writes it.
    void SetUp() override {
        WorldBuilder::SetUp();
        folder.Write("names/norvanian.toml", NAME_POOL);
        folder.Write("paths.txt", PATHS);
    }
    // Stops after reading and populating the world: no language folder is needed and no output is
    // written. The tests can then look at clubs and players as structures instead of decoding
    // files.
    WB_World Load(const std::string& world) { return cWB_Description::Load(folder.Write("world.toml", world)); }
};

// Follows one description through to the people made from it. The first tier has wide ranges,
// where only limits can be checked; the second has ranges of a single value, such as [50, 50],
// which make its random results known in advance.
TEST_F(ClubWorld, TiersMakeClubsStadiumsManagersAndSquads) {
    const WB_World world = Load(CLUB_WORLD);
    // Four clubs and two make 6, with a stadium each. Managers are one per club and 2 free, so 8;
    // players are 16 per club and 6 free agents, so 6 * 16 + 6 = 102.
    ASSERT_EQ(world.clubs.size(), 6u);
    ASSERT_EQ(world.stadiums.size(), 6u);
    ASSERT_EQ(world.managers.size(), 8u);
    ASSERT_EQ(world.players.size(), 6u * 16 + 6);
    // Club k plays in city k mod 3 with name pattern k / 3.
    const char* const names[] = {"Altburg United", "Brenmouth United", "Calder United",
                                 "Real Altburg",   "Real Brenmouth",   "Real Calder"};
    // For k = 4 the city is 4 mod 3 + 1 = 2, Brenmouth, and the pattern is 4 / 3 = 1, so the club
    // is "Real Brenmouth". Its first rival is (4 + 3) mod 6 + 1 = 2, "Brenmouth United". Numbers
    // in the world count from 1 and positions in its lists from 0, hence the - 1 in the manager
    // lookup.
    for (size_t k = 0; k < 6; ++k) {
        const WB_Club& c = world.clubs[k];
        EXPECT_EQ(c.index, k + 1);
        EXPECT_EQ(c.name, names[k]);
        EXPECT_EQ(c.city, k % 3 + 1);
        EXPECT_EQ(c.league, k < 4 ? 1u : 2u);
        EXPECT_EQ(c.stadium, c.index);
        EXPECT_EQ(world.managers[c.manager - 1].club, c.index);
        for (uint32_t colour : c.colours) EXPECT_TRUE(colour == 2 || colour == 28) << colour;
        EXPECT_NE(c.colours[0], c.colours[2]);
        // Rivals: the other club of the same city first.
        EXPECT_EQ(c.rivals[0], (k + 3) % 6 + 1) << k;
        EXPECT_NE(c.rivals[1], 0u);
        EXPECT_NE(c.rivals[2], 0u);
    }
    EXPECT_EQ(world.stadiums[4].name, "Estadio Brenmouth");
    EXPECT_EQ(world.stadiums[4].capacity, 9u);
    EXPECT_EQ(world.clubs[5].balance, 5u);
    EXPECT_EQ(world.clubs[5].support, 7u);
    EXPECT_EQ(world.clubs[5].level, 1u);
    EXPECT_EQ(world.managers[5].reputation, 3u);
    // The two dates bound the birthdays at both ends, and both count as allowed. They span
    // nineteen years exactly, from 21 June 1975 to 20 June 1994.
    const uint32_t oldest = cWB_Population::Game_Minutes(1975, 6, 21);
    const uint32_t youngest = cWB_Population::Game_Minutes(1994, 6, 20);
    std::map<uint32_t, std::map<uint32_t, int>> positions;  // club -> position code -> players
    for (const WB_Player& p : world.players) {
        EXPECT_GE(p.dob, oldest);
        EXPECT_LE(p.dob, youngest);
        EXPECT_EQ(p.country, 29u);
        EXPECT_EQ(p.free_agent, p.club == 0);
        for (int f = 3; f <= 21; ++f) EXPECT_TRUE(p.skills[f] >= 1 && p.skills[f] <= 99) << p.skills[f];
        // Clubs 5 and 6 are the second tier, whose ability range is [50, 50]. Free agents have
        // club 0 and are not caught by this test.
        if (p.club >= 5) {
            EXPECT_EQ(p.base_ability, 50u);
        }
        if (p.club != 0) ++positions[p.club][p.position];
    }
    // Position code 5 is the goalkeeper, and the squad rules ask for two per club. at() throws if
    // a club has none, which fails the test as well.
    for (const auto& [club, codes] : positions) EXPECT_EQ(codes.at(5), 2) << club;
    // A pool's names go round in one order: the first 64 people drawn from it (60 players, 4 managers) differ.
    std::set<std::string> first;
    // The pool gives 8 * 8 = 64 first names. Sixty players and four managers use up exactly one
    // round, so one repeated name would make the set smaller than 64.
    for (size_t i = 0; i < 60; ++i) first.insert(world.players[i].first);
    for (size_t i = 0; i < 4; ++i) first.insert(world.managers[i].first);
    EXPECT_EQ(first.size(), 64u);
}

// The builder's dates are the calendar's.
TEST_F(ClubWorld, GameMinutesAreTheCalendars) {
    // The calendar functions of the game are the reference here, so their setup must have
    // succeeded first. The dates include the leap day of 2000 and 1 January 1800, where the count
    // begins.
    ASSERT_EQ(Initialise_Time(), 1);
    const std::tuple<int, int, int> dates[] = {
        {2011, 6, 20}, {1800, 1, 1}, {1975, 6, 21}, {2000, 2, 29}, {1994, 12, 31}};
    for (const auto& [y, m, d] : dates) {
        // Mind the order of the arguments: the game's function takes day, month, year, the
        // builder's takes year, month, day.
        const BPC_PackedTime packed = Make_Packed_Time(static_cast<uint32_t>(d), static_cast<uint32_t>(m),
                                                       static_cast<uint32_t>(y));
        EXPECT_EQ(cWB_Population::Game_Minutes(y, m, d), Recompose_Time(&packed)) << y << "-" << m << "-" << d;
    }
    // A fixed number beside the comparison, so that an error shared by both calculations would
    // show. From 1 January 1800 to 20 June 2011 there are 77236 days, and 77236 * 1440 minutes =
    // 111219840.
    EXPECT_EQ(cWB_Population::Game_Minutes(2011, 6, 20), 111219840u);
}

TEST_F(ClubWorld, TwoBuildsAreByteIdentical) {
    folder.Write("world.toml", CLUB_WORLD);
    // The description is loaded anew for the second run, so loading and populating are repeated as
    // well and not only the writing. Make returns the files in memory, which allows one comparison
    // for all of them.
    const cWB_Builder::Files first = cWB_Builder::Make(cWB_Description::Load(folder.Path("world.toml")));
    const cWB_Builder::Files second = cWB_Builder::Make(cWB_Description::Load(folder.Path("world.toml")));
    EXPECT_EQ(first, second);
    for (const char* file : {"assets/clubs.bin", "assets/players.bin", "assets/managers.bin", "assets/stadiums.bin",
                             "data/msa/clubs.msa", "data/msa/players.mss", "data/msa/managers.mss"})
        EXPECT_TRUE(first.count(file)) << file;
}

TEST_F(ClubWorld, BadClubsAndSquadsAreRefusedWithTheirLine) {
    ASSERT_NO_THROW(Build(CLUB_WORLD));
    std::filesystem::remove_all(folder.Path("out"));
    // Totals are checked as well as single values. 4 + 2044 clubs are 2048, one over 2047; 6 club
    // managers and 4090 free ones are 4096, one over 4095. Three cities with two name patterns
    // give 6 club names, so a seventh club has none. The squad must equal the sum of its groups: 2
    // + 5 + 5 + 4 = 16.
    const Edit cases[] = {
        {"players = 16", "players = 17", 5, "a squad of 17 is not the sum of its groups"},
        {"goalkeepers = 2", "goalkeepers = 1", 6, "\"goalkeepers\" is 1, outside 2-40"},
        {"attackers = 4", "attackers = 0", 9, "\"attackers\" is 0, outside 1-40"},
        {"free_agents = 6", "free_agent = 6", 10, "unknown key \"free_agent\" in the squad"},
        {"colours = [2, 28]", "colours = [2, 29]", 26, "\"colours\" holds palette ids 0-28"},
        {"colours = [2, 28]", "colours = [2]", 26, "\"colours\" needs 2 or more different palette ids"},
        {"colours = [2, 28]", "colours = [28, 28]", 26, "\"colours\" needs 2 or more different palette ids"},
        {"names = \"norvanian\"", "names = \"nobody\"", 25, "cannot read names/nobody.toml"},
        {"league = 2", "league = 1", 39, "league 1 twice"},
        {"league = 2", "league = 64", 39, "\"league\" is 64, outside 1-63"},
        {"balance = [100, 134217727]", "balance = [100, 134217728]", 31,
         "\"balance\" holds 134217728, outside 0-134217727"},
        {"capacity = [1, 131071]", "capacity = [1, 131072]", 33, "\"capacity\" holds 131072, outside 1-131071"},
        {"support = [7, 7]", "support = [8, 7]", 42, "\"support\" runs from its highest to its lowest"},
        {"level = [0, 7]", "level = [0, 8]", 34, "\"level\" holds 8, outside 0-7"},
        {"ability = [1, 99]", "ability = [0, 99]", 35, "\"ability\" holds 0, outside 1-99"},
        {"reputation = [3, 3]", "reputation = [3]", 46, "\"reputation\" needs 2 values, lowest and highest"},
        {"clubs = 2\n", "clubs = 3\n", 28, "7 clubs, but cities and name patterns give 6"},
        {"clubs = 2\n", "clubs = 2044\n", 40, "more than 2047 clubs"},
        {"free_managers = 2", "free_managers = 4090", 4, "more than 4095 managers"},
        {"free_agents = 6", "free_agents = 32700", 4, "more than 32767 players"},
        {"names = \"norvanian\"\n", "", 27, "a country with clubs needs its \"names\""},
    };
    for (const Edit& c : cases) ExpectFault(Apply(CLUB_WORLD, c), folder.Path("world.toml"), c.line, c.message, c.to);
}

TEST_F(ClubWorld, BadNamePoolsAreRefusedWithTheirLine) {
    // Taking one of eight starts away leaves 7 * 8 = 56 first names, below the minimum of 60. A
    // club pattern needs "{city}" because clubs are told apart by it: "Real" alone would give
    // three clubs the same name, and so would a pattern listed twice.
    const Edit cases[] = {
        {"\"Ha\"]", "]", 1, "the first names pool holds 56 names, under 60"},
        {"last = [\"Ashby\"]", "last = [\"Ashbyworthyy\"]", 3, "\"Ashbyworthyy\" is longer than 10 characters"},
        {"last = [\"Ashby\"]", "last = [\"Ash\u014Bby\"]", 3, "\"last\" has a character outside code page 1252"},
        {"\"Real {city}\"]", "\"Real\"]", 6, "\"clubs\" names need \"{city}\" once"},
        {"\"Real {city}\"]", "\"{city} United\"]", 6, "\"{city} United\" twice"},
        {"stadiums = ", "stadia = ", 7, "unknown key \"stadia\" in a name pool"},
    };
    // The world stays valid and only the pool is edited, so the fault must name the pool's file,
    // not world.toml.
    for (const Edit& c : cases) {
        const std::string pool = folder.Write("names/norvanian.toml", Apply(NAME_POOL, c));
        ExpectFault(CLUB_WORLD, pool, c.line, c.message, c.to);
    }
}

// scouting.toml: three runs cover facts 1-91.
const char* const SCOUTING = R"([[facts]]
facts = [1, 1]
maximum = 8388607
levels = { defence = 1, midfield = 2, attack = 3, goalkeeper = 5 }
reports = [1, 3]

[[facts]]
facts = [2, 90]
maximum = 99
levels = { defence = 0, midfield = 0, attack = 0, goalkeeper = 0 }
relevant = ["attack", "goalkeeper"]
reports = [2]

[[facts]]
facts = [91, 91]
maximum = 0
levels = { defence = 4, midfield = 4, attack = 4, goalkeeper = 4 }
active = false
)";

// Each fact's record read byte-wise as the game reads it: fact n is record n - 1.
TEST_F(WorldBuilder, ScoutingFactsAreWrittenAsDescribed) {
    // Three runs in the description become 91 separate records of 12 bytes after a 16-byte header,
    // 1108 bytes in all. The rows below look at the ends of the runs, where an error of one would
    // show.
    folder.Write("scouting.toml", SCOUTING);
    const std::string bytes = Read(Build(TINY_WORLD), "assets/disclosers.bin");
    ASSERT_EQ(bytes.size(), 16u + 91 * 12);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(BPC_GetU32(data + 8), 91u);
    struct Row {
        int fact;
        uint32_t maximum;
        uint32_t report_1, report_2, report_3;
        uint32_t attack, defence, goalkeeper, midfield;  // levels
        uint32_t active;
        uint32_t relevant;  // bits: attack, defence, goalkeeper, midfield
    };
    // The relevant groups are bits: attack 1, defence 2, goalkeeper 4, midfield 8. Attack and
    // goalkeeper give 5, and a run that names no groups counts for all four, 15. In the same way a
    // run that does not say `active` is active.
    const Row rows[] = {{1, 8388607, 1, 0, 1, 3, 1, 5, 2, 1, 0xF},
                        {2, 99, 0, 1, 0, 0, 0, 0, 0, 1, 0x5},
                        {90, 99, 0, 1, 0, 0, 0, 0, 0, 1, 0x5},
                        {91, 0, 0, 0, 0, 4, 4, 4, 4, 0, 0xF}};
    for (const Row& row : rows) {
        // Fact 90 is at 16 + 12 * 89 = 1084. The fields do not follow the order of the
        // description: report kind 1 is bit 0 and kind 3 bit 31 of the first word, while kind 2 is
        // bit 0 of the second. The maximum has 23 bits, which is where its limit of 8388607 comes
        // from.
        const uint8_t* record = data + 16 + 12 * (row.fact - 1);
        const uint32_t w0 = BPC_GetU32(record), w1 = BPC_GetU32(record + 4), w2 = BPC_GetU32(record + 8);
        EXPECT_EQ(BPC_Bits(w0, 0, 1), row.report_1) << row.fact;
        EXPECT_EQ(BPC_Bits(w0, 1, 23), row.maximum) << row.fact;
        EXPECT_EQ(BPC_Bits(w0, 31, 1), row.report_3) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 0, 1), row.report_2) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 17, 3), row.attack) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 20, 3), row.defence) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 23, 3), row.goalkeeper) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 26, 3), row.midfield) << row.fact;
        EXPECT_EQ(BPC_Bits(w1, 30, 1), row.active) << row.fact;
        EXPECT_EQ(BPC_Bits(w2, 0, 4), row.relevant) << row.fact;
    }
}

TEST_F(WorldBuilder, BadScoutingFactsAreRefusedWithTheirLine) {
    const Edit cases[] = {
        {"facts = [91, 91]", "facts = [90, 91]", 15, "fact 90 twice"},
        {"facts = [91, 91]", "facts = [92, 92]", 15, "\"facts\" is a first and last fact within 1-91"},
        {"facts = [2, 90]", "facts = [3, 90]", 1, "fact 2 has no record"},
        {"maximum = 8388607", "maximum = 8388608", 3, "\"maximum\" is 8388608, outside 0-8388607"},
        {"goalkeeper = 5 }", "goalkeeper = 6 }", 4, "\"goalkeeper\" is 6, outside 0-5"},
        {"attack = 3, goalkeeper = 5 }", "goalkeeper = 5 }", 4, "missing key \"attack\""},
        {"[\"attack\", \"goalkeeper\"]", "[\"forward\"]", 11,
         "a position group is \"defence\", \"midfield\", \"attack\" or \"goalkeeper\""},
        {"reports = [2]", "reports = [4]", 12, "\"reports\" holds report kinds 1-3"},
        {"active = false", "active = 0", 18, "\"active\" must be true or false"},
        {"active = false", "activ = false", 18, "unknown key \"activ\" in a run of facts"},
    };
    for (const Edit& c : cases)
        ExpectFault(TINY_WORLD, folder.Write("scouting.toml", Apply(SCOUTING, c)), c.line, c.message, c.to);
}

// R2 files from their descriptions, in either version, read back through the game's R2 reader.
TEST_F(WorldBuilder, R2FilesReadBackInBothVersions) {
    // The values are chosen for their edges: a negative number, the largest 32-bit integer, a
    // letter that changes in code page 1252, and a section inside a section.
    folder.Write("ui/questions.toml",
                 "[info]\namount = 1\n\n[q_1]\nid = -7\nname = \"Caf\u00e9\"\n[q_1.results]\nr1_value = 2147483647\n");
    // The same description is built for both file versions and must read back the same; only the
    // first word of the file tells them apart.
    for (uint32_t version : {1u, 2u}) {
        const std::string world = std::string(TINY_WORLD) + "\n[[r2]]\ndescription = \"ui/questions.toml\"\nfile = " +
                                  "\"ui/quest.r2\"\nversion = " + std::to_string(version) + "\n";
        const std::string bytes = Read(Build(world), "ui/quest.r2");
        EXPECT_EQ(fixtures::GetU32(bytes, 0), version);
        cR2_System r2;
        r2.Create(0);
        ASSERT_TRUE(r2.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), "quest.r2")) << version;
        // The sections are tied to the loaded file and found from the top down: the root first,
        // then its sections, then `results` inside `q_1`. A section is checked before keys are
        // looked up in it. The three numbers read into n differ, so a read that left n untouched
        // would be noticed.
        cR2_Section root(&r2), info(&r2), question(&r2), results(&r2);
        root.SetToRoot();
        root.FindSection(info, "info");
        ASSERT_FALSE(info.IsNotFound()) << version;
        cR2_Key key(&r2);
        int32_t n = 0;
        ASSERT_TRUE(info.FindKey("amount", key));
        key.GetInt(0, &n);
        EXPECT_EQ(n, 1);
        root.FindSection(question, "q_1");
        ASSERT_FALSE(question.IsNotFound());
        ASSERT_TRUE(question.FindKey("id", key));
        key.GetInt(0, &n);
        EXPECT_EQ(n, -7);
        ASSERT_TRUE(question.FindKey("name", key));
        cBPC_String text;
        EXPECT_STREQ(key.GetString(text), "Caf\xE9");
        question.FindSection(results, "results");
        ASSERT_TRUE(results.FindKey("r1_value", key));
        key.GetInt(0, &n);
        EXPECT_EQ(n, 2147483647);
        // Clears the first version's output so that the second round cannot read it by mistake.
        std::filesystem::remove_all(folder.Path("out"));
    }
}

TEST_F(WorldBuilder, BadR2DescriptionsAreRefusedWithTheirLine) {
    const std::string r2 = "[[r2]]\ndescription = \"q.toml\"\nfile = \"ui/quest.r2\"\nversion = 2\n";
    const std::string world = std::string(TINY_WORLD) + "\n" + r2;
    // TINY_WORLD has 47 lines and the blank line added after it is the 48th, so a line added to
    // TINY_WORLD moves this number. The description, file and version keys follow at 50, 51 and
    // 52.
    const int64_t at = 49;  // the line of "[[r2]]"
    struct Case {
        const char* from;
        const char* to;
        int64_t line;  // in world.toml, or in q.toml when above 1000 (less 1000)
        const char* message;
    };
    const Case cases[] = {
        {"version = 2", "version = 3", at + 3, "\"version\" is 3, outside 1-2"},
        {"\"ui/quest.r2\"", "\"../quest.r2\"", at + 2, "\"file\" is a path below the data folder ending in .r2"},
        {"\"ui/quest.r2\"", "\"ui/quest.txt\"", at + 2, "\"file\" is a path below the data folder ending in .r2"},
        {"\"q.toml\"", "\"none.toml\"", at + 1, "cannot read none.toml"},
        {"x = 1", "x = 1.5", 1002, "\"x\" must be a section, an integer or a text"},
        {"x = 1", "x = 2147483648", 1002, "\"x\" is 2147483648, outside a 32-bit integer"},
        {"x = 1", "x = \"\u014B\"", 1002, "\"x\" has a character outside code page 1252"},
    };
    for (const Case& c : cases) {
        std::string q = "[info]\nx = 1\n";
        std::string w = world;
        if (c.line > 1000) {
            q = Apply(q, {c.from, c.to, 0, ""});
        } else {
            w = Apply(world, {c.from, c.to, 0, ""});
        }
        folder.Write("q.toml", q);
        ExpectFault(w, folder.Path(c.line > 1000 ? "q.toml" : "world.toml"), c.line > 1000 ? c.line - 1000 : c.line,
                    c.message, c.to);
    }
    // The same file twice.
    folder.Write("q.toml", "[info]\nx = 1\n");
    // The world is followed by a blank line at 53 and the second table at 54, so the repeated
    // `file` key is at 56, which is 49 + 7. q.toml is written in its valid form just before, since
    // the last case left a bad text in it.
    ExpectFault(world + "\n" + r2, folder.Path("world.toml"), at + 7, "\"ui/quest.r2\" twice", "twice");
}

// posinfo.bin through the match engine's reader: every formation cell moved towards the ball.
TEST_F(WorldBuilder, PositionTableReadsBackThroughTheEngine) {
    // Reads the table with the match engine's own functions, so the layout of posinfo.bin and the
    // rule behind its cells are checked together.
    const std::string out = Build(TINY_WORLD);
    const std::string bytes = Read(out, "assets/posinfo.bin");
    EXPECT_EQ(bytes.size(), 419644u);
    auto table = std::make_unique<KTME_FormationTable>();
    Free_Formations(*table);
    ASSERT_TRUE(Read_Position_Table(*table, fixtures::Bytes(bytes), bytes.size()));
    struct Row {
        int16_t column, row;
        bool attacking, mirror;
        int32_t ball_column, ball_row;  // the ball's coarse cell on the pitch
        int16_t to_column, to_row;
    };
    // A cell moves 0.3 of the way to the ball's column, and by 0.35 of the ball's distance from
    // the middle row 8, with 2 rows more when attacking and 1 less when not. For (3, 8), not
    // attacking, with the ball at (8, 12): 1.5 rounds to 2, so column 5; 1.4 rounds to 1, less 1,
    // so row 8. Turned round, (x, y) becomes (10 - x, 16 - y).
    const Row rows[] = {
        {5, 0, false, false, 5, 8, 5, 0},     // one row back from the goal line stays on it
        {5, 0, true, false, 5, 16, 5, 5},     // 0.35 x 8 rounds to 3, then 2 up
        {0, 4, false, false, 10, 0, 3, 0},    // 0.3 x 10 across; held on the grid
        {10, 16, true, false, 0, 16, 7, 16},  // held at the far end
        {4, 8, true, false, 5, 8, 4, 10},     // 0.3 rounds to 0
        {3, 8, false, false, 8, 12, 5, 8},    // 1.5 rounds away from 0
        {6, 10, true, false, 1, 3, 4, 10},    // -1.5 and -1.75 round to -2
        {5, 0, true, true, 5, 0, 5, 11},      // a side attacking down: the ball's cell and the answer turned
    };
    for (const Row& r : rows) {
        // A coarse cell is 1000 units wide, and adding 500 puts the ball in its centre, away from
        // the edges where it could fall into a neighbour: column 5 becomes 5500.
        const ZVec3f ball{static_cast<float>(r.ball_column * 1000 + 500), 0.0f, static_cast<float>(r.ball_row * 1000 + 500)};
        KTME_GridCell formation;
        formation.x = r.column;
        formation.y = r.row;
        const KTME_GridCell target = Position_Table_Lookup(*table, ball, formation, r.attacking, r.mirror);
        EXPECT_EQ(target.x, r.to_column) << r.column << "," << r.row << " ball " << r.ball_column << "," << r.ball_row;
        EXPECT_EQ(target.y, r.to_row) << r.column << "," << r.row << " ball " << r.ball_column << "," << r.ball_row;
        EXPECT_EQ(target.fine, 0);
    }
}

// Two leagues of CLUB_WORLD's clubs and a cup of two rounds drawn from both.
const char* const COMPETITIONS = R"([[leagues]]
definition = 1
node = 1
country = 29
level = 1
folder = "first"
names = { english = ["L1", "League One"], french = ["L1", "Ligue Un"], german = ["L1", "Liga Eins"], italian = ["L1", "Lega Uno"], spanish = ["L1", "Liga Uno"] }
clubs = 4
top = 1
bottom = 1
second_linked = 2
legs = 2
points = [3, 1]
bench = 7
subs = 3
draw = "2002-07-13"
first_match = "2002-08-10"
end = "2003-05-24"
plugs = [{ node = 1, first = 1, last = 3 }, { node = 2, first = 4, last = 4 }, { node = 3, first = 1, last = 2 }]

[[leagues]]
definition = 2
node = 2
country = 29
level = 2
folder = "second"
names = { english = ["L2", "League Two"], french = ["L2", "Ligue Deux"], german = ["L2", "Liga Zwei"], italian = ["L2", "Lega Due"], spanish = ["L2", "Liga Dos"] }
clubs = 2
top = 1
bottom = 0
first_linked = 1
legs = 1
points = [2, 0]
bench = 5
subs = 2
draw = "2002-07-20"
first_match = "2002-08-17"
end = "2003-05-31"
plugs = [{ node = 1, first = 1, last = 1 }, { node = 2, first = 2, last = 2 }, { node = 3, first = 1, last = 2 }]

[[cups]]
definition = 23
country = 29
folder = "cup"
names = { english = ["C", "Cup"], french = ["C", "Coupe"], german = ["P", "Pokal"], italian = ["C", "Coppa"], spanish = ["C", "Copa"], russian = ["К", "Кубок"] }
weekday = "Wednesday"

[[cups.rounds]]
node = 3
clubs = 4
draw = "2002-08-21"
match = "2002-09-04"
plugs = [{ node = 4, first = 1, last = 2 }]

[[cups.rounds]]
node = 4
clubs = 2
draw = "2002-09-11"
match = "2002-10-02"
)";

// ClubWorld with leagues and a cup on top. competitions.toml lies beside world.toml, where the
// loader picks it up, so CLUB_WORLD itself needs no change.
class CompetitionWorld : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        folder.Write("competitions.toml", COMPETITIONS);
    }
};

// Days from 1 January 2002 as calendar cells: 2003 starts at cell 366.
TEST_F(CompetitionWorld, LeaguesAndCupRoundsGetTheirDays) {
    const WB_World world = Load(CLUB_WORLD);
    using namespace kt_comps;
    struct Row {
        uint32_t node;
        std::vector<std::pair<uint32_t, uint32_t>> days;  // cell, type
    };
    // Cells count from 0 at 1 January, so 13 July is 181 + 12 = 193. Four clubs over two legs play
    // 3 * 2 = 6 rounds, a week apart from 221 to 256; two clubs over one leg play a single one. A
    // cup round is played once and ends on the day after its match, as 246 and 247 show.
    const Row rows[] = {
        // Draw 13 July (cell 193), Saturdays from 10 August, the end on 24 May 2003.
        {1, {{193, DAY_DRAW | DAY_START}, {221, DAY_MATCH}, {228, DAY_MATCH}, {235, DAY_MATCH}, {242, DAY_MATCH},
             {249, DAY_MATCH}, {256, DAY_MATCH | DAY_LAST_MATCH}, {509, DAY_END}}},
        {2, {{200, DAY_DRAW | DAY_START}, {228, DAY_MATCH | DAY_LAST_MATCH}, {516, DAY_END}}},
        {3, {{232, DAY_DRAW | DAY_START}, {246, DAY_MATCH | DAY_LAST_MATCH}, {247, DAY_END}}},
        {4, {{253, DAY_DRAW | DAY_START}, {274, DAY_MATCH | DAY_LAST_MATCH}, {275, DAY_END}}},
    };
    ASSERT_EQ(world.competitions.nodes.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const NodeDef& node = world.competitions.nodes[i];
        EXPECT_EQ(node.index, rows[i].node);
        ASSERT_EQ(node.days.size(), rows[i].days.size()) << node.index;
        for (size_t d = 0; d < node.days.size(); ++d) {
            EXPECT_EQ(node.days[d].cell, rows[i].days[d].first) << node.index << " day " << d;
            EXPECT_EQ(node.days[d].type, rows[i].days[d].second) << node.index << " day " << d;
            // The year 2002 fills cells 0 to 364 and 2003 starts at 366, so cell 365 is no day and
            // later cells are one ahead of the day count. Cell 509 is day 508, which is 365 + 143,
            // or 24 May 2003.
            const uint32_t day = node.days[d].cell > 365 ? node.days[d].cell - 1 : node.days[d].cell;
            EXPECT_EQ(node.days[d].date, cWB_Population::Game_Minutes(2002, 1, 1) + day * 1440u);
        }
    }
    // Rules, first-year clubs and plugs as described; a league plays with its tier's clubs.
    const NodeDef& first = world.competitions.nodes[0];
    // The first tier's four clubs are numbers 1 to 4 and the second tier's are 5 and 6. The cup's
    // node has no first-year clubs: its four places are filled by plugs, two from each league.
    EXPECT_EQ(first.first_year, (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::tie(first.class_code, first.format, first.teams, first.legs, first.win, first.draw, first.bench,
                       first.subs, first.definition),
              std::make_tuple(1u, 1u, 4u, 2u, 3u, 1u, 7u, 3u, 1u));
    EXPECT_EQ(world.competitions.nodes[1].first_year, (std::vector<uint16_t>{5, 6}));
    const NodeDef& cup = world.competitions.nodes[2];
    EXPECT_TRUE(cup.first_year.empty());
    // The description gives a cup no legs and no rule for a level match. One leg, extra time and
    // penalties are what a cup round gets by itself.
    EXPECT_EQ(std::tie(cup.class_code, cup.format, cup.teams, cup.legs, cup.extra_time, cup.penalties, cup.definition),
              std::make_tuple(5u, 5u, 4u, 1u, true, 1u, 23u));
    ASSERT_EQ(first.plugs.size(), 3u);
    EXPECT_EQ(std::tie(first.plugs[1].target, first.plugs[1].first, first.plugs[1].last), std::make_tuple(2u, 4u, 4u));
    ASSERT_EQ(world.competitions.definitions.size(), 3u);
    const DefinitionDef& two = world.competitions.definitions[1];
    // The links join neighbouring leagues: league 2 names league 1 as its first link, and the
    // second is 0, meaning none. League 1 points back with `second_linked = 2`.
    EXPECT_EQ(std::tie(two.index, two.cup, two.country, two.level, two.top, two.bottom, two.first_link, two.second_link),
              std::make_tuple(2u, false, 29u, 2u, 1u, 0u, 1u, 0u));
    EXPECT_TRUE(world.competitions.definitions[2].cup);
    EXPECT_EQ(world.competitions.names[2].folder, "cup");
    EXPECT_EQ(world.competitions.names[2].full_name[NAMES_GERMAN], "Pokal");
    // Russian names in code page 1251; a definition without them leaves them empty.
    EXPECT_EQ(world.competitions.names[2].short_name[NAMES_RUSSIAN], "\xCA");
    EXPECT_EQ(world.competitions.names[2].full_name[NAMES_RUSSIAN], "\xCA\xF3\xE1\xEE\xEA");
    EXPECT_TRUE(world.competitions.names[0].full_name[NAMES_RUSSIAN].empty());
}

// A league's clubs and their players go to its folder; the cup's folder is empty; the rest stay in the world's.
TEST_F(CompetitionWorld, EachFolderHoldsItsClubsAndPlayers) {
    const std::string out = Build(CLUB_WORLD);
    // The record count is at byte 8 of each file's header, which allows one lambda to count clubs,
    // players and competitions alike.
    const auto count = [&](const std::string& file) { return fixtures::GetU32(Read(out, file), 8); };
    EXPECT_EQ(count("assets/first/clubs.bin"), 4u);
    EXPECT_EQ(count("assets/first/players.bin"), 4u * 16u);
    EXPECT_EQ(count("assets/second/clubs.bin"), 2u);
    EXPECT_EQ(count("assets/second/players.bin"), 2u * 16u);
    EXPECT_EQ(count("assets/cup/clubs.bin"), 0u);
    EXPECT_EQ(count("assets/cup/players.bin"), 0u);
    // All six clubs belong to a league here, so the world's own folder keeps none, and of the
    // players just the 6 free agents.
    EXPECT_EQ(count("assets/clubs.bin"), 0u);
    EXPECT_EQ(count("assets/players.bin"), 6u);  // the free agents
    EXPECT_EQ(count("assets/competitions.bin"), 3u);
    // The length is given on both sides because the mark ends in a zero byte: a string made from
    // the literal alone would stop at three characters and never be equal.
    EXPECT_EQ(Read(out, "assets/kestrel.cob").substr(0, 4), std::string("CMP\0", 4));
}

// A league and the cup with their trophies' scene words, the second league without: each definition's record
// carries its word in the 13 bits the game reads, 0 for none. A word outside 13 bits is refused at its line.
TEST_F(CompetitionWorld, TrophySceneWordsReachTheDefinitionRecords) {
    // Adds a scene word to the first league and to the cup. The second edit is made on the result
    // of the first, and the league between them stays without, so its record must read 0.
    std::string text = Apply(COMPETITIONS, {"folder = \"first\"\n", "folder = \"first\"\nscene = 2401\n", 0, ""});
    text = Apply(text, {"folder = \"cup\"\n", "folder = \"cup\"\nscene = 8191\n", 0, ""});
    folder.Write("competitions.toml", text);
    const std::string out = Build(CLUB_WORLD);
    const std::string file = Read(out, "assets/competitions.bin");
    ASSERT_EQ(fixtures::GetU32(file, 8), 3u);
    const uint32_t words[] = {2401, 0, 8191};
    for (uint32_t i = 0; i < 3; ++i) {
        // Records are 24 bytes long after the 16-byte header, so the cup, i = 2, starts at byte
        // 64. The word shares its 32 bits with other fields: it takes bits 0-12, up to 8191, and
        // the link tested below takes the seven bits from 13 on.
        const std::string record = file.substr(16 + 24 * i, 24);
        EXPECT_EQ(fixtures::GetU32(record, 12) & 0x1FFFu, words[i]) << "definition " << i;
    }
    // The word leaves the links beside it as they were.
    EXPECT_EQ(fixtures::GetU32(file.substr(16, 24), 12) >> 13 & 0x7Fu, 2u);
    std::filesystem::remove_all(folder.Path("out"));
    const Edit cases[] = {
        {"scene = 2401", "scene = 8192", 7, "\"scene\" is 8192, outside 1-8191"},
        {"scene = 2401", "scene = 0", 7, "\"scene\" is 0, outside 1-8191"},
        {"scene = 8191", "scene = \"cup\"", 46, "\"scene\" must be an integer"},
    };
    for (const Edit& c : cases) {
        folder.Write("competitions.toml", Apply(text, c));
        ExpectFault(CLUB_WORLD, folder.Path("competitions.toml"), c.line, c.message, c.to);
    }
}

TEST_F(CompetitionWorld, BadCompetitionsAreRefusedWithTheirLine) {
    ASSERT_NO_THROW(Build(CLUB_WORLD));
    std::filesystem::remove_all(folder.Path("out"));
    // Many cases concern agreement between tables. A league that sends up 2 clubs cannot face one
    // that sends down 1, and a cup round of 4 fed with 1 + 2 clubs has 3. A draw on 27 July is 14
    // days before the first match on 10 August, under the 16 needed. "node = 4\n" carries its
    // newline so that it does not match the plug to node 4.
    const Edit cases[] = {
        {"definition = 2", "definition = 1", 22, "definition 1 twice"},
        {"definition = 23", "definition = 128", 42, "\"definition\" is 128, outside 1-127"},
        {"definition = 23", "definition = 6", 42, "definition 6 is reserved"},
        {"node = 4\n", "node = 3\n", 56, "node 3 twice"},
        {"node = 4\n", "node = 1600\n", 56, "node 1600 is reserved"},
        {"clubs = 4", "clubs = 100", 8, "\"clubs\" is 100, outside 2-99"},
        {"clubs = 4", "clubs = 5", 8, "league 1 has 4 clubs, not 5"},
        {"{ node = 4, first = 1, last = 2 }", "{ node = 9, first = 1, last = 2 }", 53,
         "a plug to node 9, which is not described"},
        {"{ node = 2, first = 4, last = 4 }", "{ node = 2, first = 4, last = 5 }", 19,
         "positions 4-5 are off a table of 4"},
        {"{ node = 1, first = 1, last = 3 }", "{ node = 1, first = 1, last = 4 }", 19, "positions 4-4 overlap 1-4"},
        {"{ node = 3, first = 1, last = 2 }", "{ node = 3, first = 1, last = 1 }", 50,
         "node 3 draws 3 clubs, but plays with 4"},
        {"top = 1\nbottom = 0", "top = 2\nbottom = 0", 11,
         "the relegation places (1) do not match league 2 (2) and the 1 positions plugged to it"},
        {"first_linked = 1", "first_linked = 3", 31, "league 3 is not described"},
        {"draw = \"2002-07-13\"", "draw = \"2002-06-30\"", 16, "the draw is before 2002-07-01"},
        {"draw = \"2002-07-13\"", "draw = \"2002-02-30\"", 16,
         "\"draw\" must be a date of 2002 or 2003 as \"YYYY-MM-DD\""},
        {"draw = \"2002-07-13\"", "draw = \"2002-07-27\"", 17, "the first match is less than 16 days after the draw"},
        {"first_match = \"2002-08-10\"", "first_match = \"2002-08-11\"", 17, "the first match is not on a Saturday"},
        {"end = \"2003-05-24\"", "end = \"2003-06-07\"", 18, "the end is after 2003-05-31"},
        {"end = \"2003-05-24\"", "end = \"2002-09-14\"", 18, "the end is not after the last match on 2002-09-14"},
        {"match = \"2002-09-04\"", "match = \"2002-09-05\"", 52, "the match is not on the cup's Wednesday"},
        {"draw = \"2002-09-11\"", "draw = \"2002-09-05\"", 58, "the draw is before the last round has ended"},
        {"legs = 2", "legz = 2", 12, "unknown key \"legz\" in a league"},
        {"folder = \"second\"", "folder = \"first\"", 26, "folder \"first\" twice"},
        {"russian = [\"К\", \"Кубок\"]", "russian = [\"К\", \"Coupé\"]", 45, "\"russian\" has a character outside code page 1251"},
        {"russian = [\"К\", \"Кубок\"]", "russian = [\"Кубок\"]", 45, "\"russian\" is a short and a full name"},
        // A cup on Saturdays meets the league's fourth round.
        {"weekday = \"Wednesday\"\n\n[[cups.rounds]]\nnode = 3\nclubs = 4\ndraw = \"2002-08-21\"\nmatch = \"2002-09-04\"",
         "weekday = \"Saturday\"\n\n[[cups.rounds]]\nnode = 3\nclubs = 4\ndraw = \"2002-08-21\"\nmatch = \"2002-09-07\"",
         52, "club 1 plays twice on 2002-09-07, for nodes 1 and 3"},
    };
    for (const Edit& c : cases) {
        // The edit is made on a fresh copy of the valid text. The Saturday case needs a second
        // change: without it the cup's next match, on Wednesday 2 October, would break the weekday
        // rule too, besides the clash of fixtures that the case is about.
        std::string text = Apply(COMPETITIONS, c);
        // The Saturday cup's second round moves to a Saturday too.
        if (std::string(c.to).find("Saturday") != std::string::npos)
            text.replace(text.find("match = \"2002-10-02\""), 20, "match = \"2002-10-05\"");
        folder.Write("competitions.toml", text);
        ExpectFault(CLUB_WORLD, folder.Path("competitions.toml"), c.line, c.message, c.to);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace

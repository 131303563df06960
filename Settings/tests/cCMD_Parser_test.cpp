/** @file cCMD_Parser_test.cpp Command-line words: order of the tests, case, flags, words inside words, the editor's copy. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_Prefs.h"
#include "cBPC_System.h"
#include "cCMD_Parser.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Feeds argument lists to cCMD_Parser and checks what they leave behind, both in the shared
// settings and in the parser's own fields. A table holds the words and the expected values; a
// second test covers an empty or null argument array. The settings outlive a parser, so
// Reset_Settings puts them back before and after each test and before each table row.
void Reset_Settings() {
    BPC_System().SetLanguage(1);
    BPC_System().SetPlatform(1);
    BPC_System().SetSoundDisabled(false);
    KT_Preferences().Reset();
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { Reset_Settings(); }
    // Resets once more, so that a language or a muted sound set here does not reach later tests in
    // the same process.
    void TearDown() override { Reset_Settings(); }
};

struct Case {
    const char* what;
    std::vector<std::string> args;  // after the program's name
    bool game;                      // the game's parser; else the editor's
    int32_t language;
    // 0 low, 1 medium, 2 high. A reset also leaves 1, so rows without a quality word expect 1.
    int32_t quality;
    int32_t platform;
    bool no_sound;
};
}  // namespace

TEST_F(CommandLine, WordsSetTheirSettingsAndTheFields) {
    // No setting word in the table has a q, so the filler cannot match by itself; in the last row
    // the match starts at offset 4096.
    const std::string long_arg(4096, 'q');
    const Case cases[] = {
        {"nothing given: English, medium, PC, sound", {}, true, 1, 1, 1, false},
        {"capitals", {"FRENCH"}, true, 2, 1, 1, false},
        {"leading slash", {"/German"}, true, 3, 1, 1, false},
        {"leading dash", {"-italian"}, true, 4, 1, 1, false},
        {"the word inside a longer word", {"xxSpanishyy"}, true, 5, 1, 1, false},
        {"a language and a quality in one argument: the language only", {"russian-low"}, true, 6, 1, 1, false},
        {"the quality first in the argument: still the language", {"low-russian"}, true, 6, 1, 1, false},
        {"two languages: the later", {"german", "french"}, true, 2, 1, 1, false},
        {"one argument per setting", {"russian", "low", "ps3", "nosound"}, true, 6, 0, 4, true},
        {"high inside a word", {"thigh"}, true, 1, 2, 1, false},
        {"low inside a word", {"yellow"}, true, 1, 0, 1, false},
        {"low is tested before high", {"highlow"}, true, 1, 0, 1, false},
        {"medium is tested before high", {"HIGHMEDIUM"}, true, 1, 1, 1, false},
        {"later quality wins", {"high", "medium"}, true, 1, 1, 1, false},
        {"pc inside a word, after ps3", {"ps3", "epcot"}, true, 1, 1, 1, false},
        {"ps3 is tested before pc", {"pcps3"}, true, 1, 1, 4, false},
        {"pc is tested before nosound", {"pcnosound"}, true, 1, 1, 1, false},
        {"nosound inside a word", {"/quietNOSOUNDplease"}, true, 1, 1, 1, true},
        {"the editor's copy ignores nosound", {"nosound", "-NoSound"}, false, 1, 1, 1, false},
        {"the editor's copy reads the other words", {"french", "low", "ps3", "nosound"}, false, 2, 0, 4, false},
        {"a file name opens nothing and changes nothing", {"/home/user/save 1.sav"}, true, 1, 1, 1, false},
        {"empty arguments", {"", "-", "/"}, true, 1, 1, 1, false},
        {"only one leading flag is dropped", {"--english"}, true, 1, 1, 1, false},
        {"non-ASCII bytes stay and match nothing", {"\xC3\x89NGLISH", "fr\xC3\xA9nch"}, true, 1, 1, 1, false},
        {"non-ASCII before a word", {"\xD0\xA0\xD1\x83\xD1\x81russian"}, true, 6, 1, 1, false},
        {"4 KB without a word", {long_arg}, true, 1, 1, 1, false},
        {"a word at the end of 4 KB", {long_arg + "nosound"}, true, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, not per row: without this, French from one row would
        // still stand in a later row that names no language.
        Reset_Settings();
        std::vector<const char*> argv = {"KTPC"};
        // Taken by reference because argv keeps only pointers: they must point into the table's
        // strings, not into a copy that ends with each pass.
        for (const std::string& arg : c.args) argv.push_back(arg.c_str());
        cCMD_Parser parser(c.game);
        parser.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(BPC_System().GetLanguage(), c.language) << c.what;
        EXPECT_EQ(KT_Preferences().stored_quality, c.quality) << c.what;
        EXPECT_EQ(BPC_System().GetPlatform(), c.platform) << c.what;
        EXPECT_EQ(BPC_System().IsSoundDisabled(), c.no_sound) << c.what;
        // The parser's fields must agree with the shared settings; sound is checked in the
        // settings alone.
        EXPECT_EQ(parser.language, c.language) << c.what;
        EXPECT_EQ(parser.quality, c.quality) << c.what;
        EXPECT_EQ(parser.platform, c.platform) << c.what;
    }
}

TEST_F(CommandLine, NoArgumentsOrNoArrayChangeNothing) {
    cCMD_Parser parser;
    // The count of 0 comes with a null array, so not even the program's name may be read.
    parser.ParseCommandLine(0, nullptr);
    const char* only_name[] = {"KTPC"};
    parser.ParseCommandLine(1, only_name);
    // A null entry is passed over, not taken as the end: the French after it gives the 2 expected
    // below.
    const char* with_null[] = {"KTPC", nullptr, "french"};
    parser.ParseCommandLine(3, with_null);
    EXPECT_EQ(BPC_System().GetLanguage(), 2);
    EXPECT_EQ(KT_Preferences().stored_quality, 1);
    EXPECT_EQ(BPC_System().GetPlatform(), 1);
    EXPECT_FALSE(BPC_System().IsSoundDisabled());
}

}  // namespace KT_UNITY_FILE
}  // namespace

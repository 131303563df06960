/** @file cCMD_Readme_test.cpp The words the README offers for the game's command line are the words the parser knows. */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KT_Prefs.h"
#include "cBPC_System.h"
#include "cCMD_Parser.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct ReadmeWords {
    std::vector<std::string> words;      // every word offered for the game's command line
    std::vector<std::string> languages;  // the words listed after "a language:"
};

// The words of the README's `scripts/run ...` lines: those after the command, and those a line's comment lists
// after a colon. "editor" is the script's own word (it starts the other program), not the game's.
ReadmeWords Read_Readme() {
    ReadmeWords out;
    std::ifstream in(KT_README);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.rfind("scripts/run", 0) != 0) continue;
        const size_t hash = text.find('#');
        std::istringstream command(text.substr(11, hash == std::string::npos ? std::string::npos : hash - 11));
        for (std::string word; command >> word;)
            if (word != "editor") out.words.push_back(word);
        if (hash == std::string::npos) continue;
        const std::string comment = text.substr(hash + 1);
        const size_t colon = comment.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream list(comment.substr(colon + 1));
        for (std::string word; std::getline(list, word, ',');) {
            word = Trim(word);
            if (word.empty()) continue;
            out.words.push_back(word);
            if (comment.find("a language:") != std::string::npos) out.languages.push_back(word);
        }
    }
    return out;
}

class ReadmeCommandLine : public ::testing::Test {
protected:
    void TearDown() override {
        BPC_System().SetLanguage(1);
        BPC_System().SetSoundDisabled(false);
        KT_Preferences().Reset();
    }
};

TEST_F(ReadmeCommandLine, EveryWordTheReadmeOffersIsOneTheParserKnows) {
    const ReadmeWords readme = Read_Readme();
    ASSERT_FALSE(readme.words.empty()) << "no scripts/run line read from " << KT_README;
    for (const std::string& word : readme.words) {
        SCOPED_TRACE(word);
        BPC_System().SetSoundDisabled(false);
        cCMD_Parser parser;
        // Values no word gives: a word the parser knows changes one of them.
        parser.language = 0;
        parser.quality = -1;
        parser.ParseParam(word.c_str(), false, true);
        EXPECT_TRUE(parser.language != 0 || parser.quality != -1 || BPC_System().IsSoundDisabled())
            << "the README offers \"" << word << "\", which the command line does not know";
    }
}

TEST_F(ReadmeCommandLine, TheReadmeListsExactlyTheParsersSixLanguages) {
    const ReadmeWords readme = Read_Readme();
    std::set<int32_t> languages;
    for (const std::string& word : readme.languages) {
        cCMD_Parser parser;
        parser.language = 0;
        parser.ParseParam(word.c_str(), false, true);
        EXPECT_NE(parser.language, 0) << word;
        languages.insert(parser.language);
    }
    EXPECT_EQ(readme.languages.size(), 6u);
    EXPECT_EQ(languages, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace KT_UNITY_FILE
}  // namespace

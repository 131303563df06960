/** @file KTPC_readme_display_test.cpp The keys the README's table lists are keys the game's window handles. */
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The first cells of the README's keys table (the table headed "| key |"), split at commas.
std::vector<std::string> Readme_Keys() {
    std::vector<std::string> keys;
    std::ifstream in(KT_README);
    std::string line;
    bool in_table = false;
    while (std::getline(in, line)) {
        if (line.rfind("| key |", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        std::istringstream cell(line.substr(1, line.find('|', 1) - 1));
        for (std::string key; std::getline(cell, key, ',');)
            if (!Trim(key).empty()) keys.push_back(Trim(key));
    }
    return keys;
}

TEST(ReadmeKeys, EveryKeyTheReadmeListsIsHandledByTheWindow) {
    const std::map<std::string, int> codes = {
        {"Enter", WXK_RETURN},     {"Backspace", WXK_BACK},     {"Escape", WXK_ESCAPE}, {"Up", WXK_UP},
        {"Down", WXK_DOWN},        {"Left", WXK_LEFT},          {"Right", WXK_RIGHT},   {"Page Up", WXK_PAGEUP},
        {"Page Down", WXK_PAGEDOWN}, {"Home", WXK_HOME},        {"End", WXK_END},       {"Space", WXK_SPACE},
        {"Delete", WXK_DELETE},    {"F8", WXK_F8},
    };
    const std::vector<std::string> keys = Readme_Keys();
    ASSERT_GE(keys.size(), 10u) << "the keys table of " << KT_README;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        if (key.rfind("Ctrl+", 0) == 0 && key.size() == 6) {
            // Ctrl with a letter is one of the frame's accelerators.
            EXPECT_TRUE(key[5] == CMainFrame::SAVE_LETTER || key[5] == CMainFrame::OPEN_LETTER) << "no command on " << key;
            EXPECT_NE(KTPC_Key_From_wx(WXK_CONTROL), 0);
            continue;
        }
        int code = 0;
        if (const auto known = codes.find(key); known != codes.end())
            code = known->second;
        else if (key.size() == 1)
            code = static_cast<unsigned char>(key[0]);
        ASSERT_NE(code, 0) << "the README names a key this test cannot read: " << key;
        EXPECT_NE(KTPC_Key_From_wx(code), 0) << "the window does not handle " << key;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace

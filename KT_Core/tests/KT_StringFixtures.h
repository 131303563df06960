/** @file KT_StringFixtures.h String-table files written by the tests, and core string tables put in place for a test. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "kt_strings.h"

namespace kt_test {

// The two files of a table: the texts one after another, each NUL-terminated, and their offsets.
struct TableFiles {
    std::string text;
    std::string offsets;
};

inline TableFiles MakeTableFiles(const std::vector<std::string>& texts) {
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {text, offsets};
}

// Writes `name` and its companion with extension `offsets_extension`; returns the strings file's path.
inline std::string WriteTable(const TestFolder& folder, const std::string& name, const std::vector<std::string>& texts,
                              const std::string& offsets_extension = "sof") {
    const TableFiles files = MakeTableFiles(texts);
    const std::string stem = name.substr(0, name.rfind('.'));
    folder.Write(stem + "." + offsets_extension, files.offsets);
    return folder.Write(name, files.text);
}

// `count` texts "#<index>" with some replaced.
inline std::vector<std::string> NumberedTexts(int count, const std::map<int, std::string>& replaced) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        const auto it = replaced.find(i);
        texts.push_back(it != replaced.end() ? it->second : "#" + std::to_string(i));
    }
    return texts;
}

// The core's texts for one language, loaded from files and set as the core's table for the test's span.
class CoreStrings {
public:
    explicit CoreStrings(const std::map<int, std::string>& replaced, int count = 420) {
        const std::string path = WriteTable(folder, "p_string.sin", NumberedTexts(count, replaced));
        loaded = table.Initialise(path.c_str()) == 1;
        previous = KT_CoreStrings;
        KT_CoreStrings = &table;
    }
    ~CoreStrings() { KT_CoreStrings = previous; }
    CoreStrings(const CoreStrings&) = delete;
    CoreStrings& operator=(const CoreStrings&) = delete;

    TestFolder folder;
    cKT_Strings table;
    bool loaded = false;

private:
    cKT_Strings* previous = nullptr;
};

}  // namespace kt_test

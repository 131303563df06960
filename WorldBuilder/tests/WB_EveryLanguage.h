/** @file WB_EveryLanguage.h The other languages' text folders of a small world the tests write, worded as English's. */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "cWB_Translations.h"

// The languages besides English that the builder requires.
inline const char* const WB_OTHER_LANGUAGES[] = {"french", "german", "italian", "spanish", "russian"};

// Before each build: every language folder of `text` without a file of its own gets English's files as they are,
// each character outside ASCII written as "x" so both code pages take it (entries, placeholders and conversation
// shapes stay English's); without English's files it gets an empty table, so that it is there. A folder the test
// wrote a file into is the test's and is left alone; one that holds only these copies is copied afresh.
inline void WB_Word_Every_Language(const std::filesystem::path& text) {
    namespace fs = std::filesystem;
    const fs::path english = text / "english";
    if (!fs::is_directory(english)) return;
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The copies' names and contents, as the record beside them lists them.
    const auto listing = [&](const fs::path& folder) {
        std::string list;
        for (const std::string& stem : cWB_Translations::Files())
            if (fs::exists(folder / (stem + ".toml")))
                list += stem + " " + std::to_string(std::hash<std::string>{}(read(folder / (stem + ".toml")))) + "\n";
        return list;
    };
    for (const char* language : WB_OTHER_LANGUAGES) {
        const fs::path folder = text / language;
        const fs::path record = folder / "english_copies.txt";
        const std::string files = listing(folder);
        if (!files.empty() && !(fs::exists(record) && read(record) == files)) {
            fs::remove(record);  // the test's own
            continue;
        }
        fs::create_directories(folder);
        for (const std::string& stem : cWB_Translations::Files()) {
            fs::remove(folder / (stem + ".toml"));
            const fs::path original = english / (stem + ".toml");
            if (!fs::exists(original)) continue;
            std::string ascii;
            for (const char c : read(original)) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x80)
                    ascii += c;
                else if ((byte & 0xC0) != 0x80)  // a character's first byte; the others are dropped
                    ascii += 'x';
            }
            std::ofstream(folder / (stem + ".toml"), std::ios::binary) << ascii;
        }
        if (listing(folder).empty()) std::ofstream(folder / (cWB_Translations::Files().front() + ".toml"));
        std::ofstream(record, std::ios::binary) << listing(folder);
    }
}

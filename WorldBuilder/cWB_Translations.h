/** @file cWB_Translations.h Each language's texts against English's: every line English has, with its placeholders. */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class cWB_Translations {
public:
    // The files of text/<language>/ that English words, each checked against English's.
    static const std::vector<std::string>& Files();

    // Checks the folders text/<language> for the given languages (English first, the one compared against). A folder
    // that is present words every entry of every file English has, with the placeholders English's line holds; a
    // fault names the file and the entries. Entries English lacks are left to the builder's warnings. With English's
    // folder there, a language without a folder (or with none of the files) is refused: the game starts in each.
    static void Check(const std::filesystem::path& text, const std::vector<std::string>& languages);
};

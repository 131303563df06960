/** @file cKTE_Search.h The editor's name search through the game's filter fields, and the texts of its list rows. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"

// The four texts of a found record's row, in UTF-8.
struct cKTE_RecordRow {
    cID id;
    std::string index;  // the item index, decimal
    std::string type;   // the name the type is registered under
    std::string name;   // the displayed name, " " when there is none
    std::string club;   // the related club's name, " " when there is none
};

// Every club, manager and player whose full name holds `utf8_text` (case ignored), into `found` in that order, each
// kind in the filter's order. Nothing is found for an empty text, a text the language's code page cannot hold, or
// without a core. Returns the number of players found (the last run's count).
int32_t KTE_SearchNames(const std::string& utf8_text, std::vector<cID>* found);

// The row of a record; false (nothing written) unless the ID has both a type and an item index.
bool KTE_MakeRecordRow(cID id, cKTE_RecordRow* row);

// A core string converted to UTF-8 ("***NOT LOCALISED***" without the core's table).
std::string KTE_CoreText(int32_t index);
// Code-page text of the current language converted to UTF-8.
std::string KTE_ToUTF8(const char* text);

/** @file cWB_Names.h A country's name pool read from names/<pool>.toml: whole names, and names made of syllables. */
#pragma once

#include <filesystem>

#include "cWB_Description.h"
#include "cWB_Table.h"

class cWB_Names {
public:
    // Fewest distinct first names and surnames a pool must give, and the longest name it keeps.
    static constexpr size_t MIN_POOL = 60;
    static constexpr size_t MAX_LENGTH = 10;
    // Reads and checks the pool; `where` locates a missing file. A fault throws cWB_Fault.
    static WB_NamePool Read(const std::filesystem::path& file, const WB_Value& where);
};

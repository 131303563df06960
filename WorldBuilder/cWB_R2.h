/** @file cWB_R2.h An R2 data file made from a TOML description: tables are sections, integers and texts keys. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "cWB_Table.h"

class cWB_R2 {
public:
    // The file's image in R2 version 1 or 2; `where` locates a missing description. A fault throws cWB_Fault.
    static std::string Make(const std::filesystem::path& description, uint32_t version, const WB_Value& where);
};

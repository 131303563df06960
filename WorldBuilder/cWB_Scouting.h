/** @file cWB_Scouting.h The scouting facts' limits from scouting.toml beside world.toml: one record per fact 1-91. */
#pragma once

#include <filesystem>
#include <vector>

#include "KT_DiscloserFiles.h"

class cWB_Scouting {
public:
    static constexpr uint32_t FACTS = 91;
    // The facts in order (fact n at n - 1); none when the file is absent. A fault throws cWB_Fault.
    static std::vector<kt_assets::DiscloserDef> Read(const std::filesystem::path& file);
};

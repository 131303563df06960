/** @file cWB_Competitions.h The competitions from competitions.toml: leagues, cups, their plugs and calendar. */
#pragma once

#include <filesystem>

#include "cWB_Description.h"

class cWB_Competitions {
public:
    // The calendar: cells 0-364 are the days of 2002, 366-730 those of 2003.
    static constexpr uint32_t FIRST_DRAW_CELL = 181;  // 1 July 2002
    static constexpr uint32_t LAST_END_CELL = 516;    // 31 May 2003
    static constexpr int32_t DRAW_LEAD_DAYS = 16;

    // Reads and checks the competitions against the world's clubs (a league plays with the clubs of its tier);
    // none when the file is absent. A fault throws cWB_Fault naming the file and line.
    static WB_Competitions Read(const std::filesystem::path& file, const WB_World& world);
    // The calendar cell of a day counted from 1 January 2002.
    static uint32_t Cell(int32_t day) { return day < 365 ? static_cast<uint32_t>(day) : static_cast<uint32_t>(day) + 1; }
};

/** @file cWB_Flow.h The front end's flow project (ui/flow.toml), checked and compiled into the R2 file the game reads. */
#pragma once

#include <filesystem>
#include <string>

struct WB_Menus;

class cWB_Flow {
public:
    // Where the game reads the project, below the data folder.
    static constexpr const char* FILE_NAME = "ui/ZADE3.PRJ";
    static constexpr int32_t QUESTION_SLOTS = 68;

    // The project's R2 image from the description; every menu node's file must be built by a menu of `menus`. A fault
    // throws cWB_Fault naming the file and line.
    static std::string Make(const std::filesystem::path& description, const WB_Menus& menus);
};

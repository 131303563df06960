/** @file cWB_Flow.h The front end's flow project (ui/flow.toml), checked and compiled into the R2 file the game reads. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct WB_Menus;

class cWB_Flow {
public:
    // Where the game reads the project, below the data folder.
    static constexpr const char* FILE_NAME = "ui/ZADE3.PRJ";
    static constexpr int32_t QUESTION_SLOTS = 68;

    // A node number the game's code opens, and the screen it names in the fault when no node has it.
    struct Required {
        int32_t number;
        const char* screen;
        bool menu = true;  // false: a node of any kind (the hub's exit asks a question)
    };
    // The project's R2 image from the description; every menu node's file must be built by a menu of `menus`, and
    // every number of `required` must be a menu node's (any node's where it says so). A fault throws cWB_Fault naming the file and line.
    static std::string Make(const std::filesystem::path& description, const WB_Menus& menus,
                            std::span<const Required> required = {});
    // The menu nodes the hub, the tool tips and the favourites open (cWB_FlowScreens.cpp).
    static std::span<const Required> GameScreens();
};

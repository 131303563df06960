/** @file cWB_Builder.h Makes the game's data folder from a world description. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cWB_Description.h"

class cWB_Builder {
public:
    // Every file of the data folder by its relative path, in path order.
    using Files = std::map<std::string, std::string>;
    static Files Make(const WB_World& world);
    // Reads the description and writes its folder: the files go to a temporary folder beside `out`, which then
    // replaces `out`. A description fault throws cWB_Fault; a file that cannot be written throws
    // std::runtime_error. Nothing is left at `out` unless complete. Returns the warnings (texts left as "#index").
    static std::vector<std::string> Build(const std::string& world_file, const std::string& out,
                                          WB_Size size = WB_Size::Sample);
    static std::vector<std::string> Warnings(const WB_World& world);
};

/** @file BuiltWorldCopy.h A copy of the sample world the build wrote with ktworld into its data folder. */
#pragma once

#include <filesystem>
#include <string>

// The build writes the world whenever its description or the builder changes; a suite reads (and may damage)
// a copy of its own rather than build the world again. The shaders the build adds beside the world are left.
inline void Copy_Built_World(const std::string& data, const std::string& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name == "shaders" || name == "shaders.stamp") continue;
        fs::copy(entry.path(), fs::path(to) / name, fs::copy_options::recursive);
    }
}

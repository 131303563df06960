/** @file cWB_Nds.h The data-store system's contexts and fields from ui/nds.toml, written as its six files. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct WB_NdsField {
    uint32_t number = 0;  // 1-1277
    std::string name;
    uint32_t flags = 0;
};

struct WB_Nds {
    bool present = false;                // a world without ui/nds.toml has no tables
    std::string folder;                  // root-relative, from paths.txt's "[UIEDITOR] <UIEDITOR>"
    std::vector<std::string> contexts;   // names of contexts 0-45, in number order
    std::vector<WB_NdsField> fields;     // in number order
};

class cWB_Nds {
public:
    // Flag words of a field, by the names the description gives them.
    static constexpr uint32_t FLAG_COMPARE_TEXT = 1u << 7, FLAG_COMPARE_VALUE = 1u << 9, FLAG_RANGED = 1u << 10,
                              FLAG_LIST = 1u << 12;
    static constexpr int32_t CONTEXTS = 46;
    static constexpr int32_t FIELDS = 1278;

    // Reads `file` when it exists; a fault throws cWB_Fault naming the file and line.
    static WB_Nds Read(const std::filesystem::path& file, const std::string& paths_text);
    static void Add(std::map<std::string, std::string>& files, const WB_Nds& nds);
};

/** @file cWB_Conversations.h A language's conversation scripts (text/<language>/conversations.toml) and their files. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "KT_ScriptFiles.h"

// One script: its number and its node records in file order. Node 0 is the root no conversation reaches, the
// described nodes follow in their order (the first starts the script), then the other wordings' nodes.
struct WB_Conversation {
    int32_t script = 0;
    std::vector<kt_scripts::Script_Node> nodes;
};

class cWB_Conversations {
public:
    // Script 0 would start at the first node keyed 0, the root, which ends the conversation at once.
    static constexpr int64_t FIRST_SCRIPT = 1;
    static constexpr int64_t LAST_SCRIPT = 511;  // a start key has nine bits
    static constexpr size_t LONGEST_TEXT = 255;  // a line of the conversation's request with its NUL
    static constexpr size_t MOST_CHILDREN = 20;
    static constexpr size_t MOST_ANSWERS = 4;
    static constexpr size_t MOST_WORDINGS = 10;  // a node's links

    // The scripts the file describes, in script order; none for a missing file. A fault throws cWB_Fault at the
    // description's line.
    static std::vector<WB_Conversation> Read(const std::filesystem::path& file, int32_t code_page);
    // The script's file below the language's folder: "scripts/<number + 1, 8 digits><extension>".
    static std::string File_Name(int32_t script, const char* extension);
};

/** @file cWB_Messages.h The inbox's message templates of a language (text/<language>/messages.toml) and their files. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cWB_Table.h"

// One template line: its kind, delay, filter flag bits (18-28 of the template's flag word) and its three
// texts in the language's code page (no third text when `extra` is empty).
struct WB_MessageLine {
    uint32_t kind = 0;
    uint32_t delay = 0;
    uint32_t filters = 0;
    std::string text, short_text, extra;
};

class cWB_Messages {
public:
    static constexpr int32_t LINES = 3294;

    // Lines 1-3294 (index 0 unused): those the file describes, every other a generic text wanted whenever the
    // user has a club (a job offer also when he has none). Types whose messages the user accepts or rejects are of
    // kind 3 in every wording; a job offer's filters hold "no_user_club". A missing file gives only generic lines.
    // A complete file (the game's own language) describes every line the game sends, or is refused naming them.
    static std::vector<WB_MessageLine> Read(const std::filesystem::path& file, int32_t code_page,
                                            bool complete = false);
    // The lines the game's own code can send, ascending, each once.
    static std::vector<int32_t> Sent_Lines();
    // The accept type a line is a wording of (its own line included); 0 for none.
    static int32_t Accept_Type_Of(int32_t line);
    // The length of the text expander's token at `at` (a '%'); 0 for one it does not know.
    static size_t Token_Length(const std::string& text, size_t at);
    // The description's fault at `where` for the first token of the text the expander does not know: "\"key\"
    // has an unknown <word> \"%q\"".
    static void Check_Tokens(const WB_Value& where, const std::string& key, const std::string& text, const char* word);

    struct Files {
        std::string bin, sof, sin;
    };
    static Files Write(const std::vector<WB_MessageLine>& lines);
};

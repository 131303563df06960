/** @file cCMD_Parser.h The command line of the game and the name editor: language, quality, platform and sound words. */
#pragma once

#include <cstdint>

class cCMD_Parser {
public:
    // The game's parser knows "nosound"; the editor's copy is built without it and ignores the word.
    explicit cCMD_Parser(bool with_no_sound = true);
    ~cCMD_Parser();
    cCMD_Parser(const cCMD_Parser&) = delete;
    cCMD_Parser& operator=(const cCMD_Parser&) = delete;

    // Offers every argument after the program's name to ParseParam, one leading "/" or "-" dropped (a flag).
    // Nothing is opened: a file name on the command line is only an argument without a word.
    void ParseCommandLine(int argc, const char* const* argv);
    // The first of the known words the parameter holds anywhere, in any case, decides; later words in the same
    // parameter are not looked at, and a later parameter overrides. `flag` and `last` are not used.
    void ParseParam(const char* param, bool flag, bool last);

    // 1 English ... 6 Russian.
    int32_t language = 1;
    // 0 low, 1 medium, 2 high.
    int32_t quality = 1;
    // 1 PC, 4 the console build.
    int32_t platform = 1;

private:
    bool with_no_sound = true;
};

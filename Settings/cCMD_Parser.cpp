/** @file cCMD_Parser.cpp Command-line words: each sets the platform's state, the stored quality or the no-sound flag. */
#include "cCMD_Parser.h"

#include <string>

#include "KT_Prefs.h"
#include "cBPC_System.h"

namespace {
enum CMD_Kind : int32_t { CMD_LANGUAGE, CMD_QUALITY, CMD_PLATFORM, CMD_NO_SOUND };

struct CMD_Word {
    const char* text;
    CMD_Kind kind;
    int32_t value;
};

// Tested in this order: the first word found decides, so "highlow" is low and "pcnosound" only the PC.
constexpr CMD_Word CMD_WORDS[] = {
    {"english", CMD_LANGUAGE, 1}, {"french", CMD_LANGUAGE, 2}, {"german", CMD_LANGUAGE, 3},
    {"italian", CMD_LANGUAGE, 4}, {"spanish", CMD_LANGUAGE, 5}, {"russian", CMD_LANGUAGE, 6},
    {"low", CMD_QUALITY, 0},      {"medium", CMD_QUALITY, 1},   {"high", CMD_QUALITY, 2},
    {"ps3", CMD_PLATFORM, 4},     {"pc", CMD_PLATFORM, 1},      {"nosound", CMD_NO_SOUND, 1},
};

// Letters A-Z only: other bytes (UTF-8 among them) stay as they are and match no word.
std::string CMD_Lower(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

cCMD_Parser::cCMD_Parser(bool with_no_sound) : with_no_sound(with_no_sound) {}

cCMD_Parser::~cCMD_Parser() {
    language = 1;
    quality = 1;
    platform = 1;
}

void cCMD_Parser::ParseCommandLine(int argc, const char* const* argv) {
    if (argv == nullptr) return;
    for (int i = 1; i < argc; ++i) {
        const char* param = argv[i];
        if (param == nullptr) continue;
        const bool flag = param[0] == '-' || param[0] == '/';
        ParseParam(flag ? param + 1 : param, flag, i + 1 == argc);
    }
}

void cCMD_Parser::ParseParam(const char* param, bool, bool) {
    if (param == nullptr) return;
    const std::string text = CMD_Lower(param);
    for (const CMD_Word& word : CMD_WORDS) {
        if (word.kind == CMD_NO_SOUND && !with_no_sound) continue;
        if (text.find(word.text) == std::string::npos) continue;
        switch (word.kind) {
            case CMD_LANGUAGE:
                language = word.value;
                BPC_System().SetLanguage(word.value);
                break;
            case CMD_QUALITY:
                quality = word.value;
                KT_Preferences().stored_quality = word.value;
                break;
            case CMD_PLATFORM:
                platform = word.value;
                BPC_System().SetPlatform(word.value);
                break;
            case CMD_NO_SOUND: BPC_System().SetSoundDisabled(true); break;
        }
        return;
    }
}

/** @file cWB_Text.h Texts of the description (UTF-8) in the game's single-byte code pages, and their character maps. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class cWB_Text {
public:
    // The text in code page 1252 or 1251; nothing when a character is outside it.
    static std::optional<std::string> Encode(const std::string& utf8, int32_t code_page);
    // The character map file of a code page (version 2: codes by byte, then the upper and lower case maps).
    static std::string CharMapFile(int32_t code_page);
    // The character of a byte in a code page (0 where the code page defines none).
    static uint32_t CodeOf(uint8_t byte, int32_t code_page);
    // ASCII letters in lower case; the game's file names compare so.
    static std::string Lower(std::string text);
};

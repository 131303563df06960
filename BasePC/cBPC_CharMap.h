/** @file cBPC_CharMap.h Character maps of the game's code pages: character codes and case tables per byte. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cBPC_String.h"

// A code that stands in for a byte value (4 bytes in the file, the last one unused).
struct cBPC_CharPair {
    uint16_t code = 0;
    uint8_t byte = 0;
    uint8_t unused = 0;
};

// One map slot: slot 0 any other code page, 1 code page 1252, 2 code page 1251.
class cBPC_CharMap {
public:
    static constexpr int32_t SLOT_COUNT = 3;
    static constexpr int32_t HEADER_SIZE = 272;
    static constexpr int32_t MAX_CHARACTERS = 256;
    static constexpr int32_t LANGUAGE_RUSSIAN = 6;

    // Loads the code page's file from the path system's root folder into its slot; false (no error code) when
    // the file cannot be opened; false with BPC_ERR_FILE_LOAD when it is corrupt (slot left empty).
    static bool Load(int32_t code_page);
    // Decodes a map file's bytes into the code page's slot, as Load does after reading the file.
    static bool LoadFromMemory(int32_t code_page, const uint8_t* data, size_t size);
    static void Free();
    static bool InitIdentity(int32_t code_page);

    static int32_t SlotOf(int32_t code_page);
    static const char* FileOf(int32_t code_page);
    // The slot of the current language: 1251 for Russian, 1252 for every other.
    static int32_t CurrentSlot();
    static const cBPC_CharMap& GetSlot(int32_t slot);

    // Index of the code in the current map's codes, -1 when absent.
    static int32_t FindCode(uint16_t code);
    static const cBPC_CharPair* FindPair(uint16_t code);
    // The byte for a character code; 63 ("?") when the map has none.
    static uint8_t CodeToByte(uint16_t code);
    // The same for the low 8 bits of `value` taken as the code.
    static uint8_t CodeToByteLow(int32_t value);
    // Texts are held in the current language's code page; UTF-8 is only for what leaves or enters
    // the program (display, editor fields). A character the map cannot hold becomes "?".
    static cBPC_String ToUTF8(const char* text);
    static cBPC_String FromUTF8(const char* utf8);
    static void MakeUpper(char* text);
    static void MakeLower(char* text);
    static char UpperChar(char c);
    static char LowerChar(char c);

    int32_t GetCount() const { return count; }
    uint32_t GetHeaderWord() const { return header_word; }
    const std::vector<uint16_t>& GetCodes() const { return codes; }
    const std::vector<cBPC_CharPair>& GetPairs() const { return pairs; }
    const std::vector<uint8_t>& GetUpper() const { return upper; }
    const std::vector<uint8_t>& GetLower() const { return lower; }

private:
    void Reset();

    std::vector<uint16_t> codes;
    int32_t count = 0;
    std::vector<cBPC_CharPair> pairs;
    uint32_t header_word = 0;
    std::vector<uint8_t> upper;
    std::vector<uint8_t> lower;
};

/** @file cBPC_StringTable.h Texts by index from a pair of files: a text block and its offsets. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cBPC_String.h"

// A text of code page 1252 in plain Latin: each accented letter as its base letter ("\xEA" e, "\xC7" C), the
// ligatures as their letters ("\xDF" ss, "\xC6" AE), typographic quotes and dashes as ASCII ones; the other bytes
// above ASCII are dropped, so no byte is left that another code page reads as a letter.
std::string BPC_Latin_Fold(const char* text);

class cBPC_StringTable {
public:
    cBPC_StringTable();
    ~cBPC_StringTable();
    cBPC_StringTable(const cBPC_StringTable&) = delete;
    cBPC_StringTable& operator=(const cBPC_StringTable&) = delete;

    // Loads the text file (path with text_extension) and the offset file (path with
    // offset_extension); a table that failed to load is left empty. Returns the current error.
    int32_t Initialise(const char* path, const char* name, const char* text_extension, const char* offset_extension);
    int32_t LoadFiles(const char* path);
    // Takes the two files' bytes; every offset is checked against the text. On a bad offset the
    // table stays empty and BPC_ERR_FILE is raised. Returns the current error.
    int32_t LoadFromMemory(const uint8_t* text_bytes, size_t text_bytes_size, const uint8_t* offset_bytes,
                           size_t offset_bytes_size);
    void Clear();

    // The text of `index`; "Not Defined" and BPC_ERR_BAD_PARAMS when there is no such text.
    const char* GetString(uint32_t index) const;
    // Every text of code page 1252 rewritten in plain Latin (BPC_Latin_Fold), for a game whose letters above
    // ASCII are another code page's. The indexes stay.
    void FoldToLatin();

    uint32_t GetCount() const { return count; }
    const cBPC_String& GetName() const { return name; }
    const cBPC_String& GetTextExtension() const { return text_extension; }
    const cBPC_String& GetOffsetExtension() const { return offset_extension; }
    int32_t GetTextSize() const { return text_size; }
    int32_t GetOffsetsSize() const { return offsets_size; }

private:
    void FreeData();

    cBPC_String text_extension;
    cBPC_String offset_extension;
    cBPC_String name;
    char* text = nullptr;  // text_size bytes plus a terminator of our own
    uint32_t* offsets = nullptr;
    int32_t text_size = 0;
    int32_t offsets_size = 0;
    uint32_t count = 0;
};

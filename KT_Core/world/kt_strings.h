/** @file kt_strings.h cKT_Strings: a string table of the game core (texts by index) and its PSTRINGS save blocks. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What every core-string lookup gives for an index without a text.
inline constexpr const char* KT_NOT_LOCALISED = "***NOT LOCALISED***";

class cKT_Strings {
public:
    static constexpr int32_t SAVE_RECORD_SIZE = 24;

    cKT_Strings() = default;
    cKT_Strings(const cKT_Strings&) = delete;
    cKT_Strings& operator=(const cKT_Strings&) = delete;

    // Reads the strings file whole and its offsets companion (the path with the extension "mso" when
    // `mso` is set, else "sof"). A table loads once (BPC_ERR_ALREADY_INITIALISED after). A missing file,
    // an offsets file that is not whole 4-byte words or an offset at or past the text's end raises
    // BPC_ERR_FILE_LOAD and leaves the table empty. Returns 1 on success, else the current error.
    int32_t Initialise(const char* path);
    // The table's texts go; it can be loaded again.
    void Free_Table();

    // The text of `index`; KT_NOT_LOCALISED for an index below 0 or not below the count.
    const char* Get_String(int32_t index) const;
    int32_t Get_Count() const { return static_cast<int32_t>(offsets.size()); }
    uint32_t Get_Text_Size() const { return text_size; }
    bool Is_Loaded() const { return loaded != 0; }

    // The table as section `tag` (PSTRINGS for the core's): a 24-byte record, then the blocks
    // "<tag>_OFFSETS" and "<tag>_STRINGS". The load reads nothing when the next block has another tag,
    // and takes nothing from a section that is not whole and consistent. The texts the language files
    // gave stay: a save made before a text was added must still show it, so the saved copy only gives
    // the lines beyond those files' (the whole table when none were loaded). Both return the current error.
    int32_t Serialise_Out(const char* tag) const;
    int32_t Serialise_In(const char* tag);

    uint8_t mso = 0;     // the offsets file's extension: "mso" when set, "sof" when clear
    uint8_t flags2 = 0;  // carried through saves

private:
    // Offsets from little-endian bytes; false (reported with `source`, nothing kept) unless the bytes are
    // whole words and every offset lies inside `text_bytes` bytes.
    static bool Decode_Offsets(const uint8_t* bytes, size_t size, size_t text_bytes, std::vector<uint32_t>& out,
                               const char* source);
    // Makes these the table's texts (a terminator is added after them).
    void Take(uint8_t new_loaded, std::vector<char>& new_text, std::vector<uint32_t>& new_offsets);

    uint8_t loaded = 0;
    // How much of the table the language files gave; the lines after them came from a save.
    uint32_t file_count = 0;
    uint32_t file_text_size = 0;
    std::vector<char> text;  // text_size bytes and a terminator of our own, so the last text always ends
    std::vector<uint32_t> offsets;
    uint32_t text_size = 0;
};

// The core's table: set by the core's start-up (null before); read by the core-string lookups.
extern cKT_Strings* KT_CoreStrings;
// Core string `index` by the lookup rule; KT_NOT_LOCALISED without a table.
const char* KT_Get_Core_String(int32_t index);
// The text with its "%s" marks replaced in order by `words`; marks beyond the words stay, words beyond the marks go.
// The words are not read for marks: a name holding "%s" is shown as it is.
std::string KT_Fill_Text(const char* text, std::initializer_list<std::string> words);
// Told every index KT_Get_Core_String looks up: checks over a played season watch it.
using KT_Core_String_Observer = void (*)(int32_t index);
void KT_Set_Core_String_Observer(KT_Core_String_Observer observer);

// Section functions for the core's table (through KT_CoreStrings). PSTRINGS is written and read;
// CORESTRINGS, the earlier program's table, is only read and thrown away.
int32_t KT_Save_PStrings();
int32_t KT_Load_PStrings();
int32_t KT_Save_CoreStrings();
int32_t KT_Load_CoreStrings();

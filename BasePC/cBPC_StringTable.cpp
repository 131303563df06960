/** @file cBPC_StringTable.cpp Texts by index: loading the text and offset files and the bounded lookup. */
#include "cBPC_StringTable.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_File.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"

namespace {
// Loads a block of texts and a list of 32-bit offsets into it, and answers lookups by index.
// Initialise stores the name and extensions that LoadFiles needs for its two paths, and
// LoadFromMemory checks the offsets and takes copies. A load frees the old data first, so a failed
// one leaves no texts and lookups fall back to a fixed string. FoldToLatin rewrites the texts and
// sends them through the same checks.
const char* const kNotDefined = "Not Defined";
}  // namespace

// Clear runs delete[] on text and offsets, so both must already be null when this body starts.
cBPC_StringTable::cBPC_StringTable() { Clear(); }

cBPC_StringTable::~cBPC_StringTable() { Clear(); }

// Pointers handed out by GetString into the block end here. Resetting the pointers and the count
// makes a second call harmless and later lookups fail cleanly.
void cBPC_StringTable::FreeData() {
    delete[] text;
    delete[] offsets;
    text = nullptr;
    offsets = nullptr;
    text_size = 0;
    offsets_size = 0;
    count = 0;
}

void cBPC_StringTable::Clear() {
    name.Clear();
    text_extension.Clear();
    offset_extension.Clear();
    FreeData();
}

// Pass no pointer into the table's own name or extensions: Clear drops them before the arguments
// are read. The result is the current error code; after a failure that is not fatal the name and
// extensions stay set.
int32_t cBPC_StringTable::Initialise(const char* path, const char* table_name, const char* text_ext,
                                     const char* offset_ext) {
    Clear();
    name.Set(table_name);
    text_extension.Set(text_ext);
    offset_extension.Set(offset_ext);
    LoadFiles(path);
    if (BPC_ISFATAL()) Clear();
    return BPC_Error().GetCurrent();
}

int32_t cBPC_StringTable::LoadFiles(const char* path) {
    FreeData();
    // The given extension is replaced once for each file: "data/a.x" with "bin" loads
    // "data/a.bin".
    cBPC_String text_path(path);
    text_path.SetExtension(text_extension);
    std::vector<uint8_t> text_bytes;
    if (!BPC_LoadFileBytes(text_path.c_str(), text_bytes)) {
        BPC_WarningPrintf("Cant load String BIN file [%s]", text_path.c_str());
        return BPC_SETERROR(BPC_ERR_FILE);
    }

    cBPC_String offset_path(path);
    offset_path.SetExtension(offset_extension);
    std::vector<uint8_t> offset_bytes;
    if (!BPC_LoadFileBytes(offset_path.c_str(), offset_bytes)) {
        cBPC_String kind(offset_extension);
        kind.MakeUpper(false);
        BPC_WarningPrintf("Cant load String %s file [%s]", kind.c_str(), offset_path.c_str());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    return LoadFromMemory(text_bytes.data(), text_bytes.size(), offset_bytes.data(), offset_bytes.size());
}

// The bytes are copied, so the caller keeps its buffers, but they must not be this table's own,
// which are freed first. Sizes are capped at INT32_MAX because they are stored as int32_t.
int32_t cBPC_StringTable::LoadFromMemory(const uint8_t* text_bytes, size_t text_bytes_size,
                                         const uint8_t* offset_bytes, size_t offset_bytes_size) {
    FreeData();
    if ((text_bytes == nullptr && text_bytes_size != 0) || (offset_bytes == nullptr && offset_bytes_size != 0) ||
        text_bytes_size > INT32_MAX || offset_bytes_size > INT32_MAX) {
        return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    }
    // A trailing partial offset is not a text: the count is whole offsets only.
    const uint32_t n = static_cast<uint32_t>(offset_bytes_size / 4);
    // Offsets are decoded and checked here before the members are allocated, so a refusal leaves
    // the table empty, not half filled. Ten bytes give two offsets, and the reads never pass the
    // end.
    std::vector<uint32_t> decoded(n);
    cBPC_Reader in(offset_bytes, offset_bytes_size);
    for (uint32_t i = 0; i < n; ++i) {
        decoded[i] = in.U32("offset");
        // Every text must start inside the block; the terminator added below ends the last one.
        if (decoded[i] >= text_bytes_size) {
            BPC_WarningPrintf("String table [%s]: offset %u of text %u lies outside the %u bytes of text", name.c_str(),
                              decoded[i], i, static_cast<uint32_t>(text_bytes_size));
            return BPC_SETERROR(BPC_ERR_FILE);
        }
    }

    text = new char[text_bytes_size + 1];
    if (text_bytes_size) std::memcpy(text, text_bytes, text_bytes_size);
    text[text_bytes_size] = '\0';
    // At least one element, so a table without offsets still has an array.
    offsets = new uint32_t[n ? n : 1];
    if (n) std::memcpy(offsets, decoded.data(), n * sizeof(uint32_t));
    text_size = static_cast<int32_t>(text_bytes_size);
    offsets_size = static_cast<int32_t>(offset_bytes_size);
    count = n;
    return BPC_Error().GetCurrent();
}

// The pointer leads into the table's block and is good until the next load or Clear. A bad index
// sets an error but still returns printable text, never null.
const char* cBPC_StringTable::GetString(uint32_t index) const {
    // An index equal to the count names no text either.
    if (index >= count || text == nullptr) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return kNotDefined;
    }
    return text + offsets[index];
}

// One byte may become none, one or two characters, so the length can change: 0xDF turns into "ss".
// The result is pure ASCII, and folding it again changes nothing.
std::string BPC_Latin_Fold(const char* text) {
    // Code page 1252 from 0x80: what each byte is written as ("" drops it).
    static const char* const kLatin[128] = {
        "", "", "'", "f", "\"", "", "", "", "^", "", "S", "'", "OE", "", "Z", "",        // 0x80
        "", "'", "'", "\"", "\"", "", "-", "-", "~", "", "s", "'", "oe", "", "z", "Y",  // 0x90
        "", "", "", "", "", "", "", "", "", "", "a", "\"", "", "-", "", "",         // 0xA0
        "", "", "2", "3", "'", "", "", "", "", "1", "o", "\"", "", "", "", "",        // 0xB0
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // 0xC0
        "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "Th", "ss",  // 0xD0
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // 0xE0
        "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",   // 0xF0
    };
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, bytes from 0x80 would be negative, pass the test below and miss
        // the table.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            out += *p;
        else
            out += kLatin[byte - 0x80];
    }
    return out;
}

// Folding changes lengths, so the offsets are built anew while each index keeps its text. "a\xDF"
// and "b" at 0 and 3 become "ass" and "b" at 0 and 4.
void cBPC_StringTable::FoldToLatin() {
    if (text == nullptr) return;
    std::string folded;
    std::vector<uint8_t> offset_bytes;
    offset_bytes.reserve(static_cast<size_t>(count) * 4);
    for (uint32_t i = 0; i < count; ++i) {
        const auto at = static_cast<uint32_t>(folded.size());
        // Lowest byte first, as cBPC_Reader reads them: 300 is stored as 2C 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) offset_bytes.push_back(static_cast<uint8_t>(at >> shift));
        folded += BPC_Latin_Fold(text + offsets[i]);
        // The terminator also keeps a text that folds to nothing inside the block, so its offset
        // passes the check in LoadFromMemory.
        folded += '\0';
    }
    const std::vector<uint8_t> text_bytes(folded.begin(), folded.end());
    LoadFromMemory(text_bytes.data(), text_bytes.size(), offset_bytes.data(), offset_bytes.size());
}

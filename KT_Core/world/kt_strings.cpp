/** @file kt_strings.cpp The core's string tables: loading a strings file and its offsets, and the bounded lookup. */
#include "kt_strings.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cBPC_String.h"

cKT_Strings* KT_CoreStrings = nullptr;

namespace {
KT_Core_String_Observer g_core_string_observer = nullptr;
}  // namespace

void KT_Set_Core_String_Observer(KT_Core_String_Observer observer) { g_core_string_observer = observer; }

const char* KT_Get_Core_String(int32_t index) {
    // The observer is told before the table is consulted, so it also sees indexes that have no
    // text.
    if (g_core_string_observer != nullptr) g_core_string_observer(index);
    return KT_CoreStrings != nullptr ? KT_CoreStrings->Get_String(index) : KT_NOT_LOCALISED;
}

// Filling "%s beat %s" with "A%s" and "B" gives "A%s beat B". A null text counts as empty.
std::string KT_Fill_Text(const char* text, std::initializer_list<std::string> words) {
    std::string out = text != nullptr ? text : "";
    size_t at = 0;
    for (const std::string& w : words) {
        at = out.find("%s", at);
        if (at == std::string::npos) break;
        out.replace(at, 2, w);
        // The search resumes after the inserted word, so a "%s" inside that word is not taken for
        // the next mark.
        at += w.size();
    }
    return out;
}

// Decodes into a local list and swaps it into out only on success; after a refusal out is empty.
// Twelve bytes give three offsets, while ten are refused. With 100 bytes of text the highest
// offset accepted is 99.
bool cKT_Strings::Decode_Offsets(const uint8_t* bytes, size_t size, size_t text_bytes, std::vector<uint32_t>& out,
                                 const char* source) {
    out.clear();
    cBPC_Reader r(bytes, size);
    if (size % 4 != 0) r.Fail("offsets", "not a whole number of 4-byte offsets");
    if (size > 0 && text_bytes == 0) r.Fail("offsets", "offsets into no text");
    std::vector<uint32_t> decoded(r.Failed() ? 0 : size / 4);
    // Every text starts inside the block; the terminator kept after it ends the last one.
    const uint32_t last = static_cast<uint32_t>(std::min<size_t>(text_bytes, UINT32_MAX) - (text_bytes > 0 ? 1 : 0));
    for (uint32_t& offset : decoded) offset = r.U32In("offset", 0, last);
    if (r.Failed()) {
        BPC_WarningPrintf("String table %s refused: %s", source, r.Why());
        return false;
    }
    out.swap(decoded);
    return true;
}

// Swaps the contents in, so the caller's vectors end up with the old table. The size is taken
// before the terminator is added: 10 bytes of text give text_size 10 and a vector of 11.
void cKT_Strings::Take(uint8_t new_loaded, std::vector<char>& new_text, std::vector<uint32_t>& new_offsets) {
    text_size = static_cast<uint32_t>(new_text.size());
    text.swap(new_text);
    text.push_back('\0');
    offsets.swap(new_offsets);
    loaded = new_loaded;
}

void cKT_Strings::Free_Table() {
    // Assigning new vectors gives the memory back, which clear() would not do.
    text = std::vector<char>();
    offsets = std::vector<uint32_t>();
    text_size = 0;
    loaded = 0;
    file_count = 0;
    file_text_size = 0;
}

int32_t cKT_Strings::Initialise(const char* path) {
    if (loaded) {
        BPC_WarningPrintf("Cant initialise the string system twice");
        return BPC_SETERROR(BPC_ERR_ALREADY_INITIALISED);
    }
    // A table filled from a save can hold texts while loaded is 0, so anything left is dropped
    // before reading.
    Free_Table();
    std::vector<uint8_t> text_bytes;
    std::vector<uint8_t> offset_bytes;
    cBPC_String offsets_path(path);
    // mso must be set before this call, since it picks the companion file.
    offsets_path.SetExtension(mso ? "mso" : "sof");
    bool ok = path != nullptr && BPC_LoadFileBytes(path, text_bytes);
    if (path != nullptr && !ok) BPC_WarningPrintf("Cant load String BIN file [%s]", path);
    if (ok && !BPC_LoadFileBytes(offsets_path.c_str(), offset_bytes)) {
        BPC_WarningPrintf(mso ? "Cant load String MSO file [%s]" : "Cant load String SOF file [%s]",
                          offsets_path.c_str());
        ok = false;
    }
    std::vector<uint32_t> decoded;
    // Part of a damaged table would show wrong texts: none of it is kept.
    if (ok && !Decode_Offsets(offset_bytes.data(), offset_bytes.size(), text_bytes.size(), decoded,
                              offsets_path.c_str()))
        ok = false;
    // Sizes and offsets are 32-bit, and this limit leaves room for the added terminator.
    if (ok && text_bytes.size() > UINT32_MAX - 1) ok = false;
    if (!ok) {
        BPC_WarningPrintf("Cant load the string system from %s", path != nullptr ? path : "");
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    std::vector<char> new_text(text_bytes.begin(), text_bytes.end());
    Take(1, new_text, decoded);
    // Must follow Take, which moves the decoded offsets into the table. These two marks tell
    // Serialise_In which lines to keep: with 500 lines from the file, a save of 510 adds only its
    // last 10.
    file_count = static_cast<uint32_t>(offsets.size());
    file_text_size = text_size;
    return 1;
}

// The pointer leads into the table's own storage, so it must not be kept across a Take or
// Free_Table.
const char* cKT_Strings::Get_String(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= offsets.size()) return KT_NOT_LOCALISED;
    return text.data() + offsets[static_cast<size_t>(index)];
}

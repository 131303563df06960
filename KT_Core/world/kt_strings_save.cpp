/** @file kt_strings_save.cpp Saving and loading string tables: the PSTRINGS section and the old CORESTRINGS one. */
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cSS_BlockHeader.h"
#include "cSS_System.h"
#include "kt_strings.h"

namespace {

struct BlockTag {
    char text[cSS_BlockHeader::TAG_SIZE] = {};
    BlockTag(const char* tag, const char* suffix) { std::snprintf(text, sizeof text, "%s%s", tag, suffix); }
};

// A table as a save holds it, read whole before anything is replaced.
struct SavedTable {
    uint8_t loaded = 0;
    uint8_t flags2 = 0;
    std::vector<uint8_t> offset_bytes;
    std::vector<uint8_t> text_bytes;
};

// A data block is one record of all its bytes; an empty one has no record (a record is never empty).
int32_t Write_Data_Block(const char* tag, const void* data, uint32_t size) {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(size > 0 ? static_cast<int32_t>(size) : 1, tag, size > 0 ? 1 : 0);
    if (BPC_ISFATAL() || size == 0) return BPC_Error().GetCurrent();
    return ss.WriteBytes(data, static_cast<int32_t>(size));
}

bool Read_Data_Block(const char* tag, uint32_t size, std::vector<uint8_t>& out) {
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(tag);
    if (BPC_ISFATAL()) return false;
    const cSS_BlockHeader& h = ss.GetHeader();
    const bool tag_ok = std::strcmp(h.tag, tag) == 0;
    if (tag_ok && size > 0 && h.count == 0) {
        BPC_ErrorPrintf("Save block %s holds no data\n", tag);
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        return false;
    }
    const bool fits = size > 0 ? h.count == 1 && h.record_size == static_cast<int64_t>(size) : h.count == 0;
    if (!tag_ok || !fits) {
        BPC_ErrorPrintf("Save block %s: found %s of %d records of %d bytes for %u bytes\n", tag, h.tag, h.count,
                        h.record_size, size);
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        return false;
    }
    // No record can reach the serialiser's buffer, so a larger size is refused before it is allocated.
    if (size >= static_cast<uint32_t>(ss.GetBufferSize())) {
        BPC_ErrorPrintf("Save block %s: %u bytes cannot fit in a save chunk\n", tag, size);
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        return false;
    }
    out.assign(size, 0);
    if (size > 0) ss.ReadBytes(out.data(), static_cast<int32_t>(size));
    return !BPC_ISFATAL();
}

// Reads section `tag` into `table`. False when the section is absent or refused; a refusal raises its error.
bool Read_Table_Section(const char* tag, SavedTable& table) {
    cSS_System& ss = SS_System();
    cSS_BlockHeader next;
    ss.PeekBlockHeader(&next);
    if (BPC_ISFATAL() || std::strcmp(next.tag, tag) != 0) return false;
    ss.ReadBlock(tag, cKT_Strings::SAVE_RECORD_SIZE, 1);
    if (BPC_ISFATAL()) return false;
    if (ss.GetCount() == 0) {
        BPC_SETERROR(BPC_ERR_SS_NO_DATA);
        return false;
    }
    uint8_t record[cKT_Strings::SAVE_RECORD_SIZE];
    ss.ReadBytes(record, sizeof record);
    if (BPC_ISFATAL()) {
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        return false;
    }
    cBPC_Reader r(record, sizeof record);
    table.loaded = r.U8("loaded");
    table.flags2 = r.U8("flags2");
    r.Skip("reserved", 10);
    const uint32_t count = r.U32("string count");
    const uint32_t text_size = r.U32In("text size", 0, INT32_MAX);
    const uint32_t offsets_size = r.U32("offsets size");
    if (r.Failed()) {
        BPC_ErrorPrintf("Save block %s refused: %s\n", tag, r.Why());
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        return false;
    }
    if (static_cast<uint64_t>(count) * 4 != offsets_size) {
        BPC_ErrorPrintf("Save block %s: %u strings in %u bytes of offsets\n", tag, count, offsets_size);
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        return false;
    }
    return Read_Data_Block(BlockTag(tag, "_OFFSETS").text, offsets_size, table.offset_bytes) &&
           Read_Data_Block(BlockTag(tag, "_STRINGS").text, text_size, table.text_bytes);
}

}  // namespace

int32_t cKT_Strings::Serialise_Out(const char* tag) const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(SAVE_RECORD_SIZE, tag, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const uint32_t count = static_cast<uint32_t>(offsets.size());
    uint8_t record[SAVE_RECORD_SIZE] = {};
    record[0] = loaded;
    record[1] = flags2;
    BPC_PutU32(record + 12, count);
    BPC_PutU32(record + 16, text_size);
    BPC_PutU32(record + 20, count * 4);
    ss.WriteBytes(record, SAVE_RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    std::vector<uint8_t> offset_bytes(offsets.size() * 4);
    for (size_t i = 0; i < offsets.size(); ++i) BPC_PutU32(offset_bytes.data() + 4 * i, offsets[i]);
    Write_Data_Block(BlockTag(tag, "_OFFSETS").text, offset_bytes.data(), count * 4);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    return Write_Data_Block(BlockTag(tag, "_STRINGS").text, text.data(), text_size);
}

int32_t cKT_Strings::Serialise_In(const char* tag) {
    SavedTable saved;
    if (!Read_Table_Section(tag, saved)) return BPC_Error().GetCurrent();
    std::vector<uint32_t> new_offsets;
    if (!Decode_Offsets(saved.offset_bytes.data(), saved.offset_bytes.size(), saved.text_bytes.size(), new_offsets,
                        tag))
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    flags2 = saved.flags2;
    if (file_count == 0) {
        std::vector<char> new_text(saved.text_bytes.begin(), saved.text_bytes.end());
        Take(saved.loaded, new_text, new_offsets);
        return BPC_Error().GetCurrent();
    }
    // The language files' lines as they were read, then each saved line past them, ended where the text ends.
    std::vector<char> merged(text.begin(), text.begin() + file_text_size);
    std::vector<uint32_t> merged_offsets(offsets.begin(), offsets.begin() + file_count);
    // The files' last text may end only at the table's own terminator: a saved line must not run on from it.
    if (new_offsets.size() > file_count && !merged.empty() && merged.back() != '\0') merged.push_back('\0');
    for (size_t i = file_count; i < new_offsets.size(); ++i) {
        merged_offsets.push_back(static_cast<uint32_t>(merged.size()));
        for (size_t at = new_offsets[i]; at < saved.text_bytes.size() && saved.text_bytes[at] != 0; ++at)
            merged.push_back(static_cast<char>(saved.text_bytes[at]));
        merged.push_back('\0');
    }
    Take(loaded, merged, merged_offsets);
    return BPC_Error().GetCurrent();
}

int32_t KT_Save_PStrings() {
    // Without a table nothing is written, and a load then keeps the table it has.
    if (KT_CoreStrings == nullptr) return BPC_Error().GetCurrent();
    return KT_CoreStrings->Serialise_Out("PSTRINGS");
}

int32_t KT_Load_PStrings() {
    if (KT_CoreStrings != nullptr) return KT_CoreStrings->Serialise_In("PSTRINGS");
    cKT_Strings unused;
    return unused.Serialise_In("PSTRINGS");
}

int32_t KT_Save_CoreStrings() { return BPC_Error().GetCurrent(); }

int32_t KT_Load_CoreStrings() {
    SavedTable discarded;
    Read_Table_Section("CORESTRINGS", discarded);
    return BPC_Error().GetCurrent();
}

/** @file cKT_InformerSystem_Templates.cpp The message templates from messages.bin with its .sof and .sin tables. */
#include "cKT_InformerSystem.h"

#include <memory>
#include <string>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"

namespace {

// These three numbers go into the error record and tell which of the three files failed.
constexpr int32_t LINE_BIN = 1046;
constexpr int32_t LINE_SOF = 1070;
constexpr int32_t LINE_SIN = 1093;
constexpr size_t HEADER_SIZE = 16;
constexpr size_t RECORD_SIZE = 16;

// Logs the path and returns the error it sets, so the loader can leave with it in one statement.
int32_t Cant_Load(const std::string& path, int32_t line) {
    BPC_ErrorPrintf("Cant load the Informer File %s", path.c_str());
    return BPC_Error().SetError(BPC_ERR_GENERIC, cKT_InformerSystem::SOURCE, line);
}

// Record bits 2-11 of byte 12 and the flag bits they set, in the file's order.
constexpr struct {
    // Tested against the record's last word; flag is what the template gets when the bit is set.
    uint32_t record_bit;
    uint32_t flag;
} FILTER_BITS[] = {
    {1u << 2, KT_TEMPLATE_ACTION_ALERT},  {1u << 3, KT_TEMPLATE_USER_CLUB},     {1u << 4, KT_TEMPLATE_NEXT_OPPONENT},
    {1u << 5, KT_TEMPLATE_NEAR_RATING},   {1u << 6, KT_TEMPLATE_SAME_COUNTRY},  {1u << 7, KT_TEMPLATE_SAME_LEAGUE},
    {1u << 8, KT_TEMPLATE_SHORTLIST},     {1u << 9, KT_TEMPLATE_TOP_RATING},    {1u << 10, KT_TEMPLATE_ANY_USER_CLUB},
    {1u << 11, KT_TEMPLATE_NO_USER_CLUB},
};

}  // namespace

int32_t cKT_InformerSystem::Load_Templates() { return Load_Templates_From(BPC_Paths().GetLanguagePath()); }

int32_t cKT_InformerSystem::Load_Templates_From(const char* folder) {
    // Templates point into the tables: the old ones go with them, and no message keeps one.
    templates.Create();
    // Emptied before any file is read, so a load that fails leaves no templates at all, not a mix
    // of old and new.
    offsets.clear();
    strings.clear();
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line)
        if (cKT_IMBase* message = Item_At(line)) message->Template = nullptr;
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const std::string bin_path = KT_Data_Path(folder, "messages.bin");
    const std::string sof_path = KT_Data_Path(folder, "messages.sof");
    const std::string sin_path = KT_Data_Path(folder, "messages.sin");
    std::vector<uint8_t> bin;
    // The files are all read before a table is filled, so a missing one cannot leave offsets
    // without their texts.
    if (!BPC_LoadFileBytes(bin_path.c_str(), bin)) return Cant_Load(bin_path, LINE_BIN);
    std::vector<uint8_t> sof;
    if (!BPC_LoadFileBytes(sof_path.c_str(), sof)) return Cant_Load(sof_path, LINE_SOF);
    std::vector<uint8_t> sin;
    if (!BPC_LoadFileBytes(sin_path.c_str(), sin)) return Cant_Load(sin_path, LINE_SIN);
    // A count the file cannot hold is a damaged file: none of it is taken.
    const uint64_t count = bin.size() >= HEADER_SIZE ? BPC_GetU32(bin.data() + 8) : UINT64_MAX;
    // A 48-byte file has room for (48 - 16) / 16 = 2 records, so a count of 3 is refused. A file
    // shorter than the header has room for 0 and a count set to the maximum, so it is refused as
    // well.
    if (count > (bin.size() - (bin.size() >= HEADER_SIZE ? HEADER_SIZE : bin.size())) / RECORD_SIZE) {
        BPC_WarningPrintf("%s: %llu records do not fit in %zu bytes", bin_path.c_str(),
                          static_cast<unsigned long long>(count), bin.size());
        return Cant_Load(bin_path, LINE_BIN);
    }

    // One 4-byte offset per text id; spare bytes at the end of the file are ignored.
    offsets.assign(sof.size() / 4, 0);
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = BPC_GetU32(sof.data() + 4 * i);
    // The closing NUL ends an unterminated last text at the end of the file.
    strings.assign(sin.begin(), sin.end());
    // The last change to strings before templates take pointers into it. Growing it later could
    // move the buffer and leave those pointers dangling.
    strings.push_back('\0');
    const auto text_ok = [&](uint32_t text_id) {
        // Checks against the file's own size, so an offset that lands on the added NUL is refused.
        return text_id < offsets.size() && offsets[text_id] < sin.size();
    };

    for (uint64_t r = 0; r < count; ++r) {
        const uint8_t* record = bin.data() + HEADER_SIZE + r * RECORD_SIZE;
        const uint32_t word0 = BPC_GetU32(record);
        const uint32_t second_text = BPC_GetU16(record + 4);
        const uint32_t first_text = BPC_GetU16(record + 6);
        const uint32_t word8 = BPC_GetU32(record + 8);
        const uint32_t word12 = BPC_GetU32(record + 12);
        const uint32_t third_text = word8 & 0xFFFFu;
        const int32_t line = static_cast<int32_t>((word8 >> 16) & 0xFFFu);
        const int32_t delay = static_cast<int32_t>((word8 >> 28) & 0x7u);
        // A bad record costs only itself: the loop goes on with the next.
        if (line < 1 || line > TYPE_COUNT) {
            BPC_WarningPrintf("%s: record %llu names template %d, skipped", bin_path.c_str(),
                              static_cast<unsigned long long>(r), line);
            continue;
        }
        // The first two texts must exist, even for id 0. For the third, 0 means there is none.
        if (!text_ok(first_text) || !text_ok(second_text) || (third_text != 0 && !text_ok(third_text))) {
            BPC_WarningPrintf("%s: record %llu (template %d) names a text outside the tables, skipped",
                              bin_path.c_str(), static_cast<unsigned long long>(r), line);
            continue;
        }
        // The first record for a line wins.
        if (templates.Item_At(line) != nullptr) continue;
        // The kind is the low two bits of the last word. The value is the 16 bits above bit 0 of
        // the first word; bit 0 itself is the bots flag, read below.
        cKT_ISMessageTemplate* made = New_Template(line, static_cast<int32_t>(word12 & 0x3u), delay, first_text,
                                                   second_text, static_cast<uint16_t>((word0 >> 1) & 0xFFFFu));
        if (made == nullptr) continue;
        // Runs after New_Template, which writes the file value into the same Flags, so these bits
        // are added to it.
        for (const auto& bit : FILTER_BITS)
            if ((word12 & bit.record_bit) != 0) made->Flags |= bit.flag;
        if ((word0 & 1u) != 0) made->Flags |= KT_TEMPLATE_BOTS_ALLOWED;
        if (third_text != 0) made->Extra_Text = strings.data() + offsets[third_text];
    }
    return BPC_Error().GetCurrent();
}

// Makes a template on the given line and returns it still owned by the collection, or null if it
// could not be placed there.
cKT_ISMessageTemplate* cKT_InformerSystem::New_Template(int32_t line, int32_t kind, int32_t delay_days,
                                                        uint32_t first_text, uint32_t second_text, uint16_t value) {
    auto made = std::make_unique<cKT_ISMessageTemplate>();
    // The unique_ptr keeps ownership until the insert has worked. On failure the template is
    // destroyed here; on success it is released to the collection.
    if (templates.Insert_At(made.get(), line) != line) return nullptr;
    cKT_ISMessageTemplate* placed = made.release();
    placed->Set_ID(cID(KTCORE_TYPEID_ISMessage, static_cast<uint16_t>(line)));
    placed->Index = line;
    placed->Set_Kind(kind);
    placed->Delay_Days = delay_days;
    const auto text = [this](uint32_t text_id) -> const char* {
        // A text id outside the tables gives null instead of a stray pointer.
        return text_id < offsets.size() && offsets[text_id] < strings.size() ? strings.data() + offsets[text_id] : nullptr;
    };
    placed->Text = text(first_text);
    placed->Short_Text = text(second_text);
    // Only the file value's bits are replaced; other flags already set stay.
    placed->Flags = (placed->Flags & ~KT_TEMPLATE_FILE_VALUE) | value;
    return placed;
}

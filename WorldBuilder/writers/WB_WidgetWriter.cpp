/** @file WB_WidgetWriter.cpp widgets.bin records packed into two little-endian words, and the widgets' texts. */
#include "WB_WidgetWriter.h"

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Packs widget records into bit fields and saves them beside a string table. WB_WriteWidgetFiles
// builds the three images in memory first, then saves each through WriteBytes, stopping at the
// first that fails. A record's name fields are indexes into the strings, which are not checked
// against the list.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
    cBPC_File file;
    if (file.Open(path.c_str(), BPC_FILE_WRITE_BINARY) == nullptr) return false;
    if (size > 0) file.Write(data, 1, static_cast<int32_t>(size));
    return file.Close();
}
}  // namespace

std::vector<uint8_t> WB_BuildWidgetsFile(const std::vector<WB_WidgetRecord>& records) {
    std::vector<uint8_t> out(16 + 8 * records.size(), 0);
    BPC_PutU32(out.data() + 8, static_cast<uint32_t>(records.size()));
    uint8_t* p = out.data() + 16;
    for (const WB_WidgetRecord& r : records) {
        // The category bits are split over both words: bit 4 goes to the top of this one, bit 3 to
        // the bottom of the next and bits 5-10 to its bits 22-27. Categories 0x38 thus sets bit 31
        // here, and bits 0 and 22 there.
        const uint32_t word0 = (r.first_group ? 1u : 0u) | ((r.name2 & 0xFFFFu) << 1) | ((r.menu_item & 0x3FFFu) << 17) |
                               (((r.categories >> 4) & 1u) << 31);
        const uint32_t word1 = ((r.categories >> 3) & 1u) | ((r.name1 & 0xFFFFu) << 1) | ((r.number & 0x1Fu) << 17) |
                               (((r.categories >> 5) & 0x3Fu) << 22);
        BPC_PutU32(p, word0);
        BPC_PutU32(p + 4, word1);
        p += 8;
    }
    return out;
}

bool WB_WriteWidgetFiles(const std::string& folder, const std::vector<WB_WidgetRecord>& records,
                         const std::vector<std::string>& strings) {
    std::string text;
    std::vector<uint8_t> offsets;
    for (const std::string& s : strings) {
        uint8_t b[4];
        // Taken before the string is added, so it is where the string starts: "ab" and "c" give 0
        // and 3.
        BPC_PutU32(b, static_cast<uint32_t>(text.size()));
        offsets.insert(offsets.end(), b, b + 4);
        text += s;
        text.push_back('\0');
    }
    const std::vector<uint8_t> bin = WB_BuildWidgetsFile(records);
    return WriteBytes(folder + "widgets.bin", bin.data(), bin.size()) &&
           WriteBytes(folder + "widgets.sin", text.data(), text.size()) &&
           WriteBytes(folder + "widgets.sof", offsets.data(), offsets.size());
}

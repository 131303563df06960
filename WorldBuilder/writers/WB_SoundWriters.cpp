/** @file WB_SoundWriters.cpp WAV images: RIFF header, fmt chunk, any extra chunks with their pad bytes, data. */
#include "WB_SoundWriters.h"

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Builds a WAV image in memory and saves it in one write. WB_BuildWav fills the fmt bytes, then
// passes each chunk through PutChunk, which writes an id of exactly four characters (blanks fill a
// short one, a long one is cut), the size and the bytes.
void PutChunk(std::vector<uint8_t>& out, const std::string& id, const std::vector<uint8_t>& bytes) {
    const size_t at = out.size();
    out.resize(at + 8);
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(i < id.size() ? id[i] : ' ');
    BPC_PutU32(out.data() + at + 4, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    // The pad byte is not in the size field: 3 bytes are stored with size 3 but take 4.
    if (bytes.size() % 2 != 0) out.push_back(0);
}
}  // namespace

std::vector<uint8_t> WB_BuildWav(const WB_Wav& wav) {
    std::vector<uint8_t> fmt(16 + wav.fmt_extra, 0);
    // Bytes for one sample of all channels: stereo 16-bit gives 4, and at rate 22050 that makes
    // 88200 bytes a second.
    const uint16_t align = static_cast<uint16_t>(wav.channels * wav.bits / 8);
    BPC_PutU16(fmt.data(), wav.format_tag);
    BPC_PutU16(fmt.data() + 2, wav.channels);
    BPC_PutU32(fmt.data() + 4, wav.rate);
    BPC_PutU32(fmt.data() + 8, wav.rate * align);
    BPC_PutU16(fmt.data() + 12, align);
    BPC_PutU16(fmt.data() + 14, wav.bits);

    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    PutChunk(out, "fmt ", fmt);
    for (const WB_WavChunk& chunk : wav.before_data) PutChunk(out, chunk.id, chunk.bytes);
    PutChunk(out, "data", wav.samples);
    // Filled in last, when the total is known, without the first 8 bytes: a 48-byte file stores
    // 40.
    BPC_PutU32(out.data() + 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

bool WB_WriteWav(const char* path, const WB_Wav& wav) {
    const std::vector<uint8_t> image = WB_BuildWav(wav);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    // A failed write keeps the old file and makes Close report it.
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    return file.Close();
}

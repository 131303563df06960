/** @file cIPES_Format_WAV.cpp Reads a WAV file's chunks byte-wise, each size checked against the file. */
#include "cIPES_Format_WAV.h"

#include <cstring>
#include <new>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"

namespace {
// Walks the chunks of a RIFF/WAVE file, keeping the sample format and either the samples or, when
// streaming, just their place in the file. Open starts from a reset reader and sets the open flag
// only after its last check, so the base class's Read turns down a reader whose Open failed. Bad
// content leaves through Refuse, which drops whatever was gathered so far.
bool SameLetters(const uint8_t* bytes, const char* word) {
    for (int i = 0; i < 4; ++i) {
        const char a = static_cast<char>(bytes[i]);
        const char b = word[i];
        if ((a >= 'a' && a <= 'z' ? a - 32 : a) != (b >= 'a' && b <= 'z' ? b - 32 : b)) return false;
    }
    return true;
}
}  // namespace

void cIPES_Format_WAV::Reset() {
    cIPES_Format::Reset();
    pcm = 0;
    extensible = 0;
}

int32_t cIPES_Format_WAV::Refuse(const char* why) {
    Reset();
    BPC_WarningPrintf("Sound file refused: %s", why);
    return BPC_SETERROR(BPC_ERR_SOUND);
}

int32_t cIPES_Format_WAV::Open(const char* path, int32_t streaming) {
    Reset();
    if (streaming) flags |= FLAG_STREAMING;
    cBPC_String name(path ? path : "");
    name.ToForwardSlashes();
    cBPC_File file;
    if (name.IsEmpty() || file.Open(name.c_str(), BPC_FILE_READ_BINARY) == nullptr) return BPC_SETERROR(BPC_ERR_NO_FILE);
    const int64_t file_size = file.GetSize();

    uint8_t header[12];
    if (file.Read(header, 1, 12) != 12 || !SameLetters(header, "RIFF") || !SameLetters(header + 8, "WAVE"))
        return Refuse("no RIFF/WAVE header");

    bool have_data = false;
    int64_t at = 12;
    // Here at is the offset of the next chunk header, the first one following the 12-byte file
    // header. Fewer than 8 bytes left over cannot hold a header and are ignored.
    while (at + 8 <= file_size) {
        uint8_t chunk[8];
        if (file.Read(chunk, 1, 8) != 8) break;
        at += 8;
        const uint32_t chunk_size = BPC_GetU32(chunk + 4);
        // Past the chunk header, file_size - at is what remains: with at 44 in a 100-byte file, a
        // size of 56 passes and 57 is refused.
        if (chunk_size > file_size - at) return Refuse("a chunk runs past the end of the file");
        // The limit keeps the read inside the fmt array. A longer fmt chunk is skipped like an
        // unknown one, so unless another sets pcm or extensible, the final check refuses the file.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && chunk_size <= FMT_LIMIT) {
            uint8_t fmt[FMT_LIMIT];
            if (file.Read(fmt, 1, static_cast<int32_t>(chunk_size)) != static_cast<int32_t>(chunk_size))
                return Refuse("the fmt chunk cannot be read");
            cBPC_Reader r(fmt, chunk_size);
            const uint16_t tag = r.U16("format tag");
            channels = r.U16("channels");
            rate = r.U32("sample rate");
            byte_rate = r.U32("byte rate");
            block_align = static_cast<int16_t>(r.U16("block align"));
            bits = static_cast<int16_t>(r.U16("bits per sample"));
            if (r.Failed()) return Refuse(r.Why());
            al_format = ALFormatOf(channels, bits);
            pcm = tag == 1 ? 1 : 0;
            extensible = tag == 0xFFFE ? 1 : 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            size = chunk_size;
            offset = static_cast<uint32_t>(at);
            have_data = true;
            if (!streaming) {
                // A file may hold more than one data chunk; the later one replaces the earlier.
                delete[] data;
                data = new (std::nothrow) uint8_t[chunk_size > 0 ? chunk_size : 1];
                if (data == nullptr) {
                    Reset();
                    return BPC_SETERROR(BPC_ERR_MEMORY);
                }
                if (file.Read(data, 1, static_cast<int32_t>(chunk_size)) != static_cast<int32_t>(chunk_size))
                    return Refuse("the data chunk cannot be read");
            }
        }
        at += chunk_size;
        // Chunks start on even offsets: a 5-byte body at 20 ends at 25, so the next header is at
        // 26.
        if ((chunk_size & 1) != 0 && at < file_size) ++at;  // the pad byte of an odd-sized chunk
        if (file.Seek(static_cast<int32_t>(at), SEEK_SET) != 0) break;
    }
    if (!have_data || size == 0 || offset == 0 || (pcm == 0 && extensible == 0))
        return Refuse("no sample data, or samples that are neither PCM nor extensible");
    flags |= FLAG_OPEN;
    return BPC_Error().GetCurrent();
}

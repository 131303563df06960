/** @file cSS_System.cpp The save serialiser: sections, block headers, chunked reads and writes, atomic saves. */
#include "cSS_System.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "BPC_Bytes.h"
#include "cSS_ChunkHeader.h"
#include "cSS_Zip.h"

namespace {
// FNV-1a over a chunk's unpacked bytes: enough to tell the bytes read back from those written.
uint64_t Chunk_Hash(const uint8_t* bytes, uint32_t length) {
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
}  // namespace

cSS_System& SS_System() {
    static cSS_System system;
    return system;
}

cSS_System::~cSS_System() { DiscardTemporary(); }

int32_t cSS_System::Register(SS_SectionFunction load, SS_SectionFunction save) {
    if (load == nullptr || save == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    sections.push_back(Section{load, save});
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::Find(SS_SectionFunction load, SS_SectionFunction save) const {
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].load == load && sections[i].save == save) return static_cast<int32_t>(i);
    }
    return -1;
}

void cSS_System::Fill() {
    // Past the high-water mark the buffer still holds the fill, or nothing a read may reach.
    const int32_t used = position > dirty ? position : dirty;
    if (buffer) std::memset(buffer, FILL_BYTE, static_cast<size_t>(used < buffer_size ? used : buffer_size));
    position = 0;
    dirty = 0;
}

int32_t cSS_System::Begin(const char* new_path, uint8_t* work_buffer, int32_t size, const char* mode) {
    if (work_buffer == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (size <= 0) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (file == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);

    buffer = work_buffer;
    buffer_size = size;
    chunk_loaded = 0;
    packed_size = 0;
    unpacked_size = 0;
    unpacked_total = 0;
    transfer_failed = false;
    header = cSS_BlockHeader{};
    reading_tag.Clear();
    refusal.Clear();
    const bool write_mode = mode != nullptr && std::strcmp(mode, "wb") == 0;
    // A save's gaps must hold the fill, never the caller's old bytes: they are filled as they are skipped, or
    // the whole buffer at once when a section asks for it. A load unpacks each chunk over the buffer and reads
    // only within it, so the rest is left untouched.
    dirty = 0;
    tail_filled = false;
    Fill();
    path.Set(new_path);

    // A temporary file that cannot be opened is reported by the first flush.
    if (write_mode) OpenTemporary();
    active = 1;
    writing = write_mode ? 1 : 0;
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::End() {
    if (writing) {
        if (last_result == BPC_ERR_OK && active && position > 0) {
            FlushChunk();
            if (BPC_Error().GetCurrent() == BPC_ERR_FILE) {
                DiscardTemporary();
                active = 0;
                writing = 0;
                Fill();
                return BPC_Error().GetCurrent();
            }
            if (BPC_ISFATAL()) BPC_WarningPrintf("File Write Error in Core Serialise\n");
        }
        if (active && last_result == BPC_ERR_OK && !BPC_ISFATAL() && !transfer_failed && VerifyTemporary())
            CommitTemporary();
        else
            DiscardTemporary();
    } else if (file) {
        file->Close();
    }
    active = 0;
    writing = 0;
    Fill();
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::Save(cBPC_File* save_file, const char* save_path, uint8_t* work_buffer, int32_t size) {
    last_result = BPC_ERR_OK;
    file = save_file;
    if (file == nullptr) {
        last_result = BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return last_result;
    }
    saving = 1;
    Begin(save_path, work_buffer, size, "wb");
    if (BPC_ISFATAL()) {
        saving = 0;
        last_result = BPC_Error().GetCurrent();
        return last_result;
    }
    for (const Section& section : sections) {
        if (section.save == nullptr) continue;
        section.save();
        if (BPC_ISFATAL()) {
            saving = 0;
            last_result = BPC_Error().GetCurrent();
            End();
            return last_result;
        }
    }
    End();
    saving = 0;
    // A save that was not written in full never replaced the old file: not a success, even where the locked error
    // system recorded nothing.
    if (BPC_ISFATAL() || transfer_failed) {
        const int32_t current = BPC_Error().GetCurrent();
        last_result = current != BPC_ERR_OK ? current : BPC_ERR_SS_CORRUPT_SAVE;
        return last_result;
    }
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::Load(cBPC_File* load_file, const char* load_path, uint8_t* work_buffer, int32_t size) {
    last_result = BPC_ERR_OK;
    file = load_file;
    if (file == nullptr) {
        last_result = BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return last_result;
    }
    loading = 1;
    Begin(load_path, work_buffer, size, "rb");
    if (BPC_ISFATAL()) {
        loading = 0;
        last_result = BPC_Error().GetCurrent();
        return last_result;
    }
    for (const Section& section : sections) {
        if (section.load == nullptr) continue;
        section.load();
        const int32_t current = BPC_Error().GetCurrent();
        // A refused read ends the load even where the locked error system could not record it: the sections after
        // it would read on from the wrong place.
        if (current == BPC_ERR_WRONG_LOCALE || BPC_ISFATAL() || transfer_failed) break;
    }
    End();
    // A refused read left a section without its data: the load did not succeed, whether or not the error system
    // could still record why.
    if (BPC_ISFATAL() || transfer_failed || BPC_Error().GetCurrent() == BPC_ERR_WRONG_LOCALE) {
        loading = 0;
        const int32_t current = BPC_Error().GetCurrent();
        last_result = current != BPC_ERR_OK || !transfer_failed ? current : BPC_ERR_SS_CORRUPT_LOAD;
        return last_result;
    }
    BPC_Error().ClearError();
    loading = 0;
    return BPC_ERR_OK;
}

int32_t cSS_System::WriteBlockHeader(int32_t record_size, const char* tag, int32_t count) {
    // A block without its header would make the rest of the save unreadable: the save is not kept.
    if (record_size <= 0) {
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_SS_BAD_BLOCK_SIZE);
    }
    if (tag == nullptr) {
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_SS_NO_BLOCK_NAME);
    }
    version_a = 1;
    version_b = 1;
    header = cSS_BlockHeader{};
    header.count = count;
    header.record_size = record_size;
    header.SetTag(tag);
    header.version_a = 1;
    header.version_b = 1;
    uint8_t raw[cSS_BlockHeader::SIZE];
    header.Encode(raw);
    return WriteBytes(raw, cSS_BlockHeader::SIZE);
}

int32_t cSS_System::WriteBytes(const void* data, int32_t n) {
    if (data == nullptr) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);
    if (n < 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (!active || !writing) {
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
    }
    // Refused before anything moves: even an emptied buffer could not hold it.
    if (n >= buffer_size) {
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_END_OF_BUFFER);
    }
    if (static_cast<int64_t>(position) + n >= buffer_size) FlushChunk();
    const int32_t current = BPC_Error().GetCurrent();
    if (current == BPC_ERR_SS_CORRUPT_SAVE || current == BPC_ERR_FILE_NOT_OPEN) {
        transfer_failed = true;  // skipped bytes: the save must not replace the old one
        return current;
    }
    // A flush that failed left the buffer full.
    if (static_cast<int64_t>(position) + n >= buffer_size) return Move(n);
    std::memcpy(buffer + position, data, static_cast<size_t>(n));
    return Move(n);
}

uint8_t* cSS_System::GetBuffer() {
    if (active && writing && !tail_filled && buffer != nullptr) {
        std::memset(buffer + dirty, FILL_BYTE, static_cast<size_t>(buffer_size - dirty));
        tail_filled = true;
    }
    return buffer;
}

int32_t cSS_System::Advance(int32_t n) {
    // Nobody could have written there without asking for the buffer: the bytes skipped are a gap.
    if (active && writing && !tail_filled && n > 0 && static_cast<int64_t>(position) + n < buffer_size)
        std::memset(buffer + position, FILL_BYTE, static_cast<size_t>(n));
    return Move(n);
}

int32_t cSS_System::Move(int32_t n) {
    if (n < 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (static_cast<int64_t>(position) + n < buffer_size) {
        position += n;
        if (position > dirty) dirty = position;
        return BPC_Error().GetCurrent();
    }
    transfer_failed = true;
    return BPC_SETERROR(BPC_ERR_END_OF_BUFFER);
}

int32_t cSS_System::FlushChunk() {
    if (!active || !writing || save_stream == nullptr) {
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    if (position == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    cSS_ChunkHeader chunk;
    if (!cSS_Zip::Pack_Chunk(buffer, static_cast<uint32_t>(position), SAVE_LEVEL, packed, &chunk.packed_size)) {
        Fill();
        transfer_failed = true;
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
    }
    chunk.original_size = static_cast<uint32_t>(position);
    written_chunks.emplace_back(chunk.original_size, Chunk_Hash(buffer, chunk.original_size));
    uint8_t raw[cSS_ChunkHeader::SIZE];
    chunk.Encode(raw);
    if (std::fwrite(raw, 1, sizeof raw, save_stream) != sizeof raw ||
        std::fwrite(packed.Data(), 1, chunk.packed_size, save_stream) != chunk.packed_size) {
        transfer_failed = true;
        BPC_SETERROR(BPC_ERR_FILE_WRITE);
    }
    Fill();
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::ReadBlockHeader(const char* tag) {
    header_read = false;
    if (tag == nullptr) return BPC_SETERROR(BPC_ERR_SS_NO_BLOCK_NAME);
    header = cSS_BlockHeader{};
    {
        cSS_BlockHeader asked;
        asked.SetTag(tag);
        reading_tag.Set(asked.tag);
    }
    uint8_t raw[cSS_BlockHeader::SIZE];
    // Decoded only when the bytes really arrived; a failed read leaves the header zeroed.
    if (!ReadInto(raw, cSS_BlockHeader::SIZE) || BPC_ISFATAL()) return BPC_Error().GetCurrent();
    header = cSS_BlockHeader::Decode(raw);
    header_read = true;
    cSS_BlockHeader expected;
    expected.SetTag(tag);
    if (std::strcmp(header.tag, expected.tag) == 0) {
        version_a = header.version_a;
        version_b = header.version_b;
    }
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::ReadBlock(const char* tag, int32_t record_size, int32_t max_count) {
    ReadBlockHeader(tag);
    if (!header_read) return BPC_Error().GetCurrent();
    cSS_BlockHeader expected;
    expected.SetTag(tag);
    const char* wrong = nullptr;
    if (std::strcmp(header.tag, expected.tag) != 0)
        wrong = "tag";
    else if (header.record_size != record_size)
        wrong = "record size";
    else if (header.count < 0 || header.count > max_count ||
             static_cast<int64_t>(header.count) * header.record_size > INT32_MAX)
        wrong = "count";
    if (wrong == nullptr) return BPC_Error().GetCurrent();
    Refuse_Load((std::string("bad ") + wrong).c_str());
    BPC_ErrorPrintf("Save block %s: bad %s (tag %s, record size %d, count %d)\n", expected.tag, wrong, header.tag,
                    header.record_size, header.count);
    // The refused count is never handed on (a locked error system would not stop the caller reading by it).
    header.count = 0;
    BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    return BPC_ERR_SS_CORRUPT_LOAD;
}

int32_t cSS_System::ReadBytes(void* destination, int32_t n) {
    ReadInto(destination, n);
    return BPC_Error().GetCurrent();
}

bool cSS_System::ReadInto(void* destination, int32_t n) {
    if (destination == nullptr) {
        BPC_SETERROR(BPC_ERR_SS_NO_LOAD_BUFFER);
        return false;
    }
    if (n < 0) {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return false;
    }
    if (n == 0) return true;  // never pulls in a chunk that may not exist
    if (!MakeReadable(n)) return false;
    std::memcpy(destination, buffer + position, static_cast<size_t>(n));
    position += n;
    return true;
}

bool cSS_System::MakeReadable(int32_t n) {
    if (!active || writing) {
        transfer_failed = true;
        BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
        return false;
    }
    if (!chunk_loaded || static_cast<uint32_t>(position) >= unpacked_size) {
        if (!ReadChunk()) return false;
    }
    if (n >= buffer_size) {
        transfer_failed = true;
        BPC_SETERROR(BPC_ERR_END_OF_BUFFER);
        return false;
    }
    // Writes never span chunks, so a read that does is out of step with what was saved.
    if (static_cast<uint64_t>(position) + static_cast<uint64_t>(n) > unpacked_size) {
        Refuse_Load("its records run past the end of their chunk");
        BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        return false;
    }
    return true;
}

int32_t cSS_System::PeekBlockHeader(cSS_BlockHeader* out) {
    if (out == nullptr) return BPC_SETERROR(BPC_ERR_SS_NO_LOAD_BUFFER);
    *out = cSS_BlockHeader{};
    if (!MakeReadable(cSS_BlockHeader::SIZE) || BPC_ISFATAL()) return BPC_Error().GetCurrent();
    *out = cSS_BlockHeader::Decode(buffer + position);
    return BPC_Error().GetCurrent();
}

int32_t cSS_System::ReadFromFile(void* out, int32_t n) {
    if (file == nullptr) return 0;
    const int32_t got = file->Read(out, 1, n);
    return got < 0 ? 0 : got;
}

// Every failure here raises a fatal code, and marks the transfer failed: once an earlier fatal error has locked the
// error system, the code is not recorded, and the mark alone keeps the load from passing for a good one.
bool cSS_System::ReadChunk() {
    const auto Refuse = [this](int32_t code, const char* why) {
        Refuse_Load(why);
        BPC_SETERROR(code);
        return false;
    };
    Fill();
    chunk_loaded = 0;
    unpacked_size = 0;

    uint8_t raw[4];
    // A file that ends early is a chunk that cannot be unpacked.
    const int32_t got = ReadFromFile(raw, 4);
    if (got != 4) return Refuse(BPC_ERR_FILE, got == 0 && unpacked_total == 0 ? "the file is empty" : "the file ends early");
    packed_size = BPC_GetU32(raw);
    if (packed_size > static_cast<uint32_t>(buffer_size)) return Refuse(BPC_ERR_SS_PACK_TOO_BIG, "a chunk is too large");
    if (ReadFromFile(raw, 4) != 4) return Refuse(BPC_ERR_FILE, "the file ends early");
    const uint32_t original = BPC_GetU32(raw);
    if (original > static_cast<uint32_t>(buffer_size)) return Refuse(BPC_ERR_SS_ORIGINAL_TOO_BIG, "a chunk is too large");
    if (original > MAX_UNPACKED_TOTAL - unpacked_total) {
        BPC_ErrorPrintf("Load refused: the save unpacks to more than %llu bytes",
                        static_cast<unsigned long long>(MAX_UNPACKED_TOTAL));
        return Refuse(BPC_ERR_SS_ORIGINAL_TOO_BIG, "the save unpacks to too much");
    }
    unpacked_total += original;
    uint8_t* stream = packed.Reserve(packed_size);
    if (stream == nullptr) return Refuse(BPC_ERR_MEMORY, "no memory for a chunk");
    if (ReadFromFile(stream, static_cast<int32_t>(packed_size)) != static_cast<int32_t>(packed_size))
        return Refuse(BPC_ERR_FILE, "the file ends early");

    // Unpacked in place; a stream that fails may have left any bytes up to the buffer's end.
    dirty = buffer_size;
    if (!cSS_Zip::Unpack_Chunk(stream, packed_size, buffer, static_cast<uint32_t>(buffer_size), original))
        return Refuse(BPC_ERR_FILE, "a chunk is damaged");
    dirty = static_cast<int32_t>(original);
    unpacked_size = original;
    chunk_loaded = 1;
    return true;
}

void cSS_System::Refuse_Load(const char* why) {
    transfer_failed = true;
    if (refusal.IsEmpty() && why != nullptr) refusal.Set(why);
}

bool cSS_System::OpenTemporary() {
    DiscardTemporary();
    written_chunks.clear();
    cBPC_String target(path);
    target.ToForwardSlashes();
    if (target.IsEmpty()) return false;
    if (BPC_FileWriteHook) BPC_FileWriteHook(target.c_str());
    // Made as every file of the game is written: never through a file or link planted under a fixed name.
    save_stream = BPC_OpenTempBeside(target, "w+b", temp_path);
    return save_stream != nullptr;
}

bool cSS_System::VerifyTemporary() {
    if (save_stream == nullptr) return true;  // reported by the commit
    bool same = std::fflush(save_stream) == 0 && std::fseek(save_stream, 0, SEEK_SET) == 0;
    std::vector<uint8_t> packed_bytes, unpacked;
    for (const auto& [length, hash] : written_chunks) {
        if (!same) break;
        uint8_t raw[cSS_ChunkHeader::SIZE];
        same = std::fread(raw, 1, sizeof raw, save_stream) == sizeof raw;
        if (!same) break;
        const cSS_ChunkHeader chunk = cSS_ChunkHeader::Decode(raw);
        same = chunk.original_size == length && chunk.packed_size <= length + (length >> 3) + 1024;
        if (!same) break;
        packed_bytes.resize(chunk.packed_size);
        unpacked.resize(length);
        same = std::fread(packed_bytes.data(), 1, chunk.packed_size, save_stream) == chunk.packed_size &&
               cSS_Zip::Unpack_Chunk(packed_bytes.data(), chunk.packed_size, unpacked.data(), length, length) &&
               Chunk_Hash(unpacked.data(), length) == hash;
    }
    // Nothing may follow the last chunk.
    if (same) same = std::fgetc(save_stream) == EOF && std::feof(save_stream) != 0;
    if (same) same = std::fseek(save_stream, 0, SEEK_END) == 0;
    if (same) return true;
    BPC_ErrorPrintf("Save not written: %s read back differs from what was saved", path.c_str());
    transfer_failed = true;
    DiscardTemporary();
    BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
    return false;
}

bool cSS_System::CommitTemporary() {
    if (save_stream == nullptr) {
        // Nothing was flushed, so nothing reported that the file never opened.
        transfer_failed = true;
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    cBPC_String target(path);
    target.ToForwardSlashes();
    const bool ok = BPC_FinishTemp(save_stream, temp_path, target, true);
    save_stream = nullptr;
    if (!ok) {
        temp_path.Clear();
        transfer_failed = true;
        BPC_SETERROR(BPC_ERR_FILE_WRITE);
        return false;
    }
    temp_path.Clear();
    return true;
}

void cSS_System::DiscardTemporary() {
    if (save_stream == nullptr) return;
    BPC_FinishTemp(save_stream, temp_path, cBPC_String(path), false);
    save_stream = nullptr;
    temp_path.Clear();
}

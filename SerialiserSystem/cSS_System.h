/** @file cSS_System.h The save serialiser: registered sections write tagged blocks into zlib-packed chunks. */
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "cBPC_String.h"
#include "cSS_BlockHeader.h"
#include "cSS_Zip.h"

class cBPC_File;

// A section's load or save step; returns the current error code.
using SS_SectionFunction = int32_t (*)();

class cSS_System {
public:
    cSS_System() = default;
    virtual ~cSS_System();
    cSS_System(const cSS_System&) = delete;
    cSS_System& operator=(const cSS_System&) = delete;

    // Appends a section; Save and Load run the sections in registration order.
    int32_t Register(SS_SectionFunction load, SS_SectionFunction save);
    // The place of a registered pair, -1 when it is not registered.
    int32_t Find(SS_SectionFunction load, SS_SectionFunction save) const;
    // Forgets every section, for a list made again from the start.
    void Clear_Sections() { sections.clear(); }

    // Writes the game to `path` through a temporary file beside it; the old file is replaced only
    // by a complete save. `file` must be given; it is left closed.
    int32_t Save(cBPC_File* file, const char* path, uint8_t* buffer, int32_t size);
    // Reads the game from `file`, opened "rb" by the caller. Warnings raised on the way are cleared on success.
    int32_t Load(cBPC_File* file, const char* path, uint8_t* buffer, int32_t size);
    int32_t Is_Busy() const { return (loading || saving) ? 1 : 0; }
    int32_t IsLoading() const { return loading; }
    int32_t IsSaving() const { return saving; }
    int32_t GetLastResult() const { return last_result; }
    // A new request starts without the outcome of the last one.
    void ResetLastResult() { last_result = 0; }

    // For the sections: a block is a header followed, as a rule, by `count` records of `record_size` bytes.
    int32_t WriteBlockHeader(int32_t record_size, const char* tag, int32_t count);
    // A write never spans two chunks: the buffer is flushed first when the bytes would not fit.
    int32_t WriteBytes(const void* data, int32_t n);
    // Reads the next header into the current header; a different tag is left for the section to judge.
    int32_t ReadBlockHeader(const char* tag);
    int32_t ReadBytes(void* destination, int32_t n);
    // Reads the next header and refuses it (BPC_ERR_SS_CORRUPT_LOAD) unless it has this tag and record size
    // and a count from 0 to `max_count`; the count is then GetCount().
    int32_t ReadBlock(const char* tag, int32_t record_size, int32_t max_count);
    // The next block's header without taking it: the following ReadBlockHeader or ReadBlock reads the same
    // header. Fails as a read of the header would (a damaged or ended save); `out` is then zeroed.
    int32_t PeekBlockHeader(cSS_BlockHeader* out);
    int32_t GetCount() const { return header.count; }
    int32_t GetRecordSize() const { return header.record_size; }
    const char* GetTag() const { return header.tag; }
    const cSS_BlockHeader& GetHeader() const { return header; }
    int32_t GetVersionA() const { return version_a; }
    int32_t GetVersionB() const { return version_b; }
    // After a refused load: the tag of the block being read, and what was wrong when the serialiser itself found it
    // (empty when a section's own check refused the block).
    const char* Refused_Block() const { return reading_tag.c_str(); }
    const char* Refusal() const { return refusal.c_str(); }

    // For sections that append to the work buffer themselves: they write at GetBuffer() + GetPosition(),
    // call Advance, and call FlushChunk first whenever the next record would reach GetBufferSize(). A save
    // fills the caller's buffer only when a section asks for it here: WriteBytes alone touches only the bytes
    // the save uses.
    uint8_t* GetBuffer();
    int32_t GetBufferSize() const { return buffer_size; }
    int32_t GetPosition() const { return position; }
    int32_t Advance(int32_t n);
    int32_t FlushChunk();

    int32_t Begin(const char* path, uint8_t* work_buffer, int32_t size, const char* mode);
    int32_t End();

    static constexpr uint8_t FILL_BYTE = 0xEF;
    // All the chunks of one load unpack to at most this many bytes, over three times the one work buffer
    // (20 MB) a game saves through: a small file of well-packed chunks cannot make a load build gigabytes.
    static constexpr uint64_t MAX_UNPACKED_TOTAL = uint64_t{64} << 20;
    // The zlib level of the chunks written; a load reads a stream of any level.
    static constexpr int SAVE_LEVEL = 1;

private:
    struct Section {
        SS_SectionFunction load = nullptr;
        SS_SectionFunction save = nullptr;
    };

    bool ReadChunk();
    bool ReadInto(void* destination, int32_t n);
    // Loads the next chunk when needed; true when the next n bytes are in the current chunk.
    bool MakeReadable(int32_t n);
    int32_t ReadFromFile(void* out, int32_t n);
    // Moves past n bytes that WriteBytes has just copied in.
    int32_t Move(int32_t n);
    bool OpenTemporary();
    // The temporary file read back chunk by chunk: each unpacks to the bytes that were written.
    bool VerifyTemporary();
    bool CommitTemporary();
    void DiscardTemporary();
    void Fill();

    int32_t active = 0;
    int32_t writing = 0;
    int32_t version_a = 0;
    int32_t version_b = 0;
    int32_t chunk_loaded = 0;
    int32_t loading = 0;
    int32_t saving = 0;
    std::vector<Section> sections;
    uint8_t* buffer = nullptr;
    int32_t buffer_size = 0;
    int32_t position = 0;
    int32_t dirty = 0;  // bytes from the start that may no longer hold the fill
    // In a save: the bytes past `dirty` hold the fill too (a section asked for the buffer itself). Until
    // then they hold whatever the caller left, and a skip over them is filled as it is made.
    bool tail_filled = false;
    int32_t last_result = 0;
    cBPC_String path;
    cBPC_File* file = nullptr;
    uint32_t packed_size = 0;
    uint32_t unpacked_size = 0;
    uint64_t unpacked_total = 0;  // of every chunk of this load so far
    cSS_BlockHeader header;
    cSS_ZipArea packed;  // a chunk's packed bytes, kept from chunk to chunk and from save to save

    // The save goes to temp_path and is renamed over `path` only when nothing failed.
    FILE* save_stream = nullptr;
    cBPC_String temp_path;
    // Each chunk written so far: its unpacked length and a hash of its bytes, for the read-back.
    std::vector<std::pair<uint32_t, uint64_t>> written_chunks;
    bool transfer_failed = false;  // a write or read was refused: the save or load is incomplete
    bool header_read = false;     // the last ReadBlockHeader got its 84 bytes
    cBPC_String reading_tag;      // the block the load asked for last
    cBPC_String refusal;          // the serialiser's own reason for ending the load, first found
    void Refuse_Load(const char* why);
};

// The game's one serialiser.
cSS_System& SS_System();

/** @file cBPC_File.h File access on the platform: open modes, memory files, whole-file loading. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cBPC_SBase.h"
#include "cBPC_String.h"

enum : int32_t {
    BPC_FILE_READ_TEXT = 1,
    BPC_FILE_READ_BINARY = 2,
    BPC_FILE_WRITE_TEXT = 3,
    BPC_FILE_WRITE_BINARY = 4,
    BPC_FILE_APPEND = 5,
    BPC_FILE_MEMORY_WRITE = 6,  // memory file written to its path when closed
};

class cBPC_File : public cBPC_SBase {
public:
    static constexpr int32_t CHUNK_SIZE = 8192;

    cBPC_File() = default;
    ~cBPC_File() override;

    void Clear();
    // Opens `path` (or the stored path when it is null or empty); null on failure. A file is read only when
    // it is a regular file (never a FIFO or device, nor a link to one); appended to only as BPC_OpenAppend does.
    FILE* Open(const char* path, int32_t mode);
    static const char* GetModeString(int32_t mode);
    // False when bytes written through this object did not reach the file (the old file is kept):
    // the error system may already hold an error of that severity and not show this one.
    bool Close();
    bool IsWritable() const;
    int32_t Tell() const;
    int32_t Seek(int32_t offset, int32_t origin);
    int32_t GetSize();
    // Bytes read from a memory file, elements read from a disk file.
    int32_t Read(void* out, int32_t element_size, int32_t count);
    int32_t Write(const void* data, int32_t element_size, int32_t count);
    // The whole file in a buffer padded with zeros to a multiple of 64 bytes; the file keeps it.
    char* ReadAll();
    // The caller takes the buffer and releases it with free().
    char* DetachBuffer();
    // Up to CHUNK_SIZE bytes into the shared chunk buffer (GetChunkBuffer); 0 at the end.
    int32_t ReadChunk();
    static const char* GetChunkBuffer();
    int32_t OpenMemory(int32_t size, int32_t mode, char* memory);

    // A mode-6 memory file needs the path it is written to on Close.
    void SetPath(const char* new_path);
    const cBPC_String& GetPath() const { return path; }
    bool IsOpen() const { return (flags & FLAG_OPEN) != 0; }
    bool IsMemory() const { return (flags & FLAG_MEMORY) != 0; }
    int32_t GetMode() const { return mode; }
    const char* GetBuffer() const { return buffer; }

private:
    static constexpr int32_t FLAG_OWNED = 1;
    static constexpr int32_t FLAG_OPEN = 2;
    static constexpr int32_t FLAG_MEMORY = 4;

    bool OpenForReading();
    bool FinishDiskWrite(bool keep);

    int32_t flags = 0;
    cBPC_String path;
    FILE* file = nullptr;
    int32_t size = 0;
    char* buffer = nullptr;
    int32_t mode = 0;
    int32_t position = 0;
    // Writes go to a temporary file beside `path`, renamed over it on a clean close.
    cBPC_String temp_path;
    bool write_failed = false;
};

using BPC_FileWriteFunction = void (*)(const char* path);
// Called with the path just before a file is opened for writing or appending.
extern BPC_FileWriteFunction BPC_FileWriteHook;

// A new temporary file beside `target` for writing in `mode` (created exclusively, so never through a link
// planted under its name), with the target's permissions; null on failure. `temp_out` gets its name.
FILE* BPC_OpenTempBeside(const cBPC_String& target, const char* mode, cBPC_String& temp_out);
// Flushes and syncs the temporary file and renames it over `target` when `keep`; otherwise, or when any step
// fails, removes it. True when the target was replaced.
bool BPC_FinishTemp(FILE* stream, const cBPC_String& temp, const cBPC_String& target, bool keep);

// The whole file, zero-padded, for the caller to free(); null for a missing or empty file.
// `size_out` (optional) receives the file's length.
char* BPC_LoadFile(const char* path, int32_t* size_out = nullptr);
// The whole file as bytes; false when it cannot be opened (a missing file, a null or empty path).
// An empty file gives no bytes.
bool BPC_LoadFileBytes(const char* path, std::vector<uint8_t>& out);
// Reads exactly n bytes as one element; returns the elements read (0 or 1).
size_t BPC_ReadBlock(FILE* stream, void* out, size_t n);
// A null or empty path counts as existing.
bool BPC_FileExists(const char* path);
// Opens a file for appending after normalising its separators; null for an empty path or on failure. Only a
// regular file with one name is opened: never through a link, never a FIFO or device (the open does not wait).
FILE* BPC_OpenAppend(const char* path);
void BPC_CloseStream(FILE* stream);

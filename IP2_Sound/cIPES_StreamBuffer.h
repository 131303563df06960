/** @file cIPES_StreamBuffer.h One of a stream's three rotating blocks of sample data and its OpenAL buffer. */
#pragma once

#include <cstdint>

class cBPC_File;
class cIPES_Stream;

class cIPES_StreamBuffer {
public:
    static constexpr int32_t BLOCK_SIZE = 131072;

    cIPES_StreamBuffer() = default;
    ~cIPES_StreamBuffer();
    cIPES_StreamBuffer(const cIPES_StreamBuffer&) = delete;
    cIPES_StreamBuffer& operator=(const cIPES_StreamBuffer&) = delete;

    // Takes `count` bytes from the file's current position (sample-data offset `offset`) into a new OpenAL
    // buffer. Returns the current error index.
    int32_t Initialise(cIPES_Stream* owner, cBPC_File& file, int32_t count, uint32_t offset);
    // The next block of the stream after OpenAL has played this one: 1 with new data, 0 when the stream ended.
    int32_t Refill();
    // Frees the OpenAL buffer and the block.
    void Release();

    uint32_t GetALBuffer() const { return al_buffer; }
    int32_t GetCount() const { return count; }
    uint32_t GetOffset() const { return offset; }

private:
    bool AllocateBlock();
    void Upload();

    uint8_t* block = nullptr;
    int32_t count = 0;
    uint32_t offset = 0;
    int32_t bits = 0;
    cIPES_Stream* owner = nullptr;
    uint32_t al_buffer = 0;
};

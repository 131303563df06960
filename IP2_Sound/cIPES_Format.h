/** @file cIPES_Format.h A sound-file reader: the format of the samples, the sample data or its place in the file. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"

class cIPES_Format {
public:
    cIPES_Format() = default;
    virtual ~cIPES_Format();
    cIPES_Format(const cIPES_Format&) = delete;
    cIPES_Format& operator=(const cIPES_Format&) = delete;

    // A reader for the file's kind (the extension, lower-cased, containing "wav"); null with BPC_ERR_SOUND.
    static cIPES_Format* CreateFormat(const char* file_name);

    // Frees the sample data and the OpenAL buffer.
    virtual void Reset();
    // Reads the header; with `streaming` 0 the sample data too. Returns the current error index.
    virtual int32_t Open(const char* path, int32_t streaming) = 0;
    virtual const uint8_t* GetData() const { return data; }
    virtual uint32_t GetSize() const { return size; }
    virtual uint32_t GetDataOffset() const { return offset; }
    virtual int32_t IsKnownFormat() const { return 0; }
    virtual uint32_t GetChannels() const { return channels; }
    virtual uint32_t GetRate() const { return rate; }
    virtual uint32_t GetByteRate() const { return byte_rate; }
    virtual int16_t GetBlockAlign() const { return block_align; }
    virtual int16_t GetBits() const { return bits; }
    // Uploads the sample data into a new OpenAL buffer; 0 when the reader is not open.
    virtual uint32_t Read();

    bool IsOpen() const { return (flags & FLAG_OPEN) != 0; }
    bool IsStreaming() const { return (flags & FLAG_STREAMING) != 0; }
    // 0x1100 mono 8, 0x1101 mono 16, 0x1102 stereo 8, 0x1103 stereo 16; 0 for any other layout.
    int32_t GetALFormat() const { return al_format; }
    uint32_t GetALBuffer() const { return al_buffer; }
    static int32_t ALFormatOf(uint32_t channels, int32_t bits);

protected:
    static constexpr uint32_t FLAG_OPEN = 1;
    static constexpr uint32_t FLAG_STREAMING = 2;

    uint32_t flags = 0;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t byte_rate = 0;
    int16_t block_align = 0;
    int16_t bits = 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t offset = 0;
    int32_t al_format = 0;
    uint32_t al_buffer = 0;
};

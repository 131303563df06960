/** @file cIPES_Stream.h A sound streamed from its file through three rotating buffers queued on one source. */
#pragma once

#include <memory>
#include <vector>

#include "cIPES_Base.h"
#include "cIPES_StreamBuffer.h"

class cBPC_File;

class cIPES_Stream : public cIPES_Base {
public:
    static constexpr int32_t BUFFER_COUNT = 3;

    ~cIPES_Stream() override { cIPES_Stream::Stop(); }

    // Refills processed buffers, replays after an underrun, stops a finished stream. Streams do not fade.
    void Update() override;
    void Stop() override;
    void Play(cRM_Sound* resource, bool loop, float volume, float target, uint32_t group) override;

    cIPES_Format* GetReader() const { return reader; }
    cBPC_File& GetFile();
    uint32_t GetReadPosition() const { return read_position; }
    void SetReadPosition(uint32_t value) { read_position = value; }
    bool IsStreaming() const { return streaming != 0; }
    const std::vector<std::unique_ptr<cIPES_StreamBuffer>>& GetBuffers() const { return buffers; }

private:
    int32_t Prime();

    std::vector<std::unique_ptr<cIPES_StreamBuffer>> buffers;
    uint32_t read_position = 0;
    uint32_t streaming = 0;
};

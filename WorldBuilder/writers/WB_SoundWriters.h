/** @file WB_SoundWriters.h Writers of WAV files (PCM 8/16-bit, mono or stereo) with optional extra chunks. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WB_WavChunk {
    std::string id;  // four characters
    std::vector<uint8_t> bytes;
};

struct WB_Wav {
    uint16_t format_tag = 1;  // 1 PCM, 0xFFFE extensible
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Bytes written after the sixteen of the plain fmt chunk (2 gives the 18-byte form).
    uint32_t fmt_extra = 0;
    // Chunks written between the fmt chunk and the data chunk, each padded to an even size.
    std::vector<WB_WavChunk> before_data;
    std::vector<uint8_t> samples;
};

// The whole file image.
std::vector<uint8_t> WB_BuildWav(const WB_Wav& wav);
// Writes the image through the platform's file layer (temporary file, then renamed); false on failure.
bool WB_WriteWav(const char* path, const WB_Wav& wav);

/** @file WB_ImageWriters.h Writers of the image files the engine reads: PNG (8-bit) and DDS (every layout it takes). */
#pragma once

#include <cstdint>
#include <vector>

// Pixel layouts of a DDS file the engine reads.
enum class WB_DDSFormat { DXT1, DXT3, DXT5, BGRA32, BGR24, L8 };

struct WB_DDSImage {
    WB_DDSFormat format = WB_DDSFormat::BGRA32;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;          // a volume when above 0
    bool cube = false;           // six faces
    uint32_t mipmap_count = 0;   // as written in the header; 0 for a single level without the flag
    // Levels in file order: for each face its main level, then its mipmaps. Each must be the level's exact
    // size (compressed formats: blocks of 8 or 16 bytes the caller made).
    std::vector<std::vector<uint8_t>> levels;
};

// Bytes of one level of a DDS image.
uint32_t WB_DDSLevelSize(WB_DDSFormat format, uint32_t width, uint32_t height, uint32_t depth);
// The whole file; an empty result when a level's size does not match its dimensions.
std::vector<uint8_t> WB_EncodeDDS(const WB_DDSImage& image);

// An 8-bit PNG of `channels` 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA); empty on failure.
std::vector<uint8_t> WB_EncodePNG(const uint8_t* pixels, uint32_t width, uint32_t height, int32_t channels);

// Written to a temporary file, then renamed; false (with the error system told) when nothing was written.
bool WB_WriteFile(const char* path, const std::vector<uint8_t>& bytes);
bool WB_WritePNG(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height, int32_t channels);
bool WB_WriteDDS(const char* path, const WB_DDSImage& image);

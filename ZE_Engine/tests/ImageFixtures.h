/** @file ImageFixtures.h Small DDS and PNG images made by the world builder's writers, with known pixels. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WB_ImageWriters.h"

// A level whose bytes count up from `first`, so every byte says where it came from.
inline std::vector<uint8_t> CountingLevel(WB_DDSFormat format, uint32_t w, uint32_t h, uint32_t d, uint8_t first) {
    std::vector<uint8_t> level(WB_DDSLevelSize(format, w, h, d));
    for (size_t i = 0; i < level.size(); ++i) level[i] = static_cast<uint8_t>(first + i);
    return level;
}

// Every level of every face, each counting from a start of its own (face * 64 + level * 16).
inline WB_DDSImage CountingDDS(WB_DDSFormat format, uint32_t w, uint32_t h, uint32_t depth, bool cube,
                               uint32_t mipmap_count) {
    WB_DDSImage image;
    image.format = format;
    image.width = w;
    image.height = h;
    image.depth = depth;
    image.cube = cube;
    image.mipmap_count = mipmap_count;
    const uint32_t faces = cube ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face) {
        uint32_t lw = w, lh = h, ld = depth == 0 ? 1 : depth;
        for (uint32_t level = 0; level < (mipmap_count == 0 ? 1 : mipmap_count); ++level) {
            if (level > 0) {
                lw = lw / 2 ? lw / 2 : 1;
                lh = lh / 2 ? lh / 2 : 1;
                ld = ld / 2 ? ld / 2 : 1;
            }
            image.levels.push_back(CountingLevel(format, lw, lh, ld, static_cast<uint8_t>(face * 64 + level * 16)));
        }
    }
    return image;
}

inline std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

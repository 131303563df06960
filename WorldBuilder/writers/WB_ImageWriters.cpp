/** @file WB_ImageWriters.cpp PNG through the LodePNG encoder; DDS headers and levels written byte by byte. */
#include "WB_ImageWriters.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"

namespace {
// Encodes pixel data as DDS or PNG in memory and writes the result to disk. Both encoders report
// failure with an empty vector, and WB_WriteFile refuses an empty vector, so a failed encoding
// never reaches the file. WB_EncodeDDS checks every level against WB_DDSLevelSize before it emits
// a byte, then writes the header and the levels in the order given. It does not convert or
// compress pixels.
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000, DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40, DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
// Joins the cubemap flag with the six face bits, since cube images here carry all their faces.
constexpr uint32_t DDSCAPS2_CUBEMAP_ALL = 0x200 | 0xFC00, DDSCAPS2_VOLUME = 0x200000;

bool IsCompressed(WB_DDSFormat f) { return f == WB_DDSFormat::DXT1 || f == WB_DDSFormat::DXT3 || f == WB_DDSFormat::DXT5; }

uint32_t BytesPerPixel(WB_DDSFormat f) {
    switch (f) {
        case WB_DDSFormat::BGRA32: return 4;
        case WB_DDSFormat::BGR24: return 3;
        case WB_DDSFormat::L8: return 1;
        default: return 0;
    }
}

void Put(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    BPC_PutU32(b, value);
    out.insert(out.end(), b, b + 4);
}
}  // namespace

uint32_t WB_DDSLevelSize(WB_DDSFormat format, uint32_t width, uint32_t height, uint32_t depth) {
    const uint32_t d = std::max<uint32_t>(1, depth);
    // Compressed data is counted in 4x4 blocks, with partial blocks rounded up: a 5x5 DXT1 level
    // has 2 x 2 blocks of 8 bytes, 32 in all, and a 1x1 DXT5 level still takes 16.
    if (IsCompressed(format))
        return ((width + 3) / 4) * ((height + 3) / 4) * (format == WB_DDSFormat::DXT1 ? 8u : 16u) * d;
    return width * height * BytesPerPixel(format) * d;
}

std::vector<uint8_t> WB_EncodeDDS(const WB_DDSImage& image) {
    const uint32_t faces = image.cube ? 6 : 1;
    // A mipmap count of 0 still means one level per face, the main one. A cube with a count of 3
    // therefore needs 18 levels.
    const uint32_t per_face = std::max<uint32_t>(1, image.mipmap_count);
    if (image.levels.size() != static_cast<size_t>(faces) * per_face) return {};
    for (uint32_t face = 0; face < faces; ++face) {
        // The dimensions start again from full size for each face, as every face has its own
        // mipmap chain.
        uint32_t w = image.width, h = image.height, d = std::max<uint32_t>(1, image.depth);
        for (uint32_t level = 0; level < per_face; ++level) {
            if (level > 0) {
                // Each level halves the one before, rounding down but never below 1: 8x2 is
                // followed by 4x1, 2x1 and 1x1.
                w = std::max<uint32_t>(1, w / 2);
                h = std::max<uint32_t>(1, h / 2);
                d = std::max<uint32_t>(1, d / 2);
            }
            // Levels are stored face by face: with 3 levels per face, level 1 of face 2 is entry
            // 7.
            if (image.levels[face * per_face + level].size() != WB_DDSLevelSize(image.format, w, h, d)) return {};
        }
    }

    std::vector<uint8_t> out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_LINEARSIZE;
    if (image.mipmap_count != 0) flags |= DDSD_MIPMAPCOUNT;
    if (image.depth != 0) flags |= DDSD_DEPTH;
    Put(out, 124);
    Put(out, flags);
    Put(out, image.height);
    Put(out, image.width);
    // Passes depth 1, so a volume states the size of a single slice of its main level here.
    Put(out, WB_DDSLevelSize(image.format, image.width, image.height, 1));
    Put(out, image.depth);
    Put(out, image.mipmap_count);
    // The reserved area of the DDS header; the pixel format block then starts at byte 76 of the
    // file.
    out.insert(out.end(), 44, 0);

    uint32_t pf_flags = 0, fourcc = 0, bits = 0, masks[4] = {0, 0, 0, 0};
    switch (image.format) {
        // Put stores the low byte first, so this number appears in the file as the letters D, X,
        // T, 1.
        case WB_DDSFormat::DXT1: fourcc = 0x31545844; break;  // "DXT1"
        case WB_DDSFormat::DXT3: fourcc = 0x33545844; break;
        case WB_DDSFormat::DXT5: fourcc = 0x35545844; break;
        case WB_DDSFormat::BGRA32:
            pf_flags = DDPF_RGB | DDPF_ALPHAPIXELS;
            bits = 32;
            // The masks apply to a little-endian pixel word, so the bytes in a level run blue,
            // green, red, alpha.
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
            masks[3] = 0xFF000000;
            break;
        case WB_DDSFormat::BGR24:
            pf_flags = DDPF_RGB;
            bits = 24;
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
            break;
        case WB_DDSFormat::L8:
            pf_flags = DDPF_LUMINANCE;
            bits = 8;
            masks[0] = 0xFF;
            break;
    }
    // The compressed cases above leave pf_flags at 0; a set code marks them here.
    if (fourcc != 0) pf_flags = DDPF_FOURCC;
    Put(out, 32);
    Put(out, pf_flags);
    Put(out, fourcc);
    Put(out, bits);
    for (uint32_t m : masks) Put(out, m);

    uint32_t caps1 = DDSCAPS_TEXTURE;
    if (image.mipmap_count > 1 || image.cube || image.depth != 0) caps1 |= DDSCAPS_COMPLEX;
    if (image.mipmap_count > 1) caps1 |= DDSCAPS_MIPMAP;
    uint32_t caps2 = 0;
    if (image.cube) caps2 |= DDSCAPS2_CUBEMAP_ALL;
    if (image.depth != 0) caps2 |= DDSCAPS2_VOLUME;
    Put(out, caps1);
    Put(out, caps2);
    // Completes the 124-byte header, so the levels begin at byte 128 after the 4-byte signature.
    out.insert(out.end(), 12, 0);
    for (const auto& level : image.levels) out.insert(out.end(), level.begin(), level.end());
    return out;
}

std::vector<uint8_t> WB_EncodePNG(const uint8_t* pixels, uint32_t width, uint32_t height, int32_t channels) {
    // Entry 0 is a filler that lets the channel count index the table directly; the range check
    // below comes before any lookup.
    static constexpr LodePNGColorType kTypes[5] = {LCT_GREY, LCT_GREY, LCT_GREY_ALPHA, LCT_RGB, LCT_RGBA};
    if (pixels == nullptr || channels < 1 || channels > 4) return {};
    unsigned char* png = nullptr;
    size_t size = 0;
    const unsigned failure = lodepng_encode_memory(&png, &size, pixels, width, height, kTypes[channels], 8);
    std::vector<uint8_t> out;
    if (failure == 0 && png != nullptr) out.assign(png, png + size);
    // The encoder allocates the buffer with malloc by default, so it is released with free once
    // copied; a null pointer is allowed.
    std::free(png);
    return out;
}

bool WB_WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    // The upper limit keeps the size within the int32_t count passed to Write.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu) {
        BPC_SETERROR(BPC_ERR_FILE_WRITE);
        return false;
    }
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) {
        BPC_SETERROR(BPC_ERR_FILE_WRITE);
        return false;
    }
    // A short write keeps the old file and makes Close report it.
    file.Write(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
    return file.Close();
}

bool WB_WritePNG(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height, int32_t channels) {
    return WB_WriteFile(path, WB_EncodePNG(pixels, width, height, channels));
}

bool WB_WriteDDS(const char* path, const WB_DDSImage& image) { return WB_WriteFile(path, WB_EncodeDDS(image)); }

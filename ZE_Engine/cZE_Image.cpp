/** @file cZE_Image.cpp Image surfaces, the DDS and PNG loaders, the vertical flip and the uploads to GL. */
#include "cZE_Image.h"

#include <lodepng.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_File.h"
#include "cZE_GL.h"

namespace {
// The DDPF bits are tested against the pixel format flags of a DDS header, the DDSCAPS2 bits
// against its second capability word.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Packs four characters with the first in the lowest byte, the order of a little-endian word in
// the file: "DXT1" gives 0x31545844. The step through uint8_t keeps a character above 127 from
// being sign-extended over the higher bytes. The code must have at least four characters.
constexpr uint32_t FourCC(const char* code) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24);
}

// Lists the formats that the flip and the size computation know how to handle as 4 x 4 blocks. A
// new compressed format needs its own case in BlockBytes and FlipBlockRow as well.
bool IsCompressedFormat(GLenum format) {
    return format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT || format == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT ||
           format == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

// Anything but DXT1 gets 16, uncompressed formats included, so the answer means something only
// after IsCompressedFormat has said yes.
int32_t BlockBytes(GLenum format) { return format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? 8 : 16; }

// Bytes of one level; 64-bit so that no header can wrap it.
uint64_t LevelBytes(GLenum format, int32_t components, uint64_t width, uint64_t height, uint64_t depth) {
    // Sides are rounded up to whole 4 x 4 blocks. A 5 x 5 DXT1 level takes 2 x 2 blocks of 8
    // bytes, 32 in total, and a 1 x 1 level still takes one full block.
    if (IsCompressedFormat(format))
        return ((width + 3) / 4) * ((height + 3) / 4) * static_cast<uint64_t>(BlockBytes(format)) * depth;
    // The component count doubles as bytes per pixel, because the uncompressed formats accepted
    // here use one byte per channel.
    return width * height * static_cast<uint64_t>(components) * depth;
}

// True when rows of `width` pixels are not a whole number of 32-bit words.
bool RowNeedsByteAlignment(int32_t components, int32_t width) {
    // Widened before the multiplication so that a large width cannot overflow 32 bits.
    const int64_t row = static_cast<int64_t>(components) * width;
    // The left side is the row length rounded up to a multiple of 4. Three components at width 5
    // make 15 bytes, which round to 16, so the answer is true; at width 4 the 12 bytes stay 12 and
    // it is false.
    return (((row * 8 + 31) / 8) & ~int64_t{3}) != row;
}

// Bytes 0..2 of each 4-byte pixel times its alpha, in single precision and truncated; alpha becomes 255.
void Premultiply(cZE_ImageSurface& surface) {
    // The pixels are changed in place, so running this twice on a surface does no further harm:
    // alpha is 255 after the first pass. The original alpha is lost.
    uint8_t* p = surface.GetPixels();
    if (p == nullptr) return;
    const uint64_t pixels = static_cast<uint64_t>(surface.GetWidth()) * static_cast<uint64_t>(surface.GetHeight());
    // Taking the smaller of the two counts keeps the loop inside the buffer when the recorded size
    // is less than width x height x 4.
    const uint64_t count = std::min<uint64_t>(pixels, static_cast<uint64_t>(surface.GetSize()) / 4);
    for (uint64_t i = 0; i < count; ++i, p += 4) {
        // With a channel of 200 and an alpha of 128 the result is 200 x 128 / 255 = 100.39, stored
        // as 100.
        const float alpha = static_cast<float>(p[3]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(static_cast<float>(p[c]) / 255.0f * alpha * 255.0f);
        p[3] = 255;
    }
}

// The last four bytes of a colour block hold the 2-bit indices, one byte per pixel row, so
// reversing them turns the block upside down. The two reference colours in bytes 0 to 3 apply to
// the whole block and must stay put.
void FlipDXTColour(uint8_t* block) { std::reverse(block + 4, block + 8); }

// DXT3 stores 4 bits of alpha per pixel, so a row is two bytes. Row 0 (bytes 0 and 1) trades
// places with row 3 (bytes 6 and 7), and row 1 with row 2; the byte order inside a row is kept, or
// the pixels would also be mirrored sideways.
void FlipDXT3Alpha(uint8_t* block) {
    std::swap(block[0], block[6]);
    std::swap(block[1], block[7]);
    std::swap(block[2], block[4]);
    std::swap(block[3], block[5]);
}

// Bytes 0 and 1 are the two reference alphas and are left alone. The other six bytes hold sixteen
// 3-bit indices, and since a row of 12 bits does not end on a byte boundary, whole bytes cannot
// simply be swapped.
void FlipDXT5Alpha(uint8_t* block) {
    uint64_t bits = 0;
    // Gathers the six bytes into one 48-bit number, lowest byte first, so that row n starts at bit
    // 12 x n.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    uint64_t flipped = 0;
    // Moves row n to place 3 - n: row 0 goes from bits 0-11 to bits 36-47, and row 3 comes down to
    // bits 0-11.
    for (int row = 0; row < 4; ++row) flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(flipped >> (8 * i));
}

// Turns the pixels inside each block of one row upside down; the blocks themselves do not move.
// FlipVertical exchanges the block rows, and both halves are needed for a complete flip.
void FlipBlockRow(uint8_t* row, int32_t blocks, GLenum format) {
    const int32_t size = BlockBytes(format);
    for (int32_t b = 0; b < blocks; ++b) {
        uint8_t* block = row + static_cast<size_t>(b) * static_cast<size_t>(size);
        if (format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT) {
            FlipDXTColour(block);
        } else {
            // DXT3 and DXT5 blocks carry 8 bytes of alpha first and then a colour block laid out
            // like DXT1, hence the offset of 8 for the colour.
            if (format == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT)
                FlipDXT3Alpha(block);
            else
                FlipDXT5Alpha(block);
            FlipDXTColour(block + 8);
        }
    }
}

// The two ranges must not overlap, so callers must not pass the same row twice.
void SwapRows(uint8_t* a, uint8_t* b, size_t bytes) { std::swap_ranges(a, a + bytes, b); }
}  // namespace

// ---- surfaces ----

void cZE_ImageSurface::Reset() {
    width = height = depth = size = 0;
    pixels.clear();
    pixels.shrink_to_fit();
}

// Copies the pixels, so the caller keeps ownership of `data` and may free it afterwards. With null
// data the dimensions and the size are still recorded but no pixels are held.
void cZE_ImageSurface::Create(int32_t w, int32_t h, int32_t d, int32_t bytes, const uint8_t* data) {
    cZE_ImageSurface::Reset();
    width = w;
    height = h;
    depth = d;
    size = bytes;
    if (data != nullptr && bytes > 0) pixels.assign(data, data + bytes);
}

// Drops only the pixels: dimensions and size keep their values, so a non-zero size does not prove
// that pixels are still there. Shrinking asks the vector to give its memory back, which clear()
// alone does not do.
void cZE_ImageSurface::FreePixels() {
    pixels.clear();
    pixels.shrink_to_fit();
}

void cZE_ImageTex::Reset() {
    cZE_ImageSurface::Reset();
    mipmaps.clear();
}

// A new main level makes the old mipmap chain meaningless, so it is dropped too. Mipmaps have to
// be added after this call.
void cZE_ImageTex::Create(int32_t w, int32_t h, int32_t d, int32_t bytes, const uint8_t* data) {
    cZE_ImageSurface::Create(w, h, d, bytes, data);
    mipmaps.clear();
}

// ---- image ----

cZE_Image::cZE_Image() { cZE_Image::Clear(); }

cZE_Image::~cZE_Image() = default;

int32_t cZE_Image::GetTypeID() const { return ZE_TYPEID_Image; }

// Both loaders call this first, so a load that fails does not leave the previous picture behind.
// The size limit is not touched.
void cZE_Image::Clear() {
    // Bits 0 to 17 go back to zero, among them the PNG bit depth (2-7), the kind (8-11) and the
    // component count (12-15).
    flags &= ~((1u << 18) - 1u);
    png_width = png_height = 0;
    spare = 0;
    spare_words[0] = spare_words[1] = 0;
    file_name.Clear();
    format = 0;
    faces.clear();
}

// The field is four bits wide, so a kind has to lie between 0 and 15.
void cZE_Image::SetKind(int32_t kind) { flags = BPC_PutBits(flags, 8, 4, static_cast<uint32_t>(kind)); }

void cZE_Image::SetComponents(int32_t components) {
    flags = BPC_PutBits(flags, 12, 4, static_cast<uint32_t>(components));
}

void cZE_Image::SetPremultiply(bool on) { flags = on ? (flags | FLAG_PREMULTIPLY) : (flags & ~FLAG_PREMULTIPLY); }

bool cZE_Image::IsCompressed() const { return IsCompressedFormat(format); }

// Kinds other than volume and cube fall through to the plain 2D target.
GLenum cZE_Image::TargetOfKind(int32_t kind) {
    if (kind == KIND_VOLUME) return GL_TEXTURE_3D;
    if (kind == KIND_CUBE) return GL_TEXTURE_CUBE_MAP;
    return GL_TEXTURE_2D;
}

int32_t cZE_Image::LoadFromFile(const char* path) {
    cZE_File file;
    file.LoadBinary(path);
    // A fatal error ends the load before the image is touched. A file that merely has no data
    // clears the image instead, and in both cases the current error is returned.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (file.GetData() == nullptr) {
        Clear();
        return BPC_Error().GetCurrent();
    }
    return LoadByName(path, reinterpret_cast<const uint8_t*>(file.GetData()), static_cast<size_t>(file.GetSize()));
}

int32_t cZE_Image::LoadFromMemory(const char* name, const void* data, int32_t size) {
    // The size is tested before the cast below, where a negative value would become a huge size_t.
    // This refusal leaves the present contents of the image as they are.
    if (size <= 0 || data == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cZE_Image", __LINE__);
    return LoadByName(name, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

// The kind is chosen from the name, not from the contents; the loaders check the data themselves.
// The match may be anywhere in the name and ".png" is tried first, so "wall.png.dds" goes to the
// PNG loader. Only ASCII letters are lowered, which keeps the result independent of the locale.
int32_t cZE_Image::LoadByName(const char* name, const uint8_t* data, size_t size) {
    std::string lower = name ? name : "";
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower.find(".png") != std::string::npos) return LoadPNG(data, size);
    if (lower.find(".dds") != std::string::npos) return LoadDDS(data, size);
    // Neither kind: refused, so that the texture does not go on to size and upload nothing.
    Clear();
    BPC_WarningPrintf("cZE_Image --> [%s] is neither a PNG nor a DDS file", name ? name : "");
    return BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cZE_Image", __LINE__);
}

int32_t cZE_Image::LoadDDS(const uint8_t* data, size_t size) {
    Clear();
    if (data == nullptr || size == 0) return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    cBPC_Reader r(data, size);
    if (r.U32("magic") != FourCC("DDS ")) return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    // The fixed header follows the 4-byte magic and is read in file order, so the skipped fields
    // must stay in the sequence. Height comes before width. The reads below cover 112 of the 124
    // bytes; the pixel levels are read later from `r`.
    cBPC_Reader header = r.Sub("header", 124);
    header.Skip("size", 4);
    header.Skip("flags", 4);
    const uint32_t height = header.U32("height");
    const uint32_t width = header.U32("width");
    header.Skip("pitch", 4);
    uint32_t depth = header.U32("depth");
    const uint32_t mipmap_count = header.U32("mipmap count");
    header.Skip("reserved", 44);
    header.Skip("pixel format size", 4);
    const uint32_t pf_flags = header.U32("pixel format flags");
    const uint32_t fourcc = header.U32("fourcc");
    const uint32_t bit_count = header.U32("bit count");
    header.Skip("masks", 16);
    header.Skip("caps1", 4);
    const uint32_t caps2 = header.U32("caps2");
    // One check after all the reads covers both readers, and none of the header values is used
    // before it.
    if (r.Failed() || header.Failed()) {
        BPC_WarningPrintf("cZE_Image --> DDS refused: %s", r.Failed() ? r.Why() : header.Why());
        return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    }
    if (width > static_cast<uint32_t>(size_limit) || height > static_cast<uint32_t>(size_limit) ||
        depth > static_cast<uint32_t>(size_limit)) {
        BPC_WarningPrintf("cZE_Image --> DDS of %u x %u x %u is above the texture size limit", width, height, depth);
        return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    }

    int32_t kind = KIND_FLAT;
    if (caps2 & DDSCAPS2_CUBEMAP) kind = KIND_CUBE;
    // Comes after the cube test, so a header with both bits becomes a volume if it gives a depth.
    // A volume bit with depth 0 does not count.
    if ((caps2 & DDSCAPS2_VOLUME) && depth != 0) kind = KIND_VOLUME;

    GLenum pixel_format = 0;
    int32_t components = 0;
    // An unknown code leaves pixel_format at 0 and is refused below; it does not go on to the
    // uncompressed cases. For the compressed formats the component count plays no part in the
    // level size.
    if (pf_flags & DDPF_FOURCC) {
        if (fourcc == FourCC("DXT1")) {
            pixel_format = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
            components = 3;
        } else if (fourcc == FourCC("DXT3")) {
            pixel_format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
            components = 4;
        } else if (fourcc == FourCC("DXT5")) {
            pixel_format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            components = 4;
        }
    } else if ((pf_flags == (DDPF_RGB | DDPF_ALPHAPIXELS) || pf_flags == DDPF_RGB) && bit_count == 32) {
        pixel_format = GL_BGRA_EXT;
        components = 4;
    } else if (pf_flags == DDPF_RGB && bit_count == 24) {
        pixel_format = GL_BGR_EXT;
        components = 3;
    } else if (bit_count == 8 && (pf_flags & DDPF_PALETTEINDEXED8) == 0) {
        pixel_format = GL_LUMINANCE;
        components = 1;
    }
    if (pixel_format == 0) return BPC_Error().SetError(BPC_ERR_DDS_UNSUPPORTED, "cZE_Image", __LINE__);

    // Flat files may give a depth of 0, which would make every level size come out as 0 bytes.
    if (depth == 0) depth = 1;
    // Each level halves the sides down to 1: a count beyond that chain only makes empty 1 x 1 levels, and a header
    // asking for millions of them would make that many surfaces.
    const uint32_t largest = std::max({width, height, depth});
    // The bit width of the largest side is the length of its halving chain: 256 needs 9 bits and
    // has 9 levels, from 256 down to 1. The outer max allows one level even for a side of 0.
    const auto level_limit = static_cast<uint32_t>(std::max(1, static_cast<int>(std::bit_width(largest))));
    if (mipmap_count > level_limit) {
        BPC_WarningPrintf("cZE_Image --> DDS refused: %u mipmap levels, but a largest side of %u allows %u",
                          mipmap_count, largest, level_limit);
        return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    }
    const int32_t face_count = kind == KIND_CUBE ? 6 : 1;
    const char* refusal = nullptr;
    // The file stores a face with its whole mipmap chain before the next face begins, so the face
    // loop has to be the outer one.
    for (int32_t face = 0; face < face_count && refusal == nullptr; ++face) {
        uint32_t w = width, h = height, d = depth;
        // The main level is read even when the header gives a mipmap count of 0; otherwise the
        // count includes the main level.
        for (uint32_t level = 0; level == 0 || level < mipmap_count; ++level) {
            if (level > 0) {
                // Sides are halved separately and stop at 1, so an 8 x 2 picture goes on as 4 x 1,
                // 2 x 1 and 1 x 1.
                w = std::max<uint32_t>(1, w / 2);
                h = std::max<uint32_t>(1, h / 2);
                d = std::max<uint32_t>(1, d / 2);
            }
            const uint64_t bytes = LevelBytes(pixel_format, components, w, h, d);
            // Compared in 64 bits before the size is narrowed for the read and the surface, and
            // before memory is set aside for the level.
            if (bytes > r.Remaining()) {
                refusal = "a level runs past the end of the file";
                break;
            }
            const uint8_t* pixels = r.Bytes("level", static_cast<size_t>(bytes));
            const auto wi = static_cast<int32_t>(w), hi = static_cast<int32_t>(h), di = static_cast<int32_t>(d);
            const auto si = static_cast<int32_t>(bytes);
            if (level == 0) {
                faces.emplace_back();
                faces.back().Create(wi, hi, di, si, pixels);
            } else {
                cZE_ImageSurface surface;
                surface.Create(wi, hi, di, si, pixels);
                faces.back().AddMipmap(surface);
            }
        }
    }
    if (refusal != nullptr) {
        BPC_WarningPrintf("cZE_Image --> DDS refused: %s", refusal);
        // Faces read before the failure are thrown away, so a truncated file does not leave half a
        // picture.
        Clear();
        return BPC_Error().SetError(BPC_ERR_DDS_LOAD, "cZE_Image", __LINE__);
    }
    // Format, kind and flags are set only after every level has been read, so FLAG_LOADED implies
    // a complete set of faces.
    format = pixel_format;
    SetKind(kind);
    SetComponents(components);
    if (mipmap_count != 0) flags |= FLAG_MIPMAPS;
    flags |= FLAG_LOADED;
    return BPC_Error().GetCurrent();
}

int32_t cZE_Image::LoadPNG(const uint8_t* data, size_t size) {
    Clear();
    if (data == nullptr || size == 0) return BPC_Error().SetError(BPC_ERR_PNG_LOAD, "cZE_Image", __LINE__);
    LodePNGState state;
    lodepng_state_init(&state);
    unsigned width = 0, height = 0;
    // Inspecting reads just the PNG header, so an oversized picture is refused before the decoder
    // allocates memory for its pixels.
    unsigned failure = lodepng_inspect(&width, &height, &state, data, size);
    if (failure == 0 && (width > static_cast<unsigned>(size_limit) || height > static_cast<unsigned>(size_limit)))
        failure = 1;
    unsigned char* decoded = nullptr;
    if (failure == 0) {
        // Asks the decoder to convert to 8-bit RGBA whatever the file holds, which is why the
        // component count and format below are fixed.
        state.info_raw.colortype = LCT_RGBA;
        state.info_raw.bitdepth = 8;
        failure = lodepng_decode(&decoded, &width, &height, &state, data, size);
    }
    // This is the depth of the file's own colour format, not of the decoded pixels. It has to be
    // read before the cleanup resets the state.
    const unsigned bits_per_pixel = lodepng_get_bpp(&state.info_png.color);
    lodepng_state_cleanup(&state);
    if (failure != 0 || decoded == nullptr) {
        // The decoder may have allocated a buffer before failing; freeing a null pointer does
        // nothing.
        std::free(decoded);
        BPC_WarningPrintf("cZE_Image --> PNG refused (%u x %u)", width, height);
        return BPC_Error().SetError(BPC_ERR_PNG_LOAD, "cZE_Image", __LINE__);
    }
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    png_width = static_cast<uint16_t>(width);
    png_height = static_cast<uint16_t>(height);
    // The flag field holds six bits: a 64-bit PNG reads as 63.
    flags = BPC_PutBits(flags, 2, 6, std::min(bits_per_pixel, 63u));
    SetKind(KIND_FLAT);
    SetComponents(4);
    format = GL_RGBA;
    faces.emplace_back();
    // The face takes its copy straight from the decoder's buffer: the font atlas alone is 64 MB of pixels.
    faces.back().Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 1, static_cast<int32_t>(bytes),
                        decoded);
    std::free(decoded);
    flags |= FLAG_LOADED;
    return BPC_Error().GetCurrent();
}

// Works on the first face only. Level 0 is the main picture and level n is mipmap n - 1, so the
// highest valid level equals the mipmap count. Once an upload has released the pixels there is
// nothing left to flip.
void cZE_Image::FlipVertical(int32_t level) {
    if (faces.empty() || level < 0 || level > faces.front().GetMipmapCount()) return;
    cZE_ImageSurface& surface = level == 0 ? faces.front() : faces.front().GetMipmap(level - 1);
    uint8_t* pixels = surface.GetPixels();
    if (pixels == nullptr) return;
    const int32_t depth = std::max(1, surface.GetDepth());
    if (IsCompressed()) {
        const int32_t blocks = (surface.GetWidth() + 3) / 4;
        const int32_t rows = (surface.GetHeight() + 3) / 4;
        const size_t row_bytes = static_cast<size_t>(blocks) * static_cast<size_t>(BlockBytes(format));
        const size_t slice = row_bytes * static_cast<size_t>(rows);
        // The computed size must fit in the surface, or the row pointers below would run past its
        // buffer.
        if (slice * static_cast<size_t>(depth) > static_cast<size_t>(surface.GetSize())) return;
        for (int32_t z = 0; z < depth; ++z) {
            uint8_t* base = pixels + slice * static_cast<size_t>(z);
            // Block rows are exchanged from the outside in, each being flipped internally first. A
            // height of 12 makes three rows: 0 and 2 change places, and row 1 stays where it is.
            // Without the break at the middle row, the second call would undo its flip.
            for (int32_t top = 0, bottom = rows - 1; top <= bottom; ++top, --bottom) {
                FlipBlockRow(base + row_bytes * static_cast<size_t>(top), blocks, format);
                if (top == bottom) break;  // the middle row of an odd count is flipped in place
                FlipBlockRow(base + row_bytes * static_cast<size_t>(bottom), blocks, format);
                SwapRows(base + row_bytes * static_cast<size_t>(top), base + row_bytes * static_cast<size_t>(bottom),
                         row_bytes);
            }
        }
        return;
    }
    const size_t row_bytes = static_cast<size_t>(surface.GetWidth()) * static_cast<size_t>(GetComponents());
    const size_t slice = row_bytes * static_cast<size_t>(surface.GetHeight());
    if (slice * static_cast<size_t>(depth) > static_cast<size_t>(surface.GetSize())) return;
    for (int32_t z = 0; z < depth; ++z) {
        uint8_t* base = pixels + slice * static_cast<size_t>(z);
        // Whole pixel rows need no work inside, so the middle row of an odd height is left alone.
        // The slices of a volume keep their order.
        for (int32_t top = 0, bottom = surface.GetHeight() - 1; top < bottom; ++top, --bottom)
            SwapRows(base + row_bytes * static_cast<size_t>(top), base + row_bytes * static_cast<size_t>(bottom),
                     row_bytes);
    }
}

// Sends one face with its mipmaps to the texture currently bound and releases the pixels level by
// level, so an image can be uploaded only once per load. The result is 1 on every path and says
// nothing about success.
int32_t cZE_Image::Upload2D(int32_t face, GLenum target) {
    if (face < 0 || face >= GetFaceCount()) return 1;
    cZE_ImageTex& main = GetFace(face);
    ZEGL& layer = ZE_GL();
    const ZE_GLDispatch& gl = ZE_GLCalls();
    if (IsCompressed()) {
        const bool can = layer.HasTextureCompression();
        if (can)
            layer.CompressedTexImage2D(target, 0, format, main.GetWidth(), main.GetHeight(), 0, main.GetSize(),
                                       main.GetPixels());
        // Released even if compressed textures are unavailable and nothing was sent. The
        // dimensions survive, as does the mipmap list that the loop walks.
        main.FreePixels();
        for (int32_t i = 0; i < main.GetMipmapCount(); ++i) {
            cZE_ImageSurface& m = main.GetMipmap(i);
            if (can)
                layer.CompressedTexImage2D(target, i + 1, format, m.GetWidth(), m.GetHeight(), 0, m.GetSize(),
                                           m.GetPixels());
            m.FreePixels();
        }
        return 1;
    }
    const int32_t components = GetComponents();
    // Mip levels narrow the rows, so every level decides the alignment, not only the main one.
    bool byte_rows = RowNeedsByteAlignment(components, main.GetWidth());
    for (int32_t i = 0; i < main.GetMipmapCount(); ++i)
        byte_rows = byte_rows || RowNeedsByteAlignment(components, main.GetMipmap(i).GetWidth());
    GLint saved_alignment = 4;
    if (byte_rows) {
        // GL by default expects rows to start at multiples of 4 bytes, while the surfaces are
        // tightly packed: a 15-byte row would be read as 16 and slant the picture. The old value
        // is saved because the setting is global and affects later uploads.
        gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &saved_alignment);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    // Has to come before the upload, since the pixels are changed in place and freed right after
    // it.
    if (GetPremultiply() && components == 4) Premultiply(main);
    // The six face targets are consecutive values, so a range test finds them. Wrap modes belong
    // to the whole cube map and are set through GL_TEXTURE_CUBE_MAP, as a face target is not valid
    // there.
    if (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z) {
        gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
        gl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    }
    // The component count serves as the internal format; GL accepts 1, 3 and 4 there as old-style
    // names for luminance, RGB and RGBA.
    gl.TexImage2D(target, 0, components, main.GetWidth(), main.GetHeight(), 0, format, GL_UNSIGNED_BYTE,
                  main.GetPixels());
    main.FreePixels();
    for (int32_t i = 0; i < main.GetMipmapCount(); ++i) {
        cZE_ImageSurface& m = main.GetMipmap(i);
        gl.TexImage2D(target, i + 1, components, m.GetWidth(), m.GetHeight(), 0, format, GL_UNSIGNED_BYTE,
                      m.GetPixels());
        m.FreePixels();
    }
    if (byte_rows) gl.PixelStorei(GL_UNPACK_ALIGNMENT, saved_alignment);
    return 1;
}

// The faces are taken in GL's order: +X, -X, +Y, -Y, +Z, -Z. A face the image does not have is
// passed over by the range check in Upload2D.
int32_t cZE_Image::UploadCubeMap() {
    for (int32_t face = 0; face < 6; ++face)
        Upload2D(face, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face));
    return 1;
}

// The first face holds the whole volume, one slice after the other. Each level passes its own
// depth, because LoadDDS halves the depth along with the sides.
int32_t cZE_Image::UploadVolume() {
    if (GetFaceCount() == 0) return 1;
    cZE_ImageTex& main = GetFace(0);
    ZEGL& layer = ZE_GL();
    const bool can = IsCompressed() && layer.HasTextureCompression();
    if (can)
        layer.CompressedTexImage3D(GL_TEXTURE_3D, 0, format, main.GetWidth(), main.GetHeight(), main.GetDepth(), 0,
                                   main.GetSize(), main.GetPixels());
    main.FreePixels();
    for (int32_t i = 0; i < main.GetMipmapCount(); ++i) {
        cZE_ImageSurface& m = main.GetMipmap(i);
        if (can)
            layer.CompressedTexImage3D(GL_TEXTURE_3D, i + 1, format, m.GetWidth(), m.GetHeight(), m.GetDepth(), 0,
                                       m.GetSize(), m.GetPixels());
        m.FreePixels();
    }
    return 1;
}

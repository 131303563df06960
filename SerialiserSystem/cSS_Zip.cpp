/** @file cSS_Zip.cpp zlib packing and unpacking of save chunks. */
#include "cSS_Zip.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <new>

void cSS_Zip::Reset() {
    if (work) Release();
    status = STATUS_DONE;
    flags = static_cast<uint8_t>(LEVEL_DEFAULT << 1);
    stream = z_stream{};
}

void cSS_Zip::AllocWork() {
    Release();
    // calloc: the area starts zeroed without touching every page.
    work = static_cast<uint8_t*>(std::calloc(WORK_SIZE, 1));
    work_used = 0;
    status = work ? STATUS_DONE : STATUS_PACK_FAILED;
}

void cSS_Zip::Release() {
    if (work) {
        // The rest of the area was never written and is still zero.
        std::memset(work, 0, work_used);
        std::free(work);
    }
    work = nullptr;
    work_used = 0;
    status = STATUS_DONE;
}

void cSS_Zip::FreeBlock(uint8_t* block) { std::free(block); }

int cSS_Zip::ZlibLevel() const {
    const uint8_t code = GetLevelCode();
    return code <= 9 ? code : Z_DEFAULT_COMPRESSION;
}

uint8_t* cSS_Zip::Finish(uint32_t produced, uint32_t* out_length) {
    // Blocks are 64-byte aligned; aligned_alloc wants a multiple of the alignment.
    const size_t padded = (static_cast<size_t>(produced) + 63) / 64 * 64;
    uint8_t* block = static_cast<uint8_t*>(std::aligned_alloc(64, padded ? padded : 64));
    flags = static_cast<uint8_t>(flags & ~FLAG_BUSY);
    if (block == nullptr) {
        status = STATUS_PACK_FAILED;
        return nullptr;
    }
    std::memcpy(block, work, produced);
    *out_length = produced;
    status = STATUS_DONE;
    return block;
}

// The checks shared by both directions; on success the packer is busy with a fresh stream.
bool cSS_Zip::Begin(const uint8_t* source, uint32_t length, const uint32_t* length_out) {
    if (source == nullptr || length == 0 || length_out == nullptr) {
        status = STATUS_BAD_ARGS;
        return false;
    }
    if (IsBusy()) {
        status = STATUS_BUSY;
        return false;
    }
    if (work == nullptr) {
        status = STATUS_PACK_FAILED;
        return false;
    }
    flags |= FLAG_BUSY;
    stream = z_stream{};
    return true;
}

uint8_t* cSS_Zip::Fail(int32_t failure) {
    flags = static_cast<uint8_t>(flags & ~FLAG_BUSY);
    status = failure;
    return nullptr;
}

void cSS_Zip::PointStream(const uint8_t* source, uint32_t length) {
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = length;
    stream.next_out = work;
    stream.avail_out = WORK_SIZE;
}

uint8_t* cSS_Zip::Compress(const uint8_t* source, uint32_t length, uint32_t* packed_length) {
    if (!Begin(source, length, packed_length)) return nullptr;
    if (deflateInit(&stream, ZlibLevel()) != Z_OK) return Fail(STATUS_PACK_FAILED);
    PointStream(source, length);
    int result = Z_OK;
    // Z_FINISH with room left only stops short when the work area is full.
    while (result == Z_OK && stream.avail_out > 0) result = deflate(&stream, Z_FINISH);
    const uint32_t produced = static_cast<uint32_t>(stream.total_out);
    work_used = produced > work_used ? produced : work_used;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return Fail(STATUS_PACK_FAILED);
    return Finish(produced, packed_length);
}

uint8_t* cSS_Zip::Decompress(const uint8_t* source, uint32_t length, uint32_t* length_in_out) {
    if (!Begin(source, length, length_in_out)) return nullptr;
    if (inflateInit(&stream) != Z_OK) return Fail(STATUS_UNPACK_FAILED);
    PointStream(source, length);
    int result = Z_OK;
    while (result == Z_OK && stream.avail_out > 0 && stream.avail_in > 0) result = inflate(&stream, Z_FINISH);
    const uint32_t produced = static_cast<uint32_t>(stream.total_out);
    work_used = produced > work_used ? produced : work_used;
    const bool area_full = stream.avail_out == 0 && result != Z_STREAM_END;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return Fail(area_full ? STATUS_PACK_FAILED : STATUS_UNPACK_FAILED);
    const uint32_t expected = *length_in_out;
    if (expected != 0 && expected < produced) return Fail(STATUS_UNPACK_FAILED);
    return Finish(produced, length_in_out);
}

uint8_t* cSS_ZipArea::Reserve(size_t n) {
    if (n <= size && bytes) return bytes.get();
    bytes.reset(new (std::nothrow) uint8_t[n]);
    size = bytes ? n : 0;
    return bytes.get();
}

namespace {

// Save chunks are whole in memory on both sides, so the packing goes through a whole-buffer codec: the same zlib
// streams, packed tighter at level 1 and both ways in well under half of zlib's time.
int Codec_Level(int level) { return level >= 0 && level <= 9 ? level : 6; }

}  // namespace

bool cSS_Zip::Pack_Chunk(const uint8_t* source, uint32_t length, int level, cSS_ZipArea& out, uint32_t* packed_length) {
    if (source == nullptr || length == 0 || packed_length == nullptr) return false;
    libdeflate_compressor* packer = libdeflate_alloc_compressor(Codec_Level(level));
    if (packer == nullptr) return false;
    const size_t bound = libdeflate_zlib_compress_bound(packer, length);
    uint8_t* target = bound <= UINT32_MAX ? out.Reserve(bound) : nullptr;
    // Nothing produced means the bound did not hold, which the codec promises never happens.
    const size_t produced = target != nullptr ? libdeflate_zlib_compress(packer, source, length, target, bound) : 0;
    libdeflate_free_compressor(packer);
    if (produced == 0) return false;
    *packed_length = static_cast<uint32_t>(produced);
    return true;
}

bool cSS_Zip::Unpack_Chunk(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
                           uint32_t expected) {
    if (source == nullptr || destination == nullptr || length == 0 || expected > capacity) return false;
    libdeflate_decompressor* unpacker = libdeflate_alloc_decompressor();
    if (unpacker == nullptr) return false;
    // Exactly `expected` bytes are offered and no count is asked back: a stream that ends short fails, and so does
    // one that would write past them.
    const libdeflate_result result = libdeflate_zlib_decompress(unpacker, source, length, destination, expected, nullptr);
    libdeflate_free_decompressor(unpacker);
    return result == LIBDEFLATE_SUCCESS;
}

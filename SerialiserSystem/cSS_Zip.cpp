/** @file cSS_Zip.cpp zlib packing and unpacking of save chunks. */
#include "cSS_Zip.h"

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

bool cSS_Zip::Pack_Chunk(const uint8_t* source, uint32_t length, int level, cSS_ZipArea& out, uint32_t* packed_length) {
    if (source == nullptr || length == 0 || packed_length == nullptr) return false;
    z_stream packer{};
    if (deflateInit(&packer, level) != Z_OK) return false;
    // The bound fits the whole stream, so one call with Z_FINISH ends it.
    const uLong bound = deflateBound(&packer, length);
    uint8_t* target = bound <= UINT32_MAX ? out.Reserve(bound) : nullptr;
    int result = Z_MEM_ERROR;
    if (target != nullptr) {
        packer.next_in = const_cast<Bytef*>(source);
        packer.avail_in = length;
        packer.next_out = target;
        packer.avail_out = static_cast<uInt>(bound);
        result = deflate(&packer, Z_FINISH);
    }
    const uLong produced = packer.total_out;
    deflateEnd(&packer);
    if (result != Z_STREAM_END) return false;
    *packed_length = static_cast<uint32_t>(produced);
    return true;
}

bool cSS_Zip::Unpack_Chunk(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
                           uint32_t expected) {
    if (source == nullptr || destination == nullptr || length == 0 || expected > capacity) return false;
    z_stream unpacker{};
    if (inflateInit(&unpacker) != Z_OK) return false;
    unpacker.next_in = const_cast<Bytef*>(source);
    unpacker.avail_in = length;
    // The whole capacity is offered: a stream longer than announced shows as output past `expected`.
    unpacker.next_out = destination;
    unpacker.avail_out = capacity;
    int result = Z_OK;
    while (result == Z_OK) result = inflate(&unpacker, Z_FINISH);
    const uLong produced = unpacker.total_out;
    inflateEnd(&unpacker);
    return result == Z_STREAM_END && produced == expected;
}

/** @file cSS_Zip.h zlib packing of one save chunk through a 20 MB work area. */
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Bytes that grow on demand and are kept for the next chunk; new bytes are not cleared, since zlib or the
// file writes them before anything reads them.
class cSS_ZipArea {
public:
    // At least n bytes, the old contents gone; null when they cannot be had.
    uint8_t* Reserve(size_t n);
    uint8_t* Data() const { return bytes.get(); }
    void Release() {
        bytes.reset();
        size = 0;
    }

private:
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

// Short-lived: one object per chunk. Blocks returned by Compress and Decompress belong to the caller,
// who releases them with cSS_Zip::FreeBlock.
class cSS_Zip {
public:
    static constexpr uint32_t WORK_SIZE = 20971520;
    static constexpr uint8_t LEVEL_DEFAULT = 10;  // level code for zlib's default level

    enum : int32_t {
        STATUS_DONE = 1,
        STATUS_BAD_ARGS = 2,
        STATUS_BUSY = 3,
        STATUS_PACK_FAILED = 4,  // also: the output does not fit the work area
        STATUS_UNPACK_FAILED = 5,
    };

    cSS_Zip() { Reset(); }
    ~cSS_Zip() { Release(); }
    cSS_Zip(const cSS_Zip&) = delete;
    cSS_Zip& operator=(const cSS_Zip&) = delete;

    void Reset();
    void AllocWork();
    uint8_t* Compress(const uint8_t* source, uint32_t length, uint32_t* packed_length);
    // `length_in_out` holds the expected length (0: any) and receives the actual one.
    uint8_t* Decompress(const uint8_t* source, uint32_t length, uint32_t* length_in_out);
    void Release();
    static void FreeBlock(uint8_t* block);

    // The serialiser's own path, without the work area or a copy: a whole chunk packed at a zlib `level`
    // (Z_DEFAULT_COMPRESSION or 0-9) into `out`, or a zlib stream of any level unpacked straight into
    // `destination`, true only when the stream ends there with exactly `expected` bytes.
    static bool Pack_Chunk(const uint8_t* source, uint32_t length, int level, cSS_ZipArea& out, uint32_t* packed_length);
    static bool Unpack_Chunk(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
                             uint32_t expected);

    int32_t GetStatus() const { return status; }
    bool IsBusy() const { return (flags & FLAG_BUSY) != 0; }
    uint8_t GetLevelCode() const { return static_cast<uint8_t>((flags >> 1) & 0x0F); }

private:
    static constexpr uint8_t FLAG_BUSY = 0x01;

    bool Begin(const uint8_t* source, uint32_t length, const uint32_t* length_out);
    void PointStream(const uint8_t* source, uint32_t length);
    uint8_t* Fail(int32_t failure);
    uint8_t* Finish(uint32_t produced, uint32_t* out_length);
    int ZlibLevel() const;

    uint8_t* work = nullptr;
    uint32_t work_used = 0;  // high-water mark, so Release zeroes only what was written
    z_stream stream{};
    int32_t status = STATUS_DONE;
    uint8_t flags = 0;
};

/** @file cBPC_Reader.h Bounded little-endian reader over a byte span: named fields, first failure kept. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BPC_Bytes.h"
#include "cBPC_FieldCursor.h"

// Reads the fields of a file, save block or record in order, each named by the caller:
//
//     cBPC_Reader r(data, size);
//     const uint32_t id = r.U32("id");
//     const int32_t position = r.I32In("position", 1, 18);
//     cBPC_Reader record = r.Sub("record", 24);      // the next 24 bytes, as a reader of their own
//     const std::string name = record.Text("name", 16);
//     if (r.Failed() || record.Failed()) { BPC_WarningPrintf("... refused: %s", r.Why()); return BPC_SETERROR(...); }
//
// Every read is checked against the span; nothing is ever read outside it. The first failure (a read past
// the end, a value outside its range, a count the bytes cannot hold, or a caller's Fail) is kept with the
// field's name and byte, and every later read returns zeros and moves nothing, so a loader reads a whole
// record and checks once. Field names are kept by pointer: pass string literals.
// A sub-reader is independent: its failures are its own, and it numbers bytes as in the whole span.
class cBPC_Reader : public cBPC_FieldCursor {
public:
    cBPC_Reader() = default;
    // A null `data` with a size reads as empty (every read fails).
    cBPC_Reader(const uint8_t* data, size_t size) : cBPC_FieldCursor(data ? size : 0), data(data) {}

    uint8_t U8(const char* field) {
        const uint8_t* p = Take(field, 1);
        return p ? p[0] : 0;
    }
    uint16_t U16(const char* field) {
        const uint8_t* p = Take(field, 2);
        return p ? BPC_GetU16(p) : 0;
    }
    uint32_t U32(const char* field) {
        const uint8_t* p = Take(field, 4);
        return p ? BPC_GetU32(p) : 0;
    }
    int32_t I32(const char* field) { return static_cast<int32_t>(U32(field)); }
    // A NaN or infinite value fails with the field's name and reads as 0: no file or save holds one.
    float F32(const char* field);
    // A value outside lo..hi (inclusive) fails with the field's name and reads as 0.
    int32_t I32In(const char* field, int32_t lo, int32_t hi);
    uint32_t U32In(const char* field, uint32_t lo, uint32_t hi);
    float F32In(const char* field, float lo, float hi);
    // A float at byte `offset` of this span, for records laid out by offset; the position moves past it.
    float F32At(const char* field, size_t offset) {
        Seek(field, offset);
        return F32(field);
    }
    float F32InAt(const char* field, size_t offset, float lo, float hi) {
        Seek(field, offset);
        return F32In(field, lo, hi);
    }

    // A fixed text field of `length` bytes, up to its terminator or its end.
    std::string Text(const char* field, size_t length);
    // The next n bytes in place, or null (failed) when fewer remain.
    const uint8_t* Bytes(const char* field, size_t n) { return Take(field, n); }
    // Copies the next n bytes; on failure `out` is zero-filled.
    void CopyBytes(const char* field, void* out, size_t n);
    void Skip(const char* field, size_t n) { Take(field, n); }
    // The next n bytes as a reader of their own; an empty reader with this one's failure when fewer remain.
    cBPC_Reader Sub(const char* field, size_t n);
    // Moves to byte `offset` of this span (0..size); beyond it fails.
    void Seek(const char* field, size_t offset);

    // A u32 count of items of `each` bytes that must fit in the bytes after it; 0 (failed) when they do not.
    uint32_t CountOf(const char* field, size_t each);
    // True when `count` items of `each` bytes fit in what remains; otherwise fails with the field's name.
    bool Holds(const char* field, uint64_t count, size_t each);
    // Records a failure the caller found (a wrong tag, an unknown kind); the first failure stays.
    void Fail(const char* field, const char* why);

    // Failed(), IsOK(), FailedField(), Why() (e.g. `"record count" at byte 8: needs 4 bytes, 2 left`),
    // Position(), Size(), Remaining() and AtEnd() come from cBPC_FieldCursor.
    const uint8_t* Data() const { return data; }

private:
    const uint8_t* Take(const char* field, size_t n) {
        size_t at = 0;
        return Advance(field, n, at) ? data + at : nullptr;
    }
    template <class T>
    T Ranged(const char* field, size_t at, T value, T lo, T hi);

    const uint8_t* data = nullptr;
};

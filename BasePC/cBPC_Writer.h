/** @file cBPC_Writer.h Bounded little-endian writer over a byte span, the mirror of cBPC_Reader. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BPC_Bytes.h"
#include "cBPC_FieldCursor.h"

// Writes the fields of a record or block in order, each named by the caller, into bytes the caller owns:
//
//     uint8_t record[24] = {};
//     cBPC_Writer w(record, sizeof record);
//     w.PutU32("id", id);
//     w.PutText("name", 16, name);
//     if (w.Failed()) { BPC_WarningPrintf("... not written: %s", w.Why()); ... }
//
// Nothing is written outside the span. The first write that does not fit fails with the field's name and
// byte; it and every later write change nothing, so a writer writes a whole record and checks once.
// Field names are kept by pointer: pass string literals.
class cBPC_Writer : public cBPC_FieldCursor {
public:
    cBPC_Writer() = default;
    cBPC_Writer(uint8_t* data, size_t size) : cBPC_FieldCursor(data ? size : 0), data(data) {}

    void PutU8(const char* field, uint8_t value) {
        if (uint8_t* p = Take(field, 1)) p[0] = value;
    }
    void PutU16(const char* field, uint16_t value) {
        if (uint8_t* p = Take(field, 2)) BPC_PutU16(p, value);
    }
    void PutU32(const char* field, uint32_t value) {
        if (uint8_t* p = Take(field, 4)) BPC_PutU32(p, value);
    }
    void PutI32(const char* field, int32_t value) {
        if (uint8_t* p = Take(field, 4)) BPC_PutI32(p, value);
    }
    void PutF32(const char* field, float value) {
        if (uint8_t* p = Take(field, 4)) BPC_PutF32(p, value);
    }
    // A fixed text field of `length` bytes: as many characters as fit, the rest zero.
    void PutText(const char* field, size_t length, const char* text);
    void PutBytes(const char* field, const void* bytes, size_t n);
    // n zero bytes (a reserved or unused field).
    void PutZeros(const char* field, size_t n);
    // The next n bytes as a writer of their own; an empty writer with this one's failure when fewer remain.
    cBPC_Writer Sub(const char* field, size_t n);

    // Failed(), IsOK(), FailedField(), Why(), Position(), Size(), Remaining() and AtEnd() come from
    // cBPC_FieldCursor.

private:
    uint8_t* Take(const char* field, size_t n) {
        size_t at = 0;
        return Advance(field, n, at) ? data + at : nullptr;
    }

    uint8_t* data = nullptr;
};

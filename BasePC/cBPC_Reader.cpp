/** @file cBPC_Reader.cpp Bounded reader: ranged values, texts, sub-spans and counts. */
#include "cBPC_Reader.h"

#include <cstring>

namespace {
// Reads typed fields from a span of bytes and checks values, lengths and counts before the caller
// uses them. The position is saved before a field is read, so that a range error can name where
// the field began. After a failure the value readers return zero or an empty result, so a caller
// can read several fields and test for failure once at the end.
std::string DoNotFit(uint64_t count, size_t each, size_t left) {
    return std::to_string(count) + " items of " + std::to_string(each) + " bytes do not fit in the " +
           std::to_string(left) + " bytes left";
}
}  // namespace

template <class T>
T cBPC_Reader::Ranged(const char* field, size_t at, T value, T lo, T hi) {
    // The 0 returned after a failure may itself lie outside lo..hi, so callers must test for
    // failure before relying on the range.
    if (Failed()) return 0;
    if (value < lo || value > hi) {
        FailAt(field, at, std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return 0;
    }
    return value;
}

int32_t cBPC_Reader::I32In(const char* field, int32_t lo, int32_t hi) {
    const size_t at = pos;
    return Ranged(field, at, I32(field), lo, hi);
}

uint32_t cBPC_Reader::U32In(const char* field, uint32_t lo, uint32_t hi) {
    const size_t at = pos;
    return Ranged(field, at, U32(field), lo, hi);
}

float cBPC_Reader::F32(const char* field) {
    const size_t at = pos;
    const uint8_t* p = Take(field, 4);
    if (p == nullptr) return 0.0f;
    const float value = BPC_GetF32(p);
    if (const char* why = BPC_NotFiniteWhy(value)) {
        FailAt(field, at, why);
        return 0.0f;
    }
    return value;
}

float cBPC_Reader::F32In(const char* field, float lo, float hi) {
    const size_t at = pos;
    // F32 refuses NaN, which no range comparison would catch.
    return Ranged(field, at, F32(field), lo, hi);
}

std::string cBPC_Reader::Text(const char* field, size_t length) {
    const uint8_t* p = Take(field, length);
    if (p == nullptr) return std::string();
    const char* text = reinterpret_cast<const char*>(p);
    // The full length is consumed, but the text ends at its first zero byte: "abc" padded to 8
    // bytes gives 3 characters, and 8 bytes without a zero give all 8.
    return std::string(text, strnlen(text, length));
}

void cBPC_Reader::CopyBytes(const char* field, void* out, size_t n) {
    // Taken even when `out` is null, which skips the bytes. After a failed read the output is
    // zeroed instead of keeping old contents.
    const uint8_t* p = Take(field, n);
    if (n == 0 || out == nullptr) return;
    if (p)
        std::memcpy(out, p, n);
    else
        std::memset(out, 0, n);
}

cBPC_Reader cBPC_Reader::Sub(const char* field, size_t n) {
    const size_t at = pos;
    const uint8_t* p = Take(field, n);
    cBPC_Reader sub(p, p ? n : 0);
    sub.StartSub(*this, at, p != nullptr);
    return sub;
}

void cBPC_Reader::Seek(const char* field, size_t offset) {
    if (Failed()) return;
    // An offset equal to the size is allowed and leaves nothing to read.
    if (offset > size) {
        FailAt(field, pos, "cannot move to offset " + std::to_string(offset) + " of " + std::to_string(size) + " bytes");
        return;
    }
    pos = offset;
}

bool cBPC_Reader::Holds(const char* field, uint64_t count, size_t each) {
    if (Failed()) return false;
    // Divided rather than multiplied, so a huge count cannot wrap round to a small product.
    const size_t left = size - pos;
    // With 10 bytes left and items of 4, 10 / 4 gives 2, so a count of 3 is refused. An item size
    // of zero skips the test and the division.
    if (each != 0 && count > left / each) {
        FailAt(field, pos, DoNotFit(count, each, left));
        return false;
    }
    return true;
}

uint32_t cBPC_Reader::CountOf(const char* field, size_t each) {
    const size_t at = pos;
    const uint32_t count = U32(field);
    if (Failed()) return 0;
    // Measured after the count itself has been read, so its own bytes are not included.
    const size_t left = size - pos;
    if (each != 0 && count > left / each) {
        FailAt(field, at, DoNotFit(count, each, left));
        return 0;
    }
    return count;
}

void cBPC_Reader::Fail(const char* field, const char* why_text) { FailAt(field, pos, why_text ? why_text : "refused"); }

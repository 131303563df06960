/** @file cBPC_Writer.cpp Bounded writer: texts, raw bytes and sub-spans. */
#include "cBPC_Writer.h"

#include <cstring>

// Fills the span that Take returns and writes nothing when it is null. Missing sources become
// zeros, as does the tail of a short text. A text as long as its field gets no terminator.
void cBPC_Writer::PutText(const char* field, size_t length, const char* text) {
    uint8_t* p = Take(field, length);
    if (p == nullptr || length == 0) return;
    std::memset(p, 0, length);
    if (text != nullptr) std::memcpy(p, text, strnlen(text, length));
}

void cBPC_Writer::PutBytes(const char* field, const void* bytes, size_t n) {
    uint8_t* p = Take(field, n);
    if (p == nullptr || n == 0) return;
    if (bytes != nullptr)
        std::memcpy(p, bytes, n);
    else
        std::memset(p, 0, n);
}

void cBPC_Writer::PutZeros(const char* field, size_t n) {
    uint8_t* p = Take(field, n);
    if (p != nullptr && n != 0) std::memset(p, 0, n);
}

cBPC_Writer cBPC_Writer::Sub(const char* field, size_t n) {
    const size_t at = pos;
    uint8_t* p = Take(field, n);
    // A refused span yields a sub-writer of size 0.
    cBPC_Writer sub(p, p ? n : 0);
    sub.StartSub(*this, at, p != nullptr);
    return sub;
}

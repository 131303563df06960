/** @file cR2_Stoc.cpp R2 string tables. */
#include "cR2_Stoc.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_String.h"

// Keeps a private copy of a string table and reads its entries by byte offset. SetData takes the
// bytes and counts entries by stepping over each stored length; GetText and GetHash then check an
// offset against `used` before they read. An entry holds a 4-byte hash, a 2-byte length at 4 and
// its text from 8.
int32_t cR2_HashName(const char* text) { return cBPC_String::Hash(text); }

// The owner is not copied, so a copy made for another system needs SetOwner.
void cR2_Stoc::CopyTo(cR2_Stoc& other) const {
    if (&other == this) return;
    other.capacity = capacity;
    other.bytes = bytes;
    other.used = used;
    other.entry_count = entry_count;
}

cR2_Stoc* cR2_Stoc::Clone() const {
    auto* copy = new cR2_Stoc(owner);
    CopyTo(*copy);
    return copy;
}

void cR2_Stoc::Assign(const cR2_Stoc& other) {
    if (&other == this) return;
    Clear();
    other.CopyTo(*this);
}

void cR2_Stoc::Clear() {
    bytes.clear();
    used = 0;
    entry_count = 0;
}

bool cR2_Stoc::SetData(int32_t n, const uint8_t* data) {
    if (data == nullptr || n <= 0) return false;
    Clear();
    // One zero byte past the data, so a text at the table's end is terminated.
    bytes.assign(data, data + n);
    bytes.push_back(0);
    used = n;
    // A length of 0 ends the count, since the step would never move on.
    for (int64_t at = 0; at + 6 <= used; ++entry_count) {
        const uint16_t length = BPC_GetU16(&bytes[static_cast<size_t>(at) + 4]);
        if (length == 0) break;
        at += length;
    }
    return true;
}

const char* cR2_Stoc::GetText(int32_t offset) const {
    if (offset < 0 || offset >= used) return nullptr;
    const int64_t start = static_cast<int64_t>(offset) + 8;
    if (start >= used) return nullptr;
    // The search stops at `used`, so the extra zero byte does not count: in a 12-byte table,
    // offset 0 searches bytes 8 to 11.
    const void* nul = std::memchr(&bytes[static_cast<size_t>(start)], 0, static_cast<size_t>(used - start));
    if (nul == nullptr) return nullptr;  // unterminated: the text would run into the next part
    return reinterpret_cast<const char*>(&bytes[static_cast<size_t>(start)]);
}

int32_t cR2_Stoc::GetHash(int32_t offset) const {
    if (offset < 0 || static_cast<int64_t>(offset) + 4 > used) return 0;
    return BPC_GetI32(&bytes[static_cast<size_t>(offset)]);
}

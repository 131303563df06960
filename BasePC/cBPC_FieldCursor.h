/** @file cBPC_FieldCursor.h Position and first failure shared by the bounded reader and writer. */
#pragma once

#include <cstddef>
#include <string>

// Where the next field goes in a span, and the first field that failed with its message.
// Bytes are numbered as in the outermost span, so a sub-span's messages point into the whole file.
class cBPC_FieldCursor {
public:
    bool Failed() const { return failed_field != nullptr; }
    bool IsOK() const { return failed_field == nullptr; }
    // The first failing field's name ("" when none) and the whole message ("" when none).
    const char* FailedField() const { return failed_field ? failed_field : ""; }
    const char* Why() const { return why.c_str(); }

    size_t Position() const { return pos; }
    size_t Size() const { return size; }
    size_t Remaining() const { return size - pos; }
    bool AtEnd() const { return pos == size; }

protected:
    cBPC_FieldCursor() = default;
    explicit cBPC_FieldCursor(size_t size) : size(size) {}

    // Moves past n bytes and returns the byte they start at; false (failed) when fewer remain.
    bool Advance(const char* field, size_t n, size_t& at) {
        if (failed_field != nullptr) return false;
        if (n > size - pos) {
            Short(field, n);
            return false;
        }
        at = pos;
        pos += n;
        return true;
    }
    // The first failure stays; `at` is a byte of this span.
    void FailAt(const char* field, size_t at, const std::string& text);
    void Short(const char* field, size_t n);
    // A sub-span starting at byte `at` of this one, carrying this cursor's failure when `ok` is false.
    void StartSub(const cBPC_FieldCursor& parent, size_t at, bool ok);

    size_t size = 0;
    size_t pos = 0;

private:
    size_t origin = 0;
    const char* failed_field = nullptr;
    std::string why;
};

/** @file cBPC_FieldCursor.cpp The failure message of a bounded reader or writer. */
#include "cBPC_FieldCursor.h"

void cBPC_FieldCursor::FailAt(const char* field, size_t at, const std::string& text) {
    if (failed_field != nullptr) return;
    failed_field = (field != nullptr && field[0] != '\0') ? field : "?";
    why = std::string("\"") + failed_field + "\" at byte " + std::to_string(origin + at) + ": " + text;
}

void cBPC_FieldCursor::Short(const char* field, size_t n) {
    FailAt(field, pos, "needs " + std::to_string(n) + " bytes, " + std::to_string(size - pos) + " left");
}

void cBPC_FieldCursor::StartSub(const cBPC_FieldCursor& parent, size_t at, bool ok) {
    origin = parent.origin + at;
    if (!ok) {
        // The parent's failure, word for word: whichever one the caller checks names the same field.
        failed_field = parent.failed_field;
        why = parent.why;
    }
}

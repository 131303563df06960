/** @file cZE_File.cpp Whole-file loads through the platform file class and the sequential read. */
#include "cZE_File.h"

#include <cstdlib>

#include "cBPC_Error.h"
#include "cBPC_File.h"

namespace {
// Loads a file whole into one heap buffer, then serves it in place through the data pointer or
// piecewise through Read, which moves a cursor. Each load releases the previous buffer, lets a
// local cBPC_File read the file and takes over its detached buffer. Errors go to the shared error
// object with a number supplied by the failing step.
int32_t Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZE_File", line); }
}  // namespace

void cZE_File::Release() {
    if (data != nullptr && (flags & FLAG_OWNED)) std::free(data);
    data = nullptr;
    // The empty state counts as owned; with no data there is nothing to free.
    flags |= FLAG_OWNED;
    size = 0;
    position = 0;
}

int32_t cZE_File::TakeOver(cBPC_File& file, int32_t buffer_line) {
    const int32_t length = file.GetSize();
    char* taken = file.DetachBuffer();
    if (taken == nullptr) return Raise(BPC_ERR_FILE_LOAD, buffer_line);
    // Release passes this pointer to std::free, so it must come from malloc.
    data = taken;
    size = length;
    position = 0;
    flags |= FLAG_OWNED;
    return BPC_Error().GetCurrent();
}

int32_t cZE_File::Load(const char* path, int32_t mode, int32_t open_line, int32_t read_line, int32_t buffer_line) {
    Release();
    // A null path would make the file class fall back to its stored (empty) path.
    if (path == nullptr || path[0] == '\0') return Raise(BPC_ERR_FILE_LOAD, open_line);
    cBPC_File file;
    if (file.Open(path, mode) == nullptr) return Raise(BPC_ERR_FILE_LOAD, open_line);
    if (file.ReadAll() == nullptr) return Raise(BPC_ERR_FILE_LOAD, read_line);
    return TakeOver(file, buffer_line);
}

int32_t cZE_File::LoadBinary(const char* path) { return Load(path, BPC_FILE_READ_BINARY, 151, 152, 157); }

int32_t cZE_File::LoadText(const char* path) { return Load(path, BPC_FILE_READ_TEXT, 174, 175, 180); }

int32_t cZE_File::LoadNamed(const char* path) {
    Release();
    if (path == nullptr || path[0] == '\0') return Raise(BPC_ERR_FILE_LOAD, 198);
    cBPC_File file;
    file.SetPath(path);
    if (file.ReadAll() == nullptr) return Raise(BPC_ERR_FILE_LOAD, 198);
    return TakeOver(file, 221);
}

int32_t cZE_File::Read(void* dst, int32_t length) {
    if (data == nullptr) return Raise(BPC_ERR_FILE_LOAD, 259);
    if (dst == nullptr || length <= 0) return BPC_Error().GetCurrent();
    char* out = static_cast<char*>(dst);
    int32_t copied = 0;
    while (position < size && copied < length) out[copied++] = data[position++];
    // Taking the last byte already counts as the end: reading 10 bytes from a 10-byte file fills
    // the request and still raises BPC_ERR_EOF, and the next read copies nothing and raises it
    // again.
    if (position >= size) return Raise(BPC_ERR_EOF, copied == 0 ? 260 : 268);
    return BPC_Error().GetCurrent();
}

/** @file cZE_File.h The engine's whole-file buffer: load a file at once, parse in place or read on. */
#pragma once

#include <cstdint>

#include "cZE_Base.h"

class cBPC_File;

class cZE_File : public cZE_Base {
public:
    cZE_File() = default;
    ~cZE_File() override { Release(); }

    const char* GetTypeName() const override { return "ZEFILE"; }

    // Frees an owned buffer; a second call does nothing.
    void Release();
    // Each load returns the current error index; a failed load leaves no data (BPC_ERR_FILE_LOAD).
    int32_t LoadBinary(const char* path);
    int32_t LoadText(const char* path);
    int32_t LoadNamed(const char* path);
    // Copies up to length bytes from the read position; reaching the end raises BPC_ERR_EOF (severity 1),
    // and nothing past the buffer is ever copied.
    int32_t Read(void* dst, int32_t length);

    const char* GetData() const { return data; }
    int32_t GetSize() const { return size; }
    int32_t GetPosition() const { return position; }
    bool IsOwned() const { return (flags & FLAG_OWNED) != 0; }

private:
    static constexpr int32_t FLAG_OWNED = 1;

    int32_t Load(const char* path, int32_t mode, int32_t open_line, int32_t read_line, int32_t buffer_line);
    int32_t TakeOver(cBPC_File& file, int32_t buffer_line);

    int32_t flags = FLAG_OWNED;
    char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};

/** @file cZE_FBO_Heap.h A pool of equal frame buffers, made and cleared together. */
#pragma once

#include <cstdint>
#include <memory>

#include "cBPC_String.h"
#include "cZE_FrameBuffer_GL.h"

class cZE_FBO_Heap {
public:
    cZE_FBO_Heap() = default;
    virtual ~cZE_FBO_Heap() { cZE_FBO_Heap::Reset(); }
    cZE_FBO_Heap(const cZE_FBO_Heap&) = delete;
    cZE_FBO_Heap& operator=(const cZE_FBO_Heap&) = delete;

    // Destroys the buffers and forgets size, samples and name.
    virtual void Reset();
    // Makes `count` buffers of this size, chained in order and each cleared to opaque black. A count of 0 or
    // less or no name is BPC_ERR_GENERIC. Returns the current error index.
    int32_t Initialise(int32_t count, const char* name, float width, float height, float samples);

    bool IsInitialised() const { return (flags & FLAG_INITIALISED) != 0; }
    int32_t GetCount() const { return count; }
    int32_t GetInUse() const { return in_use; }
    cZE_FrameBuffer_GL* GetBuffer(int32_t i) const { return i >= 0 && i < count ? &buffers[static_cast<size_t>(i)] : nullptr; }
    cZE_FrameBuffer_GL* GetFirstFree() const { return first_free; }
    const cBPC_String& GetName() const { return name; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetSamples() const { return samples; }

private:
    static constexpr uint32_t FLAG_INITIALISED = 1;

    uint32_t flags = 0;
    std::unique_ptr<cZE_FrameBuffer_GL[]> buffers;
    cZE_FrameBuffer_GL* first_free = nullptr;
    int32_t in_use = 0;
    float width = 0.0f;
    float height = 0.0f;
    float samples = 0.0f;
    int32_t count = 0;
    cBPC_String name;
};

/** @file cZE_FBO_Heap.cpp Frame-buffer pools: made together, chained, cleared once. */
#include "cZE_FBO_Heap.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

// Builds a set of equal frame buffers in one array and links them in index order through their
// previous and next pointers, with first_free at the front. Initialise empties an already
// initialised pool first, then creates and clears each buffer in turn and sets the flag last.
// Reset destroys the array, so pointers obtained from GetBuffer or GetFirstFree dangle after it.
void cZE_FBO_Heap::Reset() {
    buffers.reset();
    first_free = nullptr;
    in_use = 0;
    count = 0;
    name.Clear();
    width = height = samples = 0.0f;
    flags &= ~FLAG_INITIALISED;
}

int32_t cZE_FBO_Heap::Initialise(int32_t wanted, const char* pool_name, float w, float h, float sample_count) {
    if (wanted <= 0 || pool_name == nullptr || pool_name[0] == '\0')
        return BPC_Error().SetError(BPC_ERR_GENERIC, "cZE_FBO_Heap", __LINE__);
    if (IsInitialised()) Reset();
    name.Set(pool_name);
    buffers = std::make_unique<cZE_FrameBuffer_GL[]>(static_cast<size_t>(wanted));
    count = wanted;
    width = w;
    height = h;
    samples = sample_count;
    first_free = &buffers[0];
    in_use = 0;
    for (int32_t i = 0; i < count; ++i) {
        buffers[static_cast<size_t>(i)].previous = i > 0 ? &buffers[static_cast<size_t>(i - 1)] : nullptr;
        buffers[static_cast<size_t>(i)].next = i + 1 < count ? &buffers[static_cast<size_t>(i + 1)] : nullptr;
    }
    ZEGL& layer = ZE_GL();
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined: -5 gives 0 and 70000 gives 65535.
    const auto whole = [](float v) { return static_cast<int32_t>(std::clamp(v, 0.0f, 65535.0f)); };
    for (int32_t i = 0; i < count; ++i) {
        cZE_FrameBuffer_GL& buffer = buffers[static_cast<size_t>(i)];
        buffer.Create(whole(width), whole(height), samples);
        if (BPC_ISFATAL()) BPC_Printf("Problem Initialising FBO in Allocator List [%d] [%d]\n", whole(width), whole(height));
        layer.PushRenderTarget(&buffer);
        layer.SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
        layer.ClearRenderTarget();
        layer.PopRenderTarget();
    }
    flags |= FLAG_INITIALISED;
    return BPC_Error().GetCurrent();
}

/** @file cZE_FBO_System.h The engine's frame-buffer pools: twenty, which nothing in the game fills. */
#pragma once

#include <array>
#include <cstdint>

#include "ZE_ResetStamp.h"
#include "cZE_FBO_Heap.h"

/* Keeps an array of frame-buffer pools beside an initialised flag that callers raise through
   MarkInitialised; Reset lowers the flag and takes a new stamp, but leaves the pools' contents
   alone. */
class cZE_FBO_System {
public:
    static constexpr int32_t POOL_COUNT = 20;

    void Reset() {
        flags &= ~FLAG_INITIALISED;
        reset_stamp = ZE_NextResetStamp();
    }
    void MarkInitialised() { flags |= FLAG_INITIALISED; }
    bool IsInitialised() const { return (flags & FLAG_INITIALISED) != 0; }
    const std::array<cZE_FBO_Heap, POOL_COUNT>& GetPools() const { return pools; }
    /* The index is not checked, so it must lie in 0 to 19. */
    cZE_FBO_Heap& GetPool(int32_t i) { return pools[static_cast<size_t>(i)]; }
    int32_t GetResetStamp() const { return reset_stamp; }

private:
    static constexpr int32_t FLAG_INITIALISED = 1;
    int32_t flags = 0;
    std::array<cZE_FBO_Heap, POOL_COUNT> pools{};
    int32_t reset_stamp = 0;
};

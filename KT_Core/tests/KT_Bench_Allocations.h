/** @file KT_Bench_Allocations.h The benchmarks' count of allocations: the global operator new replaced. Include it from one file of a benchmark binary only. */
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_world {
inline std::atomic<int64_t> allocations{0};
}  // namespace bench_world

// Kept out of line: inlined into their callers, GCC takes the malloc and free inside for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench_world::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

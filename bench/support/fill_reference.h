#pragma once
// The physical limit the paint benchmarks are set against: one solid fill
// of a buffer as large as the painted area, at memset speed (the C
// library's wide fill). The buffer starts on a page of its own, so that the
// fill does not hang on where the allocator happened to put it: a buffer
// the heap places off a cache line's start fills some per cent slower,
// which made ratios of the same build differ from one heap layout to the
// next. The figures are set against the fastest fill of the size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "vcl/graphics/pixel_stores.h"

namespace bench {

class TFillReference {
public:
    // One fill of Count pixels with Pixel.
    void Fill(size_t Count, uint32_t Pixel)
    {
        Reserve(Count);
        vcl::FillPixels(FPixels.get(), Count, Pixel);
        benchmark::DoNotOptimize(FPixels.get());
        benchmark::ClobberMemory();
    }

private:
    static constexpr size_t PageBytes = 4096;

    struct TFree {
        void operator()(uint32_t* Pixels) const { std::free(Pixels); }
    };

    void Reserve(size_t Count)
    {
        if (Count <= FCapacity)
            return;
        const size_t bytes = (Count * sizeof(uint32_t) + PageBytes - 1) / PageBytes * PageBytes;
        FPixels.reset(static_cast<uint32_t*>(std::aligned_alloc(PageBytes, bytes)));
        if (!FPixels)
            throw std::bad_alloc();
        FCapacity = bytes / sizeof(uint32_t);
    }

    std::unique_ptr<uint32_t[], TFree> FPixels;
    size_t FCapacity = 0;
};

}   // namespace bench

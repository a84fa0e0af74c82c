#include "components/LargeMemory.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace keyholm {

namespace {

#ifdef __linux__
// Older headers lack the flag; older kernels refuse it, which is harmless.
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif
constexpr std::uintptr_t HugePageBytes = std::uintptr_t(2) << 20;
#endif

} // namespace

void PrepareLargeBuffer(void* data, std::size_t bytes)
{
#ifdef __linux__
    if (!data || bytes < LargeBufferBytes)
        return;
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    const std::uintptr_t hugeBegin = (begin + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const std::uintptr_t hugeEnd = end & ~(HugePageBytes - 1);
    if (hugeEnd > hugeBegin)
        madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* AllocateLargeBuffer(std::size_t bytes, std::size_t alignment)
{
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t size = (bytes + alignment - 1) & ~(alignment - 1);
    void* block = std::aligned_alloc(alignment, size);
    PrepareLargeBuffer(block, size);
    return block;
}

void PrepareHeapForLargeData()
{
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::uintptr_t Step = std::uintptr_t(64) << 20;
    // The heap grows by a step at a time and keeps what it took; blocks just
    // under the mapping threshold make it take its first step now, so that
    // the range marked below holds the whole load.
    mallopt(M_TOP_PAD, int(Step));
    mallopt(M_TRIM_THRESHOLD, int(2 * Step));
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* blocks[64] = {};
    int count = 0;
    while (count < 64 && reinterpret_cast<std::uintptr_t>(sbrk(0)) - start < Step / 2)
        blocks[count++] = std::malloc(120 * 1024);
    const auto begin = (start + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HugePageBytes - 1);
    for (int i = 0; i < count; ++i)
        std::free(blocks[i]);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace keyholm

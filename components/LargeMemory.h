#pragma once
// Large buffers that are about to be filled whole. Touching fresh memory costs
// one page fault a page, which on a virtual machine can take longer than the
// work done on the page; asking the kernel to map the range in one step, as
// huge pages where they fit, turns thousands of faults into a few.

#include <cstddef>

namespace keyholm {

// Smaller buffers are left to the usual faults.
inline constexpr std::size_t LargeBufferBytes = std::size_t(256) << 10;

// Maps the pages of [data, data + bytes) now. Only a hint: the memory is
// usable whether the kernel takes it or not.
void PrepareLargeBuffer(void* data, std::size_t bytes);

// `bytes` aligned on `alignment` (a power of two), prepared as above; released
// with std::free. Null when memory is short.
void* AllocateLargeBuffer(std::size_t bytes, std::size_t alignment);

// Lets the heap grow in large steps mapped as huge pages where the kernel
// allows them, for a process about to build a large tree at once. Call it
// first thing in main().
void PrepareHeapForLargeData();

} // namespace keyholm

#pragma once

#include <cstddef>

// A block of `size` bytes whose address is a multiple of `alignment` (a power
// of two, at least the size of a pointer). The address the platform allocator
// returned is kept just before the block; release it with alignedFree only.
void* alignedAlloc(size_t size, size_t alignment);
void alignedFree(void* block);

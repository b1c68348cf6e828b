#include "core/aligned_alloc.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "core/fatal.h"

void* alignedAlloc(size_t size, size_t alignment) {
    assert(alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0);
    // A size so large that the padding wraps could only be met by too small a block.
    void* raw = size <= SIZE_MAX - alignment - sizeof(void*)
                    ? std::malloc(size + alignment + sizeof(void*))
                    : nullptr;
    if (raw == nullptr) fatalOutOfMemory(size);
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + alignment;
    void** block = reinterpret_cast<void**>(start & ~static_cast<uintptr_t>(alignment - 1));
    block[-1] = raw;
    return block;
}

void alignedFree(void* block) {
    if (block == nullptr) return;
    std::free(static_cast<void**>(block)[-1]);
}

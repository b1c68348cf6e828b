#include "core/aligned_alloc.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/fatal.h"

void* alignedAlloc(size_t size, size_t alignment) {
    assert(alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0);
    void* raw = std::malloc(size + alignment + sizeof(void*));
    if (raw == nullptr) {
        fatal("out of memory (" + std::to_string(size) + " bytes)");
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + alignment;
    void** block = reinterpret_cast<void**>(start & ~static_cast<uintptr_t>(alignment - 1));
    block[-1] = raw;
    return block;
}

void alignedFree(void* block) {
    if (block == nullptr) return;
    std::free(static_cast<void**>(block)[-1]);
}

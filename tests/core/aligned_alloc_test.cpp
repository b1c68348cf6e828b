/*
 * Checks that alignedAlloc returns a non-null block with the requested alignment for sizes from 0
 * up and alignments from pointer size to 4096. It also checks that the whole block can be written
 * and that alignedFree takes it back.
 */
#include "core/aligned_alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(AlignedAlloc, BlockIsAlignedAndWritableAcrossItsSize) {
    for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(4096), size_t(100000)}) {
        for (size_t alignment : {sizeof(void*), size_t(16), size_t(64), size_t(4096)}) {
            unsigned char* block = static_cast<unsigned char*>(alignedAlloc(size, alignment));
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignment)
                << size << " " << alignment;
            std::memset(block, 0xa5, size);
            for (size_t i = 0; i < size; i += 511) ASSERT_EQ(0xa5, block[i]);
            alignedFree(block);
        }
    }
}

}  // namespace

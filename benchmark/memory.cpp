#include "benchmark/memory.h"

#include <cstddef>
#include <cstdint>

#include "core/fatal.h"
#include "core/optimizer_barrier.h"
#include "core/per_second.h"

namespace {

// `words` + 3 zero words. Where size_t has 32 bits the length or its bytes
// may not fit; a failed allocation ends through the new-handler.
uint32_t* zeroedBuffer(uint32_t words) {
    const size_t length = static_cast<size_t>(words) + 3;
    if (length <= words || length > SIZE_MAX / sizeof(uint32_t)) {
        fatalOutOfMemory(4ull * words + 12);
    }
    return new uint32_t[length]();
}

}  // namespace

Memory::Memory(const Parameters* params, uint32_t words)
    : Benchmark(params),
      buffers(new uint32_t*[threads]),
      words(words),
      sink(new uint32_t[threads]()) {
    for (int s = 0; s < threads; ++s) buffers[s] = zeroedBuffer(words);
}

Memory::~Memory() {
    for (int s = 0; s < threads; ++s) delete[] buffers[s];
    delete[] buffers;
    delete[] sink;
}

Benchmark* Memory::factory(const Parameters* params) { return new Memory(params, 16777216); }

BenchmarkUnit Memory::units() { return BenchmarkUnitBytesPerSecond; }

void Memory::reset() {}

void Memory::worker(int index) {
    switch (params->type) {
        case BenchmarkReadSequential:
            sink[index] += memoryReadSum(buffers[index], words);
            break;
        case BenchmarkWriteSequential:
            memoryWrite(buffers[index], words);
            break;
        default:
            break;
    }
}

double Memory::computeResult(double seconds) {
    // One slot's bytes, in 32 bits, whatever the slot count.
    uint32_t bytes = words * 4u;
    return perSecondByDivision(static_cast<double>(bytes), seconds);
}

uint32_t memoryReadSum(const uint32_t* p, uint32_t words) {
    // Sixteen running sums, one per word of four consecutive groups, which the
    // compiler keeps in four SSE registers; wrapping addition gives the same
    // sum in any order.
    uint32_t lane[16] = {};
    const uint32_t groups = static_cast<uint32_t>((static_cast<unsigned long long>(words) + 3) / 4);
    for (uint32_t g = 0; g < groups / 4; ++g, p += 16) {
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j) lane[j] += p[j];
    }
    for (uint32_t g = 0; g < groups % 4; ++g, p += 4) {
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) lane[j] += p[j];
    }
    uint32_t sum = 0;
    for (uint32_t v : lane) sum += v;
    return sum;
}

void memoryWrite(uint32_t* p, uint32_t words) {
    // The stored zero is hidden from the optimiser, so that the loop stays a
    // loop of word stores instead of becoming a call to memset (which type
    // 307 measures).
    uint32_t zero = 0;
    hideFromOptimizer(zero);
    // Blocks of sixteen words, which the compiler stores as four SSE
    // registers, then the remaining words.
    const uint32_t blocks = words / 16;
    for (uint32_t g = 0; g < blocks; ++g, p += 16) {
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j) p[j] = zero;
    }
    for (uint32_t i = 0; i < words % 16; ++i) p[i] = zero;
}

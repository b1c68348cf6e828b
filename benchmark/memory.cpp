#include "benchmark/memory.h"

#include <cstddef>
#include <cstdint>

#include "core/fatal.h"

namespace {

const BenchmarkType kRead = 302;
const BenchmarkType kWrite = 304;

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
        case kRead:
            sink[index] += memoryReadSum(buffers[index], words);
            break;
        case kWrite:
            memoryWrite(buffers[index], words);
            break;
        default:
            break;
    }
}

double Memory::computeResult(double seconds) {
    // One slot's bytes, in 32 bits, whatever the slot count.
    uint32_t bytes = words * 4u;
    return static_cast<double>(bytes) / seconds;
}

uint32_t memoryReadSum(const uint32_t* p, uint32_t words) {
    // Sixteen running sums, one per word of four consecutive groups, which the
    // compiler keeps in four SSE registers; wrapping addition gives the same
    // sum in any order.
    uint32_t lane[16] = {};
    const uint32_t groups = static_cast<uint32_t>((static_cast<unsigned long long>(words) + 3) / 4);
    for (uint32_t g = 0; g < groups / 4; ++g, p += 16) {
        lane[0] += p[0];
        lane[1] += p[1];
        lane[2] += p[2];
        lane[3] += p[3];
        lane[4] += p[4];
        lane[5] += p[5];
        lane[6] += p[6];
        lane[7] += p[7];
        lane[8] += p[8];
        lane[9] += p[9];
        lane[10] += p[10];
        lane[11] += p[11];
        lane[12] += p[12];
        lane[13] += p[13];
        lane[14] += p[14];
        lane[15] += p[15];
    }
    for (uint32_t g = 0; g < groups % 4; ++g, p += 4) {
        lane[0] += p[0];
        lane[1] += p[1];
        lane[2] += p[2];
        lane[3] += p[3];
    }
    uint32_t sum = 0;
    for (uint32_t v : lane) sum += v;
    return sum;
}

void memoryWrite(uint32_t* p, uint32_t words) {
    // The stored zero is hidden from the optimiser, so that the loop stays a
    // loop of word stores instead of becoming a call to memset (which type
    // 307 measures). The empty asm emits no instruction.
    uint32_t zero = 0;
    asm("" : "+r"(zero));
    // Blocks of sixteen words, which the compiler stores as four SSE
    // registers, then the remaining words.
    const uint32_t blocks = words / 16;
    for (uint32_t g = 0; g < blocks; ++g, p += 16) {
        p[0] = zero;
        p[1] = zero;
        p[2] = zero;
        p[3] = zero;
        p[4] = zero;
        p[5] = zero;
        p[6] = zero;
        p[7] = zero;
        p[8] = zero;
        p[9] = zero;
        p[10] = zero;
        p[11] = zero;
        p[12] = zero;
        p[13] = zero;
        p[14] = zero;
        p[15] = zero;
    }
    for (uint32_t i = 0; i < words % 16; ++i) p[i] = zero;
}

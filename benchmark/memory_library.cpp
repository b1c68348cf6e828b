/*
 * Every slot gets a source and a destination buffer of `size` bytes, 64 MiB from the factory. A
 * worker call sets its destination to zero or copies its source into it, as the parameter set's
 * type selects. computeResult credits threads × size bytes per run.
 */
#include "benchmark/memory_library.h"

#include <cstring>

#include "core/per_second.h"

namespace {

// `size` bytes, not initialised: the first timed run touches them first. A
// failed allocation ends through the new-handler.
unsigned char* newBuffer(uint32_t size) { return new unsigned char[size]; }

}  // namespace

MemoryLibrary::MemoryLibrary(const Parameters* params, uint32_t size)
    : Benchmark(params),
      source(new unsigned char*[threads]),
      destination(new unsigned char*[threads]),
      size(size) {
    for (int s = 0; s < threads; ++s) {
        source[s] = newBuffer(size);
        destination[s] = newBuffer(size);
    }
}

MemoryLibrary::~MemoryLibrary() {
    for (int s = 0; s < threads; ++s) {
        delete[] source[s];
        delete[] destination[s];
    }
    delete[] source;
    delete[] destination;
}

Benchmark* MemoryLibrary::factory(const Parameters* params) {
    return new MemoryLibrary(params, 67108864);
}

BenchmarkUnit MemoryLibrary::units() { return BenchmarkUnitBytesPerSecond; }

void MemoryLibrary::reset() {}

void MemoryLibrary::worker(int index) {
    switch (params->type) {
        case BenchmarkStdlibWrite:
            std::memset(destination[index], 0, size);
            break;
        case BenchmarkStdlibCopy:
            std::memcpy(destination[index], source[index], size);
            break;
        // Any other type leaves the buffers untouched.
        default:
            break;
    }
}

double MemoryLibrary::computeResult(double seconds) {
    // Formed in 32 bits: 64 slots of 64 MiB wrap to 0.
    uint32_t bytes = static_cast<uint32_t>(threads) * size;
    // With 4 slots the credit is 268435456 bytes per run.
    return perSecondByDivision(static_cast<double>(bytes), seconds);
}

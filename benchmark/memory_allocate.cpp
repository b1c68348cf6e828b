/*
 * Each worker call runs allocationChurn with the platform's malloc and adds the calls it made to
 * the shared atomic total. reset clears the total, and computeResult turns it into a rate.
 */
#include "benchmark/memory_allocate.h"

#include <cstdio>
#include <cstdlib>

#include "core/fatal.h"
#include "core/per_second.h"

namespace {

const uint32_t kSlots = 1024;

[[noreturn]] void outOfMemory(size_t bytes) {
    // snprintf cuts the message to fit 80 bytes with its NUL; fatal does not return.
    char message[80];
    std::snprintf(message, sizeof message, "out of memory (%zu bytes) in the allocation benchmark",
                  bytes);
    fatal(message);
}

}  // namespace

MemoryAllocate::MemoryAllocate(const Parameters* params, uint32_t count)
    : Benchmark(params), count(count) {}

MemoryAllocate::~MemoryAllocate() {}

Benchmark* MemoryAllocate::factory(const Parameters* params) {
    return new MemoryAllocate(params, 262144);
}

BenchmarkUnit MemoryAllocate::units() { return BenchmarkUnitAllocsPerSecond; }

void MemoryAllocate::reset() { total = 0; }

void MemoryAllocate::worker(int) { total += allocationChurn(count, std::malloc); }

double MemoryAllocate::computeResult(double seconds) {
    return perSecondByReciprocal(static_cast<double>(static_cast<unsigned long long>(total)),
                                 seconds);
}

uint32_t allocationChurn(uint32_t count, void* (*allocate)(size_t)) {
    void** slots = static_cast<void**>(allocate(kSlots * sizeof(void*)));
    if (slots == nullptr) outOfMemory(kSlots * sizeof(void*));
    for (uint32_t k = 0; k < kSlots; ++k) {
        slots[k] = allocate(1024);
        if (slots[k] == nullptr) outOfMemory(1024);
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Slot k is refilled with 4k bytes, from 0 for slot 0 to 4092 for slot 1023.
        const uint32_t k = i % kSlots;
        std::free(slots[k]);
        // A request for 0 bytes (slot 0) may answer null; that is no failure.
        const size_t bytes = 4 * static_cast<size_t>(k);
        slots[k] = allocate(bytes);
        if (slots[k] == nullptr && bytes != 0) outOfMemory(bytes);
    }
    for (uint32_t k = 0; k < kSlots; ++k) std::free(slots[k]);
    std::free(slots);
    // One table, 1024 first blocks and `count` refills: the factory's 262144 gives 263169.
    return count + 1025;
}

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/atomic.h"
#include "core/benchmark.h"

// Type 306: churn of the platform's malloc and free over a table of 1024
// blocks, in allocations per second.
class MemoryAllocate : public Benchmark {
  public:
    MemoryAllocate(const Parameters* params, uint32_t count);
    ~MemoryAllocate() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    static Benchmark* factory(const Parameters* params);

  private:
    uint32_t count;
    atomic<unsigned long long> total;
};

// One worker call's churn with `allocate` in malloc's place (blocks are
// released with free): a table of 1024 blocks of 1024 bytes, then `count`
// steps that free slot i mod 1024 and refill it with 4 × (i mod 1024) bytes,
// then every block and the table freed. A null answer to the table or to a
// non-zero request ends the process through fatal. Returns the calls made to
// `allocate`, `count` + 1025 in 32 bits.
uint32_t allocationChurn(uint32_t count, void* (*allocate)(size_t));

#pragma once

#include <cstdint>

#include "core/benchmark.h"

// Types 307 (memset of each slot's destination buffer) and 308 (memcpy from
// each slot's source buffer to its destination), in bytes per second.
class MemoryLibrary : public Benchmark {
  public:
    MemoryLibrary(const Parameters* params, uint32_t size);
    ~MemoryLibrary() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    static Benchmark* factory(const Parameters* params);

  protected:
    unsigned char** source;
    unsigned char** destination;
    uint32_t size;
};

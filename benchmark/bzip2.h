#pragma once

#include <cstdint>
#include <vector>

#include "core/atomic.h"
#include "core/benchmark.h"

// Text compression (type 102) and decompression (type 103): every slot
// compresses or decompresses the embedded English text with bzip2's one-call
// buffer functions once per run; the value is bytes of plain text per second.
class BZip2 : public Benchmark {
  public:
    static Benchmark* factory(const Parameters* params);

    explicit BZip2(const Parameters* params);
    ~BZip2() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

  protected:
    static const uint32_t kCapacity = 2097152;  // usable bytes of every buffer
    static const uint32_t kSpare = 100;         // bytes beyond the usable length

    atomic<unsigned long long> total;  // plain bytes of the current run, all slots
    uint32_t inputCapacity;
    // The plain text's length once the first slot has unpacked it (type 102);
    // the room of every decompression otherwise.
    uint32_t outputLength;
    std::vector<std::vector<char>> inputBuffers;   // compressed text, one per slot
    std::vector<std::vector<char>> outputBuffers;  // plain text, one per slot
};

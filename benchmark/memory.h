#pragma once

#include <cstdint>

#include "core/benchmark.h"

// Types 302 (read) and 304 (write): a plain loop over `words` 32-bit words
// of each slot's buffer, in bytes per second.
class Memory : public Benchmark {
  public:
    Memory(const Parameters* params, uint32_t words);
    ~Memory() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    static Benchmark* factory(const Parameters* params);

  protected:
    // Slot i's buffer: `words` + 3 words, all zero; the read loop's last
    // group of four may reach into the three spare words.
    uint32_t** buffers;
    uint32_t words;
    // One sink per slot, so that the workers of a run never write the same
    // field; each receives its slot's read sum once per call.
    uint32_t* sink;
};

// The read loop: the wrapping sum of the words of p in groups of four, the
// first group always read, until `words` words are covered (0 reads none).
uint32_t memoryReadSum(const uint32_t* p, uint32_t words);
// The write loop: p[i] = 0 for every i below `words`, one word at a time.
void memoryWrite(uint32_t* p, uint32_t words);

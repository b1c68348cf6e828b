#pragma once

#include <vector>

#include "core/atomic.h"
#include "core/benchmark.h"

// Image Decompress (105): every slot decodes its own copy of the photograph's
// stream into a new pixel buffer, once per call; pixels per second.
class JpegDecompress : public Benchmark {
  public:
    explicit JpegDecompress(const Parameters* params);
    ~JpegDecompress() override;

    static Benchmark* factory(const Parameters* params);

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

  protected:
    std::vector<uint8_t*> copies;      // one per slot, each owned
    uint32_t length;                   // bytes of each copy
    atomic<unsigned long long> total;  // pixels decoded in this run
};

#pragma once

#include <vector>

#include "benchmark/image.h"
#include "core/atomic.h"
#include "core/benchmark.h"

// Image Compress (104): every slot encodes the decoded photograph at quality
// 100 into its own 1 MiB buffer, once per call; pixels per second.
class JpegCompress : public Benchmark {
  public:
    static const uint32_t kOutputSize = 1048576;

    explicit JpegCompress(const Parameters* params);
    ~JpegCompress() override;

    static Benchmark* factory(const Parameters* params);

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

  protected:
    atomic<unsigned long long> total;  // pixels encoded in this run
    std::vector<Image> outputs;        // one per slot
    Image source;                      // the photograph; read by every slot
};

#pragma once

#include "core/benchmark.h"

// A workload with a scalar and a vector kernel; the parameter set's `simd`
// flag picks the one every worker call runs.
class SIMDBenchmark : public Benchmark {
  public:
    explicit SIMDBenchmark(const Parameters* params);

    void worker(int index) override;

    virtual void workerScalar(int index) = 0;
    virtual void workerVector(int index) = 0;
};

#pragma once

#include <cstdint>

#include "benchmark/simd_benchmark.h"

// Type 202: every slot forms the single-precision dot product of its two
// vectors (all 2.0 and all 4.0) `repetitions` times, in flops.
class DotProduct : public SIMDBenchmark {
  public:
    DotProduct(const Parameters* params, uint32_t length, uint32_t repetitions);
    ~DotProduct() override;

    BenchmarkUnit units() override;
    void reset() override;
    double computeResult(double seconds) override;
    void workerScalar(int index) override;
    void workerVector(int index) override;

    static Benchmark* factory(const Parameters* params);

  protected:
    uint32_t length;
    uint32_t repetitions;
    float** a;
    float** b;
    // One sink per slot, so that the workers of a run never write the same
    // field; each receives its slot's sum once per call and nothing reads it.
    float* sink;
};

// `repetitions` passes of the dot product of a and b (`length` elements),
// summed. The order of the additions is free: 16 running partial sums keep
// the adder busy instead of waiting on one chain of dependent additions.
float dotProductSum(const float* a, const float* b, uint32_t length, uint32_t repetitions);

#pragma once

#include <cstdint>

#include "benchmark/simd_benchmark.h"

// Types 401 to 404: one pass of the copy, scale, add or triad loop over each
// slot's three single-precision arrays, in bytes per second.
class Stream : public SIMDBenchmark {
  public:
    Stream(const Parameters* params, uint32_t length);
    ~Stream() override;

    BenchmarkUnit units() override;
    void reset() override;
    double computeResult(double seconds) override;
    void workerScalar(int index) override;
    void workerVector(int index) override;

    static Benchmark* factory(const Parameters* params);

  protected:
    float** a;
    float** b;
    float** c;
    uint32_t length;
};

// The four loops over `length` elements, with the scalar 3.0.
void streamCopy(float* c, const float* a, uint32_t length);
void streamScale(float* b, const float* c, uint32_t length);
void streamAdd(float* c, const float* a, const float* b, uint32_t length);
void streamTriad(float* a, const float* b, const float* c, uint32_t length);

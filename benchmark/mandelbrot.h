#pragma once

#include <cstdint>

#include "core/atomic.h"
#include "core/benchmark.h"

// Type 201: every slot iterates an escape-time recurrence over the same grid
// and credits 14 operations per iteration and 8 per point, in flops.
class Mandelbrot : public Benchmark {
  public:
    Mandelbrot(const Parameters* params, int32_t rows, int32_t columns);
    ~Mandelbrot() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    static Benchmark* factory(const Parameters* params);

  private:
    atomic<unsigned long long> total;
    int32_t rows;
    int32_t columns;
};

// The operations one worker call credits for a grid of `rows` × `columns`
// points: 14 per iteration (at most 255 per point) plus 8 per point.
unsigned long long mandelbrotCount(int32_t rows, int32_t columns);

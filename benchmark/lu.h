#pragma once

#include <cstdint>

#include "core/atomic.h"
#include "core/benchmark.h"

// Type 203: every slot decomposes its 128 × 128 matrix in place with partial
// pivoting and solves with the factors; the steps are credited with fixed
// operation counts, in flops.
class LU : public Benchmark {
  public:
    explicit LU(const Parameters* params);
    ~LU() override;

    BenchmarkUnit units() override;
    void reset() override;
    void worker(int index) override;
    double computeResult(double seconds) override;

    static Benchmark* factory(const Parameters* params);

    // Decomposes the n × n matrix A (row pointers) in place, exchanging
    // whole rows and recording them in perm; adds its count to `total`.
    void lupDecompose(double** A, int32_t* perm, int n);
    // Forward and back substitution with the factors; adds its count.
    void lupSolve(double** A, const int32_t* perm, const double* b, double* x, double* y, int n);

  protected:
    atomic<unsigned long long> total;
    int32_t n;
    double*** a;
    double** b;
    int32_t** perm;
    double** x;
    double** y;
};

// The state of lu_random: 1325 at program start, never reset, so every LU
// object continues the sequence where the previous one left it.
extern int64_t lu_seed;

// The next value in (0, 1) of the minimal standard generator (Park and
// Miller, by Schrage's method), its state masked with 123459876.
double lu_random();

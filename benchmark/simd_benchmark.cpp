/*
 * Each worker call runs the vector kernel when the simd flag is set, else the scalar one.
 */
#include "benchmark/simd_benchmark.h"

SIMDBenchmark::SIMDBenchmark(const Parameters* params) : Benchmark(params) {}

void SIMDBenchmark::worker(int index) {
    if (params->simd) {
        workerVector(index);
    } else {
        workerScalar(index);
    }
}

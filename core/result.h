#pragma once

#include "core/benchmark_types.h"

// What a finished benchmark reports: its best value of the timed runs.
struct Result {
    BenchmarkType type = 0;
    BenchmarkUnit units = BenchmarkUnitNone;
    bool simd = false;
    int32_t threads = 0;
    double result = 0.0;   // in `units`
    double elapsed = 0.0;  // seconds of the run that gave `result`
};

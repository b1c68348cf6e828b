#pragma once

#include "core/benchmark_types.h"

// A stored reference result: a value equal to it scores 1000.
struct BaselineEntry {
    BenchmarkType type;  // 0 ends the table
    bool multithreaded;  // measured with more than one thread
    bool simd;           // measured with the vector kernel
    double value;        // in the benchmark type's unit
};

// One row per benchmark type, thread mode and vector mode, then the end row.
// Type 106 has rows but is never run.
extern const BaselineEntry baselineResults[];

// The reference value, or 0.0 when no row matches (no reference).
double getBaseline(BenchmarkType type, bool multithreaded, bool simd);

// The number of rows counting the end row: 42. The progress fraction's
// denominator.
int getBaselineCount();

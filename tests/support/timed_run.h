#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/benchmark_types.h"
#include "core/result.h"

// What the eight timed runs of a workload leave in its result record.
struct TimedRun {
    BenchmarkType type;
    BenchmarkUnit units;
    int32_t threads;
    bool simd;
    double perSecond;  // the value of a run that took one second
};

// Success when `result` is that record: the type, the unit, the thread slots
// and the vector flag, a best run that took some time, and the value of
// `perSecond` for the seconds of that run (within four units in the last
// place, as EXPECT_DOUBLE_EQ compares); otherwise the failure names each
// field that differs.
::testing::AssertionResult reports_timed_run(const Result& result, const TimedRun& expected);

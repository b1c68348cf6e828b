/*
 * Checks a result record against an expected timed run, gathering every mismatching field into one
 * gtest failure message instead of stopping at the first.
 */
#include "tests/support/timed_run.h"

#include <cmath>
#include <limits>

namespace {

// Whether `b` lies within four steps of the doubles next to `a`.
bool within_four_ulps(double a, double b) {
    // Four nextafter steps each way from a give the bounds; a NaN on either side fails both
    // comparisons, so the check returns false.
    const double infinity = std::numeric_limits<double>::infinity();
    double low = a;
    double high = a;
    for (int step = 0; step < 4; ++step) {
        low = std::nextafter(low, -infinity);
        high = std::nextafter(high, infinity);
    }
    return b >= low && b <= high;
}

}  // namespace

::testing::AssertionResult reports_timed_run(const Result& result, const TimedRun& expected) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    bool failed = false;
    if (result.type != expected.type) {
        failure << "\n  type " << result.type << ", expected " << expected.type;
        failed = true;
    }
    if (result.units != expected.units) {
        failure << "\n  units " << result.units << ", expected " << expected.units;
        failed = true;
    }
    if (result.threads != expected.threads) {
        failure << "\n  threads " << result.threads << ", expected " << expected.threads;
        failed = true;
    }
    if (result.simd != expected.simd) {
        failure << "\n  simd " << result.simd << ", expected " << expected.simd;
        failed = true;
    }
    // The negated comparison makes a NaN elapsed time fail too; the value is checked only for a
    // positive time.
    if (!(result.elapsed > 0.0)) {
        failure << "\n  elapsed " << result.elapsed << " seconds, expected more than 0";
        failed = true;
    } else {
        // E.g. perSecond 8e9 and a best run of 2 seconds expect a value of 4e9.
        const double value = expected.perSecond / result.elapsed;
        if (!within_four_ulps(value, result.result)) {
            failure << "\n  value " << result.result << ", expected " << value << " ("
                    << expected.perSecond << " in " << result.elapsed << " seconds)";
            failed = true;
        }
    }
    // The failure stream is built up front, so failed tells whether anything was added to it.
    if (failed) return failure;
    return ::testing::AssertionSuccess();
}

/*
 * Checks the baseline lookup against known rows and the catalogue's size and end row.
 */
#include "app/baseline_results.h"

#include <gtest/gtest.h>

namespace {

TEST(BaselineResults, LookupCases) {
    struct Case {
        BenchmarkType type;
        bool multithreaded;
        bool simd;
        double value;
    };
    // Each case names a type, thread mode and SIMD flag; combinations with no row, and the types
    // 0, 999 and -1, expect 0.0.
    const Case cases[] = {
        {BenchmarkDotProduct, false, true, 1198038297.4},
        {BenchmarkBlowfish, false, true, 0.0},
        {BenchmarkReferenceOnly, true, false, 485172.8},
        {BenchmarkReferenceOnly, false, false, 505383.4},
        {0, false, false, 0.0},
        {BenchmarkBlowfish, false, false, 46058389.3},
        {BenchmarkStreamTriad, false, true, 2009693390.7},
        {BenchmarkReadSequential, true, false, 0.0},
        {999, false, false, 0.0},
        {-1, false, false, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getBaseline(c.type, c.multithreaded, c.simd), c.value)
            << c.type << " " << c.multithreaded << " " << c.simd;
    }
}

TEST(BaselineResults, CountIncludesTheEndRow) {
    // Forty-one rows of non-zero type followed by one end row of type 0 and value 0.0 make 42.
    EXPECT_EQ(getBaselineCount(), 42);
    EXPECT_EQ(baselineResults[41].type, 0);
    EXPECT_EQ(baselineResults[41].value, 0.0);
    for (int row = 0; row < 41; ++row) EXPECT_NE(baselineResults[row].type, 0) << row;
}

}  // namespace

/*
 * Checks formatResult, which prints a single-precision value scaled to a prefix and followed by
 * its unit's name. Bytes scale by 1024 and the other units by 1000. The cases show where float
 * rounding moves a value across a prefix or precision boundary.
 */
#include "app/format_result.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FormatResult, WorkedExamples) {
    struct Case {
        double value;  // converted to single precision, as the driver does
        int unit;
        const char* text;
    };
    // 1024 B/sec becomes 1.00 KB/sec while 1000 flops becomes 1.00 Kflops. 999999 rounds past
    // 999.9 and prints as 1000.0 Kflops, not 1.00 Mflops.
    const Case cases[] = {
        {46058389.3, 1, "46.1 Mflops"},
        {1468340376.0, 2, "1.37 GB/sec"},
        {1000.0, 1, "1.00 Kflops"},
        {999.96, 4, "1000.0 allocs/sec"},
        {999999.0, 1, "1000.0 Kflops"},
        {10.0, 1, "10.00 flops"},
        {10.004, 9, "10.0 pixels/sec"},
        {99.95, 1, "99.9 flops"},
        {1024.0, 2, "1.00 KB/sec"},
        {1023.9, 2, "1023.9 B/sec"},
        {1048575.0, 2, "1024.0 KB/sec"},
        {385008.9, 10, "385.0 Knodes/sec"},
        {0.0, 1, "0.00 flops"},
        {5000.0, 3, "5.00 K"},
        {42.0, 0, "42.0 "},
        {1e27, 1, "1000.0 Yflops"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatResult(static_cast<float>(c.value), static_cast<BenchmarkUnit>(c.unit)),
                  c.text)
            << c.value << " unit " << c.unit;
    }
}

TEST(FormatResult, UnboundedValuesStopAfterEightDivisions) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity and NaN never fall below the divisor, so the scaling runs out of prefixes and stops
    // at Y.
    EXPECT_EQ(formatResult(infinity, BenchmarkUnitFlops), "inf Yflops");
    EXPECT_EQ(formatResult(nan, BenchmarkUnitBytesPerSecond), "nan YB/sec");
}

}  // namespace

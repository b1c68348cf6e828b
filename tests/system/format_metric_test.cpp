/*
 * Pins formatMetric's text for sizes, frequencies and counts through a table of value, kind and
 * expected text.
 */
#include "system/format_metric.h"

#include <gtest/gtest.h>

#include "tests/support/document_builders.h"

// Sizes step by 1024 and frequencies by 1000; the decimals follow the scaled figure, two for 0, 1
// and 10, one for 16 and 100, none from 100.0009 up, and a figure rounding to 1000 or 1024 keeps
// the smaller unit. Counts print as plain integers, kAllOnes as all twenty digits of
// 18446744073709551615.
TEST(FormatMetric, Examples) {
    const struct {
        unsigned long long value;
        SystemMetricTypeType kind;
        const char* expected;
    } cases[] = {
        {0, SystemMetricSize, "0.00 B"},
        {1000, SystemMetricSize, "1000 B"},
        {1023, SystemMetricSize, "1023 B"},
        {1024, SystemMetricSize, "1.00 KB"},
        {10240, SystemMetricSize, "10.00 KB"},
        {102400, SystemMetricSize, "100.0 KB"},
        {102401, SystemMetricSize, "100 KB"},
        {1048575, SystemMetricSize, "1024 KB"},  // not scaled again after rounding
        {536870912, SystemMetricSize, "512 MB"},
        {8589934592ull, SystemMetricSize, "8.00 GB"},
        {17179869184ull, SystemMetricSize, "16.0 GB"},
        {kAllOnes, SystemMetricSize, "16.0 EB"},
        {0, SystemMetricFrequency, "0.00 Hz"},
        {10, SystemMetricFrequency, "10.00 Hz"},
        {100, SystemMetricFrequency, "100.0 Hz"},
        {999, SystemMetricFrequency, "999 Hz"},
        {1000, SystemMetricFrequency, "1.00 KHz"},
        {1015, SystemMetricFrequency, "1.02 KHz"},  // times 0.001, not divided by 1000
        {999999999, SystemMetricFrequency, "1000 MHz"},
        {1200000000, SystemMetricFrequency, "1.20 GHz"},
        {1593000000, SystemMetricFrequency, "1.59 GHz"},
        {kAllOnes, SystemMetricFrequency, "18.4 EHz"},
        {8, SystemMetricCount, "8"},
        {kAllOnes, SystemMetricCount, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMetric(c.value, c.kind), c.expected) << c.value << " kind " << c.kind;
    }
}

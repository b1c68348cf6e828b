/*
 * Checks that a Processor built on this platform gathers nothing and that get_processor_vendor
 * matches vendor texts exactly.
 */
#include "system/processor.h"

#include <gtest/gtest.h>

#include <string>

TEST(Processor, BuiltOnThisPlatformHoldsNoFacts) {
    Processor p;
    EXPECT_EQ(p.architecture, 3);
    EXPECT_EQ(p.vendor, 5);
    EXPECT_EQ(p.vendor_string, "");
    EXPECT_EQ(p.get_id(), "");
    EXPECT_EQ(p.get_brand(), "");
    EXPECT_EQ(p.get_name(), "");
    // The braced list copies each counter into a uint32_t, so all eight are checked in one loop.
    for (uint32_t counter : {p.frequency, p.logical_count, p.core_count, p.physical_count,
                             p.l1_inst_cache, p.l1_data_cache, p.l2_cache, p.l3_cache}) {
        EXPECT_EQ(counter, 0u);
    }
}

TEST(Processor, GatheringStepsLeaveTheCountersAtZero) {
    Processor p;
    // Each step can be called on its own; none changes a counter here.
    p.gather_clock();
    p.gather_cache();
    p.gather_processor_count();
    EXPECT_EQ(p.frequency, 0u);
    EXPECT_EQ(p.logical_count, 0u);
    EXPECT_EQ(p.l2_cache, 0u);
}

TEST(Processor, VendorComparesTheWholeTextCaseSensitive) {
    // Lowercase, uppercase, padded or cut-short texts all give the code of the empty text, 5.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"AuthenticAMD", 0}, {"GenuineIntel", 2}, {"CentaurHauls", 4}, {"", 5},
        {"authenticamd", 5}, {"GENUINEINTEL", 5}, {"centaurhauls", 5}, {"GenuineIntel ", 5},
        {"Genuine", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_processor_vendor(c.text), c.code) << '"' << c.text << '"';
    }
}

#include "core/per_second.h"

#include <gtest/gtest.h>

// The two forms differ in the last bit for some counts, so a workload that
// swapped one for the other would change its reported values.
TEST(PerSecond, TheTwoFormsRoundApart) {
    EXPECT_EQ(perSecondByDivision(49.0, 49.0), 1.0);
    EXPECT_EQ(perSecondByReciprocal(49.0, 49.0), 0.9999999999999999);
    EXPECT_EQ(perSecondByReciprocal(1e9, 0.5), 2e9);
    EXPECT_EQ(perSecondByDivision(1e9, 0.5), 2e9);
}

/*
 * Checks that bestOutcome picks the outcome with the largest value, wherever it sits, and breaks a
 * tie on value by the larger seconds. The same rule holds for a single outcome and for all-zero
 * values.
 */
#include "core/outcome.h"

#include <gtest/gtest.h>

namespace {

struct BestCase {
    const char* what;
    std::vector<Outcome> outcomes;
    Outcome best;
};

TEST(BestOutcome, Cases) {
    const BestCase cases[] = {
        {"larger value wins, tie on value goes to more seconds",
         {{5, 1.0}, {7, 0.5}, {7, 0.9}, {6, 2.0}},
         {7, 0.9}},
        {"equal values keep the largest seconds",
         {{3, 0.2}, {3, 0.9}, {3, 0.4}, {3, 0.7}, {3, 0.1}, {3, 0.3}, {3, 0.8}, {3, 0.5}},
         {3, 0.9}},
        {"first run can win", {{9, 0.1}, {8, 5.0}, {1, 9.0}}, {9, 0.1}},
        {"single outcome", {{4, 2.5}}, {4, 2.5}},
        {"zero values", {{0, 0.3}, {0, 0.6}, {0, 0.2}}, {0, 0.6}},
    };
    for (const BestCase& c : cases) {
        // In the first case {7, 0.5} and {7, 0.9} tie on 7, so 0.9 wins.
        Outcome best = bestOutcome(c.outcomes);
        EXPECT_EQ(c.best.value, best.value) << c.what;
        EXPECT_EQ(c.best.seconds, best.seconds) << c.what;
    }
}

}  // namespace

#include "core/fatal.h"

#include <gtest/gtest.h>

TEST(FatalDeathTest, WritesTheMessageAfterTheProgramNameAndExitsWithOne) {
    EXPECT_EXIT(fatal("out of memory (12 bytes)"), testing::ExitedWithCode(1),
                "^korvex: out of memory \\(12 bytes\\)\n$");
}

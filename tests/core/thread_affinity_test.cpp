/*
 * Pins a ThreadAffinity that acts on no request: processors still read as enabled after being
 * disabled, the dump prints thirty-two ones, and isSmallMachine is true only below four
 * processors.
 */
#include "core/thread_affinity.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadAffinity, EveryProcessorIsEnabledWhateverIsAsked) {
    ThreadAffinity affinity;
    affinity.disable_all_processors();
    affinity.disable_processor(0);
    affinity.set_affinity();
    EXPECT_TRUE(affinity.is_processor_enabled(0));
    EXPECT_TRUE(affinity.is_processor_enabled(4294967295u));
}

TEST(ThreadAffinity, DumpWritesThirtyTwoOnesAndALineEnd) {
    testing::internal::CaptureStdout();
    ThreadAffinity().dump_affinity();
    EXPECT_EQ(std::string(32, '1') + "\n", testing::internal::GetCapturedStdout());
}

TEST(ThreadAffinity, MachinesBelowFourProcessorsAreSmall) {
    EXPECT_TRUE(isSmallMachine(0));
    EXPECT_TRUE(isSmallMachine(3));
    EXPECT_FALSE(isSmallMachine(4));
    // A count of 2^32 checks that the count is not narrowed to 32 bits, where it would read as
    // zero.
    EXPECT_FALSE(isSmallMachine(1ull << 32));
}

}  // namespace

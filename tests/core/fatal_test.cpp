#include "core/fatal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

TEST(FatalDeathTest, WritesTheMessageAfterTheProgramNameAndExitsWithOne) {
    EXPECT_EXIT(fatal("out of memory (12 bytes)"), testing::ExitedWithCode(1),
                "^korvex: out of memory \\(12 bytes\\)\n$");
}

// A report that fails and so enters the fatal path again on its own thread.
void reportThatFailsAgain(void*) { fatal("the report failed"); }

// The thread that entered first ends the process at once, writing no more,
// where waiting for itself would hang.
TEST(FatalDeathTest, AReportThatFailsAgainEndsWithOneAtOnce) {
    EXPECT_EXIT(fatalWithReport(reportThatFailsAgain, nullptr), testing::ExitedWithCode(1), "^$");
}

// The test programs install the program's new-handler as korvex does.
TEST(FatalDeathTest, AFailedNewEndsThroughTheFatalPath) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator reports a failed allocation itself";
#endif
    // More than any address space holds, so the allocation fails everywhere.
    volatile size_t bytes = static_cast<size_t>(-1) - 4095;
    EXPECT_EXIT(
        {
            void* p = ::operator new(bytes);
            ::operator delete(p);
        },
        testing::ExitedWithCode(1), "^korvex: out of memory\n$");
}

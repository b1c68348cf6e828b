/*
 * Tests allocationChurn and the workload built on it. The churn takes the number of refills and
 * the allocator to call, so the tests pass in allocators that record request sizes or return null
 * for one chosen size. It asks for a table of 1024 pointers, then 1024 blocks of 1024 bytes, then
 * one refill per count. It returns the number of malloc calls, and each worker call credits that
 * number.
 */
#include "benchmark/memory_allocate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/fake_machine.h"
#include "tests/support/recorded_runs.h"

namespace {

// Request sizes in call order, filled by recordingMalloc. It is process-wide, so it is cleared
// before each use.
std::vector<size_t> gRequests;

void* recordingMalloc(size_t bytes) {
    gRequests.push_back(bytes);
    return std::malloc(bytes);
}

// Fails only the pointer-table request.
void* nullForTheTable(size_t bytes) {
    return bytes == 1024 * sizeof(void*) ? nullptr : std::malloc(bytes);
}

// Only the refills ask for 0 (slot 0) or 4 bytes (slot 1).
void* nullForZeroBytes(size_t bytes) { return bytes == 0 ? nullptr : std::malloc(bytes); }
void* nullForFourBytes(size_t bytes) { return bytes == 4 ? nullptr : std::malloc(bytes); }

TEST(MemoryAllocate, ChurnRequestsTheTableFirstBlocksAndRotatingSizes) {
    gRequests.clear();
    // The table, 1024 blocks and 2048 refills make 3073 calls. Refill sizes run 4 × k for k = 0 to
    // 1023 and then start over.
    EXPECT_EQ(3073u, allocationChurn(2048, recordingMalloc));
    std::vector<size_t> expected;
    expected.push_back(1024 * sizeof(void*));
    expected.insert(expected.end(), 1024, 1024);
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < 1024; ++k) expected.push_back(4 * k);
    }
    EXPECT_EQ(expected, gRequests);
}

TEST(MemoryAllocate, ANullBlockForZeroBytesIsNoFailure) {
    // malloc may answer a zero-byte request with null, so the churn goes on: 1025 + 3000 calls.
    EXPECT_EQ(1025u + 3000, allocationChurn(3000, nullForZeroBytes));
}

TEST(MemoryAllocateDeathTest, ANullAnswerToARealRequestEndsTheProcess) {
    // A null for any nonzero request prints the size to stderr and exits with code 1.
    EXPECT_EXIT(allocationChurn(10, nullForTheTable), ::testing::ExitedWithCode(1),
                "^korvex: out of memory \\([0-9]+ bytes\\)");
    EXPECT_EXIT(allocationChurn(10, nullForFourBytes), ::testing::ExitedWithCode(1),
                "^korvex: out of memory \\(4 bytes\\)");
}

TEST(MemoryAllocate, EachCallCreditsItsMallocCalls) {
    struct Case {
        uint32_t count;
        double credited;
    } const cases[] = {{0, 1025}, {1, 1026}, {2048, 3073}};
    Benchmark::Parameters p{BenchmarkStdlibAllocate, false, false};
    for (const Case& c : cases) {
        MemoryAllocate m(&p, c.count);
        m.reset();
        m.worker(0);
        EXPECT_EQ(c.credited, m.computeResult(1.0)) << c.count;
        EXPECT_EQ(2 * c.credited, m.computeResult(0.5)) << c.count;
    }
    Benchmark* factory = MemoryAllocate::factory(&p);
    factory->worker(0);
    // 263,169 − 1025 shows that the factory uses 262,144 refills.
    EXPECT_EQ(263169.0, factory->computeResult(1.0));
    EXPECT_EQ(BenchmarkUnitAllocsPerSecond, factory->units());
    delete factory;
}

TEST(MemoryAllocate, EightTimedRunsOnFourSlots) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkStdlibAllocate, true, false};
    RecordedRuns<MemoryAllocate> m(&p, 500);
    m.run();
    // 500 refills give 1525 calls per slot, and every run credits all four slots afresh.
    EXPECT_EQ(std::vector<double>(8, 4 * 1525.0), m.credited);
    EXPECT_EQ(4, m.result()->threads);
}

}  // namespace

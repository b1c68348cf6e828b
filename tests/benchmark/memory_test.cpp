/*
 * Checks the memory workload's kernels and its Memory class. memoryReadSum adds words in whole
 * groups of four, and memoryWrite zeroes exactly the requested words. Each slot's buffer carries
 * three spare zero words, and a read worker adds into its own slot's sink. computeResult credits
 * one slot's bytes per second. Probe gives tests the per-slot buffers and sinks, and
 * ScopedFakeMachine fixes the processor count so that threaded parameters give a known number of
 * slots.
 */
#include "benchmark/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/fake_machine.h"

namespace {

class Probe : public Memory {
  public:
    using Memory::Memory;
    uint32_t* buffer(int slot) const { return buffers[slot]; }
    uint32_t slotSink(int slot) const { return sink[slot]; }
};

// Word i holds i + 1, so the sum of the first m words, m(m + 1) / 2, shows
// how many were read; the buffer ends where the last group does.
TEST(Memory, ReadSumsWholeGroupsOfFourAndNoMore) {
    struct Case {
        uint32_t words;
        uint32_t read;
    } const cases[] = {
        {0, 0}, {1, 4}, {4, 4}, {5, 8}, {15, 16}, {16, 16}, {17, 20}, {33, 36}, {64, 64},
    };
    for (const Case& c : cases) {
        // The buffer is exactly as long as the expected read, so a read of 5 words sees 1..8 and
        // sums to 36.
        std::vector<uint32_t> buffer(c.read);
        for (uint32_t i = 0; i < c.read; ++i) buffer[i] = i + 1;
        EXPECT_EQ(c.read * (c.read + 1) / 2, memoryReadSum(buffer.data(), c.words)) << c.words;
    }
}

TEST(Memory, ReadSumWrapsIn32Bits) {
    const uint32_t words[4] = {0xFFFFFFFFu, 2, 0, 0};
    // 0xFFFFFFFF + 2 wraps to 1; the zeros fill out the group of four.
    EXPECT_EQ(1u, memoryReadSum(words, 4));
}

TEST(Memory, WriteClearsExactlyTheGivenWords) {
    for (uint32_t words : {0u, 3u, 5u, 15u, 16u, 17u, 35u}) {
        // Three all-ones sentinels follow the cleared words and must survive.
        std::vector<uint32_t> buffer(words + 3, 0xFFFFFFFFu);
        memoryWrite(buffer.data(), words);
        std::vector<uint32_t> expected(words + 3, 0xFFFFFFFFu);
        std::fill(expected.begin(), expected.begin() + words, 0u);
        EXPECT_EQ(expected, buffer) << words;
    }
}

TEST(Memory, BuffersHoldThreeSpareZeroWords) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkReadSequential, true, false};
    Probe m(&p, 5);
    for (int slot = 0; slot < 2; ++slot) {
        // 5 requested words plus three spare make 8 zero words per slot.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(0u, m.buffer(slot)[i]) << slot << " " << i;
    }
}

TEST(Memory, ReadAddsIntoItsOwnSlotsSink) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkReadSequential, true, false};
    Probe m(&p, 6);
    m.buffer(1)[0] = 3;
    m.buffer(1)[5] = 4;
    // 6 words are read as a group of 8, which takes in the spare zeros, so each call adds 3 + 4 =
    // 7 and two calls add up to 14.
    m.worker(1);
    m.worker(1);
    EXPECT_EQ(0u, m.slotSink(0));
    EXPECT_EQ(14u, m.slotSink(1));
}

TEST(Memory, WriteTypeZeroesTheSlotsWords) {
    Benchmark::Parameters p{BenchmarkWriteSequential, false, false};
    Probe m(&p, 6);
    for (int i = 0; i < 6; ++i) m.buffer(0)[i] = 9;
    m.worker(0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0u, m.buffer(0)[i]);
}

TEST(Memory, CreditsOneSlotsBytesWhateverTheSlotCount) {
    Benchmark::Parameters read{BenchmarkReadSequential, false, false};
    Benchmark* m = Memory::factory(&read);
    // 1677721600 bytes per second over 0.04 s credits 67108864 bytes.
    EXPECT_EQ(1677721600.0, m->computeResult(0.04));
    EXPECT_EQ(BenchmarkUnitBytesPerSecond, m->units());
    delete m;

    ScopedFakeMachine machine(4);
    Benchmark::Parameters write{BenchmarkWriteSequential, true, false};
    Memory four(&write, 1000);
    // 1000 words of 4 bytes in 1.0 s give 4000, even with four slots.
    EXPECT_EQ(4000.0, four.computeResult(1.0));
}

TEST(Memory, EightTimedRunsOfReadOnFourSlots) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkReadSequential, true, false};
    Probe m(&p, 4096);
    m.run();
    EXPECT_EQ(4, m.result()->threads);
    // The rate times the elapsed time recovers the 4096 × 4 bytes credited.
    EXPECT_DOUBLE_EQ(16384.0, m.result()->result * m.result()->elapsed);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(0u, m.slotSink(slot));
}

}  // namespace

/*
 * Tests the memory-library workload. Each slot owns a source and a destination buffer of one size,
 * and a worker call copies or clears only its own slot's buffers, according to the benchmark type.
 * The credit is slots times buffer size per second, computed in 32 bits. Probe fills the buffers
 * with a known pattern and computes the value for other slot counts and sizes without allocating.
 */
#include "benchmark/memory_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/fake_machine.h"

namespace {

class Probe : public MemoryLibrary {
  public:
    using MemoryLibrary::MemoryLibrary;
    unsigned char* from(int slot) const { return source[slot]; }
    unsigned char* to(int slot) const { return destination[slot]; }
    void pattern(int slot) const {
        for (uint32_t i = 0; i < size; ++i) {
            // The source gets i × 7 + 1 truncated to a byte and the destination gets 0xA5, so a
            // copy or a clear shows up in every byte.
            source[slot][i] = static_cast<unsigned char>(i * 7 + 1);
            destination[slot][i] = 0xA5;
        }
    }
    // The value of `slots` buffers of `bytes` each, without allocating them;
    // the object's own buffers are left as they are.
    double valueFor(int slots, uint32_t bytes, double seconds) {
        // threads and size are saved and restored around the call so that the object's fields
        // still describe its own buffers.
        const int ownSlots = threads;
        const uint32_t ownSize = size;
        threads = slots;
        size = bytes;
        const double value = computeResult(seconds);
        threads = ownSlots;
        size = ownSize;
        return value;
    }
};

TEST(MemoryLibrary, CopyLeavesTheDestinationEqualToTheSource) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkStdlibCopy, true, false};
    Probe m(&p, 4099);
    m.pattern(0);
    m.pattern(1);
    m.worker(1);
    EXPECT_EQ(0, std::memcmp(m.from(1), m.to(1), 4099));
    // The worker call for slot 1 left slot 0's destination untouched.
    EXPECT_EQ(0xA5, m.to(0)[0]);
}

TEST(MemoryLibrary, SetClearsTheDestinationAndOtherTypesDoNothing) {
    Benchmark::Parameters set{BenchmarkStdlibWrite, false, false};
    Probe s(&set, 1001);
    s.pattern(0);
    s.worker(0);
    // A write call zeroes the whole destination and leaves the source as patterned.
    for (int i = 0; i < 1001; ++i) ASSERT_EQ(0, s.to(0)[i]) << i;
    EXPECT_EQ(1 * 7 + 1, s.from(0)[1]);

    Benchmark::Parameters other{BenchmarkStdlibAllocate, false, false};
    Probe o(&other, 64);
    o.pattern(0);
    o.worker(0);
    // An allocate type given to this workload changes no byte.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(0xA5, o.to(0)[i]) << i;
}

TEST(MemoryLibrary, CreditsSlotsTimesSizeIn32Bits) {
    ScopedFakeMachine machine(3);
    Benchmark::Parameters p{BenchmarkStdlibWrite, true, false};
    MemoryLibrary m(&p, 1000);
    // 3 slots × 1000 bytes / 0.5 s = 6000.
    EXPECT_EQ(6000.0, m.computeResult(0.5));
    EXPECT_EQ(BenchmarkUnitBytesPerSecond, m.units());
}

// The factory's buffers are 64 MiB; 64 slots of them credit 2^32 bytes, which
// wraps to 0. The slot counts are set on a small object: the buffers of 64
// slots would take 8 GiB.
TEST(MemoryLibrary, SixtyFourSlotsOfTheFactorySizeWrapToZero) {
    Benchmark::Parameters single{BenchmarkStdlibCopy, false, false};
    Benchmark* factoryMade = MemoryLibrary::factory(&single);
    // One slot of the factory's 64 MiB buffers credits 67,108,864 per second.
    EXPECT_EQ(67108864.0, factoryMade->computeResult(1.0));
    delete factoryMade;

    struct Case {
        int slots;
        double value;
    } const cases[] = {{63, 4227858432.0}, {64, 0.0}, {65, 67108864.0}};
    Probe m(&single, 1);
    // 63 × 2²⁶ = 4,227,858,432 still fits in 32 bits, 64 × 2²⁶ = 2³² wraps to 0, and 65 × 2²⁶
    // wraps to 2²⁶.
    for (const Case& c : cases) EXPECT_EQ(c.value, m.valueFor(c.slots, 67108864, 1.0)) << c.slots;
}

TEST(MemoryLibrary, EightTimedRunsOfCopy) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkStdlibCopy, true, false};
    Probe m(&p, 1 << 16);
    for (int slot = 0; slot < 4; ++slot) m.pattern(slot);
    m.run();
    EXPECT_EQ(4, m.result()->threads);
    // The rate times the elapsed time recovers one call per slot, 4 × 65,536 bytes, and afterwards
    // every destination equals its source.
    EXPECT_DOUBLE_EQ(4.0 * 65536, m.result()->result * m.result()->elapsed);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(0, std::memcmp(m.from(slot), m.to(slot), 65536));
}

}  // namespace

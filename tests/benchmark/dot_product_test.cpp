/*
 * Tests the dot-product workload: dotProductSum over lengths around its 16-lane width, the aligned
 * vectors each slot gets, the sink each worker adds into, and the flop credit. Probe exposes each
 * slot's two vectors and its sink.
 */
#include "benchmark/dot_product.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/fake_machine.h"

namespace {

class Probe : public DotProduct {
  public:
    using DotProduct::DotProduct;
    const float* first(int slot) const { return a[slot]; }
    const float* second(int slot) const { return b[slot]; }
    float slotSink(int slot) const { return sink[slot]; }
};

// Lengths around the 16 lanes catch a lost lane or a dropped tail element.
TEST(DotProduct, SumCoversEveryElementOfEveryRepetition) {
    struct Case {
        uint32_t length;
        uint32_t repetitions;
    } const cases[] = {{0, 3}, {1, 3}, {15, 2}, {16, 2}, {17, 2}, {33, 3}, {64, 1}, {5, 0}};
    for (const Case& c : cases) {
        std::vector<float> a(c.length);
        std::vector<float> b(c.length, 2.0f);
        float once = 0.0f;
        for (uint32_t j = 0; j < c.length; ++j) {
            a[j] = static_cast<float>(j + 1);
            // Small integers keep every partial sum exact in float, so the expected total can be
            // compared exactly. Zero length or zero repetitions gives 0.
            once += 2.0f * a[j];
        }
        EXPECT_EQ(once * c.repetitions, dotProductSum(a.data(), b.data(), c.length, c.repetitions))
            << c.length;
    }
}

TEST(DotProduct, EverySlotHasAlignedVectorsOfTwoAndFour) {
    ScopedFakeMachine machine(3);
    Benchmark::Parameters p{BenchmarkDotProduct, true, false};
    // Three fake cores with multithreading give three slots, each with its own length-7 vectors.
    Probe d(&p, 7, 1);
    for (int slot = 0; slot < 3; ++slot) {
        // Both vectors of every slot start on a 16-byte boundary.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(d.first(slot)) % 16);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(d.second(slot)) % 16);
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(2.0f, d.first(slot)[j]);
            EXPECT_EQ(4.0f, d.second(slot)[j]);
        }
    }
}

TEST(DotProduct, WorkerFeedsItsSlotsSinkAndResetClearsIt) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters scalar{BenchmarkDotProduct, true, false};
    Probe d(&scalar, 20, 3);
    d.reset();
    d.worker(1);
    EXPECT_EQ(0.0f, d.slotSink(0));
    // Each product is 2 x 4 = 8, so 20 elements over 3 repetitions add 480 into slot 1's sink.
    // Slot 0 is left untouched.
    EXPECT_EQ(3 * 20 * 8.0f, d.slotSink(1));
    d.reset();
    EXPECT_EQ(0.0f, d.slotSink(1));

    Benchmark::Parameters vector{BenchmarkDotProduct, true, true};
    Probe v(&vector, 20, 3);
    v.reset();
    v.worker(0);
    EXPECT_EQ(0.0f, v.slotSink(0));
}

TEST(DotProduct, CreditsTwoOperationsPerElementAndRepetitionInEverySlot) {
    Benchmark::Parameters single{BenchmarkDotProduct, false, false};
    Benchmark* d = DotProduct::factory(&single);
    // One run credits 102400000 operations, and 0.5 seconds doubles that.
    EXPECT_EQ(204800000.0, d->computeResult(0.5));
    EXPECT_EQ(BenchmarkUnitFlops, d->units());
    delete d;

    ScopedFakeMachine machine(48);
    Benchmark::Parameters multi{BenchmarkDotProduct, true, false};
    d = DotProduct::factory(&multi);
    // 48 slots x 102400000 = 4915200000 exceeds 32 bits, so the count must not wrap in a 32-bit
    // integer.
    EXPECT_EQ(4915200000.0, d->computeResult(1.0));  // beyond 32 bits
    delete d;
}

TEST(DotProduct, EightTimedRunsOnFourSlots) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkDotProduct, true, false};
    Probe d(&p, 256, 40);
    d.run();
    const Result* r = d.result();
    EXPECT_EQ(4, r->threads);
    EXPECT_EQ(BenchmarkUnitFlops, r->units);
    // result x elapsed recovers the operations credited: 2 x 4 slots x 256 x 40.
    EXPECT_DOUBLE_EQ(2.0 * 4 * 256 * 40, r->result * r->elapsed);
    // Each sink holds one run's sum, 40 x 256 x 8, not several runs' worth.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(40 * 256 * 8.0f, d.slotSink(slot));
}

}  // namespace

/*
 * Tests Stream's kernels, reset, byte accounting and full run. Probe exposes the per-slot a, b and
 * c arrays. ScopedFakeMachine sets the logical processor count, which decides how many slots a
 * multithreaded Stream fills. reset puts a = 1, b = 2, c = 3 into every slot, and that is the
 * starting point the kernel checks compare against.
 */
#include "benchmark/stream.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/fake_machine.h"

namespace {

class Probe : public Stream {
  public:
    using Stream::Stream;
    // Any name other than 'a' or 'b' gives the c array.
    float* array(char name, int slot) const {
        return name == 'a' ? a[slot] : name == 'b' ? b[slot] : c[slot];
    }
    // Every element of the slot's arrays equals (a, b, c).
    ::testing::AssertionResult holds(int slot, float va, float vb, float vc) const {
        // Scans length elements and names the first mismatching slot and element with all three
        // values.
        for (uint32_t j = 0; j < length; ++j) {
            if (a[slot][j] != va || b[slot][j] != vb || c[slot][j] != vc) {
                return ::testing::AssertionFailure()
                       << "slot " << slot << " element " << j << ": " << a[slot][j] << " "
                       << b[slot][j] << " " << c[slot][j];
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST(Stream, EachTypeRunsItsKernelOnItsOwnSlotOnly) {
    struct Case {
        BenchmarkType type;
        float a, b, c;  // slot 0 after one call from a = 1, b = 2, c = 3
    } const cases[] = {
        {BenchmarkStreamCopy, 1.0f, 2.0f, 1.0f},    // copy c = a
        {BenchmarkStreamScale, 1.0f, 9.0f, 3.0f},   // scale b = 3c
        {BenchmarkStreamAdd, 1.0f, 2.0f, 3.0f},     // add c = a + b
        {BenchmarkStreamTriad, 11.0f, 2.0f, 3.0f},  // triad a = b + 3c
        {405, 1.0f, 2.0f, 3.0f},                    // no kernel
    };
    // Multithreaded parameters on two logical processors give slots 0 and 1. Only worker(0) runs,
    // so slot 1 must keep its reset values.
    ScopedFakeMachine machine(2);
    for (const Case& c : cases) {
        Benchmark::Parameters p{c.type, true, false};
        Probe s(&p, 37);
        s.reset();
        s.worker(0);
        EXPECT_TRUE(s.holds(0, c.a, c.b, c.c)) << c.type;
        EXPECT_TRUE(s.holds(1, 1.0f, 2.0f, 3.0f)) << c.type;
    }
}

TEST(Stream, VectorFormDoesNothing) {
    Benchmark::Parameters p{BenchmarkStreamTriad, false, true};
    Probe s(&p, 9);
    s.reset();
    s.worker(0);
    // Triad would make a = 2 + 3 × 3 = 11, but the vector path leaves slot 0 as reset filled it.
    EXPECT_TRUE(s.holds(0, 1.0f, 2.0f, 3.0f));
}

TEST(Stream, ResetRefillsEverySlotAndArraysAreAligned) {
    ScopedFakeMachine machine(3);
    Benchmark::Parameters p{BenchmarkStreamCopy, true, false};
    Probe s(&p, 21);
    for (int slot = 0; slot < 3; ++slot) {
        for (char name : {'a', 'b', 'c'}) {
            // All nine arrays start on a 16-byte boundary. Filling them with -7 first shows that
            // reset rewrites every element of every slot.
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(s.array(name, slot)) % 16);
            for (int j = 0; j < 21; ++j) s.array(name, slot)[j] = -7.0f;
        }
    }
    s.reset();
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(s.holds(slot, 1.0f, 2.0f, 3.0f));
}

TEST(Stream, CreditsTheTypesBytesPerElementInEverySlot) {
    struct Case {
        BenchmarkType type;
        bool multithreaded;
        double seconds;
        double value;
    } const cases[] = {
        {BenchmarkStreamCopy, false, 1.0, 8388608.0},
        {BenchmarkStreamScale, false, 1.0, 8388608.0},
        {BenchmarkStreamAdd, false, 0.01, 1258291200.0},
        {BenchmarkStreamTriad, false, 1.0, 12582912.0},
        {BenchmarkStreamTriad, true, 1.0, 4 * 12582912.0},
        {BenchmarkStreamCopy, true, 0.5, 8 * 8388608.0},
        {400, false, 1.0, 0.0},
        {405, true, 1.0, 0.0},
    };
    // A single slot credits 8388608 bytes for copy or scale (two float arrays) and 12582912 for
    // add or triad (three), divided by the seconds. Add over 0.01 s gives 1258291200, and copy on
    // four slots over 0.5 s gives 8 × 8388608. Types with no kernel credit 0 but still report
    // bytes per second.
    ScopedFakeMachine machine(4);
    for (const Case& c : cases) {
        Benchmark::Parameters p{c.type, c.multithreaded, false};
        Benchmark* s = Stream::factory(&p);
        EXPECT_EQ(c.value, s->computeResult(c.seconds)) << c.type;
        EXPECT_EQ(BenchmarkUnitBytesPerSecond, s->units());
        delete s;
    }
}

TEST(Stream, EightTimedRunsOfTriad) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkStreamTriad, true, false};
    Probe s(&p, 1000);
    s.run();
    EXPECT_EQ(4, s.result()->threads);
    // result × elapsed is the bytes credited: 12 bytes per element × 1000 elements × 4 slots =
    // 48000. Triad never reads a, so every slot holds 11 after any number of runs.
    EXPECT_DOUBLE_EQ(4 * 12000.0, s.result()->result * s.result()->elapsed);
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(s.holds(slot, 11.0f, 2.0f, 3.0f));
}

}  // namespace

/*
 * Tests the Mandelbrot workload, whose worker call credits mandelbrotCount for its grid. The cases
 * fit 14 per iteration plus 8 per point. The tests pin exact counts for small grids and the
 * factory grid, show that an empty grid credits nothing, and check that each timed run starts
 * counting again from zero.
 */
#include "benchmark/mandelbrot.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_machine.h"
#include "tests/support/recorded_runs.h"

namespace {

// The counts depend on every iteration's IEEE-rounded arithmetic, so they
// also catch x87 excess precision or contracted multiply-adds in a build.
TEST(Mandelbrot, OneWorkerCallCreditsTheGridsExactCount) {
    struct Case {
        int32_t rows;
        int32_t columns;
        unsigned long long count;
    } const cases[] = {
        {200, 200, 86013090},  // 85,693,090 for the iterations, 320,000 for the points
        {1, 1, 50},            // -1.5 + 1.0i escapes on its third iteration
        {2, 2, 3672},          // 1 + 1 + 3 + 255 iterations
        {0, 0, 0},
        {0, 7, 0},
        {7, 0, 0},
    };
    Benchmark::Parameters p{BenchmarkMandelbrot, false, false};
    for (const Case& c : cases) {
        // 1 × 1 gives 8 + 14 × 3 = 50, and 2 × 2 gives 4 × 8 + 14 × 260 = 3672. A grid with no
        // rows or no columns counts 0.
        EXPECT_EQ(c.count, mandelbrotCount(c.rows, c.columns)) << c.rows << "x" << c.columns;
        Mandelbrot m(&p, c.rows, c.columns);
        // One worker call credits the whole grid, so over one second the rate equals the count.
        m.worker(0);
        EXPECT_EQ(static_cast<double>(c.count), m.computeResult(1.0)) << c.rows << "x" << c.columns;
    }
}

TEST(Mandelbrot, TwoSlotsOfTheFactoryGridOverTwoSeconds) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkMandelbrot, true, false};
    Benchmark* m = Mandelbrot::factory(&p);
    m->reset();
    m->worker(0);
    m->worker(1);
    // Two slots of the factory's 200 × 200 grid credit 2 × 86,013,090, which is halved over two
    // seconds.
    EXPECT_EQ(86013090.0, m->computeResult(2.0));
    EXPECT_EQ(BenchmarkUnitFlops, m->units());
    delete m;
}

TEST(Mandelbrot, EveryTimedRunStartsFromZero) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkMandelbrot, true, false};
    RecordedRuns<Mandelbrot> m(&p, 16, 12);
    m.run();
    const double perRun = 4.0 * static_cast<double>(mandelbrotCount(16, 12));
    // Each of the eight runs credits four slots' counts rather than a growing total.
    EXPECT_EQ(std::vector<double>(8, perRun), m.credited);
    EXPECT_EQ(4, m.result()->threads);
    EXPECT_EQ(BenchmarkUnitFlops, m.result()->units);
    EXPECT_GT(m.result()->result, 0.0);
}

}  // namespace

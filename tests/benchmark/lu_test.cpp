/*
 * Tests the LU decomposition workload: its process-wide random generator, the flop counts that
 * lupDecompose and lupSolve credit, partial pivoting, and how timed runs keep refactoring each
 * slot's matrix in place. Probe exposes each slot's rows, permutation, right-hand side and
 * solution vectors, and reads the credit so far as computeResult over one second. Matrix puts
 * small hand-written systems into the same row-pointer form that these methods take, so they can
 * be called outside a slot.
 */
#include "benchmark/lu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/fake_machine.h"
#include "tests/support/recorded_runs.h"

namespace {

class Probe : public LU {
  public:
    using LU::LU;
    double** matrix(int slot) const { return a[slot]; }
    int32_t* permutation(int slot) const { return perm[slot]; }
    double* rhs(int slot) const { return b[slot]; }
    double* solution(int slot) const { return x[slot]; }
    double* forward(int slot) const { return y[slot]; }
    double creditedSoFar() { return computeResult(1.0); }
};

// A small matrix with its row pointers, for lupDecompose and lupSolve.
struct Matrix {
    // Starts with an identity permutation and a right-hand side of all ones. The row pointers
    // point into cells, so a decomposition changes cells in place.
    explicit Matrix(const std::vector<std::vector<double>>& values)
        : cells(values),
          rows(values.size()),
          perm(values.size()),
          x(values.size()),
          y(values.size()),
          b(values.size(), 1.0) {
        for (size_t k = 0; k < cells.size(); ++k) {
            rows[k] = cells[k].data();
            perm[k] = static_cast<int32_t>(k);
        }
    }
    int n() const { return static_cast<int>(cells.size()); }
    std::vector<std::vector<double>> cells;
    std::vector<double*> rows;
    std::vector<int32_t> perm;
    std::vector<double> x, y, b;
};

TEST(LU, RandomFollowsTheMaskedMinimalStandardGenerator) {
    uint64_t bits;
    const double scale = 4.65661287525e-10;
    std::memcpy(&bits, &scale, sizeof bits);
    // Pins the exact double that the literal rounds to, so the products below compare exactly with
    // what lu_random returns.
    EXPECT_EQ(0x3E00000000200FE1ull, bits);

    lu_seed = 1325;
    // From seed 1325 the first draw is 533386917 × scale, while the seed itself moves on to
    // 412159873.
    EXPECT_EQ(533386917.0 * scale, lu_random());
    EXPECT_EQ(412159873, lu_seed);
    lu_seed = 1325;
    EXPECT_EQ(0.24837763851921033, lu_random());
    // The second draw from 1325 is 1037171441 × scale, about 0.483, and leaves the seed at
    // 982131669.
    EXPECT_EQ(1037171441.0 * scale, lu_random());
    EXPECT_EQ(982131669, lu_seed);
    EXPECT_EQ(0.4829705886002196, 1037171441.0 * scale);
}

TEST(LU, OneWorkerCallCreditsTheDecompositionThenTheSolve) {
    Benchmark::Parameters p{BenchmarkLUDecomposition, false, false};
    Probe lu(&p);
    lu.lupDecompose(lu.matrix(0), lu.permutation(0), 128);
    // A 128 × 128 decomposition credits 2,245,233. The solve adds 3 · 128² + 15 · 128 = 51,072,
    // for 2,296,305 per worker call.
    EXPECT_EQ(2245233.0, lu.creditedSoFar());
    lu.lupSolve(lu.matrix(0), lu.permutation(0), lu.rhs(0), lu.solution(0), lu.forward(0), 128);
    EXPECT_EQ(2296305.0, lu.creditedSoFar());
    EXPECT_EQ(BenchmarkUnitFlops, lu.units());
}

TEST(LU, TheSolveSolvesTheFactoredSystem) {
    // A = [[2, 1], [4, 3]] pivots on row 1; A x = b for b = (1, 1).
    Matrix m({{2, 1}, {4, 3}});
    Benchmark::Parameters p{BenchmarkLUDecomposition, false, false};
    Probe lu(&p);
    lu.lupDecompose(m.rows.data(), m.perm.data(), m.n());
    lu.lupSolve(m.rows.data(), m.perm.data(), m.b.data(), m.x.data(), m.y.data(), m.n());
    // Column 0 pivots on the 4, so row 1 moves to position 0. Then x = (1, −1) gives 2 − 1 = 1 and
    // 4 − 3 = 1.
    EXPECT_EQ((std::vector<int32_t>{1, 0}), m.perm);
    EXPECT_DOUBLE_EQ(1.0, m.x[0]);
    EXPECT_DOUBLE_EQ(-1.0, m.x[1]);
}

TEST(LU, AZeroPivotEndsTheDecompositionWithItsPartialCount) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> values;
        double decompose;
    } const cases[] = {
        {"column 0", {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, 4 * 3 + 1},
        // Column 0 eliminates column 1 below the pivot exactly: 66 for the
        // full column 0, then 4 × 2 + 1.
        {"column 1", {{2, 4, 1}, {1, 2, 5}, {4, 8, 3}}, 66 + 4 * 2 + 1},
        {"none", {{2, 4, 1}, {1, 3, 5}, {4, 8, 3}}, 66 + 3 * 4 + 9 * 2 + 3 + 9},
    };
    Benchmark::Parameters p{BenchmarkLUDecomposition, false, false};
    for (const Case& c : cases) {
        Matrix m(c.values);
        Probe lu(&p);
        // Starts the credit at zero so that each case reads only its own count.
        lu.reset();
        lu.lupDecompose(m.rows.data(), m.perm.data(), m.n());
        EXPECT_EQ(c.decompose, lu.creditedSoFar()) << c.name;
        // The solve runs on whatever the decomposition left: 3n² + 15n.
        lu.lupSolve(m.rows.data(), m.perm.data(), m.b.data(), m.x.data(), m.y.data(), m.n());
        // For n = 3 the solve adds 3 · 9 + 15 · 3 = 72, whether or not the decomposition stopped
        // early.
        EXPECT_EQ(c.decompose + 72, lu.creditedSoFar()) << c.name;
    }
}

TEST(LU, TheLowestRowWinsAmongEqualPivots) {
    struct Case {
        std::vector<std::vector<double>> values;
        int32_t pivot;  // the row that column 0 pivots on
    } const cases[] = {
        {{{1, 5}, {-1, 7}}, 0},
        {{{-2, 5}, {2, 7}}, 0},
        {{{0.5, 5, 1}, {-2, 7, 1}, {2, 1, 1}}, 1},
        {{{0.5, 5, 1}, {2, 7, 1}, {-3, 1, 1}}, 2},
    };
    Benchmark::Parameters p{BenchmarkLUDecomposition, false, false};
    for (const Case& c : cases) {
        Matrix m(c.values);
        Probe lu(&p);
        lu.lupDecompose(m.rows.data(), m.perm.data(), m.n());
        // Pivots are chosen by magnitude, and ties go to the lowest row. |1| = |−1| and |−2| = |2|
        // keep row 0; |−2| beats |0.5| and ties with |2|, so row 1 wins; |−3| is largest, so row 2
        // wins.
        EXPECT_EQ(c.pivot, m.perm[0]) << c.values[1][0];
        // The pivot row reaches position 0 with its values unchanged.
        EXPECT_EQ(c.values[c.pivot], std::vector<double>(m.rows[0], m.rows[0] + m.n()));
    }
}

// Runs two to eight decompose the factors the previous run left, in place:
// the same counts, but not the same matrix as after one run.
TEST(LU, EveryTimedRunCreditsTheSameAndRefactorsInPlace) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkLUDecomposition, true, false};
    RecordedRuns<Probe> lu(&p);
    std::vector<std::vector<double>> start(128);
    // Snapshots slot 2's matrix and right-hand side before any run, so its history can be
    // replayed.
    for (int k = 0; k < 128; ++k) start[k].assign(lu.matrix(2)[k], lu.matrix(2)[k] + 128);
    std::vector<double> b(lu.rhs(2), lu.rhs(2) + 128);

    lu.run();
    // Each of the eight runs credits four slots × 2,296,305, the same as the first run, even
    // though it starts from the factors the previous run left.
    EXPECT_EQ(std::vector<double>(8, 4 * 2296305.0), lu.credited);
    EXPECT_EQ(4, lu.result()->threads);

    Matrix replay(start);
    // Matrix defaults b to all ones, so the slot's own right-hand side is copied in here.
    replay.b = b;
    Probe counter(&p);
    // Eight decompose-and-solve rounds on the same storage, with the permutation carried over,
    // must reproduce slot 2 bit for bit.
    for (int run = 0; run < 8; ++run) {
        counter.lupDecompose(replay.rows.data(), replay.perm.data(), 128);
        counter.lupSolve(replay.rows.data(), replay.perm.data(), replay.b.data(), replay.x.data(),
                         replay.y.data(), 128);
    }
    for (int k = 0; k < 128; ++k) {
        ASSERT_EQ(0, std::memcmp(replay.rows[k], lu.matrix(2)[k], 128 * sizeof(double))) << k;
    }
    EXPECT_EQ(0, std::memcmp(replay.perm.data(), lu.permutation(2), 128 * sizeof(int32_t)));
}

}  // namespace

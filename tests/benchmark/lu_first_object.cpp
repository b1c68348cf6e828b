// The generator's state is process-wide and never reset, so what the first LU
// object of a process holds can only be seen in a process of its own: this
// program has this one case and nothing else that draws from lu_random.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "benchmark/lu.h"
#include "tests/support/fake_machine.h"

namespace {

class Probe : public LU {
  public:
    using LU::LU;
    double value(int slot, int row, int column) const { return a[slot][row][column]; }
    double rhs(int slot, int row) const { return b[slot][row]; }
};

TEST(LUFirstObject, StartsTheSequenceAtItsSeedSlotAfterSlot) {
    EXPECT_EQ(1325, lu_seed);
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkLUDecomposition, true, false};
    Probe first(&p);
    Probe second(&p);
    const int64_t seedAfterBoth = lu_seed;

    // Regenerate the sequence the objects drew from: 16,512 values per slot.
    lu_seed = 1325;
    std::vector<double> sequence(4 * 16512);
    for (double& v : sequence) v = lu_random();
    EXPECT_EQ(seedAfterBoth, lu_seed);
    EXPECT_EQ(0.24837763851921033, sequence[0]);

    for (int j = 0; j < 128; ++j) ASSERT_EQ(sequence[j], first.value(0, 0, j)) << j;
    EXPECT_EQ(sequence[128], first.rhs(0, 0));
    EXPECT_EQ(sequence[129], first.value(0, 1, 0));
    EXPECT_EQ(sequence[16511], first.rhs(0, 127));
    EXPECT_EQ(sequence[16512], first.value(1, 0, 0));
    EXPECT_EQ(sequence[2 * 16512 - 1], first.rhs(1, 127));
    // A later object continues where the previous one left off.
    EXPECT_EQ(sequence[2 * 16512], second.value(0, 0, 0));
    EXPECT_EQ(sequence[4 * 16512 - 1], second.rhs(1, 127));
}

}  // namespace

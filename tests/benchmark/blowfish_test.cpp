/*
 * Tests Blowfish both as a cipher and as a benchmark: enciphering and deciphering, the bytes
 * credited by worker and computeResult, the timed runs on a fake four-processor machine, and the
 * self-check that ends the process on a wrong block. A benchmark is driven by reset, then one
 * worker call per slot, then computeResult, or through run by way of RecordedRuns. Death tests run
 * the exiting code in a child process and match both the exit code and the whole message.
 */
#include "benchmark/blowfish.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/support/fake_machine.h"
#include "tests/support/recorded_runs.h"

namespace {

TEST(Blowfish, TheStoredBlockIsTheEncipheredZeroBlock) {
    uint32_t left = 0;
    uint32_t right = 0;
    blowfish_encipher(&left, &right);
    EXPECT_EQ(blowfish_expected_block[0], left);
    EXPECT_EQ(blowfish_expected_block[1], right);
    // Guards against a stored block that is itself zero, which would let the first check pass with
    // no enciphering.
    EXPECT_FALSE(left == 0 && right == 0);
}

TEST(Blowfish, DecipherUndoesEncipher) {
    // A different seed from the OpenSSL check, so these 2000 blocks differ from those.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t left = static_cast<uint32_t>(state >> 32);
        const uint32_t right = static_cast<uint32_t>(state);
        uint32_t l = left;
        uint32_t r = right;
        blowfish_encipher(&l, &r);
        EXPECT_FALSE(l == left && r == right) << i;
        blowfish_decipher(&l, &r);
        ASSERT_EQ(left, l) << i;
        ASSERT_EQ(right, r) << i;
    }
}

TEST(Blowfish, CreditsSixteenBytesPerIteration) {
    struct Case {
        uint32_t iterations;
        double credited;
    } const cases[] = {{0, 0.0}, {1, 16.0}, {262144, 4194304.0}};
    Benchmark::Parameters p{BenchmarkBlowfish, false, false};
    for (const Case& c : cases) {
        Blowfish b(&p, c.iterations);
        b.reset();
        b.worker(0);
        EXPECT_EQ(c.credited, b.computeResult(1.0)) << c.iterations;
    }
}

TEST(Blowfish, FourSlotsOfTheFactorysIterations) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkBlowfish, true, false};
    Benchmark* b = Blowfish::factory(&p);
    EXPECT_EQ(BenchmarkUnitBytesPerSecond, b->units());
    b->reset();
    for (int slot = 0; slot < 4; ++slot) b->worker(slot);
    // 16777216 is four slots of 4194304 each, so the factory gives each slot 262144 iterations.
    EXPECT_EQ(16777216.0, b->computeResult(1.0));
    delete b;
}

TEST(Blowfish, EightTimedRunsOnFourSlots) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkBlowfish, true, false};
    RecordedRuns<Blowfish> b(&p, 1000);
    b.run();
    // Eight timed runs, each crediting four slots × 1000 iterations × 16 bytes = 64000.
    EXPECT_EQ(std::vector<double>(8, 4 * 16000.0), b.credited);
    EXPECT_EQ(BenchmarkUnitBytesPerSecond, b.result()->units);
    EXPECT_EQ(4, b.result()->threads);
}

TEST(BlowfishDeathTest, AWrongCipherBlockEndsTheProcessWithAMessage) {
    // Flipping the lowest bit of the right word makes the expected block wrong; the anchored
    // pattern requires the message to be the only output.
    const uint32_t wrong[2] = {blowfish_expected_block[0], blowfish_expected_block[1] ^ 1};
    EXPECT_EXIT(blowfishSelfCheckedRounds(3, wrong), ::testing::ExitedWithCode(1),
                "^korvex: Blowfish self-check failed\\.\n$");
}

// A failing self-check ends the process, so the passing one runs in a child.
TEST(BlowfishDeathTest, TheStoredBlockPassesTheSelfCheck) {
    EXPECT_EXIT(
        {
            blowfishSelfCheckedRounds(100, blowfish_expected_block);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace

namespace {

// Blowfish whose slots wait for each other and then all fail the self-check
// at the same moment.
class FailingTogether : public Blowfish {
  public:
    using Blowfish::Blowfish;
    // Blowfish whose four slots wait for each other and then fail the self-check together.
    void reset() override {
        Blowfish::reset();
        // Four, one per slot on the four-processor machine; every slot's worker must decrement it
        // before any slot can go on.
        waiting = 4;
    }
    void worker(int) override {
        const uint32_t wrong[2] = {blowfish_expected_block[0], blowfish_expected_block[1] ^ 1};
        --waiting;
        // Spins until all four slots have arrived, so they reach the self-check at the same
        // moment.
        while (waiting > 0) {
        }
        blowfishSelfCheckedRounds(1, wrong);
    }

  private:
    // Atomic, so each slot's decrement is seen by the slots spinning on it.
    std::atomic<int> waiting{0};
};

// Four slots on a four-processor machine; never returns.
void runFailingTogether() {
    ScopedFakeMachine machine(4);
    // 101 is the number of BenchmarkBlowfish.
    Benchmark::Parameters p{101, true, false};
    FailingTogether b(&p, 1);
    b.run();
}

TEST(BlowfishDeathTest, FourSlotsFailingTogetherPrintOneLineAndEndOnce) {
    // Twenty rounds, since a race between slots may show in only some runs; every round must still
    // print one line and exit with code 1.
    for (int round = 0; round < 20; ++round) {
        EXPECT_EXIT(runFailingTogether(), ::testing::ExitedWithCode(1),
                    "^korvex: Blowfish self-check failed\\.\n$")
            << "round " << round;
    }
}

}  // namespace

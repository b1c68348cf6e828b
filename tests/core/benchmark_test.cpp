/*
 * Tests Benchmark::run and threadSlots through Recorder, which logs each reset, worker and
 * computeResult call and counts worker calls per slot. run makes eight timed runs. Each run
 * resets, calls worker once per slot, then calls computeResult, and the result keeps the best
 * value returned.
 */
#include "core/benchmark.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fake_machine.h"

namespace {

// Records the order of the calls the base makes; values come from a script.
class Recorder : public Benchmark {
  public:
    explicit Recorder(const Parameters* p, std::vector<double> values = {})
        : Benchmark(p), values(values) {}

    BenchmarkUnit units() override { return BenchmarkUnitFlops; }
    void reset() override { events.push_back("reset"); }
    void worker(int index) override {
        // Workers of a multithreaded run may call at the same time, so the log and the counts are
        // guarded.
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back("worker");
        ++calls[index];
    }
    double computeResult(double seconds) override {
        events.push_back("compute");
        EXPECT_GE(seconds, 0.0);
        size_t run = computed++;
        // Run n gets the nth scripted value; once the script runs out, every run scores 1.0.
        return run < values.size() ? values[run] : 1.0;
    }
    // threads is the slot count the base fixed in its constructor.
    int slots() const { return threads; }

    std::vector<std::string> events;
    std::map<int, int> calls;

  private:
    std::mutex mutex;
    std::vector<double> values;
    size_t computed = 0;
};

// threadSlots takes the low 32 bits of the logical count as an int and never gives fewer than 2.
// So (1 << 32) + 5 gives 5, while 0x80000000 reads as negative and gives 2. Single-threaded
// parameters give one slot whatever the count.
TEST(BenchmarkRun, ThreadSlotsFollowTheLogicalProcessorCount) {
    struct Case {
        bool multithreaded;
        unsigned long long logical;
        int slots;
    } const cases[] = {
        {false, 8, 1},
        {false, 0, 1},
        {true, 0, 2},
        {true, 1, 2},
        {true, 3, 3},
        {true, 8, 8},
        {true, (1ull << 32) + 5, 5},
        {true, 0x80000000ull, 2},  // low 32 bits read as a negative number
    };
    for (const Case& c : cases) {
        if (c.multithreaded) {
            EXPECT_EQ(c.slots, threadSlots(c.logical)) << c.logical;
        }
        ScopedFakeMachine machine(c.logical);
        Benchmark::Parameters p{BenchmarkBlowfish, c.multithreaded, false};
        Recorder r(&p);
        EXPECT_EQ(c.slots, r.slots()) << c.logical;
    }
}

TEST(BenchmarkRun, SingleThreadedRunsSlotZeroOncePerTimedRun) {
    ScopedFakeMachine machine(8);
    Benchmark::Parameters p{BenchmarkMandelbrot, false, false};
    Recorder r(&p);
    r.run();
    // Eight timed runs, each calling worker(0) once.
    EXPECT_EQ((std::map<int, int>{{0, 8}}), r.calls);
}

TEST(BenchmarkRun, MultiThreadedRunsEverySlotInEveryTimedRun) {
    ScopedFakeMachine machine(3);
    Benchmark::Parameters p{BenchmarkMandelbrot, true, false};
    Recorder r(&p);
    r.run();
    EXPECT_EQ((std::map<int, int>{{0, 8}, {1, 8}, {2, 8}}), r.calls);
    EXPECT_EQ(3, r.result()->threads);
}

TEST(BenchmarkRun, ResetAndComputeAlternateAroundTheWorkers) {
    ScopedFakeMachine machine(4);
    Benchmark::Parameters p{BenchmarkBlowfish, true, false};
    Recorder r(&p);
    r.run();
    std::vector<std::string> expected;
    for (int run = 0; run < 8; ++run) {
        expected.push_back("reset");
        for (int k = 0; k < 4; ++k) expected.push_back("worker");
        expected.push_back("compute");
    }
    EXPECT_EQ(expected, r.events);
}

TEST(BenchmarkRun, ResultIsZeroBeforeRunAndTheBestAfterIt) {
    ScopedFakeMachine machine(2);
    Benchmark::Parameters p{BenchmarkReadSequential, true, true};
    // The best scripted value is 7, from the second run. result points to the same Result before
    // and after run, and it stays zero-filled until run writes it.
    Recorder r(&p, {5, 7, 3, 6, 2, 1, 4, 0});
    const Result* before = r.result();
    EXPECT_EQ(0, before->type);
    EXPECT_EQ(0, before->units);
    EXPECT_FALSE(before->simd);
    EXPECT_EQ(0, before->threads);
    EXPECT_EQ(0.0, before->result);
    EXPECT_EQ(0.0, before->elapsed);

    r.run();
    const Result* after = r.result();
    EXPECT_EQ(before, after);
    EXPECT_EQ(BenchmarkReadSequential, after->type);
    EXPECT_EQ(r.units(), after->units);
    EXPECT_TRUE(after->simd);
    EXPECT_EQ(2, after->threads);
    EXPECT_EQ(7.0, after->result);
    EXPECT_GT(after->elapsed, 0.0);
}

}  // namespace

/*
 * Drives KorvexDriver against instant fake workloads, installed by ScopedFactoryLookup and fed the
 * fake machine's answers, so whole runs, single types, single parameter sets, loop mode and stress
 * mode all finish at once. FakeWorkload reports its parameter set's reference times a shared
 * factor, so each result scores a known 1000 times that factor. RecordingFilter turns each filter
 * call into a string event, and expected_run rebuilds the expected events from an Admitted table
 * of set counts. gFakes is the log that the factory and the workloads update and that each test
 * resets. Hooks on the filter cancel the driver at a chosen event, which is how the loop and
 * stress tests end those modes.
 */
#include "app/korvex_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/baseline_results.h"
#include "app/format_result.h"
#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "report/console_output.h"
#include "report/quiet_output.h"
#include "system/system_metrics.h"
#include "tests/support/document_builders.h"
#include "tests/support/fake_machine.h"
#include "tests/support/lines_match.h"
#include "tests/support/scoped_factory_lookup.h"
#include "tests/support/stdout_capture.h"

namespace {

// ---- A test-only catalogue of instant workloads --------------------------

struct FakeLog {
    // Counts of workloads made by the factory and alive now. mostAlive keeps the peak, so a value
    // of 1 shows that each workload was deleted before the next was made.
    int created = 0;
    int alive = 0;
    int mostAlive = 0;
    std::vector<int> loadsAtCreation;  // metric cache loads when each object was made
    double factor = 1.0;               // each value as a multiple of its reference
    bool timedRuns = false;            // the base's eight timed runs with real threads
};
// Reset to a fresh log by the fixture's SetUp and by the tests that loop over several cases.
FakeLog gFakes;
// Set only by the metric cache test. The fixture's TearDown clears it, so elsewhere the factory
// records -1 loads.
const ScopedFakeMachine* gMachine = nullptr;

// Its value is its parameter set's reference times `factor`, so it scores
// 1000 * factor. Instant unless `timedRuns` asks for the base's timed runs,
// whose workers only read a metric.
class FakeWorkload : public Benchmark {
  public:
    // A forcedThreads above zero overrides the inherited threads value, so a single-threaded set
    // can report two threads.
    FakeWorkload(const Parameters* params, double value, int forcedThreads = 0)
        : Benchmark(params), value(value) {
        if (forcedThreads > 0) threads = forcedThreads;
        if (++gFakes.alive > gFakes.mostAlive) gFakes.mostAlive = gFakes.alive;
    }
    ~FakeWorkload() override { --gFakes.alive; }
    void run() override {
        // With timedRuns set, the base class's run takes over; otherwise the result record is
        // filled at once with no timing.
        if (gFakes.timedRuns) return Benchmark::run();
        resultRecord->type = params->type;
        resultRecord->units = units();
        resultRecord->simd = params->simd;
        resultRecord->threads = threads;
        resultRecord->result = value;
    }
    // The unit is the type number modulo 100, which the document test checks against
    // benchmark->units.
    BenchmarkUnit units() override { return static_cast<BenchmarkUnit>(params->type % 100); }
    void reset() override {}
    // Reading a metric from worker threads lets the cache test see whether a worker ever triggers
    // a second load.
    void worker(int) override { systemMetricInteger(SystemMetricLogicalProcessors); }
    double computeResult(double) override { return value; }

  private:
    double value;
};

// Notes the metric cache loads seen at each creation, or -1 when no machine is registered. It then
// builds a workload whose value is the reference for the type, threading and vector flags, scaled
// by gFakes.factor.
Benchmark* fake_factory(const Benchmark::Parameters* params) {
    ++gFakes.created;
    gFakes.loadsAtCreation.push_back(gMachine ? gMachine->loads() : -1);
    double reference = getBaseline(params->type, params->multithreaded, params->simd);
    return new FakeWorkload(params, reference * gFakes.factor);
}

// Types that the metadata can't name get no factory, so no fake is ever built for them; every
// named type gets fake_factory.
BenchmarkFactory fake_lookup(BenchmarkType type) {
    return Metadata::benchmark_name(type) != "Unknown Benchmark" ? fake_factory : nullptr;
}

// ---- A filter that records the calls --------------------------------------

// Derived from the quiet filter, so it prints nothing; `hook` sees every
// event after it is recorded, so a test can cancel at a chosen point.
class RecordingFilter : public QuietOutput {
  public:
    // events keeps the order of the calls as strings. fractions, lists and elapsed keep the
    // arguments of progress and of the loop and stress results, in call order.
    std::vector<std::string> events;
    std::vector<float> fractions;
    std::vector<std::vector<int>> lists;
    std::vector<double> elapsed;
    std::vector<std::vector<int32_t>> sectionScores;  // per finishKorvex
    // Called after each event is recorded, so a cancel from here takes effect only after the
    // filter has seen that event.
    std::function<void(const std::string&)> hook;

    void progress(float fraction) override {
        fractions.push_back(fraction);
        record("progress");
    }
    // The event carries the metric count: 0 when runBenchmarks is asked for no system metrics, and
    // 21 when it is.
    void startKorvex(DocKorvex* d) override {
        record("startKorvex " + std::to_string(d->metrics.size()));
    }
    void finishKorvex(DocKorvex* d) override {
        std::vector<int32_t> scores;
        // Section scores are kept per finishKorvex, so a test can check each run of a loop or
        // stress mode separately.
        for (DocNode* s : d->sections) scores.push_back(static_cast<DocSection*>(s)->score);
        sectionScores.push_back(scores);
        record("finishKorvex " + std::to_string(d->score));
    }
    void startSection(const std::string& name) override { record("startSection " + name); }
    void finishSection(DocSection* s) override {
        record("finishSection " + s->name + " " + std::to_string(s->benchmarks.size()));
    }
    void startBenchmark(const std::string& name) override { record("startBenchmark " + name); }
    void finishBenchmark(DocBenchmark* b) override {
        record("finishBenchmark " + b->name + " " + std::to_string(b->results.size()));
    }
    // loopResult and stressResult share lists and elapsed, so their entries follow the calls of
    // both in order.
    void loopResult(const std::vector<int>& scores, double seconds) override {
        lists.push_back(scores);
        elapsed.push_back(seconds);
        record("loopResult " + std::to_string(scores.size()));
    }
    void stressResult(const std::vector<int>& scores, double seconds) override {
        lists.push_back(scores);
        elapsed.push_back(seconds);
        record("stressResult " + std::to_string(scores.size()));
    }

  private:
    // Appends before calling the hook, and the loop and stress overrides fill lists first, so a
    // hook already sees the data of the event that fired it.
    void record(const std::string& event) {
        events.push_back(event);
        if (hook) hook(event);
    }
};

// ---- The expected shape of a run -------------------------------------------

const char* const kSectionNames[] = {"Integer", "Floating Point", "Memory", "Stream"};
// Benchmark names in the order the driver runs them, one row per section, matching kSectionNames.
const std::vector<std::vector<const char*>> kTypeNames = {
    {"Blowfish", "Text Compress", "Text Decompress", "Image Compress", "Image Decompress", "Lua"},
    {"Mandelbrot", "Dot Product", "LU Decomposition", "Primality Test", "Sharpen Image",
     "Blur Image"},
    {"Read Sequential", "Write Sequential", "Stdlib Allocate", "Stdlib Write", "Stdlib Copy"},
    {"Stream Copy", "Stream Scale", "Stream Add", "Stream Triad"},
};
using Admitted = std::vector<std::vector<int>>;  // admitted sets per type, per section
// Sets per type in a whole run: two (single- and multi-threaded) for integer and floating point
// types, and one for memory and stream types, 33 in all.
const Admitted kWholeRun = {{2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {1, 1, 1, 1}};
// With a vector unit, Dot Product gains two vector sets and each stream type gains one, 39 in all.
const Admitted kWholeRunVector = {
    {2, 2, 2, 2, 2, 2}, {2, 4, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {2, 2, 2, 2}};
// Multi-threaded-only runs keep only the multi-threaded sets, so memory and stream types run none.
// That gives 12 sets, or 13 with the vector unit's multi-threaded Dot Product set.
const Admitted kStressRun = {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0}};
const Admitted kStressRunVector = {
    {1, 1, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0}};

// Builds the event list that a run with these set counts must produce: one progress per set,
// finishBenchmark with the set count, finishSection with the type count, then finishKorvex with
// the overall score. A type with zero sets still gets its start and finish events.
std::vector<std::string> expected_run(const Admitted& admitted, int metrics, int score) {
    std::vector<std::string> events = {"startKorvex " + std::to_string(metrics)};
    for (size_t s = 0; s < admitted.size(); ++s) {
        events.push_back(std::string("startSection ") + kSectionNames[s]);
        for (size_t t = 0; t < admitted[s].size(); ++t) {
            events.push_back(std::string("startBenchmark ") + kTypeNames[s][t]);
            for (int k = 0; k < admitted[s][t]; ++k) events.push_back("progress");
            events.push_back(std::string("finishBenchmark ") + kTypeNames[s][t] + " " +
                             std::to_string(admitted[s][t]));
        }
        events.push_back(std::string("finishSection ") + kSectionNames[s] + " " +
                         std::to_string(admitted[s].size()));
    }
    events.push_back("finishKorvex " + std::to_string(score));
    return events;
}

// Total sets of a run, which is also the number of progress calls and of workloads made.
int total(const Admitted& admitted) {
    int sum = 0;
    for (const auto& section : admitted)
        for (int n : section) sum += n;
    return sum;
}

// Fractions k/42 for k from `from` to `to`. In every test here the driver reports the running set
// count over 42, whatever the run admits.
std::vector<float> fractions_up_to(int from, int to) {
    std::vector<float> fractions;
    for (int k = from; k <= to; ++k) fractions.push_back(static_cast<float>(k) / 42.0f);
    return fractions;
}

// Fake machine answers that set only the logical processor count and the vector unit flag; the
// other fields keep FakeMachineAnswers' defaults.
FakeMachineAnswers answers(unsigned long long logical, unsigned long long simd) {
    FakeMachineAnswers a;
    a.logical = logical;
    a.simd = simd;
    return a;
}

class Driver : public ::testing::Test {
  protected:
    // Each test starts from a zeroed log, since gFakes outlives the tests.
    void SetUp() override { gFakes = FakeLog(); }
    void TearDown() override { gMachine = nullptr; }
    // Routes the driver's factory lookup to fake_lookup for the life of each test.
    ScopedFactoryLookup catalogue{fake_lookup};
};

// ---- Whole runs -------------------------------------------------------------

TEST_F(Driver, WholeRunsCallTheFilterInRunOrder) {
    struct Case {
        const char* name;
        unsigned long long logical;
        unsigned long long simd;
        bool multithreadedOnly;
        const Admitted* admitted;
        int score;
    };
    // Multi-threaded-only runs score 700 because the memory and stream sections score 0, leaving
    // 0.35·1000 + 0.35·1000.
    const Case cases[] = {
        {"no vector unit", 4, 0, false, &kWholeRun, 1000},
        {"vector unit, small machine", 2, 1, false, &kWholeRunVector, 1000},
        {"multi-threaded only", 4, 0, true, &kStressRun, 700},
        {"multi-threaded only, vector unit", kAllOnes, 1, true, &kStressRunVector, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFakes = FakeLog();
        ScopedFakeMachine machine(answers(c.logical, c.simd));
        RecordingFilter filter;
        KorvexDriver driver(&filter);
        // A false first argument leaves the metrics out, so startKorvex reports 0.
        DocKorvex* document = driver.runBenchmarks(false, c.multithreadedOnly);

        EXPECT_EQ(filter.events, expected_run(*c.admitted, 0, c.score));
        // One fraction per set, from 1/42 up to the run's set count over 42.
        EXPECT_EQ(filter.fractions, fractions_up_to(1, total(*c.admitted)));
        EXPECT_EQ(document->score, c.score);
        EXPECT_EQ(gFakes.created, total(*c.admitted));
        // One workload alive at a time and none after the run: each is deleted before the next is
        // made.
        EXPECT_EQ(gFakes.mostAlive, 1);
        EXPECT_EQ(gFakes.alive, 0);
        // A whole run leaves the filter in normal mode, whether or not only multi-threaded sets
        // ran.
        EXPECT_EQ(filter.mode, OutputFilter::ModeNormal);
        delete document;
    }
}

TEST_F(Driver, WholeRunWithoutVectorUnitReportsThirtyThreeOfFortyTwo) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    delete driver.runBenchmarks(true, false);
    // 33 sets ran, so the fractions go from 1/42 to 33/42 and never reach 1.
    ASSERT_EQ(filter.fractions.size(), 33u);
    EXPECT_EQ(filter.fractions.front(), 1.0f / 42.0f);
    EXPECT_EQ(filter.fractions.back(), 33.0f / 42.0f);
}

TEST_F(Driver, WholeRunBuildsTheDocument) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    DocKorvex* document = driver.runBenchmarks(true, false);

    // Metric ids run from 1 to 21 in order, each holding the fake machine's name, text and integer
    // answers.
    ASSERT_EQ(document->metrics.size(), 21u);
    for (int32_t id = 1; id <= 21; ++id) {
        const DocMetric* metric = static_cast<DocMetric*>(document->metrics[id - 1]);
        SystemMetricType type = static_cast<SystemMetricType>(id);
        EXPECT_EQ(metric->id, id);
        EXPECT_EQ(metric->name, systemMetricName(type));
        EXPECT_EQ(metric->value, systemMetric(type));
        EXPECT_EQ(metric->ivalue, systemMetricInteger(type));
    }
    // Index 7 holds metric id 8, Logical Processors, which gives the fake machine's count of 4 as
    // text.
    const DocMetric* logical = static_cast<DocMetric*>(document->metrics[7]);
    EXPECT_EQ(logical->name, "Logical Processors");
    EXPECT_EQ(logical->value, "4");
    EXPECT_EQ(static_cast<DocMetric*>(document->metrics[0])->value, "fake platform");
    EXPECT_EQ(filter.events.front(), "startKorvex 21");

    const int32_t sectionIds[] = {1, 2, 3, 4};
    // Sections take ids 1 to 4 in run order.
    ASSERT_EQ(document->sections.size(), 4u);
    for (size_t s = 0; s < 4; ++s) {
        const DocSection* section = static_cast<DocSection*>(document->sections[s]);
        EXPECT_EQ(section->id, sectionIds[s]);
        EXPECT_EQ(section->name, kSectionNames[s]);
        EXPECT_EQ(section->score, 1000);
        EXPECT_EQ(section->percent, 10);
        for (DocNode* b : section->benchmarks) {
            const DocBenchmark* benchmark = static_cast<DocBenchmark*>(b);
            SCOPED_TRACE(benchmark->id);
            EXPECT_EQ(benchmark->name, Metadata::benchmark_name(benchmark->id));
            EXPECT_EQ(benchmark->units, benchmark->id % 100);
            for (size_t r = 0; r < benchmark->results.size(); ++r) {
                const DocResult* result = static_cast<DocResult*>(benchmark->results[r]);
                // In the first two sections, results alternate single- then multi-threaded. Memory
                // and stream hold single-threaded results only, so each multi-threaded result
                // reports the machine's 4 threads.
                bool multi = s < 2 && r % 2 == 1;
                EXPECT_EQ(result->threads, multi ? 4 : 1);
                EXPECT_FALSE(result->simd);
                // Factor 1.0 makes each value equal to its reference, hence score 1000 and percent
                // 10 throughout.
                EXPECT_EQ(result->result, getBaseline(benchmark->id, multi, false));
                EXPECT_EQ(result->comment,
                          formatResult(static_cast<float>(result->result),
                                       static_cast<BenchmarkUnit>(benchmark->units)));
                EXPECT_EQ(result->score, 1000);
                EXPECT_EQ(result->percent, 10);
            }
        }
    }
    EXPECT_EQ(document->score, 1000);
    // Elapsed may be zero, since the fakes take no time.
    EXPECT_GE(document->elapsed, 0.0);
    delete document;
}

TEST_F(Driver, VectorSetsRunWithAVectorUnit) {
    ScopedFakeMachine machine(answers(4, 1));
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    // With answers(4, 1), Dot Product runs four sets in the order single, multi, single vector,
    // multi vector.
    DocBenchmark* dot = driver.runSingleBenchmark(BenchmarkDotProduct);
    ASSERT_EQ(dot->results.size(), 4u);
    const int32_t threads[] = {1, 4, 1, 4};
    const bool simd[] = {false, false, true, true};
    for (int r = 0; r < 4; ++r) {
        const DocResult* result = static_cast<DocResult*>(dot->results[r]);
        EXPECT_EQ(result->threads, threads[r]);
        EXPECT_EQ(result->simd, simd[r]);
        EXPECT_EQ(result->score, 1000);
    }
    delete dot;
}

// ---- The metric cache -------------------------------------------------------

TEST_F(Driver, ConstructorFillsTheMetricCacheBeforeAnyBenchmarkOnEveryRoad) {
    // Each of the four run roads must use the single metric load made by the constructor: loads
    // stays at 1 at every factory call and after the run.
    enum Road { Whole, Single, Loop, Stress };
    for (Road road : {Whole, Single, Loop, Stress}) {
        SCOPED_TRACE(road);
        gFakes = FakeLog();
        // Real timed runs start worker threads that read metrics, so a reload from a worker would
        // show as a second load.
        gFakes.timedRuns = true;
        ScopedFakeMachine machine(4);
        gMachine = &machine;
        RecordingFilter filter;
        // No loads happen before the driver exists, and exactly one after its constructor.
        EXPECT_EQ(machine.loads(), 0);
        KorvexDriver driver(&filter);
        EXPECT_EQ(machine.loads(), 1);
        // Loop and stress modes repeat until cancelled; cancelling at their first result ends them
        // after one run.
        filter.hook = [&](const std::string& event) {
            if (event.rfind("loopResult", 0) == 0 || event.rfind("stressResult", 0) == 0) {
                driver.cancel();
            }
        };
        StdoutCapture quiet;  // the stress road prints its score line
        switch (road) {
            case Whole:
                delete driver.runBenchmarks(true, false);
                break;
            case Single:
                delete driver.runSingleBenchmark(BenchmarkBlowfish);
                break;
            case Loop:
                driver.runLoopBenchmarks();
                break;
            case Stress:
                driver.runStressBenchmarks();
                break;
        }
        quiet.text();
        ASSERT_FALSE(gFakes.loadsAtCreation.empty());
        for (int loads : gFakes.loadsAtCreation) EXPECT_EQ(loads, 1);
        EXPECT_EQ(machine.loads(), 1);  // worker threads only read the cache
    }
}

// ---- One parameter set --------------------------------------------------------

TEST_F(Driver, ResultScoreAgainstTheReferenceOfTheThreadsThatRan) {
    // For the unknown type and the multi-threaded Read Sequential, getBaseline gives 0, so the
    // case's factor is the value itself and the expected score and percent are -1.
    static const Benchmark::Parameters kUnknown = {999, false, false};
    // No reference for a multi-threaded Read Sequential.
    static const Benchmark::Parameters kMemoryMulti = {BenchmarkReadSequential, true, false};
    static const Benchmark::Parameters kDotVector = {BenchmarkDotProduct, false, true};
    static const Benchmark::Parameters kBlowfish = {BenchmarkBlowfish, false, false};
    static const Benchmark::Parameters kBlowfishMulti = {BenchmarkBlowfish, true, false};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const Benchmark::Parameters* params;
        double factor;  // of the reference of the threads that run; without one, the value
        int32_t threads;
        int32_t score;
        int32_t percent;
        int forcedThreads = 0;  // a thread count other than the parameter set's
    };
    // The score is 1000·factor truncated: 12.3455 gives 12345, 0.099 gives 99 and 0.0009999 gives
    // 0. Percent is score/100, capped at 100. Values of 1e7 and -1e7 times the reference, and NaN,
    // all expect 2147483647.
    const Case cases[] = {
        {&kUnknown, 5.0, 1, -1, -1},
        {&kMemoryMulti, 1314677007.7, 4, -1, -1},
        {&kDotVector, 1.0, 1, 1000, 10},
        {&kBlowfishMulti, 1.0, 4, 1000, 10},
        // A single-threaded set that ran two threads is scored as multi-threaded.
        {&kBlowfish, 1.0, 2, 1000, 10, 2},
        {&kBlowfish, 12.3455, 1, 12345, 100},
        {&kBlowfish, 0.0, 1, 0, 0},
        {&kBlowfish, 0.0009999, 1, 0, 0},
        {&kBlowfish, 0.099, 1, 99, 0},
        {&kBlowfish, 1e7, 1, 2147483647, 100},
        {&kBlowfish, -1e7, 1, 2147483647, 100},
        {&kBlowfish, nan, 1, 2147483647, 100},
    };
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    int calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params->type);
        SCOPED_TRACE(c.factor);
        // The reference follows the threads that ran, not the set's multithreaded flag, so the
        // forced two-thread case uses the multi-threaded reference.
        double reference = getBaseline(c.params->type, c.threads > 1, c.params->simd);
        double value = reference == 0.0 ? c.factor : reference * c.factor;
        DocResult* result =
            driver.runBenchmarkInstance(new FakeWorkload(c.params, value, c.forcedThreads));
        ++calls;
        // runBenchmarkInstance takes the workload and deletes it before returning.
        EXPECT_EQ(gFakes.alive, 0);  // deleted before it returns
        EXPECT_EQ(result->threads, c.threads);
        EXPECT_EQ(result->simd, c.params->simd);
        EXPECT_EQ(result->score, c.score);
        EXPECT_EQ(result->percent, c.percent);
        EXPECT_EQ(result->comment, formatResult(static_cast<float>(value),
                                                static_cast<BenchmarkUnit>(c.params->type % 100)));
        // Each call counts one more set and the counter carries on across calls on the same
        // driver, so the nth call reports n/42.
        EXPECT_EQ(filter.fractions.size(), size_t(calls));
        EXPECT_EQ(filter.fractions.back(), static_cast<float>(calls) / 42.0f);
        delete result;
    }
}

// The reference belongs to the parameter record's type, whatever type the
// workload wrote into its result.
TEST_F(Driver, ResultScoreAgainstTheReferenceOfTheParameterRecordsType) {
    class Mislabelled : public FakeWorkload {
      public:
        using FakeWorkload::FakeWorkload;
        // Writes another type into the result after the normal run, to show that the score is
        // taken against the parameter record's type.
        void run() override {
            FakeWorkload::run();
            resultRecord->type = BenchmarkDotProduct;
        }
    };
    static const Benchmark::Parameters kBlowfish = {BenchmarkBlowfish, false, false};
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    const double reference = getBaseline(BenchmarkBlowfish, false, false);
    ASSERT_NE(reference, getBaseline(BenchmarkDotProduct, false, false));
    // Twice Blowfish's reference scores 2000 with percent 20; the checked inequality keeps Dot
    // Product's reference from giving the same score by chance.
    DocResult* result = driver.runBenchmarkInstance(new Mislabelled(&kBlowfish, reference * 2.0));
    EXPECT_EQ(result->score, 2000);
    EXPECT_EQ(result->percent, 20);
    delete result;
}

// ---- One benchmark type -------------------------------------------------------

TEST_F(Driver, SingleBenchmarkOutsideTheTablesIsAnEmptyUnknownNode) {
    ScopedFakeMachine machine(4);
    // Reference-only, unknown and zero types each yield a node named Unknown Benchmark that keeps
    // the requested id, has no results and builds no workload.
    for (int type : {BenchmarkReferenceOnly, 999, 0}) {
        RecordingFilter filter;
        KorvexDriver driver(&filter);
        DocBenchmark* node = driver.runSingleBenchmark(type);
        EXPECT_EQ(node->name, "Unknown Benchmark");
        EXPECT_EQ(node->id, type);
        EXPECT_TRUE(node->results.empty());
        EXPECT_EQ(filter.events, (std::vector<std::string>{"startBenchmark Unknown Benchmark",
                                                           "finishBenchmark Unknown Benchmark 0"}));
        delete node;
    }
    EXPECT_EQ(gFakes.created, 0);
}

TEST_F(Driver, SingleBenchmarkRunsEverySetButVectorOnesAndCountsOn) {
    // Two logical processors and no vector unit: Dot Product runs two sets, its multi-threaded one
    // on 2 threads, and Read Sequential runs one set.
    ScopedFakeMachine machine(2);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    DocBenchmark* dot = driver.runSingleBenchmark(BenchmarkDotProduct);
    DocBenchmark* read = driver.runSingleBenchmark(BenchmarkReadSequential);
    EXPECT_EQ(filter.events, (std::vector<std::string>{"startBenchmark Dot Product", "progress",
                                                       "progress", "finishBenchmark Dot Product 2",
                                                       "startBenchmark Read Sequential", "progress",
                                                       "finishBenchmark Read Sequential 1"}));
    // The set counter carries across single-type runs, so three sets give 1/42 to 3/42.
    EXPECT_EQ(filter.fractions, fractions_up_to(1, 3));
    EXPECT_EQ(dot->id, BenchmarkDotProduct);
    EXPECT_EQ(dot->units, 2);
    EXPECT_EQ(static_cast<DocResult*>(dot->results[1])->threads, 2);
    delete dot;
    delete read;

    // A whole run starts counting from zero again.
    filter.fractions.clear();
    // runBenchmarks resets the counter first, so it reports 1/42 to 33/42 again.
    delete driver.runBenchmarks(false, false);
    EXPECT_EQ(filter.fractions, fractions_up_to(1, 33));
}

// ---- Cancelling -----------------------------------------------------------------

TEST_F(Driver, CancelStopsBeforeTheNextTypeButFinishesTheSection) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    filter.hook = [&](const std::string& event) {
        // Cancellation is checked between types, so Blowfish still runs its second set. The
        // Integer section then closes with one type, for 0.35·1000 = 350 overall.
        if (event == "progress") driver.cancel();  // the first set of Blowfish
    };
    DocKorvex* document = driver.runBenchmarks(false, false);
    EXPECT_EQ(filter.events, (std::vector<std::string>{
                                 "startKorvex 0", "startSection Integer", "startBenchmark Blowfish",
                                 "progress", "progress", "finishBenchmark Blowfish 2",
                                 "finishSection Integer 1", "finishKorvex 350"}));
    // Sections after the cancel are not added to the document at all.
    EXPECT_EQ(document->sections.size(), 1u);
    delete document;
}

TEST_F(Driver, CancelStopsBeforeTheNextSection) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    filter.hook = [&](const std::string& event) {
        // Cancelling at the Integer section's end leaves only that section, giving the same events
        // as a run of it alone.
        if (event == "finishSection Integer 6") driver.cancel();
    };
    DocKorvex* document = driver.runBenchmarks(false, false);
    EXPECT_EQ(filter.events.size(), expected_run({kWholeRun[0]}, 0, 350).size());
    EXPECT_EQ(filter.events.back(), "finishKorvex 350");
    delete document;
}

TEST_F(Driver, CancelledDriverRunsNothing) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    // Cancelled before any run, runBenchmarks still sends startKorvex and finishKorvex with score
    // 0 and no sections. The loop and stress modes add no events, though the stress call still
    // sets the filter's mode.
    driver.cancel();
    DocKorvex* document = driver.runBenchmarks(true, false);
    EXPECT_EQ(filter.events, (std::vector<std::string>{"startKorvex 21", "finishKorvex 0"}));
    EXPECT_TRUE(document->sections.empty());
    delete document;
    driver.runLoopBenchmarks();
    driver.runStressBenchmarks();
    EXPECT_EQ(filter.events.size(), 2u);
    EXPECT_EQ(filter.mode, OutputFilter::ModeStress);
}

// ---- Loop and stress modes --------------------------------------------------------

TEST_F(Driver, LoopModeHandsOnTheGrowingScoreList) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    const double nextFactor[] = {0.5, 2.0};
    // After the nth loop result the factor for the next run is set, 0.5 then 2.0, so the runs
    // score 1000, 500 and 2000; the third result cancels.
    filter.hook = [&](const std::string& event) {
        if (event.rfind("loopResult", 0) != 0) return;
        if (filter.lists.size() == 3) {
            driver.cancel();
        } else {
            gFakes.factor = nextFactor[filter.lists.size() - 1];
        }
    };
    driver.runLoopBenchmarks();
    EXPECT_EQ(filter.mode, OutputFilter::ModeLoop);
    // Each loopResult carries every score so far, not just the latest.
    EXPECT_EQ(filter.lists,
              (std::vector<std::vector<int>>{{1000}, {1000, 500}, {1000, 500, 2000}}));
    std::vector<std::string> expected;
    int run = 0;
    for (int score : {1000, 500, 2000}) {
        std::vector<std::string> one = expected_run(kWholeRun, 0, score);
        expected.insert(expected.end(), one.begin(), one.end());
        expected.push_back("loopResult " + std::to_string(++run));
    }
    EXPECT_EQ(filter.events, expected);
    // Elapsed values never shrink from one result to the next.
    EXPECT_LE(filter.elapsed[0], filter.elapsed[1]);
    EXPECT_LE(filter.elapsed[1], filter.elapsed[2]);
}

TEST_F(Driver, CancelledLoopRunStillReportsWithoutItsScore) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    filter.hook = [&](const std::string& event) {
        // Cancelling inside the second run at Mandelbrot's end lets the Floating Point section
        // finish, giving two sections of 1000 and 700 overall.
        if (event == "finishBenchmark Mandelbrot 2" && filter.lists.size() == 1) driver.cancel();
    };
    driver.runLoopBenchmarks();
    // The cancelled run still calls loopResult, but its 700 is not added, so the second list is
    // {1000}.
    EXPECT_EQ(filter.lists, (std::vector<std::vector<int>>{{1000}, {1000}}));
    ASSERT_EQ(filter.sectionScores.size(), 2u);
    EXPECT_EQ(filter.sectionScores[1], (std::vector<int32_t>{1000, 1000}));
    const std::vector<std::string> tail = {"finishBenchmark Mandelbrot 2",
                                           "finishSection Floating Point 1", "finishKorvex 700",
                                           "loopResult 1"};
    EXPECT_EQ(std::vector<std::string>(filter.events.end() - 4, filter.events.end()), tail);
}

// Stress mode admits only the 12 multi-threaded sets. Memory and stream have none and score 0, for
// 700 overall.
TEST_F(Driver, StressRunAdmitsTwelveSetsAndScoresMemoryAndStreamZero) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;  // a quiet filter: only the driver's score line is printed
    KorvexDriver driver(&filter);
    filter.hook = [&](const std::string& event) {
        if (event.rfind("stressResult", 0) == 0) driver.cancel();
    };
    StdoutCapture capture;
    driver.runStressBenchmarks();
    // The driver prints the score on standard output itself; the quiet filter adds nothing.
    EXPECT_EQ(capture.text(), "700\n");
    EXPECT_EQ(filter.mode, OutputFilter::ModeStress);
    std::vector<std::string> expected = expected_run(kStressRun, 0, 700);
    expected.push_back("stressResult 1");
    EXPECT_EQ(filter.events, expected);
    EXPECT_EQ(filter.fractions.size(), 12u);
    EXPECT_EQ(filter.sectionScores[0], (std::vector<int32_t>{1000, 1000, 0, 0}));
    // The one kept run scored 700, and stressResult got that single-entry list.
    EXPECT_EQ(filter.lists, (std::vector<std::vector<int>>{{700}}));
}

TEST_F(Driver, StressScoreLineComesBeforeTheCancellationTest) {
    ScopedFakeMachine machine(4);
    RecordingFilter filter;
    KorvexDriver driver(&filter);
    filter.hook = [&](const std::string& event) {
        // Cancelling at finishKorvex still lets the driver print 700. stressResult is then called
        // with an empty list, because the cancelled run's score is not kept.
        if (event == "finishKorvex 700") driver.cancel();
    };
    StdoutCapture capture;
    driver.runStressBenchmarks();
    EXPECT_EQ(capture.text(), "700\n");
    EXPECT_EQ(filter.lists, (std::vector<std::vector<int>>{{}}));
}

// The console filter cancels after its statistics, ending the mode.
class CancellingConsole : public ConsoleOutput {
  public:
    KorvexDriver* driver = nullptr;
    // Cancels only after the console has printed its statistics, so the captured text holds one
    // whole stress report.
    void stressResult(const std::vector<int>& scores, double elapsed) override {
        ConsoleOutput::stressResult(scores, elapsed);
        driver->cancel();
    }
};

TEST_F(Driver, StressModeOnTheConsole) {
    ScopedFakeMachine machine(4);
    CancellingConsole console;
    KorvexDriver driver(&console);
    console.driver = &driver;
    StdoutCapture capture;
    driver.runStressBenchmarks();
    // The %int pattern lets lines_match accept any elapsed seconds; Score, Max and Min all equal
    // the one run's 700.
    const std::string expected = std::string(21, '.') +
                                 "\n"
                                 "700\n"
                                 "\n"
                                 "Score:     700\n"
                                 " Max:      700\n"
                                 " Min:      700\n"
                                 " Runs:     1\n"
                                 " Elapsed:  %int seconds\n"
                                 "\n";
    EXPECT_TRUE(lines_match(expected, capture.text()));
}

// ---- The score of a finished run ---------------------------------------------

// A section of one benchmark holding one result per score.
DocSection* section_with(int32_t id, const std::vector<int32_t>& scores) {
    DocSection* section = make_section(id, "", 0);
    DocBenchmark* benchmark = make_benchmark(BenchmarkBlowfish, "", 1);
    for (int32_t score : scores) benchmark->results.push_back(make_result(1, false, 0, "", score));
    section->benchmarks.push_back(benchmark);
    return section;
}

class KorvexScore : public ::testing::Test {
  protected:
    // The driver's constructor loads the metric cache, so the fake machine is declared first and
    // is built before the driver.
    ScopedFakeMachine machine{4};
    QuietOutput quiet;
    KorvexDriver driver{&quiet};
};

TEST_F(KorvexScore, OverallScoreIsTheTruncatedSumOfSinglePrecisionProducts) {
    struct Case {
        int32_t scores[4];
        int32_t overall;
    };
    // Integer and Floating Point weigh 0.35 each, and 1000, 1000, 0, 0 gives 700. Four scores of
    // 333 give 332, because the single-precision products sum to just under 333.
    const Case cases[] = {
        {{1000, 1000, 1000, 1000}, 1000}, {{333, 333, 333, 333}, 332},
        {{999, 999, 999, 999}, 998},      {{3, 3, 3, 3}, 2},
        {{1234, 987, 1500, 800}, 1157},   {{1000, 1000, 0, 0}, 700},
    };
    for (const Case& c : cases) {
        DocKorvex root;
        for (int32_t id = 1; id <= 4; ++id) {
            root.sections.push_back(section_with(id, {c.scores[id - 1]}));
        }
        // calculateKorvexScore fills each section's score and percent and the root's score from
        // result scores already in the tree; it runs nothing.
        driver.calculateKorvexScore(&root);
        EXPECT_EQ(root.score, c.overall) << c.scores[0] << " " << c.scores[1];
    }
}

TEST_F(KorvexScore, SectionScoreIsTheTruncatedMeanOfItsResults) {
    struct Case {
        std::vector<int32_t> scores;
        int32_t score;
        int32_t percent;
    };
    // The score is the truncated mean, so -1 and 1000 give 499, and 50 and 149 give 99. Percent is
    // score/100 truncated toward zero, so -150 gives -1, and it is capped at 100, as 12345 shows.
    // An empty section scores 0.
    const Case cases[] = {
        {{1000, 1001}, 1000, 10},
        {{-1, 1000}, 499, 4},
        {{50, 149}, 99, 0},
        {{12345}, 12345, 100},
        {{-150}, -150, -1},
        {{}, 0, 0},
        // The sum wraps as a 32-bit integer before the mean is taken.
        {{2147483647, 1}, -1073741824, -10737418},
    };
    for (const Case& c : cases) {
        DocKorvex root;
        root.sections.push_back(section_with(SectionInteger, c.scores));
        driver.calculateKorvexScore(&root);
        const DocSection* section = static_cast<DocSection*>(root.sections[0]);
        EXPECT_EQ(section->score, c.score);
        EXPECT_EQ(section->percent, c.percent);
    }
}

TEST_F(KorvexScore, ResultsOfAllBenchmarksOfASectionCount) {
    DocKorvex root;
    DocSection* section = section_with(SectionFloatingPoint, {1000});
    DocBenchmark* second = make_benchmark(BenchmarkDotProduct, "", 1);
    second->results.push_back(make_result(1, false, 0, "", 2000));
    second->results.push_back(make_result(2, false, 0, "", 3000));
    section->benchmarks.push_back(second);
    // A benchmark with no results adds nothing, so the mean is (1000 + 2000 + 3000) / 3 = 2000.
    section->benchmarks.push_back(make_benchmark(BenchmarkLUDecomposition, "", 1));  // no results
    root.sections.push_back(section);
    driver.calculateKorvexScore(&root);
    EXPECT_EQ(section->score, 2000);
    EXPECT_EQ(section->percent, 20);
    EXPECT_EQ(root.score, 700);  // 0.35 * 2000
}

TEST_F(KorvexScore, SectionOutsideTheCatalogueWeighsMinusOne) {
    DocKorvex root;
    root.sections.push_back(section_with(SectionInteger, {1000}));
    // An id outside the four sections weighs -1, so its 100 is subtracted from Integer's
    // 0.35·1000.
    root.sections.push_back(section_with(7, {100}));
    driver.calculateKorvexScore(&root);
    EXPECT_EQ(root.score, 250);  // 350 - 100
}

}  // namespace

#pragma once

#include <cstdint>

#include "benchmark/metadata.h"
#include "core/benchmark.h"
#include "core/benchmark_types.h"

class DocBenchmark;
class DocKorvex;
class DocResult;
class DocSection;
class OutputFilter;

// Runs the run tables' benchmarks on the main thread, one benchmark object
// at a time, scores each result against its reference, builds the result
// document and reports every step to an output filter.
class KorvexDriver {
  public:
    // Makes the program's first metric query, so the metric cache is full
    // before any worker thread exists, and fills the run tables once. The
    // filter is not owned.
    explicit KorvexDriver(OutputFilter* output);
    ~KorvexDriver();

    // One whole run; the caller owns the document.
    DocKorvex* runBenchmarks(bool withMetrics, bool multithreadedOnly);
    DocSection* runSection(SectionType section, bool multithreadedOnly);
    // Every admitted parameter set of the type.
    DocBenchmark* runBenchmark(BenchmarkType type, bool multithreadedOnly);
    // Runs and scores one benchmark object and deletes it.
    DocResult* runBenchmarkInstance(Benchmark* benchmark);
    // Every parameter set of the type but vector sets without a vector unit;
    // no document, metrics or scores. The caller owns the node.
    DocBenchmark* runSingleBenchmark(int type);
    // Whole runs until cancelled, with the statistics after each.
    void runLoopBenchmarks();
    // Whole runs of the multi-threaded sets until cancelled, with each run's
    // score on a line of its own and the statistics after each.
    void runStressBenchmarks();
    // Stops before the next section, benchmark type or repetition.
    void cancel();
    // The section scores and percents and the overall score of a finished run.
    void calculateKorvexScore(DocKorvex* document);

  private:
    KorvexDriver(const KorvexDriver&) = delete;
    KorvexDriver& operator=(const KorvexDriver&) = delete;

    void repeatRuns(int32_t mode, bool multithreadedOnly);

    bool vectorSupported;
    int32_t completedCount;  // results of this run so far
    OutputFilter* output;
    bool cancelled;
};

// Test seam: where runBenchmark finds factories (nullptr restores Metadata::benchmark_factory).
void setDriverFactoryLookup(BenchmarkFactory (*lookup)(BenchmarkType type));

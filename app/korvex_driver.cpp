/*
 * Drives a benchmark run. runBenchmarks walks the sections of the run tables, runSection walks
 * each section's types, and runBenchmark makes one object per admitted parameter set.
 * runBenchmarkInstance runs each object, scores it against its baseline row and deletes it. Every
 * step is reported to the output filter in start and finish pairs. calculateKorvexScore then
 * averages the results into section scores and adds the weighted sections into the overall score.
 * repeatRuns repeats whole runs until cancel sets the flag, which each loop checks before its next
 * step.
 */
#include "app/korvex_driver.h"

#include <cassert>
#include <iostream>
#include <memory>
#include <vector>

#include "app/baseline_results.h"
#include "app/format_result.h"
#include "app/run_tables.h"
#include "core/result.h"
#include "core/string_utils.h"
#include "core/thread_affinity.h"
#include "core/timer.h"
#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "report/output_filter.h"
#include "system/system_metrics.h"

namespace {

// Defaults to the metadata's factory; setDriverFactoryLookup can point it elsewhere.
BenchmarkFactory (*factoryLookup)(BenchmarkType) = Metadata::benchmark_factory;

// Document metrics are queried by id from 1 through this value, inclusive.
const int32_t kLastDocumentMetric = 21;
const int32_t kScoreLimit = 2147483647;

// Truncates toward zero; a value outside the 32-bit range, or not a number,
// gives the largest score.
int32_t truncatedScore(double value) {
    // The bounds are exclusive, so anything that truncates into the int32 range passes. NaN fails
    // both comparisons and falls through to the limit.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return kScoreLimit;
}

// The stress mode's line of a run's overall score, whatever the filter.
void printScoreLine(int32_t score) {
    ClassicStringStream text;
    text << score;
    std::cout << text.str() << std::endl;
}

int32_t percentOf(int32_t score) {
    // Integer division truncates toward zero. Score 1000 gives 10, and any score of 10100 or more
    // is capped at 100.
    int32_t percent = score / 100;
    return percent > 100 ? 100 : percent;
}

}  // namespace

void setDriverFactoryLookup(BenchmarkFactory (*lookup)(BenchmarkType type)) {
    factoryLookup = lookup ? lookup : Metadata::benchmark_factory;
}

KorvexDriver::KorvexDriver(OutputFilter* output)
    : vectorSupported(false), completedCount(0), output(output), cancelled(false) {
    vectorSupported = systemMetricInteger(SystemMetricSIMD) != 0;
    initialize_benchmark_section_data();
}

KorvexDriver::~KorvexDriver() {}

DocKorvex* KorvexDriver::runBenchmarks(bool withMetrics, bool multithreadedOnly) {
    DocKorvex* document = new DocKorvex;
    // Reset per run so that the progress fraction starts from zero each repetition.
    completedCount = 0;
    if (withMetrics) {
        for (int32_t id = 1; id <= kLastDocumentMetric; ++id) {
            SystemMetricType metric = static_cast<SystemMetricType>(id);
            DocMetric* node = new DocMetric;
            node->id = id;
            node->name = systemMetricName(metric);
            node->value = systemMetric(metric);
            node->ivalue = systemMetricInteger(metric);
            document->metrics.push_back(node);
        }
    }
    // The filter is told of the document after the metrics are gathered, and before the timer or
    // any affinity change.
    output->startKorvex(document);

    // On a small machine the driving thread asks for processor 0 alone for the
    // run and for its default set after it; on this platform ThreadAffinity
    // changes nothing, so the thread runs where the system puts it.
    std::unique_ptr<ThreadAffinity> pinned;
    if (isSmallMachine(systemMetricInteger(SystemMetricLogicalProcessors))) {
        pinned.reset(new ThreadAffinity);
        pinned->disable_all_processors();
        pinned->enable_processor(0);
        pinned->set_affinity();
    }

    // Calibration happens before the timer starts, so it is left out of the elapsed time.
    Timer::calibrate();
    Timer timer;
    timer.start();
    for (SectionType section : section_vector) {
        // After a cancel the document keeps only the sections already finished, and it is still
        // scored and finished below.
        if (cancelled) break;
        document->sections.push_back(runSection(section, multithreadedOnly));
    }
    timer.stop();
    document->elapsed = timer.elapsed();

    // Scored before finishKorvex so that the filter sees the section and overall scores.
    calculateKorvexScore(document);
    output->finishKorvex(document);
    if (pinned) pinned->set_default_affinity();
    return document;
}

DocSection* KorvexDriver::runSection(SectionType type, bool multithreadedOnly) {
    DocSection* section = new DocSection;
    section->id = type;
    section->name = Metadata::section_name(type);
    output->startSection(section->name);

    // A section with no entry in the map yields an empty benchmark list and later scores 0.
    auto types = section_benchmark_map.find(type);
    if (types != section_benchmark_map.end()) {
        for (BenchmarkType benchmark : types->second) {
            if (cancelled) break;
            section->benchmarks.push_back(runBenchmark(benchmark, multithreadedOnly));
        }
    }
    output->finishSection(section);
    return section;
}

DocBenchmark* KorvexDriver::runBenchmark(BenchmarkType type, bool multithreadedOnly) {
    BenchmarkFactory factory = factoryLookup(type);
    DocBenchmark* node = new DocBenchmark;
    node->id = type;
    node->name = Metadata::benchmark_name(type);
    output->startBenchmark(node->name);

    auto sets = benchmark_parameter_map.find(type);
    if (sets != benchmark_parameter_map.end()) {
        for (const Benchmark::Parameters& params : sets->second) {
            // Stress mode skips single-thread sets, and vector sets are dropped when the machine
            // reports no vector unit.
            if (multithreadedOnly && !params.multithreaded) continue;
            if (params.simd && !vectorSupported) continue;
            assert(factory != nullptr && "a type of the run tables has no factory");
            Benchmark* benchmark = factory(&params);
            // Each set overwrites the units, so the node keeps the last admitted set's unit.
            node->units = benchmark->units();
            node->results.push_back(runBenchmarkInstance(benchmark));
        }
    }
    output->finishBenchmark(node);
    return node;
}

DocResult* KorvexDriver::runBenchmarkInstance(Benchmark* benchmark) {
    DocResult* node = new DocResult;
    benchmark->run();
    const Result* result = benchmark->result();
    node->threads = result->threads;
    node->simd = result->simd;
    node->result = result->result;

    // The reference of the object's own type and of the thread count that
    // actually ran.
    double reference =
        getBaseline(benchmark->parameters()->type, result->threads > 1, result->simd);
    // No baseline row matched. The -1 score still counts in the section average.
    if (reference == 0.0) {
        node->score = -1;
        node->percent = -1;
    } else {
        // Example: a Blowfish single-thread result of 92116778.6 over its 46058389.3 baseline
        // gives score 2000 and percent 20.
        node->score = truncatedScore(result->result / reference * 1000.0);
        node->percent = percentOf(node->score);
    }
    node->comment = formatResult(static_cast<float>(result->result), result->units);

    ++completedCount;
    // The denominator comes from the baseline table's row count, not from the number of sets
    // actually admitted.
    output->progress(static_cast<float>(completedCount) / static_cast<float>(getBaselineCount()));
    // The node already holds copies of the numbers it needs, so the object can be deleted here.
    delete benchmark;
    return node;
}

DocBenchmark* KorvexDriver::runSingleBenchmark(int type) { return runBenchmark(type, false); }

void KorvexDriver::runLoopBenchmarks() { repeatRuns(OutputFilter::ModeLoop, false); }

void KorvexDriver::runStressBenchmarks() { repeatRuns(OutputFilter::ModeStress, true); }

void KorvexDriver::repeatRuns(int32_t mode, bool multithreadedOnly) {
    std::vector<int> scores;
    Timer* timer = timerFactory();
    output->mode = mode;
    timer->start();
    while (!cancelled) {
        DocKorvex* document = runBenchmarks(false, multithreadedOnly);
        // The score line is printed even for a run ended by cancel, but only uncancelled runs
        // enter the statistics.
        bool stress = mode == OutputFilter::ModeStress;
        if (stress) printScoreLine(document->score);
        if (!cancelled) scores.push_back(document->score);
        if (stress) {
            // Elapsed is read while the timer runs, so it covers all repetitions so far.
            output->stressResult(scores, timer->elapsed());
        } else {
            output->loopResult(scores, timer->elapsed());
        }
        delete document;
    }
    timer->stop();
    delete timer;
}

void KorvexDriver::cancel() { cancelled = true; }

void KorvexDriver::calculateKorvexScore(DocKorvex* document) {
    double overall = 0.0;
    for (DocNode* sectionNode : document->sections) {
        DocSection* section = static_cast<DocSection*>(sectionNode);
        // Scores are added as unsigned so that overflow wraps without undefined behaviour, then
        // read back as signed at the mean.
        uint32_t sum = 0;  // wraps like a 32-bit signed sum
        int32_t count = 0;
        for (DocNode* benchmarkNode : section->benchmarks) {
            for (DocNode* resultNode : static_cast<DocBenchmark*>(benchmarkNode)->results) {
                sum += static_cast<uint32_t>(static_cast<DocResult*>(resultNode)->score);
                ++count;
            }
        }
        if (count == 0) {
            section->score = 0;
            section->percent = 0;
        } else {
            // Example: scores 1000, 1200 and -1 give sum 2199 and count 3, so the mean is 733.0
            // and the section score is 733.
            double mean = static_cast<double>(static_cast<int32_t>(sum)) * (1.0 / count);
            section->score = static_cast<int32_t>(mean);
            section->percent = percentOf(section->score);
        }
        float weight = Metadata::section_weight(static_cast<SectionType>(section->id));
        // The product is formed in float, then accumulated in double across sections.
        float product = weight * static_cast<float>(section->score);
        overall += static_cast<double>(product);
    }
    document->score = truncatedScore(overall);
}

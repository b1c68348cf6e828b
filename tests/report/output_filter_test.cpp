/*
 * Checks that the base OutputFilter and QuietOutput both start in normal mode and print nothing,
 * whatever mode is then set, for every interface call made with a populated document.
 * call_everything makes the callbacks in the driver's order and then the loop and stress
 * statistics calls. The quiet filter's display helpers are afterwards called directly on the same
 * nodes.
 */
#include "report/output_filter.h"

#include <gtest/gtest.h>

#include "core/benchmark_types.h"
#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "report/quiet_output.h"
#include "tests/support/document_builders.h"
#include "tests/support/stdout_capture.h"

namespace {

// Every operation of the interface, with a full document.
void call_everything(OutputFilter& filter, DocKorvex& root) {
    // front() on both lists needs a document built like full_document, with at least one section
    // that holds at least one benchmark.
    DocSection* section = static_cast<DocSection*>(root.sections.front());
    DocBenchmark* benchmark = static_cast<DocBenchmark*>(section->benchmarks.front());
    filter.startKorvex(&root);
    filter.startSection("Integer");
    filter.startBenchmark("Blowfish");
    filter.progress(1.0f / 42.0f);
    filter.finishBenchmark(benchmark);
    filter.finishSection(section);
    filter.finishKorvex(&root);
    filter.loopResult({1000, 1002}, 1.0);
    filter.stressResult({1000}, 1.0);
}

DocKorvex* full_document() {
    auto* root = new DocKorvex;
    root->metrics.push_back(make_metric(8, "Logical Processors", "4", 4));
    DocBenchmark* benchmark = make_benchmark(BenchmarkBlowfish, "Blowfish", 1);
    // Score 1000 gives percent 10 through make_result, so the display helpers see a fully filled
    // result.
    benchmark->results.push_back(make_result(1, false, 1.0, "1.00 flops", 1000));
    DocSection* section = make_section(1, "Integer", 1000);
    section->benchmarks.push_back(benchmark);
    root->sections.push_back(section);
    return root;
}

TEST(OutputFilter, BaseAndQuietFilterPrintNothingInAnyMode) {
    for (int32_t mode :
         {OutputFilter::ModeNormal, OutputFilter::ModeLoop, OutputFilter::ModeStress}) {
        DocKorvex* root = full_document();
        OutputFilter base;
        QuietOutput quiet;
        // The default mode is checked before the loop variable overwrites it.
        EXPECT_EQ(base.mode, OutputFilter::ModeNormal);
        EXPECT_EQ(quiet.mode, OutputFilter::ModeNormal);
        base.mode = mode;
        quiet.mode = mode;

        StdoutCapture capture;
        call_everything(base, *root);
        call_everything(quiet, *root);
        DocSection* section = static_cast<DocSection*>(root->sections.front());
        DocBenchmark* benchmark = static_cast<DocBenchmark*>(section->benchmarks.front());
        // Each display helper must also stay silent when it is called on its own, outside the
        // callbacks.
        quiet.displayDocument(root);
        quiet.displaySection(section);
        quiet.displayBenchmarkName("Blowfish");
        quiet.displayBenchmark(benchmark);
        quiet.displayResult(static_cast<DocResult*>(benchmark->results.front()));
        quiet.displayScore(root);
        EXPECT_EQ(capture.text(), "");
        delete root;
    }
}

}  // namespace

/*
 * Drives ConsoleOutput through its callbacks with standard output captured, and checks the exact
 * text it prints for a whole run, for the loop and stress statistics, and what each call has
 * flushed. replay feeds a document from two_section_run through the start and finish calls in
 * nesting order, so one expected string covers the machine header, each benchmark's lines and the
 * closing score block. In loop and stress modes the per-node calls shrink to one dot each, while
 * loopResult and stressResult print the same block in every mode. written_without_flush points the
 * stdout descriptor at a scratch file to see what reached it before any later flush.
 */
#include "report/console_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/benchmark_types.h"
#include "document/doc_korvex.h"
#include "tests/support/document_builders.h"
#include "tests/support/stdout_capture.h"

namespace {

// A finished run of two sections: one known, one whose id the catalogue
// does not hold. The nodes' own section names are not what the score
// block shows.
DocKorvex* two_section_run() {
    auto* root = new DocKorvex;
    root->score = 1000;
    root->metrics.push_back(make_metric(8, "Logical Processors", "4", 4));
    // The names of 26 and 27 characters bracket the name field. In the expected text the name plus
    // colon is padded to 27 characters, so the first one just fills it and the second runs one
    // past, with no space before its value.
    root->metrics.push_back(make_metric(1, std::string(26, 'p'), "x", 0));
    root->metrics.push_back(make_metric(2, std::string(27, 'c'), "y", 0));

    DocSection* integer = make_section(1, "node name", 1000);
    DocBenchmark* blowfish = make_benchmark(BenchmarkBlowfish, "Blowfish", 1);
    // Scores 1000 and 249 give four bars and none, since the bar count is the score divided by
    // 250. Thread counts 1 and 4 print as single-threaded and multi-threaded.
    blowfish->results.push_back(make_result(1, false, 46058389.3, "46.1 Mflops", 1000));
    blowfish->results.push_back(make_result(4, false, 42968660.6, "43.0 Mflops", 249));
    integer->benchmarks.push_back(blowfish);
    root->sections.push_back(integer);

    DocSection* unknown = make_section(9, "Stream", -1);
    DocBenchmark* triad = make_benchmark(BenchmarkStreamTriad, "Stream Triad", 2);
    // A simd result prints as vector. A score of -1 is printed as it stands, with no bars, and
    // section id 9 is labelled Unknown Section in the score block.
    triad->results.push_back(make_result(1, true, 1.0, "1.00 B/sec", -1));
    unknown->benchmarks.push_back(triad);
    root->sections.push_back(unknown);
    return root;
}

// Replays a finished run through the filter in the driver's calling order.
std::string replay(ConsoleOutput& out, DocKorvex* root) {
    StdoutCapture capture;
    out.startKorvex(root);
    for (DocNode* s : root->sections) {
        auto* section = static_cast<DocSection*>(s);
        out.startSection(section->name);
        for (DocNode* b : section->benchmarks) {
            auto* benchmark = static_cast<DocBenchmark*>(b);
            out.startBenchmark(benchmark->name);
            // In normal mode startBenchmark and progress leave no text. The benchmark's name line
            // comes from finishBenchmark, as the flush test below shows.
            out.progress(0.5f);
            out.finishBenchmark(benchmark);
        }
        out.finishSection(section);
    }
    out.finishKorvex(root);
    return capture.text();
}

TEST(ConsoleOutput, NormalModeReportsTheWholeRun) {
    // Every score line keeps one space after the number even when there are no bars. A blank line
    // comes before each section and on both sides of the section-score lines.
    ConsoleOutput out;
    DocKorvex* root = two_section_run();
    EXPECT_EQ(replay(out, root),
              "System Information\n"
              "  Logical Processors:        4\n"
              "  pppppppppppppppppppppppppp:x\n"
              "  ccccccccccccccccccccccccccc:y\n"
              "\n"
              "node name\n"
              "  Blowfish\n"
              "    single-threaded scalar    1000 ||||\n"
              "    multi-threaded scalar      249 \n"
              "\n"
              "Stream\n"
              "  Stream Triad\n"
              "    single-threaded vector      -1 \n"
              "\n"
              "Integer Score:                1000 ||||\n"
              "Unknown Section Score:          -1 \n"
              "\n"
              "Overall Korvex Score:         1000 ||||\n");
    delete root;
}

TEST(ConsoleOutput, DocumentWithoutMetricsDescribesTheMachineInOneLine) {
    ConsoleOutput out;
    DocKorvex root;
    StdoutCapture capture;
    out.startKorvex(&root);
    // Only the header line is printed. The blank line before the first section comes from
    // startSection, not from here.
    EXPECT_EQ(capture.text(), "System Information\n");
}

// Bars are score / 250 in integer division: 249 gives 0, 250 gives 1, 1000 gives 4 and -1 gives
// none. The score is right-aligned, so every number ends in the same column.
TEST(ConsoleOutput, OverallBarCountsQuarterThousands) {
    struct Case {
        int32_t score;
        const char* line;
    };
    const Case cases[] = {
        {1000, "Overall Korvex Score:         1000 ||||"},
        {249, "Overall Korvex Score:          249 "},
        {250, "Overall Korvex Score:          250 |"},
        {-1, "Overall Korvex Score:           -1 "},
    };
    for (const Case& c : cases) {
        ConsoleOutput out;
        DocKorvex root;
        root.score = c.score;
        StdoutCapture capture;
        out.finishKorvex(&root);
        // With no sections, finishKorvex prints two line ends: one before the section-score lines,
        // of which there are none here, and one before the overall line.
        EXPECT_EQ(capture.text(), std::string("\n\n") + c.line + "\n");
    }
}

TEST(ConsoleOutput, LoopAndStressModesPrintOneDotPerBenchmark) {
    for (int32_t mode : {OutputFilter::ModeLoop, OutputFilter::ModeStress}) {
        ConsoleOutput out;
        out.mode = mode;
        DocKorvex* root = two_section_run();
        // Two benchmarks give two dots. Metrics, names and score lines are all left out, and the
        // run ends with a single line end.
        EXPECT_EQ(replay(out, root), "..\n");
        delete root;
    }
}

TEST(ConsoleOutput, LoopStatisticsCarryTheDeviation) {
    const std::string block =
        "\n"
        "Score:     1002\n"
        " Max:      1005\n"
        " Min:      1000\n"
        " StdDev:   2.08167\n"
        " Runs:     3\n"
        " Elapsed:  59 seconds\n"
        "\n";
    for (int32_t mode :
         {OutputFilter::ModeNormal, OutputFilter::ModeLoop, OutputFilter::ModeStress}) {
        ConsoleOutput out;
        out.mode = mode;
        StdoutCapture capture;
        out.loopResult({1000, 1002, 1005}, 59.9);
        EXPECT_EQ(capture.text(), block) << "mode " << mode;
    }
}

// stressResult prints the same fields without the StdDev line, and 0.999 seconds shows as 0.
TEST(ConsoleOutput, StressStatisticsHaveNoDeviation) {
    for (int32_t mode :
         {OutputFilter::ModeNormal, OutputFilter::ModeLoop, OutputFilter::ModeStress}) {
        ConsoleOutput out;
        out.mode = mode;
        StdoutCapture capture;
        out.stressResult({700}, 0.999);
        EXPECT_EQ(capture.text(),
                  "\n"
                  "Score:     700\n"
                  " Max:      700\n"
                  " Min:      700\n"
                  " Runs:     1\n"
                  " Elapsed:  0 seconds\n"
                  "\n")
            << "mode " << mode;
    }
}

TEST(ConsoleOutput, SingleScoreHasDeviationZero) {
    ConsoleOutput out;
    StdoutCapture capture;
    // A single score gives deviation 0 rather than a division by zero, and 3600.5 seconds shows as
    // 3600.
    out.loopResult({-1}, 3600.5);
    EXPECT_EQ(capture.text(),
              "\n"
              "Score:     -1\n"
              " Max:      -1\n"
              " Min:      -1\n"
              " StdDev:   0\n"
              " Runs:     1\n"
              " Elapsed:  3600 seconds\n"
              "\n");
}

// What has reached standard output's descriptor when `action` returns,
// read before anything else flushes the streams.
template <typename Action>
std::string written_without_flush(Action action) {
    // Both streams are flushed first, so text left buffered by earlier code goes to the real
    // stdout and not into the scratch file.
    std::cout.flush();
    std::fflush(stdout);
    FILE* scratch = std::tmpfile();
    // The saved copy lets descriptor 1 be put back once the action has run.
    int saved = dup(STDOUT_FILENO);
    dup2(fileno(scratch), STDOUT_FILENO);
    action();
    char buffer[256];
    // pread at offset 0 reads what the file already holds without flushing anything, so text the
    // action left in a buffer does not count. At most 256 bytes are read.
    ssize_t n = pread(fileno(scratch), buffer, sizeof buffer, 0);
    // This late flush sends any leftovers into the scratch file before stdout is restored, so they
    // do not appear in the test log.
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(scratch);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

TEST(ConsoleOutput, EveryLineEndAndEveryDotIsFlushed) {
    ConsoleOutput out;
    // startSection must flush its own line end, since nothing else flushes before the read.
    EXPECT_EQ(written_without_flush([&] { out.startSection("Integer"); }), "\nInteger\n");
    DocBenchmark* benchmark = make_benchmark(BenchmarkBlowfish, "Blowfish", 1);
    benchmark->results.push_back(make_result(1, false, 1.0, "", 7));
    EXPECT_EQ(written_without_flush([&] { out.finishBenchmark(benchmark); }),
              "  Blowfish\n    single-threaded scalar       7 \n");
    out.mode = OutputFilter::ModeLoop;
    // In loop mode a lone dot, with no line end, must still reach the descriptor at once.
    EXPECT_EQ(written_without_flush([&] { out.finishBenchmark(benchmark); }), ".");
    EXPECT_EQ(written_without_flush([&] { out.stressResult({5}, 1.0); }),
              "\nScore:     5\n Max:      5\n Min:      5\n Runs:     1\n Elapsed:  1 seconds\n\n");
    delete benchmark;
}

}  // namespace

/*
 * Prints the report as the driver reaches each stage, taking its line text from
 * report/console_lines.h and checking mode at each stage to choose between full lines and one dot
 * per benchmark.
 */
#include "report/console_output.h"

#include <iostream>

#include "benchmark/metadata.h"
#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "report/console_lines.h"

namespace {

// A line and its end; the flush lets a watcher see each line as it comes.
void line(const std::string& text) { std::cout << text << std::endl; }

void statistics(const std::vector<int>& scores, double elapsed, bool withDeviation) {
    for (const std::string& text : statisticsLines(scores, elapsed, withDeviation)) line(text);
}

}  // namespace

ConsoleOutput::ConsoleOutput() {}

ConsoleOutput::~ConsoleOutput() {}

// Progress is not shown on the console.
void ConsoleOutput::progress(float) {}

void ConsoleOutput::startKorvex(DocKorvex* document) {
    if (mode != ModeNormal) return;
    line("System Information");
    // Every node in metrics is taken to be a DocMetric.
    for (DocNode* node : document->metrics) line(metricLine(*static_cast<DocMetric*>(node)));
}

void ConsoleOutput::finishKorvex(DocKorvex* document) {
    if (mode != ModeNormal) {
        line("");  // ends the line of dots
        return;
    }
    line("");
    // Each section's label comes from its numeric id through Metadata::section_name.
    for (DocNode* node : document->sections) {
        const DocSection* section = static_cast<DocSection*>(node);
        std::string label = Metadata::section_name(static_cast<SectionType>(section->id));
        line(scoreLine(label + " Score: ", section->score, scoreBar(section->score)));
    }
    line("");
    line(scoreLine("Overall Korvex Score: ", document->score, overallBar(document->score)));
}

void ConsoleOutput::startSection(const std::string& name) {
    if (mode != ModeNormal) return;
    line("");
    line(name);
}

// Nothing is printed at a section's end; its score appears in finishKorvex.
void ConsoleOutput::finishSection(DocSection*) {}

void ConsoleOutput::startBenchmark(const std::string&) {}

void ConsoleOutput::finishBenchmark(DocBenchmark* benchmark) {
    if (mode != ModeNormal) {
        // The dot has no line end, so it is flushed on its own to show at once.
        std::cout << "." << std::flush;
        return;
    }
    line("  " + benchmark->name);
    for (DocNode* node : benchmark->results) line(resultLine(*static_cast<DocResult*>(node)));
}

// Loop statistics include the deviation line; the stress statistics below omit it.
void ConsoleOutput::loopResult(const std::vector<int>& scores, double elapsed) {
    statistics(scores, elapsed, true);
}

void ConsoleOutput::stressResult(const std::vector<int>& scores, double elapsed) {
    statistics(scores, elapsed, false);
}

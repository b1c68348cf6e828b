/*
 * Builds the example document both as nodes and as the XML text expected for it, so tests can
 * compare the two. The accessor functions reach the single metric, section, benchmark and result
 * through the root's lists.
 */
#include "tests/support/example_document.h"

#include "core/benchmark_types.h"
#include "tests/support/document_builders.h"

const char kExampleChecksum[] = "cdd264e855ebaf08b6ae88b81f76b16e";

std::unique_ptr<DocKorvex> make_example_document() {
    auto root = std::make_unique<DocKorvex>();
    // These values must match example_xml: elapsed 75.8312 appears as 75.8, section and result
    // score 1000 as percent 10, and the benchmark id as 101, which holds only while
    // BenchmarkBlowfish is 101. The overall score 350 is set directly and is not derived from the
    // section.
    root->score = 350;
    root->elapsed = 75.8312;
    root->metrics.push_back(make_metric(8, "Logical Processors", "8", 8));
    DocBenchmark* benchmark = make_benchmark(BenchmarkBlowfish, "Blowfish", 2);
    benchmark->results.push_back(make_result(1, false, 1468340376.0, "1.37 GB/sec", 1000));
    DocSection* section = make_section(1, "Integer", 1000);
    section->benchmarks.push_back(benchmark);
    root->sections.push_back(section);
    return root;
}

std::string example_xml(const std::string& checksum) {
    // Only the checksum attribute varies. Everything else is fixed text, down to the final line
    // end.
    return "<korvex version=\"Korvex 2.1.13\" checksum=\"" + checksum +
           "\">\n"
           "<score>350</score>\n"
           "<elapsed>75.8</elapsed>\n"
           "<metrics>\n"
           "<metric id=\"8\" name=\"Logical Processors\" value=\"8\" ivalue=\"8\" />\n"
           "</metrics>\n"
           "<sections>\n"
           "<section name=\"Integer\" id=\"1\" percent=\"10\">\n"
           "<score>1000</score>\n"
           "<benchmarks>\n"
           "<benchmark name=\"Blowfish\" id=\"101\" units=\"2\">\n"
           "<results>\n"
           "<result threads=\"1\" simd=\"0\" result=\"1468340376.0\" comment=\"1.37 GB/sec\" "
           "score=\"1000\" percent=\"10\" />\n"
           "</results>\n"
           "</benchmark>\n"
           "</benchmarks>\n"
           "</section>\n"
           "</sections>\n"
           "</korvex>\n";
}

// at(0) throws std::out_of_range on an empty list. The static_cast relies on the first node having
// the named type.
DocMetric& metric_of(DocKorvex& root) { return *static_cast<DocMetric*>(root.metrics.at(0)); }

DocSection& section_of(DocKorvex& root) { return *static_cast<DocSection*>(root.sections.at(0)); }

DocBenchmark& benchmark_of(DocKorvex& root) {
    return *static_cast<DocBenchmark*>(section_of(root).benchmarks.at(0));
}

DocResult& result_of(DocKorvex& root) {
    return *static_cast<DocResult*>(benchmark_of(root).results.at(0));
}

// The example result document of the tests: one metric, one section with
// one benchmark and one result.
#pragma once

#include <memory>
#include <string>

#include "document/doc_benchmark.h"
#include "document/doc_korvex.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"

std::unique_ptr<DocKorvex> make_example_document();

// The example's XML text with the 32 checksum digits given.
std::string example_xml(const std::string& checksum);

// The example's checksum under the stored checksum state.
extern const char kExampleChecksum[];

// The nodes of the example, reached through the root's lists.
DocMetric& metric_of(DocKorvex& root);
DocSection& section_of(DocKorvex& root);
DocBenchmark& benchmark_of(DocKorvex& root);
DocResult& result_of(DocKorvex& root);

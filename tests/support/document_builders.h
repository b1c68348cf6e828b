#pragma once

#include <cstdint>
#include <string>

#include "document/doc_benchmark.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"
#include "document/doc_section.h"
#include "tests/support/all_ones.h"

// New document nodes with their fields set; the caller (or the list it is
// appended to) owns them. Percents follow the driver's rule: score / 100,
// -1 for a negative score, at most 100.
DocMetric* make_metric(int32_t id, const std::string& name, const std::string& value,
                       uint64_t ivalue);
DocResult* make_result(int32_t threads, bool simd, double value, const std::string& comment,
                       int32_t score);
DocBenchmark* make_benchmark(int32_t id, const std::string& name, int32_t units);
DocSection* make_section(int32_t id, const std::string& name, int32_t score);

/*
 * Allocates document nodes with new and fills in their fields from the arguments. Results and
 * sections also get a percent derived from their score by percent_of.
 */
#include "tests/support/document_builders.h"

namespace {

// For example, 1000 gives 10 and 249 gives 2, 12000 would give 120 and is capped at 100, and any
// negative score gives -1.
int32_t percent_of(int32_t score) {
    if (score < 0) return -1;
    return score / 100 > 100 ? 100 : score / 100;
}

}  // namespace

DocMetric* make_metric(int32_t id, const std::string& name, const std::string& value,
                       uint64_t ivalue) {
    auto* node = new DocMetric;
    node->id = id;
    node->name = name;
    node->value = value;
    node->ivalue = ivalue;
    return node;
}

DocResult* make_result(int32_t threads, bool simd, double value, const std::string& comment,
                       int32_t score) {
    auto* node = new DocResult;
    node->threads = threads;
    node->simd = simd;
    node->result = value;
    node->comment = comment;
    node->score = score;
    // The percent is derived here rather than passed in, so a built node's score and percent
    // always agree.
    node->percent = percent_of(score);
    return node;
}

DocBenchmark* make_benchmark(int32_t id, const std::string& name, int32_t units) {
    auto* node = new DocBenchmark;
    node->id = id;
    node->name = name;
    node->units = units;
    return node;
}

DocSection* make_section(int32_t id, const std::string& name, int32_t score) {
    auto* node = new DocSection;
    node->id = id;
    node->name = name;
    node->score = score;
    node->percent = percent_of(score);
    return node;
}

/*
 * Describes the benchmark node to the generic document code by tables of attributes and children,
 * each entry holding a field offset, and builds its part of the document checksum.
 */
#include "document/doc_benchmark.h"

#include "core/string_utils.h"
#include "document/doc_result.h"

namespace {

// A default instance that serves only to take field offsets for the tables below.
const DocBenchmark layout;

const DocAttribute attribute_table[] = {
    {DOC_ATTRIBUTE_STRING, "name", doc_field_offset(layout, layout.name)},
    {DOC_ATTRIBUTE_INT32, "id", doc_field_offset(layout, layout.id)},
    {DOC_ATTRIBUTE_INT32, "units", doc_field_offset(layout, layout.units)},
    {DOC_ATTRIBUTE_END, "", 0},
};

const DocChild child_table[] = {
    {DOC_CHILD_LIST, "results", doc_field_offset(layout, layout.results), DocResult::factory},
    {DOC_CHILD_END, "", 0, nullptr},
};

}  // namespace

DocBenchmark::~DocBenchmark() { delete_doc_node_list(results); }

std::string DocBenchmark::checksum() const {
    ClassicStringStream out;
    // Id, then name, with no separator, then each result's checksum in list order; units takes no
    // part in it.
    out << id << name;
    for (const DocNode* node : results) out << node->checksum();
    return out.str();
}

const DocAttribute* DocBenchmark::attributes() const { return attribute_table; }

const DocChild* DocBenchmark::children() const { return child_table; }

std::string DocBenchmark::node_name() const { return "benchmark"; }

DocNode* DocBenchmark::factory() { return new DocBenchmark; }

/*
 * Supplies DocSection's tables, checksum, element name and factory, so the generic writer and
 * reader handle three attributes, a score element and a benchmarks wrapper whose elements are each
 * read as a DocBenchmark.
 */
#include "document/doc_section.h"

#include "core/string_utils.h"
#include "document/doc_benchmark.h"

namespace {

const DocSection layout;

const DocAttribute attribute_table[] = {
    {DOC_ATTRIBUTE_STRING, "name", doc_field_offset(layout, layout.name)},
    {DOC_ATTRIBUTE_INT32, "id", doc_field_offset(layout, layout.id)},
    {DOC_ATTRIBUTE_INT32, "percent", doc_field_offset(layout, layout.percent)},
    {DOC_ATTRIBUTE_END, "", 0},
};

// The score is written as <score>n</score> before the <benchmarks> wrapper, which follows table
// order.
const DocChild child_table[] = {
    {DOC_CHILD_INT32, "score", doc_field_offset(layout, layout.score), nullptr},
    {DOC_CHILD_LIST, "benchmarks", doc_field_offset(layout, layout.benchmarks),
     DocBenchmark::factory},
    {DOC_CHILD_END, "", 0, nullptr},
};

}  // namespace

// The section owns its benchmark nodes and deletes them along with itself.
DocSection::~DocSection() { delete_doc_node_list(benchmarks); }

std::string DocSection::checksum() const {
    ClassicStringStream out;
    out << id << name << score;
    // Each benchmark's checksum follows the section's id, name and score in list order, so
    // reordering the benchmarks changes the text.
    for (const DocNode* node : benchmarks) out << node->checksum();
    return out.str();
}

const DocAttribute* DocSection::attributes() const { return attribute_table; }

const DocChild* DocSection::children() const { return child_table; }

std::string DocSection::node_name() const { return "section"; }

DocNode* DocSection::factory() { return new DocSection; }

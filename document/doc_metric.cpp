/*
 * Maps the metric's four fields to XML attributes by table, declares no children, and adds id,
 * value and ivalue to the document checksum.
 */
#include "document/doc_metric.h"

#include "core/string_utils.h"

namespace {

const DocMetric layout;

const DocAttribute attribute_table[] = {
    {DOC_ATTRIBUTE_INT32, "id", doc_field_offset(layout, layout.id)},
    {DOC_ATTRIBUTE_STRING, "name", doc_field_offset(layout, layout.name)},
    {DOC_ATTRIBUTE_STRING, "value", doc_field_offset(layout, layout.value)},
    {DOC_ATTRIBUTE_UINT64, "ivalue", doc_field_offset(layout, layout.ivalue)},
    {DOC_ATTRIBUTE_END, "", 0},
};

}  // namespace

DocMetric::~DocMetric() = default;

std::string DocMetric::checksum() const {
    ClassicStringStream out;
    // Written in the classic locale, so ivalue 1234 gives "1234" with no grouping; name takes no
    // part.
    out << id << value << ivalue;
    return out.str();
}

const DocAttribute* DocMetric::attributes() const { return attribute_table; }

const DocChild* DocMetric::children() const { return nullptr; }

std::string DocMetric::node_name() const { return "metric"; }

DocNode* DocMetric::factory() { return new DocMetric; }

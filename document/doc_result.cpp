#include "document/doc_result.h"

#include "core/string_utils.h"
#include "document/doc_number.h"

namespace {

// A default-built object used only to measure field offsets. It is defined before the table, so it
// is constructed first.
const DocResult layout;

// The row order is the order in which the attributes appear in the written XML.
const DocAttribute attribute_table[] = {
    {DOC_ATTRIBUTE_INT32, "threads", doc_field_offset(layout, layout.threads)},
    {DOC_ATTRIBUTE_BOOL, "simd", doc_field_offset(layout, layout.simd)},
    {DOC_ATTRIBUTE_DOUBLE, "result", doc_field_offset(layout, layout.result)},
    {DOC_ATTRIBUTE_STRING, "comment", doc_field_offset(layout, layout.comment)},
    {DOC_ATTRIBUTE_INT32, "score", doc_field_offset(layout, layout.score)},
    {DOC_ATTRIBUTE_INT32, "percent", doc_field_offset(layout, layout.percent)},
    {DOC_ATTRIBUTE_END, "", 0},
};

}  // namespace

DocResult::~DocResult() = default;

std::string DocResult::checksum() const {
    ClassicStringStream out;
    doc_write_double(out, result);
    // The parts are joined without separators: result 12.5, score 80, comment "x", 4 threads and
    // simd true give "12.580x41".
    out << score << comment << threads << (simd ? '1' : '0');
    return out.str();
}

const DocAttribute* DocResult::attributes() const { return attribute_table; }

const DocChild* DocResult::children() const { return nullptr; }

std::string DocResult::node_name() const { return "result"; }

DocNode* DocResult::factory() { return new DocResult; }

#include "document/doc_korvex.h"

#include <libxml/parser.h>

#include <climits>

#include "core/string_utils.h"
#include "document/doc_metric.h"
#include "document/doc_section.h"
#include "document/md5.h"

namespace {

const DocKorvex layout;

// The writer never declares a document type, so a declaration (an internal
// subset or an external DTD) ends the parse at once: its entities could
// expand a small file into gigabytes, and an external one would be fetched.
// Not well-formed for us, so that the stopped parse gives no document.
void refuse_document_type(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    xmlParserCtxt* parser = static_cast<xmlParserCtxt*>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

const DocAttribute attribute_table[] = {
    {DOC_ATTRIBUTE_STRING, "version", doc_field_offset(layout, layout.version)},
    {DOC_ATTRIBUTE_STRING, "checksum", doc_field_offset(layout, layout.stored_checksum)},
    {DOC_ATTRIBUTE_END, "", 0},
};

const DocChild child_table[] = {
    {DOC_CHILD_INT32, "score", doc_field_offset(layout, layout.score), nullptr},
    {DOC_CHILD_DOUBLE, "elapsed", doc_field_offset(layout, layout.elapsed), nullptr},
    {DOC_CHILD_LIST, "metrics", doc_field_offset(layout, layout.metrics), DocMetric::factory},
    {DOC_CHILD_LIST, "sections", doc_field_offset(layout, layout.sections), DocSection::factory},
    {DOC_CHILD_END, "", 0, nullptr},
};

}  // namespace

DocKorvex::~DocKorvex() {
    delete_doc_node_list(metrics);
    delete_doc_node_list(sections);
}

std::string DocKorvex::xml() {
    stored_checksum = checksum();
    return DocNode::xml();
}

std::string DocKorvex::checksum() const {
    ClassicStringStream out;
    out << score;
    for (const DocNode* node : metrics) out << node->checksum();
    for (const DocNode* node : sections) out << node->checksum();
    const std::string text = out.str();
    const uint8_t* digest =
        checksum_md5(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
    return md5_ascii(digest);
}

const DocAttribute* DocKorvex::attributes() const { return attribute_table; }

const DocChild* DocKorvex::children() const { return child_table; }

std::string DocKorvex::node_name() const { return "korvex"; }

bool DocKorvex::parse_document(const std::string& text) {
    // libxml2 takes the length as an int; a longer text could not be passed whole.
    if (text.empty() || text.size() > size_t(INT_MAX)) return false;
    xmlParserCtxt* context = xmlNewParserCtxt();
    if (!context) return false;
    context->sax->internalSubset = refuse_document_type;
    xmlDoc* doc = xmlCtxtReadMemory(context, text.data(), int(text.size()), "noname.xml", nullptr,
                                    XML_PARSE_NONET);
    xmlFreeParserCtxt(context);
    if (!doc) return false;
    if (xmlNode* root = xmlDocGetRootElement(doc)) parse_xml(root);
    xmlFreeDoc(doc);
    return true;
}

DocNode* DocKorvex::factory() { return new DocKorvex; }

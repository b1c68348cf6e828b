/*
 * Writes and reads document nodes as XML through per-class reflection tables instead of per-class
 * code. Each subclass supplies an attribute table and, optionally, a child table, and each table
 * ends with an END row. Each row gives an XML attribute or element name, a type, and the byte
 * offset of the field it maps to. xml() walks both tables and writes each field, and parse_xml()
 * walks the element's attributes and child elements, applying every row whose name matches. List
 * children recurse through each item's own xml() and parse_xml(), and the row's factory creates
 * the items.
 */
#include "document/doc_node.h"

#include <cstring>
#include <sstream>

#include "core/string_utils.h"
#include "document/doc_number.h"
#include "document/encode_xml.h"

namespace {

// The field that a table row locates in a node.
template <typename T>
T& field_at(DocNode* node, size_t offset) {
    // The offset counts from the DocNode part, which is what `node` points to here, so it agrees
    // with doc_field_offset.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(node) + offset);
}

bool same_name(const xmlChar* xml_name, const char* row_name) {
    return std::strcmp(reinterpret_cast<const char*>(xml_name), row_name) == 0;
}

// The text of a node list as libxml2 joins it, with entities expanded; an
// empty text when there is none.
class XmlText {
  public:
    // The 1 makes libxml2 expand entity references, so "&amp;" reads back as "&". The returned
    // copy is owned here and freed by the destructor.
    XmlText(xmlDoc* doc, xmlNode* list) : text_(xmlNodeListGetString(doc, list, 1)) {}
    ~XmlText() { xmlFree(text_); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    // A null text reads as the empty string, which the number readers turn into 0.
    const char* c_str() const { return text_ ? reinterpret_cast<const char*>(text_) : ""; }

  private:
    xmlChar* text_;
};

void write_attribute(std::ostream& out, DocNode* node, const DocAttribute& row) {
    switch (row.type) {
        case DOC_ATTRIBUTE_BOOL:
            // Read back through read_int32 below, so "1" gives true and any text that reads as 0,
            // such as "yes", gives false.
            out << (field_at<bool>(node, row.offset) ? '1' : '0');
            break;
        case DOC_ATTRIBUTE_INT32:
            out << field_at<int32_t>(node, row.offset);
            break;
        case DOC_ATTRIBUTE_UINT64:
            out << field_at<uint64_t>(node, row.offset);
            break;
        case DOC_ATTRIBUTE_DOUBLE:
            doc_write_double(out, field_at<double>(node, row.offset));
            break;
        case DOC_ATTRIBUTE_STRING:
            // Only strings are escaped; the numeric forms contain no characters that need it.
            out << encodeXML(field_at<std::string>(node, row.offset));
            break;
    }
}

void write_child(std::ostream& out, DocNode* node, const DocChild& row) {
    switch (row.type) {
        case DOC_CHILD_INT32:
            out << '<' << row.name << '>' << field_at<int32_t>(node, row.offset) << "</" << row.name
                << ">\n";
            break;
        case DOC_CHILD_DOUBLE:
            out << '<' << row.name << '>';
            doc_write_double(out, field_at<double>(node, row.offset));
            out << "</" << row.name << ">\n";
            break;
        case DOC_CHILD_LIST:
            out << '<' << row.name << ">\n";
            // Each item's xml() ends with a newline, so items sit one per line inside the wrapper
            // element.
            for (DocNode* item : field_at<DocNodeList>(node, row.offset)) out << item->xml();
            out << "</" << row.name << ">\n";
            break;
    }
}

void read_attribute(DocNode* node, const DocAttribute& row, const char* text) {
    switch (row.type) {
        case DOC_ATTRIBUTE_BOOL:
            field_at<bool>(node, row.offset) = read_int32(text) != 0;
            break;
        case DOC_ATTRIBUTE_INT32:
            field_at<int32_t>(node, row.offset) = read_int32(text);
            break;
        case DOC_ATTRIBUTE_UINT64:
            field_at<uint64_t>(node, row.offset) = doc_read_uint64(text);
            break;
        case DOC_ATTRIBUTE_DOUBLE:
            field_at<double>(node, row.offset) = doc_read_double(text);
            break;
        case DOC_ATTRIBUTE_STRING:
            field_at<std::string>(node, row.offset) = text;
            break;
    }
}

// Appends one node per element inside the wrapper, whatever the element's name.
void read_list(DocNode* node, const DocChild& row, xmlNode* wrapper) {
    DocNodeList& list = field_at<DocNodeList>(node, row.offset);
    for (xmlNode* item = wrapper->children; item; item = item->next) {
        if (item->type != XML_ELEMENT_NODE) continue;
        // The child is added to the list before it is parsed, so the list owns it even if parsing
        // stops partway.
        DocNode* child = row.factory();
        list.push_back(child);
        child->parse_xml(item);
    }
}

void read_child(DocNode* node, const DocChild& row, xmlNode* element) {
    switch (row.type) {
        case DOC_CHILD_INT32:
            // The temporary XmlText lives to the end of the full expression, so its text stays
            // valid while read_int32 reads it.
            field_at<int32_t>(node, row.offset) =
                read_int32(XmlText(element->doc, element->children).c_str());
            break;
        case DOC_CHILD_DOUBLE:
            field_at<double>(node, row.offset) =
                doc_read_double(XmlText(element->doc, element->children).c_str());
            break;
        case DOC_CHILD_LIST:
            read_list(node, row, element);
            break;
    }
}

}  // namespace

bool DocNode::parse_xml(xmlNode* element) {
    for (xmlAttr* attr = element->properties; attr; attr = attr->next) {
        // Attributes with no matching row are ignored, and fields whose attribute is absent keep
        // their current values.
        for (const DocAttribute* row = attributes(); row->type != DOC_ATTRIBUTE_END; ++row) {
            if (!same_name(attr->name, row->name)) continue;
            read_attribute(this, *row, XmlText(element->doc, attr->children).c_str());
        }
    }
    const DocChild* rows = children();
    if (!rows) return true;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        for (const DocChild* row = rows; row->type != DOC_CHILD_END; ++row) {
            // Elements with no matching row are skipped. A list element that occurs twice appends
            // to the same list rather than replacing it.
            if (same_name(child->name, row->name)) read_child(this, *row, child);
        }
    }
    return true;
}

void DocNode::delete_doc_node_list(DocNodeList& list) {
    for (DocNode* node : list) delete node;
}

DocNode::~DocNode() = default;

std::string DocNode::xml() {
    ClassicStringStream out;
    out << '<' << node_name();
    // Every row is written, defaults included; a fresh DocResult gives <result threads="1"
    // simd="0" result="0.0" comment="" score="0" percent="0" />.
    for (const DocAttribute* row = attributes(); row->type != DOC_ATTRIBUTE_END; ++row) {
        out << ' ' << row->name << "=\"";
        write_attribute(out, this, *row);
        out << '"';
    }
    const DocChild* rows = children();
    // A class with no child table ends as a self-closing element.
    if (!rows) {
        out << " />\n";
        return out.str();
    }
    out << ">\n";
    for (const DocChild* row = rows; row->type != DOC_CHILD_END; ++row)
        write_child(out, this, *row);
    out << "</" << node_name() << ">\n";
    return out.str();
}

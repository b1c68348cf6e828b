// Base of the result document's node classes and the rows of the reflection
// tables through which the XML writer and reader reach each class's fields.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DocNode;

// A list of owned nodes, in insertion order.
using DocNodeList = std::vector<DocNode*>;

enum DocAttributeType : int32_t {
    DOC_ATTRIBUTE_END = 0,
    DOC_ATTRIBUTE_BOOL = 1,
    DOC_ATTRIBUTE_INT32 = 2,
    DOC_ATTRIBUTE_UINT64 = 3,
    DOC_ATTRIBUTE_DOUBLE = 4,
    DOC_ATTRIBUTE_STRING = 5,
};

enum DocChildType : int32_t {
    DOC_CHILD_END = 0,
    DOC_CHILD_INT32 = 1,
    DOC_CHILD_DOUBLE = 2,
    DOC_CHILD_LIST = 3,
};

// `offset` is the field's position in bytes from the start of the node's
// DocNode part; doc_field_offset computes it from a real object.
struct DocAttribute {
    int32_t type;
    const char* name;
    size_t offset;
};

struct DocChild {
    int32_t type;
    const char* name;
    size_t offset;
    DocNode* (*factory)();  // list rows only: creates one node of the list
};

class DocNode {
  public:
    DocNode() = default;
    DocNode(const DocNode&) = delete;
    DocNode& operator=(const DocNode&) = delete;

    // Fills this node from a parsed element; always true.
    virtual bool parse_xml(xmlNode* element);
    // Deletes every node of the list; null entries are skipped and the
    // entries themselves are left in place.
    virtual void delete_doc_node_list(DocNodeList& list);
    virtual ~DocNode();
    // This node and its subtree as XML text.
    virtual std::string xml();
    virtual std::string checksum() const = 0;
    // First row of the attribute table.
    virtual const DocAttribute* attributes() const = 0;
    // First row of the child table, or null for a class without children.
    virtual const DocChild* children() const = 0;
    virtual std::string node_name() const = 0;
};

// Byte position of `field`, a member of `node`, from the start of the node's
// DocNode part. Used once per row while the static tables are built.
template <typename Node, typename Field>
size_t doc_field_offset(const Node& node, const Field& field) {
    const DocNode& base = node;
    return size_t(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&base));
}

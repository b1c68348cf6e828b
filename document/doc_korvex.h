// Root of the result document: the run's overall score, the machine's
// metrics and the sections.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_node.h"
#include "korvex/build_settings.h"

class DocKorvex : public DocNode {
  public:
    ~DocKorvex() override;
    // Refreshes stored_checksum, then writes the document.
    std::string xml() override;
    // The document checksum: 32 lowercase hexadecimal digits.
    std::string checksum() const override;
    const DocAttribute* attributes() const override;
    const DocChild* children() const override;
    std::string node_name() const override;

    // Fills this root from XML text. False, with the root unchanged, when the
    // text is empty, not well-formed or declares a document type. The
    // predefined entities and character references still read; nothing
    // outside the text is ever loaded.
    bool parse_document(const std::string& text);

    static DocNode* factory();

    DocNodeList metrics;   // DocMetric nodes
    DocNodeList sections;  // DocSection nodes, in run order
    std::string version = "Korvex " KORVEX_VERSION;
    // The "checksum" attribute. Named apart from checksum(), which computes it.
    std::string stored_checksum;
    int32_t score = 0;
    double elapsed = 0.0;  // seconds of the whole run
};

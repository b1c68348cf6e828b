// One machine metric of the result document.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_node.h"

// Holds one metric read from or written to the attributes id, name, value and ivalue; children()
// returns null, so it has no child elements.
class DocMetric : public DocNode {
  public:
    ~DocMetric() override;
    std::string checksum() const override;
    const DocAttribute* attributes() const override;
    const DocChild* children() const override;
    std::string node_name() const override;

    static DocNode* factory();

    int32_t id = 0;  // SystemMetricType
    std::string name;
    std::string value;
    uint64_t ivalue = 0;
};

// One section of a run, its score and its benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_node.h"

class DocSection : public DocNode {
  public:
    ~DocSection() override;
    std::string checksum() const override;
    const DocAttribute* attributes() const override;
    const DocChild* children() const override;
    std::string node_name() const override;

    static DocNode* factory();

    DocNodeList benchmarks;  // DocBenchmark nodes, in run order
    std::string name;
    int32_t id = 0;  // SectionType
    int32_t score = 0;
    int32_t percent = 0;  // score / 100, at most 100
};

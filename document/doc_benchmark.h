// One benchmark of a section and its results.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_node.h"

class DocBenchmark : public DocNode {
  public:
    ~DocBenchmark() override;
    std::string checksum() const override;
    const DocAttribute* attributes() const override;
    const DocChild* children() const override;
    std::string node_name() const override;

    static DocNode* factory();

    DocNodeList results;  // DocResult nodes, in run order
    std::string name;
    int32_t id = 0;     // BenchmarkType
    int32_t units = 0;  // BenchmarkUnit
};

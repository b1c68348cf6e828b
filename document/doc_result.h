// One measurement of a benchmark: a parameter set and its value and score.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_node.h"

class DocResult : public DocNode {
  public:
    ~DocResult() override;
    std::string checksum() const override;
    const DocAttribute* attributes() const override;
    const DocChild* children() const override;
    std::string node_name() const override;

    static DocNode* factory();

    int32_t threads = 1;
    bool simd = false;
    double result = 0.0;
    std::string comment;
    int32_t score = 0;    // -1 without a reference result
    int32_t percent = 0;  // -1 without a reference result
};

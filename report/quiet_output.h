/*
 * Adds six virtual display operations to OutputFilter and overrides none of its report operations,
 * so every report call takes the base class's empty body.
 */
#pragma once

#include <string>

#include "report/output_filter.h"

class DocResult;

// Reports nothing. The display operations have no caller.
class QuietOutput : public OutputFilter {
  public:
    virtual void displayDocument(DocKorvex* document);
    virtual void displaySection(DocSection* section);
    virtual void displayBenchmarkName(std::string name);
    virtual void displayBenchmark(DocBenchmark* benchmark);
    virtual void displayResult(DocResult* result);
    virtual void displayScore(DocKorvex* document);
};

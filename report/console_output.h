#pragma once

#include <string>
#include <vector>

#include "report/output_filter.h"

// The console report of a run on standard output. In the normal mode: the
// machine description, each section's name, each benchmark's results with
// their scores and bars, and the section and overall scores. In the loop
// and stress modes: one "." per benchmark. The loop and stress statistics in
// every mode. Every line end flushes standard output.
class ConsoleOutput : public OutputFilter {
  public:
    ConsoleOutput();
    ~ConsoleOutput() override;

    void progress(float fraction) override;
    void startKorvex(DocKorvex* document) override;
    void finishKorvex(DocKorvex* document) override;
    void startSection(const std::string& name) override;
    void finishSection(DocSection* section) override;
    void startBenchmark(const std::string& name) override;
    void finishBenchmark(DocBenchmark* benchmark) override;
    void loopResult(const std::vector<int>& scores, double elapsed) override;
    void stressResult(const std::vector<int>& scores, double elapsed) override;
};

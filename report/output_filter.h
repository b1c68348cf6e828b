#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DocBenchmark;
class DocKorvex;
class DocSection;

// What the driver reports a run to. Every operation does nothing here;
// a filter overrides the ones it wants to show.
class OutputFilter {
  public:
    // Written by the driver before the first run of a mode, never reset.
    enum Mode : int32_t { ModeNormal = 0, ModeLoop = 1, ModeStress = 2 };

    OutputFilter();
    virtual ~OutputFilter();

    // Share of the run completed so far.
    virtual void progress(float fraction);
    // The document holds its metric nodes (none in the loop and stress modes).
    virtual void startKorvex(DocKorvex* document);
    // The document holds its sections and scores.
    virtual void finishKorvex(DocKorvex* document);
    virtual void startSection(const std::string& name);
    virtual void finishSection(DocSection* section);
    virtual void startBenchmark(const std::string& name);
    // All parameter sets of the benchmark type ran.
    virtual void finishBenchmark(DocBenchmark* benchmark);
    // The overall scores of all runs so far, and the seconds since the mode
    // started.
    virtual void loopResult(const std::vector<int>& scores, double elapsed);
    virtual void stressResult(const std::vector<int>& scores, double elapsed);

    int32_t mode;

  private:
    OutputFilter(const OutputFilter&) = delete;
    OutputFilter& operator=(const OutputFilter&) = delete;
};

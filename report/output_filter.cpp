/*
 * Gives every report operation an empty body, so a filter that overrides only some of them still
 * answers all of them; the constructor starts in the normal mode.
 */
#include "report/output_filter.h"

OutputFilter::OutputFilter() : mode(ModeNormal) {}

OutputFilter::~OutputFilter() {}

void OutputFilter::progress(float) {}

void OutputFilter::startKorvex(DocKorvex*) {}

void OutputFilter::finishKorvex(DocKorvex*) {}

void OutputFilter::startSection(const std::string&) {}

void OutputFilter::finishSection(DocSection*) {}

void OutputFilter::startBenchmark(const std::string&) {}

void OutputFilter::finishBenchmark(DocBenchmark*) {}

void OutputFilter::loopResult(const std::vector<int>&, double) {}

void OutputFilter::stressResult(const std::vector<int>&, double) {}

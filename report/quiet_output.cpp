/*
 * Gives each display operation an empty body; none of them prints or changes anything.
 */
#include "report/quiet_output.h"

void QuietOutput::displayDocument(DocKorvex*) {}

void QuietOutput::displaySection(DocSection*) {}

void QuietOutput::displayBenchmarkName(std::string) {}

void QuietOutput::displayBenchmark(DocBenchmark*) {}

void QuietOutput::displayResult(DocResult*) {}

void QuietOutput::displayScore(DocKorvex*) {}

#pragma once

#include <string>

#include "core/benchmark_types.h"

// The prefixes of formatResult, by the number of divisions: "", "K" ... "Y".
extern const char* const result_prefixes[9];

// A value and its unit as a short text, such as "46.1 Mflops" or
// "1.37 GB/sec": scaled by 1024 for B/sec and by 1000 otherwise, eight times
// at most, with one digit after the point above 10 and two otherwise.
std::string formatResult(float value, BenchmarkUnit unit);

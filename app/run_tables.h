#pragma once

#include <map>
#include <vector>

#include "core/benchmark.h"
#include "core/benchmark_types.h"

// What a run does: the sections in order, the benchmark types of each
// section in order, and the parameter sets of each type in order. Empty until
// the first driver is made; filled once and unchanged afterwards, so the
// parameter records keep their addresses for the life of the program.
extern std::vector<SectionType> section_vector;
extern std::map<SectionType, std::vector<BenchmarkType>> section_benchmark_map;
extern std::map<BenchmarkType, std::vector<Benchmark::Parameters>> benchmark_parameter_map;

// Fills the three tables on the first call; later calls do nothing.
void initialize_benchmark_section_data();

#pragma once

#include <string>

#include "core/benchmark.h"
#include "core/benchmark_types.h"

// Creates the workload object of a parameter set; the caller owns it.
typedef Benchmark* (*BenchmarkFactory)(const Benchmark::Parameters* params);

// The catalogue: the one place that lists the benchmark types and the
// sections. Every lookup walks its table to the end row; a type without a
// row gets the absent value.
class Metadata {
  public:
    static std::string benchmark_name(BenchmarkType type);          // "Unknown Benchmark"
    static BenchmarkFactory benchmark_factory(BenchmarkType type);  // null
    static std::string section_name(SectionType type);              // "Unknown Section"
    static float section_weight(SectionType type);                  // -1.0

  private:
    Metadata() = delete;
};

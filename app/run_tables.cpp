#include "app/run_tables.h"

std::vector<SectionType> section_vector;
std::map<SectionType, std::vector<BenchmarkType>> section_benchmark_map;
std::map<BenchmarkType, std::vector<Benchmark::Parameters>> benchmark_parameter_map;

namespace {

struct ParameterSet {
    bool multithreaded;
    bool simd;
};

const ParameterSet kScalar[] = {{false, false}, {true, false}};
const ParameterSet kScalarAndVector[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};
const ParameterSet kSingleScalar[] = {{false, false}};
const ParameterSet kSingleScalarAndVector[] = {{false, false}, {false, true}};

struct TypeRow {
    SectionType section;
    BenchmarkType type;
    const ParameterSet* sets;
    int count;
};

#define KORVEX_SETS(table) table, int(sizeof(table) / sizeof(table[0]))

// In run order: sections, their types, each type's parameter sets.
const TypeRow kRunTable[] = {
    {SectionInteger, 101, KORVEX_SETS(kScalar)},
    {SectionInteger, 102, KORVEX_SETS(kScalar)},
    {SectionInteger, 103, KORVEX_SETS(kScalar)},
    {SectionInteger, 104, KORVEX_SETS(kScalar)},
    {SectionInteger, 105, KORVEX_SETS(kScalar)},
    {SectionInteger, 107, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, 201, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, 202, KORVEX_SETS(kScalarAndVector)},
    {SectionFloatingPoint, 203, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, 204, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, 205, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, 206, KORVEX_SETS(kScalar)},
    {SectionMemory, 302, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, 304, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, 306, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, 307, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, 308, KORVEX_SETS(kSingleScalar)},
    {SectionStream, 401, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, 402, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, 403, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, 404, KORVEX_SETS(kSingleScalarAndVector)},
};

#undef KORVEX_SETS

bool filled = false;

}  // namespace

void initialize_benchmark_section_data() {
    if (filled) return;
    for (const TypeRow& row : kRunTable) {
        if (section_vector.empty() || section_vector.back() != row.section) {
            section_vector.push_back(row.section);
        }
        section_benchmark_map[row.section].push_back(row.type);
        std::vector<Benchmark::Parameters>& sets = benchmark_parameter_map[row.type];
        for (int k = 0; k < row.count; ++k) {
            sets.push_back(
                Benchmark::Parameters{row.type, row.sets[k].multithreaded, row.sets[k].simd});
        }
    }
    filled = true;
}

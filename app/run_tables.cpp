/*
 * Builds the three run tables from one static list of rows, in run order. Each row names a
 * section, a benchmark type and a parameter-set array. initialize_benchmark_section_data appends
 * each section once, adds the type to its section's list, and expands the row's sets into
 * Parameters records for that type. The list yields 39 parameter sets in all. The filled flag
 * makes later calls return at once, so the tables are never appended to twice.
 */
#include "app/run_tables.h"

std::vector<SectionType> section_vector;
std::map<SectionType, std::vector<BenchmarkType>> section_benchmark_map;
std::map<BenchmarkType, std::vector<Benchmark::Parameters>> benchmark_parameter_map;

namespace {

struct ParameterSet {
    bool multithreaded;
    bool simd;
};

// Scalar single-thread, then multi-thread: the order each type's results appear in.
const ParameterSet kScalar[] = {{false, false}, {true, false}};
// The four combinations, with the scalar pair first and the vector pair second.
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

// Expands to the array pointer and its element count, filling the last two row fields.
#define KORVEX_SETS(table) table, int(sizeof(table) / sizeof(table[0]))

// In run order: sections, their types, each type's parameter sets.
const TypeRow kRunTable[] = {
    {SectionInteger, BenchmarkBlowfish, KORVEX_SETS(kScalar)},
    {SectionInteger, BenchmarkTextCompress, KORVEX_SETS(kScalar)},
    {SectionInteger, BenchmarkTextDecompress, KORVEX_SETS(kScalar)},
    {SectionInteger, BenchmarkImageCompress, KORVEX_SETS(kScalar)},
    {SectionInteger, BenchmarkImageDecompress, KORVEX_SETS(kScalar)},
    {SectionInteger, BenchmarkLua, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, BenchmarkMandelbrot, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, BenchmarkDotProduct, KORVEX_SETS(kScalarAndVector)},
    {SectionFloatingPoint, BenchmarkLUDecomposition, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, BenchmarkPrimalityTest, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, BenchmarkSharpenImage, KORVEX_SETS(kScalar)},
    {SectionFloatingPoint, BenchmarkBlurImage, KORVEX_SETS(kScalar)},
    {SectionMemory, BenchmarkReadSequential, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, BenchmarkWriteSequential, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, BenchmarkStdlibAllocate, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, BenchmarkStdlibWrite, KORVEX_SETS(kSingleScalar)},
    {SectionMemory, BenchmarkStdlibCopy, KORVEX_SETS(kSingleScalar)},
    {SectionStream, BenchmarkStreamCopy, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, BenchmarkStreamScale, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, BenchmarkStreamAdd, KORVEX_SETS(kSingleScalarAndVector)},
    {SectionStream, BenchmarkStreamTriad, KORVEX_SETS(kSingleScalarAndVector)},
};

#undef KORVEX_SETS

// Set only after the whole table is copied in.
bool filled = false;

}  // namespace

void initialize_benchmark_section_data() {
    if (filled) return;
    for (const TypeRow& row : kRunTable) {
        // A section is added only when it differs from the previous row's. Rows of one section
        // must therefore stay contiguous, or the section would be listed twice.
        if (section_vector.empty() || section_vector.back() != row.section) {
            section_vector.push_back(row.section);
        }
        section_benchmark_map[row.section].push_back(row.type);
        // operator[] creates the type's empty vector on first sight; a type on two rows would
        // gather both rows' sets.
        std::vector<Benchmark::Parameters>& sets = benchmark_parameter_map[row.type];
        for (int k = 0; k < row.count; ++k) {
            sets.push_back(
                Benchmark::Parameters{row.type, row.sets[k].multithreaded, row.sets[k].simd});
        }
    }
    filled = true;
}

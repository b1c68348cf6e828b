/*
 * Checks the run tables that initialize_benchmark_section_data fills. section_vector gives the
 * order of the sections, section_benchmark_map the benchmark types of each section, and
 * benchmark_parameter_map the parameter sets of each type. Constructing a KorvexDriver fills them
 * once, and later calls leave them as they are, so each test can call the initializer itself and
 * still see the same tables. Other tests tie the tables to the numbering of BenchmarkType, to
 * Metadata's names and factories, and to baselineResults, which must hold one row per parameter
 * set.
 */
#include "app/run_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/baseline_results.h"
#include "app/korvex_driver.h"
#include "benchmark/metadata.h"
#include "report/quiet_output.h"
#include "tests/support/fake_machine.h"

namespace {

// Pair of flags taken from a parameter set; operator== lets EXPECT_EQ compare whole vectors of
// them in order.
struct Set {
    bool multithreaded;
    bool simd;
    bool operator==(const Set& o) const {
        return multithreaded == o.multithreaded && simd == o.simd;
    }
};

// Single-threaded then multithreaded, both without SIMD: the sets of every type not given its own
// list below.
const std::vector<Set> kStMt = {{false, false}, {true, false}};

// Total parameter sets over all types; 39 is 12 + 14 + 5 + 8 from perSection below.
size_t count_sets() {
    size_t total = 0;
    for (const auto& entry : benchmark_parameter_map) total += entry.second.size();
    return total;
}

TEST(RunTables, FirstDriverFillsTablesAndLaterOnesLeaveThem) {
    ScopedFakeMachine machine(4);
    QuietOutput quiet;
    { KorvexDriver first(&quiet); }
    EXPECT_EQ(count_sets(), 39u);
    // The record's address is kept to show that the later driver and initializer neither rebuild
    // nor append to the vector holding it.
    const Benchmark::Parameters* record = &benchmark_parameter_map.at(BenchmarkDotProduct).front();
    KorvexDriver second(&quiet);
    initialize_benchmark_section_data();
    EXPECT_EQ(count_sets(), 39u);
    EXPECT_EQ(section_vector.size(), 4u);
    EXPECT_EQ(section_benchmark_map.at(SectionInteger).size(), 6u);
    // The records stay in place.
    EXPECT_EQ(&benchmark_parameter_map.at(BenchmarkDotProduct).front(), record);
}

TEST(RunTables, SectionsTypesAndParameterSetsInRunOrder) {
    initialize_benchmark_section_data();
    EXPECT_EQ(section_vector, (std::vector<SectionType>{SectionInteger, SectionFloatingPoint,
                                                        SectionMemory, SectionStream}));
    const std::vector<std::vector<BenchmarkType>> types = {
        {BenchmarkBlowfish, BenchmarkTextCompress, BenchmarkTextDecompress, BenchmarkImageCompress,
         BenchmarkImageDecompress, BenchmarkLua},
        {BenchmarkMandelbrot, BenchmarkDotProduct, BenchmarkLUDecomposition, BenchmarkPrimalityTest,
         BenchmarkSharpenImage, BenchmarkBlurImage},
        {BenchmarkReadSequential, BenchmarkWriteSequential, BenchmarkStdlibAllocate,
         BenchmarkStdlibWrite, BenchmarkStdlibCopy},
        {BenchmarkStreamCopy, BenchmarkStreamScale, BenchmarkStreamAdd, BenchmarkStreamTriad},
    };
    const std::vector<Set> kDotProduct = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    const std::vector<Set> kMemory = {{false, false}};
    const std::vector<Set> kStream = {{false, false}, {false, true}};
    // Integer has 6 types with 2 sets each; floating point has 5 with 2 plus Dot Product with 4;
    // memory has 5 with 1; stream has 4 with 2.
    const size_t perSection[] = {12, 14, 5, 8};

    size_t vectorSets = 0;
    ASSERT_EQ(section_benchmark_map.size(), 4u);
    for (size_t s = 0; s < 4; ++s) {
        SectionType section = section_vector[s];
        ASSERT_EQ(section_benchmark_map.at(section), types[s]);
        size_t inSection = 0;
        for (BenchmarkType type : types[s]) {
            SCOPED_TRACE(type);
            std::vector<Set> sets;
            for (const Benchmark::Parameters& p : benchmark_parameter_map.at(type)) {
                EXPECT_EQ(p.type, type);
                sets.push_back({p.multithreaded, p.simd});
                // Only Dot Product's two SIMD sets and one set per stream type carry SIMD, giving
                // 2 + 4 = 6.
                if (p.simd) ++vectorSets;
            }
            inSection += sets.size();
            // Dot Product is the one type with its own list; the other types take their section's
            // list, and integer and floating point share kStMt.
            const std::vector<Set>& expected = type == BenchmarkDotProduct ? kDotProduct
                                               : s == 2                    ? kMemory
                                               : s == 3                    ? kStream
                                                                           : kStMt;
            EXPECT_EQ(sets, expected);
        }
        EXPECT_EQ(inSection, perSection[s]);
    }
    // 6 + 6 + 5 + 4 types; BenchmarkReferenceOnly is in no section.
    EXPECT_EQ(benchmark_parameter_map.size(), 21u);
    EXPECT_EQ(vectorSets, 6u);
}

// The numbers are stored in result documents; the names mirror the catalogue.
TEST(BenchmarkTypes, NumbersAndCatalogueNames) {
    // Type 106 has no catalogue entry, so it gets the fallback name that the run-table tests below
    // treat as missing.
    const struct {
        BenchmarkType type;
        int32_t number;
        const char* name;
    } cases[] = {
        {BenchmarkBlowfish, 101, "Blowfish"},
        {BenchmarkTextCompress, 102, "Text Compress"},
        {BenchmarkTextDecompress, 103, "Text Decompress"},
        {BenchmarkImageCompress, 104, "Image Compress"},
        {BenchmarkImageDecompress, 105, "Image Decompress"},
        {BenchmarkReferenceOnly, 106, "Unknown Benchmark"},
        {BenchmarkLua, 107, "Lua"},
        {BenchmarkMandelbrot, 201, "Mandelbrot"},
        {BenchmarkDotProduct, 202, "Dot Product"},
        {BenchmarkLUDecomposition, 203, "LU Decomposition"},
        {BenchmarkPrimalityTest, 204, "Primality Test"},
        {BenchmarkSharpenImage, 205, "Sharpen Image"},
        {BenchmarkBlurImage, 206, "Blur Image"},
        {BenchmarkReadSequential, 302, "Read Sequential"},
        {BenchmarkWriteSequential, 304, "Write Sequential"},
        {BenchmarkStdlibAllocate, 306, "Stdlib Allocate"},
        {BenchmarkStdlibWrite, 307, "Stdlib Write"},
        {BenchmarkStdlibCopy, 308, "Stdlib Copy"},
        {BenchmarkStreamCopy, 401, "Stream Copy"},
        {BenchmarkStreamScale, 402, "Stream Scale"},
        {BenchmarkStreamAdd, 403, "Stream Add"},
        {BenchmarkStreamTriad, 404, "Stream Triad"},
    };
    for (const auto& c : cases) {
        // Comparing the enumerator with a plain integer checks its numeric value directly.
        EXPECT_EQ(c.type, c.number) << c.name;
        EXPECT_EQ(Metadata::benchmark_name(c.type), c.name) << c.number;
    }
}

TEST(RunTables, EveryParameterSetHasExactlyOneReference) {
    initialize_benchmark_section_data();
    for (const auto& entry : benchmark_parameter_map) {
        for (const Benchmark::Parameters& p : entry.second) {
            int matches = 0;
            // baselineResults ends with a row whose type is 0, and the scan stops there. Each set
            // must match on type, multithreaded and simd exactly once, so a duplicate row or a
            // missing row fails.
            for (const BaselineEntry* row = baselineResults; row->type != 0; ++row) {
                if (row->type == p.type && row->multithreaded == p.multithreaded &&
                    row->simd == p.simd) {
                    ++matches;
                }
            }
            EXPECT_EQ(matches, 1) << p.type << " " << p.multithreaded << " " << p.simd;
        }
    }
}

TEST(RunTables, EveryTypeOfTheRunTablesIsInTheCatalogue) {
    initialize_benchmark_section_data();
    for (const auto& entry : benchmark_parameter_map) {
        // "Unknown Benchmark" is what benchmark_name gives a type outside the catalogue, as type
        // 106 shows above.
        EXPECT_NE(Metadata::benchmark_name(entry.first), "Unknown Benchmark") << entry.first;
    }
    EXPECT_EQ(benchmark_parameter_map.count(BenchmarkReferenceOnly), 0u);
}

TEST(RunTables, EveryTypeOfTheRunTablesHasAFactorySharedByItsClass) {
    initialize_benchmark_section_data();
    for (const auto& entry : benchmark_parameter_map) {
        // A null factory would leave a run type with no way to build its benchmark.
        EXPECT_NE(Metadata::benchmark_factory(entry.first), nullptr) << entry.first;
    }
    // Every type in a group must get the very same factory pointer as the group's first type, so
    // one factory builds the whole group.
    const std::vector<std::vector<BenchmarkType>> shared = {
        {BenchmarkTextCompress, BenchmarkTextDecompress},
        {BenchmarkSharpenImage, BenchmarkBlurImage},
        {BenchmarkReadSequential, BenchmarkWriteSequential},
        {BenchmarkStdlibWrite, BenchmarkStdlibCopy},
        {BenchmarkStreamCopy, BenchmarkStreamScale, BenchmarkStreamAdd, BenchmarkStreamTriad}};
    for (const std::vector<BenchmarkType>& group : shared) {
        for (BenchmarkType type : group) {
            EXPECT_EQ(Metadata::benchmark_factory(type), Metadata::benchmark_factory(group[0]))
                << type;
        }
    }
}

}  // namespace

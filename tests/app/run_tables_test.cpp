#include "app/run_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/baseline_results.h"
#include "app/korvex_driver.h"
#include "benchmark/metadata.h"
#include "report/quiet_output.h"
#include "tests/support/fake_machine.h"

namespace {

struct Set {
    bool multithreaded;
    bool simd;
    bool operator==(const Set& o) const {
        return multithreaded == o.multithreaded && simd == o.simd;
    }
};

const std::vector<Set> kStMt = {{false, false}, {true, false}};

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
    const Benchmark::Parameters* record = &benchmark_parameter_map.at(202).front();
    KorvexDriver second(&quiet);
    initialize_benchmark_section_data();
    EXPECT_EQ(count_sets(), 39u);
    EXPECT_EQ(section_vector.size(), 4u);
    EXPECT_EQ(section_benchmark_map.at(SectionInteger).size(), 6u);
    EXPECT_EQ(&benchmark_parameter_map.at(202).front(), record);  // records stay in place
}

TEST(RunTables, SectionsTypesAndParameterSetsInRunOrder) {
    initialize_benchmark_section_data();
    EXPECT_EQ(section_vector, (std::vector<SectionType>{SectionInteger, SectionFloatingPoint,
                                                        SectionMemory, SectionStream}));
    const std::vector<std::vector<BenchmarkType>> types = {
        {101, 102, 103, 104, 105, 107},
        {201, 202, 203, 204, 205, 206},
        {302, 304, 306, 307, 308},
        {401, 402, 403, 404},
    };
    const std::vector<Set> kDotProduct = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    const std::vector<Set> kMemory = {{false, false}};
    const std::vector<Set> kStream = {{false, false}, {false, true}};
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
                if (p.simd) ++vectorSets;
            }
            inSection += sets.size();
            const std::vector<Set>& expected = type == 202 ? kDotProduct
                                               : s == 2    ? kMemory
                                               : s == 3    ? kStream
                                                           : kStMt;
            EXPECT_EQ(sets, expected);
        }
        EXPECT_EQ(inSection, perSection[s]);
    }
    EXPECT_EQ(benchmark_parameter_map.size(), 21u);
    EXPECT_EQ(vectorSets, 6u);
}

TEST(RunTables, EveryParameterSetHasExactlyOneReference) {
    initialize_benchmark_section_data();
    for (const auto& entry : benchmark_parameter_map) {
        for (const Benchmark::Parameters& p : entry.second) {
            int matches = 0;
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
        EXPECT_NE(Metadata::benchmark_name(entry.first), "Unknown Benchmark") << entry.first;
    }
    EXPECT_EQ(benchmark_parameter_map.count(106), 0u);
}

TEST(RunTables, EveryTypeOfTheRunTablesHasAFactorySharedByItsClass) {
    initialize_benchmark_section_data();
    for (const auto& entry : benchmark_parameter_map) {
        EXPECT_NE(Metadata::benchmark_factory(entry.first), nullptr) << entry.first;
    }
    const std::vector<std::vector<BenchmarkType>> shared = {
        {102, 103}, {205, 206}, {302, 304}, {307, 308}, {401, 402, 403, 404}};
    for (const std::vector<BenchmarkType>& group : shared) {
        for (BenchmarkType type : group) {
            EXPECT_EQ(Metadata::benchmark_factory(type), Metadata::benchmark_factory(group[0]))
                << type;
        }
    }
}

TEST(BaselineResults, LookupCases) {
    struct Case {
        BenchmarkType type;
        bool multithreaded;
        bool simd;
        double value;
    };
    const Case cases[] = {
        {202, false, true, 1198038297.4}, {101, false, true, 0.0}, {106, true, false, 485172.8},
        {106, false, false, 505383.4},    {0, false, false, 0.0},  {101, false, false, 46058389.3},
        {404, false, true, 2009693390.7}, {302, true, false, 0.0}, {999, false, false, 0.0},
        {-1, false, false, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getBaseline(c.type, c.multithreaded, c.simd), c.value)
            << c.type << " " << c.multithreaded << " " << c.simd;
    }
}

TEST(BaselineResults, CountIncludesTheEndRow) {
    EXPECT_EQ(getBaselineCount(), 42);
    EXPECT_EQ(baselineResults[41].type, 0);
    EXPECT_EQ(baselineResults[41].value, 0.0);
    for (int row = 0; row < 41; ++row) EXPECT_NE(baselineResults[row].type, 0) << row;
}

}  // namespace

/*
 * Checks how calculateKorvexScore turns section results into section scores, percentages and an
 * overall score on a DocKorvex tree. section_with builds each section around one Blowfish
 * benchmark. Each test runs the driver once and reads the scores it wrote back into the tree. The
 * fixture's fake four-processor machine and quiet output exist before the driver, since members
 * are built in declaration order and the driver takes the address of quiet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/korvex_driver.h"
#include "document/doc_korvex.h"
#include "report/quiet_output.h"
#include "tests/support/document_builders.h"
#include "tests/support/fake_machine.h"

namespace {

// A section of one benchmark holding one result per score.
DocSection* section_with(int32_t id, const std::vector<int32_t>& scores) {
    DocSection* section = make_section(id, "", 0);
    DocBenchmark* benchmark = make_benchmark(BenchmarkBlowfish, "", 1);
    // Each score becomes one result, so the section mean is taken over exactly these values.
    for (int32_t score : scores) benchmark->results.push_back(make_result(1, false, 0, "", score));
    section->benchmarks.push_back(benchmark);
    return section;
}

class KorvexScore : public ::testing::Test {
  protected:
    ScopedFakeMachine machine{4};
    QuietOutput quiet;
    KorvexDriver driver{&quiet};
};

TEST_F(KorvexScore, OverallScoreIsTheTruncatedSumOfSinglePrecisionProducts) {
    struct Case {
        int32_t scores[4];
        int32_t overall;
    };
    // By the first case the weights of sections 1 to 4 add up to 1, and by the last case sections
    // 1 and 2 together weigh 0.7. Products are taken in single precision, so 333 in every section
    // gives 332 rather than 333.
    const Case cases[] = {
        {{1000, 1000, 1000, 1000}, 1000}, {{333, 333, 333, 333}, 332},
        {{999, 999, 999, 999}, 998},      {{3, 3, 3, 3}, 2},
        {{1234, 987, 1500, 800}, 1157},   {{1000, 1000, 0, 0}, 700},
    };
    for (const Case& c : cases) {
        DocKorvex root;
        for (int32_t id = 1; id <= 4; ++id) {
            root.sections.push_back(section_with(id, {c.scores[id - 1]}));
        }
        driver.calculateKorvexScore(&root);
        EXPECT_EQ(root.score, c.overall) << c.scores[0] << " " << c.scores[1];
    }
}

TEST_F(KorvexScore, SectionScoreIsTheTruncatedMeanOfItsResults) {
    struct Case {
        std::vector<int32_t> scores;
        int32_t score;
        int32_t percent;
    };
    // Percent is the score divided by 100 and truncated toward zero, held at 100 at most: 1000 and
    // 1001 give 1000 and 10, -150 gives -1, and 12345 gives 100. An empty section scores 0 instead
    // of dividing by zero. In the last case 2147483647 + 1 wraps to -2147483648, and halving that
    // gives -1073741824.
    const Case cases[] = {
        {{1000, 1001}, 1000, 10},
        {{-1, 1000}, 499, 4},
        {{50, 149}, 99, 0},
        {{12345}, 12345, 100},
        {{-150}, -150, -1},
        {{}, 0, 0},
        // The sum wraps as a 32-bit integer before the mean is taken.
        {{2147483647, 1}, -1073741824, -10737418},
    };
    for (const Case& c : cases) {
        DocKorvex root;
        root.sections.push_back(section_with(SectionInteger, c.scores));
        driver.calculateKorvexScore(&root);
        const DocSection* section = static_cast<DocSection*>(root.sections[0]);
        EXPECT_EQ(section->score, c.score);
        EXPECT_EQ(section->percent, c.percent);
    }
}

TEST_F(KorvexScore, ResultsOfAllBenchmarksOfASectionCount) {
    DocKorvex root;
    DocSection* section = section_with(SectionFloatingPoint, {1000});
    DocBenchmark* second = make_benchmark(BenchmarkDotProduct, "", 1);
    second->results.push_back(make_result(1, false, 0, "", 2000));
    second->results.push_back(make_result(2, false, 0, "", 3000));
    section->benchmarks.push_back(second);
    section->benchmarks.push_back(make_benchmark(BenchmarkLUDecomposition, "", 1));  // no results
    root.sections.push_back(section);
    driver.calculateKorvexScore(&root);
    // The results 1000, 2000 and 3000 from two benchmarks give 6000 / 3 = 2000; the benchmark
    // without results adds nothing to the count.
    EXPECT_EQ(section->score, 2000);
    EXPECT_EQ(section->percent, 20);
    EXPECT_EQ(root.score, 700);  // 0.35 * 2000
}

TEST_F(KorvexScore, SectionOutsideTheCatalogueWeighsMinusOne) {
    DocKorvex root;
    root.sections.push_back(section_with(SectionInteger, {1000}));
    // Id 7 is outside the catalogue, so its 100 is weighted by -1: 0.35 × 1000 - 100 = 250.
    root.sections.push_back(section_with(7, {100}));
    driver.calculateKorvexScore(&root);
    EXPECT_EQ(root.score, 250);  // 350 - 100
}

}  // namespace

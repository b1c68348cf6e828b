/*
 * Checks the console formatting helpers by exact string comparison: score bars, padded metric,
 * result and score lines, the score statistics and the statistics block built from them. Each test
 * feeds hand-built values and traces the expected column widths, bar lengths and rounding. The
 * cases pin edge behaviour such as negative scores, overlong labels, 32-bit wrap and an empty
 * list.
 */
#include "report/console_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_metric.h"
#include "document/doc_result.h"

namespace {

// A bar has score / 250 marks, rounded down, and no marks at zero or below. For example, 999 gives
// 3 and 2147483647 gives 8589934. Both bar helpers must agree.
TEST(ConsoleLines, BarsHaveOneMarkPerFullQuarterThousand) {
    struct Case {
        int32_t score;
        size_t marks;
    };
    const Case cases[] = {
        {-1, 0},  {-1000, 0}, {0, 0},    {249, 0},          {250, 1},
        {999, 3}, {1000, 4},  {1001, 4}, {12345678, 49382}, {2147483647, 8589934},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(scoreBar(c.score), std::string(c.marks, '|'));
        EXPECT_EQ(overallBar(c.score), std::string(c.marks, '|'));
    }
}

// After a two-space indent, the name and colon are padded to 27 characters. For example, "Logical
// Processors:" is 19 characters plus 8 spaces. A 26-character name fills the width exactly, and a
// longer one is kept whole and pushes the value right.
TEST(ConsoleLines, MetricNameAndColonFillTwentySevenCharacters) {
    DocMetric metric;
    metric.value = "8";
    struct Case {
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"Logical Processors", "  Logical Processors:        8"},
        {"", "  :                          8"},
        {std::string(26, 'n'), "  " + std::string(26, 'n') + ":8"},
        {std::string(30, 'n'), "  " + std::string(30, 'n') + ":8"},
    };
    for (const Case& c : cases) {
        metric.name = c.name;
        EXPECT_EQ(metricLine(metric), c.line);
    }
}

// The 26-character mode label plus a space makes a 27-character prefix, and the score is
// right-aligned in 7 columns. An 8-digit score overflows and shifts the bar. Thread counts of 0
// and 1 both read as single-threaded. A score with no marks still leaves the separating space.
TEST(ConsoleLines, ResultLinePrefixIsTwentySevenCharactersInEveryMode) {
    struct Case {
        int32_t threads;
        bool simd;
        int32_t score;
        std::string line;
    };
    const Case cases[] = {
        {1, false, 1000, "    single-threaded scalar    1000 ||||"},
        {1, true, 250, "    single-threaded vector     250 |"},
        {4, true, 999, "    multi-threaded vector      999 |||"},
        {2, false, 0, "    multi-threaded scalar        0 "},
        {1, false, -1, "    single-threaded scalar      -1 "},
        {0, false, 1234567, "    single-threaded scalar 1234567 " + std::string(4938, '|')},
        {1, false, 12345678, "    single-threaded scalar 12345678 " + std::string(49382, '|')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        DocResult result;
        result.threads = c.threads;
        result.simd = c.simd;
        result.score = c.score;
        EXPECT_EQ(resultLine(result), c.line);
    }
}

// The label is padded to 27 characters and the score right-aligned in 7. A 30-character label is
// not cut, and the score keeps its width after it.
TEST(ConsoleLines, ScoreLinePadsLabelAndRightAlignsScore) {
    EXPECT_EQ(scoreLine("Integer Score: ", 1000, "||||"),
              "Integer Score:                1000 ||||");
    EXPECT_EQ(scoreLine(std::string(30, 'x'), -1, ""), std::string(30, 'x') + "     -1 ");
}

// The mean is the integer sum divided by the count and truncated. The deviation is the population
// one, taken around that truncated mean. For example, 3007 / 3 gives 1002, the squares are 4, 0
// and 9, and sqrt(13 / 3) is about 2.0817.
TEST(ConsoleLines, StatisticsUseTheTruncatedMeanAndPopulationDeviation) {
    struct Case {
        std::vector<int> scores;
        int32_t mean, largest, smallest;
        float deviation;
    };
    const Case cases[] = {
        {{1000, 1002, 1005}, 1002, 1005, 1000, 2.081666f},
        {{1234}, 1234, 1234, 1234, 0.0f},
        {{-5, 0}, -2, 0, -5, 2.5495098f},  // mean truncated toward zero; squares 9 and 4
        {{1, 2}, 1, 2, 1, 0.70710677f},
    };
    for (const Case& c : cases) {
        ScoreStatistics stats = scoreStatistics(c.scores);
        EXPECT_EQ(stats.mean, c.mean);
        EXPECT_EQ(stats.largest, c.largest);
        EXPECT_EQ(stats.smallest, c.smallest);
        EXPECT_FLOAT_EQ(stats.deviation, c.deviation);
        EXPECT_EQ(stats.runs, c.scores.size());
    }
}

// The wrap reaches only the mean; largest and smallest still compare the raw values.
TEST(ConsoleLines, StatisticsSumWrapsAsThirtyTwoBitIntegers) {
    // 2147483647 + 1 wraps to -2147483648; halved: -1073741824.
    ScoreStatistics stats = scoreStatistics({2147483647, 1});
    EXPECT_EQ(stats.mean, -1073741824);
    EXPECT_EQ(stats.largest, 2147483647);
    EXPECT_EQ(stats.smallest, 1);
}

// With no scores, each field must stay zero rather than divide by a count of zero.
TEST(ConsoleLines, EmptyScoreListGivesZerosWithoutDividing) {
    ScoreStatistics stats = scoreStatistics({});
    EXPECT_EQ(stats.mean, 0);
    EXPECT_EQ(stats.runs, 0u);
    EXPECT_EQ(stats.deviation, 0.0f);
}

TEST(ConsoleLines, StatisticsBlockLines) {
    const std::vector<std::string> loop = {"",
                                           "Score:     1002",
                                           " Max:      1005",
                                           " Min:      1000",
                                           " StdDev:   2.08167",
                                           " Runs:     3",
                                           " Elapsed:  59 seconds",
                                           ""};
    EXPECT_EQ(statisticsLines({1000, 1002, 1005}, 59.9, true), loop);
    std::vector<std::string> stress = loop;
    stress.erase(stress.begin() + 4);
    EXPECT_EQ(statisticsLines({1000, 1002, 1005}, 59.9, false), stress);
}

}  // namespace

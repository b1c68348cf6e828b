#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DocMetric;
class DocResult;

// The lines of the console report, without their line ends.

// One "|" per full 250 points of a result or section score.
std::string scoreBar(int32_t score);
// One "|" per full 250 points of the overall score, counted as score / 10000 * 40.
std::string overallBar(int32_t score);

// "  ", the name and ":" in 27 characters, the value.
std::string metricLine(const DocMetric& metric);
// The thread and vector mode in 27 characters, the score in 7, " ", the bar.
std::string resultLine(const DocResult& result);
// The label in 27 characters, the score in 7, " ", the bar.
std::string scoreLine(const std::string& label, int32_t score, const std::string& bar);

// The spread of the overall scores of the loop and stress modes. The
// deviation is taken about the truncated mean, in 32-bit integer and then
// single-precision arithmetic.
struct ScoreStatistics {
    int32_t mean;
    int32_t largest;
    int32_t smallest;
    float deviation;
    unsigned runs;
};
ScoreStatistics scoreStatistics(const std::vector<int>& scores);

// The statistics block, its empty first and last lines included; the
// deviation line only when asked for.
std::vector<std::string> statisticsLines(const std::vector<int>& scores, double elapsed,
                                         bool withDeviation);

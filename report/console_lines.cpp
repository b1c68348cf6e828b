/*
 * Builds the console report's lines as strings and leaves printing to the caller: labels padded to
 * 27 columns, scores in 7-character fields, bars of '|', and the loop and stress statistics.
 */
#include "report/console_lines.h"

#include <cmath>

#include "core/string_utils.h"
#include "document/doc_metric.h"
#include "document/doc_result.h"

namespace {

const size_t kLabelWidth = 27;
const int kScoreWidth = 7;

std::string bar(double count) {
    // Negative counts, fractions below one and NaN all fail this test and give no bar.
    if (!(count >= 1.0)) return std::string();
    return std::string(static_cast<size_t>(count), '|');
}

// Longer text is kept whole, so an overlong label pushes the score to the right.
std::string padded(const std::string& text, size_t width) {
    if (text.size() >= width) return text;
    return text + std::string(width - text.size(), ' ');
}

std::string scoreField(int32_t score) {
    ClassicStringStream out;
    out.width(kScoreWidth);
    out << score;
    return out.str();
}

template <typename T>
std::string text(const T& value) {
    ClassicStringStream out;
    out << value;
    return out.str();
}

// Two's-complement arithmetic without overflow in the language's terms.
int32_t wrapping(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

// Multiplying by 0.004 divides by 250: a score of 1000 gives 4 bars, and 249 gives none.
std::string scoreBar(int32_t score) { return bar(std::trunc(static_cast<double>(score) * 0.004)); }

std::string overallBar(int32_t score) {
    return bar(std::trunc(static_cast<double>(score) / 10000.0 * 40.0));
}

std::string metricLine(const DocMetric& metric) {
    return "  " + padded(metric.name + ":", kLabelWidth) + metric.value;
}

std::string resultLine(const DocResult& result) {
    bool multi = result.threads > 1;
    std::string line = "    ";
    line += multi ? "multi-threaded " : "single-threaded ";
    line += result.simd ? "vector " : "scalar ";
    // "multi-threaded " is one character shorter than "single-threaded ", so this space brings
    // every mode label to 27 characters: 4 + 15 + 7 + 1.
    if (multi) line += " ";
    return line + scoreField(result.score) + " " + scoreBar(result.score);
}

std::string scoreLine(const std::string& label, int32_t score, const std::string& bar) {
    return padded(label, kLabelWidth) + scoreField(score) + " " + bar;
}

ScoreStatistics scoreStatistics(const std::vector<int>& scores) {
    ScoreStatistics stats = {0, 0, 0, 0.0f, static_cast<unsigned>(scores.size())};
    // An empty list gives zeros and runs of 0, with no division.
    if (scores.empty()) return stats;

    uint32_t sum = 0;
    stats.largest = scores.front();
    stats.smallest = scores.front();
    for (int score : scores) {
        sum += static_cast<uint32_t>(score);
        if (score > stats.largest) stats.largest = score;
        if (score < stats.smallest) stats.smallest = score;
    }
    // The sum wraps modulo 2^32 and the mean is truncated toward zero: 100, 200 and 301 give 601 /
    // 3 = 200.
    stats.mean = wrapping(sum) / static_cast<int32_t>(scores.size());

    uint32_t squares = 0;
    for (int score : scores) {
        // Unsigned arithmetic wraps where signed would overflow, and keeps the same low 32 bits.
        uint32_t difference = static_cast<uint32_t>(score) - static_cast<uint32_t>(stats.mean);
        squares += difference * difference;
    }
    // For 100, 200 and 300 the mean is 200, the squares sum to 20000, and the deviation is
    // sqrt(20000 / 3), about 81.6.
    stats.deviation = std::sqrt(static_cast<float>(wrapping(squares)) /
                                static_cast<float>(static_cast<int32_t>(scores.size())));
    return stats;
}

std::vector<std::string> statisticsLines(const std::vector<int>& scores, double elapsed,
                                         bool withDeviation) {
    ScoreStatistics stats = scoreStatistics(scores);
    std::vector<std::string> lines;
    lines.push_back("");
    lines.push_back("Score:     " + text(stats.mean));
    lines.push_back(" Max:      " + text(stats.largest));
    lines.push_back(" Min:      " + text(stats.smallest));
    if (withDeviation) lines.push_back(" StdDev:   " + text(stats.deviation));
    lines.push_back(" Runs:     " + text(stats.runs));
    // Seconds are truncated toward zero, so 12.9 prints as 12.
    lines.push_back(" Elapsed:  " + text(static_cast<long long>(elapsed)) + " seconds");
    lines.push_back("");
    return lines;
}

/*
 * Pins how a document's checksum is made: each node's checksum() concatenates its covered fields
 * and then its children's texts, with no separators, and the root hashes its own text with
 * checksum_md5 and hex-encodes the digest. The tests trace the example document's text level by
 * level, check which fields change the result, and show that adjacent fields can collide while
 * list order counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/md5.h"
#include "tests/support/document_builders.h"
#include "tests/support/example_document.h"

namespace {

// Expected root checksum for a text: its bytes through checksum_md5, then md5_ascii to hex.
std::string seeded_hex(const std::string& text) {
    return md5_ascii(
        checksum_md5(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())));
}

TEST(DocChecksum, ExampleTextIsBuiltFromTheCoveredFieldsInOrder) {
    auto root = make_example_document();
    EXPECT_EQ(metric_of(*root).checksum(), "888");
    // A result writes its value at one decimal, then its score, comment, threads and simd as 0 or
    // 1: 1468340376.0, 1000, 1.37 GB/sec, 1, 0.
    EXPECT_EQ(result_of(*root).checksum(), "1468340376.010001.37 GB/sec10");
    EXPECT_EQ(benchmark_of(*root).checksum(), "101Blowfish1468340376.010001.37 GB/sec10");
    // Each level puts its own fields before its children's text: the section adds id 1, name
    // Integer and score 1000 in front of the benchmark's 101Blowfish and the result text.
    EXPECT_EQ(section_of(*root).checksum(), "1Integer1000101Blowfish1468340376.010001.37 GB/sec10");

    // The root puts its score 350 first, then the metric's 888, then the section's text.
    const std::string text = "3508881Integer1000101Blowfish1468340376.010001.37 GB/sec10";
    EXPECT_EQ(root->checksum(), seeded_hex(text));
}

// Pins the stored checksum state: the 32-bit and 64-bit builds must agree on it.
TEST(DocChecksum, ExampleChecksumUnderTheStoredState) {
    EXPECT_EQ(make_example_document()->checksum(), kExampleChecksum);
}

TEST(DocChecksum, EmptyRootDigestsItsScoreAlone) {
    const DocKorvex root;
    // With no metrics and no sections the text is only the score, "0".
    EXPECT_EQ(root.checksum(), seeded_hex("0"));
    EXPECT_EQ(root.checksum(), "7aa00a0eae13d5363f021dbda4c400e8");
}

TEST(DocChecksum, NegativeScoresAndTrueSimdAreWrittenInTheirForms) {
    DocResult result;
    result.result = -2.25;
    result.score = -1;
    result.comment = "n/a";
    result.threads = 4;
    result.simd = true;
    // -2.25 is written at one decimal as -2.2, and true simd as 1.
    EXPECT_EQ(result.checksum(), "-2.2-1n/a41");
}

// One edit to the example document, and whether the checksum must change because of it.
struct Mutation {
    const char* what;
    std::function<void(DocKorvex&)> change;
    bool covered;
};

TEST(DocChecksum, CoversExactlyTheMeasuredFields) {
    const Mutation mutations[] = {
        {"version", [](DocKorvex& r) { r.version = "Korvex 9"; }, false},
        {"stored checksum", [](DocKorvex& r) { r.stored_checksum = "x"; }, false},
        {"elapsed", [](DocKorvex& r) { r.elapsed = 1.0; }, false},
        {"section percent", [](DocKorvex& r) { section_of(r).percent = 99; }, false},
        {"result percent", [](DocKorvex& r) { result_of(r).percent = 99; }, false},
        {"benchmark units", [](DocKorvex& r) { benchmark_of(r).units = 7; }, false},
        {"metric name", [](DocKorvex& r) { metric_of(r).name = "Cores"; }, false},
        {"result same at one decimal", [](DocKorvex& r) { result_of(r).result = 1468340376.04; },
         false},
        {"root score", [](DocKorvex& r) { r.score = 351; }, true},
        {"metric id", [](DocKorvex& r) { metric_of(r).id = 9; }, true},
        {"metric value", [](DocKorvex& r) { metric_of(r).value = "9"; }, true},
        {"metric ivalue", [](DocKorvex& r) { metric_of(r).ivalue = 9; }, true},
        {"section id", [](DocKorvex& r) { section_of(r).id = 2; }, true},
        {"section name", [](DocKorvex& r) { section_of(r).name = "Float"; }, true},
        {"section score", [](DocKorvex& r) { section_of(r).score = 999; }, true},
        {"benchmark id", [](DocKorvex& r) { benchmark_of(r).id = 102; }, true},
        {"benchmark name", [](DocKorvex& r) { benchmark_of(r).name = "Mandelbrot"; }, true},
        {"result value", [](DocKorvex& r) { result_of(r).result = 1468340376.1; }, true},
        {"result score", [](DocKorvex& r) { result_of(r).score = -1; }, true},
        {"result comment", [](DocKorvex& r) { result_of(r).comment = "1.38 GB/sec"; }, true},
        {"result threads", [](DocKorvex& r) { result_of(r).threads = 2; }, true},
        {"result simd", [](DocKorvex& r) { result_of(r).simd = true; }, true},
    };
    // Each mutation starts from a fresh example so that edits do not add up.
    for (const Mutation& m : mutations) {
        auto root = make_example_document();
        m.change(*root);
        if (m.covered)
            EXPECT_NE(root->checksum(), kExampleChecksum) << m.what;
        else
            EXPECT_EQ(root->checksum(), kExampleChecksum) << m.what;
    }
}

// Builds a metric with an empty name; the name is not part of the checksum.
DocMetric* metric(int32_t id, const std::string& value, uint64_t ivalue) {
    return make_metric(id, "", value, ivalue);
}

// Id 1 with value "23" and id 12 with value "3" both give "1234" after the root score 0, so the
// two digests match.
TEST(DocChecksum, TextsHaveNoSeparatorsSoDifferentMetricsCanCollide) {
    DocKorvex first;
    first.metrics.push_back(metric(1, "23", 4));
    DocKorvex second;
    second.metrics.push_back(metric(12, "3", 4));
    EXPECT_EQ(first.checksum(), second.checksum());
    EXPECT_EQ(first.checksum(), seeded_hex("01234"));
}

// Swapping the two metrics swaps their texts in the root text, so the digests differ.
TEST(DocChecksum, ListOrderIsCovered) {
    DocKorvex forward;
    forward.metrics.push_back(metric(1, "A", 0));
    forward.metrics.push_back(metric(2, "B", 0));
    DocKorvex backward;
    backward.metrics.push_back(metric(2, "B", 0));
    backward.metrics.push_back(metric(1, "A", 0));
    EXPECT_EQ(forward.checksum(), seeded_hex("01A02B0"));
    EXPECT_EQ(backward.checksum(), seeded_hex("02B01A0"));
}

}  // namespace

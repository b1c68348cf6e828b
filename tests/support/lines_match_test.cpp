/*
 * Tests lines_match with two tables. The first pairs expected and actual texts with whether they
 * should match, covering the accepted and refused forms of each placeholder, line ends and "%%".
 * The second checks the exact failure message for a differing line, a missing or extra line and an
 * unknown placeholder.
 */
#include "tests/support/lines_match.h"

#include <gtest/gtest.h>

namespace {

TEST(LinesMatch, PlaceholdersTakeOnlyTheirOwnForm) {
    // The width cases show that the field must be filled exactly, unless the digits alone are
    // wider than it.
    const struct {
        const char* expected;
        const char* actual;
        bool matches;
    } cases[] = {
        {"", "", true},
        {"a\nb\n", "a\nb\n", true},
        {"a\nb", "a\nb", true},
        {"a\n", "a", false},
        {"Runs: %int\n", "Runs: 1\n", true},
        {"Runs: %int\n", "Runs: 1234567890123\n", true},
        {"Runs: %int\n", "Runs: -12\n", false},
        {"Runs: -%int\n", "Runs: -12\n", true},
        {"Runs: %int\n", "Runs: \n", false},
        {"Runs: %int\n", "Runs: 12a\n", false},
        {"Runs: %int\n", "Runs: 1.5\n", false},
        {"Runs: %int\n", "Runs:  1\n", false},
        {"x%7int|", "x   1000|", true},
        {"x%7int|", "x     -1|", false},
        {"x%7int|", "x12345678|", true},
        {"x%7int|", "x 12345678|", false},
        {"x%7int|", "x  1000|", false},
        {"x%7int|", "x    1000|", false},
        {"x%7int|", "x       |", false},
        {"%float GB/sec", "1.37 GB/sec", true},
        {"%float GB/sec", "75 GB/sec", true},
        {"%float GB/sec", "0.5 GB/sec", true},
        {"%float GB/sec", "-0.5 GB/sec", false},
        {"%float GB/sec", "1,37 GB/sec", false},
        {"%float GB/sec", "1. GB/sec", false},
        {"%7int %bar\n", "   1000 ||||\n", true},
        {"%7int %bar\n", "    249 \n", true},
        {"%7int %bar\n", "   1000 ||x|\n", false},
        {"  Platform: %text\n", "  Platform: Linux 6.1 x86_64\n", true},
        {"  Platform: %text\n", "  Platform: \n", true},
        {"  Platform: %text\n", "  Platform: a\nb\n", false},
        {"%text GHz\n", "2.40 GHz\n", true},
        {"%text GHz\n", "2.40 MHz\n", false},
        {"100%%\n", "100%\n", true},
        {"100%%\n", "100\n", false},
    };
    // Only success or failure is compared here, by converting the result to bool; messages are
    // checked in the next test.
    for (const auto& c : cases) {
        EXPECT_EQ(c.matches, bool(lines_match(c.expected, c.actual)))
            << "\"" << c.expected << "\" against \"" << c.actual << "\"";
    }
}

TEST(LinesMatch, FailureShowsTheFirstLineThatDiffers) {
    // Each row must fail. Its message is compared in full, so the wording, the quotes and the line
    // end written as \n are all part of what is tested.
    const struct {
        const char* expected;
        const char* actual;
        const char* message;
    } cases[] = {
        {"a\n%7int %bar\nc\n", "a\n  1000 |\nx\n",
         "line 2 differs\n  expected: \"%7int %bar\\n\"\n  actual:   \"  1000 |\\n\""},
        {"a\nb\n", "a\n",
         "line 2 differs\n  expected: \"b\\n\"\n  actual:   (the end of the text)"},
        {"a\n", "a\n\n", "line 2 differs\n  expected: (the end of the text)\n  actual:   \"\\n\""},
        {"a\n", "a", "line 1 differs\n  expected: \"a\\n\"\n  actual:   \"a\""},
        {"a\nScore: %number\n", "a\nScore: 1\n",
         "line 2 of the expected text has the unknown placeholder \"%number\""},
        {"%3bar\n", "|||\n", "line 1 of the expected text has the unknown placeholder \"%3bar\""},
    };
    for (const auto& c : cases) {
        // A result that unexpectedly succeeds has an empty message, so the EXPECT_EQ below reports
        // it too.
        const ::testing::AssertionResult result = lines_match(c.expected, c.actual);
        EXPECT_FALSE(result) << c.expected;
        EXPECT_EQ(c.message, std::string(result.message())) << c.expected;
    }
}

}  // namespace

/*
 * Checks StringTable's message templates by id and replace_string_placeholders. That function
 * fills $1 to $4 with its arguments, turns $$ into $, and can record where each argument was
 * placed in the output. The get and expand helpers pad missing arguments with empty strings.
 * compare_parameter is checked separately, as an ordering on its first value.
 */
#include "report/string_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::string get(unsigned id, const std::string& arg1 = "", const std::string& arg2 = "",
                const std::string& arg3 = "", const std::string& arg4 = "") {
    // Arguments left out are passed as empty strings, so a template's unused placeholders receive
    // nothing.
    return StringTable::instance().get_string(id, arg1, arg2, arg3, arg4);
}

std::string expand(const std::string& text, const std::string& arg1 = "",
                   const std::string& arg2 = "", const std::string& arg3 = "",
                   const std::string& arg4 = "") {
    // nullptr asks for no offsets to be recorded.
    return replace_string_placeholders(text, arg1, arg2, arg3, arg4, nullptr);
}

TEST(StringTable, InstanceIsOneObject) {
    EXPECT_EQ(&StringTable::instance(), &StringTable::instance());
}

TEST(StringTable, TemplatesByIdWithTheirArguments) {
    struct Case {
        unsigned id;
        const char* arg1;
        const char* arg2;
        const char* expected;
    };
    // Id 14 takes two arguments and ids 13 and 16 to 18 take one. Id 18 is how a numeric error
    // code is reported.
    const Case cases[] = {
        {0, "", "", "OK"},
        {12, "", "", "Korvex result submission failed"},
        {13, "x", "",
         "Korvex encountered the following problem when trying to submit your results to the "
         "Korvex Result Browser: x"},
        {14, "H", "404", "H returned HTTP status code 404"},
        {15, "", "", "Couldn't resolve HTTP proxy."},
        {16, "H", "", "Couldn't resolve H"},
        {16, "", "", "Couldn't resolve "},  // an empty argument leaves no trace
        {17, "H", "", "Couldn't connect to H"},
        {18, "52", "", "Unknown error (error code: 52)"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(c.id, c.arg1, c.arg2), c.expected) << "id " << c.id;
}

TEST(StringTable, IdWithoutTemplateGivesEmptyText) {
    // Ids between templates, past the last template and at the top of the unsigned range all give
    // empty text rather than failing.
    for (unsigned id : {1u, 11u, 19u, 1000u, unsigned(UINT_MAX)})
        EXPECT_EQ(get(id, "a", "b", "c", "d"), "") << "id " << id;
}

TEST(StringTable, UnusedArgumentsAreIgnored) {
    EXPECT_EQ(get(15, "a", "b", "c", "d"), "Couldn't resolve HTTP proxy.");
}

// "$$$" reads $$ as a literal $ and drops the lone $ at the end, and "$$$2" gives $ followed by
// bb. $5, $0 and $x stay as written because only 1 to 4 are placeholders. A final $ with nothing
// after it is dropped.
TEST(ReplaceStringPlaceholders, Expansion) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Arguments a, bb, ccc, dddd for $1 to $4.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"Price: $$5", "Price: $5"},
        {"50$", "50"},
        {"$", ""},
        {"$$$", "$"},
        {"$$1", "$1"},
        {"$4$3$2$1", "ddddcccbba"},
        {"[$1][$1]", "[a][a]"},
        {"$5 $0 $x $", "$5 $0 $x "},
        {"$$$2", "$bb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.text, "a", "bb", "ccc", "dddd"), c.expected) << '"' << c.text << '"';
}

TEST(ReplaceStringPlaceholders, ArgumentsAreNotExpandedAgain) {
    // Substituted text is copied as it stands, so a $ inside an argument survives.
    EXPECT_EQ(expand("<$1>", "$2$$", "no"), "<$2$$>");
}

TEST(ReplaceStringPlaceholders, OffsetsByPlaceholderLaterOccurrenceFirst) {
    std::vector<size_t> offsets;
    // Offsets are positions in the output: bb at 0 and the two a at 3 and 5. They come grouped by
    // placeholder number, $1 before $2, with the later occurrence first inside a group, which
    // gives 5, 3, 0.
    EXPECT_EQ(replace_string_placeholders("$2-$1-$1", "a", "bb", "", "", &offsets), "bb-a-a");
    EXPECT_EQ(offsets, (std::vector<size_t>{5, 3, 0}));
}

TEST(ReplaceStringPlaceholders, OffsetsAreAppendedToTheCallersList) {
    std::vector<size_t> offsets = {99};
    // The output is xCC$yA. $1's A lands at 5 and $3's CC at 1; these are recorded $1 first and
    // added after the 99 already in the list.
    EXPECT_EQ(replace_string_placeholders("x$3$$y$1", "A", "", "CC", "", &offsets), "xCC$yA");
    EXPECT_EQ(offsets, (std::vector<size_t>{99, 5, 1}));
}

TEST(ReplaceStringPlaceholders, NoPlaceholderRecordsNothing) {
    std::vector<size_t> offsets;
    // Only $1 to $4 count, so $$, $9 and the trailing $ record nothing.
    EXPECT_EQ(replace_string_placeholders("$$ and $9$", "a", "b", "c", "d", &offsets), "$ and $9");
    EXPECT_TRUE(offsets.empty());
}

TEST(CompareParameter, OrdersByParameterSigned) {
    // Only the first value is compared, as a signed number. zero and zeroLater compare false both
    // ways, so they count as equivalent whatever their second values.
    const ReplacementOffset minus{-1, 9}, zero{0, 0}, zeroLater{0, 7}, three{3, 1};
    EXPECT_TRUE(compare_parameter(minus, zero));
    EXPECT_TRUE(compare_parameter(zero, three));
    EXPECT_FALSE(compare_parameter(three, zero));
    EXPECT_FALSE(compare_parameter(zero, zeroLater));
    EXPECT_FALSE(compare_parameter(zeroLater, zero));
}

}  // namespace

/*
 * Checks the XML that the document classes render: the example document and a new root against
 * fixed text, the checksum that rendering stores back into stored_checksum, the forms numbers,
 * flags and text take, and that the global locale leaves numbers untouched. make_example_document
 * builds the document, and example_xml answers its expected text for a given checksum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <locale>
#include <string>

#include "tests/support/example_document.h"

namespace {

TEST(DocXmlWrite, ExampleDocumentIsWrittenAsItsNineteenLines) {
    auto root = make_example_document();
    const std::string text = root->xml();
    EXPECT_EQ(root->stored_checksum.size(), 32u);
    // The expected text is built from the document's own stored checksum, so this holds whatever
    // checksum xml() computed; the next test pins the golden value.
    EXPECT_EQ(text, example_xml(root->stored_checksum));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
}

TEST(DocXmlWrite, ExampleDocumentCarriesItsGoldenChecksum) {
    EXPECT_EQ(make_example_document()->xml(), example_xml(kExampleChecksum));
}

TEST(DocXmlWrite, NewRootIsWrittenAsEightLines) {
    DocKorvex root;
    EXPECT_EQ(root.xml(),
              "<korvex version=\"Korvex 2.1.13\" checksum=\"7aa00a0eae13d5363f021dbda4c400e8\">\n"
              "<score>0</score>\n"
              "<elapsed>0.0</elapsed>\n"
              "<metrics>\n"
              "</metrics>\n"
              "<sections>\n"
              "</sections>\n"
              "</korvex>\n");
}

TEST(DocXmlWrite, RenderingRefreshesTheStoredChecksum) {
    auto root = make_example_document();
    // A value that no checksum could be shows that xml() overwrites the stored checksum rather
    // than writing out what it holds.
    root->stored_checksum = "read from a file";
    const std::string first = root->xml();
    EXPECT_EQ(root->stored_checksum, kExampleChecksum);
    EXPECT_EQ(root->xml(), first);
    root->score = 1;
    root->xml();
    EXPECT_EQ(root->stored_checksum, root->checksum());
    EXPECT_NE(root->stored_checksum, kExampleChecksum);
}

TEST(DocXmlWrite, DoublesHaveOneDecimalInFixedNotation) {
    struct Case {
        double value;
        const char* text;
    };
    // The cases fix the rounding: 123456789.96 carries into the integer digits as 123456790.0,
    // -0.04 keeps its minus sign as -0.0, and 1e20 is written in full with no exponent.
    const Case cases[] = {
        {0.05, "0.1"},
        {123456789.96, "123456790.0"},
        {-0.04, "-0.0"},
        {0.0, "0.0"},
        {75.8312, "75.8"},
        {1e20, "100000000000000000000.0"},
        {1234567.0, "1234567.0"},
    };
    for (const Case& c : cases) {
        DocResult result;
        result.result = c.value;
        EXPECT_EQ(result.xml(), std::string("<result threads=\"1\" simd=\"0\" result=\"") + c.text +
                                    "\" comment=\"\" score=\"0\" percent=\"0\" />\n")
            << c.text;
        DocKorvex root;
        root.elapsed = c.value;
        EXPECT_NE(root.xml().find(std::string("<elapsed>") + c.text + "</elapsed>\n"),
                  std::string::npos)
            << c.text;
    }
}

TEST(DocXmlWrite, AttributesTakeTheFormsOfTheirTypes) {
    DocResult result;
    result.threads = -3;
    result.simd = true;
    result.comment = "a<b & \"c\" 'd'";
    result.score = -1;
    result.percent = -1;
    EXPECT_EQ(
        result.xml(),
        "<result threads=\"-3\" simd=\"1\" result=\"0.0\" "
        "comment=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;\" score=\"-1\" percent=\"-1\" />\n");

    DocMetric metric;
    // The largest uint64_t comes out as its full unsigned decimal, neither negative nor in
    // exponent form.
    metric.ivalue = UINT64_MAX;
    metric.name = "tab\tand\nline";
    EXPECT_EQ(
        metric.xml(),
        "<metric id=\"0\" name=\"tab\tand\nline\" value=\"\" ivalue=\"18446744073709551615\" />\n");
}

// A global locale that groups digits must not reach the document's numbers.
struct Grouping : std::numpunct<char> {
    // Each override departs from the classic locale, with a comma every three digits and '#' as
    // the decimal point, so any number formatted through the global locale would show it.
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_decimal_point() const override { return '#'; }
};

TEST(DocXmlWrite, NumbersIgnoreTheGlobalLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Grouping));
    auto root = make_example_document();
    const std::string text = root->xml();
    std::locale::global(previous);
    EXPECT_EQ(text, example_xml(kExampleChecksum));
}

}  // namespace

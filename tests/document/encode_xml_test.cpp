#include "document/encode_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    std::string expected;
};

TEST(EncodeXml, EscapesTheFiveMarkupCharactersOnce) {
    const Case cases[] = {
        {"a<b & \"c\" 'd'", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;"},
        {"&amp;", "&amp;amp;"},
        {"&&&", "&amp;&amp;&amp;"},
        {"x > y", "x &gt; y"},
        {"", ""},
        // Everything else is written unchanged, bytes above 127 included.
        {"tab\tlf\ncr\r \xc3\xa9", "tab\tlf\ncr\r \xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeXML(c.text), c.expected) << c.text;
}

TEST(ReplaceAll, ReplacesEachOriginalOccurrenceOnce) {
    struct Replace {
        std::string text, from, to, expected;
    };
    const Replace cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
        {"abcabc", "bc", "", "aa"},   {"abab", "aba", "x", "xb"}, {"none", "z", "y", "none"},
        {"text", "", "y", "text"},  // an empty pattern changes nothing
    };
    for (const Replace& c : cases) {
        std::string text = c.text;
        replace_all(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
    }
}

// A value of four million quotes (a saved document may carry one) is escaped
// in one pass, in well under a second; replaced in place, it took minutes,
// past the test's time limit.
TEST(ReplaceAll, FourMillionOccurrencesInOnePass) {
    std::string text(4000000, '"');
    replace_all(text, "\"", "&quot;");
    EXPECT_EQ(text.size(), 24000000u);
    EXPECT_EQ(text.substr(0, 12), "&quot;&quot;");
    EXPECT_EQ(text.find_first_not_of("&quot;"), std::string::npos);
}

}  // namespace

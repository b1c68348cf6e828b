/*
 * Tests reading a document with DocKorvex::parse_document: how attribute and element texts become
 * fields, how child elements fill the lists, and that malformed text or any document type
 * declaration is refused. A refused read returns false and leaves the node as it was, which the
 * failing cases check by comparing xml() with the example's written text. Reads append to lists
 * already present, and a written document reads back and writes out to the same text.
 */
#include <gtest/gtest.h>
#include <libxml/parserInternals.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/example_document.h"
#include "tests/support/program_run.h"

namespace {

// The i-th metric of the root; at() throws if the parse made fewer metrics than that.
DocMetric& metric_at(DocKorvex& root, size_t i) {
    return *static_cast<DocMetric*>(root.metrics.at(i));
}

struct ReadCase {
    const char* what;
    std::string text;
    std::function<void(DocKorvex&)> check;
};

// Each case parses into a fresh root, so every field the text leaves out keeps its default; ASSERT
// returns from run, so the first failed parse also skips the remaining cases.
void run(const ReadCase* begin, const ReadCase* end) {
    for (const ReadCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        DocKorvex root;
        ASSERT_TRUE(root.parse_document(c->text));
        c->check(root);
    }
}

// Places the attributes on the single result at the end of the full path from root to results,
// where result_of finds it.
std::string in_result(const std::string& attributes) {
    return "<korvex><sections><section><benchmarks><benchmark><results><result " + attributes +
           "/></results></benchmark></benchmarks></section></sections></korvex>";
}

// Places the attributes on the single metric under the root's metrics wrapper.
std::string in_metric(const std::string& attributes) {
    return "<korvex><metrics><metric " + attributes + "/></metrics></korvex>";
}

TEST(DocXmlRead, AttributeTextsAreUnescapedAndConverted) {
    const ReadCase cases[] = {
        {"entities", "<korvex version=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "a<b & \"c\" 'd'"); }},
        {"escaped entity", "<korvex version=\"&amp;amp;\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "&amp;"); }},
        {"three ampersands", "<korvex version=\"&amp;&amp;&amp;\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "&&&"); }},
        {"character references",
         "<korvex version=\"&#65;&#x42;&#xe9;\"><score>&#52;2</score></korvex>",
         [](DocKorvex& r) {
             // &#65; and &#x42; give A and B, and &#xe9; is stored as its two UTF-8 bytes.
             EXPECT_EQ(r.version, "AB\xc3\xa9");
             // Element text takes character references too: &#52; is 4, so the score reads 42.
             EXPECT_EQ(r.score, 42);
         }},
        {"checksum kept as read", "<korvex checksum=\"not checked\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.stored_checksum, "not checked"); }},
        {"simd true is not a number", in_result("simd=\"true\""),
         [](DocKorvex& r) { EXPECT_FALSE(result_of(r).simd); }},
        {"simd 2", in_result("simd=\"2\""),
         [](DocKorvex& r) {
             // Numbers are read as a leading integer, so "2" is nonzero and reads as true while
             // "true" reads as 0.
             EXPECT_TRUE(result_of(r).simd);
             // Writing puts any true simd back as 1, not as the number read.
             EXPECT_NE(result_of(r).xml().find(" simd=\"1\""), std::string::npos);
         }},
        {"number prefix", in_result("score=\"12abc\""),
         [](DocKorvex& r) { EXPECT_EQ(result_of(r).score, 12); }},
        {"empty number", in_result("score=\"\" percent=\" -7\""),
         [](DocKorvex& r) {
             EXPECT_EQ(result_of(r).score, 0);
             // An empty text reads as 0, and leading white space before the sign is skipped.
             EXPECT_EQ(result_of(r).percent, -7);
         }},
        {"double", in_result("result=\"1.5e3x\""),
         [](DocKorvex& r) { EXPECT_EQ(result_of(r).result, 1500.0); }},
        {"missing attributes keep defaults", in_result("score=\"5\""),
         [](DocKorvex& r) {
             EXPECT_EQ(result_of(r).threads, 1);
             EXPECT_EQ(result_of(r).score, 5);
         }},
        {"names are case-sensitive", in_result("Score=\"5\" SCORE=\"6\""),
         [](DocKorvex& r) { EXPECT_EQ(result_of(r).score, 0); }},
        {"ivalue -1", in_metric("ivalue=\"-1\""),
         [](DocKorvex& r) {
             // -1 wraps to 2^64 - 1 in the unsigned field and is written back as that unsigned
             // number.
             EXPECT_EQ(metric_at(r, 0).ivalue, UINT64_MAX);
             EXPECT_NE(metric_at(r, 0).xml().find(" ivalue=\"18446744073709551615\""),
                       std::string::npos);
         }},
        {"ivalue as written for 2^64-1", in_metric("ivalue=\"18446744073709551615\""),
         [](DocKorvex& r) { EXPECT_EQ(metric_at(r, 0).ivalue, UINT64_MAX); }},
        {"ivalue beyond 64 bits is clamped", in_metric("ivalue=\"99999999999999999999\""),
         [](DocKorvex& r) { EXPECT_EQ(metric_at(r, 0).ivalue, UINT64_MAX); }},
        {"negative ivalue beyond 64 bits is clamped", in_metric("ivalue=\"-99999999999999999999\""),
         [](DocKorvex& r) { EXPECT_EQ(metric_at(r, 0).ivalue, uint64_t(1) << 63); }},
        {"integers beyond 32 bits are clamped", in_metric("id=\"99999999999\""),
         [](DocKorvex& r) { EXPECT_EQ(metric_at(r, 0).id, INT32_MAX); }},
        {"negative integers beyond 32 bits are clamped", in_result("score=\"-99999999999\""),
         [](DocKorvex& r) { EXPECT_EQ(result_of(r).score, INT32_MIN); }},
        {"white space normalised", "<korvex version=\"a\tb\nc\rd\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "a b c d"); }},
        {"unknown attributes ignored", "<korvex colour=\"red\" version=\"v\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "v"); }},
    };
    run(std::begin(cases), std::end(cases));
}

TEST(DocXmlRead, ChildElementsAreMatchedByName) {
    const ReadCase cases[] = {
        {"any root element name", "<run version=\"x\"/>",
         [](DocKorvex& r) { EXPECT_EQ(r.version, "x"); }},
        {"two scores, the last stands", "<korvex><score>5</score><score>7</score></korvex>",
         [](DocKorvex& r) { EXPECT_EQ(r.score, 7); }},
        {"number elements", "<korvex><score> -12xyz</score><elapsed>1e3</elapsed></korvex>",
         [](DocKorvex& r) {
             // Element texts read like attributes: leading space skipped and trailing characters
             // ignored.
             EXPECT_EQ(r.score, -12);
             EXPECT_EQ(r.elapsed, 1000.0);
         }},
        {"empty number element reads as 0", "<korvex><score>5</score><score/></korvex>",
         [](DocKorvex& r) { EXPECT_EQ(r.score, 0); }},
        {"number element holding only an element reads as 0",
         "<korvex><score>5</score><score><b>4</b></score></korvex>",
         [](DocKorvex& r) { EXPECT_EQ(r.score, 0); }},
        {"inner element of any name", "<korvex><metrics><m id=\"3\"/></metrics></korvex>",
         [](DocKorvex& r) {
             // The element inside a list wrapper becomes a metric whatever its own name.
             ASSERT_EQ(r.metrics.size(), 1u);
             EXPECT_EQ(metric_at(r, 0).id, 3);
         }},
        {"two wrappers append in order",
         "<korvex><metrics><metric id=\"1\"/></metrics><metrics><metric id=\"2\"/>"
         "<metric id=\"3\"/></metrics></korvex>",
         [](DocKorvex& r) {
             ASSERT_EQ(r.metrics.size(), 3u);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(metric_at(r, i).id, i + 1);
         }},
        {"empty wrappers add nothing and reading goes on",
         "<korvex><metrics/><sections></sections><score>9</score>"
         "<sections><section id=\"4\"/></sections></korvex>",
         [](DocKorvex& r) {
             // Empty wrappers leave their lists empty and do not stop the elements after them from
             // being read.
             EXPECT_TRUE(r.metrics.empty());
             ASSERT_EQ(r.sections.size(), 1u);
             EXPECT_EQ(section_of(r).id, 4);
             EXPECT_EQ(r.score, 9);
         }},
        {"text, comments and elements inside a leaf are ignored",
         "<korvex><metrics>\n<!-- c --><metric id=\"3\">x<y/></metric>text</metrics></korvex>",
         [](DocKorvex& r) {
             // Only the metric's attributes matter; its text and inner element and the comment and
             // text around it add nothing.
             ASSERT_EQ(r.metrics.size(), 1u);
             EXPECT_EQ(metric_at(r, 0).id, 3);
         }},
        {"unknown and differently cased elements ignored",
         "<korvex><bar>3</bar><Score>5</Score><score>4</score></korvex>",
         [](DocKorvex& r) { EXPECT_EQ(r.score, 4); }},
        {"whole tree",
         in_result(
             "threads=\"8\" simd=\"1\" result=\"2.5\" comment=\"c\" score=\"3\" percent=\"4\""),
         [](DocKorvex& r) {
             const DocResult& result = result_of(r);
             EXPECT_EQ(result.threads, 8);
             EXPECT_TRUE(result.simd);
             EXPECT_EQ(result.result, 2.5);
             EXPECT_EQ(result.comment, "c");
             EXPECT_EQ(result.score, 3);
             EXPECT_EQ(result.percent, 4);
         }},
    };
    run(std::begin(cases), std::end(cases));
}

// A second parse into the same root appends the example's one metric and one section again rather
// than replacing them.
TEST(DocXmlRead, ReadingTwiceAppendsToTheLists) {
    const std::string text = make_example_document()->xml();
    DocKorvex root;
    ASSERT_TRUE(root.parse_document(text));
    ASSERT_TRUE(root.parse_document(text));
    EXPECT_EQ(root.metrics.size(), 2u);
    EXPECT_EQ(root.sections.size(), 2u);
}

// Edge values must survive writing, reading and writing again unchanged: markup characters in a
// name, the largest signed 64-bit ivalue, negative score and percent, true simd and a large
// negative result.
TEST(DocXmlRead, WriteReadWriteGivesTheSameText) {
    auto example = make_example_document();
    // The example root holds this metric in its list and deletes it with the rest of its tree.
    auto* metric = new DocMetric;
    metric->id = 12;
    metric->name = "Memory <total> & \"free\" 'x'";
    metric->value = "N/A";
    metric->ivalue = 9223372036854775807u;
    example->metrics.push_back(metric);
    result_of(*example).score = -1;
    result_of(*example).percent = -1;
    result_of(*example).simd = true;
    result_of(*example).result = -999999999999.9;

    const std::string first = example->xml();
    DocKorvex root;
    ASSERT_TRUE(root.parse_document(first));
    // The stored checksum is read back from the checksum attribute exactly as written.
    EXPECT_EQ(root.stored_checksum, example->stored_checksum);
    EXPECT_EQ(root.xml(), first);
}

TEST(DocXmlRead, ReadDocumentKeepsItsVersion) {
    std::string text = make_example_document()->xml();
    // "Korvex 2.1.13" is 13 characters long, so exactly the default version text is replaced.
    text.replace(text.find("Korvex 2.1.13"), 13, "Korvex 2.0.0");
    DocKorvex root;
    ASSERT_TRUE(root.parse_document(text));
    // Writing keeps the version that was read instead of the default.
    EXPECT_NE(root.xml().find("<korvex version=\"Korvex 2.0.0\" "), std::string::npos);
}

// Every bad text must fail, leave a report naming noname.xml on stderr, and leave the example
// document as it was.
TEST(DocXmlRead, MalformedTextIsRefusedAndReportedUnderItsDocumentName) {
    const std::string whole = example_xml(kExampleChecksum);
    struct Bad {
        const char* what;
        std::string text;
    };
    const Bad cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"not XML", "hello"},
        {"invalid UTF-8", "<korvex version=\"\xff\xfe\"/>"},
        {"control character", "<korvex><score>1\x01</score></korvex>"},
        {"two root elements", "<korvex/><korvex/>"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsing into a filled example, rather than an empty root, shows that a failed read
        // changes nothing.
        auto root = make_example_document();
        testing::internal::CaptureStderr();
        const bool read = root->parse_document(c.text);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(read);
        EXPECT_NE(report.find("noname.xml"), std::string::npos) << report;
        EXPECT_EQ(root->xml(), whole);
    }
}

// The writer never declares a document type. A declaration of any form is
// refused before its entities are expanded or anything outside the text is
// loaded: a file, or an address on the network.
TEST(DocXmlRead, DocumentTypeDeclarationsAreRefusedAndNothingIsLoaded) {
    ScratchFolder folder;
    folder.write("types.dtd", "<!ENTITY e \"from the file\">\n");
    folder.write("value.txt", "7");
    const std::string dtd = folder.file("types.dtd");
    const std::string value = folder.file("value.txt");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"bare", "<!DOCTYPE korvex><korvex/>"},
        {"empty internal subset", "<!DOCTYPE korvex []><korvex/>"},
        {"internal entity", "<!DOCTYPE korvex [<!ENTITY e \"x\">]><korvex version=\"&e;\"/>"},
        {"after a declaration and a comment",
         "<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE korvex><korvex/>"},
        {"external file", "<!DOCTYPE korvex SYSTEM \"" + dtd + "\"><korvex version=\"&e;\"/>"},
        {"external address",
         "<!DOCTYPE korvex PUBLIC \"-//K//EN\" \"http://127.0.0.1:9/k.dtd\"><korvex/>"},
        {"external parameter entity",
         "<!DOCTYPE korvex [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><korvex version=\"&e;\"/>"},
        {"external entity", "<!DOCTYPE korvex [<!ENTITY v SYSTEM \"file://" + value +
                                "\">]><korvex><score>&v;</score></korvex>"},
    };
    // A static local, because only a lambda without captures converts to the plain function
    // pointer the external entity loader hook takes.
    static int loads;
    loads = 0;
    // The previous loader is kept so it can be restored once the cases are done, leaving later
    // tests as before.
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    // Counts any attempt to load an external resource and returns null, so nothing is read even if
    // loading is attempted.
    xmlSetExternalEntityLoader([](const char*, const char*, xmlParserCtxt*) -> xmlParserInput* {
        ++loads;
        return nullptr;
    });
    const std::string whole = example_xml(kExampleChecksum);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = make_example_document();
        EXPECT_FALSE(root->parse_document(c.text));
        EXPECT_EQ(root->xml(), whole);
    }
    xmlSetExternalEntityLoader(previous);
    // Zero loads shows that every declaration was refused before any file or address was fetched.
    EXPECT_EQ(0, loads);
}

// An empty text fails without writing anything to stderr.
TEST(DocXmlRead, EmptyTextIsRefusedSilently) {
    DocKorvex root;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(root.parse_document(""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The failed read leaves the default version in place.
    EXPECT_EQ(root.version, "Korvex 2.1.13");
}

}  // namespace

/*
 * Posts documents through sendResult to a local double of the result browser. It checks the
 * multipart form the double receives and the hash part, and how the answer's status and body
 * become an id, a key and a claim URL or an error message. It also checks which out-parameters
 * sendResult leaves untouched. The SendResult fixture points result_host at the double for each
 * test; TransferErrorMessage and the busy-port test need no fixture.
 */
#include "report/submission.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "document/md5.h"
#include "korvex/build_settings.h"
#include "report/result_host.h"
#include "tests/support/result_browser_double.h"
#include "tests/support/test_result_host.h"

namespace {

// Sentinels that no path sets, so a test can tell an out-parameter that sendResult left alone from
// one it wrote, even when it wrote zero.
const int kUnsetId = -7;
const int kUnsetKey = -8;
const char kUnset[] = "untouched";

std::string md5_hex(const std::string& text) {
    // md5_ascii turns the digest into the hex text that the hash part carries.
    return md5_ascii(md5(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())));
}

// The failure texts in the cases write H for the host, because the double's port differs between
// runs. Only the first H is replaced.
std::string replace_host(std::string text, const std::string& host) {
    const size_t at = text.find('H');
    if (at != std::string::npos) text.replace(at, 1, host);
    return text;
}

struct Outcome {
    bool succeeded;
    int id = kUnsetId;
    int key = kUnsetKey;
    std::string message = kUnset;
    std::string claim = kUnset;
};

// All four out-fields are passed, and the sentinels preset in Outcome show which of them were
// written.
Outcome submit(const std::string& xml) {
    Outcome outcome;
    outcome.succeeded =
        sendResult(xml, &outcome.id, &outcome.key, &outcome.message, &outcome.claim);
    return outcome;
}

// Every case posts to a double of its own on a free loopback port, so the
// cases may run side by side; a proxy of the environment is not used.
class SendResult : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        // Both asserts stop a test before it posts when the double failed to listen or when
        // result_host does not name the double, which would send the post elsewhere.
        ASSERT_TRUE(server.listening());
        ASSERT_EQ(result_host(), server.host()) << "the test host is not linked in";
    }

    // Built from the parsed id and key, so a body without numbers still expects a URL with id 0
    // and key 0.
    std::string claim(int id, int key) const {
        return "http://" + server.host() + "/korvex2/claim/?&id=" + std::to_string(id) +
               "&key=" + std::to_string(key);
    }

    // server is declared before host, so server is constructed first and host can read its
    // address. Members are built in declaration order, and swapping the two would read an
    // unconstructed server.
    ResultBrowserDouble server;
    ScopedTestResultHost host{server.host()};
};

// A document of some size, with the characters a result document carries.
std::string sample_document() {
    std::string xml = "<korvex>\n<metric name=\"a &amp; b\" value=\"&lt;3&gt;\"/>\r\n";
    // Step 7 shares no factor with 95, so the filler walks every printable ASCII character,
    // including &, < and ", until the text reaches 150000 bytes.
    for (int i = 0; xml.size() < 150000; ++i) xml += char(' ' + (i * 7) % 95);
    return xml + "\n</korvex>";
}

TEST_F(SendResult, PostsTheFormDocumentThenHash) {
    const std::string xml = sample_document();
    server.answer_with(DoubleAnswer::complete(200, "1 2"));
    ASSERT_TRUE(submit(xml).succeeded);

    const std::vector<Submission> received = server.submissions();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/korvex2/submit_korvex2");
    EXPECT_EQ(received[0].contentType.rfind("multipart/form-data; boundary=", 0), 0u)
        << received[0].contentType;
    const std::vector<FormPart>& parts = received[0].parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "document");
    EXPECT_EQ(parts[0].headers, "Content-Disposition: form-data; name=\"document\"\r\n");
    // Comparing with == inside EXPECT_TRUE stops gtest from printing two 150000-byte strings when
    // they differ.
    EXPECT_TRUE(parts[0].contents == xml) << "the document part differs from the document";
    EXPECT_EQ(parts[1].name, "hash");
    EXPECT_EQ(parts[1].headers, "Content-Disposition: form-data; name=\"hash\"\r\n");
    // The hash is the hex MD5 of the salt followed by the document exactly as the part carried it.
    EXPECT_EQ(parts[1].contents, md5_hex(KORVEX_SUBMISSION_SALT + parts[0].contents));
    // The salt goes only into the hash.
    EXPECT_EQ(received[0].body.find(KORVEX_SUBMISSION_SALT), std::string::npos);
}

TEST_F(SendResult, OneChangedByteChangesTheHash) {
    std::string xml = "<korvex>\n</korvex>";
    ASSERT_TRUE(submit(xml).succeeded);
    // Index 3 turns "<korvex" into "<koWvex", so the length stays the same and only one byte
    // differs.
    xml[3] = 'W';
    ASSERT_TRUE(submit(xml).succeeded);

    const std::vector<Submission> received = server.submissions();
    ASSERT_EQ(received.size(), 2u);
    ASSERT_EQ(received[0].parts.size(), 2u);
    ASSERT_EQ(received[1].parts.size(), 2u);
    EXPECT_EQ(received[1].parts[0].contents, xml);
    EXPECT_EQ(received[1].parts[1].contents, md5_hex(KORVEX_SUBMISSION_SALT + xml));
    EXPECT_NE(received[0].parts[1].contents, received[1].parts[1].contents);
}

TEST_F(SendResult, AnswersOfTheService) {
    struct Case {
        const char* what;
        DoubleAnswer answer;
        bool succeeded;
        int id;               // on success
        int key;              // on success
        const char* message;  // on failure, H standing for the host
    };
    const std::string longTail = " and then " + std::string(100000, 'z');
    // The first two whitespace-separated integers become id and key; line ends and signs are
    // accepted and trailing text is ignored. A missing number gives 0. Any status below 400 counts
    // as success, 399 included, and a body cut short is read like a complete one. A connection
    // closed without an answer reports code 52.
    const Case cases[] = {
        {"space", DoubleAnswer::complete(200, "4711 99"), true, 4711, 99, ""},
        {"line ends", DoubleAnswer::complete(200, "\n 4711\r\n99\n"), true, 4711, 99, ""},
        {"signs and a tail", DoubleAnswer::complete(200, "-12 +34 56" + longTail), true, -12, 34,
         ""},
        {"status 399", DoubleAnswer::complete(399, "5 6"), true, 5, 6, ""},
        {"status 400", DoubleAnswer::complete(400, "5 6"), false, 0, 0,
         "H returned HTTP status code 400"},
        {"status 503", DoubleAnswer::complete(503, ""), false, 0, 0,
         "H returned HTTP status code 503"},
        {"no numbers", DoubleAnswer::complete(200, "thank you"), true, 0, 0, ""},
        {"empty body", DoubleAnswer::complete(200, ""), true, 0, 0, ""},
        {"one number", DoubleAnswer::complete(200, "31 x"), true, 31, 0, ""},
        {"partial, 200", DoubleAnswer::partial(200, "4711 99"), true, 4711, 99, ""},
        {"partial, 400", DoubleAnswer::partial(400, "4711 99"), false, 0, 0,
         "H returned HTTP status code 400"},
        {"closed connection", DoubleAnswer::hang_up(), false, 0, 0,
         "Unknown error (error code: 52)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer_with(c.answer);
        const Outcome outcome = submit("<korvex>\n</korvex>");
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        // On success the message must stay at its sentinel; on failure the id, key and claim must.
        if (c.succeeded) {
            EXPECT_EQ(outcome.id, c.id);
            EXPECT_EQ(outcome.key, c.key);
            EXPECT_EQ(outcome.claim, claim(c.id, c.key));
            EXPECT_EQ(outcome.message, kUnset);
        } else {
            EXPECT_EQ(outcome.message, replace_host(c.message, server.host()));
            EXPECT_EQ(outcome.id, kUnsetId);
            EXPECT_EQ(outcome.key, kUnsetKey);
            EXPECT_EQ(outcome.claim, kUnset);
        }
    }
}

TEST_F(SendResult, FailureWithoutMessagePlace) {
    server.answer_with(DoubleAnswer::complete(400, "5 6"));
    int id = kUnsetId, key = kUnsetKey;
    std::string claim = kUnset;
    // A null message pointer is allowed on failure. The post is still made, exactly once.
    EXPECT_FALSE(sendResult("<korvex/>", &id, &key, nullptr, &claim));
    EXPECT_EQ(id, kUnsetId);
    EXPECT_EQ(key, kUnsetKey);
    EXPECT_EQ(claim, kUnset);
    EXPECT_EQ(server.submissions().size(), 1u);
}

TEST_F(SendResult, NothingListeningNamesTheHost) {
    RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    // The nested host sends this one submission to the refusing port instead of the double, until
    // it goes out of scope.
    ScopedTestResultHost nowhere(refusing.host());
    const Outcome outcome = submit("<korvex/>");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.message, "Couldn't connect to " + refusing.host());
    EXPECT_EQ(outcome.id, kUnsetId);
    EXPECT_EQ(outcome.key, kUnsetKey);
    EXPECT_EQ(outcome.claim, kUnset);
    // The double saw nothing, because the connection never reached it.
    EXPECT_TRUE(server.submissions().empty());
}

TEST(TransferErrorMessage, ByResultCode) {
    const std::string host = result_host();
    struct Case {
        int code;
        std::string message;
    };
    // Codes 5, 6 and 7 get their own texts, and 6 and 7 name result_host(). The other codes shown
    // fall into the unknown-error text with the number.
    const Case cases[] = {
        {5, "Couldn't resolve HTTP proxy."},    {6, "Couldn't resolve " + host},
        {7, "Couldn't connect to " + host},     {1, "Unknown error (error code: 1)"},
        {28, "Unknown error (error code: 28)"}, {52, "Unknown error (error code: 52)"},
        {56, "Unknown error (error code: 56)"},
    };
    for (const Case& c : cases) EXPECT_EQ(transfer_error_message(c.code), c.message) << c.code;
}

// Global because the statement given to EXPECT_NONFATAL_FAILURE may not refer to the test's local
// variables.
int gBusyPort = 0;

TEST(ResultBrowserDoubleTest, BusyPortFailsTheTestNamingThePort) {
    ResultBrowserDouble first;
    ASSERT_TRUE(first.listening());
    gBusyPort = first.port();
    // A second double asked for the same port reports a nonfatal gtest failure. The failure text
    // names the port and the system's error, and the test is not aborted.
    EXPECT_NONFATAL_FAILURE(ResultBrowserDouble second(gBusyPort),
                            "cannot listen on 127.0.0.1:" + std::to_string(gBusyPort) +
                                ": Address already in use (the port is busy");
}

}  // namespace

// Whole runs of the korvex program, as a user starts them: the quiet run
// that writes its document, the prompt answered or left at the end of the
// input, and the submission to a double of the result browser on the tests'
// loopback port. Each case is a full timed run of every benchmark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "document/doc_korvex.h"
#include "tests/support/program_run.h"
#include "tests/support/result_browser_double.h"

namespace {

const char kPrompt[] = "Submit results to the Korvex Result Browser? [Y/n] ";

ProgramRun korvex(const ScratchFolder& folder, const std::vector<std::string>& args,
                  const std::string& input = std::string()) {
    std::vector<std::string> command = {KORVEX_E2E_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command, input, folder.path());
}

std::string success_text(int id, int key, int port) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return "\nSubmitting results; this might take a minute or two.\n"
           "\nSubmission succeeded! Visit the following URL and view your results online:\n"
           "\n"
           "  http://" +
           host + "/korvex2/view?id=" + std::to_string(id) +
           "\n"
           "\n"
           "Visit the following URL and add this result to your profile:\n"
           "\n"
           "  http://" +
           host + "/korvex2/claim/?&id=" + std::to_string(id) + "&key=" + std::to_string(key) +
           "\n"
           "\n";
}

}  // namespace

TEST(EndToEnd, QuietRunWritesItsDocumentAndOneLineFeed) {
    ScratchFolder folder;
    // The -o file is a link to an older result: the file it leads to is
    // replaced, and the link stays.
    folder.write("old.xml", "old\n");
    ASSERT_EQ(0, symlink("old.xml", folder.file("out.xml").c_str()));
    // "-b abc" reads as type 0: no single benchmark, so a whole run.
    ProgramRun r = korvex(folder, {"-b", "abc", "-q", "-n", "-o", "out.xml"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("\n", r.out);
    EXPECT_EQ("", r.err);
    std::error_code error;
    EXPECT_EQ("old.xml", std::filesystem::read_symlink(folder.file("out.xml"), error).string());
    const std::string xml = folder.read("old.xml");
    ASSERT_GE(xml.size(), 12u);
    EXPECT_EQ("</korvex>\n\n", xml.substr(xml.size() - 11));
    EXPECT_FALSE(folder.exists("output.xml"));

    DocKorvex document;
    ASSERT_TRUE(document.parse_document(xml));
    EXPECT_EQ(21u, document.metrics.size());
    EXPECT_EQ(4u, document.sections.size());
    EXPECT_EQ(document.stored_checksum, document.checksum());
    EXPECT_GT(document.score, 0);
    EXPECT_GT(document.elapsed, 0.0);
}

TEST(EndToEnd, RunAnsweredNoAtThePromptSubmitsNothing) {
    ResultBrowserDouble browser(KORVEX_TEST_RESULT_PORT);
    ASSERT_TRUE(browser.listening());
    ScratchFolder folder;
    ProgramRun r = korvex(folder, {}, "n\n");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    // Banner, machine description, the sections with their results, the
    // scores; then the empty line and the prompt, with nothing after it.
    EXPECT_EQ(0u, r.out.find("Korvex 2.1.13 : "));
    EXPECT_NE(std::string::npos, r.out.find("\nSystem Information\n"));
    for (const char* name :
         {"  Blowfish\n", "  Primality Test\n", "  Stdlib Copy\n", "  Stream Triad\n"}) {
        EXPECT_NE(std::string::npos, r.out.find(name)) << name;
    }
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nOverall Korvex Score: +[0-9]+ ")));
    const std::string end = std::string("\n\n") + kPrompt;
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(end, r.out.substr(r.out.size() - end.size()));
    EXPECT_TRUE(browser.submissions().empty());
    EXPECT_FALSE(folder.exists("output.xml"));
}

TEST(EndToEnd, SubmittedRunPrintsBothAddressesThenTheWriteError) {
    ResultBrowserDouble browser(KORVEX_TEST_RESULT_PORT);
    ASSERT_TRUE(browser.listening());
    browser.answer_with(DoubleAnswer::complete(200, "4711 99\n"));
    ScratchFolder folder;
    ProgramRun r = korvex(folder, {"-q", "-s", "-o", "missing/out.xml"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("\n" + success_text(4711, 99, KORVEX_TEST_RESULT_PORT), r.out);
    EXPECT_EQ("korvex: cannot write to file \"missing/out.xml\".\n", r.err);

    std::vector<Submission> got = browser.submissions();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("/korvex2/submit_korvex2", got[0].path);
    ASSERT_EQ(2u, got[0].parts.size());
    EXPECT_EQ("document", got[0].parts[0].name);
    EXPECT_EQ("hash", got[0].parts[1].name);
    DocKorvex document;
    EXPECT_TRUE(document.parse_document(got[0].parts[0].contents));
    EXPECT_EQ(4u, document.sections.size());
}

TEST(EndToEnd, EndOfInputAtThePromptSubmits) {
    ResultBrowserDouble browser(KORVEX_TEST_RESULT_PORT);
    ASSERT_TRUE(browser.listening());
    browser.answer_with(DoubleAnswer::complete(200, "-5 12"));
    ScratchFolder folder;
    ProgramRun r = korvex(folder, {"-q"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string("\n") + kPrompt + success_text(-5, 12, KORVEX_TEST_RESULT_PORT), r.out);
    EXPECT_EQ(1u, browser.submissions().size());
}

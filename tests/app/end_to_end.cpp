// Whole runs of the korvex program, as a user starts them: the quiet run
// that writes its document, the prompt answered or left at the end of the
// input, and the submission to a double of the result browser on the tests'
// loopback port. Each case is a full timed run of every benchmark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_korvex.h"
#include "system/system_metrics.h"
#include "tests/support/lines_match.h"
#include "tests/support/program_run.h"
#include "tests/support/program_texts.h"
#include "tests/support/result_browser_double.h"

namespace {

const char kPrompt[] = "Submit results to the Korvex Result Browser? [Y/n] ";

ProgramRun korvex(const ScratchFolder& folder, const std::vector<std::string>& args,
                  const std::string& input = std::string()) {
    std::vector<std::string> command = {KORVEX_E2E_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command, input, folder.path());
}

// The report of a whole run up to the prompt: the banner, the machine
// description, every section with its benchmarks and their results, the
// section scores and the overall score. The vector sets run only where the
// machine has a vector unit.
std::string whole_run_report(bool vectorUnit) {
    const std::string single = "    single-threaded scalar %7int %bar\n";
    const std::string both = single + "    multi-threaded scalar  %7int %bar\n";
    const std::string singleVector = vectorUnit ? "    single-threaded vector %7int %bar\n" : "";
    const std::string bothVector =
        vectorUnit ? singleVector + "    multi-threaded vector  %7int %bar\n" : "";
    struct Block {
        const char* benchmark;
        std::string results;
    };
    const struct {
        const char* name;
        std::vector<Block> blocks;
    } sections[] = {
        {"Integer",
         {{"Blowfish", both},
          {"Text Compress", both},
          {"Text Decompress", both},
          {"Image Compress", both},
          {"Image Decompress", both},
          {"Lua", both}}},
        {"Floating Point",
         {{"Mandelbrot", both},
          {"Dot Product", both + bothVector},
          {"LU Decomposition", both},
          {"Primality Test", both},
          {"Sharpen Image", both},
          {"Blur Image", both}}},
        {"Memory",
         {{"Read Sequential", single},
          {"Write Sequential", single},
          {"Stdlib Allocate", single},
          {"Stdlib Write", single},
          {"Stdlib Copy", single}}},
        {"Stream",
         {{"Stream Copy", single + singleVector},
          {"Stream Scale", single + singleVector},
          {"Stream Add", single + singleVector},
          {"Stream Triad", single + singleVector}}},
    };
    // Sizes and frequencies are a number, a space and the unit with the
    // prefix the value calls for.
    std::string report = korvex_banner() +
                         "System Information\n"
                         "  Platform:                  %text\n"
                         "  Compiler:                  %text\n"
                         "  Operating System:          %text\n"
                         "  Model:                     %text\n"
                         "  Motherboard:               %text\n"
                         "  Processor:                 %text\n"
                         "  Processor ID:              %text\n"
                         "  Logical Processors:        %int\n"
                         "  Physical Processors:       %int\n"
                         "  Processor Frequency:       %float %textHz\n"
                         "  L1 Instruction Cache:      %float %textB\n"
                         "  L1 Data Cache:             %float %textB\n"
                         "  L2 Cache:                  %float %textB\n"
                         "  L3 Cache:                  %float %textB\n"
                         "  Bus Frequency:             %float %textHz\n"
                         "  Memory:                    %float %textB\n"
                         "  Memory Type:               %text\n"
                         "  SIMD:                      %int\n"
                         "  BIOS:                      %text\n"
                         "  Processor Model:           %text\n"
                         "  Processor Cores:           %int\n";
    for (const auto& section : sections) {
        report += std::string("\n") + section.name + "\n";
        for (const Block& block : section.blocks) {
            report += std::string("  ") + block.benchmark + "\n" + block.results;
        }
    }
    return report +
           "\n"
           "Integer Score:             %7int %bar\n"
           "Floating Point Score:      %7int %bar\n"
           "Memory Score:              %7int %bar\n"
           "Stream Score:              %7int %bar\n"
           "\n"
           "Overall Korvex Score:      %7int %bar\n";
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
    // The report, the empty line and the prompt, with nothing after it. The
    // program asks the same machine description as this process.
    const bool vectorUnit = systemMetricInteger(SystemMetricSIMD) != 0;
    EXPECT_TRUE(lines_match(whole_run_report(vectorUnit) + "\n" + kPrompt, r.out));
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

// The -o file is standard output, appended to a log: the document follows
// what the run printed, and what the log held stays.
TEST(EndToEnd, EndOfInputAtThePromptSubmitsAndTheDocumentFollowsOnStandardOutput) {
    ResultBrowserDouble browser(KORVEX_TEST_RESULT_PORT);
    ASSERT_TRUE(browser.listening());
    browser.answer_with(DoubleAnswer::complete(200, "-5 12"));
    ScratchFolder folder;
    folder.write("log", "earlier\n");
    ProgramSetup setup;
    setup.out_file = folder.file("log");
    setup.out_append = true;
    ProgramRun r =
        run_program({KORVEX_E2E_PROGRAM, "-q", "-o", "/dev/stdout"}, "", folder.path(), setup);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    const std::string printed =
        std::string("earlier\n\n") + kPrompt + success_text(-5, 12, KORVEX_TEST_RESULT_PORT);
    const std::string log = folder.read("log");
    ASSERT_GT(log.size(), printed.size());
    EXPECT_EQ(printed, log.substr(0, printed.size()));
    std::vector<Submission> got = browser.submissions();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(got[0].parts[0].contents + "\n", log.substr(printed.size()));
}

// The korvex program run as a user runs it, on its quick roads: the usage
// text, refused options, one benchmark type and the replay of a saved
// document. Each case runs the program as its own process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/build_settings.h"
#include "tests/support/example_document.h"
#include "tests/support/program_run.h"

namespace {

const std::string kBanner = "Korvex " KORVEX_VERSION " : " KORVEX_WEB_PAGE "\n\n";

const std::string kUsage = std::string(
                               "Usage:\n"
                               "\n"
                               "    korvex [ options ]\n"
                               "\n"
                               "Options:\n"
                               "\n"
                               "    -h                    print this message\n"
                               "    -n                    don't submit results to ") +
                           KORVEX_RESULT_HOST +
                           "\n"
                           "    -o < filename >       write results to filename\n"
                           "    -q                    quiet mode\n"
                           "    -s                    submit results to " +
                           KORVEX_RESULT_HOST + "\n\n";

// The korvex program of this build, behind the emulator where it needs one.
std::vector<std::string> korvex(const std::vector<std::string>& args) {
    std::vector<std::string> command;
    std::istringstream emulator(KORVEX_TEST_EMULATOR);
    for (std::string word; emulator >> word;) command.push_back(word);
    command.push_back(KORVEX_PROGRAM);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

ProgramRun run(const ScratchFolder& folder, const std::vector<std::string>& args,
               const std::string& input = std::string()) {
    return run_program(korvex(args), input, folder.path());
}

// Emulators may add a line of their own after the program's last words.
std::string program_err(const ProgramRun& run) {
    return std::regex_replace(run.err, std::regex("qemu: [^\n]*\n"), "");
}

}  // namespace

TEST(CommandLine, OptionsThatEndInTheUsageText) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"-h"}, 0, ""},
        {{"-?"}, 0, ""},
        {{"-h", "-s", "-n"}, 0, ""},
        {{"-q", "-h"}, 0, ""},
        {{"-s", "-n"}, 255, "korvex: -n conflicts with -s.\n"},
        {{"-n", "-q", "-s"}, 255, "korvex: -n conflicts with -s.\n"},
        {{"-x"}, 255, "korvex: invalid option -- 'x'\n"},
        {{"-o"}, 255, "korvex: option requires an argument -- 'o'\n"},
        {{"-b"}, 255, "korvex: option requires an argument -- 'b'\n"},
        {{"-q", "-l"}, 255, "korvex: option requires an argument -- 'l'\n"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        ProgramRun r = run(folder, c.args);
        EXPECT_EQ(c.status, r.status) << c.args[0];
        EXPECT_EQ(kBanner + kUsage, r.out) << c.args[0];
        EXPECT_EQ(c.err, program_err(r)) << c.args[0];
    }
    EXPECT_FALSE(folder.exists("output.xml"));
}

TEST(CommandLine, OneUnknownBenchmarkTypePrintsOnlyItsName) {
    ScratchFolder folder;
    for (const char* type : {"106", "999", "-7"}) {
        ProgramRun r = run(folder, {"-b", type, "-s", "-o", "out.xml"});
        EXPECT_EQ(0, r.status) << type;
        EXPECT_EQ(kBanner + "  Unknown Benchmark\n", r.out) << type;
        EXPECT_EQ("", program_err(r)) << type;
    }
    EXPECT_FALSE(folder.exists("out.xml"));
    EXPECT_FALSE(folder.exists("output.xml"));
}

TEST(CommandLine, OneBenchmarkTypeRunsBothItsParameterSets) {
    ScratchFolder folder;
    ProgramRun r = run(folder, {"-b", "201", "-n"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", program_err(r));
    ASSERT_EQ(0u, r.out.find(kBanner)) << r.out;
    std::vector<std::string> lines = lines_of(r.out.substr(kBanner.size()));
    ASSERT_EQ(3u, lines.size()) << r.out;
    EXPECT_EQ("  Mandelbrot", lines[0]);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("    single-threaded scalar [ 0-9]{7} \\|*")))
        << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("    multi-threaded scalar  [ 0-9]{7} \\|*")))
        << lines[2];
}

TEST(CommandLine, SavedDocumentIsShownAndRewrittenWithAFreshChecksum) {
    ScratchFolder folder;
    folder.write("saved.xml", example_xml("00000000000000000000000000000000"));
    for (bool quiet : {false, true}) {
        std::vector<std::string> args = {"-l", "saved.xml", "-o", "other.xml", "-s", "-b", "201"};
        if (quiet) args.insert(args.begin(), "-q");
        ProgramRun r = run(folder, args);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", program_err(r));
        EXPECT_NE(std::string::npos, r.out.find("System Information\n")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("  Blowfish\n")) << r.out;
        EXPECT_EQ(quiet ? std::string::npos : 0u, r.out.find(kBanner));
        EXPECT_EQ(example_xml(kExampleChecksum) + "\n", folder.read("output.xml"));
        EXPECT_FALSE(folder.exists("other.xml"));
    }
}

TEST(CommandLine, ADocumentThatCannotBeLoadedLeavesOutputXmlAlone) {
    const struct {
        const char* what;
        const char* file;    // written to bad.xml unless null
        const char* libxml;  // a part of libxml2's own report, or empty
    } cases[] = {
        {"missing", nullptr, ""},
        {"empty", "", ""},
        {"not well-formed", "<korvex><score>1</korvex>\n", "noname.xml"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        folder.write("output.xml", "kept\n");
        if (c.file) folder.write("bad.xml", c.file);
        ProgramRun r = run(folder, {"-l", "bad.xml"});
        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(kBanner, r.out) << c.what;
        const std::string err = program_err(r);
        const std::string message = "korvex: cannot load \"bad.xml\".\n";
        ASSERT_GE(err.size(), message.size()) << c.what;
        EXPECT_EQ(message, err.substr(err.size() - message.size())) << c.what;
        EXPECT_NE(std::string::npos, err.find(c.libxml)) << c.what;
        if (*c.libxml == '\0') {
            EXPECT_EQ(message, err) << c.what;
        }
        EXPECT_EQ("kept\n", folder.read("output.xml")) << c.what;
    }
}

TEST(CommandLine, ForeignRootElementStillLoads) {
    ScratchFolder folder;
    folder.write("other.xml", "<other><score>7</score></other>\n");
    ProgramRun r = run(folder, {"-q", "-l", "other.xml"});
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, folder.read("output.xml").find("<score>7</score>"));
}

// A read that fails ends the text; the empty text then fails to load.
TEST(CommandLine, ADocumentWhoseReadFailsLeavesOutputXmlAlone) {
    for (const char* file : {"folder", "/proc/self/mem"}) {
        ScratchFolder folder;
        folder.write("output.xml", "kept\n");
        ASSERT_EQ(0, mkdir(folder.file("folder").c_str(), 0700));
        ProgramRun r = run(folder, {"-l", file});
        EXPECT_EQ(1, r.status) << file;
        EXPECT_EQ(kBanner, r.out) << file;
        EXPECT_EQ("korvex: cannot load \"" + std::string(file) + "\".\n", program_err(r)) << file;
        EXPECT_EQ("kept\n", folder.read("output.xml")) << file;
    }
}

namespace {

// The sanitizers reserve far more address space than any limit leaves, and a
// limit set before the emulator would bind the emulator.
bool canLimitMemory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return *KORVEX_TEST_EMULATOR == '\0';
#endif
}

// The korvex program with its address space limited to `kib` KiB.
std::vector<std::string> korvexWithin(int kib, const std::vector<std::string>& args) {
    std::vector<std::string> command = {
        "/bin/sh", "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"",
        KORVEX_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace

// A file longer than the document reader takes (2^31 - 1 bytes) fails to load
// at once, unread: within 512 MiB where a limit can be set. (A file without a
// stated size, such as /dev/zero, is read only up to that length; the unit
// test of the reading shows it with a small limit, since 2 GiB of text is too
// much for a test.)
TEST(CommandLine, ADocumentLongerThanTheReaderTakesFailsUnread) {
    ScratchFolder folder;
    folder.write("output.xml", "kept\n");
    const int fd = open(folder.file("sparse.xml").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const bool made = ftruncate64(fd, off64_t(1) << 31) == 0;
    close(fd);
    if (!made) GTEST_SKIP() << "the file system holds no file of 2 GiB";
    const std::vector<std::string> args = {"-q", "-l", "sparse.xml"};
    ProgramRun r = canLimitMemory() ? run_program(korvexWithin(524288, args), "", folder.path())
                                    : run(folder, args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("korvex: cannot load \"sparse.xml\".\n", program_err(r));
    EXPECT_EQ("kept\n", folder.read("output.xml"));
}

// A failed allocation ends through the fatal path: the message and status 1,
// not an abort. Within 256 MiB, the text of a 768 MiB file cannot be held.
TEST(CommandLine, AnAllocationThatFailsEndsWithTheOutOfMemoryMessage) {
    if (!canLimitMemory()) GTEST_SKIP() << "no memory limit can be set for this program";
    ScratchFolder folder;
    folder.write("output.xml", "kept\n");
    const int fd = open(folder.file("large.xml").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate64(fd, off64_t(768) << 20));
    close(fd);
    ProgramRun r = run_program(korvexWithin(262144, {"-l", "large.xml"}), "", folder.path());
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner, r.out);
    EXPECT_EQ("korvex: out of memory\n", r.err);
    EXPECT_EQ("kept\n", folder.read("output.xml"));
}

// The korvex program run as a user runs it, on its quick roads: the usage
// text, refused options, one benchmark type, the replay of a saved document,
// and results that cannot be written. Each case runs the program as its own
// process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/build_settings.h"
#include "tests/support/example_document.h"
#include "tests/support/lines_match.h"
#include "tests/support/program_run.h"
#include "tests/support/program_texts.h"

namespace {

const std::string kBanner = korvex_banner();
const std::string kUsage = korvex_usage(KORVEX_RESULT_HOST);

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
    std::string err;
    for (size_t start = 0; start < run.err.size();) {
        size_t end = run.err.find('\n', start);
        end = end == std::string::npos ? run.err.size() : end + 1;
        if (run.err.compare(start, 6, "qemu: ") != 0) err.append(run.err, start, end - start);
        start = end;
    }
    return err;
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
        EXPECT_TRUE(lines_match(kBanner + kUsage, r.out)) << c.args[0];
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
    EXPECT_TRUE(lines_match(kBanner + "  Mandelbrot\n"
                                      "    single-threaded scalar %7int %bar\n"
                                      "    multi-threaded scalar  %7int %bar\n",
                            r.out));
}

namespace {

// What -l shows of the example document.
const std::string kSavedReport =
    "System Information\n"
    "  Logical Processors:        8\n"
    "\n"
    "Integer\n"
    "  Blowfish\n"
    "    single-threaded scalar    1000 ||||\n"
    "\n"
    "Integer Score:                1000 ||||\n"
    "\n"
    "Overall Korvex Score:          350 |\n";

}  // namespace

TEST(CommandLine, SavedDocumentIsShownAndRewrittenWithAFreshChecksum) {
    ScratchFolder folder;
    folder.write("saved.xml", example_xml("00000000000000000000000000000000"));
    for (bool quiet : {false, true}) {
        std::vector<std::string> args = {"-l", "saved.xml", "-o", "other.xml", "-s", "-b", "201"};
        if (quiet) args.insert(args.begin(), "-q");
        ProgramRun r = run(folder, args);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", program_err(r));
        EXPECT_TRUE(lines_match((quiet ? "" : kBanner) + kSavedReport, r.out)) << quiet;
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

// -b reads the same number in both builds: beyond the 32-bit range it is the
// range's nearest end, a type no catalogue holds (atoi would give type 306
// for 2^32 + 306 in the 64-bit build).
TEST(CommandLine, BenchmarkTypesBeyondThe32BitRangeAreUnknown) {
    ScratchFolder folder;
    for (const char* type : {"4294967602", "-4294967602", "2147483647", "2147483648", "-2147483648",
                             "-2147483649", "99999999999999999999"}) {
        ProgramRun r = run(folder, {"-b", type});
        EXPECT_EQ(0, r.status) << type;
        EXPECT_EQ(kBanner + "  Unknown Benchmark\n", r.out) << type;
        EXPECT_EQ("", program_err(r)) << type;
    }
}

// One 50,000-byte entity used 20,000 times in a 107 KB file once took minutes
// and gigabytes to expand; a declared document type is now refused at once.
TEST(CommandLine, ADocumentThatDeclaresADocumentTypeIsNotLoaded) {
    std::string uses;
    for (int i = 0; i < 20000; ++i) uses += "&e;";
    const std::string text = "<!DOCTYPE korvex [\n<!ENTITY e \"" + std::string(50000, 'x') +
                             "\">\n]>\n<korvex version=\"" + uses +
                             "\">\n<score>1</score>\n</korvex>\n";
    ScratchFolder folder;
    folder.write("output.xml", "kept\n");
    folder.write("bomb.xml", text);
    ProgramSetup setup;
    // An expansion costs minutes of processor time, and the limit's signal
    // then ends the run (status -1); a refusal needs a small part of this,
    // also under an emulator or a sanitizer on a busy machine.
    setup.cpu_seconds = 20;
    ProgramRun r = run_program(korvex({"-l", "bomb.xml"}), "", folder.path(), setup);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner, r.out);
    EXPECT_EQ("korvex: cannot load \"bomb.xml\".\n", program_err(r));
    EXPECT_EQ("kept\n", folder.read("output.xml"));
}

// A write cut by a file-size limit keeps the old output.xml byte for byte and
// leaves no other file, whether SIGXFSZ is ignored or at its default.
TEST(CommandLine, OutputXmlCutByAFileSizeLimitKeepsTheOldDocument) {
    const std::string saved = example_xml(kExampleChecksum);
    for (bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
        ScratchFolder folder;
        folder.write("output.xml", "kept\n");
        folder.write("saved.xml", saved);
        ProgramSetup setup;
        setup.out_file = "/dev/null";  // the report is as long as the document
        setup.file_size_limit = (long long)(saved.size() / 2);
        setup.ignore_file_size_signal = ignored;
        ProgramRun r = run_program(korvex({"-l", "saved.xml"}), "", folder.path(), setup);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("korvex: cannot write to file \"output.xml\".\n", program_err(r));
        EXPECT_EQ("kept\n", folder.read("output.xml"));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ((std::vector<std::string>{"output.xml", "saved.xml"}), names);
    }
}

TEST(CommandLine, OutputXmlBehindALinkIsReplacedWhereTheLinkPoints) {
    ScratchFolder folder;
    folder.write("saved.xml", example_xml(kExampleChecksum));
    folder.write("kept.xml", "kept\n");
    ASSERT_EQ(0, symlink("kept.xml", folder.file("output.xml").c_str()));
    ProgramRun r = run(folder, {"-q", "-l", "saved.xml"});
    EXPECT_EQ(0, r.status);
    std::error_code error;
    EXPECT_EQ("kept.xml", std::filesystem::read_symlink(folder.file("output.xml"), error).string());
    EXPECT_EQ(example_xml(kExampleChecksum) + "\n", folder.read("kept.xml"));
}

// An output.xml that leads to standard output gets the document after the
// report, in the file standard output writes, opened with `>>` or `>`:
// nothing that file held is lost.
TEST(CommandLine, OutputXmlLinkedToStandardOutputFollowsTheReport) {
    const std::string document = example_xml(kExampleChecksum) + "\n";
    for (bool append : {true, false}) {
        SCOPED_TRACE(append ? ">>" : ">");
        const std::string earlier = append ? "earlier\n" : "";
        ScratchFolder folder;
        ScratchFolder logs;
        folder.write("saved.xml", example_xml(kExampleChecksum));
        ASSERT_EQ(0, symlink("/dev/stdout", folder.file("output.xml").c_str()));
        logs.write("log", earlier);
        ProgramSetup setup;
        setup.out_file = logs.file("log");
        setup.out_append = append;
        ProgramRun r = run_program(korvex({"-l", "saved.xml"}), "", folder.path(), setup);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", program_err(r));
        const std::string log = logs.read("log");
        ASSERT_GE(log.size(), earlier.size() + document.size());
        EXPECT_EQ(earlier, log.substr(0, earlier.size()));
        const size_t report = log.size() - earlier.size() - document.size();
        EXPECT_TRUE(lines_match(kBanner + kSavedReport, log.substr(earlier.size(), report)));
        EXPECT_EQ(document, log.substr(log.size() - document.size()));
    }
}

// A report that cannot be written is a failure on every road that prints;
// a road that fails already keeps its status.
TEST(CommandLine, AReportThatCannotBeWrittenFailsTheRun) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const std::string message = "korvex: cannot write to standard output.\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"-l", "saved.xml"}, 1, message},
        {{"-q", "-l", "saved.xml"}, 1, message},
        {{"-b", "999"}, 1, message},
        {{"-h"}, 1, message},
        {{"-x"}, 255, "korvex: invalid option -- 'x'\n" + message},
    };
    ScratchFolder folder;
    folder.write("saved.xml", example_xml(kExampleChecksum));
    ProgramSetup setup;
    setup.out_file = "/dev/full";
    for (const auto& c : cases) {
        ProgramRun r = run_program(korvex(c.args), "", folder.path(), setup);
        EXPECT_EQ(c.status, r.status) << c.args[0] << ' ' << c.args.back();
        EXPECT_EQ(c.err, program_err(r)) << c.args[0] << ' ' << c.args.back();
    }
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

// A run whose address space is limited to `bytes`.
ProgramSetup within(long long bytes) {
    ProgramSetup setup;
    setup.address_space_limit = bytes;
    return setup;
}

// The smallest address-space limit, in steps of 4 MiB, under which korvex
// starts and tells that an empty file cannot be loaded; 0 where none up to
// 1 GiB does.
long long startup_limit() {
    ScratchFolder folder;
    folder.write("empty.xml", "");
    for (long long limit = 16 << 20; limit <= 1 << 30; limit += 4 << 20) {
        ProgramRun r =
            run_program(korvex({"-q", "-l", "empty.xml"}), "", folder.path(), within(limit));
        if (r.status == 1 && program_err(r) == "korvex: cannot load \"empty.xml\".\n") return limit;
    }
    return 0;
}

// The document `saved` grown to `size` bytes by comments before its end tag.
std::string padded(const std::string& saved, size_t size) {
    const size_t wanted = size - saved.size();
    const size_t count = wanted / (1 << 20) + 1;  // comments of up to 1 MiB
    const size_t body = (wanted - 8 * count) / count;
    std::string padding;
    for (size_t i = 0; i < count; ++i) {
        const size_t extra = i + 1 < count ? 0 : (wanted - 8 * count) % count;
        padding += "<!--" + std::string(body + extra, 'x') + "-->\n";
    }
    std::string text = saved;
    return text.insert(saved.rfind("</korvex>"), padding);
}

}  // namespace

// A document of 16 MiB, the most the document reader takes, loads; one byte
// more fails to load at once, and so does a file of 2 GiB, unread: within
// 512 MiB where a limit can be set. (A file without a stated size, such as
// /dev/zero, is read only up to the limit; the unit test of the reading shows
// it.)
TEST(CommandLine, ADocumentLongerThanTheReaderTakesFailsUnread) {
    const std::string saved = example_xml("00000000000000000000000000000000");
    const size_t limit = size_t(16) << 20;
    const struct {
        off64_t size;
        bool loads;
    } cases[] = {{off64_t(limit), true}, {off64_t(limit) + 1, false}, {off64_t(1) << 31, false}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        folder.write("output.xml", "kept\n");
        if (c.size <= off64_t(limit) + 1) {
            folder.write("long.xml", padded(saved, size_t(c.size)));
        } else {
            const int fd = open(folder.file("long.xml").c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            const bool made = ftruncate64(fd, c.size) == 0;
            close(fd);
            if (!made) GTEST_SKIP() << "the file system holds no file of 2 GiB";
        }
        ASSERT_EQ(c.size, off64_t(std::filesystem::file_size(folder.file("long.xml"))));
        const std::vector<std::string> args = {"-q", "-l", "long.xml"};
        ProgramRun r = canLimitMemory()
                           ? run_program(korvex(args), "", folder.path(), within(512 << 20))
                           : run(folder, args);
        EXPECT_EQ(c.loads ? 0 : 1, r.status) << c.size;
        EXPECT_EQ(c.loads ? "" : "korvex: cannot load \"long.xml\".\n", program_err(r)) << c.size;
        EXPECT_EQ(c.loads ? example_xml(kExampleChecksum) + "\n" : "kept\n",
                  folder.read("output.xml"))
            << c.size;
    }
}

// A failed allocation ends through the fatal path: the message and status 1,
// not an abort. With 8 MiB beyond what korvex needs to start, the text of a
// 16 MiB file cannot be held.
TEST(CommandLine, AnAllocationThatFailsEndsWithTheOutOfMemoryMessage) {
    if (!canLimitMemory()) GTEST_SKIP() << "no memory limit can be set for this program";
    const long long startup = startup_limit();
    ASSERT_NE(0LL, startup) << "korvex does not start within 1 GiB";
    ScratchFolder folder;
    folder.write("output.xml", "kept\n");
    const int fd = open(folder.file("large.xml").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate64(fd, off64_t(16) << 20));
    close(fd);
    ProgramRun r =
        run_program(korvex({"-l", "large.xml"}), "", folder.path(), within(startup + (8 << 20)));
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner, r.out);
    EXPECT_EQ("korvex: out of memory\n", r.err);
    EXPECT_EQ("kept\n", folder.read("output.xml"));
}

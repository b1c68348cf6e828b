// A global locale with a decimal comma and digit grouping must reach none of
// the program's numbers: not the value texts, the console lines, nor the
// result document and its checksum.
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "app/format_result.h"
#include "report/console_lines.h"
#include "tests/support/example_document.h"

namespace {

struct CommaAndGrouping : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Sets the hostile locale as the program's global one while it lives.
class ScopedHostileLocale {
  public:
    ScopedHostileLocale()
        : previous(std::locale::global(std::locale(std::locale::classic(), new CommaAndGrouping))) {
    }
    ~ScopedHostileLocale() { std::locale::global(previous); }

  private:
    std::locale previous;
};

TEST(ClassicLocale, HostileGlobalLocaleLeavesEveryNumberAlone) {
    ScopedHostileLocale hostile;

    EXPECT_EQ(formatResult(46058389.3f, BenchmarkUnitFlops), "46.1 Mflops");
    EXPECT_EQ(formatResult(999.96f, BenchmarkUnitAllocsPerSecond), "1000.0 allocs/sec");

    DocResult result;
    result.threads = 1;
    result.simd = false;
    result.score = 1234567;
    EXPECT_EQ(resultLine(result), "    single-threaded scalar 1234567 " + std::string(4938, '|'));
    EXPECT_EQ(scoreLine("Integer Score: ", 12345, "|"), "Integer Score:               12345 |");
    const std::vector<std::string> statistics = {"",
                                                 "Score:     1002",
                                                 " Max:      1005",
                                                 " Min:      1000",
                                                 " StdDev:   2.08167",
                                                 " Runs:     3",
                                                 " Elapsed:  1234 seconds",
                                                 ""};
    EXPECT_EQ(statisticsLines({1000, 1002, 1005}, 1234.9, true), statistics);

    auto document = make_example_document();
    EXPECT_EQ(document->xml(), example_xml(kExampleChecksum));
}

}  // namespace

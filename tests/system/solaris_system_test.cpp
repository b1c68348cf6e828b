/*
 * Tests SolarisSystem's processor, memory and fixed answers from three sources: a statistics chain
 * installed through ScopedKstatChain, a FixtureRoot directory holding /proc/cpuinfo and sysfs
 * files, and the real machine. The helpers build named values and records, and FixtureMachine
 * installs a chain with use() before querying system_. Several tests call use() again on the same
 * system_ between queries, so each query is expected to read the chain installed at that moment
 * rather than an earlier one.
 */
#include "system/solaris_system.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "system/kstat.h"
#include "system/system_factory.h"
#include "tests/support/all_ones.h"
#include "tests/support/fixture_root.h"
#include "tests/support/scoped_kstat_chain.h"

using platform::KstatRecord;
using platform::KstatValue;

namespace {

// A value of kind Text; the getters treat a Text value under a numeric name as missing.
KstatValue text_value(const char* name, const char* text) {
    KstatValue v;
    v.name = name;
    v.kind = KstatValue::Text;
    v.text = text;
    return v;
}

KstatValue int_value(const char* name, int32_t number) {
    KstatValue v;
    v.name = name;
    v.kind = KstatValue::Int32;
    v.int32 = number;
    return v;
}

// The record name is the module plus "0", so "cpu_info" gives "cpu_info0"; only the module matters
// to the getters under test.
KstatRecord cpu_record(const std::string& module, std::vector<KstatValue> values) {
    KstatRecord r;
    r.module = module;
    r.name = module + "0";
    r.values = std::move(values);
    return r;
}

// A fixture machine: the statistics chain handed to the platform layer.
class FixtureMachine : public ::testing::Test {
  protected:
    // Replaces the whole chain; earlier records are not kept.
    void use(std::vector<KstatRecord> chain) { chain_.use(std::move(chain)); }

    SolarisSystem system_;
    ScopedKstatChain chain_;
};

}  // namespace

// Four records on chip 0 and four on chip 1: logical count 8, core count equal to the logical
// count, physical count 2 distinct chip ids.
TEST_F(FixtureMachine, EightProcessorsOnTwoChips) {
    std::vector<KstatRecord> chain;
    for (int32_t chip : {0, 0, 0, 0, 1, 1, 1, 1}) {
        chain.push_back(cpu_record("cpu_info", {int_value("chip_id", chip)}));
    }
    use(chain);
    EXPECT_EQ(system_.cpu_logical_count(), 8u);
    EXPECT_EQ(system_.cpu_core_count(), 8u);
    EXPECT_EQ(system_.cpu_physical_count(), 2u);
}

// 4500 MHz gives 4,500,000,000 Hz, which needs more than 32 bits; -1 is sign-extended, so
// -1,000,000 wraps into the unsigned 64-bit result. The second record's clock of 1 never shows, so
// only the first record's clock counts.
TEST_F(FixtureMachine, FrequencyIsClockMHzTimesAMillionIn64Bits) {
    const struct {
        int32_t mhz;
        unsigned long long hz;
    } cases[] = {
        {1593, 1593000000ull},
        {4500, 4500000000ull},
        {-1, kAllOnes - 999999ull},  // the value is taken as signed
    };
    for (const auto& c : cases) {
        use({cpu_record("cpu_info", {int_value("clock_MHz", c.mhz)}),
             cpu_record("cpu_info", {int_value("clock_MHz", 1)})});
        EXPECT_EQ(system_.cpu_frequency(), c.hz) << c.mhz;
    }
}

// Only the module spelled exactly "cpu_info" counts; differing case, a longer name and a shorter
// name are all skipped, so every answer comes from the third record.
TEST_F(FixtureMachine, OnlyRecordsOfModuleCpuInfoCount) {
    use({cpu_record("CPU_INFO", {text_value("brand", "wrong"), int_value("clock_MHz", 9),
                                 int_value("chip_id", 7)}),
         cpu_record("cpu_info2", {text_value("brand", "wrong"), int_value("chip_id", 8)}),
         cpu_record("cpu_info", {text_value("brand", "SPARC64-VII+"),
                                 text_value("implementation", "SPARC64-VII+ (portid 1024)"),
                                 int_value("clock_MHz", 2880), int_value("chip_id", 0)}),
         cpu_record("cpu_inf", {int_value("chip_id", 9)})});
    EXPECT_EQ(system_.cpu_logical_count(), 1u);
    EXPECT_EQ(system_.cpu_core_count(), 1u);
    EXPECT_EQ(system_.cpu_physical_count(), 1u);
    // cpu() and cpu_model() both come from "brand", while cpuid() comes from "implementation".
    EXPECT_EQ(system_.cpu(), "SPARC64-VII+");
    EXPECT_EQ(system_.cpu_model(), "SPARC64-VII+");
    EXPECT_EQ(system_.cpuid(), "SPARC64-VII+ (portid 1024)");
    EXPECT_EQ(system_.cpu_frequency(), 2880000000ull);
}

// With no matching record, text getters give empty strings and numeric getters give 0.
TEST_F(FixtureMachine, NoRecordsGiveTheFailureAnswers) {
    use({cpu_record("cpu_info2", {text_value("brand", "wrong"), int_value("chip_id", 1)})});
    EXPECT_EQ(system_.cpu(), "");
    EXPECT_EQ(system_.cpuid(), "");
    EXPECT_EQ(system_.cpu_model(), "");
    EXPECT_EQ(system_.cpu_frequency(), 0u);
    EXPECT_EQ(system_.cpu_logical_count(), 0u);
    EXPECT_EQ(system_.cpu_physical_count(), 0u);
}

// Text and frequency come from the first matching record only, so the second record's brand is
// ignored; the logical count counts all three records, and only chip_id 3 is a valid id, giving
// one chip.
TEST_F(FixtureMachine, RecordWithoutValues) {
    // The first record lacks every value; a wrongly typed value counts as
    // missing too.
    use({cpu_record("cpu_info", {}),
         cpu_record("cpu_info", {text_value("brand", "second"), int_value("chip_id", 3)}),
         cpu_record("cpu_info", {text_value("chip_id", "4")})});
    EXPECT_EQ(system_.cpu(), "");
    EXPECT_EQ(system_.cpuid(), "");
    EXPECT_EQ(system_.cpu_frequency(), 0u);
    EXPECT_EQ(system_.cpu_logical_count(), 3u);
    EXPECT_EQ(system_.cpu_physical_count(), 1u);
}

// With no chain installed and no /proc/cpuinfo under the fixture root, every processor getter
// falls back to its failure answer.
TEST(SolarisSystem, StatisticsThatCannotBeOpenedGiveTheFailureAnswers) {
    FixtureRoot root;  // no /proc/cpuinfo
    SolarisSystem system;
    EXPECT_EQ(system.cpu(), "");
    EXPECT_EQ(system.cpuid(), "");
    EXPECT_EQ(system.cpu_frequency(), 0u);
    EXPECT_EQ(system.cpu_logical_count(), 0u);
    EXPECT_EQ(system.cpu_core_count(), 0u);
    EXPECT_EQ(system.cpu_physical_count(), 0u);
}

// Four processors whose package ids are 0, 0, 1, 1: logical count 4, physical count 2. cpuid joins
// vendor, family, model and stepping; 2445.404 MHz keeps only whole megahertz, giving
// 2,445,000,000 Hz.
TEST(SolarisSystem, FixtureRootDirectory) {
    FixtureRoot root;
    std::string cpuinfo;
    for (int cpu = 0; cpu < 4; ++cpu) {
        // Each processor's block ends with a blank line, as in the real file.
        cpuinfo += "processor\t: " + std::to_string(cpu) +
                   "\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\nmodel\t\t: 1\n"
                   "model name\t: AMD EPYC 7763 64-Core Processor\nstepping\t: 1\n"
                   "cpu MHz\t\t: 2445.404\n\n";
        root.write(
            "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/physical_package_id",
            cpu < 2 ? "0\n" : "1\n");
    }
    root.write("/proc/cpuinfo", cpuinfo);
    root.write("/sys/devices/virtual/dmi/id/product_name", "Fixture Server X9\n");

    SolarisSystem system;
    EXPECT_EQ(system.cpu(), "AMD EPYC 7763 64-Core Processor");
    EXPECT_EQ(system.cpuid(), "AuthenticAMD family 25 model 1 stepping 1");
    EXPECT_EQ(system.cpu_logical_count(), 4u);
    EXPECT_EQ(system.cpu_physical_count(), 2u);
    EXPECT_EQ(system.cpu_frequency(), 2445000000ull);
    // Model and motherboard both read product_name, with the trailing newline dropped.
    EXPECT_EQ(system.model(), "Fixture Server X9");
    EXPECT_EQ(system.motherboard(), "Fixture Server X9");
}

// The factory must hand back a SolarisSystem; these getters give the same answer on every machine,
// and the platform label depends only on pointer width. cpu_features answers lowercase "n/a" where
// the others answer "N/A".
TEST(SolarisSystem, FixedAnswers) {
    std::unique_ptr<BaseSystem> system(system_factory());
    ASSERT_NE(dynamic_cast<SolarisSystem*>(system.get()), nullptr);
    EXPECT_EQ(system->platform(),
              sizeof(void*) == 8 ? "Solaris SPARC (64-bit)" : "Solaris SPARC (32-bit)");
    EXPECT_EQ(system->bios(), "N/A");
    EXPECT_EQ(system->cpu_features(), "n/a");
    EXPECT_EQ(system->system_load(), "N/A");
    EXPECT_EQ(system->memory_type(), "N/A");
    EXPECT_EQ(system->display(), "N/A");
    EXPECT_EQ(system->bus_frequency(), 0u);
    EXPECT_EQ(system->simd(), 0u);
    EXPECT_EQ(system->memory_free(), kAllOnes);
    EXPECT_EQ(system->cpu_l1_inst_cache(), 0u);
    EXPECT_EQ(system->cpu_l1_data_cache(), 0u);
    EXPECT_EQ(system->cpu_l2_cache(), 0u);
    EXPECT_EQ(system->cpu_l3_cache(), 0u);
}

// os() joins sysname, release and machine with single spaces.
TEST(SolarisSystem, OsIsNameReleaseAndHardwareClass) {
    struct utsname names;
    ASSERT_EQ(::uname(&names), 0);
    SolarisSystem system;
    EXPECT_EQ(system.os(), std::string(names.sysname) + " " + names.release + " " + names.machine);
}

// The product is taken in 64 bits; dividing back by the page size checks that it did not wrap.
TEST(SolarisSystem, MemorySizeIsWidenedBeforeMultiplying) {
    unsigned long long page_size = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    unsigned long long pages = static_cast<unsigned long long>(sysconf(_SC_PHYS_PAGES));
    SolarisSystem system;
    EXPECT_EQ(system.memory_size(), page_size * pages);
    EXPECT_EQ(system.memory_size() / page_size, pages);
}

// Counts "processor" lines, the first "model name" and the distinct "physical id" values in the
// real file, then compares them with the getters.
TEST(SolarisSystem, RealMachineMatchesProcCpuinfo) {
    std::ifstream in("/proc/cpuinfo");
    ASSERT_TRUE(in);
    unsigned long long processors = 0;
    std::string first_brand;
    std::set<std::string> chips;
    std::string line;
    while (std::getline(in, line)) {
        // The key is the text before the first colon; a line with no ": " gets an empty value.
        std::string key = line.substr(0, line.find(':'));
        std::string value =
            line.find(": ") == std::string::npos ? "" : line.substr(line.find(": ") + 2);
        // Strips trailing spaces and tabs; a key made only of them becomes empty, since npos + 1
        // is 0.
        key.erase(key.find_last_not_of(" \t") + 1);
        if (key == "processor") ++processors;
        if (key == "model name" && first_brand.empty()) first_brand = value;
        if (key == "physical id") chips.insert(value);
    }
    SolarisSystem system;
    EXPECT_EQ(system.cpu_logical_count(), processors);
    EXPECT_EQ(system.cpu_core_count(), processors);
    EXPECT_EQ(system.cpu(), first_brand);
    // The physical count is checked only when the file lists physical ids.
    if (!chips.empty()) {
        EXPECT_EQ(system.cpu_physical_count(), chips.size());
    }
}

/*
 * Checks the kstat emulation: a fixture injects a chain whose near-miss module names test exact
 * matching, looked-up records show their values only after kstat_read, and without an injected
 * chain kstat_open builds its chain from /proc/cpuinfo below a FixtureRoot.
 */
#include "system/kstat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture_root.h"
#include "tests/support/scoped_kstat_chain.h"

using platform::KstatHandle;
using platform::KstatRecord;
using platform::KstatValue;

namespace {

// Builds a record holding one value named brand with the given text, so each lookup can be
// identified by its brand.
KstatRecord record(const std::string& module, int instance, const std::string& name,
                   const std::string& brand) {
    KstatRecord r;
    r.module = module;
    r.instance = instance;
    r.name = name;
    KstatValue value;
    value.name = "brand";
    value.text = brand;
    r.values.push_back(value);
    return r;
}

class KstatChain : public ::testing::Test {
  protected:
    void SetUp() override {
        // Chain order matters: instance 4 comes before instance 2, and the first three modules
        // differ from cpu_info by a suffix, by letter case and by one letter less.
        chain_.use({record("cpu_info2", 0, "cpu_info0", "prefix"),
                    record("CPU_INFO", 0, "cpu_info0", "letter case"),
                    record("cpu_inf", 0, "cpu_info0", "shorter"),
                    record("cpu_info", 4, "cpu_info4", "first"),
                    record("cpu_info", 2, "cpu_info2", "second")});
    }

    ScopedKstatChain chain_;
};

}  // namespace

TEST_F(KstatChain, LookupMatchesWholeNamesExactly) {
    KstatHandle* handle = platform::kstat_open();
    ASSERT_NE(handle, nullptr);
    // Instance -1 and a null module or name match anything, so the first case finds "first" by
    // chain order; a name is compared with the record's name, not its module, and instance 0
    // exists only under other modules.
    const struct {
        const char* module;
        int instance;
        const char* name;
        const char* brand;  // null: no record
    } cases[] = {
        {"cpu_info", -1, nullptr, "first"},
        {"cpu_info", 2, nullptr, "second"},
        {"cpu_info", -1, "cpu_info2", "second"},
        {nullptr, -1, nullptr, "prefix"},
        {"CPU_INFO", -1, nullptr, "letter case"},
        {"cpu_info", 0, nullptr, nullptr},
        {"cpu", -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module ? c.module : "(any)") + " " + std::to_string(c.instance));
        KstatRecord* found = platform::kstat_lookup(handle, c.module, c.instance, c.name);
        if (c.brand == nullptr) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(platform::kstat_read(handle, found, nullptr), 0);
        const KstatValue* brand = platform::kstat_data_lookup(found, "brand");
        ASSERT_NE(brand, nullptr);
        EXPECT_EQ(brand->text, c.brand);
    }
    platform::kstat_close(handle);
}

TEST_F(KstatChain, ValuesAreVisibleOnlyAfterReading) {
    KstatHandle* handle = platform::kstat_open();
    KstatRecord* found = platform::kstat_lookup(handle, "cpu_info", -1, nullptr);
    ASSERT_NE(found, nullptr);
    // A looked-up record has no values until it is read.
    EXPECT_EQ(platform::kstat_data_lookup(found, "brand"), nullptr);
    EXPECT_EQ(platform::kstat_read(handle, found, nullptr), 0);
    EXPECT_NE(platform::kstat_data_lookup(found, "brand"), nullptr);
    // A value the record never had stays absent after reading; reading a null record returns -1.
    EXPECT_EQ(platform::kstat_data_lookup(found, "clock_MHz"), nullptr);
    EXPECT_EQ(platform::kstat_read(handle, nullptr, nullptr), -1);
    platform::kstat_close(handle);

    // Each handle is a fresh snapshot: nothing read yet.
    handle = platform::kstat_open();
    found = platform::kstat_lookup(handle, "cpu_info", -1, nullptr);
    EXPECT_EQ(platform::kstat_data_lookup(found, "brand"), nullptr);
    platform::kstat_close(handle);
}

// Uses no ScopedKstatChain, so kstat_open reads the machine files below the fixture root.
TEST(Kstat, OpenReadsTheMachineBelowTheRoot) {
    FixtureRoot root;
    EXPECT_EQ(platform::kstat_open(), nullptr);  // no /proc/cpuinfo

    // Two processor blocks give two records; processor 1 becomes module cpu_info, instance 1.
    root.write("/proc/cpuinfo", "processor : 0\nmodel name : Fixture CPU\n\nprocessor : 1\n");
    KstatHandle* handle = platform::kstat_open();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(handle->chain.size(), 2u);
    EXPECT_EQ(handle->chain[1].module, "cpu_info");
    EXPECT_EQ(handle->chain[1].instance, 1);
    platform::kstat_close(handle);
}

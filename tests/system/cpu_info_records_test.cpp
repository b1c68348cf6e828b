/*
 * Checks how /proc/cpuinfo text becomes cpu_info kstat records, one per processor block, and how
 * the reader finds that file below a FixtureRoot. The lookup helpers turn an absent or wrongly
 * typed value into a marker, so each expectation shows which field is missing.
 */
#include "system/cpu_info_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture_root.h"

using platform::KstatRecord;
using platform::KstatValue;

namespace {

// Linear search; the first value of that name is returned.
const KstatValue* value_of(const KstatRecord& record, const std::string& name) {
    for (const KstatValue& value : record.values) {
        if (value.name == name) return &value;
    }
    return nullptr;
}

std::string text_of(const KstatRecord& record, const std::string& name) {
    const KstatValue* value = value_of(record, name);
    return value != nullptr && value->kind == KstatValue::Text ? value->text : "<none>";
}

long long int32_of(const KstatRecord& record, const std::string& name) {
    const KstatValue* value = value_of(record, name);
    // -999 differs from every number the tests expect, 0 included.
    return value != nullptr && value->kind == KstatValue::Int32 ? value->int32 : -999;
}

// Two processors of one kind; the second names no physical id, so its chip
// comes from sysfs. No blank line after the last block.
const char kTwoProcessors[] =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 85\n"
    "model name\t: Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz\n"
    "stepping\t: 7\n"
    "cpu MHz\t\t: 1592.6\n"
    "physical id\t: 1\n"
    "flags\t\t: fpu vme de pse\n"
    "\n"
    "processor\t: 1\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 85\n"
    "model name\t: Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz\n"
    "stepping\t: 7\n"
    "cpu MHz\t\t: 2100.000\n";

}  // namespace

TEST(CpuInfoRecords, OneRecordPerProcessorWithItsValues) {
    FixtureRoot root;
    // Only cpu1 gets a topology file, so the second record's chip comes from it, while the first,
    // with no such file, takes its physical id.
    root.write("/sys/devices/system/cpu/cpu1/topology/physical_package_id", "3\n");
    std::vector<KstatRecord> records = platform::parse_cpu_info(kTwoProcessors);
    ASSERT_EQ(records.size(), 2u);
    const struct {
        int instance;
        const char* name;
        long long clock;
        long long chip;
    } expected[] = {{0, "cpu_info0", 1593, 1}, {1, "cpu_info1", 2100, 3}};
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].module, "cpu_info");
        EXPECT_EQ(records[i].instance, expected[i].instance);
        EXPECT_EQ(records[i].name, expected[i].name);
        EXPECT_EQ(text_of(records[i], "brand"), "Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz");
        // The implementation text joins the vendor, family, model and stepping lines.
        EXPECT_EQ(text_of(records[i], "implementation"),
                  "GenuineIntel family 6 model 85 stepping 7");
        EXPECT_EQ(int32_of(records[i], "clock_MHz"), expected[i].clock);
        EXPECT_EQ(int32_of(records[i], "chip_id"), expected[i].chip);
    }
}

TEST(CpuInfoRecords, ValuesTheSourceLacksAreAbsent) {
    FixtureRoot root;  // no sysfs topology
    // A non-numeric MHz or physical id gives no value, BogoMIPS maps to none, and the block after
    // the blank line, having no processor line, makes no record.
    std::vector<KstatRecord> records = platform::parse_cpu_info(
        "processor\t: 0\n"
        "BogoMIPS\t: 50.00\n"
        "cpu MHz\t\t: fast\n"
        "physical id\t: x\n"
        "\n"
        "Hardware\t: Board without a processor number\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].values.empty());
}

TEST(CpuInfoRecords, ReadsProcCpuinfoBelowTheRoot) {
    FixtureRoot root;
    std::vector<KstatRecord> records(5);
    // With no /proc/cpuinfo below the root the read fails.
    EXPECT_FALSE(platform::read_cpu_info_records(&records));

    root.write("/proc/cpuinfo", "");
    EXPECT_TRUE(platform::read_cpu_info_records(&records));
    // An empty file succeeds and replaces the five records passed in with none.
    EXPECT_TRUE(records.empty());

    root.write("/proc/cpuinfo", kTwoProcessors);
    EXPECT_TRUE(platform::read_cpu_info_records(&records));
    EXPECT_EQ(records.size(), 2u);
}

/*
 * Tests the metric cache: a factory set through set_metric_system_factory creates a BaseSystem,
 * the first query of any kind reads every getter once in catalogue order and deletes the system,
 * and all later queries answer from the cache until reset_system_metrics. FakeSystem gives each
 * getter its own value and records every call and lifetime in the global gLog, which the fixture
 * clears together with the cache before each test. With no factory set, the cache uses this
 * platform's own system, which ThisPlatform checks.
 */
#include "system/system_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/base_system.h"
#include "tests/support/document_builders.h"

namespace {

// What the fake machine descriptions did, across their lifetimes.
struct Log {
    // Constructor and destructor runs, compared to show that each loaded system is deleted.
    int created = 0;
    int deleted = 0;
    std::vector<std::string> calls;
};
// Global because a plain function-pointer factory cannot carry state to the fakes it creates.
Log gLog;

// Answers each getter with a value of its own and records the call.
class FakeSystem : public BaseSystem {
  public:
    FakeSystem() { ++gLog.created; }
    ~FakeSystem() override { ++gLog.deleted; }

// Each generated getter records its own name, stringized by #getter, before answering.
#define KORVEX_FAKE_TEXT(getter, answer)  \
    std::string getter() const override { \
        gLog.calls.push_back(#getter);    \
        return answer;                    \
    }
#define KORVEX_FAKE_NUMBER(getter, answer)       \
    unsigned long long getter() const override { \
        gLog.calls.push_back(#getter);           \
        return answer;                           \
    }
    KORVEX_FAKE_TEXT(platform, "fake platform")
    KORVEX_FAKE_TEXT(compiler, "fake compiler")
    KORVEX_FAKE_TEXT(os, "fake os")
    KORVEX_FAKE_TEXT(model, "fake model")
    KORVEX_FAKE_TEXT(motherboard, "fake board")
    KORVEX_FAKE_TEXT(bios, "fake bios")
    KORVEX_FAKE_TEXT(system_load, "fake load")
    KORVEX_FAKE_TEXT(cpu, "fake cpu")
    KORVEX_FAKE_TEXT(cpuid, "fake cpuid")
    KORVEX_FAKE_TEXT(cpu_features, "fake features")
    KORVEX_FAKE_TEXT(cpu_model, "fake cpu model")
    KORVEX_FAKE_NUMBER(cpu_logical_count, 4294967301ull)
    KORVEX_FAKE_NUMBER(cpu_core_count, 3)
    KORVEX_FAKE_NUMBER(cpu_physical_count, 2)
    KORVEX_FAKE_NUMBER(cpu_frequency, 1593000000)
    KORVEX_FAKE_NUMBER(cpu_l1_inst_cache, 32768)
    KORVEX_FAKE_NUMBER(cpu_l1_data_cache, 65536)
    KORVEX_FAKE_NUMBER(cpu_l2_cache, 1048576)
    KORVEX_FAKE_NUMBER(cpu_l3_cache, 33554432)
    KORVEX_FAKE_NUMBER(bus_frequency, 0)
    KORVEX_FAKE_NUMBER(memory_size, 8589934592ull)
    KORVEX_FAKE_TEXT(memory_type, "fake memory type")
    KORVEX_FAKE_NUMBER(memory_free, kAllOnes)
    KORVEX_FAKE_TEXT(display, "fake display")
    KORVEX_FAKE_NUMBER(simd, 7)
#undef KORVEX_FAKE_TEXT
#undef KORVEX_FAKE_NUMBER
};

// Returns a new fake on every call; the cache is expected to delete it once loaded.
BaseSystem* fake_factory() { return new FakeSystem; }

class MetricCache : public ::testing::Test {
  protected:
    void SetUp() override {
        gLog = Log();
        reset_system_metrics();
    }
    // Clearing the factory makes later tests, such as ThisPlatform, load from the platform's own
    // system.
    void TearDown() override {
        set_metric_system_factory(nullptr);
        reset_system_metrics();
    }
};

// Casts any integer, in or out of the catalogue, to the enum so that invalid ids can be probed.
SystemMetricType id(int number) { return static_cast<SystemMetricType>(number); }

}  // namespace

// Asking for one metric loads all 25, once each, and the system lives only for the load.
TEST_F(MetricCache, FirstQueryCallsEachGetterOnceInTableOrder) {
    set_metric_system_factory(fake_factory);
    EXPECT_EQ(systemMetricInteger(SystemMetricSIMD), 7u);
    // Catalogue order, not the fake's declaration order: cpu_model, cpu_features and system_load
    // come last.
    const std::vector<std::string> order = {"platform",
                                            "compiler",
                                            "os",
                                            "model",
                                            "motherboard",
                                            "bios",
                                            "cpu",
                                            "cpuid",
                                            "cpu_logical_count",
                                            "cpu_core_count",
                                            "cpu_physical_count",
                                            "cpu_frequency",
                                            "cpu_l1_inst_cache",
                                            "cpu_l1_data_cache",
                                            "cpu_l2_cache",
                                            "cpu_l3_cache",
                                            "bus_frequency",
                                            "memory_size",
                                            "memory_type",
                                            "memory_free",
                                            "display",
                                            "simd",
                                            "cpu_model",
                                            "cpu_features",
                                            "system_load"};
    EXPECT_EQ(gLog.calls, order);
    EXPECT_EQ(gLog.created, 1);
    EXPECT_EQ(gLog.deleted, 1);

    // Ids from -1 to 26 include invalid ones; none calls a getter again or creates a second
    // system.
    for (int n = -1; n <= 26; ++n) {
        systemMetricName(id(n));
        systemMetric(id(n));
        systemMetricInteger(id(n));
    }
    EXPECT_EQ(gLog.calls.size(), order.size());
    EXPECT_EQ(gLog.created, 1);
}

// Text metrics have integer 0. Numbers use three significant digits in 1024 steps for sizes: 32768
// gives "32.0 KB", 1048576 gives "1.00 MB" and 1593000000 Hz gives "1.59 GHz"; counts print in
// full.
TEST_F(MetricCache, NamesValuesAndIntegers) {
    set_metric_system_factory(fake_factory);
    const struct {
        int id;
        const char* name;
        const char* value;
        unsigned long long ivalue;
    } cases[] = {
        {1, "Platform", "fake platform", 0},
        {2, "Compiler", "fake compiler", 0},
        {3, "Operating System", "fake os", 0},
        {4, "Model", "fake model", 0},
        {5, "Motherboard", "fake board", 0},
        {6, "Processor", "fake cpu", 0},
        {7, "Processor ID", "fake cpuid", 0},
        {8, "Logical Processors", "4294967301", 4294967301ull},
        {9, "Physical Processors", "2", 2},
        {10, "Processor Frequency", "1.59 GHz", 1593000000},
        {11, "L1 Instruction Cache", "32.0 KB", 32768},
        {12, "L1 Data Cache", "64.0 KB", 65536},
        {13, "L2 Cache", "1.00 MB", 1048576},
        {14, "L3 Cache", "32.0 MB", 33554432},
        {15, "Bus Frequency", "0.00 Hz", 0},
        {16, "Memory", "8.00 GB", 8589934592ull},
        {17, "Memory Type", "fake memory type", 0},
        {18, "SIMD", "7", 7},
        {19, "BIOS", "fake bios", 0},
        {20, "Processor Model", "fake cpu model", 0},
        {21, "Processor Cores", "3", 3},
        {22, "Free Memory", "16.0 EB", kAllOnes},
        {23, "Display", "fake display", 0},
        {24, "Processor Features", "fake features", 0},
        {25, "System Load", "fake load", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(systemMetricName(id(c.id)), c.name);
        EXPECT_EQ(systemMetric(id(c.id)), c.value);
        EXPECT_EQ(systemMetricInteger(id(c.id)), c.ivalue);
    }
}

// An invalid id still triggers the load, then gives an empty name, empty text and 0.
TEST_F(MetricCache, IdentifierOutsideTheCatalogue) {
    set_metric_system_factory(fake_factory);
    EXPECT_EQ(systemMetricName(id(0)), "");  // still loads the cache
    EXPECT_EQ(gLog.created, 1);
    for (int n : {0, 26, -1, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(systemMetricName(id(n)), "");
        EXPECT_EQ(systemMetric(id(n)), "");
        EXPECT_EQ(systemMetricInteger(id(n)), 0u);
    }
}

// Two loads of 25 getters make 50 calls, each from its own created and deleted system.
TEST_F(MetricCache, ResetLoadsAgainFromTheFactory) {
    set_metric_system_factory(fake_factory);
    systemMetric(SystemMetricLogicalProcessors);
    reset_system_metrics();
    systemMetric(SystemMetricLogicalProcessors);
    EXPECT_EQ(gLog.created, 2);
    EXPECT_EQ(gLog.deleted, 2);
    EXPECT_EQ(gLog.calls.size(), 50u);
}

// Zero cache sizes format as "0.00 B" and a zero bus frequency as "0.00 Hz".
TEST_F(MetricCache, ThisPlatform) {
    const struct {
        int id;
        const char* value;
        unsigned long long ivalue;
    } cases[] = {
        {1, sizeof(void*) == 8 ? "Solaris SPARC (64-bit)" : "Solaris SPARC (32-bit)", 0},
        {11, "0.00 B", 0},
        {12, "0.00 B", 0},
        {13, "0.00 B", 0},
        {14, "0.00 B", 0},
        {15, "0.00 Hz", 0},
        {17, "N/A", 0},
        {18, "0", 0},
        {19, "N/A", 0},
        {22, "16.0 EB", kAllOnes},
        {23, "N/A", 0},
        {24, "n/a", 0},
        {25, "N/A", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(systemMetric(id(c.id)), c.value);
        EXPECT_EQ(systemMetricInteger(id(c.id)), c.ivalue);
    }
    EXPECT_EQ(systemMetricName(SystemMetricFreeMemory), "Free Memory");
    // These pairs come from getters that the Solaris system answers from the same source.
    EXPECT_EQ(systemMetric(SystemMetricMotherboard), systemMetric(SystemMetricModel));
    EXPECT_EQ(systemMetric(SystemMetricProcessorModel), systemMetric(SystemMetricProcessor));
    EXPECT_EQ(systemMetric(SystemMetricProcessorCores),
              systemMetric(SystemMetricLogicalProcessors));
    // The logical-processor text must equal its integer formatted as SystemMetricCount.
    EXPECT_EQ(systemMetric(SystemMetricLogicalProcessors),
              formatMetric(systemMetricInteger(SystemMetricLogicalProcessors), SystemMetricCount));
}

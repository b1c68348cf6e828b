/*
 * Checks the defaults a BaseSystem reports: text and numeric getters are each compared through a
 * table, with the getter's name on any failure, and compiler() against the compiler of the test
 * build.
 */
#include "system/base_system.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/all_ones.h"

TEST(BaseSystem, TextDefaults) {
    BaseSystem s;
    // The expected platform text follows the pointer width of the build; the CPU texts default to
    // empty, cpu_features to lowercase "n/a" and the rest to "N/A".
    const struct {
        const char* getter;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"platform", s.platform(),
         sizeof(void*) == 8 ? "Solaris SPARC (64-bit)" : "Solaris SPARC (32-bit)"},
        {"os", s.os(), "N/A"},
        {"model", s.model(), "N/A"},
        {"motherboard", s.motherboard(), "N/A"},
        {"bios", s.bios(), "N/A"},
        {"system_load", s.system_load(), "N/A"},
        {"cpu", s.cpu(), ""},
        {"cpuid", s.cpuid(), ""},
        {"cpu_features", s.cpu_features(), "n/a"},
        {"cpu_model", s.cpu_model(), ""},
        {"memory_type", s.memory_type(), "N/A"},
        {"display", s.display(), "N/A"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.getter;
}

TEST(BaseSystem, NumberDefaults) {
    BaseSystem s;
    // Counts, the clock and the cache sizes default to 0, while the bus clock, both memory figures
    // and simd default to kAllOnes.
    const struct {
        const char* getter;
        unsigned long long actual;
        unsigned long long expected;
    } cases[] = {
        {"cpu_logical_count", s.cpu_logical_count(), 0},
        {"cpu_core_count", s.cpu_core_count(), 0},
        {"cpu_physical_count", s.cpu_physical_count(), 0},
        {"cpu_frequency", s.cpu_frequency(), 0},
        {"cpu_l1_inst_cache", s.cpu_l1_inst_cache(), 0},
        {"cpu_l1_data_cache", s.cpu_l1_data_cache(), 0},
        {"cpu_l2_cache", s.cpu_l2_cache(), 0},
        {"cpu_l3_cache", s.cpu_l3_cache(), 0},
        {"bus_frequency", s.bus_frequency(), kAllOnes},
        {"memory_size", s.memory_size(), kAllOnes},
        {"memory_free", s.memory_free(), kAllOnes},
        {"simd", s.simd(), kAllOnes},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.getter;
}

TEST(BaseSystem, CompilerNamesTheCompilerAndItsVersion) {
    BaseSystem s;
    std::string compiler = s.compiler();
#if defined(__clang__)
    // rfind from position 0 matches only at the start, so this asks that the text begin with
    // "Clang "; clang is tested before __GNUC__, which clang also defines.
    EXPECT_EQ(compiler.rfind("Clang ", 0), 0u) << compiler;
#elif defined(__GNUC__)
    EXPECT_EQ(compiler, std::string("GCC ") + __VERSION__);
#endif
    EXPECT_NE(compiler.find_first_of("0123456789"), std::string::npos) << compiler;
}

/*
 * Answers the machine description from the kernel statistics, sysconf, sysinfo and uname, opening
 * a fresh kstat handle in each query that needs one and closing it before returning. Values found
 * through a handle live in it, so each of those methods copies or converts what it needs before
 * kstat_close. Nothing is cached between calls, and a failed open or lookup gives an empty string
 * or 0. Core count and processor model repeat the logical count and the brand, and the cache sizes
 * come from the Processor member.
 */
#include "system/solaris_system.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <set>

#include "system/kstat.h"
#include "system/platform_info.h"

using platform::KstatHandle;
using platform::KstatRecord;
using platform::KstatValue;

namespace {

const char kCpuInfo[] = "cpu_info";

// The named value of the first "cpu_info" record, or null. The record lives
// in `handle`.
const KstatValue* first_cpu_info_value(KstatHandle* handle, const char* name) {
    KstatRecord* record = platform::kstat_lookup(handle, kCpuInfo, -1, nullptr);
    // A record that is missing or fails to read yields null, so no named value is looked up in
    // unread data.
    if (record == nullptr || platform::kstat_read(handle, record, nullptr) != 0) return nullptr;
    return platform::kstat_data_lookup(record, name);
}

std::string first_cpu_info_text(const char* name) {
    KstatHandle* handle = platform::kstat_open();
    if (handle == nullptr) return std::string();
    const KstatValue* value = first_cpu_info_value(handle, name);
    // Only a text value counts, so a number stored under the same name gives "". The copy is taken
    // before the handle closes, since the value lives in it.
    std::string text = value != nullptr && value->kind == KstatValue::Text ? value->text : "";
    platform::kstat_close(handle);
    return text;
}

}  // namespace

SolarisSystem::~SolarisSystem() = default;

std::string SolarisSystem::os() const {
    struct utsname names;
    // On failure the answer keeps the shape of three empty fields joined by single spaces.
    if (::uname(&names) != 0) return "  ";
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string SolarisSystem::model() const {
    char buffer[256] = {0};
    if (platform::sysinfo(platform::SI_PLATFORM, buffer, sizeof(buffer)) < 0) return std::string();
    // Forces a terminator in case the answer filled all 256 bytes.
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

std::string SolarisSystem::motherboard() const { return model(); }

std::string SolarisSystem::cpu() const { return first_cpu_info_text("brand"); }

std::string SolarisSystem::cpuid() const { return first_cpu_info_text("implementation"); }

std::string SolarisSystem::cpu_model() const { return cpu(); }

unsigned long long SolarisSystem::cpu_logical_count() const {
    KstatHandle* handle = platform::kstat_open();
    if (handle == nullptr) return 0;
    int32_t count = 0;
    // Counts the cpu_info records without reading them; 0 when there are none.
    for (const KstatRecord& record : handle->chain) {
        if (record.module == kCpuInfo) ++count;
    }
    platform::kstat_close(handle);
    return static_cast<unsigned long long>(count);
}

unsigned long long SolarisSystem::cpu_core_count() const { return cpu_logical_count(); }

unsigned long long SolarisSystem::cpu_physical_count() const {
    KstatHandle* handle = platform::kstat_open();
    if (handle == nullptr) return 0;
    std::set<int32_t> chips;
    // Distinct chip_id values count the chips: eight records with ids 0,0,0,0,1,1,1,1 give 2.
    // Records that fail to read, or whose chip_id is missing or not Int32, are skipped.
    for (KstatRecord& record : handle->chain) {
        if (record.module != kCpuInfo || platform::kstat_read(handle, &record, nullptr) != 0) {
            continue;
        }
        const KstatValue* chip = platform::kstat_data_lookup(&record, "chip_id");
        if (chip != nullptr && chip->kind == KstatValue::Int32) chips.insert(chip->int32);
    }
    platform::kstat_close(handle);
    return chips.size();
}

unsigned long long SolarisSystem::cpu_frequency() const {
    KstatHandle* handle = platform::kstat_open();
    if (handle == nullptr) return 0;
    const KstatValue* clock = first_cpu_info_value(handle, "clock_MHz");
    int64_t hz = 0;
    if (clock != nullptr && clock->kind == KstatValue::Int32) {
        // Widening before the multiply keeps large clocks: 3000 MHz becomes 3,000,000,000 Hz, past
        // the int32 range.
        hz = static_cast<int64_t>(clock->int32) * 1000000;
    }
    platform::kstat_close(handle);
    return static_cast<unsigned long long>(hz);
}

unsigned long long SolarisSystem::cpu_l1_inst_cache() const {
    return solaris_processor.l1_inst_cache;
}

unsigned long long SolarisSystem::cpu_l1_data_cache() const {
    return solaris_processor.l1_data_cache;
}

unsigned long long SolarisSystem::cpu_l2_cache() const { return solaris_processor.l2_cache; }

unsigned long long SolarisSystem::cpu_l3_cache() const { return solaris_processor.l3_cache; }

unsigned long long SolarisSystem::bus_frequency() const { return 0; }

unsigned long long SolarisSystem::memory_size() const {
    unsigned long long page_size = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    unsigned long long pages = static_cast<unsigned long long>(sysconf(_SC_PHYS_PAGES));
    // Physical pages times page size: 1,048,576 pages of 4096 bytes give 4 GiB.
    return page_size * pages;
}

unsigned long long SolarisSystem::simd() const { return 0; }

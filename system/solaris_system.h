#pragma once

#include <string>

#include "system/base_system.h"
#include "system/processor.h"

// The machine description of the running platform, answered from the kernel
// statistics, sysconf, sysinfo and uname (see system/kstat.h and
// system/platform_info.h for how those answer on Linux).
class SolarisSystem : public BaseSystem {
  public:
    SolarisSystem() = default;
    ~SolarisSystem() override;

    std::string os() const override;
    std::string model() const override;
    std::string motherboard() const override;
    std::string cpu() const override;
    std::string cpuid() const override;
    std::string cpu_model() const override;
    unsigned long long cpu_logical_count() const override;
    unsigned long long cpu_core_count() const override;
    unsigned long long cpu_physical_count() const override;
    unsigned long long cpu_frequency() const override;
    unsigned long long cpu_l1_inst_cache() const override;
    unsigned long long cpu_l1_data_cache() const override;
    unsigned long long cpu_l2_cache() const override;
    unsigned long long cpu_l3_cache() const override;
    unsigned long long bus_frequency() const override;
    unsigned long long memory_size() const override;
    unsigned long long simd() const override;

  private:
    Processor solaris_processor;
};

#pragma once

#include <string>

#include "system/processor.h"

// The machine description: every question the program asks about the
// computer it runs on, each a virtual getter with a default answer. Every
// call answers afresh; nothing is cached in the object.
class BaseSystem {
  public:
    BaseSystem() = default;
    virtual ~BaseSystem();

    virtual std::string platform() const;
    virtual std::string compiler() const;
    virtual std::string os() const;
    virtual std::string model() const;
    virtual std::string motherboard() const;
    virtual std::string bios() const;
    virtual std::string system_load() const;
    virtual std::string cpu() const;
    virtual std::string cpuid() const;
    virtual std::string cpu_features() const;
    virtual std::string cpu_model() const;
    virtual unsigned long long cpu_logical_count() const;
    virtual unsigned long long cpu_core_count() const;
    virtual unsigned long long cpu_physical_count() const;
    virtual unsigned long long cpu_frequency() const;      // Hz
    virtual unsigned long long cpu_l1_inst_cache() const;  // bytes, as the other sizes
    virtual unsigned long long cpu_l1_data_cache() const;
    virtual unsigned long long cpu_l2_cache() const;
    virtual unsigned long long cpu_l3_cache() const;
    virtual unsigned long long bus_frequency() const;
    virtual unsigned long long memory_size() const;
    virtual std::string memory_type() const;
    virtual unsigned long long memory_free() const;
    virtual std::string display() const;
    virtual unsigned long long simd() const;

  protected:
    Processor processor;
};

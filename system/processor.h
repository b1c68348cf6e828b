#pragma once

#include <cstdint>
#include <string>

// Processor identification, gathered once when the record is built. On this
// platform every probe answers an empty text, so the record keeps empty
// texts, zero counters and the code for an unrecognised vendor.
class Processor {
  public:
    enum Vendor : int32_t {
        VendorAMD = 0,
        VendorIntel = 2,
        VendorCentaur = 4,
        VendorUnknown = 5,
    };

    Processor();

    void gather_information();
    // Not called; the counters keep their zero values on this platform.
    void gather_clock();
    void gather_cache();
    void gather_processor_count();

    const std::string& get_name() const { return name; }
    const std::string& get_id() const { return id; }
    const std::string& get_brand() const { return brand; }

    int32_t architecture;
    Vendor vendor;
    std::string vendor_string;
    std::string id;
    std::string brand;
    std::string name;
    uint32_t frequency;  // Hz
    uint32_t logical_count;
    uint32_t core_count;
    uint32_t physical_count;
    uint32_t l1_inst_cache;  // bytes, as the other cache sizes
    uint32_t l1_data_cache;
    uint32_t l2_cache;
    uint32_t l3_cache;
};

// Maps a vendor identification text, compared whole and case-sensitive.
Processor::Vendor get_processor_vendor(const std::string& vendor_string);

/*
 * Builds the processor record once at construction. The constructor zeroes every counter and then
 * runs gather_information, which fills the texts from probes and maps the vendor text to a Vendor
 * code. The other gather methods have empty bodies.
 */
#include "system/processor.h"

namespace {

// Platform probes; this platform offers none of these facts.
std::string get_processor_vendor_string() { return std::string(); }
std::string get_processor_id() { return std::string(); }
std::string get_processor_brand() { return std::string(); }
std::string get_processor_name() { return std::string(); }

}  // namespace

Processor::Processor()
    : architecture(3),
      vendor(VendorUnknown),
      frequency(0),
      logical_count(0),
      core_count(0),
      physical_count(0),
      l1_inst_cache(0),
      l1_data_cache(0),
      l2_cache(0),
      l3_cache(0) {
    // The texts are filled before the object is used, so the getters never run before gathering.
    gather_information();
}

void Processor::gather_information() {
    vendor_string = get_processor_vendor_string();
    // Depends on vendor_string being set on the line above; an empty text maps to VendorUnknown.
    vendor = get_processor_vendor(vendor_string);
    id = get_processor_id();
    brand = get_processor_brand();
    name = get_processor_name();
}

void Processor::gather_clock() {}

void Processor::gather_cache() {}

void Processor::gather_processor_count() {}

Processor::Vendor get_processor_vendor(const std::string& vendor_string) {
    // Exact, case-sensitive, whole-text comparisons; "authenticamd" gives VendorUnknown.
    if (vendor_string == "AuthenticAMD") return Processor::VendorAMD;
    if (vendor_string == "GenuineIntel") return Processor::VendorIntel;
    if (vendor_string == "CentaurHauls") return Processor::VendorCentaur;
    return Processor::VendorUnknown;
}

/*
 * Default answers of the machine description. Texts with no source give "N/A", except
 * cpu_features, which gives lowercase "n/a". Numbers with no source give all ones. Processor
 * questions are forwarded to the Processor member, which is built together with the object. The
 * platform name is fixed apart from the word width, and the BIOS text comes from the cached SMBIOS
 * table.
 */
#include "system/base_system.h"

#include "system/smbios.h"

namespace {

// All ones in unsigned long long marks a number that cannot be known, distinct from a real zero.
const unsigned long long kAllOnes = ~0ull;

#if defined(__clang__)
// Adjacent literals join at compile time, so the compiler's own version text is built into the
// name.
const char kCompiler[] = "Clang " __clang_version__;
#elif defined(__GNUC__)
const char kCompiler[] = "GCC " __VERSION__;
#else
const char kCompiler[] = "unknown compiler";
#endif

}  // namespace

BaseSystem::~BaseSystem() = default;

std::string BaseSystem::platform() const {
    // Example: with 8-byte pointers this gives "Solaris SPARC (64-bit)".
    return std::string("Solaris") + " SPARC" + (sizeof(void*) == 8 ? " (64-bit)" : " (32-bit)");
}

std::string BaseSystem::compiler() const { return kCompiler; }

std::string BaseSystem::os() const { return "N/A"; }

std::string BaseSystem::model() const { return "N/A"; }

std::string BaseSystem::motherboard() const { return "N/A"; }

std::string BaseSystem::bios() const {
    // fetch_smbios keeps the parsed table, so repeated calls parse only once; with no table the
    // answer is "N/A".
    const SMBIOS* table = fetch_smbios();
    if (table == nullptr) return "N/A";
    // Vendor and version joined by one space; two empty fields still give " ".
    return table->bios_vendor + " " + table->bios_version;
}

std::string BaseSystem::system_load() const { return "N/A"; }

// Returns the Processor texts gathered at construction, not a fresh probe.
std::string BaseSystem::cpu() const { return processor.get_brand(); }

std::string BaseSystem::cpuid() const { return processor.get_id(); }

std::string BaseSystem::cpu_features() const { return "n/a"; }

std::string BaseSystem::cpu_model() const { return processor.get_name(); }

// The Processor counters are 32-bit and are widened here.
unsigned long long BaseSystem::cpu_logical_count() const { return processor.logical_count; }

unsigned long long BaseSystem::cpu_core_count() const { return processor.core_count; }

unsigned long long BaseSystem::cpu_physical_count() const { return processor.physical_count; }

unsigned long long BaseSystem::cpu_frequency() const { return processor.frequency; }

unsigned long long BaseSystem::cpu_l1_inst_cache() const { return processor.l1_inst_cache; }

unsigned long long BaseSystem::cpu_l1_data_cache() const { return processor.l1_data_cache; }

unsigned long long BaseSystem::cpu_l2_cache() const { return processor.l2_cache; }

unsigned long long BaseSystem::cpu_l3_cache() const { return processor.l3_cache; }

// No source for these numbers; callers see the all-ones marker.
unsigned long long BaseSystem::bus_frequency() const { return kAllOnes; }

unsigned long long BaseSystem::memory_size() const { return kAllOnes; }

std::string BaseSystem::memory_type() const { return "N/A"; }

unsigned long long BaseSystem::memory_free() const { return kAllOnes; }

std::string BaseSystem::display() const { return "N/A"; }

unsigned long long BaseSystem::simd() const { return kAllOnes; }

/*
 * Builds the constant catalogue that the metric cache walks: one row per metric, in load order,
 * each naming its identifier, display kind, label and one BaseSystem getter. Rows are made by two
 * helpers so each row fills exactly one getter and leaves the other null.
 */
#include "system/system_metric_table.h"

namespace {

constexpr SystemMetricEntry text(SystemMetricType id, const char* name,
                                 std::string (BaseSystem::*getter)() const) {
    // A text row has no number getter; the cache calls text_getter only when kind is
    // SystemMetricText.
    return {id, SystemMetricText, name, nullptr, getter};
}

constexpr SystemMetricEntry number(SystemMetricType id, SystemMetricTypeType kind, const char* name,
                                   unsigned long long (BaseSystem::*getter)() const) {
    // The kind chooses how the number is formatted; text_getter stays null.
    return {id, kind, name, getter, nullptr};
}

}  // namespace

// Row order is not identifier order: BIOS (19) is the sixth row and Processor Cores (21) the
// tenth. The cache keys values by id, so the order only sets the order of getter calls. The last
// row, id 0 with null getters, only stops the walk and is never called.
constexpr SystemMetricEntry system_metric_table[26] = {
    text(SystemMetricPlatform, "Platform", &BaseSystem::platform),
    text(SystemMetricCompiler, "Compiler", &BaseSystem::compiler),
    text(SystemMetricOperatingSystem, "Operating System", &BaseSystem::os),
    text(SystemMetricModel, "Model", &BaseSystem::model),
    text(SystemMetricMotherboard, "Motherboard", &BaseSystem::motherboard),
    text(SystemMetricBIOS, "BIOS", &BaseSystem::bios),
    text(SystemMetricProcessor, "Processor", &BaseSystem::cpu),
    text(SystemMetricProcessorID, "Processor ID", &BaseSystem::cpuid),
    number(SystemMetricLogicalProcessors, SystemMetricCount, "Logical Processors",
           &BaseSystem::cpu_logical_count),
    number(SystemMetricProcessorCores, SystemMetricCount, "Processor Cores",
           &BaseSystem::cpu_core_count),
    number(SystemMetricPhysicalProcessors, SystemMetricCount, "Physical Processors",
           &BaseSystem::cpu_physical_count),
    number(SystemMetricProcessorFrequency, SystemMetricFrequency, "Processor Frequency",
           &BaseSystem::cpu_frequency),
    number(SystemMetricL1InstructionCache, SystemMetricSize, "L1 Instruction Cache",
           &BaseSystem::cpu_l1_inst_cache),
    number(SystemMetricL1DataCache, SystemMetricSize, "L1 Data Cache",
           &BaseSystem::cpu_l1_data_cache),
    number(SystemMetricL2Cache, SystemMetricSize, "L2 Cache", &BaseSystem::cpu_l2_cache),
    number(SystemMetricL3Cache, SystemMetricSize, "L3 Cache", &BaseSystem::cpu_l3_cache),
    number(SystemMetricBusFrequency, SystemMetricFrequency, "Bus Frequency",
           &BaseSystem::bus_frequency),
    number(SystemMetricMemory, SystemMetricSize, "Memory", &BaseSystem::memory_size),
    text(SystemMetricMemoryType, "Memory Type", &BaseSystem::memory_type),
    number(SystemMetricFreeMemory, SystemMetricSize, "Free Memory", &BaseSystem::memory_free),
    text(SystemMetricDisplay, "Display", &BaseSystem::display),
    number(SystemMetricSIMD, SystemMetricCount, "SIMD", &BaseSystem::simd),
    text(SystemMetricProcessorModel, "Processor Model", &BaseSystem::cpu_model),
    text(SystemMetricProcessorFeatures, "Processor Features", &BaseSystem::cpu_features),
    text(SystemMetricSystemLoad, "System Load", &BaseSystem::system_load),
    {static_cast<SystemMetricType>(0), SystemMetricText, "", nullptr, nullptr},
};

/*
 * Defines the metric identifiers, the kinds that choose how a value is shown, and the cached form
 * of one metric.
 */
#pragma once

#include <cstdint>
#include <string>

// Identifier of a system metric.
enum SystemMetricType : int32_t {
    // Identifiers run 1 to 25 without gaps; 0 stays free because the catalogue's end row uses it.
    SystemMetricPlatform = 1,
    SystemMetricCompiler = 2,
    SystemMetricOperatingSystem = 3,
    SystemMetricModel = 4,
    SystemMetricMotherboard = 5,
    SystemMetricProcessor = 6,
    SystemMetricProcessorID = 7,
    SystemMetricLogicalProcessors = 8,
    SystemMetricPhysicalProcessors = 9,
    SystemMetricProcessorFrequency = 10,
    SystemMetricL1InstructionCache = 11,
    SystemMetricL1DataCache = 12,
    SystemMetricL2Cache = 13,
    SystemMetricL3Cache = 14,
    SystemMetricBusFrequency = 15,
    SystemMetricMemory = 16,
    SystemMetricMemoryType = 17,
    SystemMetricSIMD = 18,
    SystemMetricBIOS = 19,
    SystemMetricProcessorModel = 20,
    SystemMetricProcessorCores = 21,
    SystemMetricFreeMemory = 22,
    SystemMetricDisplay = 23,
    SystemMetricProcessorFeatures = 24,
    SystemMetricSystemLoad = 25,
};

// How a metric's value is shown.
enum SystemMetricTypeType : int32_t {
    // Only SystemMetricText reads its value from a text getter; the other three format a number.
    SystemMetricText = 0,
    SystemMetricCount = 1,
    SystemMetricFrequency = 2,  // Hz
    SystemMetricSize = 3,       // bytes
};

// One cached metric.
struct MetricValue {
    std::string name;
    std::string value;
    // The number behind value for count, frequency and size metrics.
    unsigned long long ivalue;  // 0 for a text metric
};

#pragma once

#include <string>

#include "system/base_system.h"
#include "system/system_metric_types.h"

// One row of the metric catalogue. A text metric answers through
// `text_getter`, the other kinds through `number_getter`; the getters are
// virtual, so the machine description's own overrides answer.
struct SystemMetricEntry {
    SystemMetricType id;
    SystemMetricTypeType kind;
    const char* name;
    unsigned long long (BaseSystem::*number_getter)() const;
    std::string (BaseSystem::*text_getter)() const;
};

// The 25 metrics in the order they are loaded, ended by a row of id 0.
extern const SystemMetricEntry system_metric_table[26];

#pragma once

#include <string>

#include "system/system_metric_types.h"

// Prefix letters of the scaled units, indexed by the power of the base.
extern const char* const metric_prefixes[10];

// A count in decimal digits; a frequency scaled by 1000 ("1.59 GHz"), a size
// scaled by 1024 ("16.0 GB"), with 2, 1 or 0 digits after the point.
std::string formatMetric(unsigned long long value, SystemMetricTypeType kind);

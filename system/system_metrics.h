#pragma once

#include <string>

#include "system/format_metric.h"
#include "system/system_metric_types.h"

class BaseSystem;

// The machine as 25 numbered metrics. The first query of any kind loads all
// of them from one new machine description; later queries answer from the
// cache. The cache takes no lock: the first query must come before any
// other thread queries. An identifier outside the catalogue answers "", ""
// and 0 and stores nothing.
std::string systemMetricName(SystemMetricType id);
std::string systemMetric(SystemMetricType id);
unsigned long long systemMetricInteger(SystemMetricType id);

// Test seams: the factory the cache loads from (nullptr restores
// system_factory), and forgetting what was loaded so the next query loads
// again.
using SystemFactory = BaseSystem* (*)();
void set_metric_system_factory(SystemFactory factory);
void reset_system_metrics();

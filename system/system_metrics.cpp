/*
 * Caches all metrics in one process-wide map filled by a single walk of the catalogue, done lazily
 * by the first lookup through find_metric. The factory seam and reset let tests load from another
 * machine description.
 */
#include "system/system_metrics.h"

#include <map>

#include "system/base_system.h"
#include "system/system_factory.h"
#include "system/system_metric_table.h"

namespace {

struct MetricCache {
    std::map<SystemMetricType, MetricValue> values;
    bool loaded = false;
    SystemFactory factory = nullptr;
};

MetricCache& system_metric_cache() {
    // Constructed on first use, so it exists before any query or setter touches it.
    static MetricCache cache;
    return cache;
}

void load_system_metrics(MetricCache* cache) {
    BaseSystem* system = cache->factory != nullptr ? cache->factory() : system_factory();
    // The walk stops at the id 0 end row.
    for (const SystemMetricEntry* row = system_metric_table; row->id != 0; ++row) {
        MetricValue metric;
        metric.name = row->name;
        if (row->kind == SystemMetricText) {
            metric.value = (system->*row->text_getter)();
            metric.ivalue = 0;
        } else {
            metric.ivalue = (system->*row->number_getter)();
            metric.value = formatMetric(metric.ivalue, row->kind);
        }
        // Stored by id; the strings are copies, so nothing refers to the system after it is
        // deleted below.
        cache->values[row->id] = metric;
    }
    cache->loaded = true;
    delete system;
}

// The cached metric, or null for an identifier outside the catalogue.
const MetricValue* find_metric(SystemMetricType id) {
    MetricCache& cache = system_metric_cache();
    if (!cache.loaded) load_system_metrics(&cache);
    auto it = cache.values.find(id);
    // The pointer stays valid until reset_system_metrics clears the map.
    return it == cache.values.end() ? nullptr : &it->second;
}

}  // namespace

std::string systemMetricName(SystemMetricType id) {
    const MetricValue* metric = find_metric(id);
    return metric != nullptr ? metric->name : std::string();
}

std::string systemMetric(SystemMetricType id) {
    const MetricValue* metric = find_metric(id);
    return metric != nullptr ? metric->value : std::string();
}

unsigned long long systemMetricInteger(SystemMetricType id) {
    const MetricValue* metric = find_metric(id);
    return metric != nullptr ? metric->ivalue : 0;
}

// Takes effect only at the next load, so call it before the first query or after a reset.
void set_metric_system_factory(SystemFactory factory) { system_metric_cache().factory = factory; }

void reset_system_metrics() {
    MetricCache& cache = system_metric_cache();
    cache.values.clear();
    // The factory is kept; only the values are forgotten.
    cache.loaded = false;
}

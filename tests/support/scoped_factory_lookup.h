// Header only: its users link the app library, which holds the driver's
// seam; the support library itself does not.
#pragma once

#include "app/korvex_driver.h"
#include "benchmark/metadata.h"

// While it lives, the run driver finds the factories of the benchmark types
// through `lookup` in place of the catalogue's; when it goes, the driver
// finds them in the catalogue again. One at a time.
class ScopedFactoryLookup {
  public:
    explicit ScopedFactoryLookup(BenchmarkFactory (*lookup)(BenchmarkType type)) {
        setDriverFactoryLookup(lookup);
    }
    ~ScopedFactoryLookup() { setDriverFactoryLookup(Metadata::benchmark_factory); }

    ScopedFactoryLookup(const ScopedFactoryLookup&) = delete;
    ScopedFactoryLookup& operator=(const ScopedFactoryLookup&) = delete;
};

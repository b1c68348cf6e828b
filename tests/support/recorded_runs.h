#pragma once

#include <vector>

// A workload that also records, after every timed run, what the run credited:
// its value for a run of one second. Workloads whose counters are private
// show their per-run totals through it.
template <class Workload>
class RecordedRuns : public Workload {
  public:
    using Workload::Workload;

    double computeResult(double seconds) override {
        credited.push_back(Workload::computeResult(1.0));
        return Workload::computeResult(seconds);
    }

    std::vector<double> credited;
};

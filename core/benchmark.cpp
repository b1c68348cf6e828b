/*
 * Runs a workload eight times: each run calls reset, creates one thread per slot whose body calls
 * worker with the slot index, joins them all and converts the timer's seconds with computeResult.
 * The best of the eight outcomes fills the result record, together with the type, slot count, simd
 * flag and unit.
 */
#include "core/benchmark.h"

#include <vector>

#include "core/outcome.h"
#include "core/thread_affinity.h"
#include "core/timer.h"
#include "system/system_metrics.h"

// For example, 1 processor gives 2, and a count whose low word has its top bit set reads as
// negative and also gives 2.
int threadSlots(unsigned long long logicalProcessors) {
    int32_t count = static_cast<int32_t>(static_cast<uint32_t>(logicalProcessors));
    return count < 2 ? 2 : count;
}

Benchmark::Worker::Worker(Benchmark* benchmark, int index) : benchmark(benchmark), index(index) {}

Benchmark::Worker::~Worker() {}

void Benchmark::Worker::thread_main() {
    if (isSmallMachine(systemMetricInteger(SystemMetricLogicalProcessors))) {
        ThreadAffinity affinity;
        affinity.set_default_affinity();
    }
    benchmark->worker(index);
}

Benchmark::Benchmark(const Parameters* params)
    : params(params),
      resultRecord(new Result()),
      timer(timerFactory()),
      threads(params->multithreaded
                  ? threadSlots(systemMetricInteger(SystemMetricLogicalProcessors))
                  : 1) {}

Benchmark::~Benchmark() {
    delete resultRecord;
    delete timer;
}

void Benchmark::run() {
    std::vector<Worker*> workers;
    // The Worker objects outlive all eight runs, while the threads are created anew for each run
    // and deleted once joined.
    for (int k = 0; k < threads; ++k) workers.push_back(new Worker(this, k));

    std::vector<Thread*> running(threads, nullptr);
    std::vector<Outcome> outcomes;
    for (int run = 0; run < kTimedRuns; ++run) {
        // reset runs before the timer restarts, so preparing the data stays outside the measured
        // span, which reaches from thread creation to the last join.
        reset();
        timer->reset();
        timer->start();
        for (int k = 0; k < threads; ++k) running[k] = new Thread(workers[k]);
        for (int k = 0; k < threads; ++k) {
            running[k]->join();
            delete running[k];
        }
        timer->stop();
        double value = computeResult(timer->elapsed());
        outcomes.push_back(Outcome{value, timer->elapsed()});
    }

    resultRecord->units = units();
    Outcome best = bestOutcome(outcomes);
    resultRecord->result = best.value;
    resultRecord->type = params->type;
    resultRecord->threads = threads;
    resultRecord->simd = params->simd;
    resultRecord->elapsed = best.seconds;

    for (Worker* w : workers) delete w;
}

Result* Benchmark::result() { return resultRecord; }
